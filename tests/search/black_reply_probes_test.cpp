#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "brute_force_moves.h"
#include "move_test_helpers.h"
#include "predicates/move_vector_scans.h"
#include "random_positions.h"
#include "search/black_reply_probes.h"
#include "search/register_shortcut.h"

namespace {

using movetest::ParseMove;
using movetest::Sq;
using movetest::TRootBoard;

bool HasLegalMoveOfMan(const TChessboard& board, int square) {
  for (const brute::TRefMove& m : brute::PseudoLegalMoves(board, false))
    if (m.from == square && brute::LeavesKingSafe(board, m, false)) return true;
  return false;
}

bool IsCheckmated(const TChessboard& board) {
  const int king = brute::KingSquareOf(board, false);
  return brute::LegalMoveTexts(board, false).empty() && brute::IsAttackedBy(board, king, true);
}

TEST(CanBlackFigureMoveWithoutMateInOne, WithNoMateKnownAManCountsByItsLegalMoves) {
  // The short-mate tests answer "no mate" here, so a man counts exactly when
  // it has a legal move (make-move refuses the illegal ones).
  TRandomPositions positions(0x2110);
  TRootBoard board;
  int asked = 0;
  for (int i = 0; i < 2000; ++i) {
    const std::string fen = positions.Next(*board.get(), false);
    for (int s = 0; s < 64; ++s) {
      if (!IsBlack(board->m_ucSquares[s])) continue;
      ASSERT_EQ(CanBlackFigureMoveWithoutMateInOne(board.get(), s), HasLegalMoveOfMan(*board.get(), s))
          << fen << " " << movetest::SquareName(s);
      ++asked;
    }
  }
  EXPECT_GT(asked, 5000);
}

TEST(CanBlackFigureMoveWithoutMateInOne, TableBySideToMove) {
  const struct {
    const char* fen;
    const char* square;
    bool expected;
  } rows[] = {
      // Black to move: a blocked pawn has no move.
      {"7k/8/8/8/8/3p4/3P4/K7 b", "d3", false},
      {"7k/8/8/8/8/3p4/8/K7 b", "d3", true},
      // White to move, not in check: asked after a White pass.
      {"7k/8/8/8/8/3p4/3P4/K7 w", "d3", false},
      {"7k/8/8/8/8/3p4/8/K7 w", "d3", true},
      // White in check by the g3 knight: Rxg3 takes it, so false.
      {"7k/8/8/8/8/6n1/8/6RK w", "g3", false},
      // Without the rook every evasion leaves the knight a move.
      {"7k/8/8/8/8/6n1/8/7K w", "g3", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CanBlackFigureMoveWithoutMateInOne(b.get(), Sq(row.square)), row.expected) << row.fen;
  }
}

TEST(AllBlackRepliesAllowMateInTwo, MateStalemateAndReplies) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // Mated (in check, no reply): true.
      {"7k/5K2/8/8/8/8/8/7R b", true},
      // Stalemated: false.
      {"7k/5K2/8/8/8/8/8/6R1 b", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(AllBlackRepliesAllowMateInTwo(b.get()), row.expected) << row.fen;
  }
  // With replies and no mate known: false. Random positions: true exactly
  // when Black is mated.
  TRandomPositions positions(0x21100);
  TRootBoard board;
  for (int i = 0; i < 1000; ++i) {
    const std::string fen = positions.Next(*board.get(), false);
    ASSERT_EQ(AllBlackRepliesAllowMateInTwo(board.get()), IsCheckmated(*board.get())) << fen;
  }
}

TEST(FindMatingMoveViaRegisters, EmptyMoveWithoutAnAnswer) {
  // Fewer than ten plies at the root: the empty move at once.
  TRootBoard shallow("7k/8/8/8/8/8/8/R6K w", 9);
  ASSERT_TRUE(shallow.IsSetUp());
  TMove out = MakeMove(1, 2, 3, 4);
  EXPECT_EQ(FindMatingMoveViaRegisters(shallow.get(), &out).AsWord(), 0u);
  EXPECT_EQ(out.AsWord(), 0u);
  // Deep enough, but no register knows the replies: empty, board unchanged.
  TRootBoard deep("7k/8/8/8/8/8/8/R6K w", 21);
  ASSERT_TRUE(deep.IsSetUp());
  const TChessboard before = *deep.get();
  out = MakeMove(1, 2, 3, 4);
  EXPECT_EQ(FindMatingMoveViaRegisters(deep.get(), &out).AsWord(), 0u);
  EXPECT_EQ(std::memcmp(&before, deep.get(), sizeof before), 0);
}

TEST(MoveVectorScans, MarkedCount) {
  const TMove marked[] = {MakeMove(1, 2, 0x80, 5), MakeMove(1, 2, 0x80, 0), MakeMove(1, 2, 0, 5),
                          MakeMove(3, 4, 0x80 | KIND_QUEEN, 1)};
  EXPECT_EQ(CountMarkedMoves(nullptr, 4, marked), 2);
  EXPECT_EQ(CountMarkedMoves(nullptr, 1, marked), 1);
}

}  // namespace
