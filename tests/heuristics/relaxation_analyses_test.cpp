#include "heuristics/relaxation/relaxation_analyses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "board/search_context.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// The list of Black figures kept blocked, on the board and in its context.
void SetKeptBlocked(TChessboard* board, std::initializer_list<const char*> squares) {
  TSearchStatePlain& st = StateOf(board);
  std::fill(std::begin(board->m_ucKeptBlockedSquares), std::end(board->m_ucKeptBlockedSquares), NO_SQUARE);
  st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount = 0;
  for (const char* name : squares) {
    const auto s = static_cast<std::uint8_t>(Sq(name));
    board->m_ucKeptBlockedSquares[st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount] = s;
    st.m_HeuristicLine.m_KeptBlocked
        .m_ucKeptBlockedListedSquares[st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount] = s;
    st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedRootSquares[st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount] =
        s;
    ++st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
  }
}

std::vector<int> Listed(const TChessboard* board) {
  const TSearchStatePlain& st = StateOf(board);
  std::vector<int> squares(st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares,
                           st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares +
                               st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount);
  std::sort(squares.begin(), squares.end());
  return squares;
}

TEST(RelaxationAnalyses, BlackKingRunsTwoSquares) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // The queen takes every flight of the cornered king.
      {"k7/2Q5/8/8/8/8/8/4K3 w", false},
      // In the open the king runs anywhere.
      {"8/8/8/4k3/8/8/8/K7 w", true},
      // h7 is free, but from there g6 (rook) and h6 (bishop) are covered.
      {"5B1k/8/8/8/8/8/8/K5R1 w", false},
      // Without the bishop h6 is free.
      {"7k/8/8/8/8/8/8/K5R1 w", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    std::uint8_t before[64];
    std::memcpy(before, b->m_ucSquares, 64);
    EXPECT_EQ(CanBlackKingRunTwoSquares(b.get()), row.expected) << row.fen;
    EXPECT_EQ(std::memcmp(before, b->m_ucSquares, 64), 0) << row.fen;
  }
}

TEST(RelaxationAnalyses, GuardedBlackPawnThatCanMove) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // The knight guards e5, and e4 is free.
      {"k7/3n4/8/4p3/8/8/8/4K3 w", true},
      // Blocked by the White pawn, nothing to take.
      {"k7/3n4/8/4p3/4P3/8/8/4K3 w", false},
      // Blocked, but it can take the knight on d4.
      {"k7/3n4/8/4p3/3NP3/8/8/4K3 w", true},
      // Only a pawn guards it.
      {"k7/8/5p2/4p3/8/8/8/4K3 w", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(HasGuardedBlackPawnThatCanMove(b.get()), row.expected) << row.fen;
  }
}

// The relaxation asks only whether promotion is in the air: a check Black
// keeps after the pawn's step to the seventh does not stop it.
TEST(RelaxationAnalyses, ForcedPromotionIgnoringChecks) {
  const struct {
    const char* fen;
    int plies;
    bool expected;
  } rows[] = {
      // After e7 the knight checks from f3; the pawn still goes through.
      {"8/8/4P3/8/8/k7/8/4n1K1 w", 3, true},
      // After e7 the rook comes to a8 and guards e8.
      {"8/8/4P3/8/8/7k/r7/6K1 w", 3, false},
      // One ply left: no time for the step.
      {"8/8/4P3/8/8/k7/8/4n1K1 w", 1, false},
      // Black to move: each king step frees b3 for the knight's check.
      {"8/8/4P3/8/3K4/1k6/2p5/n1B5 b", 4, true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, row.plies);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    EXPECT_EQ(CanWhitePawnPromoteByForceIgnoringChecks(b.get()), row.expected) << row.fen;
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << row.fen;
  }
}

TEST(RelaxationAnalyses, EdgeIncludesCornerWhenItsPawnsHold) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // The king on the middle files or on the fourth rank: never.
      {"4k3/8/8/8/8/2PP4/8/7K w", false},
      {"7K/8/8/8/8/8/8/3k4 w", false},
      {"8/8/8/8/k7/8/8/7K w", false},
      // On a5 the squares d6, c5 and d5 are asked: White pawns cover all three.
      {"8/8/8/k3P3/2PP4/8/8/7K w", true},
      // Without e5 nothing covers d6.
      {"8/8/8/k7/2PP4/8/8/7K w", false},
      // A Black pawn on d6 blocked by d5, free of White men beside it, holds too.
      {"8/8/3p4/k2P4/2PP4/8/8/7K w", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    WritableHeuristicSettings(StateOf(b.get())).m_bEdgeInclCorner = false;
    EXPECT_EQ(TrySetEdgeInclCorner(b.get()), row.expected) << row.fen;
    EXPECT_EQ(StateOf(b.get()).m_Heuristics->m_bEdgeInclCorner, row.expected) << row.fen;
  }
}

TEST(RelaxationAnalyses, ExtendedEdgeAfterTheEdge) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // A rook against a bare king on the edge: the attack test holds.
      {"4k3/8/8/8/8/8/8/R3K3 w", true},
      // Three White figures near the king: the attack test is not asked, and
      // with a queen the quiet test fails.
      {"4k3/4p3/8/2QRR3/8/8/8/4K3 w", false},
      // A bishop alone: the quiet test finds the cornered king's area free.
      {"7k/8/8/8/8/8/B7/K7 w", true},
      // A knight alone against a king in the centre: not quiet.
      {"8/8/8/4k3/8/8/8/KN6 w", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(SuitsExtEdgeAfterEdgeRelax(b.get()), row.expected) << row.fen;
  }
}

// The free Black figures are the figures less those the search for the
// figures not to unblock locked at the root, in byte arithmetic: the
// kept-blocked list itself does not count.
TEST(RelaxationAnalyses, LoneQueenAgainstFixedFigures) {
  const struct {
    const char* fen;
    std::initializer_list<const char*> kept;
    int locked;
    bool expected;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/Q3K3 w", {}, 0, true},
      // The Black rook is free.
      {"r3k3/8/8/8/8/8/8/1Q2K3 w", {}, 0, false},
      // The same rook locked at the root.
      {"r3k3/8/8/8/8/8/8/1Q2K3 w", {"a8"}, 1, true},
      // Listed to keep its square, yet not locked.
      {"r3k3/8/8/8/8/8/8/1Q2K3 w", {"a8"}, 0, false},
      // More locked than on the board: the byte wraps, nothing is free of zero.
      {"4k3/8/8/8/8/8/8/Q3K3 w", {}, 1, false},
      // The queen is not alone.
      {"4k3/8/8/8/8/8/8/QR2K3 w", {}, 0, false},
      // The king is off the edge.
      {"8/8/4k3/8/8/8/8/Q3K3 w", {}, 0, false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    SetKeptBlocked(b.get(), row.kept);
    HeuristicParameters(StateOf(b.get())).m_ucLockedFigureCount = static_cast<std::uint8_t>(row.locked);
    EXPECT_EQ(IsLoneQueenAgainstFixedFigures(b.get()), row.expected) << row.fen << " locked " << row.locked;
  }
}

class FiguresNotToUnblock : public ::testing::Test {
 protected:
  // Black queen d8, knights b8 and g8, bishop c8.
  TRootBoard m_Board{"knbq2n1/8/8/8/8/8/8/4K3 w"};
  TRelaxationState& Relax() { return HeuristicParameters(StateOf(m_Board.get())).m_Relaxation; }
};

TEST_F(FiguresNotToUnblock, AQueenKeepsOnlyItsOwnSquare) {
  SetKeptBlocked(m_Board.get(), {"b8", "d8", "g8"});
  EXPECT_TRUE(DropMinorFiguresFromFiguresNotToUnblock(m_Board.get()));
  EXPECT_EQ(Listed(m_Board.get()), std::vector<int>{Sq("d8")});
  EXPECT_EQ(m_Board->m_ucKeptBlockedSquares[0], Sq("d8"));
  EXPECT_EQ(m_Board->m_ucKeptBlockedSquares[1], NO_SQUARE);
  EXPECT_EQ(Relax().m_ucPrevFiguresNotToUnblockCount, 3);
}

TEST_F(FiguresNotToUnblock, WithoutAQueenTheListStays) {
  SetKeptBlocked(m_Board.get(), {"b8", "c8", "g8"});
  EXPECT_FALSE(DropMinorFiguresFromFiguresNotToUnblock(m_Board.get()));
  EXPECT_EQ(Listed(m_Board.get()), (std::vector<int>{Sq("b8"), Sq("c8"), Sq("g8")}));
}

TEST_F(FiguresNotToUnblock, ReleasedMenLeaveTheList) {
  SetKeptBlocked(m_Board.get(), {"b8", "d8", "g8"});
  Relax().m_ReleaseList.Clear();
  Relax().m_ReleaseList.Add(static_cast<std::uint8_t>(Sq("b8")));
  EXPECT_TRUE(ReleaseFiguresNotToUnblock(m_Board.get()));
  EXPECT_EQ(Listed(m_Board.get()), (std::vector<int>{Sq("d8"), Sq("g8")}));
  EXPECT_EQ(Relax().m_ReleaseList.m_ucCount, 0);
  EXPECT_EQ(Relax().m_ucPrevFiguresNotToUnblockCount, 3);
  // The root squares travel with their men.
  const TSearchStatePlain& st = StateOf(m_Board.get());
  for (int i = 0; i < st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount; ++i)
    EXPECT_EQ(st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i],
              st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedRootSquares[i]);
}

TEST_F(FiguresNotToUnblock, ReleasingTheLastManIsNoShortening) {
  SetKeptBlocked(m_Board.get(), {"d8"});
  Relax().m_ReleaseList.Clear();
  Relax().m_ReleaseList.Add(static_cast<std::uint8_t>(Sq("d8")));
  EXPECT_FALSE(ReleaseFiguresNotToUnblock(m_Board.get()));
  EXPECT_EQ(StateOf(m_Board.get()).m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 0);
}

TEST(RelaxationAnalyses, MobileWhiteMen) {
  const struct {
    const char* fen;
    int expected;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/R3K2R w", 3},
      // The pawn on a2 is blocked.
      {"4k3/8/8/8/8/p7/P7/4K3 w", 1},
      // In check: counted after the king's first step and a Black pass.
      {"4r2k/8/8/8/8/8/8/R3K3 w", 2},
      // Black to move: after Black's pass.
      {"4k3/8/8/8/8/8/8/R3K2R b", 3},
      // Black in check cannot pass.
      {"4k3/8/8/8/8/8/8/4R1K1 b", 0},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CountMobileWhiteMen(b.get()), row.expected) << row.fen;
  }
}

}  // namespace
