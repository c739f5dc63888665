#include "predicates/black_reply_mate_probes.h"

#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_hooks.h"
#include "predicates/black_man_sound_moves.h"
#include "predicates/mate_threat_services.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_checking_moves.h"

namespace {

template <class TLoses>
std::uint8_t SingleBlackDefence(TChessboard* board, TMove* out, TLoses loses) {
  TMove replies[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(board, replies);
  bool legal = false;
  int defences = 0;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    TMove r = replies[i];
    const std::uint8_t made = MakeBlackMove(child, r, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return SINGLE_DEFENCE_NONE_OR_MANY;
    legal = true;
    if (loses(child)) continue;
    *out = replies[i];
    if (++defences == 2) return SINGLE_DEFENCE_NONE_OR_MANY;
  }
  if (defences == 1) return SINGLE_DEFENCE_FOUND;
  return legal || board->m_cBlackKingChecker != CHECKER_NONE ? SINGLE_DEFENCE_ALL_LOSE : SINGLE_DEFENCE_NONE_OR_MANY;
}

}  // namespace

std::uint8_t FindSingleBlackDefenceMateInOne(TChessboard* board, TMove* out) {
  return SingleBlackDefence(board, out,
                            [](TChessboard* child) { return ShortMateHooks(child).IsWhiteMateInOne(child); });
}

std::uint8_t FindSingleBlackDefence(TChessboard* board, TMove* out, bool (*loses)(TChessboard* child)) {
  return SingleBlackDefence(board, out, loses);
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
  // No ply left to make a king move on: not shown.
  if (n > 0 && board->m_usPliesLeft == 0) return false;
  return !SomeListedWhiteMovePasses(board, moves, n, [](TChessboard* child) { return !CanBlackGiveCheck(child); });
}
