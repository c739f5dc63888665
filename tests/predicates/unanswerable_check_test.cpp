// A White man's check that Black cannot answer by taking the checking man:
// direct checks by kind, discovered checks of a man between a White slider
// and the Black king, and the castling whose rook checks.

#include "predicates/unanswerable_check.h"

#include <gtest/gtest.h>

#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

struct TCase {
  const char* fen;
  const char* square;
  bool expected;
  const char* why;
};

TEST(CanFigureGiveUnanswerableCheck, FixedPositions) {
  const TCase cases[] = {
      // The rook's one check, Re5+, lands where the knight takes; without
      // the pawn on h6 Rh8+ is a second check that nothing can take.
      {"4k3/3n4/7P/7R/8/8/8/K7 w", "h5", false, "only check covered by a knight"},
      {"4k3/3n4/8/7R/8/8/8/K7 w", "h5", true, "second check uncovered"},
      // The knight's own checks (d6, f6) are covered by pawns; in front of
      // the rook on e1 every other jump discovers check and is safe.
      {"4k3/2p3p1/8/8/4N3/8/8/K7 w", "e4", false, "direct checks covered"},
      {"4k3/2p3p1/8/8/4N3/8/8/K3R3 w", "e4", true, "discovered check by a jump"},
      // A promotion that checks along the eighth rank, unless the rook on
      // h8 takes the new piece.
      {"k7/4P3/8/8/8/8/8/K7 w", "e7", true, "checking promotion"},
      {"k6r/4P3/8/8/8/8/8/K7 w", "e7", false, "promotion square covered"},
      // Castling whose rook then checks along the f-file (d-file).
      {"5k2/8/8/8/8/8/8/4K2R w", "e1", true, "short castling checks on the f-file"},
      {"3k4/8/8/8/8/8/8/R3K3 w", "e1", true, "long castling checks on the d-file"},
      {"6k1/8/8/8/8/8/8/4K2R w", "e1", false, "Black king not on the f-file"},
      {"5k2/8/8/5p2/8/8/8/4K2R w", "e1", false, "f-file closed"},
      {"5k2/8/b7/8/8/8/8/4K2R w", "e1", false, "f1 attacked by Black"},
  };
  for (const TCase& c : cases) {
    TRootBoard board(c.fen, 5);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(CanFigureGiveUnanswerableCheck(board.get(), Sq(c.square)), c.expected) << c.fen << ": " << c.why;
  }
}

TEST(CanFigureGiveUnanswerableCheck, AKingThatMovedAndCameBackNeverCastles) {
  TRootBoard root("5k2/8/8/8/8/8/8/4K2R w", 9);
  ASSERT_TRUE(root.IsSetUp());
  ASSERT_TRUE(CanFigureGiveUnanswerableCheck(root.get(), Sq("e1")));
  TChessboard* back = movetest::PlayLineByHand(root.get(), {"e1d1", "f8g8", "d1e1", "g8f8"});
  EXPECT_FALSE(CanFigureGiveUnanswerableCheck(back, Sq("e1")));
  // The rook that went away and came back likewise.
  TChessboard* rook = movetest::PlayLineByHand(root.get(), {"h1h2", "f8g8", "h2h1", "g8f8"});
  EXPECT_FALSE(CanFigureGiveUnanswerableCheck(rook, Sq("e1")));
}

}  // namespace
