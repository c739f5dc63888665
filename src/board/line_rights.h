#pragma once
// Castling and en-passant rights are not stored: they follow from the line.
// A king or rook is unmoved when it stands where the root board of the line
// has the same code and no move of the line landed on its square (a rook
// that went away and came back has a move of the line landing on its
// square). The root of a line is its search context's root board; a board
// without a context is the root of its own line.
//
// Every routine that asks about these rights asks these.

#include <cstdint>

#include "board/chessboard.h"
#include "board/figure_codes.h"

// Castling rights, as FEN orders them.
inline constexpr std::uint8_t CASTLE_WHITE_SHORT = 1;  // K
inline constexpr std::uint8_t CASTLE_WHITE_LONG = 2;   // Q
inline constexpr std::uint8_t CASTLE_BLACK_SHORT = 4;  // k
inline constexpr std::uint8_t CASTLE_BLACK_LONG = 8;   // q

// The castlings whose king and rook stand on their home squares, moved or
// not: the most the line can still allow.
inline std::uint8_t CastlingsAtHome(const TChessboard* board) {
  const TFigureCode* sq = board->m_ucSquares;
  std::uint8_t home = 0;
  if (sq[E1] == WHITE_KING && sq[H1] == WHITE_ROOK) home |= CASTLE_WHITE_SHORT;
  if (sq[E1] == WHITE_KING && sq[A1] == WHITE_ROOK) home |= CASTLE_WHITE_LONG;
  if (sq[E8] == BLACK_KING && sq[H8] == BLACK_ROOK) home |= CASTLE_BLACK_SHORT;
  if (sq[E8] == BLACK_KING && sq[A8] == BLACK_ROOK) home |= CASTLE_BLACK_LONG;
  return home;
}

// The root board of the board's line.
const TChessboard* LineRootOf(const TChessboard* board);

// The first board of the line by its parent links alone (the board itself
// when it has no parent): where no search context names the root, as while
// a shown position is analysed.
inline const TChessboard* GetLineRootBoard(const TChessboard* board) {
  while (board->m_pParent != nullptr) board = board->m_pParent;
  return board;
}

// True when the last move of the board, or of an ancestor reached through
// m_pParent, landed on the square; a pass lands nowhere. The walk stops at the first board without
// a parent and does not look at that board's own last move.
bool HasLineMoveLandedOn(const TChessboard* board, int square);

// True when the root board holds the same codes as this board on both
// squares and no move of the line landed on either.
bool AreCastlingMenUnmoved(const TChessboard* board, int kingSquare, int rookSquare);

// The castlings the line allows (CASTLE_* bits): king and rook on their home
// squares on the board and unmoved along the line. Whether the squares
// between are free or attacked is not asked.
std::uint8_t CastlingRightsFromHistory(const TChessboard* board);

// The side to move can take en passant now: the last move was a double step
// of an enemy pawn, a pawn of the side to move (for Black the capture-only
// pawn too: it takes like any pawn) stands beside it, and the side to move is
// in check by nothing but that pawn. Pins are not asked.
bool CanTakeEnPassantNow(const TChessboard* board);

// True when one-colour play is off, neither side keeps a castling right, and
// the side to move cannot take en passant right now.
bool HasNoCastlingOrEnPassantRights(const TChessboard* board);
