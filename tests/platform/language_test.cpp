/*
 * Checks that PickLanguageText picks by the process-wide g_LanguageId, for C strings and
 * std::string alike: 0 gives the first text, 2 the third, and the other values tried, such as -1
 * or 7, the second.
 */
#include "platform/language.h"

#include <gtest/gtest.h>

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

}  // namespace
