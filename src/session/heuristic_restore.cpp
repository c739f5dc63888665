#include "session/heuristic_restore.h"

#include <cstring>

#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/heuristic_settings_edits.h"
#include "predicates/root_piece_tracking.h"
#include "problem/chess_problem.h"

namespace {

constexpr std::int8_t LEVEL_EMPTY = 0;
constexpr int UNBLOCK_ENTRIES = 8;

}  // namespace

bool RestoreHeuristicState(const THeuristicSnapshot* snapshot, TChessboard* board) {
  const THeuristicSnapshot& s = *snapshot;
  // Step 1: an empty snapshot restores nothing
  if (s.m_cLevel == LEVEL_EMPTY) return false;
  TChessProblem* problem = ProblemOf(board);
  if (problem == nullptr) return false;
  // Step 2: safe mode and the quicker-mate depth, which hold for the problem whatever its position.
  problem->m_bSafeMode = s.m_bSafeMode;
  problem->m_shQuickerMateDepth = s.m_shQuickerMateDepth;
  // Step 3: the rest holds only for the position the snapshot was taken from
  if (problem->m_pStartBoard == nullptr ||
      std::memcmp(problem->m_pStartBoard->m_ucSquares, s.m_ucSquares, sizeof s.m_ucSquares) != 0) {
    return false;
  }
  // Step 4: the heuristics word and its key. The stored key stands for every setting restored below, so it replaces
  // whatever the word alone would give.
  board->m_uiSpecialHeuristics = s.m_uHeuristics;
  board->m_iHeuristicsKey = s.m_iHeuristicsKey;
  // Step 5: what the heuristics keep (they restore it themselves) and the
  // layers' records into the search state
  if (board->m_pSearchContext != nullptr) {
    RestoreHeuristicsFromSnapshot(board, s);
    board->m_pSearchContext->m_State->m_LayerSlots = s.m_LayerSlots;
  }
  // The men kept blocked may have moved since the root: each is looked up
  // where it stands now.
  for (int i = 0; i < UNBLOCK_ENTRIES; ++i) {
    const std::uint8_t root = s.m_ucUnblockRootSquares[i];
    board->m_ucKeptBlockedSquares[i] = root == NO_SQUARE ? NO_SQUARE : CurrentSquareOfRootPiece(board, root);
  }
  // Step 6: the key's line and diagonal
  problem->m_nKeyLine = s.m_ucKeyLine;
  problem->m_shKeyDiagonal = s.m_usKeyDiagonal;
  return true;
}

bool ApplyKeptHeuristicState(TChessProblem* problem, TChessboard* board) {
  THeuristicSnapshot* snapshot = problem->m_HeuristicSnapshot.get();
  if (snapshot == nullptr || snapshot->m_cLevel == LEVEL_EMPTY) return false;
  return RestoreHeuristicState(snapshot, board);
}
