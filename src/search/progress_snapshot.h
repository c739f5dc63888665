#pragma once
// What the window shows of a running search, as plain values. The thread
// that searches copies them at its report points; the window keeps the
// copies and never reads a live board or its search context.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"
#include "search/progress_line.h"

// Who reports: read before the report is throttled, so it stays cheap.
struct TProgressOrigin {
  const void* m_pThreadKey = nullptr;  // the outermost context's node stack: one per thread
  std::int32_t m_nSlotId = 0;
  std::int32_t m_nWorkersPerLevel = 0;
  bool m_bHasContext = false;
  bool m_bAtLineRoot = false;  // the report comes from the root of its line
};

// The forced-mate parameters that colour the names of the active heuristics.
struct TForcedMateRunView {
  bool m_bInitialEdgePass = false;
  std::int8_t m_cWithOtherHeuristics = 0;
  bool m_bCycleTwice = false;
};

// The moves of one ply and how far the search has come through them.
struct TPlyProgressCopy {
  bool m_bValid = false;
  bool m_bIsTop = false;  // no deeper ply has a list, or the ply belongs to the thread a level worker serves
  std::uint8_t m_ucFirstIndex = 0;
  std::uint8_t m_ucSecondIndex = 255;
  std::uint8_t m_ucCount = 0;
  std::vector<TMove> m_vMoves;  // at most the asked number
};

// The progress of one report.
struct TProgressSnapshot {
  std::uint32_t m_uiHeuristics = 0;  // the SH_ word that applies at the board
  std::uint8_t m_ucSearchMode = 0;
  std::uint8_t m_ucRelaxCount = 0;
  bool m_bPositionAnalysis = false;
  std::int32_t m_nRunningLevelWorkers = 0;  // of the whole process
  TForcedMateRunView m_ForcedMate;
  std::vector<TProgressItem> m_vItems;  // the current line
};

// The notes of a finished solve: the passes the user switched off.
struct TSolvePassesView {
  bool m_bLetRelaxHeuristics = true;
  bool m_bRunPass2 = true;
};

TProgressOrigin ReadProgressOrigin(const TChessboard* board);
TProgressSnapshot TakeProgressSnapshot(const TChessboard* board);
// Ply `ply` of the board's search (an invalid copy outside the stack or
// without a context); above a level worker's start the ply of the thread it
// works for.
TPlyProgressCopy CopyPlyProgress(const TChessboard* board, int ply, std::size_t maxMoves);
// The defaults when the board has no context.
TSolvePassesView ReadSolvePasses(const TChessboard* start);

// The board's child slot, for the window's moves (off the search's hot
// path, where ChildSlotOf is inlined); the board must have a context.
TChessboard* ChildSlotForWindow(const TChessboard* board);
