// Winning-capture tests, the one-move reach test and the king-zone
// coverage and threat scoring, on real positions.

#include "predicates/winning_captures.h"

#include <gtest/gtest.h>

#include <cstring>

#include "board/special_heuristic_bits.h"
#include "move_test_helpers.h"
#include "predicates/king_zone_coverage.h"
#include "predicates/white_one_move_reach.h"

namespace {

using movetest::ParseMove;
using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

int Profitable(TChessboard* b, const char* square) {
  const int s = Sq(square);
  return FindProfitableWhiteCapture(b, FileOf(s), RankOf(s), NO_SQUARE);
}

TEST(WinningCaptures, ProfitableCapture) {
  // A pawn wins the rook even when it is guarded.
  TRootBoard pawn("4k3/8/4p3/3r4/2P5/8/8/4K3 w");
  EXPECT_EQ(Profitable(pawn.get(), "d5"), Sq("c4"));
  // Only a bishop attacks: nothing under the sweeping-rook heuristic.
  TRootBoard bishop("4k3/8/8/3n4/8/1B6/8/4K3 w");
  EXPECT_EQ(Profitable(bishop.get(), "d5"), Sq("b3"));
  bishop->m_uiSpecialHeuristics = SH_SWEEPINGWHITEROOK;
  EXPECT_EQ(Profitable(bishop.get(), "d5"), NO_SQUARE);
  // A knight attacked once with its king beside it is not won; a second
  // attacker behind the first wins it.
  TRootBoard once("8/8/3k4/3n4/8/1B6/8/4K3 w");
  EXPECT_EQ(Profitable(once.get(), "d5"), NO_SQUARE);
  TRootBoard twice("8/8/3k4/3n4/8/1B6/Q7/4K3 w");
  EXPECT_EQ(Profitable(twice.get(), "d5"), Sq("b3"));
}

TEST(WinningCaptures, WinnablePieceAndVacating) {
  // The Black rook behind the lone White attacker guards the knight once the
  // attacker has gone: the piece search counts it, the single-square test not.
  TRootBoard root("7K/8/8/3n4/8/3R4/4k3/3r4 w");
  ASSERT_TRUE(root.IsSetUp());
  EXPECT_EQ(FindWinnableBlackPiece(root.get()), NO_SQUARE);
  EXPECT_EQ(Profitable(root.get(), "d5"), Sq("d3"));
  // A winnable rook is reported when no queen is winnable.
  TRootBoard rook("7K/8/8/8/2q5/8/4r3/4kB2 w");
  ASSERT_TRUE(rook.IsSetUp());
  EXPECT_EQ(FindWinnableBlackPiece(rook.get()), Sq("e2"));
}

TEST(WinningCaptures, TargetsOfOneMan) {
  // The queen can take an undefended rook and an undefended knight: the rook.
  TRootBoard root("7k/8/8/3r4/8/5n2/8/3Q3K w");
  EXPECT_EQ(EvaluateWhitePieceMoves(root.get(), Sq("d1")), Sq("d5"));
  TRootBoard none("7k/8/8/8/8/8/8/3Q3K w");
  EXPECT_EQ(EvaluateWhitePieceMoves(none.get(), Sq("d1")), NO_SQUARE);
}

TEST(WinningCaptures, ManLeftWithOneGuard) {
  // After Ng8-e7 the White bishop on d6 beside e7, attacked by the rook on
  // d8, has the pawn on c5 as its only guard.
  TRootBoard root("3r2nk/8/3B4/2P5/8/8/8/4K3 b");
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* child = PlayLineByHand(root.get(), {"g8e7"});
  EXPECT_EQ(AnalyseLastBlackMoveSquare(child), Sq("d6"));
}

TEST(WinningCaptures, LineToBlackQueen) {
  // A knight pinned on the diagonal walks only along it, where the bishop is
  // guarded; free, it walks up the c-file to the queen.
  TRootBoard pinned("2q4k/8/5p2/4b3/8/2N5/8/K7 w");
  ASSERT_TRUE(pinned.IsSetUp());
  EXPECT_FALSE(DoesLineReachBlackQueen(pinned.get(), Sq("c3")));
  TRootBoard free("2q4k/8/8/8/8/2N5/8/K7 w");
  EXPECT_TRUE(DoesLineReachBlackQueen(free.get(), Sq("c3")));
}

bool Reaches(const char* fen, const char* target) {
  TRootBoard root(fen);
  EXPECT_TRUE(root.IsSetUp()) << fen;
  const TChessboard before = *root.get();
  const int t = Sq(target);
  const bool reaches = CanWhiteBringManToBearOnSquare(root.get(), FileOf(t), RankOf(t));
  EXPECT_EQ(0, std::memcmp(&before, root.get(), sizeof before)) << fen;
  return reaches;
}

TEST(WhiteReachTest, OneMoveBringsAManToBear) {
  // A rook on the file gains nothing by itself; taking the one Black man
  // between it does.
  EXPECT_FALSE(Reaches("k7/8/8/8/8/8/8/3R3K w", "d5"));
  EXPECT_TRUE(Reaches("k7/8/8/8/8/3n4/8/3R3K w", "d5"));
  // A bishop that already bears on the square.
  EXPECT_TRUE(Reaches("k7/8/8/8/8/1B6/8/7K w", "d5"));
  // A knight frozen by the pin on the e-file is skipped.
  EXPECT_FALSE(Reaches("k3r3/8/8/8/8/4N3/8/4K3 w", "b6"));
  EXPECT_TRUE(Reaches("k6r/8/8/8/8/4N3/8/4K3 w", "b6"));
  // e2-e4 bears on d5; nothing bears on d6.
  EXPECT_TRUE(Reaches("k7/8/8/8/8/8/4P3/7K w", "d5"));
  EXPECT_FALSE(Reaches("k7/8/8/8/8/8/4P3/7K w", "d6"));
  // e7-e8 with the new piece on the diagonal to a4, or a knight's jump from d6.
  EXPECT_TRUE(Reaches("8/4P3/8/8/8/8/8/K6k w", "a4"));
  EXPECT_TRUE(Reaches("8/4P3/8/8/8/8/8/K6k w", "d6"));
  // Castling: the rook on f1 bears on d1 across the vacated e1.
  EXPECT_TRUE(Reaches("k7/8/8/8/8/8/3PPP2/4K2R w", "d1"));
  EXPECT_FALSE(Reaches("k7/8/8/8/8/8/3PPP2/4KR2 w", "d1"));
  // A bishop between the square and a rook on its file uncovers the rook by
  // stepping aside; boxed in by its own pawns it cannot.
  EXPECT_TRUE(Reaches("k7/8/8/8/2P1P3/3B4/8/3R3K w", "d5"));
  EXPECT_FALSE(Reaches("k7/8/8/8/2P1P3/3B4/2P1P3/3R3K w", "d5"));
}

TEST(KingZoneCoverage, ZoneSquaresOfALineMover) {
  // The queen beside the king on its rank counts its own square; the queen
  // diagonally beside it does not.
  TRootBoard rank("k7/8/8/8/4KQ2/8/8/8 w");
  EXPECT_EQ(CountKingZoneSquaresCoveredByMan(rank.get(), Sq("e4"), Sq("f4")), 4);
  TRootBoard diagonal("k7/8/8/5Q2/4K3/8/8/8 w");
  EXPECT_EQ(CountKingZoneSquaresCoveredByMan(diagonal.get(), Sq("e4"), Sq("f5")), 5);
  TRootBoard knight("k7/8/8/5N2/4K3/8/8/8 w");
  EXPECT_EQ(CountKingZoneSquaresCoveredByMan(knight.get(), Sq("e4"), Sq("f5")), 0);
}

TEST(KingZoneCoverage, ThreatenedMen) {
  const std::uint8_t flags[2] = {0, 0};
  // A lost knight and a guarded rook: 2 - 3.
  TRootBoard rook("4k3/8/4p3/3r4/8/n7/8/4K3 w");
  const std::uint8_t squares[2] = {static_cast<std::uint8_t>(Sq("a3")), static_cast<std::uint8_t>(Sq("d5"))};
  EXPECT_EQ(ScoreThreatenedMenOnSquares(rook.get(), 2, squares, flags, 0), -1);
  // Without rooks and queens the knight and the guarded bishop both rank 3:
  // the lost one decides.
  TRootBoard bishop("4k3/8/4p3/3b4/8/n7/8/4K3 w");
  EXPECT_EQ(ScoreThreatenedMenOnSquares(bishop.get(), 2, squares, flags, 0), 3);
  EXPECT_EQ(ScoreThreatenedMenOnSquares(bishop.get(), 2, squares, flags, 1), 2);
  EXPECT_EQ(ScoreThreatenedMenOnSquares(bishop.get(), 0, squares, flags, 0), 0);
}

TEST(KingZoneCoverage, MovedPieceFindsGoodSquare) {
  // One free two-step diagonal, and a square White does not attack beside.
  TRootBoard one("b3k3/8/4p3/8/2p1p3/8/8/4K3 b");
  EXPECT_TRUE(IsMovedBlackPieceConfined(PlayLineByHand(one.get(), {"a8d5"}), ParseMove("a8d5")));
  // Two free two-step diagonals.
  TRootBoard two("b3k3/8/8/8/2p1p3/8/8/4K3 b");
  EXPECT_FALSE(IsMovedBlackPieceConfined(PlayLineByHand(two.get(), {"a8d5"}), ParseMove("a8d5")));
}

TEST(KingZoneCoverage, KnightForkOfTheKing) {
  TRootBoard root("7k/8/8/8/1n6/8/8/R3K3 w");
  EXPECT_TRUE(CanBlackKnightSafelyAttackSquare(root.get(), Sq("a1")));
  EXPECT_FALSE(CanBlackKnightSafelyAttackSquare(root.get(), Sq("d1")));  // the other colour
  TRootBoard guarded("7k/8/8/8/1n6/8/8/RB2K3 w");
  EXPECT_FALSE(CanBlackKnightSafelyAttackSquare(guarded.get(), Sq("a1")));
}

}  // namespace
