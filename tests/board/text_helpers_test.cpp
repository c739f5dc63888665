#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/text_error.h"
#include "board/text_helpers.h"

TEST(TextHelpers, TrimSpacesTrimsBlanksOnly) {
  EXPECT_EQ(TrimSpaces("  e2-e4  "), "e2-e4");
  EXPECT_EQ(TrimSpaces("a b"), "a b");
  EXPECT_EQ(TrimSpaces("   "), "");
  EXPECT_EQ(TrimSpaces(""), "");
  EXPECT_EQ(TrimSpaces("\te4\t"), "\te4\t");
}

TEST(TextHelpers, FigureTypeFromLetter) {
  const struct {
    const char* letters;
    std::uint8_t kind;
  } rows[] = {{"Kk", 1}, {"Pp", 2}, {"BbGg", 4}, {"RrWw", 8}, {"QqHh", 12}, {"NnSs", 16}};
  for (const auto& row : rows)
    for (const char* c = row.letters; *c; ++c) EXPECT_EQ(FigureTypeFromLetter(*c), row.kind) << *c;
  for (const char bad : {'X', 'e', 'O', '1', ' '}) {
    try {
      FigureTypeFromLetter(bad);
      ADD_FAILURE() << bad;
    } catch (const TTextError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Unknown figure letter: ") + bad);
    }
  }
}

TEST(TextHelpers, ToAlphanum5) {
  const std::uint8_t one[] = {0x01};
  EXPECT_EQ(ToAlphanum5(one, 5), "1");
  const std::uint8_t ones[] = {0x1F};
  EXPECT_EQ(ToAlphanum5(ones, 5), "v");
  const std::uint8_t ten[] = {0xFF, 0x03};
  EXPECT_EQ(ToAlphanum5(ten, 10), "vv");
  EXPECT_EQ(ToAlphanum5(ten, 0), "");
  // A group starting at bit 5 of a byte runs on into the next byte; one
  // starting at bit 4 does not (bits 4-7 only, its fifth bit 0).
  const std::uint8_t straddle[] = {0xE0, 0x03, 0x00, 0x00, 0x01};
  // groups: bits 0-4 -> 0, bits 5-9 -> 31, 10-14 -> 0, 15-19 -> 0,
  // 20-23 (byte 2 from bit 4) -> 0, 25-29 -> 0, 30-34 -> 4, 35-39 -> 0:
  // bit 32 (byte 4 bit 0) is the third bit of the group starting at bit 30.
  EXPECT_EQ(ToAlphanum5(straddle, 40), "0v000040");
  const std::uint8_t lost[] = {0x00, 0x00, 0x00, 0x01};  // bit 24 is the fifth bit of the group at bit 20
  EXPECT_EQ(ToAlphanum5(lost, 25), "00000");
}

TEST(TextHelpers, CasePatternKey) {
  EXPECT_EQ(CasePatternKey("abc"), "0");
  EXPECT_EQ(CasePatternKey("Abc"), "1");
  EXPECT_EQ(CasePatternKey("aBc"), "2");
  EXPECT_EQ(CasePatternKey("1234()"), "");
  EXPECT_EQ(CasePatternKey(""), "");
  EXPECT_EQ(CasePatternKey("1a2B"), "2");  // digits are skipped
  EXPECT_EQ(CasePatternKey("ABCDEF"), "v1");
  // Letters 25, 65, ... (from 1) never reach the key; letter 26 does.
  const std::string base(30, 'a');
  std::string at25 = base, at26 = base;
  at25[24] = 'A';
  at26[25] = 'A';
  EXPECT_EQ(CasePatternKey(at25), CasePatternKey(base));
  EXPECT_NE(CasePatternKey(at26), CasePatternKey(base));
}
