/*
 * Counts Black figures by trying the legal moves of each until one proves safe, so a figure adds
 * at most one to the count. With White to move the function calls itself on the child that holds
 * White's pass, where Black is to move. The king and ordinary pawns are skipped.
 */
#include "heuristics/common/black_figures_with_safe_move.h"

#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/move_generators.h"
#include "board/search_hooks.h"
#include "board/white_pass.h"
#include "predicates/side_move_lists.h"

namespace {

constexpr int MOVES_PER_MAN = 32;

}  // namespace

std::uint8_t CountBlackFiguresWithSafeMoveUpTo(TChessboard* board, int cap) {
  if (board->IsWhiteToMove()) {
    TChessboard* pass = MakeWhitePassOnChildSlot(board);
    return pass == nullptr ? 0 : CountBlackFiguresWithSafeMoveUpTo(pass, cap);
  }
  const bool passInCheck = IsPassInCheck(board);
  // The check was given before the pass, so the checker is read from the parent; -1 matches no
  // square when there was none.
  const int checker = passInCheck ? board->m_pParent->m_cWhiteKingChecker : -1;
  int count = 0;
  for (int s = 0; s < 64 && count < cap; ++s) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsBlack(code) || code == BLACK_KING || code == BLACK_PAWN) continue;
    TMove moves[MOVES_PER_MAN];
    std::uint8_t n = GenerateBlackFigureMoves(board, s, moves);
    n = DropIllegalBlackMoves(board, moves, n);
    if (passInCheck) {
      if (s == checker || n != 0) ++count;
      continue;
    }
    for (int i = 0; i < n; ++i) {
      // Without a ply left no move can be tried.
      TChessboard* child = CopyIntoChildSlot(board);
      if (child == nullptr) return static_cast<std::uint8_t>(count);
      TMove move = moves[i];
      const std::uint8_t made = MakeBlackMove(child, move, true);
      if (made == MAKE_MOVE_REFUSED) continue;
      // The doubtful result is tested first, so no mate search runs on such a child.
      if (made == MAKE_MOVE_DOUBTFUL || !ShortMateHooks(child).IsWhiteMateInOne(child)) {
        ++count;
        break;
      }
    }
  }
  return static_cast<std::uint8_t>(count);
}
