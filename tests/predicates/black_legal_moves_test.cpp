// Black's legal moves, as the root's proposal of threads reads them: the
// rules of chess decide, with Black to move and after a White pass.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "brute_force_moves.h"
#include "move_test_helpers.h"
#include "predicates/side_move_lists.h"
#include "random_positions.h"

namespace {

using movetest::TRootBoard;

TEST(ListBlackLegalMoves, AgreesWithTheRulesOnRandomPositions) {
  TRandomPositions positions(0x4b1d);
  TRootBoard board;
  for (int i = 0; i < 3000; ++i) {
    // Every third board White to move: the moves after a White pass.
    const bool whiteToMove = i % 3 == 0;
    const std::string fen = positions.Next(*board.get(), whiteToMove);
    const TChessboard before = *board.get();
    TMove moves[MAX_MOVES];
    const int n = ListBlackLegalMoves(board.get(), moves);
    ASSERT_EQ(movetest::Sorted(movetest::Texts(moves, n)), brute::LegalMoveTexts(*board.get(), false)) << fen;
    ASSERT_EQ(std::memcmp(before.m_ucSquares, board->m_ucSquares, 64), 0) << fen;
    ASSERT_EQ(before.m_usPliesLeft, board->m_usPliesLeft) << fen;
  }
}

}  // namespace
