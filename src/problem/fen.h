#pragma once
// FEN: the exchange form of positions. Only the piece placement is read
// back into a board; of the other fields the reader notes whether castling
// rights the position allows are withheld and whether an en-passant square
// is named. The writer derives side to move, castling and en passant from
// the board and its line.
//
// Letters read: K, P, B or G, R or W, Q or H, N or S, in either case (lower
// case Black). Letters written: K Q R B N P, lower case for Black; the
// capture-only Black pawn 0xA2 is written "p" (it is a Black pawn to every
// reader of FEN; its restriction is search bookkeeping), any other code of
// unknown kind "E" or "e".

#include <cstdint>
#include <string>
#include <string_view>

#include "board/chessboard.h"

// Castling rights, as CastlingRightsFromHistory returns them.
inline constexpr std::uint8_t CASTLE_WHITE_SHORT = 1;  // K
inline constexpr std::uint8_t CASTLE_WHITE_LONG = 2;   // Q
inline constexpr std::uint8_t CASTLE_BLACK_SHORT = 4;  // k
inline constexpr std::uint8_t CASTLE_BLACK_LONG = 8;   // q

// Room WriteFen needs: 89 characters and the terminating zero.
inline constexpr int FEN_BUFFER_SIZE = 90;

// Castlings the line allows: king and rook on their home squares on the
// board and on the root board of the line (the context's root board, or the
// board itself without a context), and no move of the line landed on
// either square.
std::uint8_t CastlingRightsFromHistory(const TChessboard* board);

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

// Writes the FEN of the board (only the placement with placementOnly) and
// returns the buffer. The halfmove clock is always 0; the full move number
// is moveNumber when not 0, else derived from the ply counters.
char* WriteFen(const TChessboard* board, char (&buffer)[FEN_BUFFER_SIZE], bool placementOnly,
               std::uint16_t moveNumber = 0);

// The WriteFen text with move number 0.
std::string GetFenString(const TChessboard* board, bool placementOnly);
