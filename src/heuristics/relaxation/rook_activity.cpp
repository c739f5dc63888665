/*
 * Judges whether a White rook helps against the Black king. The line test asks if a square's file
 * or rank leads into the king's zone. The passive test lifts the rook and asks the same of the
 * squares it can safely reach, and the unhelpful test then adds counts of the men around the king.
 */
#include "heuristics/relaxation/rook_activity.h"

#include <cstdlib>

#include "board/attacker_lists.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/king_zone_counts.h"

namespace {

// Below this many men the king's surroundings are never crowded enough.
constexpr int FULL_POSITION_MEN = 18;

// Gives -1, 0 or 1. The loops that step by it start only after equal lines have returned, since a
// step of 0 would not advance.
int StepToward(int from, int to) { return (to > from) - (to < from); }

bool IsOccupied(const TChessboard* board, int file, int rank) {
  return board->m_ucSquares[SquareAt(file, rank)] != EMPTY;
}

}  // namespace

int CountMenOnBoard(const TChessboard* board) {
  int men = 0;
  for (const TFigureCode c : board->m_ucSquares) men += c != EMPTY;
  return men;
}

std::uint8_t CountMenAroundBlackKing(const TChessboard* board, int radius) {
  const TSquareBox box = BoxAround(board->BlackKingSquare(), radius);
  int men = 0;
  for (int r = box.m_iRankLo; r <= box.m_iRankHi; ++r)
    for (int f = box.m_iFileLo; f <= box.m_iFileHi; ++f) men += IsOccupied(board, f, r);
  return static_cast<std::uint8_t>(men - 1);
}

std::uint8_t RookLineReachesBlackKingZone(const TChessboard* board, int square) {
  // Piece counts that disagree with the squares can name no square (255).
  if (square < 0 || square >= 64) return 0;
  const int f = FileOf(square), r = RankOf(square);
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  if (std::abs(f - kf) <= 1) {
    if (r == kr) return 2;
    if (std::abs(r - kr) <= 1) return 1;
    const int step = StepToward(r, kr);
    for (int x = r + step; x >= 0 && x <= 7; x += step) {
      // The zone is asked before the man, so a man standing in the zone does not close the line.
      // With the king on g8 and the rook on f1, f2 to f6 must be empty, but f7 may be held.
      if (std::abs(x - kr) <= 1) return 1;
      if (IsOccupied(board, f, x)) break;
    }
  }
  if (std::abs(r - kr) <= 1) {
    if (std::abs(f - kf) <= 1) return 1;
    const int step = StepToward(f, kf);
    for (int x = f + step; x >= 0 && x <= 7; x += step) {
      if (std::abs(x - kf) <= 1) return 1;
      if (IsOccupied(board, x, r)) return 0;
    }
  }
  return 0;
}

bool IsWhiteRookPassive(TChessboard* board, int square) {
  if (square < 0 || square >= 64) return false;
  if (RookLineReachesBlackKingZone(board, square) != 0) return false;
  const int king = board->BlackKingSquare();
  // While the rook is lifted, lines through its old square are open and it cannot count as the
  // guard of its own target.
  TSquareLift lift(board, square);
  constexpr int directions[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (const auto& d : directions) {
    for (int f = FileOf(square) + d[0], r = RankOf(square) + d[1]; OnBoard(f, r); f += d[0], r += d[1]) {
      const int t = SquareAt(f, r);
      const TFigureCode there = board->m_ucSquares[t];
      if (IsWhite(there)) break;
      std::uint8_t taker;
      // The king is asked apart from the other attackers: next to him the target needs a White
      // guard.
      const bool safe = !FindUnpinnedBlackAttacker(board, f, r, &taker) &&
                        (KingDistance(t, king) > 1 || IsSquareAttackedByWhiteScanning(board, f, r));
      if (safe && RookLineReachesBlackKingZone(board, t) != 0) return false;
      if (IsBlack(there)) break;
    }
  }
  return true;
}

bool IsWhiteRookUnhelpful(TChessboard* board, int square) {
  // No rook there: nothing to call unhelpful.
  if (square < 0 || square >= 64) return false;
  if (IsWhiteRookPassive(board, square)) return true;
  if ((board->m_usNodeFlags & NF_DEPTH_VARIANT) != 0 || CountMenOnBoard(board) < FULL_POSITION_MEN) return false;
  const int m1 = CountMenAroundBlackKing(board, 1);
  const int m2 = CountMenAroundBlackKing(board, 2);
  // The outer count includes the inner one: with four men next to him, a king on the edge needs
  // two more at distance two, any other king three more.
  if (m1 >= 4) return board->EdgeDistanceOfBlackKing() == 0 ? m2 >= 6 : m2 >= 7;
  if (m1 == 3) return m2 >= 13;
  return false;
}
