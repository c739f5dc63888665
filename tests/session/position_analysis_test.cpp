// The position analysis against the brute-force reference: with every key
// sought, the keys and the mate length each is listed under are the
// reference's; with one sought, the key is a shortest mate. "No data" of
// the precalculated data is never a verdict; the rules of small material
// say "no mate" only where the reference finds none; a stop proves no
// "no solution".

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "analysis_problem.h"
#include "board/position_type.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "defence_reference.h"
#include "mate_positions.h"
#include "move_test_helpers.h"
#include "own_problems.h"
#include "scoped_global_register.h"
#include "session/analysis_depths.h"
#include "session/position_analysis.h"

namespace {

using analysistest::AnalysisTest;
using analysistest::TAnalysisProblem;

// The keys with their mate lengths, as the reference lists them.
std::vector<materef::TMoveLength> Listed(const TPositionAnalysisResult& result) {
  std::vector<materef::TMoveLength> keys;
  for (const TMove& key : result.m_vKeys) {
    const auto depth = result.m_Depths.find(key);
    keys.push_back({movetest::MoveText(key), depth != result.m_Depths.end() ? depth->second : 0});
  }
  std::sort(keys.begin(), keys.end(), [](const materef::TMoveLength& a, const materef::TMoveLength& b) {
    return a.plies != b.plies ? a.plies < b.plies : a.move < b.move;
  });
  return keys;
}

std::string Text(const std::vector<materef::TMoveLength>& keys) {
  std::string text;
  for (const materef::TMoveLength& key : keys) text += key.move + "/" + std::to_string(key.plies) + " ";
  return text;
}

// The analysis of the position checked both ways; true when it has a key.
bool CheckPositionAnalysis(const std::string& fen, int moves) {
  TAnalysisProblem p(fen, moves);
  if (!p.IsSetUp()) {
    ADD_FAILURE() << fen;
    return false;
  }
  const std::vector<materef::TMoveLength> reference = materef::KeyMateLengths(p.Start());
  // Every key, each under the smallest depth at which it mates.
  p.Restart(true);
  const TPositionAnalysisResult all = RunPositionAnalysis(&p.Problem(), p.Start(), {true, false});
  EXPECT_EQ(Text(Listed(all)), Text(reference)) << fen;
  EXPECT_FALSE(all.m_bStopped) << fen;
  // The keys come shortest first.
  for (std::size_t i = 1; i < all.m_vKeys.size(); ++i)
    EXPECT_LE(all.m_Depths.at(all.m_vKeys[i - 1]), all.m_Depths.at(all.m_vKeys[i])) << fen;
  // The first key, of the shortest mate.
  p.Restart(false);
  const TPositionAnalysisResult one = RunPositionAnalysis(&p.Problem(), p.Start(), {false, false});
  if (reference.empty()) {
    EXPECT_TRUE(one.m_vKeys.empty()) << fen;
    return false;
  }
  if (one.m_vKeys.empty()) {
    ADD_FAILURE() << fen << ": no key";
    return true;
  }
  const std::string key = movetest::MoveText(one.m_vKeys.front());
  const auto found =
      std::find_if(reference.begin(), reference.end(), [&](const materef::TMoveLength& r) { return r.move == key; });
  EXPECT_NE(found, reference.end()) << fen << ": " << key;
  if (found != reference.end()) {
    EXPECT_EQ(found->plies, reference.front().plies) << fen << ": " << key;
  }
  return true;
}

TEST_F(AnalysisTest, OurProblemsAnalysedByDepthAreTheReferences) {
  for (const ownproblems::TOwnProblem& own : ownproblems::Problems()) {
    if (own.moves > 3) continue;
    SCOPED_TRACE(own.number);
    CheckPositionAnalysis(own.fen, own.moves);
  }
}

TEST_F(AnalysisTest, RandomPositionsAnalysedByDepthAreTheReferences) {
  matepos::TMatePositionSource source(7411, matepos::kLightMaterial);
  movetest::TRootBoard root;
  UseSearchLayerHooks(root.get());
  int checked = 0;
  int withKeys = 0;
  for (int i = 0; i < 60; ++i) {
    const int moves = 1 + i % 3;
    // Half of them with a mate.
    TChessboard* b = nullptr;
    for (int tries = 0; tries < 200; ++tries) {
      b = source.Next(root, 2 * moves - 1);
      if (b == root.get() && (i % 2 == 1 || materef::WhiteMatesWithin(b, 2 * moves - 1))) break;
    }
    if (b != root.get()) continue;
    withKeys += CheckPositionAnalysis(matepos::Describe(b), moves) ? 1 : 0;
    ++checked;
  }
  EXPECT_GT(checked, 40);
  EXPECT_GT(withKeys, 25);
}

// At five moves the window's depths skip the mate in four: with every length
// tried each key stands under its own mate, the reference's.
TEST_F(AnalysisTest, EveryLengthListsEachKeyUnderItsOwnMate) {
  EXPECT_EQ(EveryLengthDepthSet(9), (TDepthSet{1, 3, 5, 7, 9}));
  EXPECT_EQ(EveryLengthDepthSet(1), (TDepthSet{1}));
  const struct {
    const char* fen;
    int moves;
    const char* inGap;  // a key whose mate length the window's depths skip
  } cases[] = {
      {"8/2P2P2/3k4/8/6R1/8/8/3K4 w", 5, "f7f8q"},
  };
  for (const auto& c : cases) {
    TAnalysisProblem p(c.fen, c.moves);
    ASSERT_TRUE(p.IsSetUp()) << c.fen;
    const std::vector<materef::TMoveLength> reference = materef::KeyMateLengths(p.Start());
    const auto gap = std::find_if(reference.begin(), reference.end(),
                                  [&](const materef::TMoveLength& key) { return key.move == c.inGap; });
    ASSERT_NE(gap, reference.end()) << c.fen;
    EXPECT_EQ(BuildDepthSet(2 * c.moves - 1, 0, true).count(static_cast<std::uint16_t>(gap->plies)), 0u) << c.fen;
    p.Restart(true);
    const TPositionAnalysisResult all = RunPositionAnalysis(&p.Problem(), p.Start(), {true, false, true});
    EXPECT_EQ(Text(Listed(all)), Text(reference)) << c.fen;
    p.Restart(false);
    const TPositionAnalysisResult one = RunPositionAnalysis(&p.Problem(), p.Start(), {false, false, true});
    ASSERT_FALSE(one.m_vKeys.empty()) << c.fen;
    EXPECT_EQ(one.m_Depths.at(one.m_vKeys.front()), reference.front().plies) << c.fen;
  }
}

// The depths a position is searched at, by its plies.
TEST(AnalysisDepths, TheDepthSetRisesToThePliesLeft) {
  const struct {
    int plies, known;
    bool deep;
    TDepthSet depths;
  } cases[] = {
      {1, 0, true, {1}},
      {3, 0, true, {1, 3}},
      {5, 0, true, {1, 3, 5}},
      {7, 0, true, {1, 3, 5, 7}},
      {9, 5, true, {1, 3, 5, 9}},
      {11, 9, true, {1, 3, 5, 7, 9, 11}},
      {17, 0, true, {1, 3, 5, 7, 9, 11, 13, 17}},
      {17, 15, false, {1, 3, 5, 7, 9, 11, 15, 17}},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildDepthSet(c.plies, c.known, c.deep), c.depths) << c.plies;
  EXPECT_EQ(CountLongDepths({1, 3, 5, 7, 9, 11}), 2);
}

// The result text groups the keys by depth, the last group without label.
TEST(AnalysisDepths, TheResultTextGroupsTheKeysByDepth) {
  TDepthTexts texts{{3, {"Qa1-a8+", "Rb1xb8x"}}, {5, {}}, {7, {"Kc1-d2"}}};
  EXPECT_EQ(BuildDepthGroupedText(texts, false), "Qa1-a8+, Rb1xb8x (#3)  | Kc1-d2");
  EXPECT_EQ(BuildDepthGroupedText(texts, true), "Qa1-a8+, Rb1xb8x | Kc1-d2");
  RemoveMoveTextAtDepth(texts, "Rb1xb8", 3);
  EXPECT_EQ(texts[3], std::vector<std::string>{"Qa1-a8+"});
  EXPECT_EQ(StripMoveMarks("Qa1-a8+"), "Qa1-a8");
  EXPECT_EQ(StripMoveMarks("b7-b8=Q"), "b7-b8");
  TMoveList solutions;
  solutions.m_bUnique = 1;
  const TMove a = movetest::ParseMove("a1a8"), b = movetest::ParseMove("b1b8");
  SortSolutionsByDepth(solutions, {{a, 7}, {b, 3}});
  ASSERT_EQ(solutions.Size(), 2u);
  EXPECT_TRUE(MovesEqual(solutions.m_vMoves[0], b));
}

// Precalculated data that hold nothing for the positions ("no data"): the
// quick answer gives up and the depth loop finds the reference's keys.
// Where the quick answer takes a reached position's verdict from: more than
// five men reach the data only through the single queen mate or a Black
// side walled in, and off the root only with a White queen and not after a
// capture of one of the root's typed men that is no blocked pawn.
TEST(QuickAnswerSource, MoreThanFiveMenReachTheDataOnlyThroughTheirGates) {
  constexpr auto kRules = TReachedPositionSource::LowMaterial;
  constexpr auto kData = TReachedPositionSource::Register;
  // The knight on d3 takes b2 after Qc1 (Rc1 without the queen); seven men
  // before, six after.
  constexpr const char* kQueen = "k7/ppp5/8/8/8/3n4/PP6/KQ6 w";
  constexpr const char* kRook = "k7/ppp5/8/8/8/3n4/PP6/KR6 w";
  // Rook h1 and bishop g1 boxed in, the f-pawn held by the White king.
  constexpr const char* kWalledIn = "k7/8/8/8/3Q4/P7/5p1p/5Kbr w";
  struct TRow {
    const char* fen;
    std::initializer_list<const char*> moves;
    bool singleQueen;
    const char* typedMan;     // the root's typed men, or null
    const char* blockedPawn;  // the root's blocked pawns, or null
    TReachedPositionSource source;
    const char* what;
  };
  const TRow rows[] = {
      {"k7/8/8/8/8/8/8/K7 w", {}, false, nullptr, nullptr, kRules, "bare kings"},
      {"k7/pp6/8/8/8/8/PP6/K7 w", {"b2b3", "b7b6"}, false, nullptr, nullptr, kData, "five men or fewer"},
      {kQueen, {}, false, nullptr, nullptr, kRules, "at the root, neither gate"},
      {kQueen, {}, true, nullptr, nullptr, kData, "at the root, a single queen mate"},
      {kWalledIn, {}, false, nullptr, nullptr, kData, "at the root, Black walled in"},
      {kQueen, {"b1c1", "a7a6"}, false, nullptr, nullptr, kRules, "a quiet reply, neither gate"},
      {kQueen, {"b1c1", "a7a6"}, true, nullptr, nullptr, kData, "a quiet reply, a single queen mate"},
      {kRook, {"b1c1", "d3b2"}, true, nullptr, nullptr, kRules, "no White queen off the root"},
      {kQueen, {"b1c1", "d3b2"}, true, nullptr, nullptr, kData, "a capture"},
      {kQueen, {"b1c1", "d3b2"}, true, "b2", nullptr, kRules, "a typed man taken"},
      {kQueen, {"b1c1", "d3b2"}, true, "b2", "b2", kData, "a blocked pawn taken"},
  };
  for (const TRow& row : rows) {
    movetest::TRootBoard root(row.fen, 11);
    ASSERT_TRUE(root.IsSetUp()) << row.what;
    TRootState& lists = StateOf(root.get()).m_Root;
    lists.m_ucPosTypeMenCount = 0;
    lists.m_ucBlockedPawnCount = 0;
    if (row.typedMan != nullptr) lists.m_ucPosTypeMenSquares[lists.m_ucPosTypeMenCount++] = movetest::Sq(row.typedMan);
    if (row.blockedPawn != nullptr)
      lists.m_ucBlockedPawnSquares[lists.m_ucBlockedPawnCount++] = movetest::Sq(row.blockedPawn);
    TChessboard* reached = row.moves.size() == 0 ? root.get() : movetest::PlayLine(root.get(), row.moves);
    ASSERT_NE(reached, nullptr) << row.what;
    reached->m_uiSpecialHeuristics = row.singleQueen ? SH_SINGLEQUEENMATE : 0;
    EXPECT_EQ(ReachedPositionSource(reached), row.source) << row.what;
  }
}

TEST_F(AnalysisTest, NoDataInTheGlobalRegisterIsNoVerdict) {
  const char* fen = "k7/8/2K5/8/8/8/8/1Q6 w";
  TAnalysisProblem p(fen, 2);
  ASSERT_TRUE(p.IsSetUp());
  ScopedRegister queen(GetPosType(p.Start()));
  const std::vector<materef::TMoveLength> reference = materef::KeyMateLengths(p.Start());
  ASSERT_FALSE(reference.empty());
  p.Restart(true);
  const TPositionAnalysisResult result = RunPositionAnalysis(&p.Problem(), p.Start(), {true, false});
  EXPECT_FALSE(result.m_bFromRegister);
  EXPECT_EQ(Text(Listed(result)), Text(reference));
}

// What small material cannot mate, by the rules of the quick answer, the
// reference cannot mate either.
TEST_F(AnalysisTest, TheRulesOfSmallMaterialAgreeWithTheReference) {
  const char* const placements[] = {
      "7k/8/6K1/8/8/8/8/1B6",  "7k/6p1/6K1/8/8/8/8/B7", "k7/8/1K6/8/8/8/8/N7",    "k7/p7/2K5/8/3N4/8/8/8",
      "k7/8/1K6/8/8/8/8/NN6",  "1k6/8/1K6/8/8/8/8/NN6", "k7/1q6/2K5/8/8/8/8/NN6", "k7/8/2K5/8/1r6/8/8/NN6",
      "3k4/8/3K4/8/8/8/8/4B3", "7k/7p/5K2/8/8/8/8/2B5", "k7/8/8/8/8/8/6P1/K7",    "4k3/8/4K3/8/8/8/8/6N1",
  };
  int noMate = 0;
  for (const char* placement : placements) {
    for (const int plies : {1, 3, 5}) {
      TAnalysisProblem p(std::string(placement) + " w", (plies + 1) / 2);
      ASSERT_TRUE(p.IsSetUp()) << placement;
      if (LowMaterialVerdict(p.Start()) != TLowMaterialVerdict::NoMate) continue;
      ++noMate;
      EXPECT_FALSE(materef::WhiteMatesWithin(p.Start(), plies)) << placement << " within " << plies;
    }
  }
  EXPECT_GT(noMate, 10);
}

// Each depth of the loop decides the global-register flag afresh for its
// own plies: a stale flag handed in is cleared where no register covers
// the position, and set where a loaded one does. The board is left as the
// last depth's search started it.
TEST_F(AnalysisTest, EachDepthDecidesTheGlobalRegisterFlag) {
  const char* fen = "k7/8/2K5/8/8/8/8/1Q6 w";
  for (const bool loaded : {false, true}) {
    TAnalysisProblem p(fen, 2);
    ASSERT_TRUE(p.IsSetUp());
    std::optional<ScopedRegister> queen;
    if (loaded) queen.emplace(GetPosType(p.Start()));
    p.Restart(false);
    TDepthLoopArgs args;
    args.m_pProblem = &p.Problem();
    args.m_pBoard = p.Start();
    args.m_pRoot = p.Start();
    args.m_Depths = {3};
    args.m_bSkipRegisterStage = true;
    args.m_usNodeFlags = loaded ? 0 : NF_GLOBAL_REGISTER;
    TDepthLoopResult result;
    AnalyseAtDepths(args, result);
    EXPECT_TRUE(result.m_bFound) << loaded;
    EXPECT_EQ(p.Start()->m_usPliesLeft, 3) << loaded;
    EXPECT_EQ((p.Start()->m_usNodeFlags & NF_GLOBAL_REGISTER) != 0, loaded) << loaded;
  }
}

// A stop before every depth was tried proves no "no solution".
TEST_F(AnalysisTest, AStoppedAnalysisClaimsNothingItDidNotProve) {
  TAnalysisProblem p("8/8/8/4k3/8/8/8/R3K3 w", 10);
  ASSERT_TRUE(p.IsSetUp());
  p.Restart(false);
  TChessProblem& problem = p.Problem();
  TPositionAnalysisResult result;
  std::atomic<bool> done{false};
  std::thread analysis([&] {
    result = RunPositionAnalysis(&problem, p.Start(), {false, false});
    done = true;
  });
  while (!done && problem.m_nNodeCount.load() < 20000) std::this_thread::yield();
  CancelSearch(&problem);
  analysis.join();
  // King and rook need more than ten moves against the king in the centre.
  EXPECT_TRUE(result.m_vKeys.empty());
  EXPECT_TRUE(result.m_bStopped);
}

}  // namespace
