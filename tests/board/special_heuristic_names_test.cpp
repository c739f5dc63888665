/*
 * Checks the mapping between single heuristic bits and their names in both directions: a value
 * without a name of its own reads as "...", a named bit must come back from its name, and text
 * that is no exact name, apart from letter case, gives -1.
 */
#include "board/special_heuristic_names.h"

#include <gtest/gtest.h>

#include <string>

#include "board/special_heuristic_bits.h"

namespace {

TEST(SpecialHeuristicNames, NamesAndTheirBits) {
  EXPECT_STREQ(SpecialHeuristicName(SH_AREKINGSNEAR), "SH_AREKINGSNEAR");
  EXPECT_STREQ(SpecialHeuristicName(SH_SAVEQUEENROOK), "SH_SAVEQUEEN/ROOK");
  EXPECT_STREQ(SpecialHeuristicName(SH_ZUGZWANG), "SH_ZUGZWANG");
  for (const std::uint32_t value : {0u, 0x100u, 0x10000000u, 0x20000000u, 0x3u})
    EXPECT_STREQ(SpecialHeuristicName(value), "...") << value;
  int named = 0;
  for (int bit = 0; bit < 32; ++bit) {
    const std::uint32_t value = 1u << bit;
    const std::string name = SpecialHeuristicName(value);
    if (name == "...") continue;
    ++named;
    EXPECT_EQ(SpecialHeuristicFromName(name), value);
  }
  // Of the 32 single bits, 0x100, 0x10000000 and 0x20000000 have no name, which leaves 29.
  EXPECT_EQ(named, 29);
  EXPECT_EQ(SpecialHeuristicFromName("sh_keysquare"), SH_KEYSQUARE);
  EXPECT_EQ(SpecialHeuristicFromName("SH_KEYSQUARE "), -1);
  EXPECT_EQ(SpecialHeuristicFromName("..."), -1);
  EXPECT_EQ(SpecialHeuristicFromName(""), -1);
}

}  // namespace
