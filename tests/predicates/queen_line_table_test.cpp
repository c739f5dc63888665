/*
 * Checks the precomputed queen-line data: for a queen and a king square, the squares from which a
 * queen moving along one of its own lines bears on the king's square on an empty board. An index
 * entry addressed by king * 64 + queen holds an offset and a shared-line flag, or marks that there
 * is no record. The offset leads to a count byte followed by that many squares. Some tests pin
 * single entries and totals; the last one rebuilds the content and the offsets of the whole table
 * from board geometry.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "board/figure_codes.h"
#include "move_test_helpers.h"
#include "predicates/queen_line_table.h"

namespace {

using movetest::Sq;

// Together with the element count checked below, this byte size fixes each element at one byte.
static_assert(sizeof(g_QueenLineSquares) == 25924, "the queen-line records take 25,924 bytes");

// Returns the count byte followed by the squares, the direction mark of 64 still on them. The pair
// must have a record, so callers skip QUEEN_LINE_NONE first.
std::vector<int> RecordOf(int queen, int king) {
  const std::uint16_t entry = g_QueenLineIndex[king * 64 + queen];
  std::vector<int> record;
  const int offset = entry & QUEEN_LINE_OFFSET_MASK;
  // The bound is inclusive because the count does not count itself: a count of 7 gives a vector of
  // 8 values.
  for (int i = 0; i <= g_QueenLineSquares[offset]; ++i) record.push_back(g_QueenLineSquares[offset + i]);
  return record;
}

bool Aligned(int a, int b) {
  const int df = FileOf(a) - FileOf(b), dr = RankOf(a) - RankOf(b);
  return df == 0 || dr == 0 || df == dr || df == -dr;
}

TEST(QueenLineTable, TotalLengthAndLongestRecord) {
  EXPECT_EQ(g_QueenLineSquares.size(), 25924u);
  int longest = 0;
  for (int king = 0; king < 64; ++king)
    for (int queen = 0; queen < 64; ++queen) {
      if (g_QueenLineIndex[king * 64 + queen] == QUEEN_LINE_NONE) continue;
      const int offset = g_QueenLineIndex[king * 64 + queen] & QUEEN_LINE_OFFSET_MASK;
      // The byte at the offset is the number of squares, so no record needs to be walked to find
      // the longest.
      longest = std::max<int>(longest, g_QueenLineSquares[offset]);
    }
  EXPECT_EQ(longest, 12);
}

TEST(QueenLineTable, NeighboursAndEqualSquaresHaveNoRecord) {
  // The king comes first in the index: here it stands on b2 and the queen on a1.
  EXPECT_EQ(g_QueenLineIndex[Sq("b2") * 64 + Sq("a1")], QUEEN_LINE_NONE);
  EXPECT_EQ(g_QueenLineIndex[Sq("a1") * 64 + Sq("a1")], QUEEN_LINE_NONE);
  EXPECT_EQ(g_QueenLineIndex[Sq("e4") * 64 + Sq("d5")], QUEEN_LINE_NONE);
  EXPECT_NE(g_QueenLineIndex[Sq("c3") * 64 + Sq("a1")], QUEEN_LINE_NONE);
}

TEST(QueenLineTable, SharedDiagonalLeavesThatDiagonalOut) {
  const std::uint16_t entry = g_QueenLineIndex[Sq("h8") * 64 + Sq("a1")];
  EXPECT_TRUE(entry & QUEEN_LINE_SHARED);
  for (const int square : RecordOf(Sq("a1"), Sq("h8"))) {
    // Masking with 63 drops the direction mark. With the diagonal left out, the empty-board
    // geometry leaves a8 and h1 for this pair.
    const int s = square & 63;
    EXPECT_FALSE(FileOf(s) == RankOf(s) && s != Sq("a1")) << movetest::SquareName(s);
  }
}

TEST(QueenLineTable, QueenOnA1AgainstKingOnC2) {
  EXPECT_FALSE(g_QueenLineIndex[Sq("c2") * 64 + Sq("a1")] & QUEEN_LINE_SHARED);
  // a-file: a2 (second rank), a4 (diagonal c2-a4); first rank: b1, c1, d1;
  // long diagonal: b2 (second rank), c3 (c-file).
  const std::vector<int> expected = {7,        Sq("a2") + 64, Sq("a4"),      Sq("b1") + 64,
                                     Sq("c1"), Sq("d1"),      Sq("b2") + 64, Sq("c3")};
  EXPECT_EQ(RecordOf(Sq("a1"), Sq("c2")), expected);
}

// Every record lists, direction by direction, exactly the squares a queen
// reaches on an empty board that share a line with the king, leaving out the
// queen-king line; records lie in queen-then-king order.
TEST(QueenLineTable, RecordsMatchTheGeometry) {
  // Running sum of the record lengths so far. Queen 0 has no record for kings 0 and 1, so its
  // record for king 2 must start at offset 0.
  int expectedOffset = 0;
  for (int queen = 0; queen < 64; ++queen)
    for (int king = 0; king < 64; ++king) {
      const std::uint16_t entry = g_QueenLineIndex[king * 64 + queen];
      // Distance 0 or 1 covers equal and touching squares. They take up no room, so the running
      // offset stays where it is.
      if (KingDistance(queen, king) <= 1) {
        ASSERT_EQ(entry, QUEEN_LINE_NONE);
        continue;
      }
      ASSERT_EQ(entry & QUEEN_LINE_OFFSET_MASK, expectedOffset);
      ASSERT_EQ((entry & QUEEN_LINE_SHARED) != 0, Aligned(queen, king));
      const std::vector<int> record = RecordOf(queen, king);
      std::set<int> listed;
      int directionStart = -1;
      for (size_t i = 1; i < record.size(); ++i) {
        const int square = record[i] & 63;
        const bool first = (record[i] & 64) != 0;
        if (first) directionStart = square;
        // Fails if the first square of a record lacks the mark of 64, since no direction would
        // have been opened yet.
        ASSERT_GE(directionStart, 0);
        ASSERT_TRUE(Aligned(square, king));
        listed.insert(square);
      }
      std::set<int> expected;
      for (int s = 0; s < 64; ++s) {
        // The king's own square passes these tests only when it lies on a queen line, and then the
        // next condition drops it. That condition is a cross product: queen a1, king h8, square c3
        // gives 2 * 7 on both sides and is left out, while a8 gives 0 against 49 and stays.
        if (s == queen || !Aligned(s, queen) || !Aligned(s, king)) continue;
        // Leave out the queen-king line itself.
        if (Aligned(queen, king) && Aligned(s, king) &&
            (FileOf(s) - FileOf(queen)) * (RankOf(king) - RankOf(queen)) ==
                (RankOf(s) - RankOf(queen)) * (FileOf(king) - FileOf(queen)))
          continue;
        expected.insert(s);
      }
      ASSERT_EQ(listed, expected) << movetest::SquareName(queen) << " " << movetest::SquareName(king);
      // The size includes the count byte, which also takes up a place in the table.
      expectedOffset += static_cast<int>(record.size());
    }
  EXPECT_EQ(expectedOffset, 25924);
}

}  // namespace
