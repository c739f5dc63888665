#pragma once
// The solved-position costs as the defence analysis reads them: a position
// that the temporary register answers counts as searched again only when its
// cost is known, so that the analysis measures what a search would cost.

#include <cstdint>

struct TChessboard;
struct TChessProblem;

// True when the problem knows the cost of the board's position under
// (shWord, heuristicsKey); that cost is then added to the problem's node
// count (the proof count stays). Never adds an entry; any failure reads as
// not known.
bool LookupProblemPositionCache(TChessProblem* problem, const TChessboard* board, std::uint32_t shWord,
                                std::int32_t heuristicsKey);

// As LookupProblemPositionCache, the cost also added to the proof-node
// count: the defence analysis's own nodes measure the proof as well.
bool LookupProblemPositionCacheCountingProof(TChessProblem* problem, const TChessboard* board, std::uint32_t shWord,
                                             std::int32_t heuristicsKey);
