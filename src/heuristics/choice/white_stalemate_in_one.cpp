#include "heuristics/choice/white_stalemate_in_one.h"

#include "board/evasions.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "predicates/side_move_lists.h"

namespace {

bool IsBlackStalematedAfter(TChessboard* child) {
  if (child->m_cBlackKingChecker != CHECKER_NONE || (child->m_ucPlayFlags & PF_SPECIAL_RULES) != 0) return false;
  TMove replies[MAX_MOVES];
  const int n = GenerateAllMoves(child, replies, MAX_MOVES);
  return DropIllegalBlackMoves(child, replies, static_cast<std::uint8_t>(n)) == 0;
}

}  // namespace

// Every White move is tried, not only the captures and the moves that pin
// a Black man: a quiet move that takes a Black man's last square away
// stalemates too, and the choice asks this once per position, so the full
// test costs nothing that shows.
bool CanWhiteStalemateInOne(TChessboard* board) {
  TMove moves[MAX_MOVES];
  const int n = GenerateAllMoves(board, moves, MAX_MOVES);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) != MAKE_MOVE_REFUSED && IsBlackStalematedAfter(child)) return true;
  }
  return false;
}
