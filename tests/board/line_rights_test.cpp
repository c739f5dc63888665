#include <gtest/gtest.h>

#include "board/line_rights.h"
#include "move_test_helpers.h"

namespace {

using movetest::PlayLineByHand;
using movetest::TRootBoard;

TEST(LineRights, CastlingRightsOfTheLine) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/3K4 w", true},    // kings and rooks away from home
      {"4k3/8/8/8/8/8/8/4K2R w", false},  // White may castle short
      {"4k3/8/8/8/8/8/8/R3K3 w", false},  // or long
      {"4k3/8/8/8/8/8/8/4K1R1 w", true},  // the rook is not on its corner
      {"r3k3/8/8/8/8/8/8/4K3 w", false},  // Black keeps one
      {"4k2r/8/8/8/8/8/8/3K4 b", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(HasNoCastlingOrEnPassantRights(b.get()), row.expected) << row.fen;
  }
  // One-colour play counts as a right kept.
  TRootBoard b("4k3/8/8/8/8/8/8/3K4 w");
  b->m_ucPlayFlags = 1;
  EXPECT_FALSE(HasNoCastlingOrEnPassantRights(b.get()));
}

TEST(LineRights, LineRootBoardFollowsTheParents) {
  TRootBoard root("4k3/8/8/8/8/8/8/4K2R w", 7);
  ASSERT_TRUE(root.IsSetUp());
  EXPECT_EQ(GetLineRootBoard(root.get()), root.get()) << "a first board is its own root";
  const TChessboard* line = PlayLineByHand(root.get(), {"e1e2", "e8e7", "e2e1"});
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(GetLineRootBoard(line), root.get());
}

TEST(LineRights, RightsLostInTheLine) {
  TRootBoard root("4k3/8/8/8/8/8/8/4K2R w", 7);
  ASSERT_TRUE(root.IsSetUp());
  // The king went away and came back: the right is gone.
  EXPECT_TRUE(HasNoCastlingOrEnPassantRights(PlayLineByHand(root.get(), {"e1e2", "e8e7", "e2e1"})));
  // The rook went away and came back.
  EXPECT_TRUE(HasNoCastlingOrEnPassantRights(PlayLineByHand(root.get(), {"h1h2", "e8e7", "h2h1"})));
  // Moves of other men keep it.
  TRootBoard pawn("4k3/8/8/8/8/8/P7/4K2R w", 7);
  EXPECT_FALSE(HasNoCastlingOrEnPassantRights(PlayLineByHand(pawn.get(), {"a2a3", "e8e7"})));
  // A pass, a null move on the king's square, moves nothing.
  TRootBoard black("4k2r/8/8/8/8/8/8/3K4 w", 7);
  ASSERT_TRUE(black.IsSetUp());
  TChessboard* after = movetest::PlayLine(black.get(), {"d1d2", "e8e8", "d2d1"});
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(CastlingRightsFromHistory(after), CASTLE_BLACK_SHORT);
}

TEST(LineRights, EnPassantChance) {
  // Right after d7-d5 beside the e5 pawn, White to move: a chance.
  TRootBoard b("4k3/3p4/8/4P3/8/8/8/3K4 b", 6);
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_FALSE(HasNoCastlingOrEnPassantRights(PlayLineByHand(b.get(), {"d7d5"})));
  // A single step, or a double step with no pawn beside: none.
  EXPECT_TRUE(HasNoCastlingOrEnPassantRights(PlayLineByHand(b.get(), {"d7d6"})));
  TRootBoard far("4k3/1p6/8/4P3/8/8/8/3K4 b", 6);
  EXPECT_TRUE(HasNoCastlingOrEnPassantRights(PlayLineByHand(far.get(), {"b7b5"})));
  // White's double step beside a Black pawn, Black to move.
  TRootBoard white("4k3/8/8/8/3p4/8/4P3/3K4 w", 7);
  EXPECT_FALSE(HasNoCastlingOrEnPassantRights(PlayLineByHand(white.get(), {"e2e4"})));
  // White in check from elsewhere: the capture does not count.
  TRootBoard check("4k3/3p4/8/4P3/8/8/8/r2K4 b", 6);
  EXPECT_TRUE(HasNoCastlingOrEnPassantRights(PlayLineByHand(check.get(), {"d7d5"})));
}

// Every question about the rights of a line gets the same answer: the FEN
// writer's castling field, the register's comparability and the repetition
// test all read CastlingRightsFromHistory, and a capture-only Black pawn
// takes en passant like any pawn (the generators give it that capture).
TEST(LineRights, OneAnswerForEveryAsker) {
  TRootBoard root("r3k2r/8/8/8/8/8/8/R3K2R w", 9);
  ASSERT_TRUE(root.IsSetUp());
  EXPECT_EQ(CastlingRightsFromHistory(root.get()),
            CASTLE_WHITE_SHORT | CASTLE_WHITE_LONG | CASTLE_BLACK_SHORT | CASTLE_BLACK_LONG);
  const TChessboard* line = PlayLineByHand(root.get(), {"h1h2", "a8a7", "h2h1", "a7a8"});
  EXPECT_EQ(CastlingRightsFromHistory(line), CASTLE_WHITE_LONG | CASTLE_BLACK_SHORT);
  EXPECT_TRUE(AreCastlingMenUnmoved(line, E1, A1));
  EXPECT_FALSE(AreCastlingMenUnmoved(line, E1, H1));

  TRootBoard capturer("4k3/8/8/8/3p4/8/4P3/3K4 w", 7);
  ASSERT_TRUE(capturer.IsSetUp());
  capturer->m_ucSquares[D4] = BLACK_CAPTURE_ONLY_PAWN;
  const TChessboard* afterDoubleStep = PlayLineByHand(capturer.get(), {"e2e4"});
  EXPECT_TRUE(CanTakeEnPassantNow(afterDoubleStep));
  EXPECT_FALSE(HasNoCastlingOrEnPassantRights(afterDoubleStep));
}

}  // namespace
