#pragma once
// Move notation for the user: the short form shown for lines and variants
// ("Nf3", "Nbd2", "ed5", "Q:h7", "e8Q", "0-0"), the text of Black's defences
// at the end of a line, and the parser of the long form the user types
// ("e2-e4", "e2e4", "Ng1-f3", "g1xf3", "e7-e8Q", "0-0"), which checks the move
// against the position. String2Move stays the strict reader of stored texts.

#include <cstdint>
#include <string>
#include <string_view>

#include "board/chessboard.h"
#include "board/move.h"

// Room for the longest short text ("Nb1:d2Q" is 7 characters) and the zero.
inline constexpr int SHORT_MOVE_TEXT_SIZE = 8;

// The short text of the board's last move; empty without a parent.
void ShortMoveText(const TChessboard* board, char (&out)[SHORT_MOVE_TEXT_SIZE]);
std::string ShortMoveText(const TChessboard* board);

// The squares of the other men that could have made the board's last move
// (same code, able to reach the to-square in the parent, not pinned away
// from their king); returns their count, 0 for a king move. `out` holds 64.
int CountOtherMovers(const TChessboard* board, std::uint8_t (&out)[64]);

// At a board without plies left: "Last move, no mate. ", followed, when the
// Black king stands in check, by "Defence: " (one legal reply) or
// "Defences: " and the replies joined by ", ". Empty with plies left.
std::string DefencesText(const TChessboard* board);

// The move the text describes for the side to move (White when the board's
// plies are odd), checked against the position. With plies left the move is
// also made on the board's child slot (its parent set to the board). Throws
// ChessException "Empty string", "Improper move description", "Short
// notation not supported.", "Illegal move", or String2Move's messages; the
// board itself is never changed.
TMove ParseMoveText(TChessboard* board, std::string_view text);

// The number of ASCII letters of the text.
int CountLetters(std::string_view text);
