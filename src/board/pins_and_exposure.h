#pragma once
// Pins to the own king, the pin rule, and the en-passant exposure tests.
//
// The pin tests are asked for a square on a line of the king; they look at
// the line between the square and the king and at what stands beyond the
// square, never at the square itself. For a White man on the Black king's
// line IsPinnedToBlackKing tells a discovered check by leaving the line.

#include "board/chessboard.h"
#include "board/move.h"

// True when the walk from the square to the Black king is clear and the
// first man beyond the square, away from the king, is a White slider moving
// on that line. False for the king's own square.
bool IsPinnedToBlackKing(const TChessboard* board, int file, int rank);

// The same with the White king and Black sliders.
bool IsPinnedToWhiteKing(const TChessboard* board, int file, int rank);

// Pin rule: a White man on fromSquare may go to toSquare unless fromSquare
// lies on a line of the White king, toSquare is off that line and
// IsPinnedToWhiteKing holds for fromSquare. Cheap tests run before the scan.
bool PinRuleAllowsWhiteMove(const TChessboard* board, int fromSquare, int toSquare);

// The Black twin; reads the Black king's edge from m_usStateFlags.
bool PinRuleAllowsBlackMove(const TChessboard* board, int fromSquare, int toSquare);

// True when a White pawn may capture onto the square under the pin rule.
// What stands on the square and whether White is in check are not looked at.
bool IsSquareCoveredByWhitePawn(const TChessboard* board, int file, int rank);

// True when the Black man on the square is pinned to the Black king and has
// no step along the pin line (a pawn that can take its adjacent pinner is
// not frozen).
bool IsBlackFigureFrozenByPin(const TChessboard* board, int file, int rank);

// For a White en-passant capture (from rank index 4 to rank index 5): true
// when it would leave the White king attacked. Restores the board.
bool DoesWhiteMoveExposeKing(TChessboard* board, TMove move);

// For a Black en-passant capture (from rank index 3 to rank index 2): true
// when it would leave the Black king attacked. Restores the board.
bool DoesBlackMoveExposeKing(TChessboard* board, TMove move);

// The Black pawn on (file, 3) capturing en passant the White pawn that made
// the last move: true when the capture would attack the White king along a
// line through a vacated square. Restores the board.
bool DoesBlackEnPassantDiscoverCheck(TChessboard* board, int file, int rank);
