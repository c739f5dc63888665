#pragma once
// Routines of the special-heuristic choice's module that the filter asks.
// TODO(special-heuristic choice): no fuller rules than their short contracts
// exist, and none is built from those yet: each gives the answer that makes its rule not
// fire: nothing counted, no White man that reaches a square, every reply
// left unjudged.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "heuristics/choice/choice_position_predicates.h"

// 1 when a Black pawn on the second rank can promote (push or capture) and
// the pin rule lets it, else 0.
std::uint8_t IsBlackPawnAboutToPromote(const TChessboard* board);
std::uint8_t CountActiveWhiteFigures(TChessboard* board);
// The White pawns in the rectangle of files first..last, ranks first..last.
std::uint8_t CountBlackDefendersOfKingZone(TChessboard* board);
// The replies after which White mates at once or takes the moved man free.
std::uint8_t CountBlackMovesAllowingMate(TChessboard* board);
// The White men that can take on (file, rank), their squares in out.
std::uint8_t CanWhiteReachSquare(TChessboard* board, int file, int rank, std::uint8_t* out);
bool HasUncapturableWhiteThreat(TChessboard* board);

// The White half of the small queen-against-rooks search. Until the
// choice's module builds it White is never said to win, so no line is
// claimed on its word.
bool DoesWhiteWinWithinPlies(TChessboard* board, int plies);
