#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "move_test_helpers.h"
#include "predicates/static_exchange.h"
#include "test_positions.h"

namespace {

using movetest::Sq;

// A record whose men are given as (square name, mark); the board supplies their codes.
TStaticExchange Record(const TChessboard& board, std::initializer_list<std::pair<const char*, int>> attackers,
                       std::initializer_list<std::pair<const char*, int>> defenders) {
  TStaticExchange x{};
  x.m_pBoard = &board;
  for (const auto& [square, mark] : attackers) x.m_ucAttackers[x.m_ucAttackerCount++] = Sq(square) + mark;
  for (const auto& [square, mark] : defenders) x.m_ucDefenders[x.m_ucDefenderCount++] = Sq(square) + mark;
  return x;
}

// Men on fixed squares: pawns a2/a7, knights b1/b8, bishops c1/c8, rooks d1/d8, queens d2/d7, kings e1/e8,
// more minor men on the f and g files.
class StaticExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SetUpPosition(m_Board, "1nbrk1n1/p2q1b2/8/8/8/8/P2Q1B2/1NBRK1N1 w")); }
  TChessboard m_Board;
};

TEST_F(StaticExchangeTest, KnownExchanges) {
  const struct {
    const char* what;
    std::initializer_list<std::pair<const char*, int>> attackers;
    std::initializer_list<std::pair<const char*, int>> defenders;
    int value;
    int won;
  } rows[] = {
      {"pawn takes a knight guarded by a pawn", {{"a7", 0}}, {{"a2", 0}}, 3, 2},
      {"queen does not take a knight guarded by a pawn", {{"d7", 0}}, {{"a2", 0}}, 3, 0},
      {"the bishop behind the pawn recaptures", {{"a7", 0}, {"f7", 128}}, {{"b1", 0}}, 3, 3},
      {"an unguarded man is won whole", {{"d7", 0}}, {}, 5, 5},
      {"nobody takes", {}, {{"a2", 0}}, 5, 0},
      {"a lone king never takes a guarded man", {{"e8", 0}}, {{"d2", 64}}, 3, 0},
      {"only pinned attackers", {{"d7", 64}, {"b8", 192}}, {{"a2", 0}}, 3, 0},
      // Once the attackers run out, the defenders are taken to win the last capturer back.
      {"a last capturer counts as lost", {{"d7", 0}}, {{"d1", 64}}, 3, 0},
      {"rook takes a guarded rook", {{"d8", 0}}, {{"d2", 0}}, 5, 0},
      {"two takers against one guard", {{"b8", 0}, {"g8", 0}}, {{"b1", 0}}, 3, 3},
      {"the defenders' king takes back when no attacker is left", {{"b8", 0}}, {{"e1", 0}}, 3, 0},
      {"the defenders' king keeps still while attackers remain", {{"b8", 0}, {"d8", 0}}, {{"e1", 0}}, 3, 3},
      {"knight takes a guarded queen", {{"b8", 0}}, {{"a2", 0}}, 9, 6},
  };
  for (const auto& row : rows) {
    TStaticExchange x = Record(m_Board, row.attackers, row.defenders);
    EXPECT_EQ(StaticExchange(&x, static_cast<std::uint8_t>(row.value)), row.won) << row.what;
  }
}

TEST_F(StaticExchangeTest, SelectingTheDefendersTaker) {
  TStaticExchange x = Record(m_Board, {{"b8", 0}}, {{"c1", 0}, {"d1", 0}, {"d2", 128}});
  EXPECT_EQ(SelectLeastValuableExchangeAttacker(&x), 3);  // the bishop, not the rook
  ASSERT_EQ(x.m_ucDefenderCount, 2);
  EXPECT_EQ(x.m_ucDefenders[0], Sq("d1"));
  EXPECT_EQ(x.m_ucDefenders[1], Sq("d2") + 128) << "the queen still stands behind the rook";

  // Removing a man frees the one behind it; a pinned man behind stays pinned.
  x = Record(m_Board, {{"b8", 0}}, {{"d1", 0}, {"d2", 192}});
  EXPECT_EQ(SelectLeastValuableExchangeAttacker(&x), 5);
  ASSERT_EQ(x.m_ucDefenderCount, 1);
  EXPECT_EQ(x.m_ucDefenders[0], Sq("d2") + 64);
  EXPECT_EQ(SelectLeastValuableExchangeAttacker(&x), 0);
  EXPECT_EQ(x.m_ucDefenderCount, 1);

  // The king takes only when the attackers have nothing left.
  x = Record(m_Board, {{"b8", 64}}, {{"e1", 0}});
  EXPECT_EQ(SelectLeastValuableExchangeAttacker(&x), 0);
  x = Record(m_Board, {}, {{"e1", 0}});
  EXPECT_EQ(SelectLeastValuableExchangeAttacker(&x), 10);
  EXPECT_EQ(x.m_ucDefenderCount, 0);
}

TEST_F(StaticExchangeTest, SelectLeastValuableAttacker) {
  const struct {
    std::initializer_list<std::pair<const char*, int>> list;
    int expected;  // a square name index into the list, or -1 for 255
  } rows[] = {
      {{{"d1", 0}, {"b1", 0}, {"c1", 0}}, 1},  // knight and bishop tie: the first listed
      {{{"d1", 0}, {"c1", 0}, {"b1", 0}}, 1},
      {{{"d2", 0}, {"a2", 128}, {"d1", 0}}, 2},  // a man behind another cannot take yet
      {{{"a2", 64}, {"b1", 192}}, -1},
      {{}, -1},
  };
  for (const auto& row : rows) {
    std::uint8_t list[ATTACKER_LIST_CAPACITY];
    std::uint8_t count = 0;
    for (const auto& [square, mark] : row.list) list[count++] = Sq(square) + mark;
    std::uint8_t before[ATTACKER_LIST_CAPACITY];
    std::memcpy(before, list, sizeof list);
    const std::uint8_t got = SelectLeastValuableAttacker(&m_Board, count, list);
    EXPECT_EQ(got, row.expected < 0 ? NO_SQUARE : list[row.expected]);
    EXPECT_EQ(std::memcmp(before, list, count), 0) << "the list is not changed";
  }
}

// The exchange fed from the attacker lists of a real position.
TEST(StaticExchange, FromAttackerLists) {
  const struct {
    const char* fen;
    const char* square;
    int won;  // by Black taking first
  } rows[] = {
      {"4k3/8/3p4/4N3/3P4/8/8/4K3 b", "e5", 2},    // pawn takes, pawn takes back
      {"4k3/8/3p4/4N3/8/8/8/4K3 b", "e5", 3},      // unguarded knight
      {"4k3/4r3/8/4N3/8/8/4R3/4K3 b", "e5", 0},    // rook for knight: not worth it
      {"4k3/4r3/4r3/4N3/8/8/4R3/4K3 b", "e5", 3},  // the doubled rooks win the knight
      {"4k3/8/2b5/8/4N3/8/8/4K3 b", "e4", 3},
      {"4k3/8/2b5/8/4N3/5P2/8/4K3 b", "e4", 0},    // bishop for knight and a pawn back: even
      {"4k3/8/2b5/3p4/4N3/5P2/8/4K3 b", "e4", 3},  // the pawn takes, the bishop behind it takes back last
  };
  for (const auto& row : rows) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.fen;
    TStaticExchange x{};
    x.m_pBoard = &board;
    const int f = row.square[0] - 'a', r = row.square[1] - '1';
    x.m_ucAttackerCount = ListBlackAttackersForExchange(&board, f, r, x.m_ucAttackers);
    x.m_ucDefenderCount = ListWhiteAttackersForExchange(&board, f, r, x.m_ucDefenders);
    const int value = FigureValueByType[KindOf(board.m_ucSquares[SquareAt(f, r)])];
    EXPECT_EQ(StaticExchange(&x, static_cast<std::uint8_t>(value)), row.won) << row.fen;
  }
}

}  // namespace
