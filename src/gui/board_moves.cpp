/*
 * Walks the shown board back and forth along its line of moves and builds the status text that
 * goes with a step. Taking back pushes the board's last move on the problem's redo list and shows
 * the board before it; playing again copies the list's last entry, makes the move in the child
 * slot of the shown board and pops the entry only once the move has gone through. Both leave at
 * once while the shown problem is busy, and the redo lists are touched under their mutex. A new
 * game problem is set up completely before it goes into the problem file.
 */
#include "gui/board_moves.h"

#include <mutex>

#include "board/board_summary.h"
#include "board/heuristics_key.h"
#include "board/move_text.h"
#include "board/plain_make_moves.h"
#include "gui/busy_state.h"
#include "gui/collection_access.h"
#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/file_commands.h"
#include "gui/gui_state.h"
#include "gui/inplace_edits.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/moves_panel.h"
#include "gui/shown_board.h"
#include "gui/status_text.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "problem/check_state.h"
#include "problem/chess_problem.h"
#include "problem/move_notation.h"
#include "problem/shown_board_moves.h"
#include "problem/text_utilities.h"
#include "search/progress_snapshot.h"
#include "search/threats.h"

namespace {

// Plies played since the root: with 7 root plies and 5 left, 2 moves have been made.
int MovesMade(const TChessboard* board) { return board->m_usRootPlies - board->m_usPliesLeft; }

std::string ThreatStatusText(TChessboard* child) {
  // The threat is asked of the bare position: the heuristic bits of the
  // line played belong to a search, not to the user's board.
  const std::uint32_t special = child->m_uiSpecialHeuristics;
  const std::int32_t key = child->m_iHeuristicsKey;
  child->m_uiSpecialHeuristics = 0;
  child->m_iHeuristicsKey = ComputeHeuristicsKey(child);
  TThreatMap threats;
  const bool found = MakeBlackPassMove(child, 7, threats) > 0;
  // Both fields go back before any return, so the child keeps the values of its line even when no
  // threat is found.
  child->m_uiSpecialHeuristics = special;
  child->m_iHeuristicsKey = key;
  if (!found || threats.empty()) return {};
  std::string text = "threat: ";
  // Only the first group of the map is told, the shortest mates. A key of 3 plies ends the text
  // with "(#2)", as 3 / 2 + 1 is 2.
  const auto& [plies, entries] = *threats.begin();
  for (std::size_t i = 0; i < entries.size(); ++i) text += (i ? ", " : "") + entries[i].m_sText;
  return text + " (#" + std::to_string(plies / 2 + 1) + ")";
}

}  // namespace

std::string ThreatTextAfterMove(TChessboard* board, TMove move) {
  if (board == nullptr || board->m_pSearchContext == nullptr || !board->IsWhiteToMove()) return {};
  TChessboard* child = ChildSlotForWindow(board);
  *child = *board;
  // The copy brought along the board's own parent pointer; the child has to hang on the board
  // itself.
  child->m_pParent = board;
  // An illegal move, a stalemate and a mate all end here with an empty text, so the threat search
  // runs only on a position where play goes on.
  if (!MakeWhiteMovePlain(child, move) || IsBlackStalemated(child) || IsCheckmate(child, true)) return {};
  return ThreatStatusText(child);
}

// White's move in a direct mate is described by the stalemate or the threat. When that text is
// empty, and for every other move, the mate's quality or Black's defences are told instead.
std::string MovePlayedStatusText(TChessboard* child, bool whiteMoved, bool directMate) {
  std::string text;
  if (whiteMoved && directMate) text = IsBlackStalemated(child) ? "Stalemate" : ThreatStatusText(child);
  if (text.empty()) {
    const std::uint8_t mate = IsCheckmate(child, true);
    text = mate ? MateQualitySuffix(mate) : DefencesText(child);
  }
  return text;
}

void UndoMove(bool clearStatus, bool moreFollow) {
  TChessProblem* problem = CurrentProblemOrNull();
  TChessboard* board = g_ShownBoard;
  // A line the engine searches stays as it is until the search ends.
  if (!problem || !board || board == problem->m_pStartBoard || IsCurrentProblemBusy()) return;
  const int made = MovesMade(board);
  // Without a move made or a parent there is no board to go back to.
  if (made <= 0 || !board->m_pParent) return;
  {
    char text[MOVE_TEXT_SIZE];
    LastMoveToText(board, text);
    // The entry goes on the list before another board is shown, because the move and its text are
    // read from the board that is being left.
    std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
    EditHistoryState().m_RedoMoves[problem->m_nId].m_vEntries.push_back({board->m_LastMove, text});
  }
  // The first move of the line leads back to the problem's own start board, not through the parent
  // pointer, and marks the position as fixed.
  if (made == 1) {
    ShowBoard(problem->m_pStartBoard, false, moreFollow);
    WindowState().m_bPositionFixed = 1;
  } else {
    ShowBoard(board->m_pParent, false, moreFollow);
  }
  if (clearStatus) SetStatusText("");
  InvalidateMainWindow(true);
  RefreshControls();
}

void RedoMove(bool moreFollow) {
  TChessProblem* problem = CurrentProblemOrNull();
  TChessboard* board = g_ShownBoard;
  if (!problem || !board || IsCurrentProblemBusy()) return;
  TMove move{};
  {
    std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
    const auto list = EditHistoryState().m_RedoMoves.find(problem->m_nId);
    if (list == EditHistoryState().m_RedoMoves.end() || list->second.m_vEntries.empty()) return;
    // The entry is only copied here. It stays on the list until the move has been made, so a move
    // that turns out illegal is not lost.
    move = list->second.m_vEntries.back().m_Move;
  }
  // Who moves is asked of the board before the move, since the status text depends on it.
  const bool whiteMoves = board->IsWhiteToMove();
  // The move is tried only when the summary could be rebuilt; either failure gives the same
  // message and leaves the list alone.
  if (!RecomputeChessboardSummary(board, false) || !TryMakeMoveOnBoard(board, move)) {
    ShowMessageBox(g_MainWindow, PickLanguageText("Niedozwolony ruch", "Illegal move", "Неприпустимий хід"),
                   CaptionInformation(), MB_ICONINFORMATION);
    return;
  }
  TChessboard* child = ChildSlotForWindow(board);
  const std::string status = MovePlayedStatusText(child, whiteMoves, problem->m_nType == PROBLEM_DIRECT_MATE);
  ShowBoard(child, false, moreFollow);
  {
    std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
    auto& entries = EditHistoryState().m_RedoMoves[problem->m_nId].m_vEntries;
    // The lock was released while the move was made, so the list is tested again before the pop.
    if (!entries.empty()) entries.pop_back();
  }
  SetStatusText(status);
  InvalidateMainWindow(true);
  RefreshControls();
}

void UndoMovesDownTo(const TChessboard* start, bool clearStatus) {
  while (g_ShownBoard && g_ShownBoard != start && g_ShownBoard->m_usPliesLeft != g_ShownBoard->m_usRootPlies) {
    const TChessboard* before = g_ShownBoard;
    // True while the next board is still an inner one of the line, so only the last step shows its
    // board in full.
    const bool more = before->m_pParent && before->m_pParent != start &&
                      before->m_pParent->m_usPliesLeft != before->m_pParent->m_usRootPlies;
    UndoMove(clearStatus, more);
    // UndoMove returns without a change when, for example, the problem is busy; without this test
    // the loop would never end.
    if (g_ShownBoard == before) break;
  }
}

void UndoAllMoves(bool emptyRedo, bool clearStatus) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return;
  UndoMovesDownTo(problem->m_pStartBoard, clearStatus);
  // Each move taken back above was pushed on the redo list, so the list can be emptied only after
  // the walk.
  if (emptyRedo) {
    std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
    EditHistoryState().m_RedoMoves[problem->m_nId].m_vEntries.clear();
  }
}

void NewGameProblem() {
  CloseDescriptionEditor(false);
  CloseCommentEditor(false);
  // Both editors are closed before the question; any answer but ASK_GO_ON leaves without a new
  // problem.
  if (AskSaveChanges(false) != ASK_GO_ON) return;
  const std::int32_t id = GetLastProblemId() + 1;
  TChessProblem* problem = MakeTwoKingsProblem(id);
  TChessboard* board = problem->m_pStartBoard;
  for (auto& square : board->m_ucSquares) square = EMPTY;
  SetInitialPosition(board);
  problem->m_nType = PROBLEM_MOVE_TASK;
  problem->m_nPlies = 255;
  problem->m_nCurrentPlies = 255;
  // Root plies and plies left are set equal, so MovesMade gives 0 for the new board.
  board->m_usPliesLeft = board->m_usRootPlies = 255;
  RecomputeChessboardSummary(board, true);
  {
    std::lock_guard<TCriticalSection> guard(g_ProblemFileLock);
    g_ProblemFile.InsertProblem(problem);
    // The lookup happens under the same hold as the insertion, so no other holder of the lock
    // finds the new problem without its being the current one.
    g_CurrentProblem = g_ProblemFile.m_mapProblems.find(id);
  }
  PushProblemHistory(id);
  ClearEditStacks();
  ShowBoard(board, false, false);
  WindowState().m_bPositionFixed = 0;
  LoadProblemIntoEditor(true);
  RefreshControls();
  InvalidateMainWindow(true);
}
