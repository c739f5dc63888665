// The line-escape probes of the heuristic choice on positions whose answer
// shows on the board.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "heuristics/common/line_escape_probes.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

constexpr int kEscapePlies = 8;

TEST(LineEscapeProbes, ManOnClearLinesToKingAndSquare) {
  const struct {
    const char* fen;
    const char* man;
    const char* target;
    bool clear;
  } rows[] = {
      {"4k3/8/8/8/8/8/3B4/4K3 w", "d2", "a5", true},
      {"4k3/8/8/8/1p6/8/3B4/4K3 w", "d2", "a5", false},  // b4 blocks the way to a5
      {"4k3/8/8/8/8/8/3B4/4K3 w", "d2", "e5", false},    // no common line
      {"4k3/8/8/8/8/8/3B4/2N1K3 w", "d2", "g5", true},   // the knight stands off the d2-e1 line
      {"4k3/8/8/8/8/8/3B4/K7 w", "d2", "a5", false},     // its king shares no line with d2
      {"4k3/8/8/4r3/8/8/8/K7 b", "e5", "e2", true},      // a Black man and its own king
      {"4k3/4p3/8/4r3/8/8/8/K7 b", "e5", "e2", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, kEscapePlies);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(IsManOnClearLinesToKingAndSquare(b.get(), Sq(row.man), Sq(row.target)), row.clear)
        << row.fen << " " << row.man << "-" << row.target;
  }
}

TEST(LineEscapeProbes, CheapestLegalAttacker) {
  TRootBoard b("4k3/8/8/8/8/8/3B4/4K2R w", kEscapePlies);
  const std::uint8_t bishop = static_cast<std::uint8_t>(Sq("d2"));
  const std::uint8_t rook = static_cast<std::uint8_t>(Sq("h1"));
  // A pinned bishop counts only toward a target it reaches on clear lines.
  const TAttackerList pinned = {static_cast<std::uint8_t>(bishop | ATTACKER_PINNED), rook};
  EXPECT_EQ(FindCheapestLegalAttacker(b.get(), 2, pinned, -1), rook);
  EXPECT_EQ(FindCheapestLegalAttacker(b.get(), 2, pinned, Sq("a5")), bishop);
  EXPECT_EQ(FindCheapestLegalAttacker(b.get(), 2, pinned, Sq("e5")), rook);
  // A man behind another never counts; nothing eligible: 255.
  const TAttackerList behind = {static_cast<std::uint8_t>(bishop | ATTACKER_BEHIND)};
  EXPECT_EQ(FindCheapestLegalAttacker(b.get(), 1, behind, Sq("a5")), NO_SQUARE);
  // The cheapest wins wherever it stands in the list.
  const TAttackerList both = {rook, static_cast<std::uint8_t>(Sq("e1")), bishop};
  EXPECT_EQ(FindCheapestLegalAttacker(b.get(), 3, both, -1), bishop);
}

TEST(LineEscapeProbes, SafeSquaresOnTheLines) {
  // A White rook on the rank answers at once; the recorded list is kept.
  TRootBoard rook("7k/8/8/8/8/8/8/r1R1K3 b", kEscapePlies);
  TShortSquareList recorded{};
  recorded.Add(static_cast<std::uint8_t>(Sq("h1")));
  std::uint8_t only = 9;
  EXPECT_TRUE(HasSafeSquareOnLines(rook.get(), Sq("a1"), Sq("a1"), &only, &recorded));
  EXPECT_EQ(recorded.m_ucCount, 1);
  // Hemmed in by its own men: no line leads anywhere.
  TRootBoard buried("rn5k/p7/8/8/8/8/8/4K3 b", kEscapePlies);
  EXPECT_FALSE(HasSafeSquareOnLines(buried.get(), Sq("a8"), Sq("a8"), &only, &recorded));
}

TEST(LineEscapeProbes, TrappedAndFreeRooks) {
  // Walled in by its own pawn and knight the rook has no escape.
  TRootBoard buried("rn5k/p7/8/8/8/8/8/4K3 b", kEscapePlies);
  TShortSquareList visited{}, excluded{}, recorded{}, further{};
  EXPECT_TRUE(ProbeLineAttack(buried.get(), Sq("a8"), &visited, &excluded, &recorded, &further));
  EXPECT_TRUE(visited.Contains(static_cast<std::uint8_t>(Sq("a8"))));
  visited.Clear();
  EXPECT_TRUE(ProbeLineAttackSimple(buried.get(), Sq("a8"), &visited, &excluded));
  // On an open board it runs along its file and its rank.
  TRootBoard open("7k/8/8/8/3r4/8/8/K7 b", kEscapePlies);
  visited.Clear();
  EXPECT_FALSE(ProbeLineAttack(open.get(), Sq("d4"), &visited, &excluded, &recorded, &further));
  visited.Clear();
  EXPECT_FALSE(ProbeLineAttackSimple(open.get(), Sq("d4"), &visited, &excluded));
  // A White pawn guarding the only square beside it: the pawn is recorded.
  TRootBoard pawn("rn5k/8/1P6/8/8/8/8/4K3 b", kEscapePlies);
  recorded.Clear();
  std::uint8_t only = 9;
  EXPECT_FALSE(IsSquareSafeForBlackManRecording(pawn.get(), Sq("a7"), Sq("a8"), &only, &recorded));
  EXPECT_TRUE(recorded.Contains(static_cast<std::uint8_t>(Sq("b6"))));
  EXPECT_EQ(only, 0);
}

TEST(LineEscapeProbes, ARookEscapesThroughAWhiteManItWins) {
  // The rook on a8 behind its pawn on a7 can only take the knight on b8,
  // which the bishop on c7 guards: no escape. Once that bishop is busy
  // elsewhere (excluded) the rook wins the knight and gets out.
  TRootBoard b("rN5k/p1B5/8/8/8/8/8/4K3 b", kEscapePlies);
  ASSERT_TRUE(b.IsSetUp());
  TShortSquareList visited{}, excluded{}, recorded{}, further{};
  EXPECT_TRUE(ProbeLineAttack(b.get(), Sq("a8"), &visited, &excluded, &recorded, &further));
  visited.Clear();
  recorded.Clear();
  excluded.Add(static_cast<std::uint8_t>(Sq("c7")));
  EXPECT_FALSE(ProbeLineAttack(b.get(), Sq("a8"), &visited, &excluded, &recorded, &further));
}

TEST(LineEscapeProbes, RoutinesLeaveTheBoardAsTheyFoundIt) {
  TRandomPositions positions(3131);
  TRandomPositionOptions options;
  options.minMen = 2;
  options.maxMen = 16;
  for (int i = 0; i < 40; ++i) {
    TRootBoard root;
    const std::string fen = positions.Next(*root.get(), i % 2 == 0, options);
    root->m_usPliesLeft = 5;
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, root.get(), sizeof before);
    for (int s = 0; s < 64; ++s) {
      const TFigureCode c = root->m_ucSquares[s];
      if (!IsBlack(c) || c == BLACK_KING) continue;
      TShortSquareList visited{}, excluded{}, recorded{}, further{};
      ProbeLineAttack(root.get(), s, &visited, &excluded, &recorded, &further);
      visited.Clear();
      ProbeLineAttackSimple(root.get(), s, &visited, &excluded);
    }
    EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << fen;
  }
}

}  // namespace
