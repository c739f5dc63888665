#include "predicates/black_reply_mate_probes.h"

#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_hooks.h"
#include "predicates/black_man_sound_moves.h"
#include "predicates/mate_threat_services.h"
#include "predicates/side_move_lists.h"
#include "predicates/single_defence_by_test.h"
#include "predicates/white_checking_moves.h"

static_assert(SINGLE_DEFENCE_NONE_OR_MANY == DEFENCE_NONE_OR_SEVERAL && SINGLE_DEFENCE_FOUND == DEFENCE_SINGLE &&
              SINGLE_DEFENCE_ALL_LOSE == DEFENCE_NONE);

std::uint8_t FindSingleBlackDefenceMateInOne(TChessboard* board, TMove* out) {
  return FindSingleBlackDefenceBy(board, out,
                                  [](TChessboard* child) { return ShortMateHooks(child).IsWhiteMateInOne(child); });
}

bool BlackFigureHasSafeMoveAvoidingMateInOne(TChessboard* board, int square) {
  return HasBlackManMoveKeepingItSafe(board, square, false);
}

bool WhiteKingCannotEscapeChecks(TChessboard* board) {
  if (!board->IsWhiteToMove()) {
    TChessboard* pass = MakeBlackPassOnChildSlot(board);
    return pass != nullptr && WhiteKingCannotEscapeChecks(pass);
  }
  if (board->m_cWhiteKingChecker == CHECKER_NONE && !CanBlackGiveCheck(board)) return false;
  const int king = board->WhiteKingSquare();
  TMove moves[FIGURE_MOVES_CAPACITY];
  const int n = GenerateWhiteFigureMoves(board, king, moves);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove m = moves[i];
    if (MakeWhiteMove(child, m) == MAKE_MOVE_MADE && !CanBlackGiveCheck(child)) return false;
  }
  return true;
}
