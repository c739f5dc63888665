#pragma once
// Attacks on a bare placement of 64 figure codes, without a board record:
// for the data of the global register, whose positions are placements.

#include <cstdint>

// True when the man on `from` attacks `target` (lines must be open).
bool ManAttacksSquare(const std::uint8_t* squares, int from, int target);
