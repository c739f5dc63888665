/*
 * Checks how the process-wide language id steers interface text. Each table row stores an id in
 * g_LanguageId, asks for a text and compares it with that language's wording. The id is global
 * state, so the fixture puts English back after each test.
 */
#include "problem/language.h"

#include <gtest/gtest.h>

#include "problem/text_utilities.h"

namespace {

// Restores the process-wide language after each test.
class Language : public ::testing::Test {
 protected:
  ~Language() override { g_LanguageId.store(LANGUAGE_ENGLISH); }
};

TEST_F(Language, PicksByIdWithEnglishForEveryOtherValue) {
  const struct {
    std::int32_t m_iId;
    const char* m_sExpected;
  } cases[] = {{0, "pl"}, {1, "en"}, {2, "uk"}, {7, "en"}, {-1, "en"}, {3, "en"}};
  for (const auto& c : cases) {
    g_LanguageId.store(c.m_iId);
    EXPECT_STREQ(PickLanguageText("pl", "en", "uk"), c.m_sExpected) << c.m_iId;
    const std::string pl = "pl", en = "en", uk = "uk";
    EXPECT_EQ(PickLanguageText(pl, en, uk), c.m_sExpected) << c.m_iId;
  }
}

TEST_F(Language, MateQualitySuffixFollowsTheLanguage) {
  // Below 2 there is no suffix and 3 alone is ideal; 4 and 255 read as a model mate, so a larger
  // quality still gets a text.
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
    EXPECT_EQ(MateQualitySuffix(c.m_ucQuality), c.m_sExpected) << c.m_iId << " " << int(c.m_ucQuality);
  }
}

}  // namespace
