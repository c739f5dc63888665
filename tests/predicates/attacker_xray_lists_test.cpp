#include <gtest/gtest.h>

#include <vector>

#include "move_test_helpers.h"
#include "predicates/attacker_xray_lists.h"
#include "predicates/en_prise.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

std::vector<int> Entries(const TAttackerList& list, int count) { return {list, list + count}; }

constexpr int X = ATTACKER_BEHIND;
constexpr int P = ATTACKER_PINNED;

TEST(AttackerXRayListTests, WhiteListsInOrderWithMarks) {
  const struct {
    const char* fen;
    const char* target;
    std::vector<int> expected;
  } rows[] = {
      // A queen behind a bishop on one diagonal: the bishop plain, the queen behind it.
      {"4k3/8/8/8/3p4/8/1B6/Q3K3 w", "d4", {Sq("b2"), Sq("a1") | X}},
      // A bishop behind an attacking pawn follows that pawn at once.
      {"4k3/8/8/3p4/2P5/1B6/8/4K3 w", "d5", {Sq("c4"), Sq("b3") | X}},
      // Without a White rook or queen no line is walked: the rook-like
      // neighbours (king, pawn) are never listed.
      {"4k3/8/8/3p4/3P4/8/8/3K4 w", "d5", {}},
      // Knights, then diagonals, then lines; a pinned man carries +64.
      {"4k3/8/8/3p4/8/2N5/8/r2RK3 w", "d5", {Sq("c3"), Sq("d1") | P}},
      {"4k3/8/8/b2p4/8/2N5/8/3RK3 w", "d5", {Sq("c3") | P, Sq("d1")}},
      // Two rooks on one file: the second behind the first.
      {"4k3/8/8/3p4/8/8/3R4/3RK3 w", "d5", {Sq("d2"), Sq("d1") | X}},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TAttackerList list;
    const int n = ListWhiteAttackersWithXRays(b.get(), FileOf(Sq(row.target)), RankOf(Sq(row.target)), list);
    EXPECT_EQ(Entries(list, n), row.expected) << row.fen;
  }
}

TEST(AttackerXRayListTests, BlackListsMirrorTheWhiteOnes) {
  const struct {
    const char* fen;
    const char* target;
    std::vector<int> expected;
  } rows[] = {
      {"q3k3/1b6/8/3P4/8/8/8/4K3 w", "d5", {Sq("b7"), Sq("a8") | X}},
      {"4k3/8/1b6/2p5/3P4/8/8/4K3 w", "d4", {Sq("c5"), Sq("b6") | X}},
      // The king is never listed; a rook behind a rook.
      {"3rk3/3r4/8/3P4/8/8/8/4K3 w", "d5", {Sq("d7"), Sq("d8") | X}},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TAttackerList list;
    const int n = ListBlackAttackersWithXRays(b.get(), FileOf(Sq(row.target)), RankOf(Sq(row.target)), list);
    EXPECT_EQ(Entries(list, n), row.expected) << row.fen;
  }
}

TEST(AttackerXRayListTests, LastMovedWhitePieceEnPrise) {
  const struct {
    const char* fen;  // White to move
    const char* move;
    bool expected;
  } rows[] = {
      // A knight that took a queen is never en prise, whatever attacks it.
      {"4k3/8/8/3q4/1p6/2N5/8/4K3 w", "c3d5", false},
      // A knight attacked by a pawn is.
      {"4k3/8/2p5/8/8/2N5/8/4K3 w", "c3d5", true},
      // Guarded only by its king and attacked once: held.
      {"4k3/8/8/8/2q5/8/8/3K2N1 w", "g1e2", false},
      // Attacked by the Black king alone: held when guarded, lost when not.
      {"8/8/8/3k4/8/8/8/2R1K3 w", "c1c4", true},
      {"8/8/8/3k4/8/1B6/8/2R1K3 w", "c1c4", false},
      // A cheaper attacker wins it.
      {"4k3/5b2/8/8/r7/8/2R5/4K3 w", "c2c4", true},
      // Two rooks against one guard: held by a cheaper guard, lost to the
      // exchange when the only guard is dearer than the attackers.
      {"2r1k3/8/8/8/r7/8/1NR5/4K3 w", "c2c4", false},
      {"2r1k3/8/8/8/r7/8/2R5/2Q1K3 w", "c2c4", true},
      // The king stepping next to the Black king is not asked about.
      {"8/8/8/3k4/8/2K5/8/8 w", "c3c4", false},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    const TChessboard* b = PlayLineByHand(root.get(), {row.move});
    EXPECT_EQ(IsLastMovedWhitePieceEnPrise(b), row.expected) << row.fen << " " << row.move;
  }
}

}  // namespace
