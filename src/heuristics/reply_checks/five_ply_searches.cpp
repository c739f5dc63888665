#include "heuristics/reply_checks/five_ply_searches.h"

#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "heuristics/reply_checks/forcing_second_moves.h"
#include "heuristics/reply_checks/short_search_register.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_capture_trials.h"
#include "predicates/white_checking_moves.h"
#include "search/mate_in_one.h"

namespace reply_checks {

namespace {

constexpr std::uint16_t kBound = 5;
constexpr int kMostAnswers = 2;

enum class TForm : std::uint8_t { Forcing, ByChecks };

// Every legal Black answer after the second move is mated in one. A legal
// answer that make-move refuses (a heuristic took it away) is not mated.
bool EveryAnswerMatedInOne(TChessboard* after, TMove* answers, int count) {
  for (int i = 0; i < count; ++i) {
    TChessboard* board = CopyIntoChildSlot(after);
    if (board == nullptr) return false;
    TMove answer = answers[i];
    if (MakeBlackMove(board, answer, true) != MAKE_MOVE_MADE || !IsWhiteMateInOne(board)) return false;
  }
  return true;
}

// One second move made on `after`: does it force mate in one against every answer?
template <TForm Form>
bool SecondMoveMates(TChessboard* after, TMove move) {
  const bool check = after->m_cBlackKingChecker != CHECKER_NONE;
  if (Form == TForm::ByChecks ? !check : !IsForcingSecondMove(after, move)) return false;
  TMove answers[MAX_MOVES];
  int n = ListBlackRepliesOfSide(after, answers);
  n = DropIllegalBlackMoves(after, answers, static_cast<std::uint8_t>(n));
  if (n == 0) return check;
  // A check that leaves Black many answers is not followed; a quiet forcing
  // capture or promotion must meet them all.
  if (n > kMostAnswers && (check || Form == TForm::ByChecks)) return false;
  return EveryAnswerMatedInOne(after, answers, n);
}

template <TForm Form>
bool HasForcingContinuation(TChessboard* board) {
  TMove checks[MAX_MOVES];
  const int count = GenerateWhiteCheckingMoves(board, checks);
  const auto mates = [](TChessboard* after, TMove move) { return SecondMoveMates<Form>(after, move); };
  if (SomeListedWhiteMovePasses(board, checks, count, mates)) return true;
  if constexpr (Form == TForm::ByChecks) return false;
  return SomeWhiteCapturePasses(board, mates);
}

// The first move made on `child`.
template <TForm Form>
TFirstMove JudgeFirstMove(TChessboard* child) {
  return JudgeBlackReplies(child, [](TChessboard* after, TMove) { return HasForcingContinuation<Form>(after); });
}

template <TForm Form>
std::uint8_t Search(TChessboard* board) {
  return SearchFirstMoves(board, kBound, JudgeFirstMove<Form>);
}

}  // namespace

std::uint8_t FindShortMateUpTo5Plies(TChessboard* board) {
  const std::uint8_t known = ProbeRegisterForShortMate(board, kBound);
  if (known == SHORT_SEARCH_MATE || known == SHORT_SEARCH_NO_MATE) return known;
  return Search<TForm::Forcing>(board);
}

std::uint8_t FindShortMateUpTo5PliesByChecks(TChessboard* board) { return Search<TForm::ByChecks>(board); }

}  // namespace reply_checks
