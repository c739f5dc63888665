#pragma once
// Look-ahead questions of the heuristic choice about a start position. Moves
// are made on child slots of the board's search context; the board itself is
// never changed. The Black-men counts answer for Black to move: with White to
// move they are asked after a White pass.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// Black men with a legal move after which White has no mate in one; their
// squares are added to squares when given.
std::uint8_t CountBlackMenAvoidingMateInOne(TChessboard* board, TShortSquareList* squares);

// 1 when a Black piece (not king, not pawn 0x82) has a move after which White
// has no mate in four (or a doubtful move), else 0. The first weak man is
// never counted.
std::uint8_t HasBlackPieceAvoidingMateInFour(TChessboard* board);

// Black men other than pawns 0x82 with a move after which White has no mate
// in one (or a doubtful move); at most 127.
std::uint8_t CountBlackPiecesAvoidingMateInOne(TChessboard* board);

// 1 when a Black piece (not king, not pawn 0x82) has a move after which the
// moved man cannot be taken for free; the first weak piece is not counted.
std::uint8_t HasBlackPieceWithSafeMove(TChessboard* board);

// Black men other than pawns 0x82 with a move that neither allows mate in one
// nor loses the moved man; the first weak man is not counted; at most 3.
std::uint8_t CountBlackPiecesWithSafeMove(TChessboard* board);

// White to move: a quiet move, not attacked on its target, after which the
// Black king has no flight square and White threatens mate in one.
bool HasQuietWhiteMoveThreateningMate(TChessboard* board);

// White to move: a check all of whose evasions allow mate in one, or a quiet
// move that threatens mate in one and whose man Black cannot take.
bool HasMateInTwoByCheckOrThreat(TChessboard* board);

// White to move: 1 when a White bishop, rook, queen or knight (not the key
// figure) has a move after which Black has no flagged reply, else 0.
std::uint8_t HasWhiteFigureMoveWithUnflaggedReplies(TChessboard* board);
