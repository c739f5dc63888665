#pragma once
// The compile-time switches of the full Black-reply scorer, named where an
// instance is chosen.

#include <cstdint>

// Search: the node's own SH word. ForcedMate: the SH word is replaced by
// SH_FINDFORCEDMATE alone while the call runs, another per-reply check, no
// post-sort stage.
enum class TScorerMode : std::uint8_t { Search, ForcedMate };

// Logged: the moves log gets the deciding reply.
enum class TScorerLog : std::uint8_t { Silent, Logged };

// DefenceAnalysis: the instances of the defence-analysis nodes, the same
// scoring, deciding nothing in search mode 2.
enum class TScorerNodes : std::uint8_t { Search, DefenceAnalysis };
