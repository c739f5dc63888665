/*
 * Decides whether a position gets the SH_SINGLEQUEENMATE bit and records which pattern earned it.
 * Both public entries run the same routine and differ only in the blockade variant they pass for
 * its second test. The key-square test runs first, the permanent one only while the bit is still
 * off. The outcome is kept in two places: the bit on the board and the pattern fields in the
 * search context's state.
 */
#include "board/single_queen_mate_switch.h"

#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/search_state_lists.h"
#include "board/special_heuristic_bits.h"

namespace {

constexpr std::uint32_t NO_KEY_SQUARES = 255;

bool TryEnable(TChessboard* board, int permanentVariant) {
  // The pattern fields live in the context; a board without one (a bare
  // test board) can only report the bit as it stands.
  if (board->m_pSearchContext == nullptr)
    return board->m_cBlackKingChecker == CHECKER_NONE && (board->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE) != 0;
  TSearchState& state = board->m_pSearchContext->m_State;
  if (board->m_cBlackKingChecker != CHECKER_NONE) {
    state->m_HeuristicLine.m_SingleQueenMate.m_cSingleQueenMateVariant = -1;
    return false;
  }
  if (BlockedPositionHooks(board).EvaluateBlockedPosition(board, BLOCKADE_KEY_SQUARES)) {
    state->m_HeuristicLine.m_SingleQueenMate.m_uiSingleQueenMateSquares =
        HeuristicChoiceHooks(board).PackKeySquareCandidates(board);
    state.m_pLists->m_Values.clear();
    // A packed value of 255 means no usable key squares: the bit stays as it was and the permanent
    // test may still run.
    if (state->m_HeuristicLine.m_SingleQueenMate.m_uiSingleQueenMateSquares != NO_KEY_SQUARES) {
      board->m_uiSpecialHeuristics |= SH_SINGLEQUEENMATE;
      state->m_HeuristicLine.m_SingleQueenMate.m_cSingleQueenMateVariant = 0;
    }
  }
  // A bit already on before the call also ends here when the first test finds nothing, with its
  // variant left unchanged.
  if ((board->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE) != 0) return true;
  if (BlockedPositionHooks(board).EvaluateBlockedPosition(board, permanentVariant)) {
    state.m_pLists->m_Values.clear();
    board->m_uiSpecialHeuristics |= SH_SINGLEQUEENMATE;
    state->m_HeuristicLine.m_SingleQueenMate.m_cSingleQueenMateVariant = 1;
  }
  if ((board->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE) != 0) return true;
  state->m_HeuristicLine.m_SingleQueenMate.m_cSingleQueenMateVariant = -1;
  return false;
}

}  // namespace

bool TryEnableSingleQueenMate(TChessboard* board) { return TryEnable(board, BLOCKADE_PERMANENT); }

bool TryEnableSingleQueenMateOnShownBoard(TChessboard* board) { return TryEnable(board, BLOCKADE_PERMANENT_ANY_PLIES); }
