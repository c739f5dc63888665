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

TEST(ListLegalBlackMovesWithPass, TheLegalMovesAndThePassOfOneColourPlay) {
  TRandomPositions positions(0x9a55);
  TRootBoard board;
  for (int i = 0; i < 1000; ++i) {
    const std::string fen = positions.Next(*board.get(), false);
    const bool oneColour = i % 2 == 1;
    board->m_ucPlayFlags = static_cast<std::uint8_t>((board->m_ucPlayFlags & ~PF_SPECIAL_RULES) | (oneColour ? 1 : 0));
    const TChessboard before = *board.get();
    std::vector<std::string> expected = brute::LegalMoveTexts(*board.get(), false);
    // The pass stands on the Black king's square; Black in check cannot pass.
    if (oneColour && board->m_cBlackKingChecker == CHECKER_NONE)
      expected.push_back(movetest::SquareName(board->BlackKingSquare()) +
                         movetest::SquareName(board->BlackKingSquare()));
    TMove moves[MAX_MOVES];
    const int n = ListLegalBlackMovesWithPass(board.get(), moves);
    ASSERT_EQ(movetest::Sorted(movetest::Texts(moves, n)), movetest::Sorted(expected))
        << fen << " one colour " << oneColour;
    ASSERT_EQ(std::memcmp(&before, board.get(), sizeof before), 0) << fen;
  }
}

}  // namespace
