/*
 * Picks the square beside one of two given squares to which the White king should walk. A map of
 * 64 allowed squares is built first and shared by the later steps: attacked neighbours may rewrite
 * their entry in it, and king routes are searched over it. The nearest candidate wins; without
 * one, squares beside an attacked Black man next to the Black king are tried. Trial changes to the
 * board are undone before the next step reads it.
 */
#include "heuristics/sea_snake/king_approach_square.h"

#include <cstring>

#include "board/attacker_list_variants.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/sea_snake/king_square_probes.h"
#include "heuristics/sea_snake/pattern_board_walks.h"
#include "predicates/king_route_search.h"

namespace sea_snake {

namespace {

constexpr int kPendulumSquare2 = 0, kPendulumSquare1 = 1, kPendulumPiece = 4;

bool IsSquare(std::uint8_t s) { return s < 64; }

bool AttackedByBlack(const TChessboard* board, int square) {
  return IsSquareAttackedByBlack(board, FileOf(square), RankOf(square));
}

// Moves the man between two squares, its kept-blocked entry with it.
void MoveMan(TChessboard* board, int from, int to) {
  // The squares from and to must differ, or the second line would erase the man. Just the square
  // codes and kept-blocked entries change, so callers save the whole board and copy it back.
  board->m_ucSquares[to] = board->m_ucSquares[from];
  board->m_ucSquares[from] = EMPTY;
  if (board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)
    for (std::uint8_t& kept : board->m_ucKeptBlockedSquares)
      if (kept == from) kept = static_cast<std::uint8_t>(to);
}

bool KingRouteTo(TChessboard* board, int square, const std::uint8_t* allowed) {
  std::uint8_t route[ROUTE_CAPACITY];
  return FindKingRoute(board, board->m_cWhiteKingFile, board->m_cWhiteKingRank, FileOf(square), RankOf(square), allowed,
                       route, 0, nullptr, NO_ROUTE_LIMIT) >= 0;
}

// Step 2.1: a neighbour that Black attacks only while the pendulum piece
// stands where it stands is judged with the piece on the approachable
// pendulum square.
void ReprobeAttackedNeighbour(TChessboard* board, int n, const std::uint8_t* record, std::uint8_t* allowed) {
  const std::uint8_t p2 = record[kPendulumSquare2], p1 = record[kPendulumSquare1], piece = record[kPendulumPiece];
  const bool bothSet = IsSquare(p2) && IsSquare(p1);
  // Here on is the pendulum square that holds the piece, and free is the other one. With 18 and 33
  // stored and the piece on 33, on is 33 and free is 18.
  const int on = bothSet && board->m_ucSquares[p2] == piece ? p2 : bothSet && board->m_ucSquares[p1] == piece ? p1 : -1;
  const int free = on == p2 ? p1 : on == p1 ? p2 : -1;
  if (n == free) return;
  if (on >= 0) {
    const TChessboard saved = *board;
    MoveMan(board, on, free);
    const bool still = AttackedByBlack(board, n);
    *board = saved;
    // The attack does not depend on which pendulum square the piece holds, so the entry stays as
    // it was.
    if (still) return;
  }
  const TFigureCode there = board->m_ucSquares[n];
  if (there != EMPTY && there != WHITE_KING && there != BLACK_PAWN) return;
  const TChessboard saved = *board;
  if (on == p2 && board->m_ucSquares[p1] == EMPTY) MoveMan(board, p2, p1);
  TKingSquareList fresh{};
  allowed[n] = ProbeWhiteKingSquare<3>(board, FileOf(n), RankOf(n), record, &fresh) ? 1 : 0;
  *board = saved;
}

// Step 2.2: the neighbour is a candidate.
bool IsCandidate(TChessboard* board, int x, int n, const std::uint8_t* record, std::uint8_t* allowed) {
  bool nextToAllowed = false;
  ForEachNeighbour(n, [&](int q) { nextToAllowed = nextToAllowed || allowed[q] != 0; });
  if (!nextToAllowed || !KingRouteTo(board, n, allowed)) return false;
  const std::uint8_t p2 = record[kPendulumSquare2];
  const TFigureCode lifted = IsSquare(p2) ? board->m_ucSquares[p2] : EMPTY;
  // Whatever stands on pendulum square 2 is lifted, so that it neither counts as a defender of x
  // nor blocks one; it goes back before the return.
  if (IsSquare(p2)) board->m_ucSquares[p2] = EMPTY;
  std::uint8_t defender = NO_SQUARE;
  const bool defended = FindBlackDefenderOfSquare(board, FileOf(x), RankOf(x), &defender) != 0;
  if (IsSquare(p2)) board->m_ucSquares[p2] = lifted;
  // A defender on n itself does not spoil the candidate, since the king takes it by stepping
  // there.
  return !defended || defender == n;
}

}  // namespace

std::uint8_t FindWhiteKingApproachSquare(TChessboard* board, std::uint8_t a, std::uint8_t b,
                                         const std::uint8_t* record) {
  // Step 1: the squares the king-square probe allows.
  std::uint8_t allowed[64];
  for (int f = 0; f < 8; ++f)
    for (int r = 0; r < 8; ++r) {
      TKingSquareList fresh{};
      const int s = SquareAt(f, r);
      allowed[s] = !AttackedByBlack(board, s) && ProbeSquareReachRecursive<3>(board, f, r, record, &fresh, nullptr);
    }
  // The goal squares start closed, so that a route to a neighbour is not led over them.
  if (IsSquare(a)) allowed[a] = 0;
  if (IsSquare(b)) allowed[b] = 0;
  // Step 2: the neighbours of the two squares, the nearest to the White king winning.
  const int king = board->WhiteKingSquare();
  int best = -1;
  for (const std::uint8_t x : {a, b}) {
    if (!IsSquare(x)) continue;
    ForEachNeighbour(x, [&](int n) {
      const TFigureCode there = board->m_ucSquares[n];
      if (IsWhite(there) && there != WHITE_KING) return;
      if (AttackedByBlack(board, n)) ReprobeAttackedNeighbour(board, n, record, allowed);
      if (!IsCandidate(board, x, n, record, allowed)) return;
      // The strict comparison keeps the first of equals, and a is walked before b: with distances
      // 3, 3 and 2 the second is passed over and the third replaces the first.
      if (best < 0 || KingDistance(n, king) < KingDistance(best, king)) best = n;
    });
  }
  if (best >= 0) return static_cast<std::uint8_t>(best);
  // Step 4: a Black knight on the square has no approach.
  const std::uint8_t first = IsSquare(a) && board->m_ucSquares[a] != EMPTY ? a : b;
  if (IsSquare(first) && board->m_ucSquares[first] == BLACK_KNIGHT) return NO_SQUARE;
  // Step 5: a square beside a Black man that guards the Black king and that White attacks.
  const int blackKing = board->BlackKingSquare();
  for (const std::uint8_t x : {a, b}) {
    if (!IsSquare(x)) continue;
    int found = -1;
    ForEachNeighbour(x, [&](int m) {
      // A distance of exactly 1 also leaves out the Black king itself, at distance 0. The test of
      // found is needed because return ends one call of the lambda, not the walk.
      if (found >= 0 || !IsBlack(board->m_ucSquares[m]) || KingDistance(m, blackKing) != 1 ||
          !IsSquareAttackedByWhite(board, FileOf(m), RankOf(m)))
        return;
      ForEachNeighbour(m, [&](int q) {
        if (found >= 0) return;
        const TFigureCode there = board->m_ucSquares[q];
        if ((there != EMPTY && there != WHITE_KING) || AttackedByBlack(board, q)) return;
        // Unlike step 2, the first hit is taken without comparing distances, and a king already on
        // q needs no route.
        if (q == king || KingRouteTo(board, q, allowed)) found = q;
      });
    });
    if (found >= 0) return static_cast<std::uint8_t>(found);
  }
  return NO_SQUARE;
}

}  // namespace sea_snake
