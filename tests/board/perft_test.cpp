// Published perft counts prove the generators, the legal-move filter and
// make-move together.

#include <gtest/gtest.h>

#include "board/perft.h"

namespace {

// One table row: the position, the search depth and the node count expected there. The name
// becomes part of the test's name, so GoogleTest needs it unique and made of letters and digits.
struct PerftCase {
  const char* name;
  const char* fen;
  int depth;
  std::uint64_t nodes;
};

// Standard positions with their published counts.
const PerftCase kCases[] = {
    {"Initial", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609},
    {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, 4085603},
    {"Position3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
    {"Position4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
    {"Position4Mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 4, 422333},
    {"Position5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
    {"Position6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4, 3894594},
};

// Holds no state; it exists so that both tests below run for every row.
class PublishedPerft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PublishedPerft, ThroughMakeMove) {
  const PerftCase& c = GetParam();
  TPerftRoot root;
  // SetUp returns an empty string on success and a reason otherwise. ASSERT stops here, so nothing
  // is counted from a position that was refused.
  ASSERT_EQ(root.SetUp(c.fen), "");
  EXPECT_EQ(PerftThroughMakeMove(root.Board(), c.depth), c.nodes);
}

TEST_P(PublishedPerft, ThroughLegalFilterWithMakeMoveAgreeing) {
  const PerftCase& c = GetParam();
  TPerftRoot root;
  ASSERT_EQ(root.SetUp(c.fen), "");
  // Checked apart from the total, so a disagreement between the filter and make-move is reported
  // as such.
  std::uint64_t refused = 0;
  EXPECT_EQ(PerftThroughLegalFilter(root.Board(), c.depth, &refused), c.nodes);
  EXPECT_EQ(refused, 0u) << "make-move refused moves the legal-move filter kept";
}

// The lambda labels each run by its position, such as ThroughMakeMove/Initial, instead of by
// index.
INSTANTIATE_TEST_SUITE_P(Standard, PublishedPerft, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PerftRoot, DivideSumsToTotalAndNamesRootMoves) {
  TPerftRoot root;
  ASSERT_EQ(root.SetUp("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), "");
  const auto entries = PerftDivide(root.Board(), 3);
  ASSERT_EQ(entries.size(), 20u);
  std::uint64_t total = 0;
  // Stays false if e2e4 is missing or its subtree does not hold 600 nodes, so one flag covers both
  // failures.
  bool sawE2E4 = false;
  for (const auto& e : entries) {
    total += e.m_uNodes;
    if (PerftMoveText(e.m_Move) == "e2e4") sawE2E4 = e.m_uNodes == 600;
  }
  EXPECT_EQ(total, 8902u);
  EXPECT_TRUE(sawE2E4);
}

// Some rows are legal chess and must still be refused: the first only omits White's queen-side
// right while king and rook stand at home.
TEST(PerftRoot, RefusesWhatTheBoardCannotCarry) {
  const struct {
    const char* fen;
    const char* why;
  } rows[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kkq - 0 1", "right denied to an unmoved rook"},
      {"r3k2r/8/8/8/8/8/8/R3K1R1 w KQkq - 0 1", "right claimed for a rook off its home square"},
      {"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3", "en-passant square at the root"},
      {"8/8/8/8/8/8/8/8 w - - 0 1", "no kings"},
      {"k7/8/8/8/8/8/8/K6P w - - 0 1", "pawn on the first rank"},
      {"k7/8/8/8/8/8/8/R6K w - - 0 1", "side not to move in check"},
      {"k7/8/8/8/8/8/8/K7 x - - 0 1", "bad side to move"},
      {"k7/8/8/8/8/8/8/K6 w - - 0 1", "short rank"},
      {"k7/8/8/8/8/8/8/K7Z w - - 0 1", "unknown letter"},
  };
  for (const auto& row : rows) {
    // A fresh root for each row keeps one refusal from affecting the next. Any non-empty reason
    // passes, so the wording stays free.
    TPerftRoot root;
    EXPECT_NE(root.SetUp(row.fen), "") << row.why;
  }
}

}  // namespace
