// The scorer's material, mobility and line scans, and the White attacker
// lists with their capture tests.

#include "predicates/material_and_line_scans.h"

#include <gtest/gtest.h>

#include <cstring>

#include "board/search_context.h"
#include "board/slider_reach.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "move_test_helpers.h"
#include "predicates/white_attacker_lists.h"
#include "random_positions.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

TEST(MaterialAndLineScans, MaterialAndCheapMen) {
  TRootBoard root("rnbqk3/8/8/8/8/8/8/RN2K3 w");
  EXPECT_EQ(GetWhitePieceMaterial(root.get()), 5 + 3);
  EXPECT_EQ(GetBlackPieceMaterial(root.get()), 5 + 3 + 3 + 9);
  const std::uint8_t list[] = {static_cast<std::uint8_t>(Sq("e4")), static_cast<std::uint8_t>(Sq("a1"))};
  EXPECT_TRUE(HoldsPieceWorthLessThan(root.get(), 2, list, 1));  // the empty e4 is worth 0
  EXPECT_FALSE(HoldsPieceWorthLessThan(root.get(), 2, list, 0));
  const std::uint8_t marked[] = {static_cast<std::uint8_t>(Sq("e4") + 64), static_cast<std::uint8_t>(Sq("a1"))};
  EXPECT_FALSE(HoldsPieceWorthLessThan(root.get(), 2, marked, 5));
  EXPECT_TRUE(HoldsPieceWorthLessThan(root.get(), 2, marked, 6));
}

TEST(MaterialAndLineScans, QueenOrRookSquare) {
  TRootBoard both("4k3/8/8/8/8/8/8/R2QK2R w");
  EXPECT_EQ(FindWhiteQueenOrRookSquare(both.get()), Sq("d1"));
  TRootBoard rooks("4k3/8/8/8/8/8/8/R3K2R w");
  EXPECT_EQ(FindWhiteQueenOrRookSquare(rooks.get()), Sq("a1"));
  // A queen counted but not on the board, lists not valid: no rook is looked for.
  rooks->m_bWhiteListsValid = false;
  rooks->m_ucFigureCounts[FC_WHITE_QUEENS] = 1;
  EXPECT_EQ(FindWhiteQueenOrRookSquare(rooks.get()), NO_SQUARE);
}

TEST(MaterialAndLineScans, DiagonalsAndMobility) {
  // A bishop behind a Black knight on the same diagonal is found.
  TRootBoard root("4k3/8/8/8/3n4/8/1B6/4K3 w");
  EXPECT_EQ(FindWhitePieceOnDiagonals(root.get(), Sq("e5")), Sq("b2"));
  // A rook boxed in by its own men moves nowhere; one looking down an empty
  // file at a White pawn counts that square.
  TRootBoard boxed("1nk5/nrn5/1n6/8/8/8/8/4K3 w");
  EXPECT_EQ(CountOrthogonalMobilityForBlack(boxed.get(), Sq("b7")), 0);
  TRootBoard file("k7/1r6/8/8/8/8/1P6/4K3 w");
  EXPECT_EQ(CountOrthogonalMobilityForBlack(file.get(), Sq("b7")), 6 + 1 + 1 + 5);
  // The Black king on a8 ends its ray without counting.
  EXPECT_EQ(CountDiagonalMobilityForBlack(file.get(), Sq("b7")), 1 + 6 + 0 + 1);
}

TEST(MaterialAndLineScans, UndefendedMinorOnLines) {
  TRootBoard undefended("4k3/8/8/8/r3B3/8/8/7K w");
  EXPECT_TRUE(SeesUndefendedWhiteMinorOnLines(undefended.get(), Sq("a4")));
  TRootBoard defended("4k3/8/8/8/r3B3/3P4/8/7K w");
  EXPECT_FALSE(SeesUndefendedWhiteMinorOnLines(defended.get(), Sq("a4")));
  // A White rook first on the ray ends it.
  TRootBoard rook("4k3/8/8/8/r1R1B3/8/8/7K w");
  EXPECT_FALSE(SeesUndefendedWhiteMinorOnLines(rook.get(), Sq("a4")));
}

// The square-set reading of the rays against a walk of each ray square by
// square, on random positions (capture-only pawns among them) from every
// square, both colours, lines and diagonals.
TEST(MaterialAndLineScans, RayScansAgreeWithASquareBySquareWalk) {
  constexpr int kLines[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  constexpr int kDiagonals[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  // reach: the count of a slider of the colour; minor: an undefended White
  // bishop or knight first on a line.
  const auto walk = [](const TChessboard* b, int square, const int(&steps)[4][2], bool white, bool& minor) {
    int n = 0;
    minor = false;
    for (const auto& step : steps)
      for (int f = square % 8 + step[0], r = square / 8 + step[1]; f >= 0 && f < 8 && r >= 0 && r < 8;
           f += step[0], r += step[1]) {
        const TFigureCode man = b->m_ucSquares[8 * r + f];
        if (man == EMPTY) {
          ++n;
          continue;
        }
        if (white ? !IsWhite(man) : !IsBlack(man)) ++n;
        if ((man == WHITE_BISHOP || man == WHITE_KNIGHT) && !IsSquareAttackedByWhite(b, f, r)) minor = true;
        break;
      }
    return n;
  };
  TRandomPositions positions(20261230);
  TRandomPositionOptions options;
  options.captureOnlyPawns = true;
  for (int round = 0; round < 400; ++round) {
    TChessboard board;
    const std::string fen = positions.Next(board, round % 2 == 0, options);
    for (int s = 0; s < 64; ++s) {
      bool minor = false, unused = false;
      const int lines = walk(&board, s, kLines, false, minor);
      EXPECT_EQ(CountOrthogonalMobilityForBlack(&board, s), lines) << fen << " " << s;
      EXPECT_EQ(SeesUndefendedWhiteMinorOnLines(&board, s), minor) << fen << " " << s;
      EXPECT_EQ(CountDiagonalMobilityForBlack(&board, s), walk(&board, s, kDiagonals, false, unused))
          << fen << " " << s;
      EXPECT_EQ((CountSliderReach<true, TSliderRays::Lines>(&board, s)), walk(&board, s, kLines, true, unused))
          << fen << " " << s;
      EXPECT_EQ((CountSliderReach<true, TSliderRays::Diagonals>(&board, s)), walk(&board, s, kDiagonals, true, unused))
          << fen << " " << s;
    }
  }
}

TEST(MaterialAndLineScans, FiguresNotToUnblock) {
  TRootBoard root("4k3/8/8/2n5/8/8/8/4K3 b");
  ASSERT_TRUE(root.IsSetUp());
  root->m_ucKeptBlockedSquares[0] = static_cast<std::uint8_t>(Sq("e4"));
  StateOf(root.get()).m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount = 1;
  TChessboard* child = PlayLineByHand(root.get(), {"c5e4"});
  EXPECT_FALSE(DoesLastMoveHitFigureNotToUnblock(child));
  child->m_uiSpecialHeuristics = SH_DONTLETFIGUREUNBLOCK;
  EXPECT_TRUE(DoesLastMoveHitFigureNotToUnblock(child));
  StateOf(root.get()).m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount = 0;
  EXPECT_FALSE(DoesLastMoveHitFigureNotToUnblock(child));
}

TEST(MaterialAndLineScans, VacatingTestsLeaveTheBoard) {
  // With the rook on d4 gone the bishop on b6 sees f2.
  TRootBoard root("4k3/8/1b6/8/3R4/8/8/4K3 w");
  const TChessboard before = *root.get();
  EXPECT_FALSE(IsSquareAttackedByBlackWithoutKing(root.get(), 5, 1));
  EXPECT_TRUE(IsSquareAttackedByBlackVacating(root.get(), 5, 1, Sq("d4")));
  std::uint8_t guard = 0;
  EXPECT_EQ(FindBlackGuardOfSquareVacating(root.get(), 5, 1, &guard, Sq("d4")), 1);
  EXPECT_EQ(guard, Sq("b6"));
  EXPECT_EQ(FindBlackGuardOfSquareVacating(root.get(), 5, 1, &guard, Sq("a1")), 0);
  EXPECT_EQ(0, std::memcmp(&before, root.get(), sizeof before));
}

TEST(WhiteAttackerLists, PinMarksAndOrder) {
  // The rook on e3 is pinned on the e-file by the rook on e7.
  TRootBoard root("k3r3/8/8/8/8/4R3/8/4K3 w");
  TAttackerList list;
  ASSERT_EQ(ListWhiteAttackersOfSquare(root.get(), 4, 5, list), 1);  // e6, on the pin line
  EXPECT_EQ(list[0], Sq("e3"));
  ASSERT_EQ(ListWhiteAttackersOfSquare(root.get(), 1, 2, list), 1);  // b3, off it
  EXPECT_EQ(list[0], Sq("e3") + 64);
  std::uint8_t capturer = 0;
  EXPECT_EQ(FindWhiteCapturerOfSquare(root.get(), 1, 2, &capturer), 1);
  EXPECT_EQ(capturer, Sq("e3") + 64);
  // The king is listed first and never reported as a capturer.
  EXPECT_EQ(ListWhiteAttackersOfSquare(root.get(), 3, 0, list), 1);
  EXPECT_EQ(list[0], Sq("e1"));
  EXPECT_EQ(FindWhiteCapturerOfSquare(root.get(), 3, 0, &capturer), 0);
  // Only the first man of a ray: the queen behind the bishop is not listed.
  TRootBoard ray("8/7k/8/8/8/8/1B6/Q3K3 w");
  ASSERT_EQ(ListWhiteAttackersOfSquare(ray.get(), 3, 3, list), 1);
  EXPECT_EQ(list[0], Sq("b2"));
}

TEST(WhiteAttackerLists, CaptureWithManRemoved) {
  // With the knight on d4 lifted the rook on d1 takes on d6.
  TRootBoard root("k7/7p/3n4/8/3N4/8/8/3RK3 w");
  ASSERT_TRUE(root.IsSetUp());
  const TChessboard before = *root.get();
  EXPECT_TRUE(CanWhiteCaptureOnSquareWithManRemoved(root.get(), 3, 5, Sq("d4")));
  EXPECT_EQ(0, std::memcmp(&before, root.get(), sizeof before));
  // Lifting the pawn on h7 opens nothing toward d6.
  EXPECT_FALSE(CanWhiteCaptureOnSquareWithManRemoved(root.get(), 3, 5, Sq("h7")));
  EXPECT_EQ(0, std::memcmp(&before, root.get(), sizeof before));
  // A Black pawn that has just stepped two squares beside a White pawn.
  TRootBoard ep("k7/4p2p/8/3P4/8/8/8/4K3 b");
  TChessboard* child = PlayLineByHand(ep.get(), {"e7e5"});
  EXPECT_TRUE(CanWhiteCaptureOnSquareWithManRemoved(child, 4, 4, Sq("h7")));
}

}  // namespace
