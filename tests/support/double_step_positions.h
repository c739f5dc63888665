#pragma once
// Random positions that sometimes follow a double step of the side not to
// move, so that en passant (and its pins) comes up in property tests.

#include <random>
#include <string>
#include <vector>

#include "board/board_summary.h"
#include "move_test_helpers.h"

namespace movetest {

// Turns the random position on root into the child of a double step of the
// side not to move, when a pawn stands where one can just have arrived next
// to an enemy pawn, so that en passant (and its pins) comes up. The board
// returned keeps the plies root had: a position set up again for want of a
// double step must not fall back to the default plies, fewer than a deep
// search asks of it.
inline TChessboard* WithDoubleStepWhenPossible(TRootBoard& root, const std::string& fen, bool white, std::mt19937& rng,
                                               bool plant) {
  TChessboard* b = root.get();
  const int plies = b->m_usPliesLeft;
  const TFigureCode pawn = white ? BLACK_PAWN : WHITE_PAWN, taker = white ? WHITE_PAWN : BLACK_PAWN;
  const int rank = white ? 4 : 3, dir = white ? 1 : -1;
  if (plant) {
    // Put a pawn and an enemy pawn beside it on free squares, when the
    // position stays usable.
    const int f = std::uniform_int_distribution<int>(0, 7)(rng);
    const int side = f == 0 ? 1 : f == 7 ? -1 : (rng() & 1 ? 1 : -1);
    const int s = SquareAt(f, rank);
    if (b->m_ucSquares[s] == EMPTY && b->m_ucSquares[s + side] == EMPTY &&
        b->m_ucSquares[SquareAt(f, rank + dir)] == EMPTY && b->m_ucSquares[SquareAt(f, rank + 2 * dir)] == EMPTY) {
      b->m_ucSquares[s] = pawn;
      b->m_ucSquares[s + side] = taker;
      if (!RecomputeChessboardSummary(b, false) ||
          (white ? b->m_cBlackKingChecker : b->m_cWhiteKingChecker) != CHECKER_NONE)
        root.Set(fen.c_str(), plies);
    }
  }
  std::vector<int> files;
  for (int f = 0; f < 8; ++f) {
    const int s = SquareAt(f, rank);
    if (b->m_ucSquares[s] != pawn || b->m_ucSquares[SquareAt(f, rank + dir)] != EMPTY ||
        b->m_ucSquares[SquareAt(f, rank + 2 * dir)] != EMPTY)
      continue;
    if ((f > 0 && b->m_ucSquares[s - 1] == taker) || (f < 7 && b->m_ucSquares[s + 1] == taker)) files.push_back(f);
  }
  if (files.empty()) return b;
  const int f = files[std::uniform_int_distribution<int>(0, static_cast<int>(files.size()) - 1)(rng)];
  const int to = SquareAt(f, rank), from = SquareAt(f, rank + 2 * dir);
  b->m_ucSquares[from] = pawn;
  b->m_ucSquares[to] = EMPTY;
  b->m_usPliesLeft = b->m_usRootPlies = static_cast<std::uint16_t>(b->m_usPliesLeft + 1);
  const bool parentOk =
      RecomputeChessboardSummary(b, false) && (white ? b->m_cWhiteKingChecker : b->m_cBlackKingChecker) == CHECKER_NONE;
  if (!parentOk) {
    root.Set(fen.c_str(), plies);
    return b;
  }
  const std::string move = movetest::SquareName(from) + movetest::SquareName(to);
  return PlayLineByHand(b, {move.c_str()});
}

}  // namespace movetest
