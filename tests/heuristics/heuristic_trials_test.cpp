/*
 * Checks yes-or-no trials of whether White still finds a short mate under a chosen set of
 * heuristics, and the pruning of listed figures that builds on them. Most tests use two small
 * positions whose answer is known beforehand, so a wrong result points at the trial and not at the
 * chess. A test calls Use first, because it attaches the problem and resets the parameters and the
 * list count; List, SetWord and direct settings follow. The checks then look at the return value
 * and at what the call left in the board, its search state, the problem and the cache.
 */
#include "heuristics/relaxation/heuristic_trials.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"

namespace {

using movetest::Sq;

// Ra8 mates at once; a stalemated White never mates.
constexpr const char* kMateInOne = "6k1/5ppp/8/8/8/8/8/R5K1 w";
// The queen on c2 covers b1, b2 and a2 without giving check on a1, and White has nothing but the
// king, so there is no legal first move.
constexpr const char* kNoMate = "k7/8/8/8/8/8/2q5/K7 w";

class HeuristicTrials : public ::testing::Test {
 protected:
  // Detaches the board while m_Problem still exists; the members are destroyed only after
  // TearDown.
  void TearDown() override { AttachSolveControl(m_Board.get(), nullptr); }

  // A bad FEN ends only this helper, since ASSERT_TRUE returns from the function it stands in; the
  // test body would go on with the board not attached by this call.
  void Use(const char* fen) {
    ASSERT_TRUE(m_Board.Set(fen, 9)) << fen;
    m_Board->m_pProblem = &m_Problem;
    AttachSolveControl(m_Board.get(), &m_Problem);
    // Replaces the whole parameter block, including the last trial depth and the locked figures,
    // so a test that needs values there sets them after Use.
    HeuristicParameters(State()) = THeuristicParameters{};
    State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount = 0;
    m_Problem.m_bSafeMode = 0;
  }
  // Keeps word and key in step; the tests later compare the key with a fresh computation or with
  // its value before the trials.
  void SetWord(std::uint32_t word) {
    m_Board->m_uiSpecialHeuristics = word;
    m_Board->m_iHeuristicsKey = ComputeHeuristicsKey(m_Board.get());
  }
  // Appends one square to three parallel lists at the same index and raises the count last, since
  // all three writes use it as the index. Listing f7 and then g7 gives them entries 0 and 1.
  void List(const char* square) {
    const auto s = static_cast<std::uint8_t>(Sq(square));
    TSearchStatePlain& st = State();
    st.m_HeuristicLine.m_KeptBlocked
        .m_ucKeptBlockedListedSquares[st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount] = s;
    st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedRootSquares[st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount] =
        s;
    m_Board->m_ucKeptBlockedSquares[st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount] = s;
    ++st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
  }
  TSearchStatePlain& State() { return StateOf(m_Board.get()); }
  // Returned by reference so that a test can overwrite it and see whether a later call searched.
  std::uint8_t& LastDepth() { return HeuristicParameters(State()).m_ucLastTrialDepth; }

  // Declared before the board, so it is destroyed after the board that points to it.
  TChessProblem m_Problem;
  movetest::TRootBoard m_Board;
};

TEST_F(HeuristicTrials, AMateInOnePassesEveryTrial) {
  Use(kMateInOne);
  for (const std::uint32_t set : {0u, SH_KEEPKINGONTHEEDGE, SH_KEEPKINGWITHINEXTEDGE | SH_DONTLETPROMOTEDQUEENMOVE})
    EXPECT_TRUE(TestHeuristicSet(m_Board.get(), set, nullptr, 0)) << set;
  EXPECT_TRUE(TestKeepKingOnEdge(m_Board.get(), true, false, true, nullptr));
  EXPECT_TRUE(TestStrictKingOnEdge(m_Board.get(), nullptr));

  // The fresh parameters make sure that the depth checked below comes from the failing trials, not
  // from the mate in one.
  Use(kNoMate);
  EXPECT_FALSE(TestHeuristicSet(m_Board.get(), SH_KEEPKINGONTHEEDGE, nullptr, 0));
  EXPECT_FALSE(TestStrictKingOnEdge(m_Board.get(), nullptr));
  EXPECT_EQ(LastDepth(), 6);
}

// Every trial leaves the board, its parameters and the safe mode as it found them.
TEST_F(HeuristicTrials, TrialsLeaveEverythingAsTheyFoundIt) {
  Use(kNoMate);
  SetWord(SH_SAVEQUEENROOK | SH_ONECOLORPLAYPOSSIBLE);
  // The sets tried below lack the one-colour bit, so a trial that clears this play flag along with
  // the bit has to restore it.
  m_Board->m_ucPlayFlags = static_cast<std::uint8_t>(m_Board->m_ucPlayFlags | 1);
  WritableHeuristicSettings(State()).m_bDontLetKingMoveStrict = false;
  WritableHeuristicSettings(State()).m_bDontLetKingMoveAllowExceptions = true;
  const TChessboard before = *m_Board.get();
  TestHeuristicSet(m_Board.get(), SH_KEEPKINGONTHEEDGE, nullptr, 0);
  TestKeepKingOnEdge(m_Board.get(), true, false, true, nullptr);
  TestStrictKingOnEdge(m_Board.get(), nullptr);
  EXPECT_EQ(m_Board->m_uiSpecialHeuristics, before.m_uiSpecialHeuristics);
  EXPECT_EQ(m_Board->m_iHeuristicsKey, before.m_iHeuristicsKey);
  EXPECT_EQ(m_Board->m_ucPlayFlags, before.m_ucPlayFlags);
  // These two settings are reached through the search state, so they are compared with the values
  // set above and not with the board copy.
  EXPECT_FALSE(State().m_Heuristics->m_bDontLetKingMoveStrict);
  EXPECT_TRUE(State().m_Heuristics->m_bDontLetKingMoveAllowExceptions);
  EXPECT_EQ(m_Problem.m_bSafeMode, 0);
}

// The first search fails at depth 4 and is stored. Requests for 2 and 4 are covered by that entry,
// while 6 exceeds it and must search again.
TEST_F(HeuristicTrials, CacheAnswersUnlessADeeperTrialIsAsked) {
  Use(kNoMate);
  THeuristicTrialCache cache;
  EXPECT_FALSE(FindsShortMateUnderHeuristics(m_Board.get(), &cache, 4));
  ASSERT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.begin()->second.m_ucDepth, 4);
  EXPECT_TRUE(cache.begin()->second.m_bNoMate);

  // Answered from the cache: the depth of the last search stays.
  LastDepth() = 0;
  EXPECT_FALSE(FindsShortMateUnderHeuristics(m_Board.get(), &cache, 2));
  EXPECT_FALSE(FindsShortMateUnderHeuristics(m_Board.get(), &cache, 4));
  EXPECT_EQ(LastDepth(), 0);

  // Deeper: searched again, and the entry keeps the new depth.
  EXPECT_FALSE(FindsShortMateUnderHeuristics(m_Board.get(), &cache, 6));
  EXPECT_EQ(LastDepth(), 6);
  EXPECT_EQ(cache.begin()->second.m_ucDepth, 6);

  // The cache byte of the choice: filled once, then read.
  std::uint8_t tried = TRIAL_NOT_TRIED;
  EXPECT_FALSE(CachedTestExtEdge(m_Board.get(), tried, &cache));
  EXPECT_EQ(tried, 0);
  // The position has no mate, so a true result can only come from this byte and not from a trial.
  tried = 1;
  EXPECT_TRUE(CachedTestExtEdge(m_Board.get(), tried, &cache));
}

// The first half of each cache key is the word that was tried. It shows that the edge trial adds
// the key figure from the board's word, the wider edge trial does not, and SH_SAVEQUEENROOK enters
// neither.
TEST_F(HeuristicTrials, EdgeTrialCarriesTheKeyFigure) {
  Use(kNoMate);
  WritableHeuristicSettings(State()).m_ucKeyWhiteFigureSquare = static_cast<std::uint8_t>(Sq("a1"));
  SetWord(SH_KEYWHITEFIGURE | SH_SAVEQUEENROOK);
  THeuristicTrialCache cache;
  TestHeuristicSet(m_Board.get(), SH_KEEPKINGONTHEEDGE, &cache, 2);
  TestHeuristicSet(m_Board.get(), SH_KEEPKINGWITHINEXTEDGE, &cache, 2);
  std::vector<std::uint32_t> words;
  for (const auto& [key, entry] : cache) words.push_back(key.first);
  // Sorting makes the comparison independent of the cache's own order; the expected words must
  // therefore stand in ascending numeric order.
  std::sort(words.begin(), words.end());
  EXPECT_EQ(words, (std::vector<std::uint32_t>{SH_KEEPKINGWITHINEXTEDGE, SH_KEEPKINGONTHEEDGE | SH_KEYWHITEFIGURE}));
}

// The second row passes its fallback although the position has no mate: an empty second set counts
// as passing. With a real heuristic there, as in the third row, both sets fail.
TEST_F(HeuristicTrials, FallbackSet) {
  const struct {
    const char* fen;
    std::uint32_t a, b;
    std::uint8_t expected;
  } rows[] = {
      {kMateInOne, SH_KEEPKINGONTHEEDGE, SH_DONTLETPROMOTEDQUEENMOVE, TRIAL_BOTH_PASS},
      {kNoMate, SH_KEEPKINGONTHEEDGE, 0, TRIAL_FALLBACK_ONLY},
      {kNoMate, SH_KEEPKINGONTHEEDGE, SH_DONTLETPROMOTEDQUEENMOVE, TRIAL_NEITHER},
  };
  for (const auto& row : rows) {
    Use(row.fen);
    EXPECT_EQ(TestHeuristicSetOrFallback(m_Board.get(), row.a, row.b, nullptr), row.expected) << row.fen;
  }
}

// No mate stands with c2 listed, so the entry goes. The list is then empty, which also takes
// SH_DONTLETFIGUREUNBLOCK out of the word, while the unrelated bit stays and the key follows.
TEST_F(HeuristicTrials, PruningTheLastListedFigureDropsTheHeuristic) {
  Use(kNoMate);
  List("c2");
  SetWord(SH_DONTLETFIGUREUNBLOCK | SH_SAVEQUEENROOK);
  EXPECT_EQ(PruneFiguresNotToUnblockByTrial(m_Board.get(), 255, nullptr), 1);
  EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 0);
  EXPECT_EQ(m_Board->m_uiSpecialHeuristics, SH_SAVEQUEENROOK);
  EXPECT_EQ(m_Board->m_ucKeptBlockedSquares[0], NO_SQUARE);
  EXPECT_EQ(m_Board->m_iHeuristicsKey, ComputeHeuristicsKey(m_Board.get()));
}

// Ra8 mates while the pawns on f7 and g7 stay at home, so keeping them blocked costs nothing and
// both entries keep their order.
TEST_F(HeuristicTrials, ListedFiguresUnderWhichTheMateStandsStay) {
  Use(kMateInOne);
  List("f7");
  List("g7");
  SetWord(SH_DONTLETFIGUREUNBLOCK);
  EXPECT_EQ(PruneFiguresNotToUnblockByTrial(m_Board.get(), 255, nullptr), 0);
  EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 2);
  EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[1], Sq("g7"));
  EXPECT_EQ(m_Board->m_ucKeptBlockedSquares[1], Sq("g7"));
  EXPECT_EQ(HeuristicParameters(State()).m_ucTrialLeftOutHeavyPieces, 0);
}

// A rook found alone by the search for the figures to list, listed with the
// knight, under the strict edge rule: Ra8# stands with it alone, so it is
// dropped when the king's flights lie off the edge (f8 covered by the bishop)
// and kept while f8 is a flight on the edge.
TEST_F(HeuristicTrials, ALoneListedRookGoesWhenTheFlightsAreInner) {
  for (const bool covered : {true, false}) {
    // The two positions differ only in the bishop on a3, which reaches f8 over b4, c5, d6 and e7.
    Use(covered ? "6kr/5ppp/7n/8/8/B7/8/R5K1 w" : "6kr/5ppp/7n/8/8/8/8/R5K1 w");
    List("h8");
    List("h6");
    THeuristicParameters& p = HeuristicParameters(State());
    // Marks h8 as the only locked figure. This has to follow Use, which would reset it.
    p.m_ucLockedFigureCount = 1;
    p.m_ucLockedFigureSquares[0] = static_cast<std::uint8_t>(Sq("h8"));
    WritableHeuristicSettings(State()).m_bDontLetKingMoveStrict = true;
    SetWord(SH_DONTLETFIGUREUNBLOCK | SH_KEEPKINGONTHEEDGE);
    // With f8 covered, one entry goes and h6 moves from index 1 to 0; otherwise the count stays 2
    // with h8 in front.
    EXPECT_EQ(PruneFiguresNotToUnblockByTrial(m_Board.get(), 255, nullptr), covered ? 1 : 0) << covered;
    EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, covered ? 1 : 2);
    EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[0], Sq(covered ? "h6" : "h8"));
    // The later entry moves down in all three lists and the freed one is cleared.
    EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedRootSquares[0], Sq(covered ? "h6" : "h8"));
    EXPECT_EQ(m_Board->m_ucKeptBlockedSquares[0], Sq(covered ? "h6" : "h8"));
    EXPECT_EQ(m_Board->m_ucKeptBlockedSquares[1], covered ? NO_SQUARE : Sq("h6"));
    EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[1], covered ? NO_SQUARE : Sq("h6"));
    EXPECT_EQ(m_Board->m_iHeuristicsKey, ComputeHeuristicsKey(m_Board.get()));
    EXPECT_EQ(m_Board->m_ucSquares[Sq("g8")], BLACK_KING) << "the king is put back";
  }
}

}  // namespace
