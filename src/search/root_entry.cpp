#include "search/root_entry.h"

#include <algorithm>
#include <vector>

#include "board/global_register_probe.h"
#include "board/heuristics_entry_calls.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "platform/ticks.h"
#include "predicates/generic_node_predicates.h"
#include "predicates/move_weighing.h"
#include "problem/heuristic_snapshot.h"
#include "problem/solve_bookkeeping.h"
#include "problem/solve_overrides.h"
#include "register/register_cleanup.h"
#include "search/find_mate_root.h"
#include "search/move_ordering.h"
#include "search/queen_line_probe.h"
#include "search/relaxation.h"
#include "search/root_key_verification.h"
#include "search/root_move_preparation.h"
#include "search/root_one_colour_trial.h"
#include "search/root_results.h"
#include "search/root_solve_loop.h"
#include "search/root_thread_proposal.h"
#include "search/single_queen_mate_search.h"
#include "search/solve_problem_root.h"

namespace {

// Below this many plies the moves are searched as generated; below the
// second they are only weighed and sorted, not prepared.
constexpr int kPreparationMinPlies = 4;
constexpr int kFullPreparationMinPlies = 6;
// From this many plies on the queen-line probe may prove a key.
constexpr int kQueenLineMinPlies = 21;

bool MayClearRegisterAtStart(const TChessProblem* problem, bool freshRegister) {
  if (problem == nullptr || !freshRegister || !problem->m_Settings.m_bClearRegisterOnStartSolving) return false;
  // A pass of the hybrid run whose settings keep the register.
  return problem->m_pPassSettings == nullptr || problem->m_pPassSettings->m_cClearRegister != 0;
}

TPreparedRoot Ended(std::int8_t result) {
  TPreparedRoot prepared;
  prepared.m_bEnded = true;
  prepared.m_cResult = result;
  return prepared;
}

// The preparation's keys are reported at once. The serial root enables
// them as preferred first moves; the driver only lists them.
void ReportKeysOfPreparation(TRootKind kind, TChessProblem* problem, const TChessboard* board, const TMoveList* found) {
  if (problem == nullptr || problem->m_pfnFoundText == nullptr || found == nullptr) return;
  for (const TMove& m : found->m_vMoves) {
    if (kind == TRootKind::Serial)
      SetPreferredMoveEnabled(problem, m, true);
    else
      AddPreferredFirstMove(problem, m);
    ReportFoundMove(problem, board, m);
  }
}

// The moves the preparation resolved: keys at the front of the list, those
// proven under heuristics only once verified (the others stay in the list
// for the passes). True when they end the solve.
bool TakeResolvedKeys(TChessboard* board, TRootKind kind, int resolved, TMoveList* found, TMove* list, int& count) {
  TChessProblem* problem = ProblemOf(board);
  if (resolved > 0 && found != nullptr) {
    std::vector<TMove> keys(list, list + std::min(resolved, count));
    keys.resize(static_cast<std::size_t>(KeepVerifiedKeys(board, keys.data(), static_cast<int>(keys.size()))));
    if (keys.empty()) return false;
    for (const TMove& key : keys) found->Add(key);
  }
  if (IsFirstSolutionMode(problem) || StopRuleMet(problem, found)) return true;
  ReportKeysOfPreparation(kind, problem, board, found);
  count = RemoveKnownSolutionsFromList(board, static_cast<std::uint8_t>(count), list, found);
  return false;
}

// A long solve may have its key proven by a queen line through a Black
// rook. True when that key ends the solve.
bool TakeQueenLineKey(TChessboard* board, TMoveList* found, TMove* list, int& count) {
  TSearchStatePlain& st = StateOf(board);
  TChessProblem* problem = ProblemOf(board);
  TMove key{};
  if (!ProbeQueenLineThroughBlackRook(board, &key) || found == nullptr) return false;
  // The probe holds Black's pawns still on one ply: a key only once verified.
  TMove proven = st.m_Root.m_QueenLineKeyMove.m_ucFrom != 0 ? st.m_Root.m_QueenLineKeyMove : key;
  if (VerifyRootKey<false>(*board, proven) != TKeyCheck::Confirmed) return false;
  found->Add(proven);
  if (IsFirstSolutionMode(problem)) return true;
  if (problem->m_bStopRelaxOnFirstSolution) SetFirstSolutionFound(problem);
  ReportFoundMove(problem, board, found->m_vMoves.back());
  if (StopRuleMet(problem, found)) return true;
  count = RemoveKnownSolutionsFromList(board, static_cast<std::uint8_t>(count), list, found);
  return false;
}

// A lone White queen (pawns aside) against Black figures of which only one
// rook is locked: the nodes below the root keep their moves on their
// worker's thread.
void KeepOneLevelAgainstLockedRook(TChessboard* board) {
  TChessProblem* problem = ProblemOf(board);
  if (problem == nullptr || problem->m_nMultithreadingLevels <= 1 || board->m_ucSearchMode >= 2 ||
      problem->m_bSafeMode != 0)
    return;
  const std::uint8_t* fc = board->m_ucFigureCounts;
  if (fc[FC_WHITE_QUEENS] != 1 || fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS] != 0) return;
  std::uint8_t locked[4] = {};
  HeuristicChoiceHooks(board).CountBlackFiguresLockedAtRoot(board, locked);
  if (locked[1] == 1 && locked[0] + locked[2] + locked[3] == 0) problem->m_nMultithreadingLevels = 1;
}

// The preparation of the root moves proper, more than 3 plies left.
// Returns the prepared root, ended when the preparation decides the solve.
TPreparedRoot PrepareMoves(TChessboard* board, const TRootRequest& request, TMoveList* found, TMove* list,
                           TPreparedRoot prepared) {
  const TRootKind kind = request.m_Kind;
  const int plies = request.m_nPlies;
  const bool analysing = IsPositionAnalysis(board);
  TChessProblem* problem = ProblemOf(board);
  TSearchStatePlain& st = StateOf(board);
  TRelaxation relaxation(board);
  int& count = prepared.m_nCount;

  // Step 1: order the moves; the serial root's analysis of a shown position
  // filters them as White's candidates instead.
  int resolved = 0;
  if (kind == TRootKind::Serial && analysing) {
    const TWhiteFilterResult filtered = FilterWhiteCandidates(board, count, list);
    count = filtered.m_iKept;
    resolved = filtered.m_Outcome == TWhiteFilterOutcome::Mate ? filtered.m_iMateMoves : 0;
  } else {
    if (plies < kFullPreparationMinPlies)
      count = WeighAndSortWhiteMoves(board, static_cast<std::uint8_t>(count), list);
    else
      count = PrepareRootMoves(board, count, list, resolved);
    // A stop during the preparation (the heuristics prompt declined) ends
    // the root before any search: an empty list proves nothing.
    if (SolveControlOf(board) != nullptr && SolveControlOf(board)->IsStoppedForAll())
      return Ended(ROOT_STOPPED_BEFORE_SEARCH);
    // Without the passes the percentage has nothing to divide by.
    if (!analysing) SetExpectedPassCount(problem, board);
  }
  if (board->m_uiSpecialHeuristics == 0 && !request.m_bAutoThreads) board->m_ucSearchMode = 2;

  // Step 2: the keys the preparation proved, and the heuristics the solve requires.
  if (resolved != 0 && TakeResolvedKeys(board, kind, resolved, found, list, count)) return Ended(ROOT_KEY_FOUND);
  if (problem != nullptr && (problem->m_nRequiredHeuristics & ~board->m_uiSpecialHeuristics) != 0)
    return Ended(ROOT_MISSING_HEURISTIC);
  if (request.m_bPrepareOnly) return Ended(ROOT_PREPARED_ONLY);

  // Step 3: the serial root's single-queen mates.
  if (kind == TRootKind::Serial && TrySingleQueenMateSolutions(board, found)) {
    if (IsFirstSolutionMode(problem)) return Ended(ROOT_KEY_FOUND);
    count = RemoveKnownSolutionsFromList(board, static_cast<std::uint8_t>(count), list, found);
  }

  // Step 4: the thread proposal; the solve's clock starts after it.
  if (const std::int8_t proposal = ProposeRootThreads(board, request, count, list)) return Ended(proposal);
  if (problem != nullptr) {
    problem->m_nStartTick = GetTickCount();
    if (TProblemSolveState* solve = FindSolveState(problem)) solve->m_RelaxationClock.MarkRootStart();
  }

  // Step 5: the serial root's zugzwang triangle and king-edge relaxation;
  // the driver's one-colour trial on the prepared list.
  if (kind == TRootKind::Serial) {
    if (st.m_HeuristicLine.m_QueenLine.m_bZugzwangTrianglesOn &&
        MatchesZugzwangTrianglePattern(board, st.m_HeuristicLine.m_QueenLine.m_ZugzwangTriangles))
      MoveSuggestedMovesToFront(board, count, list);
    st.m_Root.m_uPassHeuristics = board->m_uiSpecialHeuristics;
    relaxation.RelaxKingEdge();
  } else {
    KeepOneLevelAgainstLockedRook(board);
    // The workers start with the initial pass of the forced mate, as the
    // serial root does; their first relaxation ends it.
    relaxation.RelaxKingEdge();
    st.m_Line.m_ucPlyMoveCount[plies] = static_cast<std::uint8_t>(count);
    st.m_Line.m_pPlyMoveList[plies] = list;
    if (RunOneColourTrialBeforeWorkers(board, request, found, list, count)) return Ended(ROOT_KEY_FOUND);
  }

  // Step 6: the queen line through a Black rook.
  st.m_Root.m_QueenLineKeyMove = TMove{};
  if (plies >= kQueenLineMinPlies) {
    if (TakeQueenLineKey(board, found, list, count)) return Ended(ROOT_KEY_FOUND);
    if (kind == TRootKind::Threaded) ReportEngineProgress(nullptr, board->m_pSearchContext->m_pNodeStack);
  }
  return prepared;
}

}  // namespace

TPreparedRoot PrepareRoot(TChessboard* board, const TRootRequest& request, TMoveList* found, TMove* list) {
  const TRootKind kind = request.m_Kind;
  TSearchStatePlain& st = StateOf(board);
  TChessProblem* problem = ProblemOf(board);
  TSolveControl* control = SolveControlOf(board);
  const bool trueRoot = board->m_usPliesLeft == board->m_usRootPlies;
  TPreparedRoot prepared;
  // A search without its hook tables fails here, before its first node.
  RequireSearchHooks(board);

  // Step 1: the control runs (a stop already set stays: the kernel refuses
  // to overwrite it, so that a stop given while the solve starts is not
  // lost) and a true root is the line's root; its caller's start gave it a
  // fresh solver state.
  if (control != nullptr) control->SetState(TSolveState::Run, TARGET_ALL_THREADS);
  if (trueRoot) st.m_Line.m_pRootNode = board;

  // Step 2: the temporary register, emptied when the solve starts afresh,
  // sized by the depth of the problem's solve before any search.
  TAggregatedTemporaryChessboardRegister* reg = problem != nullptr ? FindTemporaryRegister(problem) : nullptr;
  prepared.m_pRegister = reg;
  prepared.m_bClearedAtStart = MayClearRegisterAtStart(problem, request.m_bFreshRegister);
  if (prepared.m_bClearedAtStart && reg != nullptr) reg->Clear(0, true);
  if (reg != nullptr) SizeTemporaryRegister(problem, board, reg);

  // Step 3: the per-solve values.
  if (problem != nullptr) {
    problem->m_vPreferredFirstMoves.clear();
    problem->m_nRootWorkersDone = 0;
  }
  TRelaxation(board).Start();
  board->m_ucSearchMode = request.m_ucStartMode;
  st.m_Thread.m_shSlotId = 0;
  st.m_Thread.m_ucWorkersPerLevel = 1;
  if (kind == TRootKind::Serial) {
    // The window may be painting the start board: plies it holds already are not written again.
    const auto plies = static_cast<std::uint16_t>(request.m_nPlies);
    if (board->m_usPliesLeft != plies) board->m_usPliesLeft = plies;
    MarkGlobalRegisterProbe(board, true);
    if (const std::int8_t proposal = ProposeThreadsAtEntry(board, request.m_nPlies, found, request.m_bAutoThreads))
      return Ended(proposal);
  } else {
    // The driver's workers start from the positions kept from an earlier pass.
    RestorePositionsToTempRegister(problem, board);
  }

  // Step 4: White's first moves, prepared on a true root (the driver: on
  // any board) with more than 3 plies; below the root only the key changes.
  prepared.m_nCount = GenerateRootMoves(board, list);
  if (request.m_nPlies < kPreparationMinPlies) return prepared;
  if (kind == TRootKind::Serial && !trueRoot) {
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    return prepared;
  }
  return PrepareMoves(board, request, found, list, prepared);
}

void SizeTemporaryRegister(const TChessProblem* problem, const TChessboard* board,
                           TAggregatedTemporaryChessboardRegister* reg) {
  const TChessboard* start = problem->m_pStartBoard != nullptr ? problem->m_pStartBoard : board;
  reg->SetSlotCount(CopiedRegisterSlotCount(start->m_usRootPlies, problem->m_Settings.m_ullTempRegMemLimitMB));
}

bool RunOneColourTrialBeforeWorkers(TChessboard* board, const TRootRequest& request, TMoveList* found, TMove* list,
                                    int& count) {
  const int plies = request.m_nPlies;
  if ((board->m_usPliesLeft == board->m_usRootPlies && !IsPositionAnalysis(board)) || plies <= kOneColourTrialPlies ||
      !IsOneColourTrialPossible(board))
    return false;
  TRootSolveOptions trial;
  trial.m_Entry.m_nPlies = plies;
  trial.m_Entry.m_bFreshRegister = true;
  trial.m_bReportEnd = true;
  trial.m_bTrialOnly = true;
  const TChessboard saved = *board;
  const std::int8_t r =
      request.m_bLogMoves ? RunRootSolve<true>(board, trial, found) : RunRootSolve<false>(board, trial, found);
  *board = saved;
  if (r != ROOT_KEY_FOUND) return false;
  if (IsFirstSolutionMode(ProblemOf(board)) || StopRuleMet(ProblemOf(board), found)) return true;
  count = RemoveKnownSolutionsFromList(board, static_cast<std::uint8_t>(count), list, found);
  return false;
}
