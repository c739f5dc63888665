/*
 * Takes copies of the shown problem before edits and swaps them back on undo or redo. A caller
 * pushes a snapshot onto the undo stack; undo and redo run the same routine with the stacks
 * exchanged, saving the present state on one before restoring from the other. While the problem is
 * being solved, a snapshot is applied only if it leaves position, move count and variants alone.
 * The per-problem lists of replayable moves are guarded by a mutex, while the stacks and the visit
 * history have no lock.
 */
#include "gui/edit_history.h"

#include <cstring>

#include "board/board_summary.h"
#include "gui/busy_state.h"
#include "gui/control_refresh.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/settings_file.h"
#include "gui/setup_mode.h"
#include "gui/shown_board.h"
#include "gui/variants.h"
#include "problem/chess_problem.h"

TEditHistory& EditHistoryState() {
  static TEditHistory history;
  return history;
}

namespace {

// Both ply counts of the same number of moves give one odd value: 3 and 4 become 3, 5 stays 5.
std::uint16_t OddPlies(std::uint16_t plies) { return static_cast<std::uint16_t>(((plies + 1) / 2) * 2 - 1); }

bool CanApplyWhileBusy(const std::deque<std::unique_ptr<TEditSnapshot>>& stack) {
  const TChessProblem* problem = CurrentProblemOrNull();
  if (stack.empty() || !problem) return false;
  const TEditSnapshot& e = *stack.back();
  // Compares whole moves, since the snapshot's plies are rounded: a stored 3 gives 3 / 2 + 1 = 2,
  // and a problem of 3 or 4 plies also gives 2.
  if (e.m_nPlies / 2 + 1 != (problem->m_nPlies + 1) / 2) return false;
  if (std::memcmp(e.m_ucSquares, problem->m_pStartBoard->m_ucSquares, 64) != 0) return false;
  // With the position already known to match, a snapshot that changes neither description nor tags
  // is refused.
  if (e.m_wsDescription == problem->m_wsDescription && !TagMapsDiffer(e.m_setTags, problem->m_setTags)) return false;
  return VariantMapsEqual(e.m_mapVariants, problem->m_mapVariants);
}

// Undo and redo are mirror images with the two stacks exchanged.
void ApplyEdit(std::deque<std::unique_ptr<TEditSnapshot>>& from, std::deque<std::unique_ptr<TEditSnapshot>>& to) {
  // Step 1: nothing to apply without a snapshot or a shown problem.
  if (from.empty()) return;
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return;
  // Step 2: while solving, only a snapshot that keeps the position and stipulation applies.
  const bool busy = IsCurrentProblemBusy();
  if (busy && !CanApplyWhileBusy(from)) return;
  // Step 3: the present state goes on the opposite stack.
  auto current = std::make_unique<TEditSnapshot>();
  // Must come before any restoring below, or the opposite stack would receive the restored state
  // instead of the one being left.
  MakeEditSnapshot(*current, problem->m_pStartBoard);
  to.push_back(std::move(current));
  // Step 4: the snapshot to restore, and whether its variants differ.
  TEditSnapshot& e = *from.back();
  const bool variantsDiffered = !VariantMapsEqual(e.m_mapVariants, problem->m_mapVariants);
  // Step 5: every move taken back at once; the replay list goes with them.
  TChessboard* start = problem->m_pStartBoard;
  // A busy problem skips this block: the check above has shown that squares and move count already
  // match, and a solver may be using the board.
  if (!busy) {
    if (g_ShownBoard != start) ShowBoard(start, false, false);
    {
      // Held only for the clearing, because solving threads change these lists through
      // PopRedoMove.
      std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
      EditHistoryState().m_RedoMoves[problem->m_nId].m_vEntries.clear();
    }
    start->m_usPliesLeft = start->m_usRootPlies = e.m_nPlies;
    problem->m_nPlies = problem->m_nCurrentPlies = static_cast<std::uint16_t>(e.m_nPlies | 1);
    std::memcpy(start->m_ucSquares, e.m_ucSquares, 64);
    // The squares were overwritten directly, so whatever the board derives from them has to be
    // computed again.
    RecomputeChessboardSummary(start, true);
  }
  // Steps 6 to 8: restore the description, the tags and the variants that differ.
  if (e.m_wsDescription != problem->m_wsDescription) problem->m_wsDescription = e.m_wsDescription;
  if (TagMapsDiffer(e.m_setTags, problem->m_setTags)) problem->m_setTags = e.m_setTags;
  if (variantsDiffered) {
    problem->m_mapVariants = e.m_mapVariants;
    if (g_Settings.ShowMainVariant) {
      if (RecomputeChessboardSummary(start, false)) ShowMainVariant(false, true, false, true);
    }
  }
  // Step 9: drop the applied snapshot and redraw.
  from.pop_back();
  // The setup counter and verdict belong to the position now restored.
  if (!busy && !IsNotInSetupMode()) ShowSetupStatus();
  RefreshControls();
  InvalidateMainWindow(true);
}

}  // namespace

TEditSnapshot& MakeEditSnapshot(TEditSnapshot& snapshot, const TChessboard* board) {
  const TChessProblem* problem = ProblemOf(board);
  snapshot.m_nPlies = OddPlies(problem->m_nPlies);
  std::memcpy(snapshot.m_ucSquares, board->m_ucSquares, 64);
  snapshot.m_wsDescription = problem->m_wsDescription;
  snapshot.m_mapVariants = problem->m_mapVariants;
  snapshot.m_setTags = problem->m_setTags;
  return snapshot;
}

void PushEditSnapshot(const TChessboard* board, bool clearRedo, const std::string* description,
                      const TVariantMap* variants) {
  if (clearRedo) EditHistoryState().m_RedoStack.clear();
  auto snapshot = std::make_unique<TEditSnapshot>();
  MakeEditSnapshot(*snapshot, board);
  // Lets a caller that has already changed the problem record the earlier text or variants. If
  // both are given, only the description is used.
  if (description)
    snapshot->m_wsDescription = *description;
  else if (variants)
    snapshot->m_mapVariants = *variants;
  EditHistoryState().m_UndoStack.push_back(std::move(snapshot));
  RefreshControls();
}

void DropLastEditSnapshot() {
  if (EditHistoryState().m_UndoStack.empty()) return;
  EditHistoryState().m_UndoStack.pop_back();
  RefreshControls();
}

void UndoEdit() { ApplyEdit(EditHistoryState().m_UndoStack, EditHistoryState().m_RedoStack); }
void RedoEdit() { ApplyEdit(EditHistoryState().m_RedoStack, EditHistoryState().m_UndoStack); }

bool CanUndoEditWhileBusy() { return CanApplyWhileBusy(EditHistoryState().m_UndoStack); }
bool CanRedoEditWhileBusy() { return CanApplyWhileBusy(EditHistoryState().m_RedoStack); }

bool TagMapsDiffer(const TTagSet& a, const TTagSet& b) { return a != b; }

bool VariantMapsEqual(const TVariantMap& a, const TVariantMap& b) {
  if (a.size() != b.size()) return false;
  // Both maps are ordered by key, so equal maps line up entry by entry; the size check above keeps
  // ib from running past its end.
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    if (ia->first != ib->first || ia->second.m_wsName != ib->second.m_wsName) return false;
    const auto& ma = ia->second.m_vMoves;
    const auto& mb = ib->second.m_vMoves;
    if (ma.size() != mb.size()) return false;
    for (std::size_t i = 0; i < ma.size(); ++i)
      if (!MoveCommentEquals(ma[i], mb[i])) return false;
  }
  return true;
}

void PopRedoMove(TMove move, std::int32_t problemId) {
  if (problemId == -1) {
    const TChessProblem* problem = CurrentProblemOrNull();
    if (!problem) return;
    problemId = problem->m_nId;
  }
  // Taken before the lookup, because operator[] inserts an empty list for an unknown id and so
  // changes the map itself.
  std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
  std::vector<TRedoMoveEntry>& list = EditHistoryState().m_RedoMoves[problemId].m_vEntries;
  if (list.empty()) return;
  // The back of the list is the next move to replay. Playing another move leaves that line, so the
  // remaining moves no longer fit the position.
  if (!MovesDiffer(list.back().m_Move, move))
    list.pop_back();
  else
    list.clear();
}

std::int32_t PushProblemHistory(std::int32_t id) {
  // Signed, so that an empty history gives -1 and matches the initial position without any
  // cutting.
  const std::int32_t last = static_cast<std::int32_t>(EditHistoryState().m_ProblemHistory.size()) - 1;
  // Example: with visits 5, 7, 9 and position 0, recording 4 keeps only 5, appends 4 and returns
  // 1.
  if (EditHistoryState().m_nProblemHistoryPos != last)
    EditHistoryState().m_ProblemHistory.resize(static_cast<std::size_t>(EditHistoryState().m_nProblemHistoryPos + 1),
                                               0);
  EditHistoryState().m_ProblemHistory.push_back(id);
  EditHistoryState().m_nProblemHistoryPos = static_cast<std::int32_t>(EditHistoryState().m_ProblemHistory.size()) - 1;
  return EditHistoryState().m_nProblemHistoryPos;
}

// Leaves the replayable moves and the visit history alone, as both are kept by problem id and
// outlast a change of problem.
void ClearEditStacks() {
  EditHistoryState().m_UndoStack.clear();
  EditHistoryState().m_RedoStack.clear();
  RefreshControls();
}

void ClearEditHistory() {
  EditHistoryState().m_UndoStack.clear();
  EditHistoryState().m_RedoStack.clear();
  {
    std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
    EditHistoryState().m_RedoMoves.clear();
  }
  EditHistoryState().m_ProblemHistory.clear();
  // Has to be reset with the list: a stale position would make the next PushProblemHistory grow
  // the list with zero ids.
  EditHistoryState().m_nProblemHistoryPos = -1;
}
