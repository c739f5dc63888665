// The scorer's shared capture, winnability and pin tests on real positions.

#include "predicates/man_capture_tests.h"

#include <gtest/gtest.h>

#include <cstring>

#include "board/special_heuristic_bits.h"
#include "move_test_helpers.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

TEST(ManCaptureTests, WhiteTakesBlackMan) {
  const struct {
    const char* fen;
    const char* move;  // played by hand first, "" for none
    const char* square;
    bool expected;
  } rows[] = {
      // En passant after the double step, even with no White man attacking e5.
      {"4k3/4p3/8/3P4/8/8/8/4K3 b", "e7e5", "e5", true},
      // The same capture would open the fifth rank to the rook on h5.
      {"4k3/4p3/8/K2P3r/8/8/8/8 b", "e7e5", "e5", false},
      // In check from the rook on e8 only the king's capture counts.
      {"4r1k1/8/5b2/8/6N1/8/3n4/4K3 w", "", "d2", true},
      {"4r1k1/8/5b2/8/6N1/8/3n4/4K3 w", "", "f6", false},
      // The king may not take a man the rook behind guards.
      {"3rk3/8/8/8/8/8/3n4/4K3 w", "", "d2", false},
      // A White knight pinned on the e-file does not take.
      {"4k3/8/4r3/8/2b5/4N3/8/4K3 w", "", "c4", false},
      {"4k3/8/8/8/2b5/4N3/8/4K3 w", "", "c4", true},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    TChessboard* b = *row.move ? PlayLineByHand(root.get(), {row.move}) : root.get();
    const TChessboard before = *b;
    EXPECT_EQ(IsManCapturableByWhite(b, Sq(row.square)), row.expected) << row.fen << " " << row.square;
    EXPECT_EQ(0, std::memcmp(before.m_ucSquares, b->m_ucSquares, 64));
  }
}

TEST(ManCaptureTests, BlackTakesWhiteMan) {
  const struct {
    const char* fen;
    const char* move;
    const char* square;
    bool expected;
  } rows[] = {
      // En passant of the pawn that has just stepped e2-e4.
      {"4k3/8/8/8/3p4/8/4P3/4K3 w", "e2e4", "e4", true},
      // The Black king takes an unguarded man beside it, not a guarded one.
      {"8/8/8/8/8/3k4/3N4/K7 b", "", "d2", true},
      {"8/8/8/8/8/3k4/3N4/K2R4 b", "", "d2", false},
      // In check from the knight on c2 the bishop on g1 may not take the
      // rook; the king may when no White man guards it.
      {"8/8/8/8/7B/4k3/2N2R2/K5b1 b", "", "f2", false},
      {"8/8/8/8/8/4k3/2N2R2/K5b1 b", "", "f2", true},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    TChessboard* b = *row.move ? PlayLineByHand(root.get(), {row.move}) : root.get();
    EXPECT_EQ(IsManCapturableByBlack(b, Sq(row.square)), row.expected) << row.fen << " " << row.square;
  }
}

TEST(ManCaptureTests, WinnableBlackMen) {
  const struct {
    const char* fen;
    const char* square;
    std::uint32_t heuristics;
    bool expected;
  } rows[] = {
      // An undefended knight attacked by a bishop, but only rooks count
      // under the sweeping-rook heuristic.
      {"6k1/8/8/3n4/8/1B6/8/6K1 w", "d5", 0, true},
      {"6k1/8/8/3n4/8/1B6/8/6K1 w", "d5", SH_SWEEPINGWHITEROOK, false},
      // A rook attacked by a rook and defended by a pawn is not won; by a
      // cheaper knight it is.
      {"6k1/8/4p3/3r4/8/8/8/3R2K1 w", "d5", 0, false},
      {"6k1/8/4p3/3r4/8/4N3/8/6K1 w", "d5", 0, true},
      // One attacker and the Black king beside the man: not won; a second
      // attacker, even behind the first, wins it.
      {"8/8/3k4/3r4/8/8/8/3R2K1 w", "d5", 0, false},
      {"8/8/3k4/3r4/8/8/3R4/3R2K1 w", "d5", 0, true},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    root->m_uiSpecialHeuristics = row.heuristics;
    EXPECT_EQ(IsManWinnableByWhite(root.get(), Sq(row.square)), row.expected) << row.fen << " " << row.square;
  }
}

TEST(ManCaptureTests, KeepRookMovesOnlyKeepsOrderAndMarks) {
  TRootBoard root("6k1/8/8/3n4/8/1B6/8/3R1RK1 w");
  std::uint8_t list[] = {static_cast<std::uint8_t>(Sq("b3")), static_cast<std::uint8_t>(Sq("d1") + 64),
                         static_cast<std::uint8_t>(Sq("f1") + 128)};
  std::uint8_t count = 3;
  KeepRookMovesOnly(root.get(), list, count, WHITE_ROOK);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[0], Sq("d1") + 64);
  EXPECT_EQ(list[1], Sq("f1") + 128);
}

TEST(ManCaptureTests, PinsOffTheLine) {
  const struct {
    const char* fen;
    const char* man;
    const char* toward;
    bool expected;
  } rows[] = {
      // A knight pinned on the e-file; a rook pinned there may move along it.
      {"4k3/8/4n3/8/8/8/8/4R1K1 b", "e6", "d4", true},
      {"4k3/8/4r3/8/8/8/8/4R1K1 b", "e6", "e3", false},
      // Pinned along the a-file with the king on the edge: the edge pre-test
      // lets the pin through.
      {"k7/8/8/r7/8/8/8/R5K1 b", "a5", "c5", true},
      // Nothing behind: no pin.
      {"4k3/8/4n3/8/8/8/8/6K1 b", "e6", "d4", false},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    EXPECT_EQ(IsBlackManPinnedOffLine(root.get(), Sq(row.man), Sq(row.toward)), row.expected) << row.fen;
  }
  // The White twin: a bishop pinned on the h-file by a queen, a rook pinned
  // on the first rank, free to move along it only.
  TRootBoard white("7q/8/8/8/7B/8/8/k3r1RK w");
  ASSERT_TRUE(white.IsSetUp());
  EXPECT_TRUE(IsWhiteManPinnedOffLine(white.get(), Sq("h4"), Sq("g5")));
  EXPECT_FALSE(IsWhiteManPinnedOffLine(white.get(), Sq("g1"), Sq("f1")));
  EXPECT_TRUE(IsWhiteManPinnedOffLine(white.get(), Sq("g1"), Sq("g2")));
}

}  // namespace
