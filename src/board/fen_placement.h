#pragma once
// FEN placement and the FEN writer: the piece placement read into squares,
// and the whole FEN of a board written with side to move, castling and en
// passant derived from the board and its line.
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
#include "board/figure_codes.h"
#include "board/line_rights.h"

// The ranks of a placement from rank 8 down into squares; false for a
// malformed placement (the squares may then be partly written).
bool ReadFenPlacement(std::string_view placement, TFigureCode (&squares)[64]);

// The castling field of a FEN: "-" or K, Q, k, q in this order, each at
// most once. Sets the CASTLE_* bits it grants; false for any other text.
bool ReadFenCastlingField(std::string_view field, std::uint8_t& granted);

// The field of those bits, as WriteFen writes it ("-" for none).
std::string FenCastlingField(std::uint8_t rights);

// The halfmove clock or move number of a FEN: digits only.
bool IsFenCounterField(std::string_view field);

// Room WriteFen needs: 89 characters and the terminating zero.
inline constexpr int FEN_BUFFER_SIZE = 90;

// Writes the FEN of the board (only the placement with placementOnly) and
// returns the buffer. The halfmove clock is always 0; the full move number
// is moveNumber when not 0, else derived from the ply counters.
char* WriteFen(const TChessboard* board, char (&buffer)[FEN_BUFFER_SIZE], bool placementOnly,
               std::uint16_t moveNumber = 0);

// The WriteFen text with move number 0.
std::string GetFenString(const TChessboard* board, bool placementOnly);
