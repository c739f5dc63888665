#pragma once
// Small reach tests about Black figures and the line that the candidate
// filter's rules ask: where a Black figure can step, which figure stands on
// a file next to its king, whether a pawn of the line entered a square, and
// what White can still win or move after a reply.

#include "board/chessboard.h"
#include "board/move.h"

// The Black figure on (file, rank) has a move onto a square next to its own
// king (the king itself and pawns: no).
bool CanBlackFigureStepNextToKing(TChessboard* board, int file, int rank);
// Walking up the file from the square, the first man met is a Black figure
// next to the Black king; its square in *out.
bool FindBlackFigureNearKingAboveSquare(const TChessboard* board, int square, std::uint8_t* out);
// Within the line's last nine boards below the root a Black pawn moved onto
// the square.
bool WasSquareEnteredByBlackPawn(const TChessboard* board, int square);
// After the Black move (played on a copy) the square still holds a White man
// that has a move.
bool CanFigureMoveAfterBlackReply(TChessboard* board, int square, TMove reply);
// Some Black figure (code above 131) is attacked by White and not defended,
// or defended but covered by a White pawn, or a defended Black queen is
// attacked by a White man worth less than 6.
bool CanWhiteWinBlackFigure(const TChessboard* board);
// White to move: White can take on the square safely (ListWhiteMenReachingSquare).
bool HasSafeWhiteCaptureOn(TChessboard* board, int square, int flag = 0);
