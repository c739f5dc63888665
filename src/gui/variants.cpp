/*
 * Plays stored variants on the board, gathers the moves played into new ones, and lets the user
 * store, show, delete and rename them through a name box. A variant is replayed from the start
 * board through a chain of child slots; taking it back leaves its moves on the redo list. A
 * presentation relies on that: a timer then redoes one move per tick until the list is empty. The
 * box is opened with a mode, and committing it acts by that mode. Changes to the problem's
 * variants push an edit snapshot first.
 */
#include "gui/variants.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <mutex>
#include <vector>

#include "board/move_text.h"
#include "board/text_helpers.h"
#include "gui/board_moves.h"
#include "gui/busy_state.h"
#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/gui_state.h"
#include "gui/inplace_edits.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/shown_board.h"
#include "gui/status_text.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/move_text_parsing.h"
#include "problem/shown_board_moves.h"
#include "problem/variant_line_match.h"
#include "problem/variant_operations.h"
#include "problem/variant_text.h"
#include "search/progress_snapshot.h"

TVariantBoxState& VariantBoxState() {
  static TVariantBoxState state;
  return state;
}

namespace {

// The presentation's clock: one move of the redo list every tick.
QTimer* g_PresentationTimer = nullptr;
// The clock stops when the current problem no longer has this id.
std::int32_t g_PresentedProblemId = -1;

std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

void ShowInvalidMove(const TVariantMove& move) {
  ShowMessageBox(g_MainWindow,
                 T("Ruch ", "Move ", "Хід ") + move.m_sText +
                     T(" w zapisanym wariancie jest nieprawidłowy", " in the stored variant is invalid",
                       " у збереженому варіанті неправильний"),
                 CaptionInformation(), MB_ICONINFORMATION | MB_OK);
}

// Copies the moves under the mutex, so callers can compare them with variants without holding it.
// A problem without an entry gives an empty list.
std::vector<TMove> RedoListMoves(std::int32_t problemId) {
  std::vector<TMove> moves;
  std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
  const auto found = EditHistoryState().m_RedoMoves.find(problemId);
  if (found != EditHistoryState().m_RedoMoves.end())
    for (const TRedoMoveEntry& entry : found->second.m_vEntries) moves.push_back(entry.m_Move);
  return moves;
}

bool RedoListEmpty(std::int32_t problemId) {
  std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
  const auto found = EditHistoryState().m_RedoMoves.find(problemId);
  return found == EditHistoryState().m_RedoMoves.end() || found->second.m_vEntries.empty();
}

// The replay keeps counting while it runs, whatever way it ends.
struct TReplayCount {
  // A count and not a flag, because ShowVariant calls itself for a presentation: the count then
  // goes up by 2 and comes back down as both calls return.
  TReplayCount() { ++ShownBoardState().m_nReplayCount; }
  ~TReplayCount() { --ShownBoardState().m_nReplayCount; }
};

// The start board's heuristic bits do not belong to the user's replay.
struct THeuristicsAside {
  // Zeroes both fields for its lifetime and puts them back in the destructor, so the early return
  // at an invalid move restores them too. The board must outlive it.
  explicit THeuristicsAside(TChessboard* board)
      : m_pBoard(board), m_uSpecial(board->m_uiSpecialHeuristics), m_iKey(board->m_iHeuristicsKey) {
    board->m_uiSpecialHeuristics = 0;
    board->m_iHeuristicsKey = 0;
  }
  ~THeuristicsAside() {
    m_pBoard->m_uiSpecialHeuristics = m_uSpecial;
    m_pBoard->m_iHeuristicsKey = m_iKey;
  }
  TChessboard* m_pBoard;
  std::uint32_t m_uSpecial;
  std::int32_t m_iKey;
};

// The parent must be the board before the move, as the moving piece is read from the square it
// leaves.
std::string MoveTextOnBoard(const TChessboard* parent, TMove move) {
  const TFigureCode mover = parent->m_ucSquares[move.m_ucFrom];
  // A pawn that changes file captures even onto an empty square, which is en passant. A move from
  // a square to itself finds its own piece there and is no capture.
  const bool capture = (parent->m_ucSquares[move.m_ucTo] != EMPTY && move.m_ucFrom != move.m_ucTo) ||
                       (KindOf(mover) == KIND_PAWN && FileOf(move.m_ucFrom) != FileOf(move.m_ucTo));
  char text[MOVE_TEXT_SIZE];
  Move2String(move, text, mover, capture);
  return text;
}

// The pointer leads into the problem's map and dies with the entry, so callers that go on to
// change the map or run other code take a copy first.
TVariant* FindVariant(TChessProblem* problem, const std::string& name) {
  const auto found = problem->m_mapVariants.find(name);
  return found == problem->m_mapVariants.end() ? nullptr : &found->second;
}

void OnPresentationTick() {
  TChessProblem* problem = CurrentProblemOrNull();
  const bool sameProblem = problem && problem->m_nId == g_PresentedProblemId;
  // The null check hidden in sameProblem must come before the problem's id is read.
  if (Presentation().m_bStop.load() || !sameProblem || RedoListEmpty(problem->m_nId)) {
    StopVariantPresentation();
    return;
  }
  // Paused: the clock keeps ticking, the line waits.
  if (Presentation().m_ucVariant.load() > 1) return;
  RedoMove(false);
  // Checked again after the move, so the presentation ends with its last move and not one tick
  // later.
  if (RedoListEmpty(problem->m_nId)) StopVariantPresentation();
}

}  // namespace

// Returns false when there is no board, the problem is busy or a move is invalid. A variant that
// is too long is cut short and still counts as shown. With takeBack the board ends at the start
// position, with the line left for redo.
bool ShowVariant(const TVariant& variant, bool takeBack, bool present, bool clearStatus) {
  TReplayCount counting;
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || !g_ShownBoard) return false;
  // The engine searches on the start board and the slots below it while the
  // problem is busy: no variant is played there meanwhile.
  if (IsCurrentProblemBusy()) return false;
  if (clearStatus) SetStatusText("");
  UndoAllMoves(true, true);
  // The inner call plays the line and takes it back, which fills the redo list that the clock
  // works through. An invalid move there means no presentation starts.
  if (present) {
    if (!ShowVariant(variant, true, false, true)) return false;
    StartVariantPresentation(variant);
    return true;
  }
  TChessboard* start = problem->m_pStartBoard;
  THeuristicsAside aside(start);
  TChessboard* board = start;
  for (std::size_t i = 0; i < variant.m_vMoves.size(); ++i) {
    const TVariantMove& move = variant.m_vMoves[i];
    // With no plies left the remaining moves are dropped and the part played so far is shown. The
    // message counts full moves: 5 half-moves give (5 + 1) / 2 = 3.
    if (board->m_usPliesLeft == 0) {
      SetStatusText(
          T("Zapisany wariant jest za długi: ", "The stored variant is too long: ", "Збережений варіант задовгий: ") +
          std::to_string((variant.m_vMoves.size() + 1) / 2) + T(" ruchów", " moves", " ходів"));
      break;
    }
    bool plausible = false;
    // A check that throws is treated like a move that fails it.
    try {
      plausible = IsMovePlausible(board, move);
    } catch (const std::exception&) {
      plausible = false;
    }
    // The current board is set after the loop, so a line with an invalid move leaves it where
    // taking back the moves put it.
    if (!plausible || !TryMakeMoveOnBoard(board, move.m_Move)) {
      ShowInvalidMove(move);
      RefreshControls();
      return false;
    }
    // The move just made lies in the child slot, from which the next one is played.
    board = ChildSlotForWindow(board);
  }
  if (CurrentProblemOrNull() == problem) {
    problem->m_pCurrentBoard = board;
    ShowBoard(board, false, takeBack);
  }
  if (takeBack) UndoMovesDownTo(start, false);
  RefreshControls();
  InvalidateMainWindow(false);
  return true;
}

void ShowMainVariant(bool force, bool takeBackOntoRedo, bool present, bool clearStatus) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return;
  // Unless forced, the user's own moves have priority: nothing is played once the board has left
  // the start or the redo list holds moves.
  if (!force && (g_ShownBoard != problem->m_pStartBoard || !RedoListEmpty(problem->m_nId))) return;
  const TVariant* main = GetMainVariant(problem);
  if (!main) return;
  // The copy keeps the replay independent of the entry in the problem's map.
  const TVariant copy = *main;
  ShowVariant(copy, takeBackOntoRedo, present, clearStatus);
}

// Walks from the shown board up through its parents, so the moves come last first and are turned
// round at the end. Comments are taken over from stored variants as far as these agree with the
// line played.
void CollectPlayedMoves(TVariant& variant) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || !g_ShownBoard) return;
  const std::vector<TMove> redo = RedoListMoves(problem->m_nId);
  const TVariant* main = GetMainVariant(problem);
  const int mainMatch = MatchMainVariant(problem, g_ShownBoard, redo);
  const TVariant* best = nullptr;
  const int bestMatch = BestVariantMatch(problem, g_ShownBoard, redo, &best);
  std::vector<TVariantMove> moves;
  for (const TChessboard* board = g_ShownBoard; board && board->m_pParent; board = board->m_pParent) {
    // The number of half-moves made so far: with 10 plies at the root and 7 left, d is 3 and the
    // move's index 2.
    const int d = board->m_usRootPlies - board->m_usPliesLeft;
    const std::size_t index = static_cast<std::size_t>(d - 1);
    std::string comment;
    // The main variant's comment wins; the best matching variant fills in where that one is
    // missing or empty. Past the matched moves a comment would belong to another line.
    if (main && d - 1 < mainMatch && index < main->m_vMoves.size()) comment = main->m_vMoves[index].m_wsComment;
    if (comment.empty() && best && d - 1 < bestMatch && index < best->m_vMoves.size())
      comment = best->m_vMoves[index].m_wsComment;
    TMove move = board->m_LastMove;
    move.m_ucPromotion = move.PromotionKind();
    move.m_ucExtra = 0;
    moves.push_back({move, MoveTextOnBoard(board->m_pParent, move), comment});
  }
  // Appended behind what the variant already holds, so callers hand in one without moves.
  variant.m_vMoves.insert(variant.m_vMoves.end(), moves.rbegin(), moves.rend());
}

// True means the map was changed. An identical variant under the same name gives false without a
// question, and so does a refused overwrite.
bool StoreVariant(const TVariant& variant) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return false;
  if (const TVariant* existing = FindVariant(problem, variant.m_wsName)) {
    if (VariantsEqual(*existing, variant)) return false;
    if (ShowMessageBox(g_MainWindow,
                       T("Wariant ", "Variant ", "Варіант ") + Quoted(variant.m_wsName) +
                           T(" już istnieje. Czy chcesz go zastąpić?\n",
                             " already exists. Do you want to overwrite it?\n", " вже існує. Бажаєте його замінити?\n"),
                       CaptionQuestion(), MB_YESNO | MB_ICONQUESTION) != IDYES)
      return false;
  }
  // Taken before the map changes, so that it holds the variants as they were.
  PushEditSnapshot(problem->m_pStartBoard, true);
  problem->m_mapVariants[variant.m_wsName] = variant;
  return true;
}

void SaveMovesAsMainVariant() {
  TVariant variant;
  variant.m_wsName = MainVariantName();
  CollectPlayedMoves(variant);
  // With no moves played the stored main variant is left alone.
  if (!variant.m_vMoves.empty() && StoreVariant(variant)) {
    RefreshControls();
    InvalidateMainWindow(true);
  }
}

void OpenVariantNameCombo(TVariantBoxMode mode) {
  TChessProblem* problem = CurrentProblemOrNull();
  // One box at a time: a second call returns before it can change the mode of the open box.
  if (!problem || !g_MainWindow || WindowState().m_pVariantCombo) return;
  VariantBoxState().m_ucMode = mode;
  auto* box = new QComboBox(g_MainWindow->Canvas());
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setGeometry(440, 130, 190, 22);
  const std::string main = MainVariantName();
  // When storing, the main variant's name is offered first even if no such variant exists yet; the
  // loop then leaves it out so that it is not listed twice.
  if (mode == VARIANT_BOX_STORE) box->addItem(QString::fromUtf8(main.c_str()));
  for (const auto& [name, variant] : problem->m_mapVariants)
    if (mode != VARIANT_BOX_STORE || name != main) box->addItem(QString::fromUtf8(name.c_str()));
  std::string prompt = VariantNameBoxPrompt();
  // A rename starts from the old name, which must be set before the box is opened.
  if (mode == VARIANT_BOX_RENAME && VariantBoxState().m_ToRename) prompt = *VariantBoxState().m_ToRename;
  box->setEditText(QString::fromUtf8(prompt.c_str()));
  box->lineEdit()->selectAll();
  box->show();
  box->setFocus();
  WindowState().m_pVariantCombo = box;
  // Covers a box destroyed with its parent. The comparison matters because deletion is deferred:
  // an old box may go after a new one has opened, and must not clear the pointer to it.
  QObject::connect(box, &QObject::destroyed, [box] {
    if (WindowState().m_pVariantCombo == box) WindowState().m_pVariantCombo = nullptr;
  });
}

void CloseVariantNameBox() {
  if (QComboBox* box = WindowState().m_pVariantCombo) {
    // Cleared before hiding, so that code run by the hiding finds no open box.
    WindowState().m_pVariantCombo = nullptr;
    box->hide();
    box->deleteLater();
  }
  InvalidateMainWindow(false);
  RefreshControls();
}

void CommitVariantNameBox() {
  QComboBox* box = WindowState().m_pVariantCombo;
  TChessProblem* problem = CurrentProblemOrNull();
  if (!box || !problem) {
    CloseVariantNameBox();
    return;
  }
  const std::string typed = box->currentText().left(511).toStdString();
  std::string name = typed;
  // Braces are dropped and the ends trimmed before the lookup: "{a} " becomes "a".
  std::erase(name, '{');
  std::erase(name, '}');
  name = TrimSpaces(name);
  switch (VariantBoxState().m_ucMode) {
    case VARIANT_BOX_STORE: {
      // The box as it opened names no variant.
      if (IsInPlacePrompt(name)) {
        CloseVariantNameBox();
        return;
      }
      TVariant variant;
      variant.m_wsName = name;
      CollectPlayedMoves(variant);
      // When nothing was stored the box stays open, so another name can be typed.
      if (StoreVariant(variant)) CloseVariantNameBox();
      return;
    }
    case VARIANT_BOX_SHOW:
    case VARIANT_BOX_PRESENT: {
      const TVariant* found = FindVariant(problem, name);
      // Copied because closing the box refreshes the controls before the variant is played. An
      // unknown name just closes the box.
      const std::optional<TVariant> copy = found ? std::optional<TVariant>(*found) : std::nullopt;
      CloseVariantNameBox();
      // In show mode the line is taken back and waits on the redo list; a presentation does the
      // same on its own.
      if (copy) ShowVariant(*copy, true, VariantBoxState().m_ucMode == VARIANT_BOX_PRESENT, true);
      return;
    }
    case VARIANT_BOX_DELETE: {
      // Falls back to the text as typed, so a variant whose name contains braces can still be
      // deleted.
      if (!FindVariant(problem, name)) name = TrimSpaces(typed);
      if (!FindVariant(problem, name)) {
        ShowMessageBox(g_MainWindow, "An error occurred", CaptionInformation(), MB_ICONINFORMATION);
      } else if (ShowMessageBox(g_MainWindow,
                                T("Czy na pewno chcesz usunąć wariant ", "Do you really want to delete variant ",
                                  "Ви дійсно бажаєте видалити варіант ") +
                                    Quoted(name) + "?",
                                CaptionQuestion(), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        PushEditSnapshot(problem->m_pStartBoard, true);
        problem->m_mapVariants.erase(name);
      }
      CloseVariantNameBox();
      return;
    }
    case VARIANT_BOX_RENAME: {
      // An unchanged name, the untouched prompt or an old variant that is gone ends the rename
      // without a change. The first test guards the reads of the old name after it.
      if (!VariantBoxState().m_ToRename || name == *VariantBoxState().m_ToRename || IsInPlacePrompt(name) ||
          !FindVariant(problem, *VariantBoxState().m_ToRename)) {
        CloseVariantNameBox();
        return;
      }
      // A rename does not overwrite, unlike storing, which asks.
      if (FindVariant(problem, name)) {
        ShowMessageBox(
            g_MainWindow,
            T("Nie można zmienić nazwy wariantu ", "Cannot rename variant ", "Неможливо перейменувати варіант ") +
                Quoted(*VariantBoxState().m_ToRename) + T(" na ", " to ", " на ") + Quoted(name) +
                T(" (taki wariant już istnieje)", " (such variant already exists)", " (такий варіант вже існує)"),
            CaptionInformation(), MB_ICONINFORMATION);
        CloseVariantNameBox();
        return;
      }
      PushEditSnapshot(problem->m_pStartBoard, true);
      // The name stands both in the variant and as its map key, so the entry is copied, renamed
      // and put back under the new key.
      TVariant renamed = problem->m_mapVariants[*VariantBoxState().m_ToRename];
      renamed.m_wsName = name;
      problem->m_mapVariants.erase(*VariantBoxState().m_ToRename);
      problem->m_mapVariants[name] = renamed;
      VariantBoxState().m_ToRename.reset();
      CloseVariantNameBox();
      return;
    }
    default:
      CloseVariantNameBox();
      return;
  }
}

// Needs the line on the redo list already; with an empty list the first tick ends the
// presentation.
void StartVariantPresentation(const TVariant& variant) {
  (void)variant;  // its moves lie on the redo list already
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || !g_MainWindow) return;
  Presentation().m_bStop = 0;
  g_PresentedProblemId = problem->m_nId;
  // 1 is running and a higher value paused; stopping sets it back to 0.
  Presentation().m_ucVariant = 1;
  if (!g_PresentationTimer) {
    g_PresentationTimer = new QTimer(g_MainWindow);
    QObject::connect(g_PresentationTimer, &QTimer::timeout, &OnPresentationTick);
    // The timer is a child of the main window and is deleted with it, so the pointer must not
    // outlive the window.
    QObject::connect(g_MainWindow, &QObject::destroyed, [] { g_PresentationTimer = nullptr; });
  }
  g_PresentationTimer->start(WatchedThreads().m_bRegressionRunning ? 100 : 800);
  RefreshControls();
}

// May also be called when no presentation was started, as the timer is tested before it is
// stopped.
void StopVariantPresentation() {
  Presentation().m_bStop = 1;
  if (g_PresentationTimer) g_PresentationTimer->stop();
  Presentation().m_ucVariant = 0;
  RefreshControls();
}

std::optional<std::string> VariantFollowedBeyondMain() {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || !g_ShownBoard) return std::nullopt;
  const std::vector<TMove> redo = RedoListMoves(problem->m_nId);
  const TVariant* best = nullptr;
  const int bestMatch = BestVariantMatch(problem, g_ShownBoard, redo, &best);
  // The other variant must match strictly further than the main one: 5 half-moves against 4 give
  // its name, 4 against 4 give nothing.
  if (!best || bestMatch <= MatchMainVariant(problem, g_ShownBoard, redo)) return std::nullopt;
  return best->m_wsName;
}
