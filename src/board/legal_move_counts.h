#pragma once
// The mate tests' questions, answered without full move lists where they
// can be: has Black an answer to the check, how many squares has a king,
// is there exactly one legal Black move, does every Black reply allow a mate
// in one.
//
// Routines that lift a king empty its square for the test and put it back.
// Routines that make moves use the child slots below the board (the board
// must have a search context); a board with no plies left makes no move.
//
// The pin test of a Black man going from S to T is the pin rule
// (PinRuleAllowsBlackMove).

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Black must be in check. 1 when Black has a legal answer, 0 when mated.
// Cheapest answers first: king steps, captures of the checker,
// interpositions, en passant of a checking pawn.
std::uint8_t BlackHasLegalMove(TChessboard* board);

// 1 with (file, rank) of a Black man other than the king that can legally
// move onto the empty square written to outPair[0], outPair[1]; 0 when none.
std::uint8_t FindLegalBlackInterposer(const TChessboard* board, int file, int rank, std::uint8_t* outPair);

// True when the square shares a line with the Black king, the squares
// between are empty and the first man beyond it (away from the king) is a
// White slider of that line.
bool IsSquarePinnedToBlackKing(const TChessboard* board, int square);

// True when a square next to the White king holds no White man and is not
// attacked by Black with the king lifted.
bool WhiteKingHasFlightSquare(TChessboard* board);

// True when a square next to the Black king on (file, rank) holds no Black
// man and is not attacked by White with the king lifted.
bool BlackKingHasFlightSquare(TChessboard* board, int file, int rank);

// Squares next to the Black king that hold no Black man and are not attacked
// by White, the king staying on its square (0..8). Counted file by file.
std::uint8_t CountBlackKingFlightSquares(const TChessboard* board);

// The same count with the Black king taken off its square, so that squares
// behind it on a checking line count as attacked.
std::uint8_t CountBlackKingFlightsKingLifted(TChessboard* board);

// The same count; the squares are written, in the order found, to the
// context's m_ucBlackKingFlightSquares.
std::uint8_t ListBlackKingFlightSquares(TChessboard* board);

// CountBlackKingFlightSquares on the child after the move (White's when the
// plies left are odd, Black's otherwise), the Black king lifted there. 8
// when the move is refused, doubtful, or the board has no plies left.
std::uint8_t CountBlackKingFlightSquaresAfterMove(TChessboard* board, TMove move);

// Black to move and not in check: true when exactly one Black move is legal.
bool BlackHasExactlyOneLegalMove(TChessboard* board);

// Black to move: true when Black has a legal reply and White mates in one
// after each, or when Black has none and is in check. A doubtful reply gives
// false.
bool AllBlackRepliesAllowMateInOne(TChessboard* board);

// For (file, rank): false when a White king or pawn stands in the band of
// files file-1..file+1 below the rank, or when a White figure there that
// stands on the file or covers a square below on it is trapped; rank 0 asks
// whether the White king is more than one square away. True otherwise.
bool AreWhiteFiguresBelowSquareFree(TChessboard* board, int file, int rank);
