#pragma once
// Geometry of the Black king's shelter for the mate-threat assessment: a
// White man screening a White line into the king's zone, a White rook
// cutting a line next to the king, a cornered king guarded by a Black rook
// and a central pawn chain, and whether a single Black defender can be kept
// from joining its king. Men taken off for a test are put back.

#include <cstdint>

#include "board/chessboard.h"

// The White man on the square stands on a line to a square next to the
// Black king, and once it steps away another White man guards that square
// which Black cannot take on.
bool IsKeyPieceBlockingKingZoneLine(TChessboard* board, int square);

// A White rook gives check from next to the king, or its file (rank) next
// to the king's reaches over empty squares beyond the king.
bool CanWhiteRookCutBlackKingLine(TChessboard* board);

// Along the man's file (alongFile) or rank, toward the Black king on a line
// next to the man's: the squares up to the line beyond the king (the king's
// own line on the edge), that line excluded, are empty.
bool ReachesLineBeyondBlackKing(const TChessboard* board, int man, bool alongFile);

// A cornered Black king far from the White king, sheltered by a Black rook
// that reaches its lines and by Black pawns holding the centre.
bool IsCornerKingGuardedByBlackRook(TChessboard* board);

// A rook on the square reaches the Black king's file or rank (next to or on
// the king: true; on its file or rank already: false).
bool HasClearRookRouteToBlackKingLines(const TChessboard* board, int square);

// Black pawns, not pinned, guard enough of d5, e5, e4, d4 (and c4, c5, f4, f5).
bool BlackPawnsGuardCentre(const TChessboard* board);

// The square by which the man on the square comes near the target; 255 none.
std::uint8_t FindApproachSquare(const TChessboard* board, int square, int target);

// White covers the man's square, can take it, or (a slider) can put a pawn
// in its way toward the approach square.
bool IsApproachSquareControlledByWhite(TChessboard* board, int square, int approach);
