#pragma once
// The queen-line test of long mates: a White queen pins a Black rook
// against the Black king along a diagonal, White would mate if Black had to
// move, and White has no direct mate. Such positions call for a zugzwang:
// the queen shuttles over a triangle of squares until Black runs out of
// moves. The test recognises the pattern, records the triangle and the
// position in the search context, and runs the full search with
// SH_ZUGZWANGTRIANGLES, which works from that record.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// The queen on a diagonal of the Black king, at least two squares away,
// with only Black rooks between them, at least one, the nearest next to the
// king.
bool IsQueenLineThroughBlackRook(const TChessboard* board);

// The threat depth tried up to for a board with the plies left: one more
// than plies / 3 made odd, at most 14.
std::uint16_t QueenLineThreatLimit(std::uint16_t plies);

// White to move with more than 20 plies: true when the pattern holds and
// the full search under SH_ZUGZWANGTRIANGLES proved the mate; outMove (may
// be null) then receives the mating move, and the pattern stays enabled in
// the context. The board's heuristics and key come back as on entry; the
// queen-line mark (node flag and the context's record) stays once the
// pattern got that far.
bool ProbeQueenLineThroughBlackRook(TChessboard* board, TMove* outMove);

// The same test with the searches of node kind NodeKind (0 the main search,
// 1 the defence analysis, 2 the light node). Only kind 0 gives the mating
// move; kinds 1 and 2 leave outMove alone. Instances: 0, 1 and 2.
template <int NodeKind>
bool ProbeQueenLineThroughBlackRook(TChessboard* board, TMove* outMove);
