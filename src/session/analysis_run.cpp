#include "session/analysis_run.h"

#include "board/search_state_lists.h"
#include "board/solve_control.h"
#include "search/search_layer_hooks.h"
#include "session/solve_start.h"

TAnalysisRun::TAnalysisRun(TChessProblem* problem, TChessboard* board, TAnalysisKind kind)
    : m_pProblem(problem),
      m_ucFinished(problem->m_bFinished.load()),
      m_ucDefence(problem->m_bDefenceAnalysis),
      m_ucPosition(problem->m_bPositionAnalysis),
      m_ucKeepsHeuristics(problem->m_bAnalysisKeepsHeuristics),
      m_shAnalysisPlies(problem->m_shAnalysisPlies) {
  AcquireSolveMemory(problem);
  // The search layer's hooks first: the forced-mate root goes over them.
  EnsureSearchContext(board);
  UseSearchLayerHooks(board);
  AttachBoardToSolve(board, problem);
  // Castling rights are read against the start of the line.
  if (problem->m_pStartBoard != nullptr && board->m_pSearchContext == problem->m_pStartBoard->m_pSearchContext)
    StateOf(board).m_Line.m_pRootNode = problem->m_pStartBoard;
  // The window releases nothing of a problem that is being searched.
  problem->m_bFinished.store(0);
  problem->m_bDefenceAnalysis = kind == TAnalysisKind::Defence ? 1 : 0;
  problem->m_bPositionAnalysis = kind == TAnalysisKind::Position ? 1 : 0;
  // The defence analysis examines every reply of the board it analyses.
  problem->m_shAnalysisPlies =
      kind == TAnalysisKind::Defence ? static_cast<std::int16_t>(board->m_usPliesLeft) : std::int16_t{0};
}

TAnalysisRun::~TAnalysisRun() {
  m_pProblem->m_bDefenceAnalysis = m_ucDefence;
  m_pProblem->m_bPositionAnalysis = m_ucPosition;
  m_pProblem->m_bAnalysisKeepsHeuristics = m_ucKeepsHeuristics;
  m_pProblem->m_shAnalysisPlies = m_shAnalysisPlies;
  m_pProblem->m_bFinished.store(m_ucFinished);
}

TSearchStateBackup::TSearchStateBackup(TSearchState& live) : m_Live(live) { CopyConstructSearchState(m_Saved, live); }

TSearchStateBackup::~TSearchStateBackup() {
  CopySearchState(m_Live, m_Saved);
  DestroySearchState(m_Saved);
  delete m_Saved.m_pLists;
}

std::uint16_t OddStipulationPlies(const TChessProblem* problem) {
  return static_cast<std::uint16_t>((problem->m_nPlies + 1) / 2 * 2 - 1);
}
