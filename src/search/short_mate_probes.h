#pragma once
// Short-mate probes that share their verdicts through the temporary
// register: a mate in two whose first move checks, and the register answer
// with a mate-in-one or mate-in-two fallback of the small light searches.

#include <cstdint>

#include "board/chessboard.h"

// White to move: a checking move after which every Black reply allows a
// mate in one (or Black is mated at once), within the plies left. A mate is
// stored under 3 plies; a failure stores nothing, since checks alone prove
// no absence of mate. The board is unchanged; its child slots are not.
bool IsWhiteMateInTwoByCheck(TChessboard* board);

// White to move: 1 when the register knows a mate within the plies left,
// 0 when it knows there is none, else (with a limit of 6 or more) 1 when a
// mate in one or two is found, otherwise 254. Never a "no" from a search.
std::uint8_t ProbeRegisterOrShortMate(TChessboard* board, int limit);
