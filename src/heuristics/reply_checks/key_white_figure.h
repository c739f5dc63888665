#pragma once
// The searches of the SH_KEYWHITEFIGURE block: whether White's key figure
// can take an interposed man for good, and the mate by checks each of which
// leaves Black a single defence with its king boxed in.

#include <cstdint>

#include "board/chessboard.h"

namespace reply_checks {

// White to move: the key figure on keySquare takes on target and the
// defender on its square takes back; true when the exchange does White no
// good (no White man there, the capture impossible or refused, a doubtful
// recapture, or no mate in one after the recapture), false when Black
// cannot take back.
bool DoesKeyFigureCaptureFail(TChessboard* board, int keySquare, int target, int defender);

// White to move: a checking move leaves Black no defence, or a single one
// after which the same holds again, within `depth` plies (the board's plies
// when fewer); false with at most one ply left.
bool IsMateBySingleDefenceLine(TChessboard* board, std::uint16_t depth);
// The step below the first move: a mate in one, else the scan within the
// smaller of the limit and the board's plies.
bool IsMateBySingleDefenceLineStep(TChessboard* board, std::uint16_t limit);

}  // namespace reply_checks
