#pragma once
// Quick judgements of material without a search: which White figure hangs,
// which Black figures White can win, and whether White has a capture that
// wins material without leaving a figure hanging. Values: FigureValueByType.

#include <cstdint>

#include "board/chessboard.h"

// Square of the first White queen, rook, bishop or knight (in that order of
// kinds, squares ascending) that Black wins by a capture; 255 when none.
std::uint8_t FindEnPriseWhitePiece(const TChessboard* board);

// Lists the Black figures (codes 0x84 and up, 0xA2 included) White attacks:
// outSquares[i] and outFlags[i] (1: the capture wins material outright; 0: an
// unguarded man attacked only by an equal or dearer White man). Both arrays
// need room for 64 entries. Returns the count.
std::uint8_t ListAttackedBlackPieces(const TChessboard* board, std::uint8_t* outSquares, std::uint8_t* outFlags);

// FindEnPriseWhitePiece, except that while a Black queen threat is pending
// (Black to move with one queen and the last move exposed to it) only the
// Black queen's own attack makes a White bishop or knight en prise.
std::uint8_t FindEnPriseWhitePieceQueenAware(const TChessboard* board);

// True when ListAttackedBlackPieces would list a man with flag 1, or an
// unguarded one that an unpinned White man attacks.
bool CanWhiteWinAnyBlackPiece(const TChessboard* board);

// White to move: true when White has a capture that wins material and after
// which no White queen, rook, bishop or knight hangs.
bool HasWinningWhiteCapture(TChessboard* board);
