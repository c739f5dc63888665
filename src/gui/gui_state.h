#pragma once
// Process-wide state: what start-up records, the locks that exist before the
// window does, the shown problem and board, and the flags through which the
// start-up, the solving threads and painting coordinate. The main window's
// own state (selection, hover, panels, hit rectangles) is its TWindowState
// (window_state.h). Owned by the GUI thread unless a comment says otherwise.
// No Qt here, so that the state can be used by tests without a screen.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/chessboard.h"
#include "platform/critical_section.h"
#include "problem/problem_file.h"
#include "problem/shown_board_moves.h"
#include "problem/variant.h"

class QComboBox;

// ---- Process-wide state recorded at start -------------------------------

struct TProcessInfo {
  std::uint8_t m_bSecondInstance = 0;                   // another instance held the lock at start
  std::string m_sCommandLine;                           // the whole of it is a collection path
  std::string m_sWorkingDirectory;                      // current directory at start; never changed
  std::string m_sGuiLogPath;                            // working directory + "/derozIDI.log"
  std::string m_sModulePath;                            // this program's executable
  std::string m_sAutoSaveTmpRegPath;                    // working directory + "/SavedTmpRegisterData/AutoSave.tmpReg"
  std::string m_sAutoSaveCpPath;                        // ... "/AutoSave.cp"
  std::uint8_t m_bResumeFromAutoSave = 0;               // the user chose to resume an interrupted analysis
  std::atomic<std::uint32_t> m_uPriorityClass{0x4000};  // refreshed by RefreshControls
  std::thread::id m_MainThreadId;
  std::uint64_t m_ullPhysicalCores = 1;
  std::uint64_t m_ullLogicalProcessors = 1;
  std::uint64_t m_ullThreadsPerLevel = 1;    // threads of each multithreading level
  std::string m_sWindowTitle = "Tessarine";  // collections append " - " + path
};

// The one record of the process.
TProcessInfo& ProcessInfo();

// Records the working directory, the paths derived from it, the command
// line and the module path (the steps of start-up before the settings are
// read). Also used by tests to point the program at a scratch folder.
void RecordProcessPaths(const std::string& workingDirectory, const std::string& commandLine,
                        const std::string& modulePath);

// ---- Locks created before the window ------------------------------------

struct TGuiLocks {
  TCriticalSection m_Status;  // status line, progress items, hover state
  TCriticalSection m_ProgressPanel;
  TCriticalSection m_FoundText{4000};
  TCriticalSection m_ProblemClock;
  std::mutex m_MessageId;  // LastProcessedMsgId
  std::mutex m_OptionsPath;
};

TGuiLocks& GuiLocks();

// ---- Threads the window watches (written by their threads) --------------

struct TWatchedThreads {
  std::atomic<std::uint8_t> m_bSolveThreadActive{0};
  std::atomic<std::int32_t> m_nPositionAnalysis{0};
  std::atomic<std::int32_t> m_nDefenceAnalysis{0};
  std::atomic<std::int32_t> m_nMoveAnimations{0};
  std::atomic<std::uint8_t> m_bRegressionRunning{0};
  std::atomic<std::uint8_t> m_bRegressionThreadBusy{0};
  std::thread m_RegressionThread;
};

TWatchedThreads& WatchedThreads();

// ---- Main-window state ---------------------------------------------------

// The entry of the shown problem in g_ProblemFile; the map's end when the
// collection is empty.
using TProblemEntry = std::map<std::int32_t, TChessProblem*>::iterator;
extern TProblemEntry g_CurrentProblem;
// The shown problem, or null at the end of the collection.
TChessProblem* CurrentProblemOrNull();

// The board shown on the window: the shown problem's start board or a board
// further down the line played from it.
extern TChessboard* g_ShownBoard;

// What the start-up, the solving threads and painting coordinate through
// (the window's own state is TWindowState, window_state.h).
struct TPaintSync {
  std::atomic<std::uint8_t> m_bWindowReady{0};  // set by the start-up thread
  std::atomic<std::uint8_t> m_bSolveAfterFirstPaint{0};
  std::atomic<std::uint8_t> m_bInSizeMove{0};
  // Raised while a paint runs; solving threads wait for 0 before they change
  // the shown board.
  std::atomic<std::int32_t> m_nPaintDepth{0};
  // Set by painting when a paint (any) and a full paint have finished; the
  // start-up thread waits for them.
  std::atomic<std::uint8_t> m_bPaintFinished{0};
  std::atomic<std::uint8_t> m_bFullPaintFinished{0};
};

TPaintSync& PaintSync();

// The shows the window plays on its own: variant presentations, key-move
// animations and the main variant after a solve.
struct TPresentation {
  std::atomic<std::uint8_t> m_ucVariant{0};  // 0 none, 1 runs, 2 paused
  std::atomic<std::uint8_t> m_bStop{0};
  std::atomic<std::uint8_t> m_bAnimationRunning{0};  // a key-move animation runs
  std::uint8_t m_bAskHeuristicsOnce = 0;
  std::atomic<std::uint8_t> m_ucMainVariantAfterSolve{0};  // 0 none, 1 playing, 2 paused
};

TPresentation& Presentation();

// ---- Rectangles ------------------------------------------------------------

// A rectangle in client pixels. RectContainsPoint counts the bottom row as
// inside and the right column as outside, as the hit tests expect.
struct TRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

void SetRectCoords(TRect& rect, int left, int top, int right, int bottom);
// right = max(x, x + width - 1), bottom = max(y, y + height - 1).
void SetRectFromSize(TRect& rect, int x, int y, int width, int height);
// left <= x < right and top <= y <= bottom.
bool RectContainsPoint(const TRect& rect, int x, int y);
// Moves each pair of opposite edges one pixel inwards when they are more
// than 1 apart.
void ShrinkRectByOne(TRect& rect);
bool RectsDiffer(const TRect& a, const TRect& b);

// ---- Small routines -------------------------------------------------------

// True when the position is fixed or the shown board is not the shown
// problem's start board: setup mode is off.
bool IsNotInSetupMode();

// A board column or row index through the board view's flip.
int FlipIndex(int index);

// 0, a White (0x40) or Black (0x80) code of kind 1, 2, 4, 8, 12 or 16, or
// the capture-only Black pawn 0xA2.
bool IsValidFigureCode(std::uint8_t code);

// The rectangle of a square's 50 by 50 cell: left = 50 f, top = 380 - 50 r,
// f and r passed through FlipIndex.
TRect BoardSquareRect(int file, int rank);
