#pragma once
// The board tests that the one-move evaluation asks and no other module
// provides: a White pass, material left hanging or freed, and the
// bookkeeping tests of SH_DONTLETFIGUREUNBLOCK. Move-making tests use the
// board's child slot and leave the board itself unchanged; a man lifted for
// a test is put back. (The repetition test along the line is
// RepeatsEarlierPosition, the register comparability IsRegisterComparable.)

#include <cstdint>

#include "board/chessboard.h"
#include "board/global_register_registry.h"

// The board copy (linked to its parent): White passes unless the parent
// has the White king in check. The per-ply result word of the new plies is
// cleared and the Black king's checker copied from the parent.
bool MakeWhiteNullMoveUnlessInCheck(TChessboard* copy);

// 9 (queen) or 5 (rook, when White has no queen) when White's only queen,
// else its only rook, can be won by Black; the context's exchange square is
// then set to its square. 0 otherwise, and when that man just moved.
std::uint8_t ValueOfHangingWhiteHeavyPiece(TChessboard* board);

// How many of White's rooks and queens bear on the Black king's lines (a
// queen may count twice: by a line and by a diagonal).
std::uint8_t CountWhiteHeavyPiecesOnKingLines(const TChessboard* board);

// The kept-blocked entry on the square has its paired target listed.
bool IsKeptBlockedFigureTargetListed(const TChessboard* board, int square);
// The index of the square in the board's kept-blocked list, 255 absent.
std::uint8_t FindKeptBlockedSquareIndex(const TChessboard* board, int square);

// SH_FINDFORCEDMATE with a forced-mate level of 4 or more.
bool IsForcedMateLevelAboveThree(const TChessboard* board);

// The register usable at the board, pinned until the handle goes.
inline TGlobalRegisterPin AcquireGlobalRegisterForBoard(const TChessboard* board) {
  return TGlobalRegisterPin(GetGlobalRegisterForNode(board));
}

// A kept-blocked man other than the one on s attacks s and may move there.
bool IsSquareAttackedByUnpinnedKeptBlockedFigure(const TChessboard* board, int s);

// The Black pawn on s (when pawnRequired) cannot get through to the first
// rank: its file below and the White men it might take stop it.
bool IsBlackPawnPathBlocked(const TChessboard* board, int s, bool pawnRequired);

// After a Black reply (the board; its parent after White's move, the
// grandparent the node): White's quiet move freed a kept-blocked figure by
// letting a blocked Black pawn move, while White has no forcing answer.
bool HasWhiteMoveUnblockedBlackPawn(TChessboard* board);

// The Black king's step onto the edge square (file, rank) next to it, when
// no other Black man guards it: the value of the Black figure it leaves to
// White (ValueOfBlackFigureAbandonedByKing); 0 otherwise.
std::uint8_t ValueLostByBlackKingStepToEdge(TChessboard* board, int file, int rank);
// After a Black king move from an inner square onto the edge: the largest
// value of a Black figure next to its old square, out of its reach, that
// White attacks and no other Black man guards.
std::uint8_t ValueOfBlackFigureAbandonedByKing(const TChessboard* board);

// After a Black move: a Black bishop or knight left an unguarded edge square
// for a guarded inner square (a bishop only gaining room by it).
bool HasBlackMinorPieceLeftEdge(const TChessboard* board);

// The Black figure on the square is shut in (by its kind's ring test).
bool IsBlackFigureBoxedIn(TChessboard* board, int square, bool kingCounts, bool route);

// A man of the board's kept-blocked list attacks the square and could go
// there without leaving its own king to a pin.
bool IsSquareGuardedByUnpinnedMarkedMan(const TChessboard* board, int square);
