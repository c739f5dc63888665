#pragma once
// What an analysis of a position reached on the board needs before its
// first search and gives back after its last: the one place where Black's
// defence analysis and the position analysis hand a board to the engine.
// The board is one of the line of the problem's start board (it lives in
// that board's search context); its searches run on the calling thread.

#include <cstdint>

#include "board/chessboard.h"
#include "board/search_context.h"
#include "problem/chess_problem.h"

// The kind of analysis a run does: it decides which flags of the problem the
// engine's nodes see while it runs.
enum class TAnalysisKind : std::uint8_t { Defence, Position };

// Readies the problem and the board for an analysis on this thread: the
// solve memory, the search context with the engine's hook tables, the
// board tied to the problem's control block, the control running and the
// problem marked as being searched (so that nothing of it is released
// meanwhile); the defence flag or the position-analysis flag for the run.
// Everything it set is put back when it goes, however the analysis ends.
class TAnalysisRun {
 public:
  TAnalysisRun(TChessProblem* problem, TChessboard* board, TAnalysisKind kind);
  ~TAnalysisRun();
  TAnalysisRun(const TAnalysisRun&) = delete;
  TAnalysisRun& operator=(const TAnalysisRun&) = delete;

 private:
  TChessProblem* m_pProblem;
  std::uint8_t m_ucFinished;
  std::uint8_t m_ucDefence;
  std::uint8_t m_ucPosition;
  std::uint8_t m_ucKeepsHeuristics;
  std::int16_t m_shAnalysisPlies;
};

// A copy of a search context's state, put back when the copy goes: the
// searches an analysis runs below its own board leave the caller's per-ply
// state as it was.
class TSearchStateBackup {
 public:
  explicit TSearchStateBackup(TSearchState& live);
  ~TSearchStateBackup();
  TSearchStateBackup(const TSearchStateBackup&) = delete;
  TSearchStateBackup& operator=(const TSearchStateBackup&) = delete;

 private:
  TSearchState& m_Live;
  TSearchState m_Saved;
};

// The problem's stipulation made odd, as a board of its line counts its
// root: (plies + 1) / 2 x 2 - 1.
std::uint16_t OddStipulationPlies(const TChessProblem* problem);
