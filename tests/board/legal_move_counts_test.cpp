#include <gtest/gtest.h>

#include <cstring>

#include "board/legal_move_counts.h"
#include "brute_force_moves.h"
#include "double_step_positions.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::ParseMove;
using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

TEST(LegalMoveTests, BlackHasLegalMoveAnswersTheCheck) {
  const struct {
    const char* fen;
    int expected;
  } rows[] = {
      // Smothered mate by the f7 knight.
      {"6rk/5Npp/8/8/8/8/8/7K b", 0},
      // Back-rank check by c8; the e6 bishop could take it but is pinned by
      // b3 along the king's other diagonal; f7 is covered by the d6 knight.
      {"2R3k1/6pp/3Nb3/8/8/1B6/8/7K b", 0},
      // The same without the pin: the bishop takes.
      {"2R3k1/6pp/3Nb3/8/8/8/8/7K b", 1},
      // With the pin, an unpinned knight takes the checker.
      {"2R3k1/6pp/1n1Nb3/8/8/1B6/8/7K b", 1},
      // A knight that cannot reach the rank does not help; one that blocks does.
      {"2R3k1/6pp/3N4/8/8/8/4n3/7K b", 0},
      {"2R3k1/6pp/3Nn3/8/8/8/8/7K b", 1},
      // Only the capture-only pawn takes the checking knight.
      {"6rk/6bx/6N1/8/8/8/8/7K b", 1},
      {"6rk/6bn/6N1/8/8/8/8/7K b", 0},
      // Double check (f7 knight, a1 bishop): only the king, which is boxed.
      {"6rk/5N1p/8/8/8/8/8/B6K b", 0},
      // A king step out of a rook check; the king is lifted, so h8 behind
      // it on the rank is not free.
      {"R5k1/5ppp/8/8/8/8/8/7K b", 0},
      {"R5k1/5pp1/8/8/8/8/8/7K b", 1},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    ASSERT_GE(b->m_cBlackKingChecker, 0) << row.fen;
    EXPECT_EQ(BlackHasLegalMove(b.get()), row.expected) << row.fen;
    EXPECT_EQ(BlackHasLegalMove(b.get()) != 0, !brute::LegalMoveTexts(*b.get(), false).empty()) << row.fen;
  }
}

TEST(LegalMoveTests, BlackHasLegalMoveByEnPassant) {
  // g2-g4 checks the h5 king, whose squares are all covered; f4xg3 is the
  // only answer.
  TRootBoard b("8/8/R7/7k/5p2/5N2/5NP1/6K1 w", 7);
  ASSERT_TRUE(b.IsSetUp());
  TChessboard* child = PlayLineByHand(b.get(), {"g2g4"});
  ASSERT_EQ(child->m_cBlackKingChecker, Sq("g4"));
  EXPECT_EQ(BlackHasLegalMove(child), 1);
  // Without the f4 pawn it is mate.
  TRootBoard mate("8/8/R7/7k/8/5N2/5NP1/6K1 w", 7);
  ASSERT_TRUE(mate.IsSetUp());
  EXPECT_EQ(BlackHasLegalMove(PlayLineByHand(mate.get(), {"g2g4"})), 0);
}

TEST(LegalMoveTests, FindLegalBlackInterposer) {
  std::uint8_t pair[2] = {0xFF, 0xFF};
  // Pawn push first.
  TRootBoard pawn("4k3/8/3p4/8/8/8/8/R3K3 b");
  ASSERT_TRUE(pawn.IsSetUp());
  ASSERT_EQ(FindLegalBlackInterposer(pawn.get(), 3, 4, pair), 1);
  EXPECT_EQ(pair[0], 3);
  EXPECT_EQ(pair[1], 5);
  // Double step onto d5 over an empty d6.
  TRootBoard doubleStep("4k3/3p4/8/8/8/8/8/R3K3 b");
  ASSERT_EQ(FindLegalBlackInterposer(doubleStep.get(), 3, 4, pair), 1);
  EXPECT_EQ(pair[1], 6);
  // Neither the king next to the square nor a capture-only pawn above it.
  TRootBoard none("8/8/3x4/4k3/8/8/8/R3K3 b");
  ASSERT_TRUE(none.IsSetUp());
  EXPECT_EQ(FindLegalBlackInterposer(none.get(), 3, 4, pair), 0);
  // A pinned knight is not reported; the rook behind on the rank is.
  TRootBoard knight("4k3/4n3/8/8/8/2r5/8/4RK2 b");
  ASSERT_TRUE(knight.IsSetUp());
  ASSERT_EQ(FindLegalBlackInterposer(knight.get(), 2, 5, pair), 1);  // c6
  EXPECT_EQ(pair[0], 2);
  EXPECT_EQ(pair[1], 2);  // the c3 rook, not the pinned e7 knight
}

TEST(LegalMoveTests, IsSquarePinnedToBlackKing) {
  TRootBoard b("4k3/4n3/8/8/B7/8/3b4/4RK2 b");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_TRUE(IsSquarePinnedToBlackKing(b.get(), Sq("e7")));
  EXPECT_TRUE(IsSquarePinnedToBlackKing(b.get(), Sq("c6")));   // an empty square counts too
  EXPECT_FALSE(IsSquarePinnedToBlackKing(b.get(), Sq("e2")));  // the e7 knight stands between
  EXPECT_FALSE(IsSquarePinnedToBlackKing(b.get(), Sq("d2")));  // off every line of the king
  EXPECT_FALSE(IsSquarePinnedToBlackKing(b.get(), Sq("e8")));
  EXPECT_FALSE(IsSquarePinnedToBlackKing(b.get(), Sq("f7")));  // nothing beyond
}

TEST(LegalMoveTests, KingFlightSquares) {
  // The a8 rook checks along the rank. Standing on e8, the king hides f8
  // from the rook; lifted, it does not.
  TRootBoard root("4k3/8/8/8/8/8/8/R6K w", 7);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* child = PlayLineByHand(root.get(), {"a1a8"});
  EXPECT_EQ(CountBlackKingFlightSquares(child), 4);  // d7, e7, f7, f8
  EXPECT_EQ(ListBlackKingFlightSquares(child), 4);
  const std::uint8_t* list = root->m_pSearchContext->m_State->m_HeuristicLine.m_KingFlights.m_ucBlackKingFlightSquares;
  EXPECT_EQ(list[0], Sq("d7"));  // file by file, rank by rank
  EXPECT_EQ(list[1], Sq("e7"));
  EXPECT_EQ(list[2], Sq("f7"));
  EXPECT_EQ(list[3], Sq("f8"));
  EXPECT_EQ(CountBlackKingFlightSquaresAfterMove(root.get(), ParseMove("a1a8")), 3);
  EXPECT_TRUE(BlackKingHasFlightSquare(child, 4, 7));
  EXPECT_EQ(child->m_ucSquares[Sq("e8")], BLACK_KING);

  TRootBoard boxed("R5k1/5ppp/8/8/8/8/8/7K b");
  ASSERT_TRUE(boxed.IsSetUp());
  EXPECT_FALSE(BlackKingHasFlightSquare(boxed.get(), 6, 7));
  EXPECT_EQ(CountBlackKingFlightSquares(boxed.get()), 1);  // h8, hidden by the king

  TRootBoard white("k7/8/8/8/8/8/5PPP/r5K1 w");
  ASSERT_TRUE(white.IsSetUp());
  EXPECT_FALSE(WhiteKingHasFlightSquare(white.get()));
  TRootBoard free("k7/8/8/8/8/8/5PP1/r5K1 w");
  ASSERT_TRUE(free.IsSetUp());
  EXPECT_TRUE(WhiteKingHasFlightSquare(free.get()));
  EXPECT_EQ(free->m_ucSquares[Sq("g1")], WHITE_KING);
}

TEST(LegalMoveTests, FlightSquaresAfterARefusedMoveAreNotCounted) {
  // White's king step into the a-file rook's attack is refused.
  TRootBoard white("4k3/8/8/8/8/8/8/r6K w", 7);
  ASSERT_TRUE(white.IsSetUp());
  EXPECT_EQ(CountBlackKingFlightSquaresAfterMove(white.get(), ParseMove("h1g1")), 8);
  // Black's king step into the rook's file is refused as well.
  TRootBoard black("4k3/8/8/8/8/8/8/3R3K b", 6);
  ASSERT_TRUE(black.IsSetUp());
  EXPECT_EQ(CountBlackKingFlightSquaresAfterMove(black.get(), ParseMove("e8d8")), 8);
  EXPECT_EQ(CountBlackKingFlightSquaresAfterMove(black.get(), ParseMove("e8f8")), 5);
  // No plies left: nothing is made.
  TRootBoard none("4k3/8/8/8/8/8/8/R6K w", 7);
  none->m_usPliesLeft = 0;
  EXPECT_EQ(CountBlackKingFlightSquaresAfterMove(none.get(), ParseMove("a1a8")), 8);
}

TEST(LegalMoveTests, ExactlyOneLegalBlackMove) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      {"k7/p7/P7/8/8/8/8/7K b", true},     // only Kb8 (b7 is covered by a6)
      {"k7/p7/P7/8/8/8/8/1R5K b", false},  // stalemate
      {"k7/8/P7/8/8/8/8/7K b", false},     // b8, b7, a7
      // Only the capture-only pawn may move, by taking.
      {"k7/x7/PR6/8/8/8/8/2R4K b", true},
      {"k7/x7/P7/8/8/8/8/1R5K b", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(BlackHasExactlyOneLegalMove(b.get()), row.expected) << row.fen;
  }
}

TEST(LegalMoveTests, ExactlyOneLegalMoveByEnPassant) {
  // After e2-e4 the d4 pawn's capture is Black's only move; with plies left
  // it is made on the child, without it is decided in place.
  TRootBoard b("8/8/8/8/3p4/1Q1N4/4P3/k1K5 w", 7);
  ASSERT_TRUE(b.IsSetUp());
  TChessboard* child = PlayLineByHand(b.get(), {"e2e4"});
  ASSERT_EQ(brute::LegalMoveTexts(*child, false), std::vector<std::string>({"d4e3"}));
  EXPECT_TRUE(BlackHasExactlyOneLegalMove(child));
  child->m_usPliesLeft = 0;
  EXPECT_TRUE(BlackHasExactlyOneLegalMove(child));
}

TEST(LegalMoveTests, AllBlackRepliesAllowMateInOne) {
  TRootBoard mate("6rk/5Npp/8/8/8/8/8/7K b");
  ASSERT_TRUE(mate.IsSetUp());
  EXPECT_TRUE(AllBlackRepliesAllowMateInOne(mate.get()));
  TRootBoard stalemate("k7/8/1Q6/8/8/8/8/7K b");
  ASSERT_TRUE(stalemate.IsSetUp());
  EXPECT_FALSE(AllBlackRepliesAllowMateInOne(stalemate.get()));
  // With no plies left only a mate on the board counts.
  mate->m_usPliesLeft = 0;
  EXPECT_TRUE(AllBlackRepliesAllowMateInOne(mate.get()));
  TRootBoard check("R5k1/5pp1/8/8/8/8/8/7K b");
  ASSERT_TRUE(check.IsSetUp());
  check->m_usPliesLeft = 0;
  EXPECT_FALSE(AllBlackRepliesAllowMateInOne(check.get()));
}

TEST(LegalMoveTests, WhiteFiguresBelowASquare) {
  const struct {
    const char* fen;
    const char* square;
    bool expected;
  } rows[] = {
      {"7k/8/8/8/8/8/8/3K4 w", "d1", false},                                          // the king on the square itself
      {"7k/8/8/8/8/8/8/2K5 w", "d1", false},                                          // next to it
      {"7k/8/8/8/8/8/8/1K6 w", "d1", true},  {"7k/8/8/8/8/2P5/8/7K w", "d5", false},  // a pawn in the band below
      {"7k/8/8/8/8/8/8/3R3K w", "d5", true},                                          // a free rook on the file
      {"7k/8/8/8/8/8/8/2B4K w", "d5", true},                                          // a free bishop covering d2
      {"7k/8/8/8/8/8/8/7K w", "d5", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(AreWhiteFiguresBelowSquareFree(b.get(), row.square[0] - 'a', row.square[1] - '1'), row.expected)
        << row.fen << " " << row.square;
  }
}

// Chess truth: over random positions with Black to move, the answers agree
// with the legal moves found by brute force.
TEST(LegalMoveTests, AgreeWithBruteForceOnRandomPositions) {
  TRandomPositions random(9001);
  TRootBoard root;
  int checks = 0, single = 0;
  for (int i = 0; i < 10000; ++i) {
    TRandomPositionOptions options;
    options.maxMen = i % 3 == 0 ? 4 : i % 3 == 1 ? 10 : 22;
    options.captureOnlyPawns = i % 3 == 0;
    const std::string fen = random.Next(*root.get(), false, options);
    TChessboard* b = movetest::WithDoubleStepWhenPossible(root, fen, false, random.Engine(), i % 2 == 0);
    const auto legal = brute::LegalMoveTexts(*b, false);
    std::uint8_t before[64];
    std::memcpy(before, b->m_ucSquares, 64);
    if (b->m_cBlackKingChecker >= 0) {
      ++checks;
      ASSERT_EQ(BlackHasLegalMove(b) != 0, !legal.empty()) << fen;
    } else {
      single += legal.size() == 1;
      ASSERT_EQ(BlackHasExactlyOneLegalMove(b), legal.size() == 1) << fen;
    }
    ASSERT_EQ(std::memcmp(before, b->m_ucSquares, 64), 0) << fen;
  }
  EXPECT_GT(checks, 1000);
  EXPECT_GT(single, 20);
}

}  // namespace
