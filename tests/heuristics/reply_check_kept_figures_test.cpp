// SH_DONTLETFIGUREUNBLOCK: the kept-figure check's gates, its two modes and
// the simple outcomes of its figure tests, and the counters it asks.

#include <gtest/gtest.h>

#include "board/special_heuristic_bits.h"
#include "heuristics/reply_checks/king_zone_counters.h"
#include "heuristics/reply_checks/tolerant_mate_probes.h"
#include "reply_check_test_helpers.h"

namespace {

using replytest::TReplyLine;
using namespace reply_checks;

constexpr std::uint32_t kKept = SH_DONTLETFIGUREUNBLOCK;

TEST(KeptFigureCheck, Gates) {
  struct TRow {
    const char* fen;
    const char* white;
    const char* black;
    std::uint8_t result;
    const char* what;
  };
  const TRow rows[] = {
      {"7k/6pp/8/8/8/8/8/K7 w", "a1b1", "g7g6", 1, "White has a lone king"},
      {"7k/6pp/8/4P3/8/8/8/K7 w", "a1b1", "g7g6", 1, "a pawn on the fifth, the Black king can move"},
      {"7k/6pp/8/4P3/8/8/5n2/K7 w", "a1b1", "g7g6", 1, "a pawn on the fifth, a mobile Black knight"},
      {"7k/6pp/4P3/8/8/8/5n2/K7 w", "a1b1", "g7g6", 0, "a pawn on the sixth"},
      {"7k/6pp/8/8/8/8/R7/K7 w", "a1b1", "g7g6", 0, "nothing listed"},
  };
  for (const TRow& row : rows) {
    TReplyLine line(row.fen, 9, kKept, {row.white, row.black});
    ASSERT_TRUE(line.IsSetUp()) << row.what;
    EXPECT_EQ(line.Check(), row.result) << row.what;
  }
}

TEST(KeptFigureCheck, FollowModeRook) {
  struct TRow {
    const char* black;
    std::uint8_t result;
    bool marked;
    const char* what;
  };
  // The kept rook on d8, the Black king with a flight; White keeps a rook
  // and a pawn on c3.
  const TRow rows[] = {
      {"d8a8", 0, false, "into a corner"},
      {"d8e8", 0, false, "one step from home"},
      {"d8d4", 0, true, "onto a square a White pawn covers: marked"},
      {"d8d6", 1, false, "away, no mate for White"},
      {"h7h6", 0, false, "another man moved"},
  };
  for (const TRow& row : rows) {
    TReplyLine line("3r3k/6p1/8/8/8/2P5/R7/K7 w", 9, kKept, {"d8"}, true, {"a1b1", row.black});
    ASSERT_TRUE(line.IsSetUp()) << row.what;
    EXPECT_EQ(line.Check(), row.result) << row.what;
    EXPECT_EQ((line.Reply().m_ucPromotion & MOVE_MARK_FILTERED) != 0, row.marked) << row.what;
  }
}

TEST(KeptFigureCheck, HomeMode) {
  struct TRow {
    const char* fen;
    std::initializer_list<const char*> moves;
    std::uint8_t result;
    const char* what;
  };
  const TRow rows[] = {
      {"3r3k/6p1/8/R7/8/8/8/K7 w", {"a1b1", "d8d5"}, 0, "onto a square White attacks and Black does not hold"},
      {"3r3k/6p1/4p3/8/8/8/R7/K7 w", {"a1b1", "d8d5"}, 1, "onto a square Black holds"},
      {"2r4k/6p1/4p3/8/8/8/R7/K7 w", {"a1b1", "c8d8", "b1a1", "d8d5"}, 0, "the man came home in the line"},
  };
  for (const TRow& row : rows) {
    TReplyLine line(row.fen, 11, kKept, {"d8"}, false, row.moves);
    ASSERT_TRUE(line.IsSetUp()) << row.what;
    EXPECT_EQ(line.Check(), row.result) << row.what;
  }
}

// The kept rook (home d5) walks up the d-file toward the square the pawn
// (kept, home d7) vacated; the pawn on d6 ends the walk. Only a square one
// step from the rook's home may serve to step aside: its home itself does
// not.
TEST(KeptFigureCrossLine, SideStepOnlyFromOneStepOffHome) {
  struct TRow {
    const char* fen;
    std::initializer_list<const char*> moves;
    bool crosses;
    const char* what;
  };
  const TRow rows[] = {
      {"k7/3p4/8/3r4/8/8/8/7K w", {"h1g1", "d5d4", "g1h1", "d7d6"}, false, "the last near square is home"},
      {"k7/3p4/8/3r4/8/8/8/7K w", {"h1g1", "d5d3", "g1h1", "d7d6"}, true, "aside from d4"},
      {"k7/3p4/8/3r4/2p1p3/8/8/7K w", {"h1g1", "d5d3", "g1h1", "d7d6"}, false, "d4 shut in, d5 is home"},
      {"k7/3p4/8/3r4/8/8/8/7K w", {"h1g1", "d5d4", "g1h1", "d7d5"}, false, "the pawn stands in the way"},
  };
  for (const TRow& row : rows) {
    TReplyLine line(row.fen, 11, kKept, {"d5", "d7"}, true, row.moves);
    ASSERT_TRUE(line.IsSetUp()) << row.what;
    EXPECT_EQ(CanTrackedPieceCrossLine(line.Board(), 0, 1), row.crosses) << row.what;
  }
}

TEST(KeptFigureCounters, Rows) {
  movetest::TRootBoard xray("8/8/8/8/R1n1k3/8/8/K7 w", 9);
  ASSERT_TRUE(xray.IsSetUp());
  EXPECT_TRUE(IsSquareXRayedByWhiteRookOrQueen(xray.get(), 4, 3));  // one man between
  movetest::TRootBoard two("8/8/8/8/Rnn1k3/8/8/K7 w", 9);
  ASSERT_TRUE(two.IsSetUp());
  EXPECT_FALSE(IsSquareXRayedByWhiteRookOrQueen(two.get(), 4, 3));  // two men between
  // The rook next to the king that White attacks is not counted.
  movetest::TRootBoard near("8/8/8/8/4k3/4r3/8/K3R3 w", 9);
  ASSERT_TRUE(near.IsSetUp());
  EXPECT_EQ(CountBlackPiecesNearBlackKing(near.get(), movetest::Sq("e3")), 0);
  EXPECT_EQ(CountBlackPiecesNearBlackKing(near.get(), 255), 1);
  // A man that moved twice in the line is traced to its first square.
  movetest::TRootBoard root("7k/8/8/8/8/8/8/R6K w", 9);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = movetest::PlayLine(root.get(), {"a1a4", "h8g8", "a4c4"});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(RootSquareOfPiece(b, movetest::Sq("c4")), movetest::Sq("a1"));
}

TEST(KeptFigureCounters, OnlyBlackMove) {
  // The rook's quiet moves are not looked for: the king's only step decides.
  movetest::TRootBoard board("k7/2r5/1Q6/8/8/8/8/4K3 b", 8);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_TRUE(IsOnlyBlackMove(board.get(), movetest::ParseMove("c7c1")));
  movetest::TRootBoard check("k7/8/1Q6/8/8/8/8/r3K3 b", 8);
  ASSERT_TRUE(check.IsSetUp());
  check->m_cBlackKingChecker = static_cast<std::int8_t>(movetest::Sq("b6"));
  EXPECT_FALSE(IsOnlyBlackMove(check.get(), movetest::ParseMove("a1a2")));
}

}  // namespace
