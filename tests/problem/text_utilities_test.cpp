/*
 * Checks the small text helpers: conversions, number formats, trimming, splitting, removal of move
 * numbers, keys for file names, description segments and mate suffixes. Most tests run a table of
 * inputs and expected results through one function. Text is UTF-8 throughout, so several cases use
 * characters of two bytes to show that they are handled whole. The segment tests start from a
 * freshly built list, because trimming changes the list in place. Only the mate suffix test
 * changes shared state, the language, and its fixture resets it.
 */
#include "problem/text_utilities.h"

#include <gtest/gtest.h>

#include "platform/language.h"

#include <string>
#include <vector>

namespace {

TEST(TextUtilities, WideAndAnsiAreTheSameUtf8Text) {
  EXPECT_EQ(WideToAnsi(""), "");
  // The two-byte characters must come through byte for byte.
  EXPECT_EQ(WideToAnsi("g\xC5\x82\xC3\xB3wny"), "g\xC5\x82\xC3\xB3wny");
  EXPECT_EQ(AnsiToWide("abc"), "abc");
  // A null pointer is valid input and reads as empty text.
  EXPECT_EQ(AnsiCStrToWide(nullptr), "");
  EXPECT_EQ(ExceptionTextToWide("Error reading file"), "Error reading file");
}

TEST(TextUtilities, NumberTexts) {
  // The width is a minimum, so 1234 at width 3 stays whole. Zeros go before the finished text,
  // sign included, which turns -5 at width 4 into 00-5. The lowest value is written as a
  // subtraction because 2147483648 does not fit a 32-bit int.
  const struct {
    std::int32_t m_iValue;
    std::uint16_t m_usWidth;
    const char* m_sExpected;
  } cases[] = {
      {7, 3, "007"}, {1234, 3, "1234"}, {5, 0, "5"}, {0, 1, "0"}, {-5, 4, "00-5"}, {-2147483647 - 1, 2, "-2147483648"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatIntZeroPadded(c.m_iValue, c.m_usWidth), c.m_sExpected);
  EXPECT_EQ(IntToWide(-42), "-42");
  EXPECT_EQ(PadToTwoDigits(""), "00");
  EXPECT_EQ(PadToTwoDigits("7"), "07");
  EXPECT_EQ(PadToTwoDigits("123"), "123");
}

TEST(TextUtilities, ShWordHexText) {
  EXPECT_EQ(ShWordHexText(0), "0h");
  // The value is unsigned, so the top bit gives no minus sign.
  EXPECT_EQ(ShWordHexText(0x80000000u), "80000000h");
  EXPECT_EQ(ShWordHexText(0x1A2B), "1a2bh");
  EXPECT_EQ(ShWordHexText(0x100084), "100084h");
}

TEST(TextUtilities, Trimming) {
  EXPECT_EQ(TrimSpaces("  a b  "), "a b");
  EXPECT_EQ(TrimSpaces("\ta "), "\ta");  // only the blank 0x20 is trimmed
  EXPECT_EQ(TrimSpaces("   "), "");
  EXPECT_EQ(TrimChar(",,a,b,,", U','), "a,b");
  EXPECT_EQ(TrimChar(",,,", U','), "");
  EXPECT_EQ(TrimChar("", U','), "");
  // A character beyond ASCII is trimmed whole, never half of its bytes.
  EXPECT_EQ(TrimChar("\xC2\xA0x\xC2\xA0", U'\u00A0'), "x");
  // U+00A1 shares its first byte, C2, with the trimmed U+00A0. Trimming by bytes would remove that
  // byte and leave a broken character.
  EXPECT_EQ(TrimChar("\xC2\xA1x", U'\u00A0'), "\xC2\xA1x");
}

// Every separator ends a piece, so n separators give n + 1 pieces, empty ones included; even an
// empty text yields one piece.
TEST(TextUtilities, SplitTextAppendsEveryPiece) {
  const struct {
    const char* m_sText;
    std::vector<std::string> m_vPieces;
  } cases[] = {
      {"a;b;;c", {"a", "b", "", "c"}}, {"", {""}}, {"abc", {"abc"}}, {";", {"", ""}}, {"a;", {"a", ""}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> pieces;
    SplitText(c.m_sText, ';', pieces);
    EXPECT_EQ(pieces, c.m_vPieces) << c.m_sText;
  }
  // The target list is not cleared first, so a caller that reuses one must empty it.
  std::vector<std::string> list{"kept"};
  SplitText("x", ';', list);
  EXPECT_EQ(list, (std::vector<std::string>{"kept", "x"}));
}

TEST(TextUtilities, RemoveCharW) {
  std::string text = "a-b--c-";
  RemoveCharW(text, U'-');
  EXPECT_EQ(text, "abc");
  // The literal is split because a is a hex digit and would otherwise be read as part of the
  // escape before it.
  text =
      "\xC5\x82"
      "a\xC5\x82";
  RemoveCharW(text, U'\u0142');
  EXPECT_EQ(text, "a");
}

// Digits at the start of a word go when a '.', a blank or the end of the text follows. In 1.0-0
// the 1 goes, but the next 0 is followed by a dash, so the castling survives.
TEST(TextUtilities, StripMoveNumbers) {
  const struct {
    const char* m_sText;
    const char* m_sExpected;
  } cases[] = {
      {"1.e4 e5 2.Nf3", "e4 e5 Nf3"},
      {"12.Qh5+ Kd8", "Qh5+ Kd8"},
      {"1...Kd7", "..Kd7"},  // only the first '.' goes with the number
      {"1.0-0 0-0-0", "0-0 0-0-0"},
      {"e5 2 Nf3", "e5 Nf3"},  // a number may end at a blank
      {"Ra1 Rb2", "Ra1 Rb2"},  // digits inside a move stay
      {"", ""},
      {"7", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StripMoveNumbers(c.m_sText), c.m_sExpected) << c.m_sText;
}

TEST(TextUtilities, KeyTextsForFileNames) {
  const std::uint8_t one[] = {0x01};
  EXPECT_EQ(ToAlphanum5(one, 5), "1");
  const std::uint8_t ones[] = {0x1F};
  // One character carries five bits, 0 to 9 and then letters from a: 31 - 10 = 21 letters after a
  // is v.
  EXPECT_EQ(ToAlphanum5(ones, 5), "v");
  const std::uint8_t ten[] = {0xFF, 0x03};
  // The second argument counts bits: FF gives eight ones and 03 two more, which makes two full
  // groups.
  EXPECT_EQ(ToAlphanum5(ten, 10), "vv");
  EXPECT_EQ(CasePatternKey("abc"), "0");
  // Each letter gives one bit, set for a capital, with the first letter lowest. A text without
  // letters gives an empty key.
  EXPECT_EQ(CasePatternKey("Abc"), "1");
  EXPECT_EQ(CasePatternKey("1/2-3"), "");
  // The 25th letter falls on the lost fifth bit of the group at bit 24.
  const std::string lower(30, 'a');
  std::string upper25 = lower;
  upper25[24] = 'A';
  EXPECT_EQ(CasePatternKey(lower), CasePatternKey(upper25));
  std::string upper24 = lower;
  upper24[23] = 'A';
  EXPECT_NE(CasePatternKey(lower), CasePatternKey(upper24));
}

// Together the segments read "See P123 and Y45"; an empty address marks plain text.
std::vector<TDescriptionSegment> FourSegments() {
  std::vector<TDescriptionSegment> segments;
  AppendDescriptionSegment(segments, "See ", "");
  AppendDescriptionSegment(segments, "P123", "https://pdb/P123");
  AppendDescriptionSegment(segments, " and ", "");
  AppendDescriptionSegment(segments, "Y45", "http://yacpdb/45");
  return segments;
}

std::vector<std::string> Texts(const std::vector<TDescriptionSegment>& segments) {
  std::vector<std::string> texts;
  for (const auto& s : segments) texts.push_back(s.m_wsText);
  return texts;
}

TEST(TextUtilities, TrimDescriptionSegmentsKeepsLinksOnlyWhenAllowed) {
  auto segments = FourSegments();
  // The new text ends inside P123, so both later segments would have to go. The last carries a
  // link, so without force the call returns false and leaves the list alone.
  EXPECT_FALSE(TrimDescriptionSegments(segments, "See P1", false));  // a later segment is a link
  EXPECT_EQ(Texts(segments), Texts(FourSegments()));

  EXPECT_TRUE(TrimDescriptionSegments(segments, "See P1", true));
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[1].m_wsText, "P1");
  EXPECT_EQ(segments[1].m_sUrl, "https://pdb/P123");

  // With two segments no link follows the changed one, so force makes no difference, although the
  // changed segment is itself a link.
  for (const bool force : {false, true}) {
    auto two = FourSegments();
    two.resize(2);
    EXPECT_TRUE(TrimDescriptionSegments(two, "See P1", force));
    EXPECT_EQ(Texts(two), (std::vector<std::string>{"See ", "P1"}));
    two = FourSegments();
    two.resize(2);
    EXPECT_TRUE(TrimDescriptionSegments(two, "See P123 and more", force));  // all agree: no change
    EXPECT_EQ(Texts(two), (std::vector<std::string>{"See ", "P123"}));
  }
}

TEST(TextUtilities, TrimDescriptionSegmentsEdits) {
  auto segments = FourSegments();
  // Text added after the last segment changes nothing.
  EXPECT_TRUE(TrimDescriptionSegments(segments, "See P123 and Y4567", false));
  EXPECT_EQ(Texts(segments), Texts(FourSegments()));
  // A change inside the last segment: it takes the rest of the new text and keeps its link.
  EXPECT_TRUE(TrimDescriptionSegments(segments, "See P123 and Y5", false));
  // The texts part at the 4 of Y45, so only the fourth segment is rewritten.
  EXPECT_EQ(Texts(segments), (std::vector<std::string>{"See ", "P123", " and ", "Y5"}));
  EXPECT_EQ(segments[3].m_sUrl, "http://yacpdb/45");
  // Emptied description with force: the first segment becomes empty and the rest go.
  segments = FourSegments();
  EXPECT_TRUE(TrimDescriptionSegments(segments, "", true));
  EXPECT_EQ(Texts(segments), (std::vector<std::string>{""}));
  std::vector<TDescriptionSegment> none;
  // An empty list counts as success and gains no segment from the new text.
  EXPECT_TRUE(TrimDescriptionSegments(none, "anything", false));
  EXPECT_TRUE(none.empty());
}

// Restores the process-wide language after each test.
class TextLanguage : public ::testing::Test {
 protected:
  // A destructor also runs when a fatal assertion ends the test early. It sets English, not the
  // value found before the test.
  ~TextLanguage() override { g_LanguageId.store(LANGUAGE_ENGLISH); }
};

TEST_F(TextLanguage, MateQualitySuffixFollowsTheLanguage) {
  // Qualities 0 and 1 give no suffix, 3 is the ideal mate, and the other values tried, even 255,
  // read as a model mate. An unknown language id such as 7 falls back to English. The leading
  // blank lets the suffix be appended directly.
  const struct {
    std::int32_t m_iId;
    std::uint8_t m_ucQuality;
    const char* m_sExpected;
  } cases[] = {
      {1, 0, ""},
      {1, 1, ""},
      {1, 2, " model mate"},
      {1, 3, " ideal mate"},
      {1, 4, " model mate"},
      {1, 255, " model mate"},
      {0, 2, " mat wzorowy"},
      {0, 3, " mat idealny"},
      {2, 2, " зразковий мат"},
      {2, 3, " ідеальний мат"},
      {2, 1, ""},
      {7, 3, " ideal mate"},
  };
  for (const auto& c : cases) {
    g_LanguageId.store(c.m_iId);
    // Without the cast the quality would be streamed as a character, not a number.
    EXPECT_EQ(MateQualitySuffix(c.m_ucQuality), c.m_sExpected) << c.m_iId << " " << int(c.m_ucQuality);
  }
}

}  // namespace
