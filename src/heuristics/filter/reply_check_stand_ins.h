#pragma once
// Routines of the per-reply special-heuristic checks' module that the
// filter asks.
// TODO(per-reply special-heuristic checks): the module's own versions
// replace these when it lands. Until then each gives the answer that makes
// its rule not fire: no pawn move seen, every square reachable safely, no
// sweeping-rook pattern, no figure found to keep blocked.

#include <cstdint>

#include "board/chessboard.h"

bool CanAnyBlackPawnMove(TChessboard* board);
bool CanBlackMoveToSquareSafely(TChessboard* board, int file, int rank);
bool HasOnlySameColouredWhiteBishops(const TChessboard* board);
bool IsSweepingWhiteRookPosition(TChessboard* board, bool strict);
bool CanForceSweepingRookPosition(TChessboard* board, bool strict);
// The number of Black men that must keep their squares, written to out.
std::uint8_t FindFiguresNotToUnblock(TChessboard* board, std::uint8_t* out, int flag);
// Installs the list as the board's kept-blocked list.
void SetFiguresNotToUnblock(TChessboard* board, int count, const std::uint8_t* squares);
