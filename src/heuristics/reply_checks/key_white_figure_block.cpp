// The block of SH_KEYWHITEFIGURE: the White bishop or rook that pins a Black
// man against its king is the problem's key figure. Black may not take it,
// nor interpose a defended man on its line, unless White mates quickly.
#include "board/attacker_lists.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "candidates/candidate_generation.h"
#include "heuristics/common/key_white_figure_tracking.h"
#include "heuristics/reply_checks/key_white_figure.h"
#include "heuristics/reply_checks/reply_check_blocks.h"
#include "predicates/side_move_lists.h"
#include "predicates/single_defences.h"
#include "predicates/white_checking_moves.h"
#include "search/mate_in_one.h"
#include "search/mate_in_two_by_checks.h"

namespace reply_checks {

namespace {

constexpr std::uint8_t kNoSquare = 255;
constexpr std::uint16_t kSingleDefenceDepth = 5;
constexpr std::int8_t kNoExcludedSquare = -1;

// Builds the record for a capture. A pawn landing on its last rank, index 7 for White and 0 for
// Black, has to name a promotion piece, so it becomes a queen; for other men the field stays 0.
TMove CaptureOnto(const TChessboard* b, int from, int to, bool white) {
  const TFigureCode man = b->m_ucSquares[from];
  const bool promotes = white ? man == WHITE_PAWN && RankOf(to) == 7 : IsBlackPawnCode(man) && RankOf(to) == 0;
  return TMove{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
               static_cast<std::uint8_t>(promotes ? KIND_QUEEN : 0), 0};
}

// The checking-move scan of the single-defence line: a check after which
// Black is mated, or has one defence that leads on within the limit.
bool ScanSingleDefenceChecks(TChessboard* board, std::uint16_t limit) {
  TMove checks[MAX_MOVES];
  const int n = GenerateWhiteCheckingMoves(board, checks);
  // Each round costs two plies, the check and its answer, hence limit - 2. Callers must pass 2 or
  // more: with 1 the cast would turn -1 into 65535.
  return SomeListedWhiteMovePasses(board, checks, n, [limit](TChessboard* child) {
    TMove defence{};
    const std::uint8_t c = FindSingleBlackDefenceWithBoxedKing(child, &defence, kNoExcludedSquare);
    // No defence means the check mates. Any result other than a single defence drops this check,
    // because the line follows forced answers only.
    if (c == DEFENCE_NONE) return true;
    if (c != DEFENCE_SINGLE) return false;
    TChessboard* afterDefence = CopyIntoChildSlot(child);
    return afterDefence != nullptr && MakeBlackMove(afterDefence, defence, false) == MAKE_MOVE_MADE &&
           IsMateBySingleDefenceLineStep(afterDefence, static_cast<std::uint16_t>(limit - 2));
  });
}

// The form with the key figure's square known at the node.
TBlockOutcome JudgeKnownKeyFigure(TChessboard* b, int k, int p) {
  const int a = b->m_LastMove.m_ucTo;
  // The key figure itself was taken, so the exchange test below has no capturer left and a mate in
  // one alone decides.
  if (a == k) return AcceptIf(IsWhiteMateInOne(b));
  // From here on the reply is an interposition between the key figure and the Black king.
  if (a == p || !IsSquareBetween(a, k, b->BlackKingSquare())) return TBlockOutcome::Pass;
  if (p < 64 && b->m_ucSquares[p] == b->m_ucSquares[a]) return TBlockOutcome::Pass;
  TAttackerList defenders;
  const int d = ListUnpinnedBlackAttackersWithKing(b, FileOf(a), RankOf(a), defenders);
  if (d == 0) return TBlockOutcome::Pass;
  // With one defender the exchange can be played out; two or more skip that test and go on to the
  // checks below. With one ply left or less the exchange is not tried and the reply passes.
  if (d == 1 && (b->m_usPliesLeft <= 1 || !DoesKeyFigureCaptureFail(b, k, a, defenders[0] & ATTACKER_SQUARE_MASK)))
    return TBlockOutcome::Pass;
  if (p < 64 && IsBlack(b->m_ucSquares[p]) && !IsSquareAttackedByBlack(b, FileOf(p), RankOf(p)))
    return TBlockOutcome::Pass;
  if (IsWhiteMateInTwoByChecks(b) || IsMateBySingleDefenceLine(b, kSingleDefenceDepth)) return TBlockOutcome::Accept;
  return TBlockOutcome::Doubtful;
}

// The form without it: Black took the man White had just moved, and that
// man was the key figure of the board before White's move.
TBlockOutcome JudgeTakenKeyFigure(TChessboard* b) {
  const TChessboard* p1 = b->m_pParent;
  const TChessboard* p2 = p1 == nullptr ? nullptr : p1->m_pParent;
  const TMove reply = b->m_LastMove;
  const int a = reply.m_ucTo;
  // The reply must have captured, and the man it took must have arrived on that square by White's
  // last move. p2 is needed to ask where the key figure stood before that move.
  if (p2 == nullptr || reply.IsNull() || p1->m_ucSquares[a] == EMPTY || p1->m_LastMove.m_ucTo != a)
    return TBlockOutcome::Pass;
  // 255 matches no from-square, so when p2 lacks the heuristic bit the comparison below fails and
  // the reply passes.
  std::uint8_t found[2] = {kNoSquare, 0};
  if (p2->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE) FindKeyWhiteFigure(p2, found);
  if (p1->m_LastMove.m_ucFrom != found[0]) return TBlockOutcome::Pass;
  // A capture by a pawn, or one White cannot retake, stands or falls by a mate in one; a piece
  // that White can hit back passes.
  if (IsBlackPawnCode(p1->m_ucSquares[reply.m_ucFrom]) || !IsSquareAttackedByWhite(b, FileOf(a), RankOf(a)))
    return AcceptIf(IsWhiteMateInOne(b));
  return TBlockOutcome::Pass;
}

}  // namespace

bool DoesKeyFigureCaptureFail(TChessboard* board, int keySquare, int target, int defender) {
  if (!IsWhite(board->m_ucSquares[keySquare])) return true;
  TMove capture = CaptureOnto(board, keySquare, target, true);
  if (!IsMovePseudoLegal(board, capture)) return true;
  TChessboard* afterCapture = CopyIntoChildSlot(board);
  if (afterCapture == nullptr || MakeWhiteMove(afterCapture, capture) == MAKE_MOVE_REFUSED) return true;
  TMove recapture = CaptureOnto(afterCapture, defender, target, false);
  TChessboard* afterRecapture = CopyIntoChildSlot(afterCapture);
  if (afterRecapture == nullptr) return true;
  const std::uint8_t made = MakeBlackMove(afterRecapture, recapture, false);
  // A doubtful recapture still counts as Black holding the square, while a refused one means
  // White's capture stands.
  if (made == MAKE_MOVE_DOUBTFUL) return true;
  if (made == MAKE_MOVE_REFUSED) return false;
  return !IsWhiteMateInOne(afterRecapture);
}

bool IsMateBySingleDefenceLine(TChessboard* board, std::uint16_t depth) {
  if (board->m_usPliesLeft <= 1) return false;
  return ScanSingleDefenceChecks(board, board->m_usPliesLeft >= depth ? depth : board->m_usPliesLeft);
}

bool IsMateBySingleDefenceLineStep(TChessboard* board, std::uint16_t limit) {
  // Asked before the limit, so a mate in one still counts when the limit has run down to 1. From 5
  // the steps get 3, then 1: at most two checks with single answers, then the mate.
  if (IsWhiteMateInOne(board)) return true;
  const std::uint16_t m = limit < board->m_usPliesLeft ? limit : board->m_usPliesLeft;
  if (m <= 1) return false;
  return ScanSingleDefenceChecks(board, m);
}

TBlockOutcome CheckKeyWhiteFigure(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  if (b->m_LastMove.IsNull()) return TBlockOutcome::Pass;
  const std::uint8_t k = StateOf(b).m_HeuristicLine.m_LightSearch.m_ucKeyWhiteFigureNow;
  if (k < 64) return JudgeKnownKeyFigure(b, k, HeuristicSettingsOf(b).m_ucKeyWhiteFigurePinnedSquare);
  return JudgeTakenKeyFigure(b);
}

}  // namespace reply_checks
