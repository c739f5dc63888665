#include "search/black_reply_probes.h"

#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_hooks.h"
#include "board/white_pass.h"
#include "predicates/black_man_sound_moves.h"
#include "predicates/mate_threat_services.h"
#include "predicates/short_mate_questions.h"
#include "predicates/side_move_lists.h"

bool CanBlackFigureMoveWithoutMateInOne(TChessboard* board, int square) {
  if (!board->IsWhiteToMove()) {
    TMove moves[FIGURE_MOVES_CAPACITY];
    const int n = GenerateBlackFigureMoves(board, square, moves);
    return SomeListedBlackMoveEscapes(
        board, moves, n, [](TChessboard* child) { return !ShortMateHooks(child).IsWhiteMateInOne(child); });
  }
  // In check with no ply left for an evasion the man counts as free.
  return HoldsWhateverWhitePlays(
      board, square, [](TChessboard* b, int s) { return FigureHasMoveAvoidingMateInOne(b, s, false); }, true);
}

bool AllBlackRepliesAllowMateInTwo(TChessboard* board) {
  // Without a ply for White's answer no reply can allow a mate.
  if (board->m_usPliesLeft < 2) return false;
  return EveryBlackReplyPasses(board, [board](TChessboard* child) { return IsWhiteMateWithinTwoAfter(board, child); });
}
