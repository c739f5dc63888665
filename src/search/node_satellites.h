#pragma once
// Satellites of the White node: nested searches that change the heuristics
// of one board for one run and put them back afterwards. The change closes
// the gate that led to them, so none of them re-enters itself.

#include <cstdint>

#include "board/chessboard.h"
#include "search/find_mate.h"

// The king-on-edge gate of a White node: deep enough, near the root, with
// heuristics, the strict keep-on-edge rule not yet in force and the Black
// king on the edge by the board's bookkeeping.
bool IsKingOnEdgeGateOpen(const TChessboard* board);

// White to move, the Black king just stepped from the middle onto the edge
// into a box where a lone minor piece cannot help it: worth trying with the
// king held on the edge first.
bool ShouldTryKingOnEdgeFirstWhite(TChessboard* board);

// The node run once with the Black king held strictly on the edge (and the
// kings near each other for light material). Its result when that is a
// mate, else 0; the board's heuristics come back unchanged.
template <int NodeKind, bool LogMoves>
TNodeResult TryFindMateKeepingKingOnEdge(TChessboard* board);

// One-colour play with White knights far from the Black king: the gate of
// the extra-bishop sweep.
bool IsExtraBishopGateOpen(const TChessboard* board);

// One-colour play is only a view of the game: White mates for real when it
// mates with a real Black bishop on every free square of the colour that
// the view took out. True when every such square mates; the board comes
// back as it was either way.
template <int NodeKind, bool LogMoves>
bool FindMateForEveryExtraBishopSquare(TChessboard* board);
