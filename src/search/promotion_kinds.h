#pragma once
// The promotion kinds other than one: a mate found after a Black promotion
// must hold for the other kinds too.

#include <cstdint>

#include "board/short_square_list.h"

// Empties the list, then for the kind in the low five bits of the byte
// (bishop 4, rook 8, queen 12, knight 16) lists the other three in
// ascending order; any other kind leaves the list empty.
void ListOtherPromotionTypes(std::uint8_t promotionByte, TShortSquareList& list);
