// White pawn and queen checks and promotions, the immediate gain of the side
// to move and the sixth-rank pawn advances, on real positions.

#include "predicates/white_pawn_checks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"
#include "predicates/immediate_gain.h"
#include "predicates/sixth_rank_pawn_moves.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::Texts;
using movetest::TRootBoard;

TEST(WhitePawnChecks, PawnReachesEighthRankSafely) {
  const struct {
    const char* fen;
    const char* pawn;
    bool expected;
  } rows[] = {
      // The push from a7 with the king on a1: no pin test, a8 safe.
      {"7k/P7/8/8/8/8/8/K7 w", "a7", true},
      // a8 taken back by the rook on h8.
      {"7r/P7/8/8/8/k7/8/K7 w", "a7", false},
      // Blocked, but the capture onto b8 is safe.
      {"nn5k/P7/8/8/8/8/8/K7 w", "a7", true},
      // From the sixth rank: both squares ahead free and safe.
      {"7k/8/P7/8/8/8/8/K7 w", "a6", true},
      // Below the sixth rank: false without looking.
      {"7k/8/8/P7/8/8/8/K7 w", "a5", false},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    const int s = Sq(row.pawn);
    EXPECT_EQ(EvaluateWhitePawnOnRank(root.get(), FileOf(s), RankOf(s)), row.expected) << row.fen;
  }
}

TEST(WhitePawnChecks, PawnCheckingMoves) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      {"8/8/8/4k3/8/3P4/3P4/K7 w", true},  // d3-d4
      {"8/8/8/4k3/8/8/3P4/K7 w", true},    // d2-d4
      {"8/8/8/4k3/8/8/1P6/K7 w", false},
      // The Black king on its third rank or lower.
      {"8/8/8/8/8/4k3/3P4/K7 w", false},
      // c3xd4 checks; the knight behind the pawn pins nothing.
      {"8/8/8/4k3/3n4/2P5/8/K7 w", true},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    EXPECT_EQ(HasWhitePawnCheckingMove(root.get()), row.expected) << row.fen;
  }
}

TEST(WhitePawnChecks, QueenChecksAndBands) {
  // A queen pinned on the a1-h8 diagonal checks only from a square of it:
  // Qe5+ against the king on e8, nothing against the king on a8.
  TRootBoard along("4k3/6b1/8/8/8/2Q5/8/K7 w");
  ASSERT_TRUE(along.IsSetUp());
  EXPECT_TRUE(CanWhiteQueenGiveCheck(along.get(), Sq("c3")));
  TRootBoard pinned("k7/6b1/8/8/8/2Q5/8/K7 w");
  ASSERT_TRUE(pinned.IsSetUp());
  EXPECT_FALSE(CanWhiteQueenGiveCheck(pinned.get(), Sq("c3")));
  TRootBoard free("k7/8/8/8/8/2Q5/8/K7 w");
  EXPECT_TRUE(CanWhiteQueenGiveCheck(free.get(), Sq("c3")));

  TRootBoard band("6K1/8/8/8/8/8/8/k7 w");
  EXPECT_FALSE(HasPawnOrWhiteKingInFileBandAbove(band.get(), 6, 3));  // the eighth rank is not scanned
  TRootBoard below("8/8/8/8/8/8/2P5/k6K w");
  EXPECT_FALSE(HasPawnOrWhiteKingInFileBandBelow(below.get(), 0, 4));  // files a and b only
  EXPECT_TRUE(HasPawnOrWhiteKingInFileBandBelow(below.get(), 1, 4));
}

TEST(WhitePawnChecks, EnPassantUncoversCheck) {
  // After e7-e5, d5xe6 opens the fifth rank to the rook on h5.
  TRootBoard rank("8/4p3/8/k2P3R/8/8/8/6K1 b");
  ASSERT_TRUE(rank.IsSetUp());
  EXPECT_TRUE(DoesWhiteEnPassantGiveCheck(PlayLineByHand(rank.get(), {"e7e5"}), 3, 4));
  TRootBoard blocked("8/4p3/8/k2P2nR/8/8/8/6K1 b");
  EXPECT_FALSE(DoesWhiteEnPassantGiveCheck(PlayLineByHand(blocked.get(), {"e7e5"}), 3, 4));
  // The captured pawn's square opens a diagonal to the bishop on c3.
  TRootBoard diagonal("7k/4p3/8/3P4/8/2B5/8/K7 b");
  EXPECT_TRUE(DoesWhiteEnPassantGiveCheck(PlayLineByHand(diagonal.get(), {"e7e5"}), 3, 4));
}

TEST(ImmediateGain, BestGainOfTheSideToMove) {
  const struct {
    const char* fen;
    int expected;
  } rows[] = {
      // a7xb8 is taken back by the knight on d7, but c7 covers b8 and only
      // the knight attacks it.
      {"1r5k/P1Pn4/8/8/8/8/8/K7 w", 9},
      // Without the a7 pawn the rook on b8 is still taken by the pawn.
      {"1r5k/2Pn4/8/8/8/8/8/K7 w", 5},
      // In check from the rook on d8: the capture promotes.
      {"3r3k/4P3/8/8/8/8/8/3K4 w", 9},
      // Queens first.
      {"7k/8/8/2q1r3/3P4/8/8/K7 w", 9},
      // Black to move: h2-h1 is safe.
      {"8/8/8/8/8/8/7p/K5k1 b", 9},
      {"4k3/8/8/8/8/8/8/K7 w", 0},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    const TChessboard before = *root.get();
    EXPECT_EQ(GetImmediateGainOfSideToMove(root.get()), row.expected) << row.fen;
    EXPECT_EQ(0, std::memcmp(&before, root.get(), sizeof before)) << row.fen;
  }
}

TEST(SixthRankPawnMoves, CheckingPromotionsPrepared) {
  const struct {
    const char* fen;
    const char* expected;  // the appended moves, space separated
  } rows[] = {
      {"7k/8/8/8/8/8/8/K7 w", ""},
      // e6-e7 prepares e8=Q seeing h8 along the empty rank.
      {"7k/8/4P3/8/8/8/8/K7 w", "e6e7"},
      // A bishop that takes on e8 kills the straight promotion; the capture
      // promotion onto d8 still serves.
      {"3n3k/8/4P3/7b/8/8/8/K7 w", "e6e7"},
      // In check from the rook on d7: only the pawn's capture of the rook.
      {"7k/3r4/2P1P3/8/8/8/8/3K4 w", "c6d7 e6d7"},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    const TChessboard before = *root.get();
    TMove list[MAX_MOVES];
    const std::uint8_t n = GenerateWhitePawnMoves(root.get(), 0, list);
    std::string texts;
    for (const std::string& t : Texts(list, n)) texts += (texts.empty() ? "" : " ") + t;
    EXPECT_EQ(texts, row.expected) << row.fen;
    EXPECT_EQ(0, std::memcmp(&before, root.get(), sizeof before)) << row.fen;
    // A move already listed is not appended again.
    if (n > 0) {
      EXPECT_EQ(GenerateWhitePawnMoves(root.get(), n, list), n) << row.fen;
    }
  }
}

}  // namespace
