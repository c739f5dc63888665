#pragma once
// Small board walks the sea-snake routines share.

#include "board/chessboard.h"
#include "heuristics/reply_checks/capped_mate_searches.h"
#include "heuristics/reply_checks/five_ply_searches.h"
#include "heuristics/reply_checks/nine_ply_searches.h"

namespace sea_snake {

// A bishop, rook, queen or knight.
inline bool IsFigure(TFigureCode code) { return KindOf(code) >= KIND_BISHOP; }

// The squares next to the square on the board (file outer, rank inner).
template <typename Visit>
void ForEachNeighbour(int square, Visit visit) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(square) + df, r = RankOf(square) + dr;
      if ((df != 0 || dr != 0) && OnBoard(f, r)) visit(SquareAt(f, r));
    }
}

// The test on the board, or on a copy standing in for it with the plies
// capped where more remain.
inline bool OnCappedCopy(TChessboard* board, std::uint16_t cap, bool (*test)(TChessboard*)) {
  return test(board->m_usPliesLeft <= cap ? board : reply_checks::CappedCopy(board, cap));
}

// The forcing short-mate searches as tests.
inline bool MateUpTo5(TChessboard* b) { return reply_checks::FindShortMateUpTo5Plies(b) != 0; }
inline bool MateUpTo9(TChessboard* b) { return reply_checks::FindShortMateUpTo9Plies(b) != 0; }
inline bool ProbeWithEvasions(TChessboard* b) { return reply_checks::ShortMateProbeWithCheckEvasions(b) != 0; }

}  // namespace sea_snake
