/*
 * Answers questions about Black's replies by trying moves and testing the resulting child boards.
 * The defence counts hand a losing test to a shared counter, while the king probe looks for one
 * White king move that ends Black's checks.
 */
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

// The shared counter's result is returned unchanged, so both sets of code names must keep equal
// values.
static_assert(SINGLE_DEFENCE_NONE_OR_MANY == DEFENCE_NONE_OR_SEVERAL && SINGLE_DEFENCE_FOUND == DEFENCE_SINGLE &&
              SINGLE_DEFENCE_ALL_LOSE == DEFENCE_NONE);

std::uint8_t FindSingleBlackDefenceMateInOne(TChessboard* board, TMove* out) {
  return FindSingleBlackDefenceBy(board, out,
                                  [](TChessboard* child) { return ShortMateHooks(child).IsWhiteMateInOne(child); });
}

std::uint8_t FindSingleBlackDefence(TChessboard* board, TMove* out, bool (*loses)(TChessboard* child)) {
  return FindSingleBlackDefenceBy(board, out, loses);
}

bool BlackFigureHasSafeMoveAvoidingMateInOne(TChessboard* board, int square) {
  return HasBlackManMoveKeepingItSafe(board, square, false);
}

bool WhiteKingCannotEscapeChecks(TChessboard* node) {
  TChessboard* const board = BoardWithWhiteToMove(node);
  if (board == nullptr) return false;
  // With no check now and none available to Black, there is nothing to escape from.
  if (board->m_cWhiteKingChecker == CHECKER_NONE && !CanBlackGiveCheck(board)) return false;
  TMove moves[FIGURE_MOVES_CAPACITY];
  const int n = GenerateWhiteFigureMoves(board, board->WhiteKingSquare(), moves);
  // No ply left to make a king move on: not shown.
  if (n > 0 && board->m_usPliesLeft == 0) return false;
  // The callback accepts a king move after which Black has no check; a single such move makes the
  // answer false.
  return !SomeListedWhiteMovePasses(board, moves, n, [](TChessboard* child) { return !CanBlackGiveCheck(child); });
}
