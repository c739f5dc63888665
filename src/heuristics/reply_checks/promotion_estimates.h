#pragma once
// How many White moves a White pawn needs to promote, for the deadline the
// SH_SAVEQUEEN/ROOK block gives White after losing its queen or rook, and
// the pawn-race tests behind it: can Black stop a pawn on the sixth or
// seventh rank, directly or by a check.

#include <cstdint>

#include "board/chessboard.h"

namespace reply_checks {

// 1 to 3 White moves until a White pawn promotes, or -1. With Black to move
// Black passes (or answers a check) first; captures towards promotion count
// when allowed.
std::int8_t CountWhiteMovesToPromotion(TChessboard* board, bool allowCaptures);

// The same after the White king takes Black's last piece on the square
// (when it may); -1 otherwise.
std::int8_t CountWhiteMovesToPromotionAfterKingCapture(TChessboard* board, int square);

// White to move, a White pawn on the sixth rank on the square: every move of
// it to the seventh leaves Black a way to stop it.
bool CanBlackStopSixthRankPawn(TChessboard* board, int square);

// Black to move, a White pawn just arrived on the seventh rank on the square.
bool CanBlackStopSeventhRankPawn(TChessboard* board, int square);

// White to move after a Black check; the square holds the White pawn that
// guards the promotion square: after every White answer Black can take it.
bool CanBlackWinPawnGuardAfterCheck(TChessboard* board, int square);

// Black to move, the promoting pawn lifted by the caller: a Black check after
// which every White answer leaves Black a guard of the promotion square.
bool CanBlackStopPromotionByCheck(TChessboard* board, int promotionSquare);

}  // namespace reply_checks
