#pragma once
// Names of the special-heuristic bits: the words problem files use for the
// options of a heuristic, and the names every log shows.

#include <cstdint>
#include <string_view>

// The name of a value that is exactly one named bit ("SH_KEYSQUARE"); "..."
// for 0, for the three unnamed bits and for more than one bit.
const char* SpecialHeuristicName(std::uint32_t value);

// The first of the 32 bits, lowest first, whose name equals the text without
// regard to ASCII case; -1 when none does.
std::int64_t SpecialHeuristicFromName(std::string_view text);
