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

extern std::uint8_t g_SecondInstance;      // another instance held the lock at start
extern std::string g_CommandLine;          // the whole of it is a collection path
extern std::string g_WorkingDirectory;     // current directory at start; never changed
extern std::string g_GuiLogPath;           // working directory + "/derozIDI.log"
extern std::string g_ModulePath;           // this program's executable
extern std::string g_AutoSaveTmpRegPath;   // working directory + "/SavedTmpRegisterData/AutoSave.tmpReg"
extern std::string g_AutoSaveCpPath;       // ... "/AutoSave.cp"
extern std::uint8_t g_ResumeFromAutoSave;  // the user chose to resume an interrupted analysis
extern std::atomic<std::uint32_t> g_ProcessPriorityClass;  // refreshed by RefreshControls
extern std::thread::id g_MainThreadId;
extern std::uint64_t g_PhysicalCores;
extern std::uint64_t g_LogicalProcessors;
extern std::uint64_t g_ThreadsPerLevel;  // threads of each multithreading level
extern std::string g_WindowTitle;        // "Tessarine"; collections append " - " + path

// Records the working directory, the paths derived from it, the command
// line and the module path (the steps of start-up before the settings are
// read). Also used by tests to point the program at a scratch folder.
void RecordProcessPaths(const std::string& workingDirectory, const std::string& commandLine,
                        const std::string& modulePath);

// ---- Locks created before the window ------------------------------------

extern TCriticalSection g_StatusLock;  // status line, progress items, hover state
extern TCriticalSection g_ProgressPanelLock;
extern TCriticalSection g_FoundTextLock;
extern TCriticalSection g_ProblemClockLock;
extern std::mutex g_MessageIdMutex;  // LastProcessedMsgId
extern std::mutex g_OptionsPathMutex;

// ---- Threads the window watches (written by their threads) --------------

extern std::atomic<std::uint8_t> g_SolveThreadActive;
extern std::atomic<std::int32_t> g_PositionAnalysisThreads;
extern std::atomic<std::int32_t> g_DefenceAnalysisThreads;
extern std::atomic<std::int32_t> g_MoveAnimations;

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
extern std::atomic<std::uint8_t> g_WindowReady;  // set by the start-up thread
extern std::atomic<std::uint8_t> g_SolveAfterFirstPaint;
extern std::atomic<std::uint8_t> g_RegressionRunning;
extern std::atomic<std::uint8_t> g_RegressionThreadBusy;
extern std::thread g_RegressionThread;
extern std::atomic<std::uint8_t> g_VariantPresentation;  // 0 none, 1 runs, 2 paused
extern std::atomic<std::uint8_t> g_StopPresentation;
extern std::atomic<std::uint8_t> g_AnimationRunning;  // a key-move animation runs
extern std::uint8_t g_AskHeuristicsOnce;
extern std::atomic<std::uint8_t> g_ShowMainVariantAfterSolve;  // 0 none, 1 playing, 2 paused
extern std::atomic<std::uint8_t> g_InSizeMove;

// Raised while a paint runs; solving threads wait for 0 before they change
// the shown board.
extern std::atomic<std::int32_t> g_PaintDepth;
// Set by painting when a paint (any) and a full paint have finished; the
// start-up thread waits for them.
extern std::atomic<std::uint8_t> g_PaintFinished;
extern std::atomic<std::uint8_t> g_FullPaintFinished;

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
