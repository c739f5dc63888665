#pragma once
// The second White moves the nested short searches allow after a Black
// reply that is not met by a mate in one: a check, a capture that forms a
// battery or a pin against the Black king, or a queen promotion that
// Black cannot take; and the capture of a checker that has just moved.

#include "board/chessboard.h"
#include "board/move.h"

namespace reply_checks {

// after: the board after White's move `move`, made from its parent. The
// move took a man (and is no pass), and the moved man now screens a White
// slider's line to the Black king, or is a bishop, rook or queen bearing on
// the king through one man.
bool IsCaptureFormingBatteryOrPin(const TChessboard* after, TMove move);

// The move promoted to a queen that Black cannot take: next to the Black
// king White guards it (the king lifted for the test), and no other Black
// man may take it.
bool IsSafeQueenPromotion(TChessboard* after, TMove move);

// A check, a capture forming a battery or a pin, or a safe queen promotion.
bool IsForcingSecondMove(TChessboard* after, TMove move);

// White to move, in check by the man that moved last (not a double check):
// White can take it (the king, when the checker stands next to it on a
// square Black does not cover with the king lifted, or an unpinned man).
bool CanWhiteCaptureChecker(TChessboard* board);

}  // namespace reply_checks
