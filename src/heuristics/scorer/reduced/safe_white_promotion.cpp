/*
 * Looks for a White pawn on the seventh rank whose promotion Black cannot simply answer by taking
 * the new piece. A scan walks the pawns, gathers each one's push and captures, and tests them for
 * Black attackers, a covering second pawn and a pin. The tests lift men from the caller's board
 * and put them back before returning.
 */
#include "heuristics/scorer/reduced/safe_white_promotion.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"

namespace {

constexpr int kSeventhRank = 48;

// With Black not in check, q needs to be free of unpinned attackers and, beside the king, covered
// by White. With Black in check only the king's own capture is tested, its square vacated so that
// a line through it still covers q.
bool IsCandidateSafe(TChessboard* board, int q) {
  const int king = board->BlackKingSquare();
  const bool nextToKing = KingDistance(q, king) == 1;
  if (board->m_cBlackKingChecker < 0) {
    std::uint8_t taker;
    return (!nextToKing || IsSquareAttackedByWhite(board, FileOf(q), RankOf(q))) &&
           !FindUnpinnedBlackAttacker(board, FileOf(q), RankOf(q), &taker);
  }
  return !nextToKing || IsSquareAttackedByWhiteVacating(board, FileOf(q), RankOf(q), king);
}

// A second White pawn covering the capture square, lifted, leaves fewer
// than two Black attackers.
bool PawnCoverHolds(TChessboard* board, int p, int q) {
  if (!IsSquareCoveredByWhitePawn(board, FileOf(q), RankOf(q))) return false;
  // The second pawn captures from the other side: p = 52, q = 59 gives 50, as 50 + 9 = 59. The
  // rank test drops wraps such as p = 49 giving 47.
  const int other = q == p + 7 ? p - 2 : p + 2;
  const bool lift = other >= 0 && other < 64 && FileOf(other) >= 0 && RankOf(other) == RankOf(p) &&
                    board->m_ucSquares[other] == WHITE_PAWN;
  const TFigureCode saved = lift ? board->m_ucSquares[other] : EMPTY;
  if (lift) board->m_ucSquares[other] = EMPTY;
  TAttackerList list;
  const int n = ListUnpinnedBlackAttackersWithKingAndXRays(board, FileOf(q), RankOf(q), list);
  if (lift) board->m_ucSquares[other] = saved;
  return n < 2;
}

// The pin line through the White king and the pawn keeps the candidate.
bool PinAllows(const TChessboard* board, int p, int q) {
  if (!board_geometry::AreAligned(p, board->WhiteKingSquare()) || !IsPinnedToWhiteKing(board, FileOf(p), RankOf(p)))
    return true;
  const int wk = board->WhiteKingSquare();
  if (q == p + 8) return FileOf(wk) == FileOf(p);
  // Compares the two directions by cross product. With p = 52 and the king on 31, q = 59 gives -3
  // == -3 and passes, q = 61 gives 3 against -3.
  return (FileOf(q) - FileOf(p)) * (RankOf(p) - RankOf(wk)) == (RankOf(q) - RankOf(p)) * (FileOf(p) - FileOf(wk));
}

bool QueenChecksFrom(const TChessboard* board, int q) {
  const int king = board->BlackKingSquare();
  return board_geometry::AreAligned(q, king) && board_geometry::IsWalkClear(board, q, king);
}

bool HasSafePromotion(TChessboard* board, int p, bool checkingOnly) {
  TFigureCode* sq = board->m_ucSquares;
  const int g = FileOf(p);
  int candidates[3];
  int n = 0;
  const int c = board->m_cWhiteKingChecker;
  if (c >= 0) {
    // A single checker on the eighth rank leaves its capture as the one candidate; the file tests
    // stop wraps round the edge.
    if (c != CHECKER_DOUBLE && c >= 56 && ((c == p + 7 && g > 0) || (c == p + 9 && g < 7))) candidates[n++] = c;
  } else {
    if (sq[p + 8] == EMPTY) candidates[n++] = p + 8;
    if (g > 0 && sq[p + 7] >= 0x80) candidates[n++] = p + 7;
    if (g < 7 && sq[p + 9] >= 0x80) candidates[n++] = p + 9;
  }
  // The pawn is lifted while its candidates are tested.
  sq[p] = EMPTY;
  bool found = false;
  for (int i = 0; i < n && !found; ++i) {
    const int q = candidates[i];
    if (checkingOnly && !QueenChecksFrom(board, q)) continue;
    if (!IsCandidateSafe(board, q)) {
      if (!checkingOnly && q != p + 8 && PawnCoverHolds(board, p, q)) found = true;
      continue;
    }
    // The pin test reads the pawn on its own square.
    sq[p] = WHITE_PAWN;
    const bool allowed = PinAllows(board, p, q);
    sq[p] = EMPTY;
    found = allowed;
  }
  sq[p] = WHITE_PAWN;
  return found;
}

int Scan(TChessboard* board, int first, bool checkingOnly) {
  // Hits lie in 48 to 55, so 0 is free to mean none.
  for (int p = first < kSeventhRank ? kSeventhRank : first; p < 56; ++p)
    if (board->m_ucSquares[p] == WHITE_PAWN && HasSafePromotion(board, p, checkingOnly)) return p;
  return 0;
}

}  // namespace

int FindSafeWhitePromotion(TChessboard* board, int first) { return Scan(board, first, false); }

int FindSafeCheckingWhitePromotion(TChessboard* board) { return Scan(board, kSeventhRank, true); }
