#pragma once
// Whether the men on a board could stand there after a legal game, judged
// by their count alone: at most 8 pawns and 16 men a side, and no more
// promoted men than pawns missing (a second queen, a third rook or knight,
// a second bishop on squares of one colour each need a promotion).

#include <cstdint>
#include <string>

// Empty when the material of both sides can be reached; otherwise the
// reason, naming the side, as the message a user sees.
std::string UnreachableMaterialReason(const std::uint8_t (&squares)[64]);
