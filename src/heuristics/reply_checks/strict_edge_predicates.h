#pragma once
// Predicates of the strict form of the SH_KEEPKINGONTHEEDGE block: a Black
// pawn push that does no harm, a White capture that left Black's pieces
// boxed in, a material win that leaves the king boxed, a promotion with a
// threat, and the removal of the single guard of a square on the eighth rank.

#include "board/chessboard.h"

namespace reply_checks {

// The reply was a straight Black pawn push that White stops, outruns with
// its king, or answers by a check after which every reply is mated quickly.
bool IsBlackPawnPushHarmless(TChessboard* board);
// Black to move: every reply is answered by a mate within two moves.
bool AreAllBlackRepliesMatedQuickly(TChessboard* board);

// board: White's move just made. It took a Black figure, and Black's
// figures left are none or all boxed in.
bool DidWhiteCaptureLeaveBlackPiecesBoxed(const TChessboard* board);

// A short material search finds a line that leaves the Black king boxed in
// without legal moves (five plies or more left).
bool FindMaterialWinLeavingKingBoxed(TChessboard* board);
// At least three Black men defend the squares next to the Black king and
// Black has no legal move: the positions the material search accepts.
bool IsBlackKingBoxedWithoutMoves(TChessboard* board);

// A queen promotion of the seventh-rank scan that checks or threatens mate
// in one.
bool CanWhitePromoteWithCheckOrThreat(TChessboard* board);

// The square (file, eighth rank) has no Black guard, or a single one White
// can take; the Vacating form asks it with the man on `square` lifted.
bool CanWhiteRemoveSingleGuardOfSquare(TChessboard* board, int file, int rank);
bool CanWhiteRemoveSingleGuardVacating(TChessboard* board, int file, int rank, int square);

}  // namespace reply_checks
