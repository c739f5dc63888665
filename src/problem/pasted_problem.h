#pragma once
// One problem pasted in the notation of a .cp file, without problem number
// or options: "#n", optionally the tag, variant and sort-indication lines,
// and the body in braces with an optional description and the position as a
// FEN placement or as White and Black figure lists.

#include <string>
#include <string_view>

#include "board/chessboard.h"

// Reads the UTF-8 text onto the board (the shown problem's start board):
// the position and both ply counters, and, when the board belongs to a
// problem, its tags (also into g_AllTags), variants, sort indications,
// stipulation and the start position of its solved-positions store. Returns
// the description, empty when the body has none. `enPassantScratch` only
// seeds the en-passant flag of the FEN reader and changes nothing.
//
// Throws TTextError (the localized "Invalid chessboard definition" for a
// text that does not begin with "#", the reader's texts, "Illegal
// stipulation: ..." for a mate in 0 or in more than 300 moves, "Invalid
// UTF-8 text." for a text that is not UTF-8) or ChessException (the
// position's legality); before any throw the board and the problem's tags,
// variants and sort indications are put back as they were.
std::string ReadProblemFile(TChessboard* board, std::string_view text, bool enPassantScratch);
