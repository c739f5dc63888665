#pragma once
// The moves a start position's FEN says were just played. The kernel reads
// castling and en-passant rights from the line (board/line_rights.h), so a
// FEN's rights become boards above the start board: the double step of the
// side not to move that allows en passant, and for each castling withheld
// from a king and rook at home a move of that rook back onto its square. The
// two sides' moves take turns, latest first (the side not to move made the
// last), as far as each side has any.

#include <cstdint>

#include "board/chessboard.h"
#include "problem/fen.h"

// The double step and one move for each of the four castlings.
inline constexpr int MAX_START_HISTORY = 5;

// Owns the boards the start board's m_pParent chain runs through; it must
// stay where it is while the start board, or a copy of it, is searched.
struct TStartHistory {
  TStartHistory() = default;
  TStartHistory(const TStartHistory&) = delete;
  TStartHistory& operator=(const TStartHistory&) = delete;

  // The boards before the start position, the latest first; each but the
  // last has the next as its parent.
  TChessboard m_Boards[MAX_START_HISTORY];
  std::uint8_t m_ucCount = 0;
};

// Links the start board, whose squares and summary are set, to boards that
// make the kernel read exactly the rights: its castlings are those of its
// men at home less the withheld ones, and en passant is open on the first
// move when a square is named. Each history board holds the position before
// its move with the plies counted on above `plies`, the start position's.
// Without rights to state the start board is left without a parent.
void InstallStartHistory(TChessboard* start, const TFenRights& rights, std::uint16_t plies, TStartHistory& history);
