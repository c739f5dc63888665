#include "heuristics/reply_checks/nine_ply_searches.h"

#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "heuristics/reply_checks/forcing_move_mate.h"
#include "heuristics/reply_checks/forcing_second_moves.h"
#include "heuristics/reply_checks/short_search_register.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/white_capture_trials.h"
#include "predicates/white_checking_moves.h"
#include "predicates/white_moves_to_square.h"
#include "search/black_reply_probes.h"
#include "search/mate_in_one.h"
#include "search/mate_in_two.h"

namespace reply_checks {

namespace {

constexpr std::uint16_t kBound = 9;
constexpr std::uint16_t kMateInTwoPlies = 3;
constexpr int kFewAnswers = 2;

// IsWhiteMateInTwo within three plies: on the board, or on a copy that
// stands in its place with three plies left.
bool IsMateInTwoWithinThreePlies(TChessboard* board) {
  if (board->m_usPliesLeft <= kMateInTwoPlies) return IsWhiteMateInTwo(board);
  TChessboard* copy = CopyIntoChildSlot(board);
  copy->m_pParent = board->m_pParent;
  copy->m_usPliesLeft = kMateInTwoPlies;
  return IsWhiteMateInTwo(copy);
}

// An answer of many, not met by a mate in one: a forcing move mates, or the
// answer checks with a man White can take (or the second move was itself
// an answer to such a check) and a mate in two follows.
bool IsManyAnswerMet(TChessboard* answered, bool capturableChecker) {
  if (IsWhiteMateInOne(answered)) return true;
  if (answered->m_usPliesLeft == 1) return false;
  if (IsWhiteMateInTwoByForcingMove(answered)) return true;
  if (CanWhiteCaptureChecker(answered) || capturableChecker) return IsMateInTwoWithinThreePlies(answered);
  return false;
}

// The second move made on `after`, from the board after Black's reply.
bool SecondMoveSucceeds(TChessboard* after, TMove move, bool capturableChecker) {
  const bool check = after->m_cBlackKingChecker != CHECKER_NONE;
  if (!check && !IsCaptureFormingBatteryOrPin(after, move) && !capturableChecker && !IsSafeQueenPromotion(after, move))
    return false;
  TMove answers[MAX_MOVES];
  int n = ListBlackRepliesOfSide(after, answers);
  n = DropIllegalBlackMoves(after, answers, static_cast<std::uint8_t>(n));
  if (n == 0) return check;
  if (n > kFewAnswers && check) return false;
  for (int i = 0; i < n; ++i) {
    TChessboard* answered = CopyIntoChildSlot(after);
    if (answered == nullptr) return false;
    TMove answer = answers[i];
    // A legal answer a heuristic took away is not met.
    if (MakeBlackMove(answered, answer, true) != MAKE_MOVE_MADE) return false;
    if (n <= kFewAnswers ? !IsWhiteMateInOne(answered) : !IsManyAnswerMet(answered, capturableChecker)) return false;
  }
  return true;
}

bool TrySecondMoves(TChessboard* board, const TMove* moves, int count, bool capturableChecker) {
  return SomeListedWhiteMovePasses(board, moves, count, [capturableChecker](TChessboard* after, TMove move) {
    return SecondMoveSucceeds(after, move, capturableChecker);
  });
}

// The board after Black's reply (White to move): a second move answers it.
bool HasSecondMove(TChessboard* board) {
  const bool capturableChecker = CanWhiteCaptureChecker(board);
  TMove moves[MAX_MOVES];
  if (capturableChecker) {
    // Every legal answer to the check is a candidate.
    const int n = GenerateWhiteEvasions(board, moves);
    return TrySecondMoves(board, moves, n, true);
  }
  const int n = GenerateWhiteCheckingMoves(board, moves);
  if (TrySecondMoves(board, moves, n, false)) return true;
  return SomeWhiteCapturePasses(board,
                                [](TChessboard* after, TMove move) { return SecondMoveSucceeds(after, move, false); });
}

// The one reply left for last, made again on a fresh copy: White takes the
// checker, after which every Black reply allows a mate in two.
bool IsDeferredReplyAnswered(TChessboard* child, TMove deferred) {
  TChessboard* after = CopyIntoChildSlot(child);
  if (after == nullptr || MakeBlackMove(after, deferred, false) != MAKE_MOVE_MADE) return false;
  TMove takes[MOVES_TO_SQUARE_CAPACITY];
  const int n = GenerateWhiteMovesToSquare(after, takes, deferred.m_ucTo);
  return SomeListedWhiteMovePasses(after, takes, n,
                                   [](TChessboard* taken) { return AllBlackRepliesAllowMateInTwo(taken); });
}

TFirstMove JudgeFirstMove(TChessboard* child) {
  TMove deferred{};
  int deferredCount = 0;
  const TFirstMove verdict = JudgeBlackReplies(child, [&](TChessboard* after, TMove reply) {
    if (HasSecondMove(after)) return true;
    // A check by a man White can take waits for the last test; only one may.
    if (!CanWhiteCaptureChecker(after) || ++deferredCount > 1) return false;
    deferred = reply;
    return true;
  });
  if (verdict == TFirstMove::Refuted) return verdict;
  if (deferredCount == 1 && !IsDeferredReplyAnswered(child, deferred)) return TFirstMove::Refuted;
  return verdict;
}

std::uint8_t Search(TChessboard* board) { return SearchFirstMoves(board, kBound, JudgeFirstMove); }

}  // namespace

std::uint8_t FindShortMateUpTo9Plies(TChessboard* board) {
  const std::uint8_t known = ProbeRegisterForShortMate(board, kBound);
  if (known == SHORT_SEARCH_MATE || known == SHORT_SEARCH_NO_MATE) return known;
  return Search(board);
}

std::uint8_t ShortMateProbeWithCheckEvasions(TChessboard* board) { return Search(board); }

}  // namespace reply_checks
