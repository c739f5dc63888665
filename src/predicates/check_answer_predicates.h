#pragma once
// White's answers to a check of the Black reply just made: whether White
// has one at all, how free its king is, whether the checking piece skewers
// a White piece, whether a man can step between, and whether White can
// answer on a square with a check of its own.

#include <cstdint>

#include "board/chessboard.h"

// The White king is in check: White has a legal answer (a flight, the
// capture of the checker, a block, or en passant of the pawn that has just
// made its double step where that ends the check; in double check only a
// flight).
bool CanWhiteMeetCheck(TChessboard* board);

// The squares beside the White king that hold no White man and that Black
// does not attack with the king lifted.
std::uint8_t CountWhiteKingFlightSquares(TChessboard* board);

// White in check from a bishop, rook or queen: the square of the White
// piece behind the king on the checking line that Black wins (worth more
// than the checker, White's last of its sort, or unguarded); 255 none.
std::uint8_t FindWhiteAnswerToCheck(const TChessboard* board);

// White in single check from a man not beside the king: some White man can
// legally move onto a square between them.
bool CanWhiteBlockCheck(const TChessboard* board);

// White to move can answer on the square with a checking move: a capture
// there that checks (a pawn on the eighth rank as queen, else as knight),
// or, in double check, a king step there that uncovers a check. False in
// single check from another square.
bool TestBlackDefenceOfPawnSquare(TChessboard* board, int square, int unused);
