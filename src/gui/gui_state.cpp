/*
 * Keeps the process-wide records and offers small helpers for rectangles, figure codes and board
 * orientation. Most records are function statics, built on the first call and shared by all
 * callers from then on. The shown problem and board are plain globals that the setup-mode check
 * compares.
 */
#include "gui/gui_state.h"

#include <algorithm>

#include "gui/board_geometry.h"
#include "gui/window_state.h"
#include "problem/chess_problem.h"

TProcessInfo& ProcessInfo() {
  static TProcessInfo info;
  return info;
}

TGuiLocks& GuiLocks() {
  static TGuiLocks locks;
  return locks;
}

TWatchedThreads& WatchedThreads() {
  static TWatchedThreads threads;
  return threads;
}

// The map's end stands for no shown problem, so it must be ruled out before the iterator is
// followed. A std::map iterator survives inserts and the erasing of other entries, but not of its
// own.
TProblemEntry g_CurrentProblem = g_ProblemFile.m_mapProblems.end();
TChessboard* g_ShownBoard = nullptr;

TChessProblem* CurrentProblemOrNull() {
  if (g_CurrentProblem == g_ProblemFile.m_mapProblems.end()) return nullptr;
  return g_CurrentProblem->second;
}

TPaintSync& PaintSync() {
  static TPaintSync sync;
  return sync;
}

TPresentation& Presentation() {
  static TPresentation presentation;
  return presentation;
}

// Only builds the strings; no folder or file is created here.
void RecordProcessPaths(const std::string& workingDirectory, const std::string& commandLine,
                        const std::string& modulePath) {
  TProcessInfo& info = ProcessInfo();
  info.m_sWorkingDirectory = workingDirectory;
  info.m_sCommandLine = commandLine;
  info.m_sModulePath = modulePath;
  info.m_sGuiLogPath = workingDirectory + "/derozIDI.log";
  info.m_sAutoSaveTmpRegPath = workingDirectory + "/SavedTmpRegisterData/AutoSave.tmpReg";
  info.m_sAutoSaveCpPath = workingDirectory + "/SavedTmpRegisterData/AutoSave.cp";
}

void SetRectCoords(TRect& rect, int left, int top, int right, int bottom) {
  rect.left = left;
  rect.top = top;
  rect.right = right;
  rect.bottom = bottom;
}

// Edges are inclusive: x = 10 with width 50 gives right = 59. A width or height of 0 still yields
// right = x or bottom = y, never an inverted rectangle.
void SetRectFromSize(TRect& rect, int x, int y, int width, int height) {
  rect.left = x;
  rect.top = y;
  rect.right = std::max(x, x + width - 1);
  rect.bottom = std::max(y, y + height - 1);
}

bool RectContainsPoint(const TRect& rect, int x, int y) {
  return rect.left <= x && x < rect.right && rect.top <= y && y <= rect.bottom;
}

// At a distance of 2 the edges meet, at 1 they stay, so they never cross.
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

// The flip is its own inverse, so the same call converts in both directions.
int FlipIndex(int index) { return BoardView().m_bFlipped ? 7 - index : index; }

bool IsValidFigureCode(std::uint8_t code) {
  // Accepted before the colour test because the capture-only pawn would fail it: 0xA2 & 0xE0 is
  // 0xA0, neither White's 0x40 nor Black's 0x80.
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
  // The flip is applied in this call, so file and rank must come in unflipped.
  const TPixelPoint origin = BoardCellOrigin(file, rank, BoardView().m_bFlipped != 0);
  TRect rect;
  SetRectFromSize(rect, origin.x, origin.y, BOARD_CELL, BOARD_CELL);
  return rect;
}
