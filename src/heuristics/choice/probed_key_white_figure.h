#pragma once
// The key White figure a probe of a problem's heuristics chose, handed to a
// search context that has none.

#include "board/chessboard.h"
#include "board/search_context.h"

// With a context (may be null) whose key White figure is unset and a probed
// board whose SH_ word keeps one, the probe's key figure (square and the two
// bytes after it) is copied into the context.
void TakeProbedKeyWhiteFigure(const TChessboard* probed, TSearchContext* context);
