// The queen-line test: the pattern, the threat depths, the entry rules, and
// what the probe leaves behind.

#include <gtest/gtest.h>

#include <cstring>

#include "board/heuristics_key.h"
#include "board/special_heuristic_bits.h"
#include "move_test_helpers.h"
#include "search/queen_line_probe.h"

namespace {

using movetest::TRootBoard;

TEST(IsQueenLineThroughBlackRook, OnlyDiagonalsWithRooksAgainstTheKing) {
  struct TCase {
    const char* fen;
    bool expected;
  };
  const TCase cases[] = {
      {"7k/6r1/8/4Q3/8/8/8/K7 w", true},     // e5-f6-g7-h8, the rook next to the king
      {"7k/6r1/5r2/8/3Q4/8/8/K7 w", true},   // two rooks, the nearer one next to the king
      {"7k/8/8/4r3/3Q4/8/8/K7 w", false},    // the rook not next to the king
      {"7k/6r1/5n2/8/3Q4/8/8/K7 w", false},  // a knight between
      {"7k/6p1/8/4Q3/8/8/8/K7 w", false},    // a pawn, not a rook
      {"4Q1rk/8/8/8/8/8/8/K7 w", false},     // on the rank: only diagonals count
      {"7k/6b1/8/4Q3/8/8/8/K7 w", false},    // a bishop, not a rook
  };
  for (const TCase& c : cases) {
    TRootBoard b(c.fen, 21);
    ASSERT_TRUE(b.IsSetUp()) << c.fen;
    EXPECT_EQ(IsQueenLineThroughBlackRook(b.get()), c.expected) << c.fen;
  }
}

TEST(QueenLineThreatLimit, GrowsWithThePlies) {
  const std::pair<std::uint16_t, std::uint16_t> cases[] = {{21, 8},  {23, 8},  {24, 10}, {29, 10},
                                                           {30, 12}, {35, 12}, {36, 14}, {61, 14}};
  for (const auto& [plies, limit] : cases) EXPECT_EQ(QueenLineThreatLimit(plies), limit) << plies;
}

class QueenLineProbe : public ::testing::Test {
 protected:
  // Kh6 and Qe5 against Kh8 and the pinned Rg7: after a pass Black must
  // play Kg8 and Qxg7 mates, but Qxg7 mates at once too.
  static constexpr const char* kDirectMate = "7k/6r1/7K/4Q3/8/8/8/8 w";

  void ExpectLeftAlone(const TChessboard* before, const TChessboard* after) {
    const auto& st = after->m_pSearchContext->m_State.m_Plain;
    EXPECT_EQ(after->m_uiSpecialHeuristics, before->m_uiSpecialHeuristics);
    EXPECT_EQ(after->m_iHeuristicsKey, before->m_iHeuristicsKey);
    EXPECT_EQ(after->m_usPliesLeft, before->m_usPliesLeft);
    EXPECT_EQ(std::memcmp(after->m_ucSquares, before->m_ucSquares, 64), 0);
    EXPECT_EQ(st.m_HeuristicLine.m_QueenLine.m_shBlockBlackPawnsPly, -1);
    EXPECT_FALSE(st.m_Counters.m_bQueenLineProbeActive);
  }
};

TEST_F(QueenLineProbe, EntryRules) {
  struct TCase {
    const char* name;
    int plies;
    std::uint8_t mode;
    bool active;
  };
  const TCase cases[] = {
      {"20 plies", 20, 1, false},
      {"without heuristics", 25, 2, false},
      {"inside another queen-line search", 25, 1, true},
  };
  for (const TCase& c : cases) {
    TRootBoard b(kDirectMate, c.plies);
    ASSERT_TRUE(b.IsSetUp());
    b->m_ucSearchMode = c.mode;
    auto& st = b->m_pSearchContext->m_State.m_Plain;
    st.m_Counters.m_bQueenLineProbeActive = c.active;
    TMove move{};
    EXPECT_FALSE(ProbeQueenLineThroughBlackRook(b.get(), &move)) << c.name;
    EXPECT_FALSE(b->m_usNodeFlags & NF_QUEEN_LINE_MARK) << c.name;
    EXPECT_EQ(st.m_HeuristicLine.m_QueenLine.m_ucQueenLineMarkSquare, 0xFF) << c.name;
    EXPECT_EQ(st.m_Counters.m_bQueenLineProbeActive, c.active) << c.name;
  }
  // White in check.
  TRootBoard checked("7k/6r1/8/4Q3/8/8/8/6K1 w", 25);
  ASSERT_GE(checked->m_cWhiteKingChecker, 0);
  EXPECT_FALSE(ProbeQueenLineThroughBlackRook(checked.get(), nullptr));
  EXPECT_FALSE(checked->m_usNodeFlags & NF_QUEEN_LINE_MARK);
}

// The threat is there, but so is a direct mate: the ordinary search finds
// it, and the probe leaves no mark.
TEST_F(QueenLineProbe, ADirectMateLeavesItToTheSearch) {
  TRootBoard b(kDirectMate, 21);
  ASSERT_TRUE(b.IsSetUp());
  b->m_uiSpecialHeuristics = SH_REDUCTIONTOGLOBREGPOS;
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b.get());
  const TChessboard before = *b.get();
  TMove move{};
  EXPECT_FALSE(ProbeQueenLineThroughBlackRook(b.get(), &move));
  ExpectLeftAlone(&before, b.get());
  EXPECT_FALSE(b->m_usNodeFlags & NF_QUEEN_LINE_MARK);
  EXPECT_EQ(b->m_pSearchContext->m_State->m_HeuristicLine.m_QueenLine.m_ucQueenLineMarkSquare, 0xFF);
}

}  // namespace
