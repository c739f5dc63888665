#pragma once
// Reading one reply of the online tablebase ("standard?fen=..."), a JSON
// object. The fields read, by name and with their types checked:
//   top level: "wdl" (integer or null) or else "category" (string); "dtm"
//   (integer or null, may be missing); "dtz" (integer or null, may be
//   missing); "moves" (array, may be missing);
//   each move: "uci" (string: two squares and an optional promotion letter
//   q, r, b or n), "wdl" (integer or null) or else "category" (string),
//   "dtm" (integer or null, must be present), "dtz" (integer or null, may
//   be missing).
// Other fields are ignored. Where both "wdl" and "category" are given and
// the category decides a result (win, cursed-win, draw, blessed-loss, loss),
// they must agree; a "dtz" must have the sign its result gives it (positive
// for a win, 0 or negative for a loss, 0 for a draw): anything else
// contradicts itself. A reply that does not parse, or whose top level lacks
// both "wdl" and "category", holds a field of the wrong type or contradicts
// itself, gives an unusable record (category undetermined, dtm none, count
// -1). A malformed or self-contradicting move, or a list longer than
// TB_MAX_MOVES, leaves the top-level fields and gives count -1. Nothing here
// throws.

#include <cstdint>
#include <string_view>

#include "tablebase/tablebase_records.h"

// "win" and "cursed-win" 1; "loss" and "blessed-loss" -1; "draw" 0; any
// other category -2.
std::int8_t TablebaseCategoryToCode(std::string_view category);

// A dtz value: 0 to 254 stay, 255 and above give 254, -255 to -1 give their
// absolute value, below -255 gives 255 (none). The sign is not kept.
std::uint8_t TablebaseDtzToCode(std::int64_t dtz);

// A wdl value: above 0 gives 1, 0 gives 0, below 0 gives -1.
std::int8_t TablebaseWdlToCode(std::int64_t wdl);

// Reads the reply text into a record (see above).
TTablebaseResult ReadTablebaseReply(std::string_view reply);
