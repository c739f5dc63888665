#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/search_context.h"
#include "move_test_helpers.h"
#include "predicates/move_weighing.h"
#include "search/iterative_short_mate_search.h"

namespace {

using movetest::MoveText;
using movetest::ParseMove;
using movetest::PlayLineByHand;
using movetest::TRootBoard;

std::vector<TMove> Moves(std::initializer_list<const char*> texts) {
  std::vector<TMove> moves;
  for (const char* t : texts) moves.push_back(ParseMove(t));
  return moves;
}

// "move:weight" texts in list order, the weight read as a signed byte.
std::vector<std::string> Weighed(const std::vector<TMove>& moves) {
  std::vector<std::string> out;
  for (const TMove& m : moves) out.push_back(MoveText(m) + ":" + std::to_string(static_cast<std::int8_t>(m.m_ucExtra)));
  return out;
}

TEST(MoveWeighing, RefusedMovesSortLast) {
  // The rook is pinned: both of its moves off the file are refused.
  TRootBoard b("4r2k/8/8/8/4R3/8/8/4K3 w");
  ASSERT_TRUE(b.IsSetUp());
  auto moves = Moves({"e4a4", "e4h4"});
  EXPECT_EQ(WeighAndSortWhiteMoves(b.get(), 2, moves.data()), 0);
  EXPECT_EQ(Weighed(moves), (std::vector<std::string>{"e4a4:127", "e4h4:127"}));
  moves = Moves({"e4a4", "e1d1", "e4h4"});
  EXPECT_EQ(WeighAndSortWhiteMovesMatesFirst(b.get(), moves.data(), 3), 1);
  EXPECT_EQ(MoveText(moves[0]), "e1d1");
  EXPECT_EQ(moves[1].m_ucExtra, WEIGHT_REFUSED);
}

TEST(MoveWeighing, ChecksThenQueenPromotionsThenQuietMoves) {
  TRootBoard b("8/P7/8/4p3/8/7k/8/3R2K1 w");
  ASSERT_TRUE(b.IsSetUp());
  auto moves = Moves({"g1f1", "a7a8r", "d1d4", "a7a8q", "d1d3", "a7a8n"});
  EXPECT_EQ(WeighAndSortWhiteMoves(b.get(), static_cast<std::uint8_t>(moves.size()), moves.data()), 6);
  // d1d3 checks (-8); the untakable queen promotion gets 0 - 4 wrapped (-4);
  // the rook on d4, which the pawn takes, +2; the rest stay 0 in list order.
  EXPECT_EQ(Weighed(moves),
            (std::vector<std::string>{"d1d3:-8", "a7a8q:-4", "g1f1:0", "a7a8r:0", "a7a8n:0", "d1d4:2"}));
}

TEST(MoveWeighing, BlackPawnAboutToPromoteWeighsEveryMove) {
  TRootBoard b("7k/8/8/8/8/8/1p6/5RK1 w");
  ASSERT_TRUE(b.IsSetUp());
  auto moves = Moves({"g1h1", "f1f8"});
  EXPECT_EQ(WeighAndSortWhiteMoves(b.get(), 2, moves.data()), 2);
  EXPECT_EQ(Weighed(moves), (std::vector<std::string>{"f1f8:-4", "g1h1:4"}));
}

TEST(MoveWeighing, MatesFirst) {
  // The queen takes the rook with mate; the quiet moves keep their byte 3.
  TRootBoard b("r5k1/5ppp/8/8/8/8/Q7/6K1 w");
  ASSERT_TRUE(b.IsSetUp());
  auto moves = Moves({"g1h1", "a2b1", "a2a8"});
  EXPECT_EQ(WeighAndSortWhiteMovesMatesFirst(b.get(), moves.data(), 3), 3);
  EXPECT_EQ(Weighed(moves), (std::vector<std::string>{"a2a8:-128", "g1h1:0", "a2b1:0"}));
}

TEST(MoveWeighing, MatesFirstRookCaptureAndStrongChecks) {
  const struct {
    const char* fen;
    const char* move;
    int weight;
  } rows[] = {
      // Takes a rook, the queen stays safe; the same with the queen then taken.
      {"4k3/8/8/8/r7/8/8/R3K2Q w", "a1a4", -64},
      {"4k3/8/8/8/r7/8/8/R3KQ1q w", "a1a4", 0},
      // Takes a rook without any White queen on the board.
      {"4k3/8/8/8/r7/8/8/R3K3 w", "a1a4", -64},
      // Check by a queen Black cannot take; by a queen it can take.
      {"4k3/8/8/8/8/8/8/Q3K3 w", "a1a4", -32},
      {"1n2k3/8/8/8/8/8/8/Q3K3 w", "a1a4", -32},
      {"4k3/8/1n6/8/8/8/8/Q3K3 w", "a1a4", 0},
      // A stalemating move gets no weight of its own.
      {"7k/8/8/8/8/8/8/K4Q2 w", "f1f7", 0},
      // Double check by a discovered rook and a knight.
      {"4k3/8/8/8/4N3/8/8/4RK2 w", "e4d6", -32},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TMove move = ParseMove(row.move);
    EXPECT_EQ(WeighAndSortWhiteMovesMatesFirst(b.get(), &move, 1), 1) << row.fen;
    EXPECT_EQ(static_cast<std::int8_t>(move.m_ucExtra), row.weight) << row.fen << " " << row.move;
  }
}

TEST(MoveWeighing, EnPassantKeepsItsMark) {
  TRootBoard root("4k3/3p4/8/4P3/8/8/8/4K3 b");
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = PlayLineByHand(root.get(), {"d7d5"});
  TMove move = ParseMove("e5d6");
  EXPECT_EQ(WeighAndSortWhiteMovesMatesFirst(b, &move, 1), 1);
  EXPECT_EQ(move.m_ucExtra, 1);
}

TEST(MoveWeighing, NoPliesLeftMakesNoMove) {
  TRootBoard b("7k/8/8/8/8/8/8/K7 w", 1);
  ASSERT_TRUE(b.IsSetUp());
  b->m_usPliesLeft = 0;
  TMove move = ParseMove("a1a2");
  EXPECT_EQ(WeighAndSortWhiteMoves(b.get(), 1, &move), 0);
  EXPECT_EQ(move.m_ucExtra, WEIGHT_REFUSED);
}

TEST(IterativeShortMateSearch, NestingAndRoot) {
  TRootBoard b("7k/8/8/8/8/8/8/K6R w", 9);
  ASSERT_TRUE(b.IsSetUp());
  TSearchStatePlain& state = b->m_pSearchContext->m_State.m_Plain;
  state.m_Counters.m_pShortMateRoot = nullptr;
  EXPECT_EQ(SearchShortMateIteratively(b.get(), 1, 7, false), 0);
  EXPECT_EQ(state.m_Counters.m_ucShortMateNesting, 0);
  EXPECT_EQ(state.m_Counters.m_pShortMateRoot, b.get());
  // A first limit above the last runs nothing but still sets the root.
  state.m_Counters.m_pShortMateRoot = nullptr;
  EXPECT_EQ(SearchShortMateIteratively(b.get(), 9, 7, true), 0);
  EXPECT_EQ(state.m_Counters.m_ucShortMateNesting, 0);
  EXPECT_EQ(state.m_Counters.m_pShortMateRoot, b.get());
  // A nested run keeps the outer root.
  TChessboard outer;
  state.m_Counters.m_pShortMateRoot = &outer;
  state.m_Counters.m_ucShortMateNesting = 1;
  EXPECT_EQ(SearchShortMateIteratively(b.get(), 1, 3, false), 0);
  EXPECT_EQ(state.m_Counters.m_ucShortMateNesting, 1);
  EXPECT_EQ(state.m_Counters.m_pShortMateRoot, &outer);
  state.m_Counters.m_ucShortMateNesting = 0;
  // Inside a quicker-mate probe nothing runs.
  state.m_Counters.m_pShortMateRoot = nullptr;
  state.m_Counters.m_ucQuickerMateNesting = 1;
  EXPECT_EQ(SearchShortMateIteratively(b.get(), 1, 7, false), 0);
  EXPECT_EQ(state.m_Counters.m_pShortMateRoot, nullptr);
  state.m_Counters.m_ucQuickerMateNesting = 0;
  // A last limit at the top of the range ends the loop.
  EXPECT_EQ(SearchShortMateIteratively(b.get(), 65531, 65535, false), 0);
  EXPECT_EQ(state.m_Counters.m_ucShortMateNesting, 0);
}

}  // namespace
