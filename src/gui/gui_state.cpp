#include "gui/gui_state.h"

#include <algorithm>

#include "gui/board_geometry.h"
#include "gui/window_state.h"
#include "problem/chess_problem.h"

std::uint8_t g_SecondInstance = 0;
std::string g_CommandLine;
std::string g_WorkingDirectory;
std::string g_GuiLogPath;
std::string g_ModulePath;
std::string g_AutoSaveTmpRegPath;
std::string g_AutoSaveCpPath;
std::uint8_t g_ResumeFromAutoSave = 0;
std::atomic<std::uint32_t> g_ProcessPriorityClass{0x4000};
std::thread::id g_MainThreadId;
std::uint64_t g_PhysicalCores = 1;
std::uint64_t g_LogicalProcessors = 1;
std::uint64_t g_ThreadsPerLevel = 1;
std::string g_WindowTitle = "Tessarine";

TCriticalSection g_StatusLock;
TCriticalSection g_ProgressPanelLock;
TCriticalSection g_FoundTextLock{4000};
TCriticalSection g_ProblemClockLock;
std::mutex g_MessageIdMutex;
std::mutex g_OptionsPathMutex;

std::atomic<std::uint8_t> g_SolveThreadActive{0};
std::atomic<std::int32_t> g_PositionAnalysisThreads{0};
std::atomic<std::int32_t> g_DefenceAnalysisThreads{0};
std::atomic<std::int32_t> g_MoveAnimations{0};

TProblemEntry g_CurrentProblem = g_ProblemFile.m_mapProblems.end();
TChessboard* g_ShownBoard = nullptr;

TChessProblem* CurrentProblemOrNull() {
  if (g_CurrentProblem == g_ProblemFile.m_mapProblems.end()) return nullptr;
  return g_CurrentProblem->second;
}

std::atomic<std::uint8_t> g_WindowReady{0};
std::atomic<std::uint8_t> g_SolveAfterFirstPaint{0};
std::atomic<std::uint8_t> g_RegressionRunning{0};
std::atomic<std::uint8_t> g_RegressionThreadBusy{0};
std::thread g_RegressionThread;
std::atomic<std::uint8_t> g_VariantPresentation{0};
std::atomic<std::uint8_t> g_StopPresentation{0};
std::atomic<std::uint8_t> g_AnimationRunning{0};
std::uint8_t g_AskHeuristicsOnce = 0;
std::atomic<std::uint8_t> g_ShowMainVariantAfterSolve{0};
std::atomic<std::uint8_t> g_InSizeMove{0};

std::atomic<std::int32_t> g_PaintDepth{0};
std::atomic<std::uint8_t> g_PaintFinished{0};
std::atomic<std::uint8_t> g_FullPaintFinished{0};

void RecordProcessPaths(const std::string& workingDirectory, const std::string& commandLine,
                        const std::string& modulePath) {
  g_WorkingDirectory = workingDirectory;
  g_CommandLine = commandLine;
  g_ModulePath = modulePath;
  g_GuiLogPath = g_WorkingDirectory + "/derozIDI.log";
  g_AutoSaveTmpRegPath = g_WorkingDirectory + "/SavedTmpRegisterData/AutoSave.tmpReg";
  g_AutoSaveCpPath = g_WorkingDirectory + "/SavedTmpRegisterData/AutoSave.cp";
}

void SetRectCoords(TRect& rect, int left, int top, int right, int bottom) {
  rect.left = left;
  rect.top = top;
  rect.right = right;
  rect.bottom = bottom;
}

void SetRectFromSize(TRect& rect, int x, int y, int width, int height) {
  rect.left = x;
  rect.top = y;
  rect.right = std::max(x, x + width - 1);
  rect.bottom = std::max(y, y + height - 1);
}

bool RectContainsPoint(const TRect& rect, int x, int y) {
  return rect.left <= x && x < rect.right && rect.top <= y && y <= rect.bottom;
}

void ShrinkRectByOne(TRect& rect) {
  if (rect.right - rect.left > 1) {
    ++rect.left;
    --rect.right;
  }
  if (rect.bottom - rect.top > 1) {
    ++rect.top;
    --rect.bottom;
  }
}

bool RectsDiffer(const TRect& a, const TRect& b) {
  return a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom;
}

bool IsNotInSetupMode() {
  if (WindowState().m_bPositionFixed) return true;
  const TChessProblem* problem = CurrentProblemOrNull();
  return !problem || g_ShownBoard != problem->m_pStartBoard;
}

int FlipIndex(int index) { return BoardView().m_bFlipped ? 7 - index : index; }

bool IsValidFigureCode(std::uint8_t code) {
  if (code == 0 || code == BLACK_CAPTURE_ONLY_PAWN) return true;
  const std::uint8_t colour = code & 0xE0;
  if (colour != WHITE && colour != BLACK) return false;
  switch (code & KIND_MASK) {
    case KIND_KING:
    case KIND_PAWN:
    case KIND_BISHOP:
    case KIND_ROOK:
    case KIND_QUEEN:
    case KIND_KNIGHT:
      return true;
    default:
      return false;
  }
}

TRect BoardSquareRect(int file, int rank) {
  const TPixelPoint origin = BoardCellOrigin(file, rank, BoardView().m_bFlipped != 0);
  TRect rect;
  SetRectFromSize(rect, origin.x, origin.y, BOARD_CELL, BOARD_CELL);
  return rect;
}
