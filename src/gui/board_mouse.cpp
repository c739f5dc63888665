#include "gui/board_mouse.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "board/board_summary.h"
#include "board/chess_exception.h"
#include "board/evasions.h"
#include "board/men_on_board.h"
#include "board/move_generators.h"
#include "board/search_hooks.h"
#include "board/text_error.h"
#include "gui/board_geometry.h"
#include "gui/board_moves.h"
#include "gui/busy_state.h"
#include "gui/command_ids.h"
#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/main_window.h"
#include "gui/main_window_painting.h"
#include "gui/message_box.h"
#include "gui/moves_panel.h"
#include "gui/register_verdicts.h"
#include "gui/settings_file.h"
#include "gui/setup_mode.h"
#include "gui/shown_board.h"
#include "gui/solving_commands.h"
#include "gui/status_text.h"
#include "gui/variant_menus.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "problem/check_state.h"
#include "problem/chess_problem.h"
#include "problem/move_notation.h"
#include "problem/position_legality.h"
#include "problem/shown_board_moves.h"
#include "problem/text_utilities.h"
#include "register/aggregated_temporary_register.h"
#include "search/progress_snapshot.h"

namespace {

// The engine answers a user's move in a move task after this pause.
constexpr int kMoveTaskAnswerMs = 200;

// Men on the board (kings included) for which the data are asked first.
constexpr int kMaxMenForRegisterText = 7;

// A click is handled only when the counter is 0 or 255 before it is
// raised: a click that arrives while a message box of this handler pumps
// messages is ignored.

// The hint cell whose texts PickNextHintText cycles through, and the texts
// shown for it so far.

void Command(int id) {
  if (g_MainWindow) g_MainWindow->OnCommand(id);
}

void Repaint() { InvalidateMainWindow(false); }

void ClearMoveEntry() { BoardView().ClearMoveEntry(); }

bool InRect(int x, int y, int left, int top, int right, int bottom) {
  return x >= left && x <= right && y >= top && y <= bottom;
}

// Why the board refused a move: the rule it breaks, as far as chess tells.
enum class TMoveRefusal : std::uint8_t {
  NOT_A_MOVE,     // the man cannot go there at all
  NO_PLY_LEFT,    // the stipulation allows no further move
  KING_IN_CHECK,  // the mover's king would stand in check after it
  ENGINE_RULE,    // legal, but White could not mate any more after it
};

TMoveRefusal ClassifyRefusedMove(TChessboard* board, TMove move) {
  if (board->m_usPliesLeft == 0) return TMoveRefusal::NO_PLY_LEFT;
  const bool white = board->IsWhiteToMove();
  TMove moves[MAX_MOVES];
  std::uint8_t count = white ? GenerateWhiteFigureMoves(board, move.m_ucFrom, moves)
                             : GenerateBlackFigureMoves(board, move.m_ucFrom, moves);
  const auto listed = [&moves, move](std::uint8_t n) {
    return std::any_of(moves, moves + n, [move](const TMove& m) { return MovesEqual(m, move); });
  };
  if (!listed(count)) return TMoveRefusal::NOT_A_MOVE;
  count = white ? DropIllegalWhiteMoves(board, moves, count) : DropIllegalBlackMoves(board, moves, count);
  return listed(count) ? TMoveRefusal::ENGINE_RULE : TMoveRefusal::KING_IN_CHECK;
}

void ShowStipulationExhausted(const TChessboard* board) {
  SetStatusText(std::string(PickLanguageText("Nie można wykonać więcej ruchów z powodu warunku #",
                                             "No more moves can be made because of stipulation #",
                                             "Більше ходів не можна зробити через умову #")) +
                std::to_string(board->m_usRootPlies / 2 + 1));
}

// Tells the user the rule that refused the move; a man that simply cannot
// go there needs no words.
void ExplainRefusedMove(TChessboard* board, TMove move) {
  switch (ClassifyRefusedMove(board, move)) {
    case TMoveRefusal::NOT_A_MOVE:
      return;
    case TMoveRefusal::NO_PLY_LEFT:
      ShowStipulationExhausted(board);
      return;
    case TMoveRefusal::KING_IN_CHECK:
      ShowMessageBox(g_MainWindow,
                     PickLanguageText("Niedozwolony ruch: król stałby pod szachem.",
                                      "Illegal move: the king would stand in check.",
                                      "Неприпустимий хід: король опинився б під шахом."),
                     CaptionInformation(), MB_ICONINFORMATION);
      return;
    case TMoveRefusal::ENGINE_RULE:
      ShowMessageBox(g_MainWindow,
                     PickLanguageText("Silnik odmawia wykonania tego ruchu.\nUniemożliwia on zamatowanie czarnego "
                                      "króla...",
                                      "Engine refuses to make this move.\nIt makes mating black king impossible...",
                                      "Рушій відмовляється зробити цей хід.\nВін унеможливлює мат чорному королю..."),
                     CaptionInformation(), MB_ICONINFORMATION);
      return;
  }
}

// What the temporary register has stored for the position White is to move
// in: "#n (or less)" for a stored mate, "no mate" only for a stored no-mate
// of at least the plies shown; empty when nothing is stored. "Not known"
// (254) and "doubtful" (255) are nothing stored: the register never claims
// a result it does not hold.
std::string TemporaryRegisterVerdict(TAggregatedTemporaryChessboardRegister& reg, const TChessboard* board) {
  // An empty register may have no slot array yet: it knows nothing.
  if (reg.GetElementsIn() == 0) return {};
  const std::uint32_t sh = board->m_uiSpecialHeuristics;
  const std::int32_t key = board->m_iHeuristicsKey;
  if (reg.Lookup(601, board, sh, key) == REGISTER_MATE) {
    // The shortest mate within 599 plies; a stored mate longer than that is
    // still a mate within 601.
    std::int16_t shortest = reg.GetShortestKnownMate(599, board, sh, key);
    if (shortest <= 0) shortest = 601;
    return "Temp.reg.: #" + std::to_string(shortest / 2 + 1) + " (or less) in the current position";
  }
  if (reg.Lookup(board->m_usPliesLeft, board, sh, key) == REGISTER_NO_MATE)
    return "Temp.reg.: no mate in the current position with the given stipulaton (#" +
           std::to_string((board->m_usPliesLeft + 1) / 2) + ")";
  return {};
}

// The text that tells what a move made on the board leads to.
std::string MoveOutcomeText(TChessProblem* problem, TChessboard* next, bool whiteMoved) {
  std::string text = MovePlayedStatusText(next, whiteMoved, problem->m_nType == PROBLEM_DIRECT_MATE);
  if (!whiteMoved) {
    // With little material and no castling left the precalculated data
    // answer first; where they hold nothing the short tests follow.
    const TGlobalRegisterAnswer answer =
        MenOnBoard(next) <= kMaxMenForRegisterText && IsFreeOfCastlingAndEnPassant(next)
            ? ReadGlobalRegisterPlies(RegisterMateLookup(next))
            : TGlobalRegisterAnswer{TGlobalRegisterVerdict::NoData, 0};
    if (answer.m_Verdict == TGlobalRegisterVerdict::Mate) {
      char line[48];
      std::snprintf(line, sizeof line, "#%d in current position", answer.m_usPlies / 2 + 1);
      text = line;
    } else if (answer.m_Verdict == TGlobalRegisterVerdict::NoMate) {
      text = "No mate in this position";
    } else if (next->m_usPliesLeft > 0 && ShortMateHooks(next).IsWhiteMateInOne(next)) {
      text = "#1 in current position";
    } else {
      // A problem without register knows nothing.
      TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(problem);
      const std::string stored = reg ? TemporaryRegisterVerdict(*reg, next) : std::string();
      if (!stored.empty()) text = stored;
    }
  }
  return text;
}

// Tests the start position before the first move is entered on it; false
// with the status text set when it is not a legal start.
bool StartPositionAllowsMoves(TChessboard* board) {
  try {
    CheckPositionLegality(board, true);
  } catch (const ChessException& e) {
    SetStatusText(
        std::string(PickLanguageText("Niepoprawna pozycja: ", "Invalid position: ", "Неправильна позиція: ")) +
        e.what());
    return false;
  } catch (...) {
    SetStatusText(PickLanguageText("Niepoprawna pozycja", "Invalid position", "Неправильна позиція"));
    return false;
  }
  if (board->IsWhiteToMove() && board->m_cBlackKingChecker != CHECKER_NONE) {
    SetStatusText(PickLanguageText("Niepoprawna pozycja: Czarny król nie może być szachowany w pozycji wyjściowej.",
                                   "Invalid position: Black king cannot be checked in starting position.",
                                   "Неправильна позиція: Чорний король не може бути під шахом у вихідній позиції."));
    return false;
  }
  return true;
}

// Step 3: cycle the thread the progress panel follows.
void CycleFollowedThread(bool up) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return;
  // The threads of the problem's solve: the workers of a level to the power
  // of the levels below the root, two a level in a second pass.
  const std::uint64_t perLevel =
      problem->m_bSecondPass ? 2 : std::max<std::uint64_t>(ProcessInfo().m_ullThreadsPerLevel, 1);
  std::int64_t m = 1;
  for (int i = 1; i < std::max<int>(problem->m_nMultithreadingLevels, g_Settings.MultithreadingLevels); ++i)
    m = std::min<std::int64_t>(m * static_cast<std::int64_t>(perLevel), 32767);
  std::int32_t followed = ProgressPanel().m_nFollowedThread.load();
  if (up)
    followed = followed == -1 ? 1 : followed >= m ? -1 : followed + 1;
  else
    followed = followed == -1 ? static_cast<std::int32_t>(m) : followed == 1 ? -1 : followed - 1;
  ProgressPanel().m_nFollowedThread.store(followed);
  // The slot is learnt again from the newly followed thread's next report.
  ProgressPanel().m_nFollowedThreadSlot.store(-1);
  SetStatusText("");
  RefreshControls();
  Repaint();
}

// Step 9: raise or lower the threads per level of the next solve.
void ChangeThreadsPerLevel(bool up) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || IsCurrentProblemBusy() || g_ShownBoard != problem->m_pStartBoard || !g_ShownBoard->IsWhiteToMove())
    return;
  auto total = [](std::uint64_t t) {
    std::uint64_t sum = 0, power = 1;
    for (int i = 0; i < std::max<int>(g_Settings.MultithreadingLevels, 1); ++i) {
      power *= t;
      sum += power;
    }
    return sum;
  };
  std::uint64_t t = ProcessInfo().m_ullThreadsPerLevel;
  if (up) {
    if (total(t + 1) < 32767) ++t;
  } else if (t > 1) {
    --t;
  }
  ProcessInfo().m_ullThreadsPerLevel = std::clamp<std::uint64_t>(t, 1, 32);
  Repaint();
}

// Step 6: the edits of setup mode. True when the click was one.
bool HandleSetupClick(int x, int y, bool onBoard, bool onPalette) {
  TChessProblem* problem = CurrentProblemOrNull();
  TChessboard* board = g_ShownBoard;
  if (!problem || !board || IsNotInSetupMode() || board != problem->m_pStartBoard || IsCurrentProblemBusy())
    return false;
  if (onPalette) {
    const TFigureCode colour = y < 58 ? WHITE : BLACK;
    SetupPalette().m_HeldFigure = static_cast<TFigureCode>(colour | ColumnToPiece((x - 430) / 32));
    Repaint();
    return true;
  }
  const bool onHelpBox = InRect(x, y, 435, 130, 610, 447);
  if (!onBoard && !onHelpBox) return false;
  const int square = onBoard ? BoardSquareAtPixel(x, y, BoardView().m_bFlipped != 0) : -1;
  const int selected = BoardView().m_cSelectedSquare;
  bool changed = false;
  if (!onBoard) {
    // Dropped on the help box: a man of the board leaves it; a man held
    // from the palette is simply not placed.
    if (selected >= 0) {
      PushEditSnapshot(board, true);
      board->m_ucSquares[selected] = EMPTY;
      changed = true;
    }
  } else if (selected >= 0 && square != selected) {
    if (!RefuseSetupPlacement(board, square, board->m_ucSquares[selected], selected)) {
      PushEditSnapshot(board, true);
      board->m_ucSquares[square] = board->m_ucSquares[selected];
      board->m_ucSquares[selected] = EMPTY;
      changed = true;
    }
  } else if (selected < 0 && board->m_ucSquares[square] != EMPTY) {
    if (SetupPalette().m_HeldFigure == 0) {
      PushEditSnapshot(board, true);
      SetupPalette().m_HeldFigure = board->m_ucSquares[square];
    }
  } else if (selected < 0) {
    if (SetupPalette().m_HeldFigure != 0 && !RefuseSetupPlacement(board, square, SetupPalette().m_HeldFigure, -1)) {
      PushEditSnapshot(board, true);
      board->m_ucSquares[square] = SetupPalette().m_HeldFigure;
      changed = true;
    }
  } else {
    PushEditSnapshot(board, true);
    board->m_ucSquares[square] = EMPTY;
    changed = true;
  }
  BoardView().m_cSelectedSquare = -1;
  BoardView().m_cHoverSquare = -1;
  if (changed) {
    RecomputeChessboardSummary(board, true);
    ShowSetupStatus();
  }
  RefreshControls();
  Repaint();
  return true;
}

// Step 2.9 in move-list mode: walk the game to the clicked cell's move.
void WalkToMoveCell(int x, int y) {
  TChessboard* board = g_ShownBoard;
  if (!board || MovesPanel().m_usRowHeight == 0) return;
  const int row = (y - 130) / MovesPanel().m_usRowHeight;
  const int column = (x - 440) / 80;
  if (column > 1) return;
  if (row > MovesPanel().m_usLastRow || (row == MovesPanel().m_usLastRow && column > MovesPanel().m_usLastColumn))
    return;
  const int index = (row + MovesPanel().m_usFirstRow) * 2 + column;
  const int made = board->m_usRootPlies - board->m_usPliesLeft;
  const int target = index + 1;
  for (int i = made; i < target; ++i) Command(CMD_REDO_MOVE);
  for (int i = made; i > target; --i) Command(CMD_UNDO_MOVE);
}

void HandleStartButton(int x, bool middle, bool shift, bool ctrl) {
  TChessProblem* problem = CurrentProblemOrNull();
  const bool stateBytes = Presentation().m_ucMainVariantAfterSolve.load() || Presentation().m_ucVariant.load();
  const bool busy = IsCurrentProblemBusy();
  if (busy || stateBytes) {
    const bool paused = problem && problem->State() == TSolveState::Pause;
    if (paused) {
      Command(x <= 17 ? CMD_STOP : CMD_RESUME);
    } else if (x > 17 &&
               (Presentation().m_ucMainVariantAfterSolve.load() > 1 || Presentation().m_ucVariant.load() > 1)) {
      Command(CMD_START);
    } else {
      Command(CMD_STOP);
    }
    return;
  }
  if (middle) {
    Command(CMD_SOLVE_AND_SHOW);
    return;
  }
  if (ctrl)
    Command(shift ? CMD_ASK_HEURISTICS_START_ALL : CMD_ASK_HEURISTICS_START);
  else
    Command(shift ? CMD_START_ALL_SOLUTIONS : CMD_START);
}

}  // namespace

bool PlayMoveOnShownBoard(int from, int to, std::uint8_t promotionKind) {
  TChessboard* board = g_ShownBoard;
  TChessProblem* problem = CurrentProblemOrNull();
  if (!board || !problem || from < 0 || from > 63 || to < 0 || to > 63) return false;
  // The engine searches on the slots below the shown board while the
  // problem is busy: no move is made there meanwhile.
  if (IsCurrentProblemBusy()) return false;
  const TMove move = MakeMove(from, to, promotionKind);
  const bool whiteMoved = board->IsWhiteToMove();
  if (!TryMakeMoveOnBoard(board, move)) {
    ExplainRefusedMove(board, move);
    return false;
  }
  TChessboard* next = ChildSlotForWindow(board);
  WindowState().m_sLastMoveStatus = MoveOutcomeText(problem, next, whiteMoved);
  SetStatusText(WindowState().m_sLastMoveStatus);
  PopRedoMove(next->m_LastMove, -1);
  ShowBoard(next, false, false);
  ClearMoveEntry();
  Repaint();
  // In a move task the engine answers the user's move, after a moment in
  // which the move is seen.
  if (problem->m_nType == PROBLEM_MOVE_TASK && g_MainWindow != nullptr) {
    const std::int32_t id = problem->m_nId;
    QTimer::singleShot(kMoveTaskAnswerMs, g_MainWindow, [id, next] {
      const TChessProblem* shown = CurrentProblemOrNull();
      if (shown != nullptr && shown->m_nId == id && g_ShownBoard == next && !IsCurrentProblemBusy())
        StartSolving(false, 0);
    });
  }
  return true;
}

void HandleMouseButtonDown(int x, int y) {
  BoardView().m_cDragSquare = -1;
  TChessProblem* problem = CurrentProblemOrNull();
  TChessboard* board = g_ShownBoard;
  if (!problem || !board) return;
  const bool setup = !IsNotInSetupMode() && !IsCurrentProblemBusy();
  if (setup && InRect(x, y, 430, 30, 623, 95)) {
    const TFigureCode colour = y < 58 ? WHITE : BLACK;
    const int column = (x - 430) / 32;
    if (column <= 6) SetupPalette().m_HeldFigure = static_cast<TFigureCode>(colour | ColumnToPiece(column));
    Repaint();
    return;
  }
  const int square = BoardSquareAtPixel(x, y, BoardView().m_bFlipped != 0);
  if (square < 0) return;
  BoardView().m_cDragSquare = static_cast<std::int8_t>(square);
  const TFigureCode code = board->m_ucSquares[square];
  if (setup) {
    if (code != EMPTY && BoardView().m_cSelectedSquare < 0)
      BoardView().m_cSelectedSquare = static_cast<std::int8_t>(square);
  } else if (code != EMPTY && (board->IsWhiteToMove() ? IsWhite(code) : IsBlack(code))) {
    BoardView().m_cSelectedSquare = static_cast<std::int8_t>(square);
  }
  BoardView().m_cHoverSquare = -1;
  BoardView().m_bHoverTargetIllegal = 0;
  BoardView().m_bHoverPromotion = 0;
  Repaint();
}

void HandleMouseButtonUp(int x, int y, bool middle, bool shift, bool ctrl) {
  if (WindowState().m_ucMouseUpDepth != 0 && WindowState().m_ucMouseUpDepth != 255) return;
  const std::uint8_t savedDepth = WindowState().m_ucMouseUpDepth;
  WindowState().m_ucMouseUpDepth = static_cast<std::uint8_t>(savedDepth + 1);
  struct TRestore {
    std::uint8_t value;
    ~TRestore() {
      WindowState().m_ucMouseUpDepth = value;
      BoardView().m_cDragSquare = -1;
    }
  } restore{savedDepth};
  if (g_MainWindow && !g_MainWindow->isEnabled()) return;

  // Step 1: the fixed areas.
  const bool onArrows = y <= 30 && (x < 31 || x > 597);
  const bool onStart = x <= 51 && y >= 462 && y <= 501;
  const bool onPalette = InRect(x, y, 430, 30, 623, 95);
  const bool onBoard = IsBoardPixel(x, y);
  const bool onMovePanel = InRect(x, y, 440, 130, 600, 130 + 21 * MovesPanel().m_usRowHeight);
  TChessProblem* problem = CurrentProblemOrNull();
  TChessboard* board = g_ShownBoard;
  const bool busy = IsCurrentProblemBusy();

  // Step 2: hand the click to the area under it; during an animation only the start button answers.
  if (Presentation().m_bAnimationRunning.load() || WatchedThreads().m_nMoveAnimations.load() > 0) {
    if (onStart && (Presentation().m_ucMainVariantAfterSolve.load() || Presentation().m_ucVariant.load()))
      HandleStartButton(x, middle, shift, ctrl);
    return;
  }
  if (middle) {
    HandleStartButton(x, true, shift, ctrl);
    return;
  }
  if (onArrows) {
    Command(x < 31 ? CMD_PREVIOUS_PROBLEM : CMD_NEXT_PROBLEM);
    return;
  }
  if (onStart) {
    HandleStartButton(x, false, shift, ctrl);
    return;
  }
  if (!problem || !board) return;
  if (busy && GetThreadCount(problem) > 1 && RectContainsPoint(ProgressPanel().m_FollowedThreadBox, x, y)) {
    CycleFollowedThread(y < (ProgressPanel().m_FollowedThreadBox.top + ProgressPanel().m_FollowedThreadBox.bottom) / 2);
    return;
  }
  if (RectContainsPoint(WindowState().m_TagButton, x, y)) {
    Command(CMD_TAG_ADD);
    return;
  }
  if (RectContainsPoint(WindowState().m_ProblemNumberBox, x, y)) {
    Command(CMD_PROBLEM_LIST);
    return;
  }
  if (RectContainsPoint(WindowState().m_ThreadsButton, x, y)) {
    ChangeThreadsPerLevel(y < (WindowState().m_ThreadsButton.top + WindowState().m_ThreadsButton.bottom) / 2);
    return;
  }
  if (RectContainsPoint(WindowState().m_DescriptionBox, x, y)) {
    bool onLink = false;
    for (const TRect& box : WindowState().m_aLinkBoxes) onLink = onLink || RectContainsPoint(box, x, y);
    if (!onLink) {
      Command(CMD_EDIT_DESCRIPTION);
      return;
    }
  }
  for (std::size_t i = 0; i < WindowState().m_aLinkBoxes.size(); ++i) {
    if (!RectContainsPoint(WindowState().m_aLinkBoxes[i], x, y)) continue;
    // Only web addresses ever leave the program, through the desktop's URL
    // opener: never a shell.
    if (IsOpenableLink(WindowState().m_aLinkUrls[i]))
      QDesktopServices::openUrl(QUrl(QString::fromStdString(WindowState().m_aLinkUrls[i])));
    return;
  }
  if (RectContainsPoint(WindowState().m_OptionsButton, x, y)) {
    Command(CMD_OPTIONS);
    return;
  }
  if (MovesPanel().m_ucDetailsTab == 0) {
    std::set<std::string> texts;
    if (HitTestHintCells(x, y, texts)) {
      const std::string name = PickNextHintText(texts);
      SetComposedStatusText([name] { return VariantHintText(name); });
      return;
    }
  }
  if (onMovePanel && IsNotInSetupMode()) {
    if (MovesPanel().m_ucDetailsTab == 1 && !MovesPanel().m_vDetailLines.empty()) {
      for (const TDetailLine& line : MovesPanel().m_vDetailLines) {
        if (!RectContainsPoint(line.m_Rect, x, y)) continue;
        if (board->m_usPliesLeft > 0)
          PlayMoveOnShownBoard(line.m_Move.m_ucFrom, line.m_Move.m_ucTo, line.m_Move.PromotionKind());
        else
          ShowStipulationExhausted(board);
        return;
      }
    } else if (!busy) {
      WalkToMoveCell(x, y);
      return;
    }
  }
  if (onBoard || onPalette || InRect(x, y, 435, 130, 610, 447)) {
    if (HandleSetupClick(x, y, onBoard, onPalette)) return;
    if (onBoard && IsNotInSetupMode()) {
      const int square = BoardSquareAtPixel(x, y, BoardView().m_bFlipped != 0);
      const int selected = BoardView().m_cSelectedSquare;
      if (selected >= 0 && square != selected) {
        // While the problem is busy the engine reads the start board and
        // searches below the shown one: no move is tried, and the start
        // position's check, which rebuilds the board's summary, waits too.
        if (busy) {
          BoardView().m_cSelectedSquare = -1;
          BoardView().m_cHoverSquare = -1;
          Repaint();
          return;
        }
        const TFigureCode man = board->m_ucSquares[selected];
        std::uint8_t promotion = 0;
        if (KindOf(man) == KIND_PAWN && (RankOf(square) == 0 || RankOf(square) == 7))
          promotion = PromotionKindAtPixel(x, y);
        // The check rewrites the board's summary: a busy problem's start
        // board is its solve's root, and no move is made there anyway.
        if (!busy && board == problem->m_pStartBoard && !StartPositionAllowsMoves(board)) {
          ClearMoveEntry();
          Repaint();
          return;
        }
        if (!PlayMoveOnShownBoard(selected, square, promotion)) {
          BoardView().m_cSelectedSquare = -1;
          BoardView().m_cHoverSquare = -1;
          Repaint();
        }
      }
      return;
    }
  }
  if (RectContainsPoint(MovesPanel().m_MovesTabBox, x, y)) {
    MovesPanel().m_ucDetailsTab = 0;
    Repaint();
    return;
  }
  if (RectContainsPoint(MovesPanel().m_DetailsTabBox, x, y)) {
    MovesPanel().m_ucDetailsTab = 1;
    Repaint();
    return;
  }
  if (RectContainsPoint(SetupPalette().m_SetupToolButton, x, y)) {
    Command(CMD_TOGGLE_SETUP_MODE);
    return;
  }
  if (!busy && RectContainsPoint(WindowState().m_RedoButton, x, y)) {
    Command(CMD_REDO_MOVE);
    return;
  }
  if (!busy && RectContainsPoint(WindowState().m_UndoButton, x, y)) {
    Command(CMD_UNDO_MOVE);
    return;
  }
  if (RectContainsPoint(WindowState().m_SaveButton, x, y)) {
    if (IsCurrentProblemChanged()) Command(CMD_SAVE);
    return;
  }
  if (RectContainsPoint(WindowState().m_PliesArrowBox, x, y)) {
    ChangeStipulation(y - WindowState().m_PliesArrowBox.top >
                              (WindowState().m_PliesArrowBox.bottom - WindowState().m_PliesArrowBox.top) / 2
                          ? -1
                          : 1);
    return;
  }
}

bool ChangeStipulation(int delta) {
  TChessProblem* problem = CurrentProblemOrNull();
  TChessboard* board = g_ShownBoard;
  if (problem && board && !IsCurrentProblemBusy() && !IsNotInSetupMode() && board == problem->m_pStartBoard) {
    PushEditSnapshot(board, true);
    RefreshControls();
    // A selfmate needs at least one full move (s#1 is 3 plies); a selfmate
    // of 1 ply could be neither saved nor made a direct mate again.
    const int fewest = problem->m_nType == PROBLEM_SELFMATE ? 3 : 1;
    const int plies =
        std::clamp(static_cast<int>(problem->m_nPlies) + 2 * delta, fewest, static_cast<int>(MAX_SEARCH_PLIES));
    problem->m_nPlies = static_cast<std::uint16_t>(plies);
    problem->m_nCurrentPlies = static_cast<std::uint16_t>(plies);
    board->m_usRootPlies = static_cast<std::uint16_t>(plies);
    board->m_usPliesLeft = static_cast<std::uint16_t>(plies);
    Repaint();
    return true;
  }
  ShowMessageBox(g_MainWindow,
                 PickLanguageText(
                     "Narzędzie do zmiany warunku (długości analizy) jest obecnie niedostępne.\n\nPrzełącz się w tryb "
                     "ustawiania pozycji (narzędzie 'rączka' w prawym dolnym rogu szachownicy - jest dostępne, gdy "
                     "nie trwa analiza pozycji)",
                     "Tool to change stipulation (length of analysis) is currently unavailable.\n\nSwitch to position "
                     "setting mode (tool 'hand' in right bottom of chessboard - it is available when position "
                     "analysis is not pending)",
                     "Інструмент для зміни умови (довжини аналізу) зараз недоступний.\n\nПерейдіть у режим "
                     "налаштування позиції (інструмент 'рука' в правому нижньому куті шахівниці - він доступний, "
                     "коли аналіз позиції не виконується)"),
                 CaptionInformation(), MB_ICONINFORMATION);
  return false;
}

bool HitTestHintCells(int x, int y, std::set<std::string>& texts) {
  std::lock_guard<TCriticalSection> guard(GuiLocks().m_Status);
  TRect cell{};
  if (!FindHintCellAt(MovesPanel(), x, y, cell)) return false;
  std::vector<std::set<std::string>> groups;
  const auto names = MovesPanel().m_mapHintCellNames.find(cell);
  if (names != MovesPanel().m_mapHintCellNames.end() && !names->second.empty()) groups.push_back(names->second);
  const auto branches = MovesPanel().m_mapHintCellBranches.find(cell);
  if (branches != MovesPanel().m_mapHintCellBranches.end())
    for (const THintBranch& branch : branches->second)
      groups.emplace_back(branch.m_vNames.begin(), branch.m_vNames.end());
  texts.clear();
  if (groups.size() == 1) {
    texts = groups.front();
  } else {
    for (const auto& group : groups) texts.insert(group.begin(), group.end());
  }
  if (RectsDiffer(cell, MovesPanel().m_CurrentHintCell)) {
    MovesPanel().m_CurrentHintCell = cell;
    MovesPanel().m_setShownHintTexts.clear();
  }
  return true;
}

std::string PickNextHintText(const std::set<std::string>& texts) {
  if (texts.empty()) return {};
  for (const std::string& text : texts)
    if (MovesPanel().m_setShownHintTexts.insert(text).second) return text;
  MovesPanel().m_setShownHintTexts.clear();
  MovesPanel().m_setShownHintTexts.insert(*texts.begin());
  return *texts.begin();
}

void LayoutLinkRectangles(const QFontMetrics& metrics, const std::vector<TDescriptionSegment>& segments,
                          const TRect& line) {
  std::size_t slot = 0;
  int x = line.left;
  for (const TDescriptionSegment& segment : segments) {
    const int width = metrics.horizontalAdvance(QString::fromStdString(segment.m_wsText));
    if (!segment.m_sUrl.empty() && slot < WindowState().m_aLinkBoxes.size()) {
      SetRectCoords(WindowState().m_aLinkBoxes[slot], x, line.top, std::min(x + width, line.right), line.bottom);
      WindowState().m_aLinkUrls[slot] = segment.m_sUrl;
      ++slot;
    }
    x += width;
  }
  for (; slot < WindowState().m_aLinkBoxes.size(); ++slot) {
    WindowState().m_aLinkBoxes[slot] = TRect{};
    WindowState().m_aLinkUrls[slot].clear();
  }
}

std::uint8_t ColumnToPiece(int column) {
  switch (column) {
    case 0:
      return KIND_KING;
    case 1:
      return KIND_QUEEN;
    case 2:
      return KIND_ROOK;
    case 3:
      return KIND_BISHOP;
    case 4:
      return KIND_KNIGHT;
    case 5:
    case 6:
      return KIND_PAWN;
    default:
      throw TTextError("Cannot convert column to piece.");
  }
}
