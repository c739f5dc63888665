/*
 * Translates between a one-bit value and its spelling through one constant table, used in both
 * directions. A value becomes an index by counting its trailing zeros; a text is compared with the
 * entries in turn and the matching index is shifted back into a bit.
 */
#include "board/special_heuristic_names.h"

#include <array>
#include <bit>

#include "board/special_heuristic_bits.h"

namespace {

constexpr const char* UNNAMED = "...";

// Indexed by bit number. Bits 8, 28 and 29 have no name.
constexpr std::array<const char*, 32> NAMES = {
    "SH_AREKINGSNEAR",
    "SH_SWEEPINGWHITEROOK",
    "SH_KEEPKINGONTHEEDGE",
    "SH_ONECOLORPLAYPOSSIBLE",
    "SH_ZUGZWANGTRIANGLES",
    "SH_DONTLEAVEMAINDIAGONAL",
    "SH_KEEPKINGWITHINEXTEDGE",
    "SH_DONTLETFIGUREUNBLOCK",
    nullptr,
    "SH_FINDFORCEDMATE",
    "SH_DONTRECEDEBLACKKING",
    "SH_DONTLETPROMOTEDQUEENMOVE",
    "SH_KEYLINE",
    "SH_KEYDIAGONAL",
    "SH_SAVEQUEEN/ROOK",
    "SH_DONTLOSEANYFIGURES",
    "SH_DONTLETBLACKQUEENCHECKTWICE",
    "SH_USEBLOCKBLACKPAWNSLEVEL",
    "SH_KEYSQUARE",
    "SH_ASSERTBLACKKINGSURROUNDED",
    "SH_SINGLEQUEENMATE",
    "SH_3MOVESTOMATE",
    "SH_KEYWHITEFIGURE",
    "SH_CAPTUREKNIGHT",
    "SH_SKIPWORSTWHITEMOVES",
    "SH_DONTLETPROMOTEDFIGUREMOVE",
    "SH_KEEPKINGNEARCORNER",
    "SH_SEASNAKE",
    nullptr,
    nullptr,
    "SH_REDUCTIONTOGLOBREGPOS",
    "SH_ZUGZWANG",
};

// Ties three constants to their bit numbers at compile time. The strings are not compared, so
// their order must be kept by hand.
static_assert(SH_SAVEQUEENROOK == 1u << 14 && SH_SEASNAKE == 1u << 27 && SH_ZUGZWANG == 1u << 31);

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

}  // namespace

const char* SpecialHeuristicName(std::uint32_t value) {
  // Also keeps 0 from the look-up: its 32 trailing zeros would index past the last entry, 31.
  if (!std::has_single_bit(value)) return UNNAMED;
  // For example 0x40000 has 18 trailing zeros, and NAMES[18] is "SH_KEYSQUARE".
  const char* name = NAMES[std::countr_zero(value)];
  return name ? name : UNNAMED;
}

// The 64-bit result keeps bit 31 positive (2147483648), distinct from -1. Null entries are skipped
// before a string_view is built from them.
std::int64_t SpecialHeuristicFromName(std::string_view text) {
  for (int bit = 0; bit < 32; ++bit)
    if (NAMES[bit] && EqualIgnoringCase(NAMES[bit], text)) return std::int64_t{1} << bit;
  return -1;
}
