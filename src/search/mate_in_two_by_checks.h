#pragma once
// Mate in two by checks: White mates at once, or (with more than one ply
// left) gives a check after which every Black reply allows a mate in one.
// The candidates are the checking moves of the mate-in-one test, in its
// order; each is made with the full make-move and judged on two moves.
// Every call overwrites the board's child slot and the slots below it.

#include "board/chessboard.h"
#include "board/move.h"

// White to move: true exactly when some checking move mates, or, with more
// than one ply left, leaves every Black reply a mate in one.
bool IsWhiteMateInTwoByChecks(TChessboard* board);

// The same test; on true the first winning move of the walk is left in the
// search context's found-move field (from, to and promotion kind; byte 3
// carries no meaning). On false the field is not touched.
bool FindMateInTwoByChecksMove(TChessboard* board);

// The leaf tests: the move made on the child slot (parent set to the board)
// with MakeWhiteMove and judged on two moves.
bool IsCheckingMoveMateInTwo(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);
bool IsCheckingMoveMateInTwoBySquares(TChessboard* board, int from, int to);
// Kind 12, 8, 4 or 16, or 0 for a move without promotion.
bool IsCheckingPromotionMateInTwo(TChessboard* board, int from, int to, int kind);
// The White king from e1 to the target square, 6 or 2.
bool IsCheckingCastlingMateInTwo(TChessboard* board, int kingTarget);

// IsCheckingMoveMateInTwo that, on true, stores the move made in the
// search context's found-move field.
bool FindCheckingMoveMateInTwo(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);
