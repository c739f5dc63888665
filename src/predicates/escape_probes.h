#pragma once
// Which White men keep Black figures shut in, and which can be spared? The
// root analysis asks whether a White slider pins a Black man in a way that
// matters, whether a White slider is tied to its line, which White man
// guards a square a Black figure wants, and which White pawn on the seventh
// rank stands beside a square. None of these changes the board.
//
// Square lists: the committed list (White men already tied to another
// task), the guard list (White men found to guard a square, no square
// twice) and a second, larger committed list. A null list counts as empty;
// a full guard list takes no more squares.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

using TCommittedSquares = TSquareList<64>;

// The White bishop, rook or queen on (sliderFile, sliderRank) pins the Black
// man on (manFile, manRank) against the Black king, with the man left no
// move of its own it could still make: the line between them is empty and
// the first man beyond is the Black king. A man that moves along the line
// anyway (a bishop or queen on a diagonal, a rook or queen on a file or
// rank) is not pinned in this sense; nor is a pawn that takes the slider, a
// pawn on a file that can still push, or a pawn on a diagonal or rank that
// could not move anyway.
bool IsBlackManPinnedBySlider(const TChessboard* board, int manFile, int manRank, int sliderFile, int sliderRank);

// The White rook or bishop on (sliderFile, sliderRank) may not leave its
// line toward (targetFile, targetRank) without loss: both squares off the
// line next to it are closed, each holding a White man or a Black man that
// Black defends and the slider does not pin (a square off the board counts
// as closed). A rook on the target's rank looks above and below, on its
// file left and right; a bishop looks along its other diagonal. False for
// other men and for a slider not on a line with the target.
bool IsWhiteSliderTiedToLine(const TChessboard* board, int sliderFile, int sliderRank, int targetFile, int targetRank);

// True when White has no usable guard of the square: Black attacks it with
// two or more men outside both committed lists, or no White man but the
// king attacks it (a committed man only counts while it is tied to its line
// toward the square). Otherwise the first usable White attacker, in the
// exchange list's order, goes to the guard list and the answer is false.
bool RecordWhiteGuardOfSquare(const TChessboard* board, int file, int rank, const TShortSquareList* committed,
                              TShortSquareList* guards, const TCommittedSquares* secondCommitted);
// The same with a short second committed list.
bool RecordWhiteGuardOfSquare(const TChessboard* board, int file, int rank, const TShortSquareList* committed,
                              TShortSquareList* guards, const TShortSquareList* secondCommitted);

// The first White pawn on the seventh rank, a7 to h7, that stands
// orthogonally next to the square (on the seventh or eighth rank), whose
// square in front is empty or is that square, and that has no Black man
// diagonally in front of it; 0 when there is none (no seventh-rank pawn
// stands on a1).
std::uint8_t FindWhiteSeventhRankPawnNextToSquare(const TChessboard* board, int square);
