#pragma once
// The short mate tests that make-move and the kernel predicates ask.
//
// TODO(short-mate solvers): the real solvers (with their temporary-register
// probes) replace these. Until then they answer "no mate found", which a
// caller must read as "not known", never as a proof that no mate exists.

#include <cstdint>

#include "board/chessboard.h"

// White to move: a move that mates at once. The board is not changed.
bool IsWhiteMateInOne(TChessboard* board);

// White to move: a mate within two moves (three plies). Callers give boards
// with 2 or 3 plies, or a copy whose plies are set to 3.
bool IsWhiteMateInTwo(TChessboard* board);

// White to move: a mate within three moves (five plies).
bool IsWhiteMateInThree(TChessboard* board);

// White to move: a mate within three moves whose second White move checks.
bool IsWhiteMateInThreeByCheckOnSecondMove(TChessboard* board);

// White to move: the small mate search within the ply limit; 0 when no mate
// is found, else a small verdict code.
int FindMateLightWhite(TChessboard* board, std::uint16_t plyLimit);

// White to move: a mate within four moves (7 plies), at most within the
// plies remaining.
// TODO(short-mate solvers): answers "no mate found" like the others here.
inline bool IsWhiteMateInFour(TChessboard* /*board*/) { return false; }
