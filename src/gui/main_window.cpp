/*
 * Hosts the main window and the canvas it draws on. Qt events reach the canvas in widget pixels,
 * are mapped to layout pixels through Scale(), and go on to free functions or to the window's own
 * handlers, which work on shared state reached through accessors such as WindowState(),
 * BoardView() and ProgressPanel(). Handlers do not paint: they change that state and call an
 * invalidation function, which schedules a canvas update, queued to the GUI thread when the caller
 * runs on another one. The constructor publishes the window in g_MainWindow and the destructor
 * stops the worker threads before it withdraws the pointer.
 */
#include "gui/main_window.h"
#include "gui/command_ids.h"
#include "gui/precalc_commands.h"
#include "gui/precalc_verification_commands.h"

#include <QApplication>
#include <QCheckBox>
#include <QChildEvent>
#include <QCloseEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QVariant>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <mutex>

#include "board/board_summary.h"
#include "gui/board_geometry.h"
#include "gui/board_mouse.h"
#include "gui/board_moves.h"
#include "gui/busy_indicator.h"
#include "gui/busy_state.h"
#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/inplace_boxes.h"
#include "gui/inplace_edits.h"
#include "gui/main_window_painting.h"
#include "gui/menus.h"
#include "gui/message_box.h"
#include "gui/problem_commands.h"
#include "gui/problem_navigation.h"
#include "gui/regression_commands.h"
#include "gui/settings_file.h"
#include "gui/setup_mode.h"
#include "gui/shown_board.h"
#include "gui/solving_commands.h"
#include "gui/tray_affinity.h"
#include "gui/variant_menus.h"
#include "gui/variants.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/problem_relocalisation.h"
#include "problem/shown_board_moves.h"

// Null until the constructor sets it and again after the destructor. The invalidation functions
// test it and do nothing without a window.
TMainWindow* g_MainWindow = nullptr;

namespace {

// A square number holds the file in its low three bits and the rank above them: 28 gives file 4,
// rank 3.
void InvalidateSquare(int square) { InvalidateBoardSquare(square & 7, square >> 3); }

// The progress panel's hover state: the header or the item of the current
// line under the mouse; the board shows the position after a hovered item.
bool ProgressPanelHitTest(int x, int y) {
  // The header and item boxes are relative to the panel's corner, so the tests below subtract left
  // and top: x = 130 with the panel at 100 is tested as 30.
  const TRect& panel = ProgressPanel().m_PanelRect;
  // The state before the move is kept because the hover is cleared and set afresh below; comparing
  // the two at the end repaints the window only when something changed.
  const std::int16_t hoveredBefore = ProgressPanel().m_shHoveredItem;
  const std::uint8_t headerBefore = ProgressPanel().m_bHeaderHover;
  // Step 1: outside the panel: clear its hover.
  if (x < panel.left || x >= panel.right || y < panel.top || y > panel.bottom) {
    ProgressPanel().ClearHover();
    ProgressPanel().m_bHeaderHover = 0;
    if (hoveredBefore != -1 || headerBefore) InvalidateMainWindow(false);
    return false;
  }
  // Step 2: over the header: the heuristic names, when any is active.
  if (RectContainsPoint(ProgressPanel().m_HeaderBox, x - panel.left, y - panel.top)) {
    ProgressPanel().ClearHover();
    // The names show only when some heuristic is active.
    bool anyHeuristic = false;
    {
      // Both callers in this file already hold m_Status here, so the order is m_Status, then
      // m_ProgressPanel. Code that takes both the other way round could deadlock.
      std::lock_guard<TCriticalSection> guard(GuiLocks().m_ProgressPanel);
      anyHeuristic = ProgressPanel().m_uiShownHeuristics != 0;
    }
    if (anyHeuristic) ProgressPanel().m_bHeaderHover = 1;
    if (hoveredBefore != -1 || headerBefore != ProgressPanel().m_bHeaderHover) InvalidateMainWindow(false);
    // False although the point lies in the panel: the callers then go on with their other cases,
    // as they do for a point outside it.
    return false;
  }
  // Steps 3 and 4: over a row: hover it.
  ProgressPanel().m_bHeaderHover = 0;
  ProgressPanel().ClearHover();
  {
    TProgressPanel& progress = ProgressPanel();
    std::lock_guard<TCriticalSection> guard(GuiLocks().m_ProgressPanel);
    // Boxes and items are separate lists that may differ in length; the smaller size keeps the
    // index valid in both.
    const std::size_t count = std::min(progress.m_vItemBoxes.size(), progress.m_vItems.size());
    for (std::size_t i = 0; i < count; ++i) {
      if (!RectContainsPoint(progress.m_vItemBoxes[i], x - panel.left, y - panel.top)) continue;
      progress.HoverItem(i);
      break;
    }
  }
  if (hoveredBefore != ProgressPanel().m_shHoveredItem || headerBefore) InvalidateMainWindow(false);
  // True means inside the panel and below the header test, not that a row was hit. OnRightClick
  // therefore checks m_shHoveredItem as well.
  return true;
}

// Right click on the plies arrow in setup mode: the stipulation by ten moves.
void ChangeStipulationByTen(int y) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return;
  // Taken before anything changes, so that undo has the state from before the click.
  PushEditSnapshot(problem->m_pStartBoard, true);
  const int half = (WindowState().m_PliesArrowBox.bottom - WindowState().m_PliesArrowBox.top) / 2;
  // The upper half of the arrow adds, the lower half subtracts. In a box 20 high, half is 10: an
  // offset of 10 still gives +10, an offset of 11 gives -10.
  const int delta = y - WindowState().m_PliesArrowBox.top > half ? -10 : 10;
  if (problem->m_nType == PROBLEM_SELFMATE) {
    // A selfmate in n moves has 2n plies, so 6 plies are 3 moves; the step up gives 13, the step
    // down gives -7, which the clamp raises to 1.
    const int moves = std::clamp(problem->m_nPlies / 2 + delta, 1, 299);
    SetSelfmateMoves(problem, static_cast<std::uint16_t>(moves));
  } else if (problem->m_nType == PROBLEM_DIRECT_MATE) {
    // A direct mate in n moves has 2n - 1 plies, because the mating side also makes the last move.
    // Adding 1 before halving turns 5 plies into 3 moves.
    const int moves = std::clamp((problem->m_nPlies + 1) / 2 + delta, 1, 300);
    SetDirectMateMoves(problem, static_cast<std::uint16_t>(moves));
  }
  // The start board carries its own ply counts; they are copied after the setters above so that
  // they match the problem's new length.
  problem->m_pStartBoard->m_usPliesLeft = problem->m_pStartBoard->m_usRootPlies = problem->m_nPlies;
  if (ProgressPanel().m_bShown) ToggleProgressPanel(false);
  InvalidateMainWindow(true);
}

// The text serves as a key too: OnRightClick looks it up in m_mapVariants. A spelling changed here
// would no longer find a main variant stored under the old one.
const char* MainVariantName() {
  const std::int32_t language = g_LanguageId.load();
  return language == 0 ? "Wariant główny" : language == 2 ? "Основний варіант" : "Main variant";
}

void EnableIn(TBuiltMenu& menu, int id, bool enabled) {
  // An id the menu does not contain is passed over without effect.
  auto it = menu.m_mapActions.find(id);
  if (it != menu.m_mapActions.end()) it->second->setEnabled(enabled);
}

}  // namespace

// ---- Canvas -----------------------------------------------------------------

TMainCanvas::TMainCanvas(QWidget* parent) : QWidget(parent) {
  setMinimumSize(CLIENT_WIDTH, CLIENT_HEIGHT);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Without tracking, Qt reports moves only while a button is held, and the hover effects and the
  // link cursor would not work.
  setMouseTracking(true);
  // Qt no longer clears the background before a paint, so paintEvent has to cover each pixel of
  // the exposed area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TMainCanvas::paintEvent(QPaintEvent* event) {
  // Counts paints in progress; it goes down again only as the last step, after the finished flags
  // are set.
  PaintSync().m_nPaintDepth.fetch_add(1);
  const TCanvasScale scale = Scale();
  {
    // The inner block ends the painter before the flags below report the paint as finished.
    QPainter painter(this);
    // The window colour is needed only where the layout leaves margins: when it is scaled, shifted
    // sideways, or lower than the canvas.
    if (scale.m_dScale != 1.0 || scale.m_dOffsetX != 0.0 || height() > CLIENT_HEIGHT)
      painter.fillRect(rect(), palette().window());
    painter.setTransform(scale.Transform());
    // The exposed rectangle comes in widget pixels and the painting code works in layout pixels.
    // At scale 2 without an offset, 100 to 200 becomes 50 to 100.
    PaintMainWindow(painter, scale.Transform().inverted().mapRect(event->rect()));
  }
  // Paints made before the window is ready do not count as finished. The full-paint flag further
  // needs an exposed area that covers the whole canvas, so a repainted strip does not set it.
  if (PaintSync().m_bWindowReady.load()) {
    PaintSync().m_bPaintFinished.store(1);
    if (event->rect().contains(rect())) PaintSync().m_bFullPaintFinished.store(1);
  }
  PaintSync().m_nPaintDepth.fetch_sub(1);
}

void TMainCanvas::mousePressEvent(QMouseEvent* event) {
  const QPoint p = Scale().ToLayout(event->position());
  if (event->button() == Qt::LeftButton)
    HandleMouseButtonDown(p.x(), p.y());
  else if (event->button() == Qt::RightButton && g_MainWindow)
    g_MainWindow->OnRightClick(p.x(), p.y(), event->modifiers());
}

void TMainCanvas::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = Scale().ToLayout(event->position());
  if (event->button() == Qt::LeftButton)
    HandleMouseButtonUp(p.x(), p.y(), false);
  else if (event->button() == Qt::MiddleButton)
    HandleMouseButtonUp(p.x(), p.y(), true);
}

void TMainCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = Scale().ToLayout(event->position());
  if (g_MainWindow) g_MainWindow->OnMouseMove(p.x(), p.y());
}

// Qt's default handler would pass the double click on as another press. Accepting it here keeps
// the second click from starting a new action on the board; its release still arrives.
void TMainCanvas::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

bool TMainCanvas::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && g_MainWindow) {
    auto* help = static_cast<QHelpEvent*>(event);
    // The layout position selects the text, while the popup itself is placed by the global screen
    // position.
    const QPoint p = Scale().ToLayout(help->pos());
    const std::string text = g_MainWindow->TooltipAt(p.x(), p.y());
    if (text.empty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), QString::fromUtf8(text.c_str()), this);
    return true;
  }
  // A child is polished shortly before it is first shown, when its creator has normally set its
  // geometry. When it is merely added it is still under construction and has no useful rectangle.
  if (event->type() == QEvent::ChildPolished)
    if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) PlaceChild(child);
  return QWidget::event(event);
}

// Computed afresh from the current size and layout height at each call, so no stored scale can go
// stale.
TCanvasScale TMainCanvas::Scale() const { return CanvasScaleFor(width(), height(), LayoutClientHeight()); }

void TMainCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceChildren();
}

void TMainCanvas::PlaceChildren() {
  for (QObject* object : children())
    if (auto* child = qobject_cast<QWidget*>(object)) PlaceChild(child);
}

void TMainCanvas::PlaceChild(QWidget* child) {
  // The geometry the creator gave, in layout pixels, is kept on first sight.
  static constexpr const char* kLayoutRect = "layoutRect";
  // Scaling starts from the kept layout rectangle, not from the current geometry, or each resize
  // would scale the result of the last one. A child made at 610, 494 with size 9 by 10 goes to
  // 1220, 988 with size 18 by 20 at scale 2 without offset. A later setGeometry by other code is
  // overwritten at the next placement unless the property changes too.
  QVariant kept = child->property(kLayoutRect);
  if (!kept.isValid()) {
    kept = child->geometry();
    child->setProperty(kLayoutRect, kept);
  }
  child->setGeometry(Scale().ToWidget(kept.toRect()));
}

// ---- Window -----------------------------------------------------------------

TMainWindow::TMainWindow() {
  // Clears what an earlier window may have left in the shared state before this one begins to use
  // it.
  ResetStateWithoutWindow();
  g_MainWindow = this;
  SetEditCopyProvider([] {
    // Hands out pointers into the shared editor copy, not copies, so readers see its current
    // contents.
    return TEditCopyView{&ShownBoardState().m_EditorCopy.m_setTags, &ShownBoardState().m_EditorCopy.m_SortIndications};
  });
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromUtf8(ProcessInfo().m_sWindowTitle.c_str()));
  ResetBusyIndicator();
  m_pCanvas = new TMainCanvas(this);
  setCentralWidget(m_pCanvas);
  // Created stopped; ticks begin with StartStatusTimer.
  m_pStatusTimer = new QTimer(this);
  m_pStatusTimer->setInterval(250);
  connect(m_pStatusTimer, &QTimer::timeout, this, &TMainWindow::OnStatusTimer);
  // Installed on the application, the filter sees key presses before the focused widget does, so
  // Enter and Escape can close an in-place box that has the focus.
  qApp->installEventFilter(this);
}

TMainWindow::~TMainWindow() {
  // No solving thread may outlive the window it reports to, nor the
  // regression test's thread that drives it.
  StopRegressionTest();
  StopPrecalculation();
  StopVerification();
  ShutDownSolving();
  qApp->removeEventFilter(this);
  UnloadMenus();
  // Withdrawn before the last reset, so that an invalidation requested from there finds no window
  // and returns. The test spares the pointer if another window has taken it over.
  if (g_MainWindow == this) g_MainWindow = nullptr;
  ResetStateWithoutWindow();
}

void TMainWindow::StartStatusTimer() { m_pStatusTimer->start(); }
void TMainWindow::StopStatusTimer() { m_pStatusTimer->stop(); }

std::string TMainWindow::TooltipAt(int x, int y) const { return TooltipTextAt(x, y); }

// When the user refuses, it returns false with nothing stopped. On success m_bClosing stays set,
// so a close event that follows is accepted without asking a second time.
bool TMainWindow::RunCloseSequence() {
  // Step 1: the user may refuse to close.
  if (!ExitCheck()) return false;
  // Steps 2 to 5: stop the regression run and every solve, and wait for them.
  StopRegressionTest();
  // A verification of the data ends with what it examined.
  StopVerification();
  // Step 6: the window may close.
  m_bClosing = true;
  return true;
}

void TMainWindow::CloseForGood() {
  // Set before close(), because closeEvent runs inside that call and would otherwise go through
  // RunCloseSequence and its question.
  m_bClosing = true;
  close();
}

void TMainWindow::OnStartupLoaded() {
  // Step 1: the remaining-moves check box, created once.
  if (!m_pRemainingMoves) {
    // The canvas is the parent and deletes the box. The geometry is in layout pixels; PlaceChild
    // scales it when the box is about to show.
    m_pRemainingMoves = new QCheckBox(m_pCanvas);
    m_pRemainingMoves->setGeometry(610, 494, 9, 10);
    m_pRemainingMoves->hide();
    connect(m_pRemainingMoves, &QCheckBox::toggled, this,
            [](bool checked) { WindowState().m_bShowRemainingMoves = checked; });
  }
  // The same numbers as the check box's geometry above; change both together, or the tooltip area
  // and the box drift apart.
  SetRectFromSize(WindowState().m_RemainingMovesBox, 610, 494, 9, 10);
  // Steps 2 to 4: the control tooltips with their Polish texts.
  struct TInitial {
    TControlTooltip which;
    const TRect* rect;
    const char* text;
  };
  const TInitial initial[] = {
      {TT_PLIES_ARROW, &WindowState().m_PliesArrowBox, ""},
      {TT_UNDO, &WindowState().m_UndoButton, ""},
      {TT_REDO, &WindowState().m_RedoButton, ""},
      {TT_SAVE, &WindowState().m_SaveButton, ""},
      {TT_SETUP, &SetupPalette().m_SetupToolButton, ""},
      {TT_THREADS, &WindowState().m_ThreadsButton, ""},
      {TT_OPTIONS, &WindowState().m_OptionsButton, "Opcje programu"},
      {TT_DESCRIPTION, &WindowState().m_DescriptionBox,
       "Zmień opis. Możesz używać odnośników do Pdb/Yacpdb/Meson/Albrecht/Gameknot/chessStar, np. Y123"},
      {TT_TAG, &WindowState().m_TagButton, "Tagi"},
      {TT_PROGRESS_SIZE, &ProgressPanel().m_PanelRect, ""},
      {TT_PROBLEM_NUMBER, &WindowState().m_ProblemNumberBox,
       "Kliknij, aby wybrać inny problem (prawy klawisz: lista z opisami problemów)"},
      {TT_REGISTER, &WindowState().m_RegisterCounterBox,
       "Ilość pozycji w rejestrze tymczasowym (mat lub nie, mat wątpliwy lub niewątpliwy)"},
      {TT_START, &WindowState().m_StartButtonBox,
       "Start/stop (prawy klawisz: wszystkie rozwiązania/pauza; +Ctrl: okno wyboru heurystyk)"},
      {TT_PREVIOUS, &WindowState().m_PrevProblemButton, "Poprzedni problem"},
      {TT_NEXT, &WindowState().m_NextProblemButton, "Następny problem"},
      {TT_REMAINING_MOVES, &WindowState().m_RemainingMovesBox,
       "Zaznacz, aby wyświetlać pozostałą ilość ruchów (zamiast numeracji porządkowej)"},
      {TT_MAIN_VARIANT, &MovesPanel().m_MainVariantMarker, ""},
  };
  for (const TInitial& tip : initial) {
    TTooltipState& state = WindowState().m_aControlTooltips[tip.which];
    state.m_bCreated = true;
    // A pointer to the live rectangle, so the tooltip area follows when the layout moves the
    // control.
    state.m_pRect = tip.rect;
    state.m_sText = tip.text;
  }
  // These two get only their rectangle here; their created flag and text are left as they are.
  WindowState().m_aControlTooltips[TT_ROTATE].m_pRect = &BoardView().m_RotateButton;
  WindowState().m_aControlTooltips[TT_THREAD_PEEK].m_pRect = &ProgressPanel().m_FollowedThreadBox;
  // The titles of the language now in force.
  AppliedLanguage().m_bPending = 1;
  // Step 5: refresh the controls, which applies the titles.
  RefreshControls();
}

void TMainWindow::OnRelayout() { ToggleProgressPanel(true); }

void TMainWindow::FollowLayoutHeight() {
  // The window is resized only while the canvas still has the size the program last gave it. If
  // the layout grows from 600 to 700, such a window gains 100 in height; one the user has resized
  // keeps its size and the scale adapts instead.
  const QSize wanted(CLIENT_WIDTH, LayoutClientHeight());
  if (m_pCanvas->size() == m_ProgramCanvasSize && wanted != m_ProgramCanvasSize) {
    resize(size() + wanted - m_pCanvas->size());
    m_ProgramCanvasSize = wanted;
  }
  // Needed even without a resize: the scale depends on the layout height, and no resizeEvent comes
  // when only that changes.
  m_pCanvas->PlaceChildren();
}

void TMainWindow::OnRightClick(int x, int y, Qt::KeyboardModifiers modifiers) {
  // The cases below are tried in order and the first that matches ends the method, so their order
  // decides where areas overlap.
  if (Presentation().m_bAnimationRunning.load() || !g_Menus) return;
  TChessProblem* problem = CurrentProblemOrNull();
  const bool busy = IsCurrentProblemBusy();
  bool panelHit = false;
  {
    // Held for the hit test only; the commands and menus below run without this lock.
    std::lock_guard<TCriticalSection> guard(GuiLocks().m_Status);
    panelHit = ProgressPanelHitTest(x, y);
  }
  // Case 1.
  if (panelHit && ProgressPanel().m_shHoveredItem >= 0) {
    // Besides the setting, the depth decides: 1 is excluded, and so is an odd depth up to twice
    // the scheduler levels plus 1. With 2 levels, depths 3 and 5 cannot be reordered, while 4 and
    // 7 can.
    const bool reorder = g_Settings.EnableManualEngineControl && ProgressPanel().m_usHoveredItemDepth != 1 &&
                         !(problem && (ProgressPanel().m_usHoveredItemDepth & 1) &&
                           ProgressPanel().m_usHoveredItemDepth <= 2 * problem->m_nSchedulerLevels + 1);
    EnableIn(g_Menus->m_AnalysisPanel, CMD_SWAP_WITH_NEXT_MOVE, reorder);
    EnableIn(g_Menus->m_AnalysisPanel, CMD_ANALYSE_MOVE_LAST, reorder);
    g_Menus->m_AnalysisPanel.m_pMenu->popup(QCursor::pos());
    return;
  }
  // Case 2.
  if (RectContainsPoint(WindowState().m_ProblemNumberBox, x, y)) {
    OnCommand(CMD_PROBLEM_LIST);
    return;
  }
  // Case 3.
  WindowState().m_bStartButtonCornerClick = 0;
  if (x <= 51 && y >= 462 && y <= 501) {
    // True for the top left 15 by 15 pixels of the area: x from 0 to 14, y from 462 to 476.
    WindowState().m_bStartButtonCornerClick = x < 15 && y < 477;
    if (!busy && Presentation().m_ucVariant == 0 && Presentation().m_ucMainVariantAfterSolve == 0) {
      // Set before the command, which starts the solve.
      if (modifiers & Qt::ControlModifier) Presentation().m_bAskHeuristicsOnce = 1;
      OnCommand(CMD_START_ALL_SOLUTIONS);
    } else if (!WindowState().m_bMenuGuard) {
      // Keeps out a second right click that arrives while the command is still running, for
      // instance when that command processes events.
      WindowState().m_bMenuGuard = 1;
      // Ctrl pauses a single thread only if one is being followed; -1 stands for none.
      OnCommand((modifiers & Qt::ControlModifier) && ProgressPanel().m_nFollowedThread != -1 ? CMD_PAUSE_ONE_THREAD
                                                                                             : CMD_PAUSE);
      WindowState().m_bMenuGuard = 0;
    }
    return;
  }
  // Case 4.
  if (IsBoardPixel(x, y) && !busy && !IsNotInSetupMode()) {
    const int square = BoardSquareAtPixel(x, y, BoardView().m_bFlipped != 0);
    TChessboard* start = problem ? problem->m_pStartBoard : nullptr;
    if (start && start->m_ucSquares[square] != EMPTY) {
      // A removal like any other edit of setup mode: it can be undone.
      PushEditSnapshot(start, true);
      start->m_ucSquares[square] = EMPTY;
      // The summary is derived from the squares, so it is renewed after the removal and before the
      // status and the controls are refreshed.
      RecomputeChessboardSummary(start, true);
      ShowSetupStatus();
      RefreshControls();
      InvalidateMainWindow(true);
    }
    return;
  }
  // Cases 5 and 6.
  if (!busy &&
      (RectContainsPoint(WindowState().m_UndoButton, x, y) || RectContainsPoint(WindowState().m_RedoButton, x, y))) {
    // Ten steps at once; only the last one shows its board in full.
    if (RectContainsPoint(WindowState().m_UndoButton, x, y)) {
      // The start board is not a step, hence the minus 1. The count decides only the second
      // argument: 4 boards make 3 steps, so i = 0 and 1 pass true and the rest pass false. All ten
      // calls are made in any case.
      const int steps = std::min(CountLineBoards(g_ShownBoard) - 1, 10);
      for (int i = 0; i < 10; ++i) UndoMove(true, i + 1 < steps);
    } else {
      int steps = 0;
      {
        // Released before the loop: a std::mutex cannot be locked twice by one thread, so a
        // RedoMove that takes it would hang.
        std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
        // Without a problem the key is -1. Three entries give three calls, flagged true, true,
        // false.
        steps = std::min(
            static_cast<int>(EditHistoryState().m_RedoMoves[problem ? problem->m_nId : -1].m_vEntries.size()), 10);
      }
      for (int i = 0; i < steps; ++i) RedoMove(i + 1 < steps);
    }
    return;
  }
  // Case 7.
  if (RectContainsPoint(WindowState().m_PliesArrowBox, x, y)) {
    // The click is used up even when the problem is busy or setup mode is off.
    if (!busy && !IsNotInSetupMode()) ChangeStipulationByTen(y);
    return;
  }
  // Case 8.
  if (RectContainsPoint(WindowState().m_TagButton, x, y)) {
    OnCommand(CMD_TAG_REMOVE);
    return;
  }
  // Case 9.
  for (std::uint8_t i = 0; i < 5; ++i)
    if (RectContainsPoint(WindowState().m_aLinkBoxes[i], x, y)) {
      // Stored because popup() returns at once and the menu's choice comes later, when i is gone.
      WindowState().m_ucLinkMenuIndex = i;
      g_Menus->m_Link.m_pMenu->popup(QCursor::pos());
      return;
    }
  // Case 10.
  if (OpenVariantListMenuAt(x, y)) return;
  // Case 11.
  if (OpenCommentMenuAt(x, y)) return;
  // Case 12.
  if (RectContainsPoint(MovesPanel().m_MainVariantMarker, x, y) && problem) {
    // While a variant is being presented, stopping it is the one entry of those set here that
    // stays enabled.
    const bool presenting = Presentation().m_ucVariant != 0;
    const bool moved = g_ShownBoard && g_ShownBoard != problem->m_pStartBoard;
    const bool hasMain = problem->m_mapVariants.count(MainVariantName()) != 0;
    const bool hasVariants = !problem->m_mapVariants.empty();
    TBuiltMenu& menu = g_Menus->m_Variant;
    EnableIn(menu, CMD_SAVE_MAIN_VARIANT, moved && !presenting);
    EnableIn(menu, CMD_SAVE_VARIANT, moved && !presenting);
    EnableIn(menu, CMD_SHOW_MAIN_VARIANT, hasMain && !presenting);
    EnableIn(menu, CMD_ANIMATE_MAIN_VARIANT, hasMain && !presenting);
    EnableIn(menu, CMD_STOP_ANIMATION, presenting);
    for (int id : {CMD_SHOW_VARIANT, CMD_ANIMATE_VARIANT, CMD_REMOVE_VARIANT})
      EnableIn(menu, id, hasVariants && !presenting);
    // Determined when the menu opens, so that the rename entry and the name it applies to agree.
    VariantBoxState().m_ToRename = VariantFollowedBeyondMain();
    EnableIn(menu, CMD_RENAME_VARIANT, VariantBoxState().m_ToRename.has_value() && !presenting);
    menu.m_pMenu->popup(QCursor::pos());
  }
}

void TMainWindow::OnMouseMove(int x, int y) {
  std::lock_guard<TCriticalSection> guard(GuiLocks().m_Status);
  // Step 1: the progress panel takes the move first.
  if (ProgressPanelHitTest(x, y)) return;
  // Step 2: ignore a move that arrives while one is handled.
  if (WindowState().m_bMouseMoveBusy) return;
  WindowState().m_bMouseMoveBusy = 1;
  // Clears the busy flag on each of the returns below.
  struct TClear {
    ~TClear() { WindowState().m_bMouseMoveBusy = 0; }
  } clearOnExit;
  // Step 3: the hand cursor over a link.
  bool overLink = false;
  for (const TRect& box : WindowState().m_aLinkBoxes)
    if (RectContainsPoint(box, x, y)) overLink = true;
  // The cursor is set only when the pointer enters or leaves a link, not at each move.
  if (overLink != (WindowState().m_bLinkCursorShown != 0)) {
    WindowState().m_bLinkCursorShown = overLink;
    m_pCanvas->setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
  // Steps 4 and 5: only a drag from a selected man goes on.
  if (BoardView().m_cDragSquare < 0) return;
  if (BoardView().m_cSelectedSquare < 0) {
    // A drag square without a selected man is a leftover: the drag is dropped and the board
    // repainted.
    BoardView().m_cDragSquare = BoardView().m_cHoverSquare = -1;
    InvalidateMainWindow(true);
    return;
  }
  // Step 6: the drag cursor.
  m_pCanvas->setCursor(Qt::SizeAllCursor);
  // Steps 7 and 8: preview the move to the square under the cursor.
  if (IsBoardPixel(x, y)) {
    const int square = BoardSquareAtPixel(x, y, BoardView().m_bFlipped != 0);
    // The preview follows the quarter of the square: the man the release gives.
    const std::uint8_t kind = PromotionKindAtPixel(x, y);
    // Within one square the move is not tried again for each pixel; only a changed promotion kind
    // needs a repaint.
    if (square == BoardView().m_cHoverSquare) {
      if (BoardView().m_bHoverPromotion && kind != BoardView().m_ucHoverPromotionKind) {
        BoardView().m_ucHoverPromotionKind = kind;
        InvalidateSquare(square);
      }
      return;
    }
    BoardView().m_ucHoverPromotionKind = kind;
    // Saved before it is overwritten, since the square just left must be repainted below.
    const int previous = BoardView().m_cHoverSquare;
    BoardView().m_bHoverPromotion = 0;
    BoardView().m_cHoverSquare = static_cast<std::int8_t>(square);
    // The engine searches on the slots below the shown board while the
    // problem is busy: the preview tries no move there meanwhile.
    if (IsNotInSetupMode() && BoardView().m_cSelectedSquare >= 0 && square != BoardView().m_cSelectedSquare &&
        g_ShownBoard && !IsCurrentProblemBusy()) {
      const std::uint8_t man = g_ShownBoard->m_ucSquares[BoardView().m_cSelectedSquare];
      const int rank = square >> 3;
      // Ranks 0 and 7 are the two last ranks; square 60 has rank 7. The pawn's colour is not
      // tested, because a pawn move to the wrong end is illegal anyway and the result below
      // requires legality.
      const bool promotion =
          (man & KIND_PAWN) == KIND_PAWN && (man & KIND_MASK) == KIND_PAWN && (rank == 0 || rank == 7);
      // The queen stands in for all promotions: whether the move is legal does not depend on the
      // piece chosen. The man to show comes from m_ucHoverPromotionKind.
      const bool legal =
          TryMakeMoveOnBoard(g_ShownBoard, MakeMove(BoardView().m_cSelectedSquare, square, promotion ? KIND_QUEEN : 0));
      BoardView().m_bHoverTargetIllegal = legal ? 0 : 1;
      if (legal && promotion) BoardView().m_bHoverPromotion = 1;
    } else {
      // No move was tried, so the square is not marked as illegal.
      BoardView().m_bHoverTargetIllegal = 0;
    }
    InvalidateSquare(square);
    if (previous >= 0) InvalidateSquare(previous);
    if (IsNotInSetupMode() && BoardView().m_cSelectedSquare >= 0) InvalidateSquare(BoardView().m_cSelectedSquare);
  } else if (BoardView().m_cHoverSquare >= 0) {
    const int previous = BoardView().m_cHoverSquare;
    // Leaving the board ends the preview but not the drag: m_cDragSquare stays, and the preview
    // resumes when the cursor returns.
    BoardView().m_cHoverSquare = -1;
    BoardView().m_bHoverPromotion = 0;
    InvalidateSquare(previous);
  }
}

bool TMainWindow::event(QEvent* event) {
  // Tried at each event of the window, so the warning comes with the first one after the scaling
  // has been detected.
  ShowScalingWarningOnce();
  return QMainWindow::event(event);
}

void TMainWindow::ShowScalingWarningOnce() {
  if (!WindowState().m_bScalingDetected || WindowState().m_bScalingWarningShown || g_Settings.ScalingWarningDismissed)
    return;
  // Set before the box opens: the box runs its own event loop, and events arriving meanwhile come
  // back through event() and would open it again.
  WindowState().m_bScalingWarningShown = 1;
  const int answer = ShowMessageBox(
      this,
      PickLanguageText(
          "Wygląda na to, że włączone jest niestandardowe skalowanie ekranu (czyli niestandardowe powiększenie "
          "elementów na względnie małym wyświetlaczu dużej rozdzielczości, ażeby były one lepiej widoczne).\n\n"
          "Niestandardowe skalowanie może czasami powodować problemy w użyciu tego programu. W takim przypadku "
          "zaleca się przełączenie na standardowe skalowanie lub całkowite wyłączenie skalowania (redukcja do 100%) "
          "w ustawieniach ekranu.\n\nWybierz 'Nie', aby zapobiec ponownemu wyświetleniu się tego komunikatu.",
          "It looks like non-standard display scaling is on (it is a non-standard enlargement of displayed elements "
          "on relatively small monitors with high resolution to make them more visible).\n\nNon-standard scaling can "
          "occasionally cause display problems in this program. If you experience such problems, it is recommended "
          "to switch to standard scaling or set scaling off (reduce to 100%) in display settings.\n\nSelect 'No' to "
          "prevent displaying this message again.",
          "Схоже, увімкнено нестандартне масштабування відображення (це нестандартне збільшення відображуваних "
          "елементів на відносно невеликих моніторах із високою роздільною здатністю, щоб зробити їх більш "
          "видимими).\n\nНестандартне масштабування може іноді викликати проблеми з відображенням у цій програмі . "
          "Якщо у вас виникають такі проблеми, рекомендується перейти до стандартного масштабування або вимкнути "
          "масштабування (зменшити до 100%) у налаштуваннях дисплея.\n\nВиберіть «Ні», щоб запобігти повторному "
          "відображенню цього повідомлення."),
      CaptionInformation(), MB_YESNO | MB_ICONINFORMATION);
  if (answer == IDNO) {
    // Changed in memory for this run and written to the settings for the next ones.
    g_Settings.ScalingWarningDismissed = 1;
    WriteSetting("ScalingWarningDismissed", "1");
  }
}

// True only when a box took the key; otherwise eventFilter lets it travel on to its widget.
// Key_Enter is the one on the numeric keypad.
bool TMainWindow::HandleEditKey(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return CommitOpenBoxes();
  if (key == Qt::Key_Escape) return CancelOpenBoxes();
  return false;
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A modal dialog or question box owns the keyboard: its Enter and Escape
  // answer it, not the in-place box it was asked for.
  if (event->type() == QEvent::KeyPress && !QApplication::activeModalWidget()) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (HandleEditKey(key->key())) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  if (m_bClosing || RunCloseSequence())
    event->accept();
  else
    event->ignore();
}

void TMainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Goes on only for a window that has just been minimized and has neither a tray icon nor one on
  // its way, so repeated state changes add a single icon.
  if (event->type() != QEvent::WindowStateChange || !isMinimized() || m_bTrayPending || m_pTrayIcon) return;
  const std::uint8_t mode = g_Settings.MinimizeToTray;
  // Asks for the keys held at this moment; the modifiers of the last input event could be out of
  // date here.
  const bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
  // Mode 0 leaves the window in the taskbar, 1 sends it to the tray each time, and other values do
  // so only with Ctrl held.
  if (mode == 1 || (mode != 0 && ctrl)) {
    // After the state change has run its course.
    m_bTrayPending = true;
    // With the window as context, Qt drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
      m_bTrayPending = false;
      AddTrayIcon(this);
    });
  }
}

void TMainWindow::OnStatusTimer() {
  // The first tick repaints the whole window; later ones, 250 ms apart, only the strip at the top.
  if (!WindowState().m_bFirstTimerTickDone) {
    WindowState().m_bFirstTimerTickDone = 1;
    InvalidateMainWindow(false);
    return;
  }
  TRect strip;
  SetRectCoords(strip, 5, 5, 640, 30);
  InvalidateClientRect(strip);
}

// ---- Invalidation -------------------------------------------------------------

bool IsGuiThread() { return QCoreApplication::instance() && QThread::currentThread() == qApp->thread(); }

// May be called from worker threads. Widgets belong to the GUI thread, so from elsewhere the
// update is queued and happens later; with the canvas as context it is dropped if the canvas is
// gone by then.
void InvalidateMainWindow(bool erase) {
  (void)erase;
  TMainWindow* window = g_MainWindow;
  if (!window) return;
  TMainCanvas* canvas = window->Canvas();
  if (IsGuiThread())
    canvas->update();
  else
    QMetaObject::invokeMethod(
        canvas, [canvas] { canvas->update(); }, Qt::QueuedConnection);
}

void InvalidateClientRect(const TRect& rect) {
  TMainWindow* window = g_MainWindow;
  if (!window) return;
  TMainCanvas* canvas = window->Canvas();
  // The right and bottom edges belong to the rectangle, hence the plus 1: the status strip from 5
  // to 640 is 636 wide.
  const QRect area(rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1);
  // The area travels in layout pixels and is scaled on the GUI thread, so a queued update uses the
  // canvas size at delivery.
  if (IsGuiThread())
    canvas->update(canvas->Scale().ToWidget(area));
  else
    QMetaObject::invokeMethod(
        canvas, [canvas, area] { canvas->update(canvas->Scale().ToWidget(area)); }, Qt::QueuedConnection);
}

void InvalidateBoardSquare(int file, int rank) { InvalidateClientRect(BoardSquareRect(file, rank)); }

void PumpPendingMessages() {
  // Does nothing on other threads. Handlers run inside this call, for up to about 50 ms while
  // events are waiting, so callers must expect shared state to have changed when it returns.
  if (IsGuiThread()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}
