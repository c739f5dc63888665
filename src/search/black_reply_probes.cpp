#include "search/black_reply_probes.h"

#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_hooks.h"
#include "board/white_pass.h"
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
  if (board->m_cWhiteKingChecker < 0) {
    TChessboard* pass = MakeWhitePassOnChildSlot(board);
    return pass != nullptr && FigureHasMoveAvoidingMateInOne(pass, square, false);
  }
  TMove evasions[MAX_MOVES];
  const int n = GenerateWhiteEvasions(board, evasions);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return true;
    if (MakeWhiteMove(child, evasions[i]) == MAKE_MOVE_REFUSED) continue;
    if (evasions[i].m_ucTo == square || !FigureHasMoveAvoidingMateInOne(child, square, false)) return false;
  }
  return true;
}

bool AllBlackRepliesAllowMateInTwo(TChessboard* board) {
  // Without a ply for White's answer no reply can allow a mate.
  if (board->m_usPliesLeft < 2) return false;
  return EveryBlackReplyPasses(board, [board](TChessboard* child) { return IsWhiteMateWithinTwoAfter(board, child); });
}
