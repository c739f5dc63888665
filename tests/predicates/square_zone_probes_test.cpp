#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/search_context.h"
#include "brute_force_attacks.h"
#include "move_test_helpers.h"
#include "predicates/square_zone_probes.h"
#include "random_positions.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

int BruteSecondRing(const TChessboard& b) {
  const int king = b.BlackKingSquare();
  int n = 0;
  for (int s = 0; s < 64; ++s)
    if (KingDistance(s, king) == 2 && !IsBlack(b.m_ucSquares[s]) && !brute::IsAttackedBy(b, s, true)) ++n;
  return n;
}

TEST(CountBlackKingSecondRingSquares, AgreesWithTheAttacksOfWhite) {
  TRandomPositions positions(0x2118);
  TRootBoard board;
  for (int i = 0; i < 3000; ++i) {
    const std::string fen = positions.Next(*board.get(), i % 2 == 0);
    ASSERT_EQ(CountBlackKingSecondRingSquares(board.get()), BruteSecondRing(*board.get())) << fen;
  }
  // In the corner at most five squares are looked at.
  TRootBoard corner("7k/8/8/8/8/8/8/K7 w");
  ASSERT_TRUE(corner.IsSetUp());
  EXPECT_EQ(CountBlackKingSecondRingSquares(corner.get()), 5);
}

TEST(CountWhiteAttacksOnBlackKingZone, SumsOverTheNeighbours) {
  // The king's own square is skipped: the e1 rook counts on e7, the a7 rook
  // on d7, e7 and f7.
  TRootBoard b("4k3/R7/8/8/8/8/8/K3R3 w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_EQ(CountWhiteAttacksOnBlackKingZone(b.get()), 4);
  EXPECT_EQ(CountWhiteExchangeAttacksOnBlackKingZone(b.get()), 4);
}

TEST(AreCommonNeighboursGuardedByWhite, EveryCommonSquareNeedsAGuard) {
  // Common neighbours of c3 and e3: d2, d3, d4.
  TRootBoard b("7k/8/8/8/8/8/8/K2R4 w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_TRUE(AreCommonNeighboursGuardedByWhite(b.get(), 2, 2, 4, 2));
  TRootBoard gap("7k/8/8/8/8/8/8/K7 w");
  ASSERT_TRUE(gap.IsSetUp());
  EXPECT_FALSE(AreCommonNeighboursGuardedByWhite(gap.get(), 2, 2, 4, 2));
  // Squares at king distance 3 have no common neighbour.
  EXPECT_TRUE(AreCommonNeighboursGuardedByWhite(gap.get(), 2, 2, 5, 2));
}

TEST(CountWeaklyGuardedSquaresOnRay, CountsThroughMenUpToTheEdge) {
  // From a1 along the first rank: b1..h1. The c1 square holds a White man
  // (counted all the same); the e8 rook guards e1.
  TRootBoard b("4r2k/8/8/8/8/8/5P2/K1N5 w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_EQ(CountWeaklyGuardedSquaresOnRay(b.get(), 0, 0, 1, 0), 6);
  // Squares guarded only by an undefended Black pawn count; a defended one stops them.
  TRootBoard pawn("7k/8/8/8/8/8/3p4/K7 w");
  ASSERT_TRUE(pawn.IsSetUp());
  EXPECT_EQ(CountWeaklyGuardedSquaresOnRay(pawn.get(), 0, 0, 1, 0), 7);
  TRootBoard defended("7k/8/8/8/8/4p3/3p4/K7 w");
  ASSERT_TRUE(defended.IsSetUp());
  EXPECT_EQ(CountWeaklyGuardedSquaresOnRay(defended.get(), 0, 0, 1, 0), 5);
  // A first step off the board: 0.
  EXPECT_EQ(CountWeaklyGuardedSquaresOnRay(b.get(), 0, 0, -1, 0), 0);
}

TEST(IsSquareFarAlongBlackKingEdge, EdgeDecidesFilesOrRanks) {
  TRootBoard middle("8/8/8/4k3/8/8/8/K7 w");
  ASSERT_TRUE(middle.IsSetUp());
  EXPECT_EQ(IsSquareFarAlongBlackKingEdge(middle.get(), Sq("a8")), 255);
  // On the h-file ranks count.
  TRootBoard hfile("8/8/8/7k/8/8/8/K7 w");
  ASSERT_TRUE(hfile.IsSetUp());
  EXPECT_EQ(IsSquareFarAlongBlackKingEdge(hfile.get(), Sq("h1")), 1);
  EXPECT_EQ(IsSquareFarAlongBlackKingEdge(hfile.get(), Sq("a3")), 0);
  // A corner belongs to no one edge.
  TRootBoard corner("7k/8/8/8/8/8/8/K7 w");
  ASSERT_TRUE(corner.IsSetUp());
  EXPECT_EQ(IsSquareFarAlongBlackKingEdge(corner.get(), Sq("h1")), 255);
  // One step off the h-file edge the ranks count still.
  TRootBoard nextToEdge("8/8/8/6k1/8/8/8/K7 w");
  ASSERT_TRUE(nextToEdge.IsSetUp());
  EXPECT_EQ(IsSquareFarAlongBlackKingEdge(nextToEdge.get(), Sq("g1")), 1);
  EXPECT_EQ(IsSquareFarAlongBlackKingEdge(nextToEdge.get(), Sq("a6")), 0);
  // On g7 the king stands next to two edges: none.
  TRootBoard bothEdges("8/6k1/8/8/8/8/8/K7 w");
  ASSERT_TRUE(bothEdges.IsSetUp());
  EXPECT_EQ(IsSquareFarAlongBlackKingEdge(bothEdges.get(), Sq("a1")), 255);
}

TEST(IsRectangleAttackedByWhiteWithoutMan, LiftsTheManForTheScan) {
  // The a1 rook's first rank, with the c1 knight in the way lifted.
  TRootBoard b("7k/8/8/8/8/8/8/R1N4K w");
  ASSERT_TRUE(b.IsSetUp());
  const TChessboard before = *b.get();
  EXPECT_TRUE(IsRectangleAttackedByWhiteWithoutMan(b.get(), 3, 4, 0, Sq("c1")));
  EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0);
  // An empty range looks at nothing.
  EXPECT_FALSE(IsRectangleAttackedByWhiteWithoutMan(b.get(), 4, 3, 0, Sq("c1")));
  EXPECT_FALSE(IsRectangleAttackedByWhiteWithoutMan(b.get(), 0, 7, -1, Sq("c1")));
}

TEST(HasBlackPawnNextToKingWithSafeMove, PawnsBesideTheKing) {
  TRootBoard free("7k/6p1/8/8/8/8/8/K7 b");
  ASSERT_TRUE(free.IsSetUp());
  EXPECT_TRUE(HasBlackPawnNextToKingWithSafeMove(free.get()));
  TRootBoard blocked("7k/6p1/6P1/8/8/8/8/K7 b");
  ASSERT_TRUE(blocked.IsSetUp());
  EXPECT_FALSE(HasBlackPawnNextToKingWithSafeMove(blocked.get()));
  // A free pawn that is not next to the king does not count.
  TRootBoard away("7k/8/8/8/8/2p5/8/K7 b");
  ASSERT_TRUE(away.IsSetUp());
  EXPECT_FALSE(HasBlackPawnNextToKingWithSafeMove(away.get()));
}

TEST(IsDynamicBlockedFigureNearSquareUnguarded, ListedDynamicSquaresOnly) {
  TRootBoard b("7k/8/8/8/8/2n5/8/K7 w");
  ASSERT_TRUE(b.IsSetUp());
  auto& state = b->m_pSearchContext->m_State;
  state->m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount = 1;
  b->m_ucKeptBlockedSquares[0] = static_cast<std::uint8_t>(Sq("c3"));
  state->m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[0] = static_cast<std::uint8_t>(Sq("c3"));
  state->m_HeuristicLine.m_KeptSelection.m_DynamicKeptBlockedList.Clear();
  EXPECT_FALSE(IsDynamicBlockedFigureNearSquareUnguarded(b.get(), Sq("d4")));
  state->m_HeuristicLine.m_KeptSelection.m_DynamicKeptBlockedList.Add(static_cast<std::uint8_t>(Sq("c3")));
  EXPECT_TRUE(IsDynamicBlockedFigureNearSquareUnguarded(b.get(), Sq("d4")));
  EXPECT_FALSE(IsDynamicBlockedFigureNearSquareUnguarded(b.get(), Sq("e5")));  // not next to it
  // Guarded by a Black man: not unguarded.
  TRootBoard guarded("7k/8/8/8/3p4/2n5/8/K7 w");
  ASSERT_TRUE(guarded.IsSetUp());
  auto& st = guarded->m_pSearchContext->m_State;
  st->m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount = 1;
  guarded->m_ucKeptBlockedSquares[0] = static_cast<std::uint8_t>(Sq("c3"));
  st->m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[0] = static_cast<std::uint8_t>(Sq("c3"));
  st->m_HeuristicLine.m_KeptSelection.m_DynamicKeptBlockedList.Clear();
  st->m_HeuristicLine.m_KeptSelection.m_DynamicKeptBlockedList.Add(static_cast<std::uint8_t>(Sq("c3")));
  EXPECT_FALSE(IsDynamicBlockedFigureNearSquareUnguarded(guarded.get(), Sq("d4")));
}

TEST(CanAttackBlackFigureBesideKingViaFile, TableOfWalks) {
  const struct {
    const char* fen;
    const char* square;
    bool expected;
  } rows[] = {
      // The a1 rook goes up to a7 and looks along the seventh rank at the
      // f7 knight next to the g8 king.
      {"6k1/5n2/8/8/8/8/8/R6K w", "a1", true},
      // A Black pawn next to the king is not a figure.
      {"6k1/5p2/8/8/8/8/8/R6K w", "a1", false},
      // A man in the way along the rank ends that walk.
      {"6k1/1p3n2/8/8/8/8/8/R6K w", "a1", false},
      // A man in the way up the file ends the file walk.
      {"6k1/5n2/8/8/8/8/p7/R6K w", "a1", false},
      // A square a Black man can take on is no stop: a7 is guarded by the a8 rook.
      {"r5k1/5n2/8/8/8/8/8/R6K w", "a1", false},
      // Within one file of the king, or on its rank: nothing.
      {"6k1/5n2/8/8/8/8/8/5R1K w", "f1", false},
      {"R5k1/5n2/8/8/8/8/8/7K w", "a8", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CanAttackBlackFigureBesideKingViaFile(b.get(), Sq(row.square)), row.expected) << row.fen;
  }
}

TEST(CanBishopStepToInnerSquare, EdgesAndPins) {
  const struct {
    const char* fen;
    const char* square;
    bool expected;
  } rows[] = {
      // b2: of a1, a3, c1, c3 only c3 is off the edges.
      {"7k/8/8/8/8/8/1B6/K7 w", "b2", true},
      {"7k/8/8/8/8/2P5/1B6/K7 w", "b2", false},
      // A bishop on a4 with its king on e8 is never pin-tested (Black side).
      {"4k3/8/8/8/b7/8/8/K7 b", "a4", true},
      // Pinned along the b-file: no diagonal step stays on the pin line.
      {"1r5k/8/8/8/8/8/1B6/1K6 w", "b2", false},
      // Pinned on the diagonal: the step along it counts.
      {"7k/8/8/4q3/8/2B5/8/K7 w", "c3", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CanBishopStepToInnerSquare(b.get(), Sq(row.square)), row.expected) << row.fen;
  }
}

}  // namespace
