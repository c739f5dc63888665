#pragma once
// Comparing and mirroring variants.

#include <map>
#include <string>

#include "problem/variant.h"

// Same name, same number of moves, and at each index the same move (from,
// to, promotion kind) with the same comment.
bool VariantsEqual(const TVariant& a, const TVariant& b);

// Same move texts and comments at each index (and the same name when asked).
bool VariantTextsEqual(const TVariant& a, const TVariant& b, bool compareNames);

// Mirrors files (a<->h, b<->g, c<->f, d<->e) in each move's squares and text.
// Castling cannot be mirrored: the variant is cut before the first castling
// move and false is returned.
bool MirrorVariant(TVariant& variant);

// MirrorVariant on every variant; true only when none was cut.
bool MirrorAllVariants(std::map<std::string, TVariant>& variants);
