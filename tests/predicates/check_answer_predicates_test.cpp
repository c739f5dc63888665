// White's answers to a check of the Black reply, on positions whose
// answers can be read off the board.

#include "predicates/check_answer_predicates.h"

#include <gtest/gtest.h>

#include <cstring>

#include "brute_force_moves.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::TRootBoard;

TEST(CanWhiteMeetCheck, EdgeCasesOfCapturesAndEnPassant) {
  struct TRow {
    const char* fen;
    const char* lastMove;  // played by hand from the position, or null
    bool expected;
  };
  const TRow rows[] = {
      // Double check (rook e8, knight f3) with no flight: no answer, though g2xf3 takes one checker.
      {"4r2k/8/8/8/8/5n2/3P1PP1/3BKB2 w", nullptr, false},
      // The rook c3 attacks the checker c1 but is pinned by the bishop a5 on another line.
      {"7k/8/8/b7/8/1nR5/4PP2/2r1KB2 w", nullptr, false},
      // The rook e7 beyond the checking rook e4 takes it without a pin test.
      {"7k/4R3/8/8/4r3/8/3P1P2/3RKR2 w", nullptr, true},
      // The bishop a5 on the a-file takes the checking queen d2: no pin can run there.
      {"7k/8/8/B7/8/1n6/3q4/4KB2 w", nullptr, true},
      // d7-d5 checks the king on e4 that has no flight: e5xd6 en passant answers it.
      {"5r1k/3p4/1n2n3/4P3/4K3/r7/8/8 b", "d7d5", true},
  };

  for (const TRow& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    TChessboard* b = row.lastMove != nullptr ? movetest::PlayByHand(root.get(), row.lastMove) : root.get();
    ASSERT_NE(b->m_cWhiteKingChecker, CHECKER_NONE) << row.fen;
    EXPECT_EQ(!brute::LegalMoveTexts(*b, true).empty(), row.expected) << "reference: " << row.fen;
    EXPECT_EQ(CanWhiteMeetCheck(b), row.expected) << row.fen;
  }
}

TEST(FindWhiteAnswerToCheck, SkeweredPieceBehindTheKing) {
  struct TRow {
    const char* fen;
    int expected;
  };
  const TRow rows[] = {
      {"k7/8/8/8/8/8/8/r2K2Q1 w", G1},          // the queen is worth more than the rook
      {"k7/8/8/8/8/8/7B/r2K2N1 w", NO_SQUARE},  // a defended knight
      {"k7/8/8/8/8/8/8/r2K2N1 w", G1},          // an undefended one
      {"k7/8/8/8/8/4n3/8/3K2Q1 w", NO_SQUARE},  // a knight checks
      {"k7/8/8/8/8/8/8/r2K4 w", NO_SQUARE},     // nothing behind the king
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(FindWhiteAnswerToCheck(b.get()), row.expected) << row.fen;
  }
}

TEST(CanWhiteBlockCheck, OnlyBetweenTheKingAndADistantChecker) {
  const std::pair<const char*, bool> rows[] = {
      {"k7/8/8/8/8/8/8/2rK4 w", false},   // the rook stands beside the king
      {"k7/8/8/8/8/8/1R6/r2K4 w", true},  // the rook b2 steps to b1
      {"k7/8/8/8/8/8/8/r2K4 w", false},   // nothing to step between
  };
  for (const auto& [fen, expected] : rows) {
    TRootBoard b(fen);
    ASSERT_TRUE(b.IsSetUp()) << fen;
    EXPECT_EQ(CanWhiteBlockCheck(b.get()), expected) << fen;
  }
}

TEST(TestBlackDefenceOfPawnSquare, CheckingCapturesOnTheSquare) {
  struct TRow {
    const char* fen;
    int square;
    bool expected;
  };
  const TRow rows[] = {
      {"7r/5kP1/8/8/8/8/8/K7 w", H8, true},     // gxh8=N+ checks, gxh8=Q does not
      {"7r/6P1/4k3/8/8/8/8/K7 w", H8, false},   // no promotion checks the king on e6
      {"k7/8/8/8/8/8/8/r2K4 w", B1, false},     // in check from another square
      {"1k6/8/8/8/8/8/8/r1R1K3 w", A1, false},  // Rxa1 takes, but gives no check
      {"k7/8/8/8/8/8/8/r1R1K3 w", A1, true},    // Rxa1+ along the open a-file
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(TestBlackDefenceOfPawnSquare(b.get(), row.square, 0), row.expected) << row.fen;
  }
}

TEST(CountWhiteKingFlightSquares, CountsWithTheKingLiftedAndLeavesTheBoard) {
  // The rook e3 checks the king on e1: e2 and the e-file behind the king are
  // covered, d1, d2, f1 and f2 are free.
  TRootBoard b("4k3/8/8/8/8/4r3/8/4K3 w");
  ASSERT_TRUE(b.IsSetUp());
  unsigned char before[sizeof(TChessboard)];
  std::memcpy(before, b.get(), sizeof before);
  EXPECT_EQ(CountWhiteKingFlightSquares(b.get()), 4);
  EXPECT_EQ(std::memcmp(before, b.get(), sizeof before), 0);
}

}  // namespace
