#pragma once
// FEN as the collections and the clipboard give it: the placement is read
// into a board and checked; of the other fields the reader notes whether
// castling rights the position allows are withheld and whether an
// en-passant square is named. A start position typed or pasted as a FEN is
// read strictly, every field, with the rights it states (start_history.h
// makes the search see them). Reading and writing the placement itself is
// the kernel's (fen_placement.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "board/chess_exception.h"
#include "board/chessboard.h"
#include "board/fen_placement.h"
#include "board/figure_codes.h"

// Reads the placement of the text into the board's squares and runs
// CheckPositionLegality(board, true). False for a malformed placement or an
// illegal position (the board then may hold the new squares); never throws.
// castlingRestricted is set to whether the text withholds a castling the
// position allows (a text of the placement alone withholds none);
// enPassant is only ever set to true, when a fourth field names a square.
bool ParseFen(TChessboard* board, std::string_view text, bool& castlingRestricted, bool& enPassant);

// ParseFen on a scratch board of its own.
bool IsValidFen(std::string_view text);

// A quick test of a placement inside free text: from the start up to the
// first character other than '/', an ASCII letter or a digit 1-9, exactly
// 7 '/', one 'K', one 'k', and letters plus digit values making 64.
bool IsValidFenPlacement(std::string_view text);

// The side a position's FEN has to move.
enum class TFenSide : std::uint8_t { White, Black };

// What the FEN of a start position states beyond its placement.
struct TFenRights {
  // Castlings the castling field withholds although king and rook stand at
  // home (CASTLE_* bits); none when the text has no castling field, where
  // every castling of men at home stays allowed.
  std::uint8_t m_ucWithheldCastling = 0;
  // The square the other side's pawn passed in the double step it has just
  // made, or NO_SQUARE: en passant is then possible on the first move only.
  std::uint8_t m_ucEnPassantSquare = NO_SQUARE;
  // The side to move: the moves the rights stand for end with the other's.
  TFenSide m_Side = TFenSide::White;

  bool StatesAny() const { return m_ucWithheldCastling != 0 || m_ucEnPassantSquare != NO_SQUARE; }
};

// The refusal of men that no game can put on the board, told apart from the
// other refusals for callers that word it themselves.
class TUnreachableMaterialError : public ChessException {
 public:
  using ChessException::ChessException;
};

// Reads the FEN of a start position with White to move into the board. The
// text, without the blanks around it, is the placement and then, separated
// by blanks, the optional fields side to move ("w"), castling ("-" or K, Q,
// k, q in this order), en passant ("-" or a square of the sixth rank),
// halfmove clock and move number (digits). The position must pass
// CheckPositionLegality and the collections' material rule
// (UnreachableMaterialReason); a castling the field grants needs its king
// and rook on their home squares, and an en-passant square a Black pawn that
// can have just made that double step (White's king not in check before it).
// On success the board holds the squares with its summary rebuilt. A refusal
// throws ChessException with the reason (TUnreachableMaterialError for the
// material rule) and leaves the board as it was.
TFenRights ReadStartPositionFen(TChessboard* board, std::string_view text);

// The same for a position with either side to move: with Black to move the
// side field, when there is one, must be "b", and an en-passant square is
// one of the third rank, passed by a White pawn's double step (Black's king
// not in check before it).
TFenRights ReadPositionFen(TChessboard* board, std::string_view text, TFenSide side);

// True when the text, without leading blanks, starts with a placement that
// reads (the fields after it are not looked at): a text meant as a FEN.
bool StartsWithFenPlacement(std::string_view text);
