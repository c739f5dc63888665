#pragma once
// Mate-in-two and mate-in-three probes for the kept-figure check: besides
// "mate" (1) and "none" (0) they answer 2 when White would mate but for an
// escape that is tolerated: a Black reply, not met by a mate in one, that
// takes nothing and frees no figure of the SH_DONTLETFIGUREUNBLOCK list.
// The figure the calling block examines is the context's index of the
// figure under examination.

#include <cstdint>

#include "board/chessboard.h"

namespace reply_checks {

inline constexpr std::uint8_t PROBE_NO_MATE = 0;
inline constexpr std::uint8_t PROBE_MATE = 1;
inline constexpr std::uint8_t PROBE_TOLERATED = 2;

// White to move, the board itself with at most 3 plies or a copy with 3:
// a check after which Black has exactly one legal reply, a quiet one (a
// king move only into a corner), met by a mate in one. 0 or 1.
std::uint8_t IsWhiteMateInTwoByCheckWithOneReply(TChessboard* board);
// The same, a single reply that escapes quietly and frees nothing being
// tolerated (2). Nothing is stored.
std::uint8_t ProbeCheckMateInTwoToleratingEscapes(TChessboard* board);
// Any first move, every reply met by a mate in one or tolerated; a copy
// with 3 plies.
std::uint8_t ProbeMateInTwoToleratingEscapes(TChessboard* board);
// The same with a second chance for a reply: a check leaving at most two
// answers, each met by a mate in one; a copy with 5 plies.
std::uint8_t ProbeMateInThreeToleratingEscapes(TChessboard* board);

// board: after Black's reply; figure: an index of the kept list. The reply
// frees a kept figure: the figure itself left its home (and White cannot
// take it), or another kept figure of its value or more gets out.
bool DoesEscapeFreeBlockedFigure(TChessboard* board, int figure);
bool CanHeavierBlockedFigureGetOut(TChessboard* board, int figure);
bool CanEqualBlockedFigureGetOut(TChessboard* board, int figure);
// Kept figure `other` can leave its zone by way of the square the last
// move vacated or of figure `figure`'s home square.
bool CanTrackedPieceCrossLine(TChessboard* board, int other, int figure);

}  // namespace reply_checks
