#pragma once
// FEN as the collections and the clipboard give it: the placement is read
// into a board and checked; of the other fields the reader notes whether
// castling rights the position allows are withheld and whether an
// en-passant square is named. Reading and writing the placement itself is
// the kernel's (fen_placement.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "board/chessboard.h"
#include "board/fen_placement.h"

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
