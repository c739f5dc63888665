// The scorers' board tests after a Black reply: the pin the reply made, the
// line piece it uncovered, White's ways to guard a square; the mate threat
// at an earlier board of the line and the search that follows a Black man.

#include <gtest/gtest.h>

#include <cstring>

#include "heuristics/common/can_white_move_to_square.h"
#include "heuristics/common/last_move_line_tests.h"
#include "heuristics/scorer/ancestor_threat_test.h"
#include "heuristics/scorer/black_reply_scorer.h"
#include "heuristics/scorer/scorer_services.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::TRootBoard;

int Square(const char* name) { return SquareAt(name[0] - 'a', name[1] - '1'); }

struct TPinRow {
  const char* what;
  const char* fen;  // Black to move
  const char* reply;
  int expected;
};

TEST(LastMoveLineTests, PinByTheLastBlackMove) {
  const TPinRow rows[] = {
      {"a knight pinned on the file, guarded by a pawn", "7k/8/8/8/r7/4N3/3P4/4K3 b", "a4e4", 1},
      {"the knight two steps from its king, the king can step beside it", "7k/8/8/8/r7/4N3/8/4K3 b", "a4e4", 1},
      {"the same with the king's steps covered", "7k/8/8/8/r7/4N3/r7/4K3 b", "a4e4", 2},
      {"a bishop pinning a bishop", "7k/8/8/8/8/b7/3B4/4K3 b", "a3b4", 0},
      {"a queen on a diagonal pinning a rook next to its king", "7k/8/8/8/8/q7/3R4/4K3 b", "a3b4", 1},
      {"a pinned pawn", "7k/8/8/8/8/q7/3P4/4K3 b", "a3b4", 0},
      {"a check", "7k/8/8/8/r7/8/8/4K3 b", "a4e4", 0},
  };
  for (const TPinRow& row : rows) {
    TRootBoard root(row.fen, 8);
    ASSERT_TRUE(root.IsSetUp()) << row.what;
    TChessboard* child = movetest::PlayLine(root.get(), {row.reply});
    ASSERT_NE(child, nullptr) << row.what;
    const TChessboard before = *child;
    EXPECT_EQ(TestPinByLastBlackMove(child), row.expected) << row.what;
    EXPECT_EQ(std::memcmp(&before, child, sizeof before), 0) << row.what;
  }
}

struct TLineRow {
  const char* what;
  const char* fen;  // Black to move; the White queen on a2 or a1 is the target
  const char* reply;
  const char* target;
  int expected;  // a square, or 255
};

TEST(LastMoveLineTests, LinePieceUncoveredByTheLastMove) {
  const TLineRow rows[] = {
      {"a rook guarded by a bishop", "6k1/8/8/8/8/4b3/8/Qnr4K b", "b1a3", "a1", Square("c1")},
      {"nothing beyond", "6k1/8/8/8/8/8/8/Qn5K b", "b1a3", "a1", 255},
      {"a White man beyond", "6k1/8/8/8/8/8/8/Qn1R3K b", "b1a3", "a1", 255},
      {"a bishop on a rank", "6k1/8/8/8/8/8/8/Qnb4K b", "b1a3", "a1", 255},
      {"a rook pinned across the line", "8/8/8/2k5/8/8/Qnr5/2R4K b", "b2a4", "a2", 255},
      {"a rook beside its king, one White attacker", "8/8/8/8/8/8/Qnrk4/7K b", "b2a4", "a2", Square("c2")},
      {"a rook beside its king, two White attackers", "8/8/8/8/8/8/Qnrk4/2R4K b", "b2a4", "a2", 255},
  };
  for (const TLineRow& row : rows) {
    TRootBoard root(row.fen, 8);
    ASSERT_TRUE(root.IsSetUp()) << row.what;
    TChessboard* child = movetest::PlayLine(root.get(), {row.reply});
    ASSERT_NE(child, nullptr) << row.what;
    const int t = Square(row.target);
    EXPECT_EQ(TestDiscoveredLineFromLastMove(child, FileOf(t), RankOf(t)), row.expected) << row.what;
  }
}

TEST(LastMoveLineTests, GuardsWithoutTheKing) {
  TRootBoard kingOnly("7k/8/8/8/8/8/6K1/8 w", 7);
  EXPECT_FALSE(IsSquareAttackedByWhiteWithoutKing(kingOnly.get(), 7, 2));  // h3
  TRootBoard pinnedRook("4r2k/8/8/8/8/8/4R3/4K3 w", 7);
  EXPECT_TRUE(IsSquareAttackedByWhiteWithoutKing(pinnedRook.get(), 0, 1));  // a2
}

struct TDefenderRow {
  const char* what;
  const char* fen;
  const char* target;
  bool expected;
};

TEST(LastMoveLineTests, WhiteAddsADefenderWithoutItsKing) {
  const TDefenderRow rows[] = {
      {"a rook already guarding", "7k/8/8/8/R7/8/8/7K w", "e4", false},
      {"a rook taking the one Black man between", "7k/8/8/8/R1p5/8/8/7K w", "e4", true},
      {"a free knight", "7k/8/8/8/8/8/4N3/4K3 w", "b5", true},
      {"a pinned knight", "4r2k/8/8/8/8/8/4N3/4K3 w", "b5", false},
      {"a seventh-rank pawn promoting a knight's jump away", "7k/P7/8/8/8/8/8/7K w", "b6", true},
      {"a bishop stepping off a rook's line", "7k/8/8/8/R1B5/8/8/6K1 w", "h4", true},
      {"the bishop alone", "7k/8/8/8/2B5/8/8/6K1 w", "h4", false},
  };
  for (const TDefenderRow& row : rows) {
    TRootBoard root(row.fen, 7);
    ASSERT_TRUE(root.IsSetUp()) << row.what;
    const int t = Square(row.target);
    const TChessboard before = *root.get();
    EXPECT_EQ(CanWhiteAddDefenderWithoutKing(root.get(), FileOf(t), RankOf(t)), row.expected) << row.what;
    EXPECT_EQ(std::memcmp(&before, root.get(), sizeof before), 0) << row.what;
  }
  // The king takes part in the wider test.
  TRootBoard king("7k/8/8/8/8/8/8/4K3 w", 7);
  EXPECT_TRUE(CanWhiteMoveToSquare(king.get(), 4, 2));   // e3: Ke1-e2
  EXPECT_FALSE(CanWhiteMoveToSquare(king.get(), 4, 4));  // e5: three steps away
}

TEST(AncestorThreatTests, APassAtTheAncestorAllowsMateAndTheLineIsRebuilt) {
  TRootBoard root("7k/8/6K1/8/8/8/8/5Q2 b", 6);
  TChessboard* board = movetest::PlayLine(root.get(), {"h8g8", "f1f2"});
  ASSERT_NE(board, nullptr);
  const TChessboard before = *board;
  EXPECT_TRUE(ThreatensMateInThreeAtAncestor(board, root.get()));
  EXPECT_EQ(std::memcmp(before.m_ucSquares, board->m_ucSquares, sizeof before.m_ucSquares), 0);
  EXPECT_EQ(board->m_usPliesLeft, before.m_usPliesLeft);
  EXPECT_EQ(board->m_pParent, before.m_pParent);
  EXPECT_EQ(movetest::MoveText(board->m_LastMove), "f1f2");
}

TEST(AncestorThreatTests, NoThreatInCheckOrOffTheLine) {
  TRootBoard root("7k/8/6K1/8/8/8/8/7Q b", 6);
  TChessboard* board = movetest::PlayLine(root.get(), {"h8g8", "h1h2"});
  ASSERT_NE(board, nullptr);
  const TChessboard before = *board;
  EXPECT_FALSE(ThreatensMateInThreeAtAncestor(board, root.get()));
  EXPECT_EQ(std::memcmp(&before, board, sizeof before), 0);
  // An ancestor from another line: the walk ends at the root.
  TRootBoard other("7k/8/6K1/8/8/8/8/5Q2 b", 6);
  EXPECT_FALSE(ThreatensMateInThreeAtAncestor(board, other.get()));
  EXPECT_EQ(std::memcmp(&before, board, sizeof before), 0);
}

// The bounded search that follows a Black man: with no man followed every
// mate it claims is a mate of the reference within the plies left, and a
// budget of 1 asks only for the mate in one.
TEST(TrackedManSearchTests, EveryMateItClaimsIsAMate) {
  TRandomPositions positions(8123);
  int claimed = 0;
  for (int i = 0; i < 150; ++i) {
    TRootBoard root;
    TRandomPositionOptions options;
    options.minMen = 3;
    options.maxMen = 7;
    const std::string fen = positions.Next(*root.get(), true, options);
    const int plies = 1 + 2 * (i % 3);
    root->m_usPliesLeft = root->m_usRootPlies = static_cast<std::uint16_t>(plies);
    for (const int budget : {1, plies, plies + 4}) {
      const bool claims = FindMateOrTrackedPieceOnSquareDeeper(root.get(), budget, -1, -1);
      if (!claims) continue;
      ++claimed;
      EXPECT_TRUE(materef::WhiteMatesWithin(root.get(), budget == 1 ? 1 : plies)) << fen << " budget " << budget;
    }
  }
  EXPECT_GT(claimed, 0);
}

}  // namespace
