#pragma once
// Pawn tests of the heuristic path's node facts: the lone Black guard of a
// White pawn's promotion square, and the Black pawns whose capture would
// free a White passer. They read the board only.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// The one Black man other than the king that guards the promotion square of
// a White pawn on the seventh rank (free square, push not pinned), itself
// undefended and out of the Black king's reach; 255 when none. A pawn whose
// square no Black man guards ends the search with none.
std::uint8_t FindSoleBlackGuardOfPromotionSquare(const TChessboard* board);

// With the man on `square` left out: no pawn on the White pawn's file above
// it, and no Black pawn above it on the files next to it.
bool IsWhitePawnPassedWithoutFigureOn(const TChessboard* board, int pawn, int square);

// The Black pawns on ranks 3 to 8, undefended, right in front of a White
// pawn (or two squares ahead with the square between empty), whose capture
// leaves that pawn passed.
void CollectBlackPawnsBlockingWhitePassers(const TChessboard* board, TShortSquareList* out);

// A White pawn on the seventh rank with a free promotion square that the
// Black king cannot hold.
bool IsWhitePawnOnSeventhFreeToPromote(const TChessboard* board);

// CanWhitePawnRunToPromotion with the man on the square lifted.
bool CanWhitePawnRunWithSquareEmptied(TChessboard* board, int square);

// 16 x king distance + file distance + rank distance between two squares.
int PawnDistanceCode(int king, int pawn);

// Loose Black pawns (not next to their king, not guarded by a free Black
// pawn behind them) into the list; the smallest code from the White king
// (127 none), the Black king's code of that pawn into *blackKingCode.
int FindNearestLooseBlackPawn(const TChessboard* board, TShortSquareList* out, int* blackKingCode);
// White pawns no White pawn covers into the list; the largest code from the
// White king (-1 none).
int FindFarthestLooseWhitePawn(const TChessboard* board, TShortSquareList* out);

// Another White pawn, from the given pawn's rank up, steps to a square
// Black does not attack, or takes an unguarded Black man on the rank above
// the given pawn's.
bool CanAnotherWhitePawnAdvanceSafely(const TChessboard* board, int pawn);

// 1 when the knight stands where it can still get in front of the Black
// pawn, by their file distance and ranks; 0 otherwise.
int IsWhiteKnightAheadOfBlackPawn(int knight, int pawn);

// 2, 1 or 0: how well the White knight, safe on its square, stands against
// the Black pawn on `pawn` (when one stands there) and the listed pawns;
// 0 when a Black man can take it.
int RateWhiteKnightAgainstBlackPawns(const TChessboard* board, int knight, int pawn, const TShortSquareList& first,
                                     const TShortSquareList& second);

// A Black pawn diagonally above the square takes on it (the pin rule of its
// king allowing).
bool CanBlackPawnTakeOnSquare(const TChessboard* board, int s);

// The listed squares that hold a Black pawn, then every other Black pawn
// with no White pawn below its rank on its own or a neighbouring file.
void CollectBlackPassedPawns(const TChessboard* board, const TShortSquareList* in, TShortSquareList* out);

// A lone White rook on the first rank against Black pawns only: the file
// between two listed low pawns four files apart, that the rook shuttles to
// hold both; 0 none.
int FindRookShuttleFile(const TChessboard* board, const TShortSquareList& list);

// The Black pawns Black does not defend: those whose way down meets a man,
// a White pawn beside it or a White attacker go to the first list, those
// with a free way to the second.
void SplitLooseBlackPawns(const TChessboard* board, TShortSquareList* first, TShortSquareList* second);

// A Black pawn of the chain above the square has a Black figure beside it
// that guards it.
bool IsBlackPawnChainGuardedByPiece(const TChessboard* board, int square);

// One White rook on the first rank against three or more Black pawns that
// stand in two groups the rook holds from below: the files of the two
// groups into *fileA and *fileB. False when the pattern does not hold.
bool FindRookFilesAgainstBlackPawns(const TChessboard* board, int* fileA, int* fileB);
