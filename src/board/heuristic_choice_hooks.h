#pragma once
// THeuristicChoiceHooks: the pattern tests of the special-heuristic choice.
// The heuristics layer installs its table; without one the defaults answer,
// finding no pattern. The three ray scans of the kept-blocked counters are
// known only by what their callers read (0: the figure gets out), so the
// layer keeps the defaults for them: no figure counts as walled in.

#include <cstdint>

#include "board/move.h"
#include "board/short_square_list.h"

struct TChessboard;

struct THeuristicChoiceHooks {
  // Key squares of the single-queen-mate pattern; 255 none.
  std::uint32_t (*PackKeySquareCandidates)(const TChessboard* board);
  // Square of the key White figure: out[0] (255 none) and its flag out[1].
  void (*FindKeyWhiteFigure)(const TChessboard* board, std::uint8_t* out);
  // Boxing tests of the kept-blocked counters: true while the figure on the
  // square stays walled in.
  bool (*MarkSquareAndScanRays)(TChessboard* board, int file, int rank, TShortSquareList* routes,
                                TShortSquareList* second);
  bool (*ScanRaysForBlackKingLine)(TChessboard* board, int file, int rank);
  bool (*ScanRaysForBlackKingLine2)(TChessboard* board, int file, int rank);
  // The Black figures the root's search for the figures not to unblock
  // found locked, per kind: out[0] queens, out[1] rooks, out[2] bishops,
  // out[3] knights. Uninstalled: none.
  void (*CountBlackFiguresLockedAtRoot)(const TChessboard* board, std::uint8_t* out);
  // The White man on the square may move (the board comes back as it was).
  bool (*CanWhiteManOnSquareMove)(const TChessboard* board, int file, int rank);
};
