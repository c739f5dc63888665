#include "predicates/white_promotion_scan.h"

#include "board/attacker_lists.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/man_capture_tests.h"

namespace {

constexpr int SEVENTH_RANK_FIRST = 48;
// No White pawn stands on the eighth rank.
constexpr int SEVENTH_RANK_LAST = 55;

bool MustAnswerCheck(TChessboard* board, int pawn, TPromotionScanMode mode) {
  if (board->m_cWhiteKingChecker < 0) return false;
  if (mode == TPromotionScanMode::Plain) return true;
  const int f = FileOf(pawn);
  const int df = board->m_cBlackKingFile - f;
  if (df < -2 || df > 2 || board->m_cBlackKingRank < 5) return false;
  return !IsSquareAttackedByWhiteVacating(board, f, RankOf(pawn) + 1, pawn);
}

// The pawn on the lifted square takes the checking man.
bool TakesCheckerSafely(TChessboard* board, int pawn) {
  const int w = board->m_cWhiteKingChecker;
  const int f = FileOf(pawn);
  if (!((w == pawn + 7 && f > 0) || (w == pawn + 9 && f < 7))) return false;
  board->m_ucSquares[pawn] = EMPTY;
  const bool retaken = IsManCapturableByBlack(board, w);
  board->m_ucSquares[pawn] = WHITE_PAWN;
  return !retaken && !IsWhiteManPinnedOffLine(board, pawn, w);
}

// With the pawn lifted: a promotion onto the target that Black cannot take,
// legal for the pin. Leaves the pawn lifted when it fails.
bool PromotesSafelyOnto(TChessboard* board, int pawn, int target) {
  if (IsManCapturableByBlack(board, target)) return false;
  board->m_ucSquares[pawn] = WHITE_PAWN;
  if (!IsWhiteManPinnedOffLine(board, pawn, target)) return true;
  board->m_ucSquares[pawn] = EMPTY;
  return false;
}

// A capture onto a square Black could retake: a second White pawn beside
// covers it and, with that pawn gone too, at most one Black man attacks it.
bool RecaptureHolds(TChessboard* board, int target, int coveringPawn) {
  const int f = FileOf(target);
  if (!IsSquareCoveredByWhitePawn(board, f, 7)) return false;
  board->m_ucSquares[coveringPawn] = EMPTY;
  TAttackerList list;
  const std::uint8_t n = ListUnpinnedBlackAttackersWithKingAndXRays(board, f, 7, list);
  board->m_ucSquares[coveringPawn] = WHITE_PAWN;
  return n <= 1;
}

bool IsFreePawnPromotable(TChessboard* board, int pawn) {
  const int f = FileOf(pawn);
  board->m_ucSquares[pawn] = EMPTY;
  if (board->m_ucSquares[pawn + 8] == EMPTY && PromotesSafelyOnto(board, pawn, pawn + 8)) return true;
  for (const int side : {-1, 1}) {
    if (f + side < 0 || f + side > 7) continue;
    const int target = pawn + 8 + side;
    if (!IsBlack(board->m_ucSquares[target])) continue;
    if (!IsManCapturableByBlack(board, target)) {
      board->m_ucSquares[pawn] = WHITE_PAWN;
      if (!IsWhiteManPinnedOffLine(board, pawn, target)) return true;
      board->m_ucSquares[pawn] = EMPTY;
    } else if (RecaptureHolds(board, target, pawn + 2 * side)) {
      board->m_ucSquares[pawn] = WHITE_PAWN;
      return true;
    }
  }
  board->m_ucSquares[pawn] = WHITE_PAWN;
  return false;
}

}  // namespace

bool IsWhitePawnPromotable(TChessboard* board, int square, TPromotionScanMode mode) {
  return MustAnswerCheck(board, square, mode) ? TakesCheckerSafely(board, square) : IsFreePawnPromotable(board, square);
}

std::uint8_t FindPromotableWhitePawn(TChessboard* board, TPromotionScanMode mode) {
  for (int s = SEVENTH_RANK_FIRST; s <= SEVENTH_RANK_LAST; ++s)
    if (board->m_ucSquares[s] == WHITE_PAWN && IsWhitePawnPromotable(board, s, mode))
      return static_cast<std::uint8_t>(s);
  return 0;
}
