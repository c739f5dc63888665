/*
 * Runs the surrounded-king check on a reply board whose heuristic word was narrowed. The entry
 * word and key are lent to the child for the question and taken back before anything is logged.
 */
#include "heuristics/scorer/surrounded_king_step.h"

#include "board/special_heuristic_bits.h"
#include "heuristics/scorer/figures_not_to_unblock.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "heuristics/scorer/scorer_services.h"
#include "heuristics/scorer/surrounded_king_check.h"
#include "search/moves_log.h"

using namespace scorer_inputs;

bool SurroundedKingCheckFails(const TChessboard* node, TChessboard* child, TMove reply, std::uint32_t entryWord,
                              std::int32_t entryKey, bool logMoves) {
  const TSearchStatePlain& st = State(node);
  if (node->m_ucSearchMode > 1 || (node->m_uiSpecialHeuristics & SH_FINDFORCEDMATE) == 0 ||
      ForcedMateWithOtherHeuristics(st) >= 0 || ForcedMateCycleTwice(st))
    return false;
  const std::uint32_t sh = child->m_uiSpecialHeuristics;
  const std::int32_t key = child->m_iHeuristicsKey;
  // Under the narrowed word the check would find its bit missing and answer false at once.
  child->m_uiSpecialHeuristics = entryWord;
  child->m_iHeuristicsKey = entryKey;
  const std::uint8_t slot = FindFigureNotToUnblockSlot(child, reply.m_ucFrom);
  // Unlike the word and key, this list change stays in the child after the check.
  if (slot != NO_SQUARE) child->m_ucKeptBlockedSquares[slot] = reply.m_ucTo;
  const bool fails = IsBlackKingSurroundedCheckFailing(child, reply);
  child->m_uiSpecialHeuristics = sh;
  child->m_iHeuristicsKey = key;
  if (fails && logMoves) {
    // The reason is set before the line is logged.
    State(node).m_MovesLog.m_iDecidingHeuristic = static_cast<std::int32_t>(SH_ASSERTBLACKKINGSURROUNDED);
    LogMove(child, &child->m_LastMove, true);
  }
  return fails;
}
