#pragma once
// TShortMateHooks: the short-mate solvers, for the kernel and the position
// predicates below them. The search installs its solvers; a search run
// without them is an error (search_hooks.h).

#include <cstdint>

struct TChessboard;

struct TShortMateHooks {
  // White to move.
  // A move that mates at once. The board is not changed.
  bool (*IsWhiteMateInOne)(TChessboard* board);
  // A mate within two moves (three plies); boards with 2 or 3 plies, or a
  // copy whose plies are set to 3.
  bool (*IsWhiteMateInTwo)(TChessboard* board);
  // A mate within three moves (five plies).
  bool (*IsWhiteMateInThree)(TChessboard* board);
  // A mate within three moves whose second White move checks.
  bool (*IsWhiteMateInThreeByCheckOnSecondMove)(TChessboard* board);
  // A mate in one, or in two moves whose first move checks.
  bool (*IsWhiteMateInTwoByChecks)(TChessboard* board);
  // A mate within four moves (7 plies), at most within the plies remaining.
  bool (*IsWhiteMateInFour)(TChessboard* board);
  // The small mate search within the ply limit; 0 when no mate is found,
  // else a small verdict code.
  int (*FindMateLightWhite)(TChessboard* board, std::uint16_t plyLimit);
  // One run of the generic search node at min(plies remaining, 9) plies.
  bool (*LookForQuickerMateSingleRun)(TChessboard* board);
  // Black to move (with White to move, after a White pass): 1 when some
  // Black man other than the king and the pawns has a legal move after
  // which White has no mate in one (InTwo: no mate within two moves); 0 or
  // less when there is none.
  std::int8_t (*BlackPieceHasMoveAvoidingMateInOne)(TChessboard* board);
  std::int8_t (*BlackPieceHasMoveAvoidingMateInTwo)(TChessboard* board);
};
