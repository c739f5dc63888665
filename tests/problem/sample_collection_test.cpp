// The sample collection that comes with the program: every problem is a
// direct mate in two to four moves whose key, and only key, is the answer
// the file gives, by the brute-force reference; none mates sooner.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/fen_placement.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"
#include "problem/run_options.h"
#include "reference_keys.h"

namespace {

using materef::ReferenceKeys;

TEST(SampleCollection, EveryAnswerIsTheOnlyKeyByTheReference) {
  g_LanguageId = LANGUAGE_ENGLISH;
  TChessProblemFile collection;
  ReadProblemFileInto(TESSARINE_SAMPLE_COLLECTION, collection, false);
  ASSERT_GE(collection.m_mapProblems.size(), 5u);
  int twoMovers = 0, longer = 0;
  for (const auto& [id, problem] : collection.m_mapProblems) {
    SCOPED_TRACE("problem " + std::to_string(id));
    ASSERT_EQ(problem->m_nType, PROBLEM_DIRECT_MATE);
    const int plies = problem->m_nPlies;
    ASSERT_GE(plies, 3);
    ASSERT_LE(plies, 7);
    (plies == 3 ? twoMovers : longer)++;
    ASSERT_TRUE(problem->m_nRunOptions & RO_EXPECTEDANSWERS);
    std::vector<std::string> answers;
    for (const TMove& move : problem->m_lExpectedAnswers.m_vMoves) answers.push_back(movetest::MoveText(move));
    const std::string fen = GetFenString(problem->m_pStartBoard, true) + " w - - 0 1";
    movetest::TRootBoard root(fen.c_str(), plies);
    ASSERT_TRUE(root.IsSetUp()) << fen;
    EXPECT_EQ(ReferenceKeys(root.get(), plies), answers) << fen;
    EXPECT_FALSE(materef::WhiteMatesWithin(root.get(), plies - 2)) << fen << " mates sooner";
  }
  EXPECT_GT(twoMovers, 0);
  EXPECT_GT(longer, 0);
}

}  // namespace
