// The key-line, key-diagonal and kings-near blocks: a Black line piece may
// not run along the problem's key file or diagonal, and the White king may
// not stay out of reach of the mating net.

#include <gtest/gtest.h>

#include <memory>

#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "problem/chess_problem.h"
#include "reply_check_test_helpers.h"

namespace {

using replytest::TReplyLine;

using replytest::kPass;

struct TLineRow {
  const char* fen;
  std::initializer_list<const char*> moves;
  int expected;  // 0, 1, or kPass
  const char* what;
};

// The rows with the plies, the problem (its key line and diagonal) and the
// near-corner distance they share.
void RunLineRows(std::uint32_t word, int plies, std::initializer_list<TLineRow> rows, TChessProblem* problem = nullptr,
                 int cornerDistance = 0) {
  for (const TLineRow& row : rows)
    replytest::RunBlockRows(word, {{row.fen, plies, row.moves, row.expected, row.what}}, [&](TChessboard* b) {
      b->m_pProblem = problem;
      WritableHeuristicSettings(StateOf(b)).m_cKeepNearCornerDistance = static_cast<std::int8_t>(cornerDistance);
    });
}

TEST(KeyLineBlocks, KeyFile) {
  auto problem = std::make_unique<TChessProblem>();
  problem->m_nKeyLine = 4;  // the e-file
  RunLineRows(SH_KEYLINE, 9,
              {
                  {"4r2k/8/8/8/8/8/8/Q2K4 w", {"a1a2", "e8e3"}, 1, "the rook runs down the key file"},
                  {"4r2k/8/8/8/8/8/8/Q2K4 w", {"a1a2", "e8f8"}, kPass, "the rook leaves it"},
                  {"3r3k/8/8/8/8/8/8/Q1K5 w", {"a1a2", "d8d3"}, kPass, "another file"},
              },
              problem.get());
  // Without a key file the block passes.
  problem->m_nKeyLine = 255;
  RunLineRows(SH_KEYLINE, 9, {{"4r2k/8/8/8/8/8/8/Q2K4 w", {"a1a2", "e8e3"}, kPass, "no key file"}}, problem.get());
}

TEST(KeyLineBlocks, KeyDiagonalFollowsTheBoard) {
  auto problem = std::make_unique<TChessProblem>();
  // The short diagonal b1-a2.
  problem->m_shKeyDiagonal = static_cast<std::uint16_t>(movetest::Sq("b1") | movetest::Sq("a2") << 8);
  RunLineRows(SH_KEYDIAGONAL, 9,
              {
                  {"7k/8/8/8/8/6b1/b7/3K2Q1 w", {"d1c1", "a2b1"}, 1, "the bishop runs along the key diagonal"},
                  // g3 and h2 lie 7 squares apart like a2 and b1, but on the
                  // diagonal h2-b8: the step wraps round the board edge.
                  {"7k/8/8/8/8/6b1/b7/3K2Q1 w", {"d1c1", "g3h2"}, kPass, "a diagonal across the edge is another"},
              },
              problem.get());
}

TEST(KeyLineBlocks, TheBlackQueenMayNotCheckTwice) {
  RunLineRows(SH_DONTLETBLACKQUEENCHECKTWICE, 11,
              {
                  {"k2q4/8/8/8/8/8/PP6/4K2R w", {"h1h2", "d8e7", "e1f1", "e7c4"}, 1, "the checking queen checks again"},
                  {"k2q4/8/8/8/8/8/PP6/4K2R w", {"h1h2", "d8d7", "e1f1", "d7d3"}, kPass, "a first check"},
                  {"k2q4/8/8/8/8/8/PP6/4K2R w", {"h1h2", "d8e7", "e1f1", "e7e8"}, kPass, "no check"},
              });
}

TEST(KingsNearBlock, TheWhiteKingStaysInReach) {
  // Three plies left after the reply: the kings may stand three apart.
  RunLineRows(SH_AREKINGSNEAR, 5,
              {
                  {"k7/8/8/8/8/8/8/1R4K1 w", {"g1g2", "a8a7"}, 1, "kings far apart, the Black king has flights"},
                  {"8/8/8/8/8/2k5/8/1R2K3 w", {"e1e2", "c3c4"}, kPass, "the kings two apart"},
                  {"7k/1R6/8/2p5/8/8/8/R1K5 w", {"c1d1", "c5c4"}, 0, "far apart, but Ra8 mates"},
                  {"7k/R7/8/2p5/8/8/8/K7 w", {"a1b1", "c5c4"}, 1, "far apart, the cornered king escapes"},
                  {"7k/R7/8/2p5/8/8/8/K5Q1 w", {"a1b1", "c5c4"}, kPass, "a queen and a rook need no king"},
              });
}

// The strict edge heuristic: the Black king may not move unless White then
// mates at once or by a short forcing line; Black's other moves pass while
// no exceptions are allowed.
TEST(StrictEdgeBlock, TheKingMayNotMove) {
  RunLineRows(SH_KEEPKINGONTHEEDGE, 9,
              {
                  {"k7/8/1K6/8/8/8/8/7R w", {"h1h2", "a8b8"}, 0, "the king's step allows Rh8 mate"},
                  {"k7/8/8/8/8/8/8/K6R w", {"h1h2", "a8b8"}, 1, "the king's step, no quick mate"},
                  {"k7/p7/8/8/8/8/8/K6R w", {"h1h2", "a7a6"}, kPass, "a pawn move"},
              });
}

// The distance from the nearest corner: above 0 in squares (file and rank
// distances added), else in king moves.
TEST(NearCornerBlock, DistanceInSquaresOrKingMoves) {
  struct {
    int distance;
    std::initializer_list<const char*> moves;
    int expected;
    const char* what;
  } rows[] = {
      {2, {"a1a2", "b7c7"}, 1, "c7 counts three squares"},
      {-2, {"a1a2", "b7c7"}, kPass, "c7 counts two king moves"},
      {2, {"a1a2", "b7b8"}, kPass, "b8 counts one square"},
      {1, {"a1a2", "b7c6"}, 1, "c6 counts four squares"},
  };
  for (const auto& row : rows)
    RunLineRows(SH_KEEPKINGNEARCORNER, 9, {{"8/1k6/8/8/8/8/8/Q3K2R w", row.moves, row.expected, row.what}}, nullptr,
                row.distance);
}

}  // namespace
