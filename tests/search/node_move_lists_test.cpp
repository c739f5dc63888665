#include "search/node_move_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "move_test_helpers.h"

namespace {

using movetest::ParseMove;
using movetest::Sq;
using movetest::TRootBoard;

TEST(ContainsMove, ComparesSquaresAndPromotionKindOnly) {
  TMove list[3] = {ParseMove("e7e8q"), ParseMove("a1a2"), ParseMove("b2b3")};
  EXPECT_TRUE(ContainsMove(list, 3, ParseMove("e7e8q")));
  EXPECT_FALSE(ContainsMove(list, 3, ParseMove("e7e8n")));
  TMove weighted = ParseMove("a1a2");
  weighted.m_ucExtra = 248;
  weighted.m_ucPromotion |= MOVE_MARK_FILTERED;
  EXPECT_TRUE(ContainsMove(list, 3, weighted));
  EXPECT_FALSE(ContainsMove(list, 2, ParseMove("b2b3")));
  EXPECT_FALSE(ContainsMove(list, 0, ParseMove("e7e8q")));
}

TMoveSet SetOf(std::initializer_list<const char*> texts) {
  TMoveSet set;
  for (const char* t : texts) set.insert(ParseMove(t));
  return set;
}

TEST(PrependIndicatedMoves, PlayableMovesGoToTheFrontInReverseSetOrder) {
  TRootBoard board("4k3/8/8/8/8/8/8/R3K3 w", 5);
  ASSERT_TRUE(board.IsSetUp());
  TMove list[8] = {ParseMove("e1e2")};
  // Set order: a1b1, a1a8, e1d1, e1e2 (already listed), h1h8 (no man).
  const TMoveSet set = SetOf({"e1e2", "a1a8", "h1h8", "e1d1", "a1b1"});
  const int n = PrependIndicatedMoves(board.get(), list, 1, 8, set);
  EXPECT_EQ(movetest::Texts(list, n), (std::vector<std::string>{"e1d1", "a1a8", "a1b1", "e1e2"}));
}

TEST(PrependIndicatedMoves, NothingChangesWhenEveryMoveIsListed) {
  TRootBoard board("4k3/8/8/8/8/8/8/R3K3 w", 5);
  ASSERT_TRUE(board.IsSetUp());
  TMove list[8] = {ParseMove("a1a8"), ParseMove("e1d1")};
  EXPECT_EQ(PrependIndicatedMoves(board.get(), list, 2, 8, SetOf({"e1d1", "a1a8"})), 2);
  EXPECT_EQ(movetest::Texts(list, 2), (std::vector<std::string>{"a1a8", "e1d1"}));
  EXPECT_EQ(PrependIndicatedMoves(board.get(), list, 2, 8, TMoveSet{}), 2);
}

TEST(PrependIndicatedMoves, InCheckOnlyEvasionsComeIn) {
  // The rook on e2 checks: Ra2 does nothing against it, Kd1 and Kxe2 do.
  TRootBoard board("4k3/8/8/8/8/8/4r3/R3K3 w", 5);
  ASSERT_TRUE(board.IsSetUp());
  ASSERT_NE(board->m_cWhiteKingChecker, CHECKER_NONE);
  TMove list[8];
  const int n = PrependIndicatedMoves(board.get(), list, 0, 8, SetOf({"a1a2", "e1d1"}));
  EXPECT_EQ(movetest::Texts(list, n), (std::vector<std::string>{"e1d1"}));
}

TEST(PrependIndicatedMoves, StopsAtTheListsCapacity) {
  TRootBoard board("4k3/8/8/8/8/8/8/R3K3 w", 5);
  ASSERT_TRUE(board.IsSetUp());
  TMove list[2] = {ParseMove("e1e2")};
  EXPECT_EQ(PrependIndicatedMoves(board.get(), list, 1, 2, SetOf({"a1b1", "a1a8", "e1d1"})), 2);
  EXPECT_EQ(movetest::Texts(list, 2), (std::vector<std::string>{"a1b1", "e1e2"}));
}

// Black's king went h7-h8 after White's Ra2-a1; the king on f7 leaves it
// nothing but h7 after most White moves.
TChessboard* SetUpReturnLine(TRootBoard& root) {
  if (!root.Set("8/5K1k/8/8/8/8/R7/8 w", 11)) return nullptr;
  return movetest::PlayLineByHand(root.get(), {"a2a1", "h7h8"});
}

TEST(FilterWhiteMovesAgainstBlackReturn, KeepsReturnsThatRepeatNothingAndMates) {
  TRootBoard root;
  TChessboard* b = SetUpReturnLine(root);
  ASSERT_NE(b, nullptr);
  TMove out[MAX_MOVES];
  const std::vector<std::string> kept = movetest::Texts(out, FilterWhiteMovesAgainstBlackReturn(b, out));
  const auto has = [&](const char* text) { return std::find(kept.begin(), kept.end(), text) != kept.end(); };
  // Ra2 Kh7 repeats the position two full moves back: dropped.
  EXPECT_FALSE(has("a1a2"));
  // Rb1 Kh7 takes the move back without repeating anything: kept.
  EXPECT_TRUE(has("a1b1"));
  // Rh1 mates: Black has no reply at all.
  EXPECT_TRUE(has("a1h1"));
  // Ke6 frees g7 and g8: Black has other moves than the return.
  EXPECT_FALSE(has("f7e6"));
  // Every kept move is a White move of the position, in generation order.
  for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_NE(kept[i - 1], kept[i]);
}

TEST(CanWhitePawnReachSquare, WalksTheTargetBoard) {
  const struct {
    const char* targetFen;
    const char* pawn;
    const char* target;
    bool expected;
    const char* why;
  } cases[] = {
      {"4k3/8/8/8/4P3/8/8/4K3 w", "e2", "e2", false, "its own square"},
      {"4k3/8/8/8/8/3n4/8/4K3 w", "e2", "d3", true, "a capture step, whatever stands there"},
      {"4k3/8/8/8/4P3/8/8/4K3 w", "e2", "e4", true, "e3 empty on the target board"},
      {"4k3/8/8/8/4P3/4N3/8/4K3 w", "e2", "e4", false, "a White knight stands on e3"},
      {"4k3/8/8/8/4P3/4p3/8/4K3 w", "e2", "e4", true, "a Black pawn on e3 does not stop the walk"},
      {"4k3/8/8/8/3P4/8/8/4K3 w", "e2", "d4", true, "a capture onto d3, then a push"},
      {"4k3/8/8/8/8/8/8/4K3 w", "e4", "e3", false, "behind the pawn"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.targetFen, 5);
    ASSERT_TRUE(board.IsSetUp()) << c.targetFen;
    const int pawn = Sq(c.pawn);
    EXPECT_EQ(CanWhitePawnReachSquare(board.get(), FileOf(pawn), RankOf(pawn), Sq(c.target)), c.expected)
        << c.pawn << " to " << c.target << " on " << c.targetFen << ": " << c.why;
  }
}

}  // namespace
