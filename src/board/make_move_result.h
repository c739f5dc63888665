#pragma once
// Results of MakeWhiteMove and MakeBlackMove.

#include <cstdint>

inline constexpr std::uint8_t MAKE_MOVE_REFUSED = 0;  // the copy is discarded
inline constexpr std::uint8_t MAKE_MOVE_MADE = 1;
// Made, but White cannot mate by the material rules or the ending is drawn:
// every caller treats it as a cut of the line. MakeBlackMove only.
inline constexpr std::uint8_t MAKE_MOVE_DOUBTFUL = 255;
