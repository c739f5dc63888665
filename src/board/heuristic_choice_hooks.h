#pragma once
// THeuristicChoiceHooks: the pattern tests of the special-heuristic choice.
// The heuristics layer installs its table; without one the defaults answer,
// finding no pattern.

#include <cstdint>

struct TChessboard;

struct THeuristicChoiceHooks {
  // Key squares of the single-queen-mate pattern; 255 none.
  std::uint32_t (*PackKeySquareCandidates)(const TChessboard* board);
  // Square of the key White figure: out[0] (255 none) and its flag out[1].
  void (*FindKeyWhiteFigure)(const TChessboard* board, std::uint8_t* out);
  // The Black figures the root's search for the figures not to unblock
  // found locked, per kind: out[0] queens, out[1] rooks, out[2] bishops,
  // out[3] knights. Uninstalled: none.
  void (*CountBlackFiguresLockedAtRoot)(const TChessboard* board, std::uint8_t* out);
  // The White man on the square may move (the board comes back as it was).
  bool (*CanWhiteManOnSquareMove)(const TChessboard* board, int file, int rank);
};
