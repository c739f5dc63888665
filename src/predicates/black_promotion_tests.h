#pragma once
// Is a Black pawn on the second rank about to promote beyond White's reach?
// The Black-reply scorer asks these on its node and on the board after a
// reply. What a test lifts is back on return.

#include <cstdint>

#include "board/chessboard.h"

// The first Black pawn (0x82) on squares 0 to 15 for which
// IsBlackPawnPromotionFree holds; -1 when none (the scan stops at the first
// pawn above square 15).
std::int8_t FindPromotingBlackPawn(TChessboard* board);

// White cannot stop the Black pawn on the square (second rank): its king is
// not close enough below it, and no unpinned White man takes on the
// promotion square or on the pawn's own square. With White reduced to king
// and pawns only the king standing next to a checking square in front of
// the pawn stops it.
bool IsBlackPawnPromotionFree(TChessboard* board, int square);

// Some Black pawn on the second rank with its promotion square free is
// about to promote: with Black to move, unless it is pinned off its file;
// with White to move, when White can neither take it nor guard its
// promotion square safely.
bool HasBlackPawnAboutToPromote(TChessboard* board);

// After a checking Black reply: the Black pawn on the square (-1 none)
// promotes safely on its promotion square, or by taking a White man beside
// it on the first rank. False whenever the White king is not in check.
bool CanBlackPawnPromoteSafely(TChessboard* board, int square);

// A White move puts a guard on (file, rank 0) that Black cannot take there.
bool CanWhiteGuardSquareSafely(TChessboard* board, int file);
// The same without the White king's moves.
bool CanWhiteNonKingGuardSquareSafely(TChessboard* board, int file);

// 1 when a Black pawn on the second rank can promote now: the plain pawn by
// a push onto its free promotion square or by taking a White man beside
// it, the capture-only pawn by the capture alone; a pin to the Black king
// that the move would leave holds it. Else 0. Whose move it is does not
// matter.
std::uint8_t IsBlackPawnAboutToPromote(const TChessboard* board);
