#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TDecodeCase {
  std::string m_sBytes;
  std::string m_sUtf8;
};

TEST(CodePage, DecodesWindows1250) {
  const TDecodeCase cases[] = {
      {"", ""},
      {"Plain ASCII 1.e4", "Plain ASCII 1.e4"},
      // Polish letters that differ from Latin-1: a-ogonek, s-acute, z-caron, L-stroke.
      {"\xB9\x9C\x9E\xA3", "\xC4\x85\xC5\x9B\xC5\xBE\xC5\x81"},
      {"Wariant g\xB3\xF3wny", "Wariant g\xC5\x82\xC3\xB3wny"},
      {"\x80", "\xE2\x82\xAC"},  // the euro sign
      // 0x81 is undefined in the code page: it must not vanish silently.
      {"a\x81"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeWindows1250(c.m_sBytes), c.m_sUtf8) << c.m_sBytes;
}

TEST(CodePage, EncodesWindows1250WithDefaultCharacter) {
  EXPECT_EQ(EncodeWindows1250(""), "");
  EXPECT_EQ(EncodeWindows1250("g\xC5\x82\xC3\xB3wny"), "g\xB3\xF3wny");
  // Cyrillic is not in the code page: each letter becomes the default character.
  EXPECT_EQ(EncodeWindows1250("\xD0\x9E\xD1\x81 x"), "?? x");
  EXPECT_EQ(EncodeWindows1250("\xD0\x9E", '_'), "_");
  // Broken UTF-8 (a lone continuation byte, a truncated sequence) is replaced, not passed through.
  EXPECT_EQ(EncodeWindows1250("a\x80"
                              "b\xC5"),
            "a?b?");
}

TEST(CodePage, RoundTripsEveryDefinedByte) {
  std::string all;
  for (int b = 1; b < 256; ++b)
    if (b != 0x81 && b != 0x83 && b != 0x88 && b != 0x90 && b != 0x98) all.push_back(static_cast<char>(b));
  const std::string utf8 = DecodeWindows1250(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(EncodeWindows1250(utf8), all);
}

TEST(CodePage, ValidatesUtf8) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("\xC5\x82\xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong '/'
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // a surrogate
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));          // truncated
}

}  // namespace
