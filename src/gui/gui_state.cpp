#include "gui/gui_state.h"

#include <algorithm>

#include "gui/board_geometry.h"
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

TChessProblem* CurrentProblemOrNull() {
  if (g_CurrentProblem == g_ProblemFile.m_mapProblems.end()) return nullptr;
  return g_CurrentProblem->second;
}

std::uint8_t g_PositionFixed = 0;
std::uint8_t g_BoardFlipped = 0;
std::int8_t g_SelectedSquare = -1;
std::int8_t g_HoverSquare = -1;
std::int8_t g_DragSquare = -1;
std::uint8_t g_HoverTargetIllegal = 0;
std::uint8_t g_HoverPromotion = 0;
TFigureCode g_SetupPiece = 0;

std::int16_t g_HoveredProgressItem = -1;
std::uint16_t g_HoveredItemPlies = 0;
std::uint16_t g_HoveredItemDepth = 0;
std::uint16_t g_HoveredItemSlot = 0;
std::array<std::uint8_t, 64> g_HoveredItemBoard{};
std::uint8_t g_ProgressHeaderHover = 0;

std::uint16_t g_MovesRowHeight = 25;
std::uint16_t g_MovesFirstRow = 0;
std::uint16_t g_MovesLastRow = 0;
std::uint16_t g_MovesLastColumn = 0;
std::uint16_t g_MovesRedoShown = 0;

std::atomic<std::uint8_t> g_WindowReady{0};
std::atomic<std::uint8_t> g_SolveAfterFirstPaint{0};
std::uint8_t g_ScalingDetected = 0;
std::uint8_t g_ScalingWarningShown = 0;
std::uint8_t g_ProgressPanelShown = 0;
std::atomic<std::uint8_t> g_RegressionRunning{0};
std::atomic<std::uint8_t> g_RegressionThreadBusy{0};
std::thread g_RegressionThread;
std::atomic<std::uint8_t> g_VariantPresentation{0};
std::atomic<std::uint8_t> g_StopPresentation{0};
std::atomic<std::uint8_t> g_AnimationRunning{0};
std::uint8_t g_AskHeuristicsOnce = 0;
std::atomic<std::uint8_t> g_ShowMainVariantAfterSolve{0};
std::uint8_t g_StartButtonCornerClick = 0;
std::uint8_t g_DetailsTab = 0;
std::atomic<std::uint8_t> g_InSizeMove{0};
std::uint8_t g_VariantComboMode = 0;
std::uint8_t g_MenuGuard = 0;
std::uint8_t g_MouseMoveBusy = 0;
std::uint8_t g_LinkCursorShown = 0;
std::uint8_t g_FirstTimerTickDone = 0;
std::atomic<std::int32_t> g_FollowedThread{-1};
std::uint8_t g_ShowRemainingMoves = 0;

std::atomic<std::int32_t> g_PaintDepth{0};
std::atomic<std::uint8_t> g_PaintFinished{0};
std::atomic<std::uint8_t> g_FullPaintFinished{0};
std::int16_t g_FrameCorrectionX = 0;
std::int16_t g_FrameCorrectionY = 0;

TRect g_ProblemNumberBox;
TRect g_PliesArrowBox;
TRect g_UndoButton;
TRect g_RedoButton;
TRect g_TagButton;
TRect g_MainVariantMarker;
TRect g_DescriptionBox;
std::array<TRect, 5> g_LinkBoxes;
TRect g_RotateButton;
TRect g_RemainingMovesBox;
TRect g_ProgressPanelRect;
TRect g_ProgressHeaderBox;
std::array<std::string, 5> g_LinkUrls;
std::uint8_t g_LinkMenuIndex = 0;
std::vector<std::string> g_VariantItemNames;
std::vector<std::string> g_VariantItemMoves;
TVariantMove* g_CommentTargetMove = nullptr;
QComboBox* g_ProblemListCombo = nullptr;
QComboBox* g_TagCombo = nullptr;
QComboBox* g_VariantCombo = nullptr;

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
  if (g_PositionFixed) return true;
  const TChessProblem* problem = CurrentProblemOrNull();
  return !problem || g_ShownBoard != problem->m_pStartBoard;
}

int FlipIndex(int index) { return g_BoardFlipped ? 7 - index : index; }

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
  const TPixelPoint origin = BoardCellOrigin(file, rank, g_BoardFlipped != 0);
  TRect rect;
  SetRectFromSize(rect, origin.x, origin.y, BOARD_CELL, BOARD_CELL);
  return rect;
}
