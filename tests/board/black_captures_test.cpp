#include <gtest/gtest.h>

#include <cstring>

#include "board/black_captures.h"
#include "move_test_helpers.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

bool Capturable(TChessboard* b, const char* square) {
  return CanBlackCaptureOnSquare(b, square[0] - 'a', square[1] - '1');
}

TEST(BlackCaptureTests, CaptureTestOnASquare) {
  const struct {
    const char* fen;
    const char* target;
    bool capturable;
  } rows[] = {
      // Double check by the e1 rook and the d7 queen: the king takes the
      // unguarded queen.
      {"4k3/3Q4/8/8/8/8/8/4R2K b", "d7", true},
      // Guarded by the b5 bishop: the king may not take.
      {"4k3/3Q4/8/1B6/8/8/8/4R2K b", "d7", false},
      // In check from e1, a queen the b8 rook attacks cannot be taken: the
      // capture would not answer the check.
      {"1r2k3/8/8/8/1Q6/8/8/4R2K b", "b4", false},
      // Out of check the rook takes it.
      {"1r2k3/8/8/8/1Q6/8/8/7K b", "b4", true},
      // A pinned taker does not count: the d7 knight is pinned by the a4
      // bishop and nothing else reaches b6.
      {"4k3/3n4/1R6/8/B7/8/8/7K b", "b6", false},
      {"4k3/3n4/1R6/8/8/8/8/7K b", "b6", true},
      // The man on the target gives the check: any legal taker counts.
      {"4k3/8/3N4/8/8/8/7K/3r4 b", "d6", true},
      // The capture-only pawn takes like a pawn.
      {"4k3/8/8/3x4/4N3/8/8/7K b", "e4", true},
      {"4k3/8/8/4x3/4N3/8/8/7K b", "e4", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(Capturable(b.get(), row.target), row.capturable) << row.fen << " " << row.target;
  }
}

TEST(BlackCaptureTests, EnPassantCapture) {
  // e2-e4 beside the d4 pawn: Black to move takes it en passant.
  TRootBoard b("4k3/8/8/8/3p4/8/4P3/4K3 w", 7);
  ASSERT_TRUE(b.IsSetUp());
  TChessboard* child = PlayLineByHand(b.get(), {"e2e4"});
  EXPECT_TRUE(Capturable(child, "e4"));
  // With White to move (odd plies) the capture is not available.
  child->m_usPliesLeft = 5;
  EXPECT_FALSE(Capturable(child, "e4"));
  // The capture would open the fourth rank between the a4 king and h4 rook.
  TRootBoard pinned("8/8/8/8/k2p3R/8/4P3/4K3 w", 7);
  ASSERT_TRUE(pinned.IsSetUp());
  EXPECT_FALSE(Capturable(PlayLineByHand(pinned.get(), {"e2e4"}), "e4"));
}

TEST(BlackCaptureTests, CapturableWithoutALiftedMan) {
  // The d4 knight next to the Black king is guarded by the c3 pawn.
  TRootBoard b("8/8/8/4k3/3N4/2P5/8/7K b");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_FALSE(Capturable(b.get(), "d4"));
  EXPECT_TRUE(IsSquareCapturableByBlackWithout(b.get(), 3, 3, Sq("c3")));
  EXPECT_EQ(b->m_ucSquares[Sq("c3")], WHITE_PAWN);
  EXPECT_EQ(b->m_ucFigureCounts[FC_WHITE_PAWNS], 1);

  // Listed White rooks: lifting the first listed one (d1, which guards d4)
  // must leave the lists exactly as they were.
  TRootBoard rooks("R7/8/8/4k3/3N4/8/8/3R2K1 b");
  ASSERT_TRUE(rooks.IsSetUp());
  ASSERT_TRUE(rooks->m_bWhiteListsValid);
  const std::uint8_t listBefore[2] = {rooks->m_ucWhiteRooks[0], rooks->m_ucWhiteRooks[1]};
  std::uint8_t squaresBefore[64];
  std::memcpy(squaresBefore, rooks->m_ucSquares, 64);
  EXPECT_FALSE(Capturable(rooks.get(), "d4"));
  EXPECT_TRUE(IsSquareCapturableByBlackWithout(rooks.get(), 3, 3, Sq("d1")));
  EXPECT_EQ(std::memcmp(squaresBefore, rooks->m_ucSquares, 64), 0);
  EXPECT_EQ(rooks->m_ucWhiteRooks[0], listBefore[0]);
  EXPECT_EQ(rooks->m_ucWhiteRooks[1], listBefore[1]);
  EXPECT_TRUE(rooks->m_bWhiteListsValid);
  EXPECT_EQ(rooks->m_ucFigureCounts[FC_WHITE_ROOKS], 2);
  // Lifting the other rook changes nothing for d4.
  EXPECT_FALSE(IsSquareCapturableByBlackWithout(rooks.get(), 3, 3, Sq("a8")));
}

TEST(BlackCaptureTests, MajorPieceOtherThanTheGivenOne) {
  // The only White queen stands on the given square; a capturable rook
  // elsewhere does not count while White has a queen.
  TRootBoard queen("r3k3/8/8/8/8/8/R7/Q6K b");
  ASSERT_TRUE(queen.IsSetUp());
  EXPECT_FALSE(CanBlackCaptureWhiteMajorPiece(queen.get(), Sq("a1")));
  // Without a queen the rook is the target.
  TRootBoard rook("r3k3/8/8/8/8/8/R7/7K b");
  ASSERT_TRUE(rook.IsSetUp());
  EXPECT_TRUE(CanBlackCaptureWhiteMajorPiece(rook.get(), Sq("a1")));
  EXPECT_FALSE(CanBlackCaptureWhiteMajorPiece(rook.get(), Sq("a2")));
  // A capturable queen off the given square.
  TRootBoard takes("q3k3/8/8/8/8/8/8/Q5K1 b");
  ASSERT_TRUE(takes.IsSetUp());
  EXPECT_TRUE(CanBlackCaptureWhiteMajorPiece(takes.get(), Sq("h2")));
}

TEST(BlackCaptureTests, BlackFigureAttacksWhitePiece) {
  const struct {
    const char* fen;
    const char* square;
    bool attacks;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/r1N4K b", "a1", true},   {"4k3/8/8/8/8/8/8/rnN4K b", "a1", false},  // a Black man does
      {"4k3/8/8/8/8/2R5/1K6/b7 b", "a1", true},                                             // nor does the White king
      {"4k3/8/8/8/8/8/8/b6K b", "a1", false},    {"4k3/8/8/8/3B4/7K/8/q7 b", "a1", true},   // the queen's diagonals
      {"4k3/8/8/8/8/8/2n5/K7 b", "c2", false},    // knight: only the king in reach
      {"4k3/8/8/8/8/8/2n5/K2B4 b", "c2", false},  // d1 is no knight target
      {"4k3/8/8/8/8/8/2n5/K3B3 b", "c2", true},  {"4k3/8/8/8/3p4/2B5/8/7K b", "d4", true},
      {"4k3/8/8/8/3p4/2P5/8/7K b", "d4", false},  // pawns are not counted
      {"4k3/8/8/8/3x4/2B5/8/7K b", "d4", false},  // nor is the capture-only pawn asked
      {"8/8/8/8/8/8/3k4/2B4K b", "d2", false},    // nor the king
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CanBlackFigureCaptureWhitePiece(b.get(), Sq(row.square)), row.attacks) << row.fen;
  }
  // White pawns do not end the ray either (the pawn is put on b1 by hand:
  // the test reads only the squares).
  TRootBoard b("4k3/8/8/8/8/8/8/r1N4K b");
  ASSERT_TRUE(b.IsSetUp());
  b->m_ucSquares[Sq("b1")] = WHITE_PAWN;
  EXPECT_TRUE(CanBlackFigureCaptureWhitePiece(b.get(), Sq("a1")));
}

}  // namespace
