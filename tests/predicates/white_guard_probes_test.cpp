#include <gtest/gtest.h>

#include <set>

#include "brute_force_moves.h"
#include "move_test_helpers.h"
#include "predicates/white_guard_probes.h"
#include "random_positions.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(WhiteGuardProbes, PawnCaptureSource) {
  TRootBoard b("4k3/8/8/8/8/8/2P1P3/4K3 w");
  ASSERT_TRUE(b.IsSetUp());
  TShortSquareList skip{};
  EXPECT_EQ(FindWhitePawnCaptureSource(b.get(), 3, 2, &skip), Sq("c2"));
  skip.Add(Sq("c2"));
  EXPECT_EQ(FindWhitePawnCaptureSource(b.get(), 3, 2, &skip), Sq("e2"));
  skip.Add(Sq("e2"));
  EXPECT_EQ(FindWhitePawnCaptureSource(b.get(), 3, 2, &skip), NO_SQUARE);
  // Pins are not asked: the pawn pinned on its file is still named.
  TRootBoard pinned("4r2k/8/8/8/8/8/4P3/4K3 w");
  EXPECT_EQ(FindWhitePawnCaptureSource(pinned.get(), 3, 2, nullptr), Sq("e2"));
  EXPECT_EQ(FindWhitePawnCaptureSource(pinned.get(), 3, 0, nullptr), NO_SQUARE);
}

TEST(WhiteGuardProbes, BlockedFigureAttacksTheSquare) {
  // The a1 rook is walled in by the a2 pawn and the b1 knight, and guards
  // both; the knight itself is free.
  TRootBoard b("4k3/8/8/8/8/8/P7/RN2K3 w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_TRUE(IsSquareAttackedByBlockedWhiteFigure(b.get(), 1, 0));   // b1
  EXPECT_FALSE(IsSquareAttackedByBlockedWhiteFigure(b.get(), 2, 2));  // c3, by the knight
  // The rook on b2, walled in by its own men, guards b3; pinned to its king
  // by the bishop on a1 it is not counted.
  TRootBoard free("7k/8/8/8/8/1PK5/PRP5/1N6 w");
  ASSERT_TRUE(free.IsSetUp());
  EXPECT_TRUE(IsSquareAttackedByBlockedWhiteFigure(free.get(), 1, 2));
  TRootBoard pinned("7k/8/8/8/8/1PK5/PRP5/bN6 w");
  ASSERT_TRUE(pinned.IsSetUp());
  EXPECT_FALSE(IsSquareAttackedByBlockedWhiteFigure(pinned.get(), 1, 2));
}

// Every listed move brings the man to a square from which it attacks the
// target; every pin-free move of a pawn or figure that does so is listed.
TEST(WhiteGuardProbes, GuardingMovesAgreeWithTheBoard) {
  TRandomPositions positions(99);
  int listed = 0;
  for (int i = 0; i < 1500; ++i) {
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), true);
    const int target = static_cast<int>(positions.Engine()() % 64);
    TMove moves[MAX_MOVES];
    const std::uint8_t n = GenerateWhiteMovesGuardingSquare(b.get(), FileOf(target), RankOf(target), moves);
    std::set<std::pair<int, int>> got;
    for (int k = 0; k < n; ++k) {
      const int from = moves[k].m_ucFrom, to = moves[k].m_ucTo;
      got.insert({from, to});
      ++listed;
      const TChessboard after = brute::PlayOnSquares(*b.get(), {from, to, 0});
      if (to != target) {
        EXPECT_TRUE(brute::Attacks(after, to, target)) << fen << " " << movetest::MoveText(moves[k]);
      }
      EXPECT_NE(from, target) << fen;
    }
    for (const brute::TRefMove& m : brute::PseudoLegalMoves(*b.get(), true)) {
      const TFigureCode code = b->m_ucSquares[m.from];
      if (code == WHITE_KING || m.from == target) continue;
      if (m.promotion != 0 && m.promotion != KIND_QUEEN) continue;
      if (brute::IsPinnedForMove(*b.get(), m.from, m.to)) continue;
      const TChessboard after = brute::PlayOnSquares(*b.get(), {m.from, m.to, 0});
      const bool guards = m.to == target ? code != WHITE_PAWN : brute::Attacks(after, m.to, target);
      if (guards) {
        EXPECT_TRUE(got.count({m.from, m.to}))
            << fen << " " << movetest::SquareName(m.from) << movetest::SquareName(m.to) << " target "
            << movetest::SquareName(target);
      }
    }
  }
  EXPECT_GT(listed, 1000);
}

}  // namespace
