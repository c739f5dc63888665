#include "search/node_move_lists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mate_reference.h"
#include "move_test_helpers.h"
#include "search/move_ordering.h"
#include "search/search_layer_hooks.h"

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

// Reference for a forced target: White's legal moves, every Black legal
// reply, the target reached when the squares equal it after a White move.
bool ReferenceForcesTarget(TChessboard* b, int plies, const TChessboard& target) {
  TMove moves[materef::kMoveRoom];
  const int count = materef::LegalMoves(b, moves);
  if (b->IsWhiteToMove()) {
    for (int i = 0; i < count; ++i) {
      TChessboard* child = materef::PlayOnChild(b, moves[i]);
      if (std::memcmp(child->m_ucSquares, target.m_ucSquares, 64) == 0) return true;
      if (plies > 1 && ReferenceForcesTarget(child, plies - 1, target)) return true;
    }
    return false;
  }
  for (int i = 0; i < count; ++i)
    if (!ReferenceForcesTarget(materef::PlayOnChild(b, moves[i]), plies - 1, target)) return false;
  return true;
}

// Some legal White move reaches the target or forces it within 4 plies.
bool ReferenceHasMoveForcingTarget(TChessboard* b, const TChessboard& target) {
  TMove moves[materef::kMoveRoom];
  const int count = materef::LegalMoves(b, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard* child = materef::PlayOnChild(b, moves[i]);
    if (std::memcmp(child->m_ucSquares, target.m_ucSquares, 64) == 0 || ReferenceForcesTarget(child, 4, target))
      return true;
  }
  return false;
}

// The bishop, the knight and the pawn on h6 leave the Black king only the
// shuttle h8-g8-h8; Bf8 and Bg7 would stalemate it on g8.
constexpr const char* kShuttle = "7k/7p/7P/4N3/8/B7/8/K7 w";

TEST(AddMoveTowardIndicatedPosition, AddsAMoveOnlyWhenTheTargetCanBeForced) {
  struct TCase {
    const char* name;
    const char *board, *target;
    bool added;
    bool forceable;  // the reference's answer, before the routine's gates
  };
  const TCase cases[] = {
      // Same picture: White waits with the king while Black shuttles back.
      {"no difference, Black must come back", kShuttle, "7k/7p/7P/4N3/8/B7/8/K7 b", true, true},
      // Same picture, but the free Black king need not come back.
      {"no difference, Black free", "8/8/8/4k3/8/8/8/K6R w", "8/8/8/4k3/8/8/8/K6R b", false, false},
      {"one square, one move", "8/8/8/4k3/8/8/8/K6R w", "8/8/8/4k3/8/8/7R/K7 b", true, true},
      {"one square, king two steps away", kShuttle, "7k/7p/7P/4N3/8/B7/8/2K5 b", true, true},
      // Three king steps: beyond the first pass's 2 plies.
      {"one square, king three steps away", kShuttle, "7k/7p/7P/4N3/8/B7/8/3K4 b", true, true},
      // Four king steps are too many, but a Black side without a reply
      // counts as forced: Bf8 Kg8 Bg7 stalemates.
      {"a stalemate within reach", kShuttle, "7k/7p/7P/4N3/8/B7/8/4K3 b", true, true},
      // Black's king would have to walk to d5 of its own will.
      {"a square of each colour", "8/8/8/4k3/8/8/8/K6R w", "8/8/8/3k4/8/8/7R/K7 b", false, false},
      // Castling reaches it in one move, but two White squares differ.
      {"two White squares differ", "k7/8/8/8/8/8/8/4K2R w K", "k7/8/8/8/8/8/8/5RK1 b", false, true},
      {"a White man missing", "8/8/8/4k3/8/8/8/K6R w", "8/8/8/4k3/8/8/Q7/K6R b", false, false},
  };
  for (const TCase& c : cases) {
    TRootBoard board(c.board, 9);
    TRootBoard target(c.target, 8);
    ASSERT_TRUE(board.IsSetUp() && target.IsSetUp()) << c.name;
    UseSearchLayerHooks(board.get());
    TRootMoveData none{};
    TMoveSet set;
    EXPECT_EQ(ReferenceHasMoveForcingTarget(board.get(), *target.get()), c.forceable) << c.name;
    EXPECT_EQ(AddMoveTowardIndicatedPosition(board.get(), *target.get(), none, set), c.added) << c.name;
    ASSERT_EQ(set.size(), c.added ? 1u : 0u) << c.name;
    if (!c.added) continue;
    // The chosen move is one from which White forces the target.
    const TMove move = *set.begin();
    EXPECT_EQ(move.m_ucExtra, 0) << c.name;
    TChessboard* child = materef::PlayOnChild(board.get(), move);
    const bool reached = std::memcmp(child->m_ucSquares, target->m_ucSquares, 64) == 0;
    EXPECT_TRUE(reached || ReferenceForcesTarget(child, 4, *target.get()))
        << c.name << ": " << movetest::MoveText(move);
  }
}

TEST(AddMoveTowardIndicatedPosition, AddsToWhatTheSetHolds) {
  TRootBoard board("8/8/8/4k3/8/8/8/K6R w", 9);
  TRootBoard target("8/8/8/4k3/8/8/7R/K7 b", 8);
  ASSERT_TRUE(board.IsSetUp() && target.IsSetUp());
  UseSearchLayerHooks(board.get());
  TRootMoveData none{};
  TMoveSet set{ParseMove("a1b1")};
  EXPECT_TRUE(AddMoveTowardIndicatedPosition(board.get(), *target.get(), none, set));
  std::vector<std::string> moves;
  for (const TMove& m : set) moves.push_back(movetest::MoveText(m));
  EXPECT_EQ(moves, (std::vector<std::string>{"a1b1", "h1h2"}));
}

// The node's sort-indication moves come from the root-move map's positions,
// one for each position White can force.
TEST(GetSortIndicationMoves, NamesTheMovesThatForceTheMapsPositions) {
  TChessProblem problem;
  problem.m_pRootMoves = std::make_unique<TRootMoveMap>();
  TRootBoard board("8/8/8/4k3/8/8/8/K6R w", 15);
  TRootBoard forced("8/8/8/4k3/8/8/7R/K7 b", 14);
  TRootBoard unreachable("8/8/8/4k3/8/8/Q6R/K7 b", 14);
  ASSERT_TRUE(board.IsSetUp() && forced.IsSetUp() && unreachable.IsSetUp());
  UseSearchLayerHooks(board.get());
  board->m_pProblem = &problem;
  (*problem.m_pRootMoves)[MoveKey(ParseMove("h1g1"))].m_Board = *forced.get();
  (*problem.m_pRootMoves)[MoveKey(ParseMove("h1f1"))].m_Board = *unreachable.get();
  TMove out[MAX_MOVES];
  const int n = GetSortIndicationMoves(board.get(), out);
  board->m_pProblem = nullptr;
  EXPECT_EQ(movetest::Texts(out, n), (std::vector<std::string>{"h1h2"}));
}

}  // namespace
