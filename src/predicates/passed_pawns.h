#pragma once
// Passed pawns that may decide the game on their own: Black pawns running
// toward promotion (and whether White can go for them at once), and White
// pawns that promote by force within the moves left. The board is read only
// (squares lifted for a test are back on return).

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// Status of a running Black pawn in ClassifyRunningBlackPawns.
inline constexpr std::uint8_t RUNNER_NOT_REACHABLE = 0;  // White cannot go for the pawn at once
inline constexpr std::uint8_t RUNNER_ATTACKED = 1;       // White can go for it, but not win it safely
inline constexpr std::uint8_t RUNNER_SAFELY_TAKEN = 2;   // CanWhiteCaptureOnSquare holds for it

// For every Black pawn 0x82 in square order: a running pawn is added to
// runners with its status written at status[index it takes]; a pawn that is
// not running but flagged by the running test is added to flagged. status
// needs room for TShortSquareList::kCapacity bytes.
void ClassifyRunningBlackPawns(TChessboard* board, TShortSquareList* runners, std::uint8_t* status,
                               TShortSquareList* flagged);

// The status ClassifyRunningBlackPawns gives a running Black pawn on the
// square: whether White can go for it at once (the king, an unpinned man, or
// en passant right after its double step) and whether it wins it safely.
std::uint8_t RateWhiteAccessToBlackPawn(TChessboard* board, int square);

// True when some White pawn promotes unstoppably within White's moves left
// (plies left / 2 + 1 moves, at least 7 minus its rank).
bool CanWhitePawnRunToPromotion(const TChessboard* board);

// True when some White pawn promotes unhindered. *outFar (when given) is 1
// unless such a pawn runs well away from the Black king (then 0).
bool FindPromotingWhitePawn(TChessboard* board, std::uint8_t* outFar);
