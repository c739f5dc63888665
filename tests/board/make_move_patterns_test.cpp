// Material and history predicates of make-move: known drawn endings, the
// light-material pattern, pawn history along the line.

#include <gtest/gtest.h>

#include "board/board_summary.h"
#include "board/make_move_patterns.h"
#include "board/solve_control.h"
#include "move_test_helpers.h"
#include "test_positions.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

struct PredicateCase {
  const char* fen;
  int plies;
  bool expected;
};

TEST(MakeMovePatterns, LightMaterialPattern) {
  const PredicateCase cases[] = {
      // Corner: no Black man may stand next to the king.
      {"7k/6p1/8/8/8/8/4P3/2B1K3 w", 0, false},   {"4k3/6p1/8/8/8/8/4P3/2B1K3 w", 0, true},
      {"4k3/3pp3/8/8/8/8/4P3/2B1K3 w", 0, false},  // two men around a king off the corner
      {"4k3/8/8/8/8/8/4P3/2BNK3 w", 0, false},     // knight and bishop together
      {"4k3/8/8/8/8/8/8/2B1K3 w", 0, false},       // no pawn
      {"4k3/8/8/8/8/8/4P3/R3K3 w", 0, false},      // a rook
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen, c.plies);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(IsLightMaterialPattern(board.get()), c.expected) << c.fen;
  }
}

TEST(MakeMovePatterns, SinglePawnEndingDrawn) {
  const PredicateCase cases[] = {
      {"8/1k6/8/P7/8/8/8/4K3 w", 0, true},    // rook pawn, king in front one file away
      {"8/8/k7/P7/8/8/8/4K3 w", 0, true},     // king right in front of the rook pawn
      {"8/8/8/P1k5/8/8/8/4K3 w", 0, false},   // king beside, not ahead
      {"8/8/4k3/4P3/8/8/8/K7 w", 0, true},    // blockade directly in front
      {"8/8/8/4k3/8/4P3/8/K7 w", 0, true},    // two squares ahead
      {"8/8/8/8/8/8/4P3/k3K3 w", 0, false},   // pawn on its home rank
      {"8/2k5/8/8/4P3/4K3/8/8 w", 0, false},  // king not next to the square in front (e5)
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen, c.plies);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(IsSinglePawnEndingDrawn(board.get()), c.expected) << c.fen;
  }
}

TEST(MakeMovePatterns, WrongBishopRookPawnDrawn) {
  const PredicateCase cases[] = {
      {"8/7k/8/7P/8/8/8/3BK3 w", 0, true},    // d1 is light, h8 dark: wrong bishop
      {"8/7k/8/7P/8/8/8/2B1K3 w", 0, false},  // c1 is dark: the right bishop
      {"8/6k1/8/7P/8/8/8/3BK3 w", 0, true},   // next to the promotion square
      {"8/8/8/7P/8/8/8/k2BK3 w", 0, false},   // king not in front
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen, c.plies);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(IsWrongBishopRookPawnDrawn(board.get()), c.expected) << c.fen;
  }
}

TEST(MakeMovePatterns, WhitePawnsAgainstPlies) {
  const PredicateCase cases[] = {
      {"7k/8/8/8/1P6/8/8/4K3 w", 7, false},  // four moves left, b4 needs four: it matters
      {"7k/8/8/8/1P6/8/8/4K3 w", 5, true},   // three moves, and the king is far away
      {"8/8/8/8/8/8/4P3/k3K3 w", 3, true},   // e2 needs five moves
      {"8/8/8/8/8/8/4P3/k3K3 w", 7, false},  // the king behind it cannot stop it in time
      {"4k3/8/8/8/8/8/4P3/4K3 w", 5, true},  // the king ahead is too far to be mated near it
      {"4k3/8/8/8/8/8/4P3/4K3 w", 7, false}, {"4k3/8/8/8/8/8/8/4K3 w", 7, true},  // no pawn at all
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen, c.plies);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(TestWhitePawnsAgainstPlies(board.get()), c.expected) << c.fen << " plies " << c.plies;
  }
}

TEST(MakeMovePatterns, RookFileAndBlackPawnFileTests) {
  TRootBoard a("4k3/8/8/8/P7/8/P7/4K3 w");
  EXPECT_TRUE(AreAllWhitePawnsOnOneRookFile(a.get()));
  TRootBoard b("4k3/8/8/8/P7/8/1P6/4K3 w");
  EXPECT_FALSE(AreAllWhitePawnsOnOneRookFile(b.get()));
  TRootBoard c("4k3/8/8/8/8/8/8/4K3 w");
  EXPECT_TRUE(AreAllWhitePawnsOnOneRookFile(c.get()));
  TRootBoard d("4k3/7p/8/8/8/8/8/4K3 w");
  EXPECT_TRUE(HasBlackPawnOnFile(d.get(), 7));
  EXPECT_FALSE(HasBlackPawnOnFile(d.get(), 6));
}

TEST(MakeMovePatterns, WhitePawnCaptureIncludesEnPassant) {
  TRootBoard root("4k3/3p4/8/4P3/8/8/8/4K3 b", 6);
  ASSERT_TRUE(root.IsSetUp());
  EXPECT_FALSE(CanWhitePawnCapture(root.get()));
  TChessboard* after = movetest::PlayByHand(root.get(), "d7d5");
  EXPECT_TRUE(CanWhitePawnCapture(after));
  TRootBoard diagonal("4k3/8/8/3p4/4P3/8/8/4K3 w");
  EXPECT_TRUE(CanWhitePawnCapture(diagonal.get()));
}

TEST(MakeMovePatterns, BlackPawnsInRookPawnCone) {
  // h-pawn on h4 with one White man to spare; Black pawns on h6 (in the
  // cone) and g6 (on the knight file) shut the corner.
  TRootBoard yes("7k/8/6pp/8/7P/8/PP6/4K3 w");
  ASSERT_TRUE(yes.IsSetUp());
  EXPECT_TRUE(HasBlackPawnsInRookPawnCone(yes.get(), Sq("h4")));
  TRootBoard no("7k/8/7p/8/7P/8/PP6/4K3 w");
  EXPECT_FALSE(HasBlackPawnsInRookPawnCone(no.get(), Sq("h4")));
}

TEST(MakeMovePatterns, BlackPawnHistoryAlongTheLine) {
  TSolveControl solve;
  TRootBoard root("4k3/1P6/8/8/8/8/p7/4K3 b", 6);
  ASSERT_TRUE(root.IsSetUp());
  AttachSolveControl(root.get(), &solve);
  // At the root of an ordinary solve nothing has a history.
  EXPECT_FALSE(HasBlackPawnMoved(root.get(), Sq("a2")));
  // Asked on boards with White to move, whose last move was Black's.
  TChessboard* promoted = movetest::PlayByHand(root.get(), "a2a1q");
  EXPECT_TRUE(HasBlackPawnMoved(promoted, Sq("a1")));
  TChessboard* moved = movetest::PlayLineByHand(promoted, {"e1d2", "a1a5"});
  EXPECT_TRUE(HasBlackPawnMoved(moved, Sq("a5")));
  TChessboard* kingMoved = movetest::PlayLineByHand(promoted, {"e1d2", "e8d8"});
  EXPECT_FALSE(HasBlackPawnMoved(kingMoved, Sq("d8")));
}

TEST(MakeMovePatterns, IrrelevantMinorPieceIsLiftedUnlessInBattery) {
  // Knight e4 in front of the rook e1, pointing at the king e8: it stays.
  TRootBoard battery("4k3/8/8/8/4N3/8/8/4RK2 w");
  ASSERT_TRUE(battery.IsSetUp());
  std::uint8_t square = NO_SQUARE;
  EXPECT_EQ(RemoveIrrelevantWhiteMinorPiece(battery.get(), &square), 0);
  EXPECT_EQ(battery->m_ucSquares[Sq("e4")], WHITE_KNIGHT);

  TRootBoard loose("4k3/8/8/8/3N4/8/8/4RK2 w");
  ASSERT_TRUE(loose.IsSetUp());
  EXPECT_EQ(RemoveIrrelevantWhiteMinorPiece(loose.get(), &square), WHITE_KNIGHT);
  EXPECT_EQ(square, Sq("d4"));
  EXPECT_EQ(loose->m_ucSquares[Sq("d4")], EMPTY);
  EXPECT_EQ(loose->m_ucFigureCounts[FC_WHITE_KNIGHTS], 0);
  PutFigure(loose.get(), square, WHITE_KNIGHT);
  EXPECT_EQ(loose->m_ucFigureCounts[FC_WHITE_KNIGHTS], 1);

  // A bishop counts only on a rook line of the king: on the diagonal it goes.
  TRootBoard bishop("4k3/8/8/8/B7/8/8/4K3 w");
  ASSERT_TRUE(bishop.IsSetUp());
  EXPECT_EQ(RemoveIrrelevantWhiteMinorPiece(bishop.get(), &square), WHITE_BISHOP);

  TRootBoard two("4k3/8/8/8/3NN3/8/8/4K3 w");
  EXPECT_EQ(RemoveIrrelevantWhiteMinorPiece(two.get(), &square), 0);
}

}  // namespace
