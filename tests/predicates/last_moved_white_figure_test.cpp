// Can Black take the White figure that has just moved? Hand-made positions
// for each way of taking it and each gate, then random positions against
// Black's legal captures found by the rules.

#include <gtest/gtest.h>

#include <cstring>

#include "board/figure_counts.h"
#include "board/make_white_move.h"
#include "brute_force_moves.h"
#include "move_test_helpers.h"
#include "predicates/mate_threat_services.h"
#include "random_positions.h"

namespace {

using movetest::ChildOf;
using movetest::ParseMove;
using movetest::PlayLine;
using movetest::TRootBoard;

// Several rows form pairs that differ by one man, so the answer turns on that man alone. With the
// e1 rook present, e4d6 gives check from the knight and also opens the e-file, so the queen taking
// on d6 still leaves the rook's check. Without the rook, the same capture is legal.
TEST(IsLastMovedWhiteFigureCapturable, TakersAndGates) {
  const struct {
    const char* fen;
    const char* move;
    bool expected;
    // Printed on failure to name the rule that the row stands for.
    const char* why;
  } rows[] = {
      {"4k3/8/8/2N5/8/8/8/4K3 w", "c5d7", true, "the king takes the unguarded knight"},
      {"4k3/8/8/2N5/B7/8/8/4K3 w", "c5d7", false, "the a4 bishop guards d7"},
      {"4k3/7r/8/8/8/8/8/R3K3 w", "a1a7", true, "the h7 rook takes along the rank"},
      {"4k3/4n3/8/8/1N6/8/8/4R1K1 w", "b4c6", false, "the e7 knight is pinned by the e1 rook"},
      {"4k3/4n3/8/8/1N6/8/8/6K1 w", "b4c6", true, "the free e7 knight takes"},
      {"4k3/8/3p4/4p3/8/5N2/8/4K3 w", "f3e5", true, "a pawn taken: d6 takes back"},
      {"4k3/8/3p4/4n3/8/5N2/8/4K3 w", "f3e5", false, "a knight taken: bishop value"},
      {"4k3/8/8/3p4/8/4P3/8/4K3 w", "e3e4", false, "a pawn move"},
      {"4k3/8/8/8/8/8/3r4/4K3 w", "e1f1", false, "a king move"},
      {"4k3/7r/8/8/8/8/8/RN2KB2 w", "a1a7", true, "three White figures"},
      {"4k3/7r/8/8/8/8/8/RNB1KB2 w", "a1a7", false, "four White figures"},
      {"4k3/7r/8/8/8/8/8/R3K2R w", "a1a7", false, "two rooks"},
      {"4k3/7r/8/8/8/8/8/R2QK3 w", "a1a7", false, "a queen and a rook"},
      // A discovered check: only the king may take.
      {"3rk3/8/8/8/8/8/4B3/4R1K1 w", "e2d3", false, "the d8 rook may not leave the king in check"},
      {"3rk3/8/8/8/8/8/4B3/6K1 w", "e2d3", true, "no check: the d8 rook takes"},
      {"4k3/8/8/4N3/8/8/8/4R1K1 w", "e5d7", true, "in check, the king takes the unguarded knight"},
      {"4k3/8/1n6/4N3/B7/8/8/4R1K1 w", "e5d7", false, "in check, b6 may not take and the king may not"},
      {"4k3/8/1n6/4N3/B7/8/8/6K1 w", "e5d7", true, "no check: the b6 knight takes"},
      // Double check by the moved knight and the e1 rook.
      {"3qk3/8/8/8/4N3/8/8/4R1K1 w", "e4d6", false, "double check: the queen may not take"},
      {"3qk3/8/8/8/4N3/8/8/6K1 w", "e4d6", true, "the checking knight taken by the queen"},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, 5);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TChessboard* child = PlayLine(b.get(), {row.move});
    ASSERT_NE(child, nullptr) << row.fen << " " << row.move;
    // The bytes are copied before the call, since the predicate must leave the board as it found
    // it. The comparison covers the board object itself, not what its pointers lead to.
    const TChessboard before = *child;
    EXPECT_EQ(IsLastMovedWhiteFigureCapturable(child), row.expected) << row.fen << " " << row.move << ": " << row.why;
    EXPECT_EQ(std::memcmp(&before, child, sizeof before), 0) << row.fen;
  }
}

TEST(IsLastMovedWhiteFigureCapturable, NoMovedFigureToTake) {
  TRootBoard b("4k3/8/8/2N5/8/8/8/4K3 b", 4);
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_FALSE(IsLastMovedWhiteFigureCapturable(b.get())) << "a root board has no last move";
  TChessboard* child = ChildOf(b.get());
  // Only the move record is overwritten here and below; no man is moved. Equal from and to squares
  // mark a pass.
  child->m_LastMove = MakeMove(0, 0);
  EXPECT_FALSE(IsLastMovedWhiteFigureCapturable(child)) << "a pass";
  // Board squares run from 0 to 63, so these must be turned down before they index the board.
  child->m_LastMove = MakeMove(200, 201);
  EXPECT_FALSE(IsLastMovedWhiteFigureCapturable(child)) << "squares off the board";
  // The last move's target holds no White man: a Black move.
  child->m_LastMove = ParseMove("e8d7");
  // d7 is empty in this position, so there is nothing of White's to take.
  EXPECT_FALSE(IsLastMovedWhiteFigureCapturable(child));
}

// Within the gates the answer is Black's legal captures on the figure's square.
TEST(IsLastMovedWhiteFigureCapturable, AgreesWithBlacksLegalCaptures) {
  TRandomPositions positions(8128);
  TRandomPositionOptions options;
  // Few men on the board let more positions through the limits on White's figures below.
  options.maxMen = 9;
  int asked = 0, capturable = 0;
  for (int i = 0; i < 4000; ++i) {
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), true, options);
    b->m_usPliesLeft = b->m_usRootPlies = 5;
    for (const brute::TRefMove& m : brute::PseudoLegalMoves(*b.get(), true)) {
      const TFigureCode mover = b->m_ucSquares[m.from];
      const TFigureCode taken = b->m_ucSquares[m.to];
      // These moves fall outside the gates: king and pawn moves, and captures of a bishop, knight,
      // rook or queen. Captures of pawns stay in.
      if (mover == WHITE_KING || mover == WHITE_PAWN || KindOf(taken) == KIND_BISHOP || KindOf(taken) == KIND_KNIGHT ||
          KindOf(taken) == KIND_ROOK || KindOf(taken) == KIND_QUEEN)
        continue;
      // The generated moves are only pseudo-legal, so those that expose White's own king are
      // dropped.
      if (!brute::LeavesKingSafe(*b.get(), m, true)) continue;
      TChessboard* child = ChildOf(b.get());
      TMove move = MakeMove(m.from, m.to, m.promotion);
      if (MakeWhiteMove(child, move) != 1) continue;
      const std::uint8_t* c = child->m_ucFigureCounts;
      // More than one queen or rook together, or more than three officers, closes the gate
      // whatever Black can take. The legal captures would then be no measure of the answer, so the
      // position is skipped.
      if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] > 1 || CountWhiteOfficers(child) > 3) continue;
      bool takes = false;
      // The moved figure stands on m.to, so a reply landing there captures it. Testing Black's
      // king after each such reply covers pins, discovered checks and double checks without
      // treating them apart.
      for (const brute::TRefMove& reply : brute::PseudoLegalMoves(*child, false))
        if (reply.to == m.to && brute::LeavesKingSafe(*child, reply, false)) takes = true;
      ++asked;
      capturable += takes ? 1 : 0;
      const TChessboard before = *child;
      ASSERT_EQ(IsLastMovedWhiteFigureCapturable(child), takes) << fen << " " << movetest::MoveText(move);
      ASSERT_EQ(std::memcmp(&before, child, sizeof before), 0) << fen;
    }
  }
  // Without these floors the test could pass after the filters had skipped nearly everything, or
  // with hardly a position where the figure can be taken.
  EXPECT_GT(asked, 2000);
  EXPECT_GT(capturable, 200);
}

}  // namespace
