#pragma once
// THeuristicsRootEntry: what the root preparation
// (search/root_move_preparation.cpp) asks the heuristics, beside the node
// table of board/heuristics_entry.h: the one-move evaluation that keys the
// root's list, and the sea-snake root (the analyses of White's moves that
// may choose the heuristic, and the probe map and move list of a root that
// shows it).
// The heuristics layer installs it (heuristics/heuristics_root_table.h);
// without it every legal reply counts as surviving, no analysis chooses
// the sea snake, no map is made and a sea-snake root lists the node
// table's moves.

#include <cstdint>

#include "board/heuristics_entry.h"
#include "board/move.h"

struct TChessboard;
struct TMoveEvaluation;  // board/move_evaluation.h

// The one-move evaluation of a root move: the record prepared by the caller
// and filled here; the number of Black's surviving replies, or a code of
// board/move_evaluation.h (-1: the move cannot be made). quick: most
// replies get only a quick test; pinCount: count White's pinned figures
// after the move. The threaded evaluation asks it on copies of the root.
using TEvaluateRootMove = std::int16_t (*)(TChessboard* root, TMoveEvaluation& e, bool quick, bool pinCount);

// The analyses of White's root moves in a long problem (board: White to
// move), where the heuristics allow the sea snake: one of the given moves
// after which the pattern holds, or a White move with a single Black defence
// after which it holds. True when a move was recorded for the sea-snake
// heuristic (the problem's moves after which it applies). They prove
// nothing: the moves they record are where the heuristic starts.
using TChooseSeaSnakeAtRoot = bool (*)(TChessboard* root, int count, TMove* moves);

// A root that shows the sea snake itself: the square probe map of its
// tracked piece made and cached when the problem's cache has none for it
// yet, and White's moves written from moves[0] (room for MAX_MOVES +
// FIGURE_MOVE_ROOM) as the pattern's nodes list them. The list may leave
// root moves out; where the pattern does not apply SH_SEASNAKE is cleared
// on the root and its key computed again.
using TListSeaSnakeRootMoves = TWhiteNodeMoves (*)(TChessboard* root, TMove* moves);

struct THeuristicsRootEntry {
  TEvaluateRootMove EvaluateRootMove;
  TChooseSeaSnakeAtRoot ChooseSeaSnake;
  TListSeaSnakeRootMoves ListSeaSnakeRootMoves;
};

// The root entry without the heuristics layer.
const THeuristicsRootEntry& PassThroughHeuristicsRootEntry();
