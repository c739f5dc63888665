// The fixed men and free Black pawns of a single-queen-mate position type.

#include "board/position_type_men.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/search_context.h"
#include "move_test_helpers.h"
#include "test_positions.h"

namespace {

// Converts squares to names such as a1. Comparing whole vectors also fixes the order: the expected
// lists run by ascending square number, rank by rank, so c1 stands before a2.
std::vector<std::string> Names(const std::uint8_t* squares, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i)
    out.push_back({static_cast<char>('a' + FileOf(squares[i])), static_cast<char>('1' + RankOf(squares[i]))});
  return out;
}

TEST(PositionTypeMen, FixedMenAndFreePawns) {
  struct TCase {
    const char* fen;
    std::vector<std::string> fixed, free;
    const char* why;
  };
  // In these rows a free pawn is listed among the fixed men too. A pawn guard needs a man backing
  // it: b4 alone leaves a3 free, b4 backed by the knight on d5 does not, and b4 itself is in
  // neither list. In the last row a2 blocks a3 and a3 blocks a4, so both are free.
  const TCase rows[] = {
      {"k7/8/8/8/8/p7/P7/K6Q w", {"a1", "a2", "a3"}, {"a3"}, "the queen and the Black king belong to no list"},
      {"k7/8/8/8/p7/P7/8/K6Q w", {"a1", "a3"}, {}, "a4 has an empty a2 below its column"},
      {"k7/8/8/2b5/8/p7/P7/K6Q w", {"a1", "a2", "a3", "c5"}, {}, "the bishop backs a3"},
      {"2k5/8/8/2b5/8/p7/P7/K1R4Q w",
       {"a1", "c1", "a2", "a3", "c5"},
       {"a3"},
       "a bishop pinned to its king backs nothing"},
      {"k7/8/8/3n4/1p6/p7/P7/K5Q1 w", {"a1", "a2", "a3", "d5"}, {}, "b4 guards a3 and the knight backs b4"},
      {"k7/8/8/8/1p6/p7/P7/K6Q w", {"a1", "a2", "a3"}, {"a3"}, "a pawn guard with nothing behind it"},
      {"k7/8/8/8/p6r/p7/P7/K6Q w", {"a1", "a2", "a3", "a4", "h4"}, {}, "the rook guards a4, the pawn above a3"},
      {"k7/8/8/8/p7/p7/P7/K6Q w", {"a1", "a2", "a3", "a4"}, {"a3", "a4"}, "a doubled pawn column nobody guards"},
  };
  for (const auto& row : rows) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.fen;
    TPosTypeMenList fixed, freePawns;
    SplitMenForPositionType(&board, fixed, freePawns);
    EXPECT_EQ(Names(fixed.m_ucSquares, fixed.m_ucCount), row.fixed) << row.fen << ": " << row.why;
    EXPECT_EQ(Names(freePawns.m_ucSquares, freePawns.m_ucCount), row.free) << row.fen << ": " << row.why;
  }
}

// The context's lists are replaced, not added to.
TEST(PositionTypeMen, ContextListsAreRefilled) {
  movetest::TRootBoard root("k7/8/8/2b5/8/p7/P7/K6Q w");
  ASSERT_TRUE(root.IsSetUp());
  TRootState& lists = root->m_pSearchContext->m_State->m_Root;
  // Stale entries from an earlier call. Four men are expected below, so adding to the old three
  // would give seven; the blocked-pawn count must drop from 1 to 0 because the bishop guards a3.
  lists.m_ucPosTypeMenCount = 3;
  lists.m_ucPosTypeMenSquares[0] = 63;
  lists.m_ucBlockedPawnCount = 1;
  SplitMenForPositionType(root.get());
  EXPECT_EQ(Names(lists.m_ucPosTypeMenSquares, lists.m_ucPosTypeMenCount),
            (std::vector<std::string>{"a1", "a2", "a3", "c5"}));
  EXPECT_EQ(lists.m_ucBlockedPawnCount, 0);
}

}  // namespace
