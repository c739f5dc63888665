#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "move_test_helpers.h"
#include "predicates/safe_white_captures.h"
#include "random_positions.h"

namespace {

using movetest::ParseMove;
using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::SquareName;
using movetest::TRootBoard;

std::vector<std::string> Takers(TChessboard* board, const char* target) {
  TAttackerList out;
  const TChessboard before = *board;
  const int n = ListWhiteMenReachingSquare(board, FileOf(Sq(target)), RankOf(Sq(target)), out);
  EXPECT_EQ(std::memcmp(before.m_ucSquares, board->m_ucSquares, 64), 0) << "lifted squares are put back";
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back(SquareName(out[i]));
  return names;
}

using TNames = std::vector<std::string>;

TEST(SafeWhiteCaptures, MenThatTakeWithoutBeingTakenBack) {
  const struct {
    const char* fen;
    const char* target;
    TNames takers;
  } rows[] = {
      // The king takes an unguarded man next to it, not a guarded one.
      {"k7/8/8/8/8/8/3n4/4K3 w", "d2", {"e1"}},
      {"8/8/8/8/8/2k5/3n4/4K3 w", "d2", {}},
      // Next to the Black king nothing takes without a discovered check,
      // however well White guards the square.
      {"8/8/4k3/3n4/2P5/8/8/3RK3 w", "d5", {}},
      // The knight's capture opens the rook's file onto the king: kept, though
      // the queen would take back.
      {"3qk3/8/3b4/8/4N3/8/8/4R1K1 w", "d6", {"e4"}},
      {"3qk3/8/3b4/8/4N3/8/8/6K1 w", "d6", {}},
      // Unpinned attackers first, in list order, then the king.
      {"k7/8/8/8/8/3n4/2P1K3/8 w", "d3", {"c2", "e2"}},
      // In double check only the king may take.
      {"4r2k/8/8/8/8/1N6/3p4/4K3 w", "d2", {"e1"}},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(Takers(b.get(), row.target), row.takers) << row.fen;
  }
}

TEST(SafeWhiteCaptures, FirstManThatTakesSafely) {
  const struct {
    const char* fen;
    const char* target;
    const char* first;  // "" none
  } rows[] = {
      {"k7/8/8/8/8/3n4/2P1K3/8 w", "d3", "c2"},
      {"8/8/8/8/8/2k5/3n4/4K3 w", "d2", ""},
      {"3qk3/8/3b4/8/4N3/8/8/4R1K1 w", "d6", "e4"},
      {"3qk3/8/3b4/8/4N3/8/8/6K1 w", "d6", ""},
      {"4r2k/8/8/8/8/1N6/3p4/4K3 w", "d2", "e1"},
      // Two Black pawns side by side: the rook on h1 reaches neither.
      {"K5k1/8/8/8/8/8/1pp5/7R w", "c2", ""},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    std::uint8_t out[ATTACKER_LIST_CAPACITY] = {};
    const bool found = CanWhiteReachSquare(b.get(), FileOf(Sq(row.target)), RankOf(Sq(row.target)), out);
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << row.fen;
    EXPECT_EQ(found ? SquareName(out[0]) : std::string(), row.first) << row.fen;
  }
}

// Both forms are one test: on any position the first-hit answer is the head
// of the full list.
TEST(SafeWhiteCaptures, FirstHitIsTheHeadOfTheList) {
  TRandomPositions positions(0x5afe);
  for (int i = 0; i < 300; ++i) {
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), true);
    for (int s = 0; s < 64; ++s) {
      if (!IsBlack(b->m_ucSquares[s]) || b->m_ucSquares[s] == BLACK_KING) continue;
      TAttackerList list, first;
      const int n = ListWhiteMenReachingSquare(b.get(), FileOf(s), RankOf(s), list);
      const bool found = CanWhiteReachSquare(b.get(), FileOf(s), RankOf(s), first);
      ASSERT_EQ(found, n > 0) << fen << " " << SquareName(s);
      if (found) {
        EXPECT_EQ(first[0], list[0]) << fen << " " << SquareName(s);
      }
    }
  }
}

TEST(SafeWhiteCaptures, EnPassantRightAfterTheDoubleStep) {
  TRootBoard root("k7/3p4/8/4P3/8/8/8/4K3 b");
  ASSERT_TRUE(root.IsSetUp());
  EXPECT_EQ(Takers(PlayLineByHand(root.get(), {"d7d5"}), "d5"), TNames{"e5"});
  // Where the pawn lands decides: the c8 knight guards d6, not d5.
  TRootBoard guarded("k1n5/3p4/8/4P3/8/8/8/4K3 b");
  ASSERT_TRUE(guarded.IsSetUp());
  EXPECT_EQ(Takers(PlayLineByHand(guarded.get(), {"d7d5"}), "d5"), TNames{});
  // Not after a single step.
  TRootBoard late("k7/8/3p4/4P3/8/8/8/4K3 b");
  ASSERT_TRUE(late.IsSetUp());
  EXPECT_EQ(Takers(PlayLineByHand(late.get(), {"d6d5"}), "d5"), TNames{});
}

TEST(SafeWhiteCaptures, EnPassantThatUncoversCheck) {
  const struct {
    const char* fen;
    const char* capture;
    bool check;
  } rows[] = {
      // Both pawns leave the king's rank.
      {"8/8/8/k2pP2R/8/8/8/4K3 w", "e5d6", true},
      {"8/8/8/k2pP3/8/8/8/4K3 w", "e5d6", false},
      // The captured pawn shielded the king's diagonal.
      {"k7/8/8/3pP3/8/8/6B1/4K3 w", "e5d6", true},
      // The capturing pawn leaves the king's file.
      {"4k3/8/8/3pP3/8/8/8/4RK2 w", "e5d6", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    EXPECT_EQ(DoesWhiteEnPassantUncoverCheck(b.get(), ParseMove(row.capture)), row.check) << row.fen;
    EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, 64), 0) << row.fen;
  }
}

}  // namespace
