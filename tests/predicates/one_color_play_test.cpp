#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "board/knight_tables.h"
#include "move_test_helpers.h"
#include "predicates/one_color_play.h"

namespace {

using movetest::Sq;
using movetest::SquareName;
using movetest::TRootBoard;

std::set<std::string> Names(const TKnightSquaresNextToKing& list) {
  std::set<std::string> names;
  for (int i = 0; i < list.m_ucCount; ++i)
    names.insert(SquareName(SquareAt(list.m_ucSquares[i][0], list.m_ucSquares[i][1])));
  return names;
}

TEST(OneColorPlay, KnightSquaresNextToTheKing) {
  const struct {
    const char* knight;
    const char* king;
    std::set<std::string> squares;
  } rows[] = {
      {"e5", "e4", {"d3", "f3"}},                              // s = 1 on the file
      {"d4", "e4", {"f3", "f5"}},                              // s = 1 on the rank
      {"e6", "e4", {"d4", "f4"}},                              // s = 2 on the file
      {"c4", "e4", {"e3", "e5"}},                              // s = 2 on the rank
      {"f5", "e4", {"e3", "d4"}},                              // s = 2 diagonally next to the king
      {"d3", "e4", {"e5", "f4"}}, {"e7", "e4", {"d5", "f5"}},  // s = 3 on the file
      {"b4", "e4", {"d3", "d5"}},                              // s = 3: three files away on the rank
      {"g6", "e4", {"e5", "f4"}},                              // s = 4, two and two
      {"f7", "e4", {"e5"}},                                    // s = 4, one and three
      {"h5", "e4", {"f4"}},                                    // s = 4, three and one
      {"g7", "e4", {"f5"}},                                    // s = 5
      {"h7", "e4", {}},                                        // three and three: too far
      {"e8", "e4", {}},                                        // four ranks away
      {"b1", "a1", {}},                                        // both squares lie off the board
  };
  for (const auto& row : rows)
    EXPECT_EQ(Names(ListKnightSquaresNextToKing(Sq(row.knight), Sq(row.king))), row.squares)
        << row.knight << " " << row.king;
}

// Every listed square lies next to the king and is a knight's jump away from
// the knight (a knight giving check aside).
TEST(OneColorPlay, KnightSquaresAreOneJumpAway) {
  for (int knight = 0; knight < 64; ++knight)
    for (int king = 0; king < 64; ++king) {
      if (IsKnightJump(knight, king)) continue;
      const TKnightSquaresNextToKing list = ListKnightSquaresNextToKing(knight, king);
      for (int i = 0; i < list.m_ucCount; ++i) {
        const int s = SquareAt(list.m_ucSquares[i][0], list.m_ucSquares[i][1]);
        EXPECT_EQ(KingDistance(s, king), 1) << SquareName(knight) << " " << SquareName(king);
        EXPECT_TRUE(IsKnightJump(knight, s)) << SquareName(knight) << " " << SquareName(king);
      }
    }
}

TEST(OneColorPlay, KnightsPrecondition) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      {"8/8/8/8/4k3/8/8/4K3 w", true},
      // Three files away on the king's rank: d3 and d5.
      {"8/8/8/8/1N2k3/8/8/4K3 w", true},
      // d3 holds a Black rook, d5 is covered twice (knight and the d8 rook).
      {"3R4/8/8/8/1N2k3/3r4/8/4K3 w", false},
      // A Black bishop on d3 does not spoil it.
      {"8/8/8/8/1N2k3/3b4/8/4K3 w", true},
      // Too far.
      {"8/8/8/8/4k3/8/8/N3K3 w", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(IsOneColorPlayPossibleForKnights(b.get()), row.expected) << row.fen;
  }
  // Invalid White lists: false.
  TRootBoard b("8/8/8/8/1N2k3/8/8/4K3 w");
  b->m_bWhiteListsValid = false;
  EXPECT_FALSE(IsOneColorPlayPossibleForKnights(b.get()));
}

TEST(OneColorPlay, PawnsPrecondition) {
  const struct {
    const char* fen;
    int colour;
    bool expected;
  } rows[] = {
      {"8/8/8/8/4k3/8/8/4K3 w", 0, true},
      {"8/8/8/8/4k3/8/8/4K3 w", 1, true},
      // A White pawn on e2 (colour 1) with nothing in front fails; on e3
      // (colour 0) it does not.
      {"4k3/8/8/8/8/8/4P3/4K3 w", 1, false},
      {"4k3/8/8/8/8/4P3/8/4K3 w", 0, true},
      {"4k3/8/8/8/8/4P3/8/4K3 w", 1, false},  // on the other colour
      // A Black pawn on d5 (colour 1) fails colour 1; for colour 0 the
      // square below must be White's and not Black's.
      {"4k3/8/8/3p4/8/8/8/4K3 w", 1, false},
      {"4k3/8/8/3p4/8/8/8/4K3 w", 0, false},
      {"4k3/8/8/3p4/8/2P5/8/4K3 w", 0, true},
      // A Black pawn that can take a White man fails.
      {"4k3/8/8/3p4/4N3/2P5/8/4K3 w", 0, false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(IsOneColorPlayPossibleForBlackPawns(b.get(), row.colour), row.expected) << row.fen << " " << row.colour;
  }
}

TEST(OneColorPlay, BlackBishopNextToItsKing) {
  // Two squares from its king: passes at once.
  TRootBoard far("8/8/8/2b5/4k3/8/8/4K3 w");
  EXPECT_EQ(IsOneColorPlayPossibleForBlackBishop(far.get(), Sq("c5")), 1);
  // Next to its king and attacked: passes only on the other colour than the
  // king's square (e4 is colour 1; d5 colour 1, d4 colour 0).
  TRootBoard sameColour("8/8/8/3b4/4k3/8/8/3RK3 w");
  EXPECT_EQ(IsOneColorPlayPossibleForBlackBishop(sameColour.get(), Sq("d5")), 0);
  TRootBoard otherColour("8/8/8/8/3bk3/8/8/3RK3 w");
  EXPECT_EQ(IsOneColorPlayPossibleForBlackBishop(otherColour.get(), Sq("d4")), 1);
  // Not attacked: 0.
  TRootBoard quiet("8/8/8/8/3bk3/8/8/4K3 w");
  EXPECT_EQ(IsOneColorPlayPossibleForBlackBishop(quiet.get(), Sq("d4")), 0);
}

}  // namespace
