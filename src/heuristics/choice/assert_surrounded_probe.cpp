#include "heuristics/choice/assert_surrounded_probe.h"

#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/filter/white_candidate_filter.h"
#include "predicates/line_repetition.h"
#include "predicates/side_move_lists.h"
#include "search/mate_in_one.h"
#include "search/quicker_mate_probes.h"

namespace {

// Outcome of one node: no mate, a mate, or a mate the filter's key square
// settled at once.
enum class TProbe : std::uint8_t { NoMate, Mate, KeySquare };

bool& AppliedByFilter(const TChessboard* board) {
  return HeuristicParameters(StateOf(board)).m_Relaxation.m_bFiguresNotToUnblockAppliedByFilter;
}

bool IsStopped(const TChessboard* board) {
  return PollSolveControl(board, NODE_PAUSE_STEP_MS) != TControlVerdict::GoOn;
}

int FilterWhiteMoves(TChessboard* board, int count, TMove* moves) {
  int mateMoves = 0;
  std::uint8_t marked = 0;
  return ApplySpecialHeuristicsToWhiteMoves(board, count, moves, &mateMoves, &marked, 0, nullptr);
}

TProbe Search(TChessboard* board, int moves, bool quickerProbe);

// Black to move after White's move: every reply is answered within the
// moves left. No legal reply is a mate in check and a failure (stalemate)
// without.
// A reply that repeats a position of the line within the problem's
// repetition limit (its stipulated plies) fails the White move.
bool IsEveryReplyAnswered(TChessboard* child, int moves) {
  return EveryBlackReplyPasses(child, [moves](TChessboard* after) {
    if (RepeatsEarlierPosition(after)) return false;
    const TChessboard saved = *after;
    const TProbe answer = Search(after, moves, true);
    *after = saved;
    return answer != TProbe::NoMate;
  });
}

// White to move with `moves` moves left. The top level goes without the
// quicker-mate probe: a mate it found would not tell whether the filter
// applied its list.
TProbe Search(TChessboard* board, int moves, bool quickerProbe) {
  if (quickerProbe && moves > 0 && LookForQuickerMateWithinPlies(board, static_cast<std::uint16_t>(2 * moves - 1)))
    return TProbe::Mate;
  TMove list[MAX_MOVES];
  int count = ListWhiteMovesOfSide(board, list);
  count = FilterWhiteMoves(board, count, list);
  if ((board->m_uiSpecialHeuristics & SH_KEYSQUARE) != 0) return TProbe::KeySquare;
  if (moves == 0) return TProbe::NoMate;
  for (int i = 0; i < count; ++i) {
    if (IsStopped(board)) return TProbe::NoMate;
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return TProbe::NoMate;
    TMove move = list[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    if (IsEveryReplyAnswered(child, moves - 1)) return TProbe::Mate;
  }
  return TProbe::NoMate;
}

}  // namespace

std::uint8_t FindMateWithAssertSurrounded(TChessboard* board, int moves, bool top) {
  const TChessboard saved = *board;
  if (!top) {
    const TProbe answer = Search(board, moves, true);
    *board = saved;
    return answer == TProbe::NoMate ? 0 : 1;
  }
  if (IsWhiteMateInOne(board)) return 1;
  board->m_uiSpecialHeuristics |= SH_ASSERTBLACKKINGSURROUNDED;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  bool& applied = AppliedByFilter(board);
  const bool remembered = applied;
  const TProbe answer = Search(board, moves, false);
  std::uint8_t result = 0;
  if (answer == TProbe::KeySquare) result = 1;
  if (answer == TProbe::Mate) result = applied ? 1 : 0;
  applied = remembered;
  *board = saved;
  return result;
}
