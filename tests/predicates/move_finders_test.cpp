// The White man that can block a check, the king's moves to the
// opposition, the captures near the Black king, the men that can move, and
// the Black king's steps to the centre.

#include "predicates/move_finders.h"

#include <gtest/gtest.h>

#include <cstring>

#include "board/board_summary.h"
#include "board/search_context.h"
#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(FindWhiteManToInterpose, PushesJumpsLinesAndPins) {
  constexpr const char* kNone = "";
  const struct {
    const char* fen;
    const char* square;
    const char* expected;  // the man's square, kNone when none
    const char* why;
  } rows[] = {
      {"k7/8/8/8/8/8/8/3K4 w", "d2", kNone, "only the king could go there"},
      {"k7/8/8/8/1b6/8/3P4/4K3 w", "d3", kNone, "a pawn pinned on a diagonal does not push"},
      {"k2r4/8/8/8/8/8/3P4/3K4 w", "d3", "d2", "a pawn pinned on its file pushes"},
      {"k7/8/8/8/8/8/3P4/K7 w", "d4", "d2", "the double step"},
      {"k7/8/8/8/8/8/8/K5NQ w", "d5", "h1", "the queen over a clear diagonal"},
      {"k7/8/8/8/8/5N2/8/K7 w", "d4", "f3", "a knight's jump"},
      {"k7/8/8/8/8/8/8/K2R4 w", "e5", kNone, "no line to the square"},
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, 5);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    TChessboard scanning = *board.get();
    scanning.m_bWhiteListsValid = false;
    for (const TChessboard* b :
         {static_cast<const TChessboard*>(board.get()), static_cast<const TChessboard*>(&scanning)}) {
      const int s = Sq(row.square);
      std::uint8_t out[2] = {255, 255};
      const bool found = FindWhiteManToInterpose(b, FileOf(s), RankOf(s), out);
      const bool lists = b->m_bWhiteListsValid;
      EXPECT_EQ(found, row.expected[0] != '\0') << row.fen << ": " << row.why << (lists ? "" : " (scanning)");
      if (found && row.expected[0] != '\0') {
        const int man = Sq(row.expected);
        EXPECT_EQ(out[0], FileOf(man)) << row.fen << ": " << row.why;
        EXPECT_EQ(out[1], RankOf(man)) << row.fen << ": " << row.why;
      }
    }
  }
}

TEST(AppendWhiteKingMovesToOpposition, DistanceTwoOnlyAndNotTwice) {
  // Black king on e4: d2, e2 and f2 are two squares away, d1 and f1 three.
  TRootBoard far("8/8/8/8/4k3/8/8/4K3 w", 5);
  ASSERT_TRUE(far.IsSetUp());
  TMove list[MAX_MOVES];
  int n = AppendWhiteKingMovesToOpposition(far.get(), list, 0);
  EXPECT_EQ(movetest::Sorted(movetest::Texts(list, n)), (std::vector<std::string>{"e1d2", "e1e2", "e1f2"}));
  // Black king on e3: d2, e2, f2 are next to it; d1 and f1 are two away.
  // A move already listed is not appended again.
  TRootBoard near("8/8/8/8/8/4k3/8/4K3 w", 5);
  ASSERT_TRUE(near.IsSetUp());
  list[0] = movetest::ParseMove("e1d1");
  n = AppendWhiteKingMovesToOpposition(near.get(), list, 1);
  EXPECT_EQ(movetest::Texts(list, n), (std::vector<std::string>{"e1d1", "e1f1"}));
}

TEST(KeepCapturesNearBlackKing, OnlyCapturesOfFiguresNearTheKing) {
  // Re1xe6 takes a knight that reaches g7 next to the king; Bd3xb5 takes a
  // pawn; Ka1-a2 takes nothing.
  TRootBoard board("7k/8/4n3/1p6/8/3B4/8/K3R3 w", 5);
  ASSERT_TRUE(board.IsSetUp());
  TMove list[3] = {movetest::ParseMove("a1a2"), movetest::ParseMove("e1e6"), movetest::ParseMove("d3b5")};
  const int n = KeepCapturesNearBlackKing(board.get(), list, 3);
  EXPECT_EQ(movetest::Texts(list, n), std::vector<std::string>{"e1e6"});
}

TEST(CountMovableWhiteMen, MenWithALegalMove) {
  TRootBoard lone("k7/8/8/8/8/8/8/K7 w", 5);
  ASSERT_TRUE(lone.IsSetUp());
  EXPECT_EQ(CountMovableWhiteMen(lone.get()), 1);
  // The pawn on a3 is stuck behind the Black pawn; the knight moves.
  TRootBoard men("k7/8/8/8/p7/P7/8/K5N1 w", 5);
  ASSERT_TRUE(men.IsSetUp());
  EXPECT_EQ(CountMovableWhiteMen(men.get()), 2);
}

TEST(FindMovableBlackFigure, KingAndPawnsDoNotCountButACaptureOnlyPawnDoes) {
  // The Black king and an ordinary pawn that can push: nothing found.
  TRootBoard board("k7/8/8/4p3/3P4/8/8/7K b", 4);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_EQ(FindMovableBlackFigure(board.get()), 0);
  // The same pawn as a capture-only pawn, with d4 to take.
  board->m_ucSquares[Sq("e5")] = BLACK_CAPTURE_ONLY_PAWN;
  ASSERT_TRUE(RecomputeChessboardSummary(board.get(), false));
  board->m_pSearchContext->m_State->m_HeuristicLine.m_Mobility.m_ucMovableBlackFigureSquare = 255;
  EXPECT_EQ(FindMovableBlackFigure(board.get()), 1);
  EXPECT_EQ(board->m_pSearchContext->m_State->m_HeuristicLine.m_Mobility.m_ucMovableBlackFigureSquare, Sq("e5"));
  // A bishop that can move is found with its square.
  TRootBoard bishop("k7/8/8/8/8/8/8/2b4K b", 4);
  ASSERT_TRUE(bishop.IsSetUp());
  EXPECT_EQ(FindMovableBlackFigure(bishop.get()), 1);
  EXPECT_EQ(bishop->m_pSearchContext->m_State->m_HeuristicLine.m_Mobility.m_ucMovableBlackFigureSquare, Sq("c1"));
}

// The steps from b6 to the centre (c3 to f6), the Black king on a8 lifted
// as the callers do.
int StepsFromB6(const char* fen, bool overEmpty, const char* inProgress) {
  TRootBoard board(fen, 4);
  EXPECT_TRUE(board.IsSetUp()) << fen;
  std::uint8_t cache[64];
  std::int8_t memo[64];
  std::memset(cache, 0xFF, sizeof cache);
  std::memset(memo, -1, sizeof memo);
  for (const char* p = inProgress; *p != '\0'; p += 2) memo[SquareAt(p[0] - 'a', p[1] - '1')] = -2;
  const int king = board->BlackKingSquare();
  board->m_ucSquares[king] = EMPTY;
  const int steps = overEmpty ? CountKingStepsToCentreOverEmpty(board.get(), Sq("b6"), cache, memo, 1)
                              : CountKingStepsToCentreFrom(board.get(), Sq("b6"), cache, memo, 1);
  board->m_ucSquares[king] = BLACK_KING;
  return steps;
}

TEST(CountKingStepsToCentre, NextToTheCentreWalledOffAndInProgress) {
  for (const bool overEmpty : {false, true}) {
    // c5 and c6 are next to b6.
    EXPECT_EQ(StepsFromB6("k7/8/8/8/8/8/8/7K b", overEmpty, ""), 1);
    // The rook holds the whole c-file: the centre cannot be reached.
    EXPECT_EQ(StepsFromB6("k7/8/8/8/8/8/8/2R4K b", overEmpty, ""), 64);
    // c5 and c6 marked as being searched are not entered: by b5 (c4) or
    // c7 (d6) it takes two steps.
    EXPECT_EQ(StepsFromB6("k7/8/8/8/8/8/8/7K b", overEmpty, "c5c6"), 2);
    // A square attacked by White yields 64 at once.
    EXPECT_EQ(StepsFromB6("k7/8/8/8/8/8/8/1R5K b", overEmpty, ""), 64);
  }
}

}  // namespace
