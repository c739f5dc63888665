#pragma once
// The heuristics key of a board and the kept-blocked list of
// SH_DONTLETFIGUREUNBLOCK.
//
// The key condenses the parameters of the active special heuristics, so that
// results found under different settings are never mixed. Every change of
// m_uiSpecialHeuristics or of a parameter is followed at once by
//   board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
//
// The kept-blocked list: slot i of the board's m_ucKeptBlockedSquares and
// entry i of the context arrays m_ucKeptBlockedListedSquares and
// m_ucKeptBlockedRootSquares describe one Black figure; entries below the
// context's m_ucKeptBlockedCount (at most 8) are in use. The count belongs to
// the thread, so an add must be paired with its RemoveMarkedSquare in stack
// order.

#include <cstdint>

#include "board/chessboard.h"

inline constexpr int KEPT_BLOCKED_CAPACITY = 8;
inline constexpr std::uint8_t KEPT_BLOCKED_NOT_ADDED = 255;

// The key of the board's heuristics and their parameters; 0 without SH
// bits. Reads the board, its context and its problem; changes nothing.
std::int32_t ComputeHeuristicsKey(const TChessboard* board);

// Lists a Black figure's square (switching SH_DONTLETFIGUREUNBLOCK on).
// Returns the slot index, or 255 when the square is already listed, is a
// pawn square while pawns are not allowed, or the list is full; the bit and
// the context flags may have changed even then. The key is not recomputed.
std::uint8_t AddDontLetFigureUnblockSquare(TChessboard* board, int square);

// The same, storing the recomputed key after a successful add.
std::uint8_t AddDontLetFigureUnblockSquareWithKey(TChessboard* board, int square);

// Removes the entry at the slot from the board list and both context arrays
// (later entries move forward) and lowers the count: *count when given,
// else the context's m_ucKeptBlockedCount. A slot at or past the count is
// refused.
void RemoveMarkedSquare(TChessboard* board, int slot, std::uint8_t* count = nullptr);

// A square holding a Black pawn 0x82, or whose man was a Black pawn earlier
// in the line.
bool IsKeptBlockedPawnSquare(const TChessboard* board, int square);
