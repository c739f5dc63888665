#include <gtest/gtest.h>

#include "brute_force_moves.h"
#include "move_test_helpers.h"
#include "predicates/passed_pawns.h"
#include "random_positions.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

TEST(PawnRaceTests, NothingToClassifyWithoutRunners) {
  TRootBoard b("4k3/8/8/8/8/8/8/4K3 w");
  ASSERT_TRUE(b.IsSetUp());
  TShortSquareList runners{}, flagged{};
  std::uint8_t status[TShortSquareList::kCapacity] = {};
  ClassifyRunningBlackPawns(b.get(), &runners, status, &flagged);
  EXPECT_EQ(runners.m_ucCount, 0);
  EXPECT_EQ(flagged.m_ucCount, 0);
  EXPECT_FALSE(CanWhitePawnRunToPromotion(b.get()));
  std::uint8_t far = 7;
  EXPECT_FALSE(FindPromotingWhitePawn(b.get(), &far));
  EXPECT_EQ(far, 7);  // no White pawn: the flag is not written
}

TEST(PawnRaceTests, WhiteGoesForAPawn) {
  const struct {
    const char* fen;
    const char* pawn;
    std::uint8_t status;
  } rows[] = {
      // Only the White king attacks the pawn, and Black guards it.
      {"8/8/8/8/4k3/3p4/3K4/8 w", "d3", RUNNER_NOT_REACHABLE},
      // Unguarded: the king takes it safely.
      {"8/8/8/8/8/3p4/3K4/6k1 w", "d3", RUNNER_SAFELY_TAKEN},
      // A knight takes it, but Black takes back.
      {"8/8/8/8/4k3/3p4/1N6/6K1 w", "d3", RUNNER_ATTACKED},
      // A knight pinned by the d4 bishop may not take.
      {"8/8/8/8/3b4/3p4/1N6/K6k w", "d3", RUNNER_NOT_REACHABLE},
      // In check from elsewhere: only the king could take.
      {"8/8/8/8/8/3p4/1N6/K5rk w", "d3", RUNNER_NOT_REACHABLE},
      // The pawn gives the check itself: any man may take it.
      {"8/8/8/8/8/2N5/1p6/K6k w", "b2", RUNNER_SAFELY_TAKEN},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(RateWhiteAccessToBlackPawn(b.get(), Sq(row.pawn)), row.status) << row.fen;
  }
}

TEST(PawnRaceTests, EnPassantRightAfterTheDoubleStep) {
  TRootBoard b("8/3p4/8/4P3/8/8/8/4K2k b", 6);
  ASSERT_TRUE(b.IsSetUp());
  TChessboard* after = PlayLineByHand(b.get(), {"d7d5"});
  EXPECT_NE(RateWhiteAccessToBlackPawn(after, Sq("d5")), RUNNER_NOT_REACHABLE);
  // The capture would open the fifth rank to the a5 rook: no access.
  TRootBoard pinned("8/3p4/8/r3P2K/8/8/8/7k b", 6);
  ASSERT_TRUE(pinned.IsSetUp());
  TChessboard* exposed = PlayLineByHand(pinned.get(), {"d7d5"});
  EXPECT_EQ(RateWhiteAccessToBlackPawn(exposed, Sq("d5")), RUNNER_NOT_REACHABLE);
}

// Whether White can go for a Black pawn at once, against the legal captures
// of random positions: a claimed access is always a legal capture; a legal
// capture is always seen, except for a man interposing en passant against a
// check from elsewhere, which the test leaves to the king.
TEST(PawnRaceTests, AccessAgreesWithLegalCaptures) {
  TRandomPositions positions(112);
  int pawns = 0;
  for (int i = 0; i < 4000; ++i) {
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), true);
    const std::vector<brute::TRefMove> moves = brute::PseudoLegalMoves(*b.get(), true);
    for (int square = 8; square < 56; ++square) {
      if (b->m_ucSquares[square] != BLACK_PAWN) continue;
      ++pawns;
      bool legalCapture = false, kingCapture = false;
      for (const brute::TRefMove& m : moves)
        if (m.to == square && brute::LeavesKingSafe(*b.get(), m, true)) {
          legalCapture = true;
          if (m.from == b->WhiteKingSquare()) kingCapture = true;
        }
      const std::uint8_t status = RateWhiteAccessToBlackPawn(b.get(), square);
      if (status != RUNNER_NOT_REACHABLE) {
        EXPECT_TRUE(legalCapture) << fen << " " << movetest::SquareName(square);
      }
      const int checker = b->m_cWhiteKingChecker;
      if (kingCapture || (legalCapture && (checker == CHECKER_NONE || checker == square))) {
        EXPECT_NE(status, RUNNER_NOT_REACHABLE) << fen << " " << movetest::SquareName(square);
      }
    }
  }
  EXPECT_GT(pawns, 4000);
}

}  // namespace
