/*
 * Checks the table of theme tag names, the translation of one tag through it, and the rewriting of
 * a problem's tag set for another language. The fixture completes the table before each test, and
 * its helper sends a set of tags through a throwaway problem. The last test works on the global
 * problem file and collection tag set instead, so it empties the file at its end.
 */
#include "problem/theme_tags.h"

#include <gtest/gtest.h>

#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"
#include "problem/problem_relocalisation.h"

namespace {

class ThemeTags : public ::testing::Test {
 protected:
  void SetUp() override { CompleteThemeTagTable(); }

  std::set<std::string> Relocalised(std::set<std::string> tags, std::int32_t language) {
    TChessProblem problem;
    problem.m_setTags = std::move(tags);
    RelocaliseTags(&problem, language, true);
    return problem.m_setTags;
  }
};

TEST_F(ThemeTags, TableHasItsRowsInOrder) {
  ASSERT_EQ(g_ThemeTagTable.size(), 51u);
  EXPECT_EQ(g_ThemeTagTable[0].m_wsNames[0], "roszada");
  EXPECT_EQ(g_ThemeTagTable[0].m_wsNames[1], "castling");
  EXPECT_EQ(g_ThemeTagTable[50].m_wsNames[0], "zderoszowanie");
  EXPECT_EQ(g_ThemeTagTable[50].m_wsNames[1], "decastling");
  // Completed at start: the Ukrainian column copies the English one.
  for (const TThemeTag& row : g_ThemeTagTable) EXPECT_EQ(row.m_wsNames[2], row.m_wsNames[1]);
  // Row 10 of a freshly built table still has an empty third name, so the copy seen above is made
  // by the completion in SetUp.
  EXPECT_EQ(BuildThemeTagTable()[10].m_wsNames[2], "");
  // Two rows share an English name: fifty names in that set.
  EXPECT_EQ(g_ThemeTagNames[1].size(), 50u);
  EXPECT_EQ(g_ThemeTagNames[0].size(), 51u);
}

TEST_F(ThemeTags, TranslationTakesTheFirstMatchingRow) {
  EXPECT_EQ(TranslateThemeTag("castling", 1, 0), "roszada");
  EXPECT_EQ(TranslateThemeTag("stalemate avoidance", 1, 0), "unikanie pata");
  EXPECT_EQ(TranslateThemeTag("zagrożenie patem", 0, 1), "stalemate avoidance");
  // The match is exact: a capital letter or a trailing blank finds no row, and the answer is
  // nullopt, not the tag unchanged.
  EXPECT_EQ(TranslateThemeTag("Castling", 1, 0), std::nullopt);
  EXPECT_EQ(TranslateThemeTag("castling ", 1, 0), std::nullopt);
}

TEST_F(ThemeTags, RelocalisationOfAProblemsTags) {
  // Polish "zagrożenie patem" to English and back ends as "unikanie pata".
  const auto english = Relocalised({"zagrożenie patem", "my own"}, LANGUAGE_ENGLISH);
  EXPECT_EQ(english, (std::set<std::string>{"stalemate avoidance", "my own"}));
  EXPECT_EQ(Relocalised(english, LANGUAGE_POLISH), (std::set<std::string>{"unikanie pata", "my own"}));
  // Ukrainian shows the English names; an English tag stays itself.
  EXPECT_EQ(Relocalised({"roszada", "castling"}, LANGUAGE_UKRAINIAN), (std::set<std::string>{"castling"}));
  EXPECT_EQ(Relocalised({"Castling", "en passant "}, LANGUAGE_POLISH),
            (std::set<std::string>{"Castling", "en passant "}));
}

TEST_F(ThemeTags, CollectionTagSetFollowsTheProblems) {
  // The leftover entry shows that the rebuild starts from nothing and does not merge into the old
  // set.
  g_AllTags = {"stale"};
  auto* problem = new TChessProblem;
  problem->m_nId = 3;
  problem->m_setTags = {"roszada", "x"};
  g_ProblemFile.InsertProblem(problem);
  RebuildCollectionTagSet();
  EXPECT_EQ(g_AllTags, (std::set<std::string>{"roszada", "x"}));
  // With false as the last argument, g_AllTags already holds the translated tag after the call,
  // without another rebuild by the test.
  RelocaliseTags(problem, LANGUAGE_ENGLISH, false);
  EXPECT_EQ(g_AllTags, (std::set<std::string>{"castling", "x"}));
  g_ProblemFile.DeleteAllProblems();
}

}  // namespace
