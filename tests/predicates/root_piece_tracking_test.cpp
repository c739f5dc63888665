/*
 * Checks that a man named by its square in an early position is followed through the played line
 * to the square where it stands now, or to NO_SQUARE once it is taken. One function names men by
 * the root position, the other by the position after the first move, so the same square can give
 * different answers on the same board.
 */
#include <gtest/gtest.h>

#include "move_test_helpers.h"
#include "predicates/root_piece_tracking.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

TEST(RootPieceTracking, FollowsMovesCastlingAndCaptures) {
  TRootBoard root("r3k3/8/8/8/8/8/8/R3K2R w", 7);
  ASSERT_TRUE(root.IsSetUp());
  EXPECT_EQ(CurrentSquareOfRootPiece(root.get(), Sq("h1")), Sq("h1"));  // the root itself
  // Black's rook takes on a1 between two moves of the h1 rook, which castling carries to f1 before
  // it goes on to f8.
  TChessboard* b = PlayLineByHand(root.get(), {"e1g1", "a8a1", "f1f8"});
  EXPECT_EQ(CurrentSquareOfRootPiece(b, Sq("e1")), Sq("g1"));
  EXPECT_EQ(CurrentSquareOfRootPiece(b, Sq("h1")), Sq("f8"));   // castled, then moved on
  EXPECT_EQ(CurrentSquareOfRootPiece(b, Sq("a1")), NO_SQUARE);  // taken on a1
  EXPECT_EQ(CurrentSquareOfRootPiece(b, Sq("a8")), Sq("a1"));
  EXPECT_EQ(CurrentSquareOfRootPiece(b, Sq("e8")), Sq("e8"));
}

TEST(RootPieceTracking, EnPassantAndPasses) {
  TRootBoard root("4k3/3p4/8/4P3/8/8/8/4K3 b", 6);
  ASSERT_TRUE(root.IsSetUp());
  // A move from a square to itself, e8e8, is a pass and must leave the king on e8.
  TChessboard* b = PlayLineByHand(root.get(), {"d7d5", "e5d6", "e8e8"});
  // The pawn is taken on d5 although the capturing pawn lands on d6, so comparing destinations
  // alone would miss it.
  EXPECT_EQ(CurrentSquareOfRootPiece(b, Sq("d7")), NO_SQUARE);
  EXPECT_EQ(CurrentSquareOfRootPiece(b, Sq("e5")), Sq("d6"));
  EXPECT_EQ(CurrentSquareOfRootPiece(b, Sq("e8")), Sq("e8"));
}

TEST(RootPieceTracking, AfterTheFirstMoveTheLineStartsOneMoveLater) {
  TRootBoard root("r3k3/8/8/8/8/8/8/R3K2R w", 7);
  ASSERT_TRUE(root.IsSetUp());
  // With no move played yet, the square comes back unchanged, even the empty d4.
  EXPECT_EQ(CurrentSquareOfRootPieceAfterFirstMove(root.get(), Sq("d4")), Sq("d4"));
  TChessboard* first = PlayLineByHand(root.get(), {"e1g1"});
  EXPECT_EQ(CurrentSquareOfRootPieceAfterFirstMove(first, Sq("f1")), Sq("f1"));
  TChessboard* b = PlayLineByHand(root.get(), {"e1g1", "a8a1", "f1f8"});
  // Squares name the men of the position after castling.
  EXPECT_EQ(CurrentSquareOfRootPieceAfterFirstMove(b, Sq("f1")), Sq("f8"));
  EXPECT_EQ(CurrentSquareOfRootPieceAfterFirstMove(b, Sq("g1")), Sq("g1"));
  EXPECT_EQ(CurrentSquareOfRootPieceAfterFirstMove(b, Sq("a1")), NO_SQUARE);
  EXPECT_EQ(CurrentSquareOfRootPieceAfterFirstMove(b, Sq("a8")), Sq("a1"));
  // From the root the king's square names the king, which castled.
  EXPECT_EQ(CurrentSquareOfRootPiece(b, Sq("e1")), Sq("g1"));
  // Castling has already emptied e1 in the position that names the men here, so the square comes
  // back as given.
  EXPECT_EQ(CurrentSquareOfRootPieceAfterFirstMove(b, Sq("e1")), Sq("e1"));
}

}  // namespace
