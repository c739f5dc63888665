#pragma once
// White moves against a Black man's move near the Black king or a Black
// pawn's promotion. All leave the board as they found it; TestWhiteDefenceMove
// uses the child slots below the board.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// The marks of the White moves against a promotion are worth giving: White
// has one figure, or two minor ones, or two with a rook or queen against
// four Black figures (one more with two heavy ones); else the edge
// heuristic with a Black figure and three Black pawns on ranks 1 to 3.
bool PassesMaterialGate(const TChessboard* board);

// The White move uncovers a check on the Black king by a slider behind its
// from-square (en passant through either emptied square).
bool DoesWhiteMoveUncoverCheck(TChessboard* board, TMove move);

// True when, after the White move, the Black man on squareA is pinned to the
// Black king so that it cannot go to squareB (the move puts a slider on the
// line or uncovers one).
bool DoesWhiteMovePinBlackMan(TChessboard* board, TMove move, int squareA, int squareB);

// squareA next to the Black king, squareB near it. True when the White move
// fails as a defence against the Black man on A going to B (refused,
// repeating the line, or Black keeps the move after a king step); false
// when it holds or the test does not apply.
bool TestWhiteDefenceMove(TChessboard* board, TMove move, int squareA, int squareB);

// Verdicts of EvaluateBlackPromotionSquare.
inline constexpr std::uint8_t PROMOTION_SQUARE_NOT_STOPPED = 0;  // no White move stops the promotion
inline constexpr std::uint8_t PROMOTION_SQUARE_PLAIN = 1;
inline constexpr std::uint8_t PROMOTION_SQUARE_STOPPED_WEIGHT_2 = 2;
inline constexpr std::uint8_t PROMOTION_SQUARE_UNGUARDABLE = 255;

// The promotion of the Black pawn on (file, 1) onto rank 0, judged through
// the White moves that stop it: 255, 0, 1 or 2 (the flag 1 asks for the
// pawn's promotion moves to be examined).
std::uint8_t EvaluateBlackPromotionSquare(TChessboard* board, int file, int flag);
