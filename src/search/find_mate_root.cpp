#include "search/find_mate_root.h"

#include "search/root_results.h"
#include "search/root_solve_loop.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "board/evasions.h"
#include "board/global_register_probe.h"
#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/move_text.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "platform/ticks.h"
#include "predicates/generic_node_predicates.h"
#include "predicates/move_vector_scans.h"
#include "predicates/move_weighing.h"
#include "problem/chess_problem.h"
#include "problem/heuristic_snapshot.h"
#include "problem/run_options.h"
#include "problem/solve_bookkeeping.h"
#include "problem/solve_overrides.h"
#include "register/register_cleanup.h"
#include "search/candidate_checks.h"
#include "search/find_mate.h"
#include "search/find_mate_internals.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"
#include "search/move_ordering.h"
#include "search/node_control.h"
#include "search/queen_line_probe.h"
#include "search/register_shortcut.h"
#include "search/root_move_preparation.h"
#include "search/root_one_colour_trial.h"
#include "search/short_mate_register.h"
#include "search/single_queen_mate_search.h"
#include "search/solve_problem_root.h"

namespace {

constexpr int kRootRoom = MAX_MOVES + 32;

// Root results of a move besides 1 and 0.
constexpr std::int8_t kUndecided = -1;
constexpr std::int8_t kIllegal = static_cast<std::int8_t>(254);

TSearchStatePlain& StateOf(const TChessboard* b) { return b->m_pSearchContext->m_State.m_Plain; }

// Slots by the depth of the problem's solve: the register is sized before
// any search, keeping what it holds.
void SizeTemporaryRegister(const TChessProblem* problem, const TChessboard* board,
                           TAggregatedTemporaryChessboardRegister* reg) {
  const TChessboard* start = problem->m_pStartBoard != nullptr ? problem->m_pStartBoard : board;
  reg->SetSlotCount(CopiedRegisterSlotCount(start->m_usRootPlies, problem->m_Settings.m_ullTempRegMemLimitMB));
}

// One reply of the quick test, answered by the registers or a short mate.
bool IsReplyAnsweredQuickly(TChessboard* grandchild) {
  const std::uint16_t plies = grandchild->m_usPliesLeft;
  const TSearchStatePlain& st = StateOf(grandchild);
  const bool extra = st.m_ucQuickerMateNesting != 0 && st.m_usQuickerMateRegisterMoves != 0;
  const bool analysing = IsPositionAnalysis(grandchild);
  if ((plies > 2 || extra) && (analysing || grandchild->m_usRootPlies > short_mate_register::kShallowRootPlies) &&
      grandchild->m_pProblem != nullptr && FindTemporaryRegister(grandchild->m_pProblem) != nullptr &&
      short_mate_register::MayLookUp(grandchild)) {
    if (short_mate_register::ProbeMainTable(grandchild, plies) == NODE_MATE) return true;
    TMove move{};
    FindMatingMoveViaRegisters(grandchild, &move);
    if (move.m_ucFrom != 0 && move.m_ucTo != 0) return true;
  }
  if (IsWhiteMateInOne(grandchild)) return true;
  if (plies < 2) return false;
  if (plies > 3) {
    TChessboard copy = *grandchild;
    copy.m_usPliesLeft = 3;
    if (IsWhiteMateInTwo(&copy)) return true;
    return IsWhiteMateInThree(grandchild);
  }
  return IsWhiteMateInTwo(grandchild);
}

}  // namespace

bool IsRootMoveProvenQuickly(TChessboard* child) {
  TMove replies[kRootRoom];
  int count;
  if (child->m_cBlackKingChecker != CHECKER_NONE) {
    count = GenerateBlackEvasions(child, replies);
  } else {
    count = 0;
    for (int square = 0; square < 64; ++square)
      if (IsBlack(child->m_ucSquares[square])) count += GenerateBlackFigureMoves(child, square, replies + count);
    const std::uint8_t mode = child->m_ucPlayFlags & PF_SPECIAL_RULES;
    if (mode == 1 || mode == 2) replies[count++] = MakeMove(child->BlackKingSquare(), child->BlackKingSquare());
  }
  bool legal = false;
  for (int i = 0; i < count; ++i) {
    TChessboard* grandchild = ChildSlotOf(child);
    *grandchild = *child;
    grandchild->m_pParent = child;
    TMove reply = replies[i];
    const std::uint8_t made = MakeBlackMove(grandchild, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return false;
    legal = true;
    if (!IsReplyAnsweredQuickly(grandchild)) return false;
  }
  return legal || child->m_cBlackKingChecker != CHECKER_NONE;
}

namespace {

// TODO(special-heuristic choice): CountHeuristicRelaxationSteps; no steps.
void CountHeuristicRelaxationSteps(const TChessboard* /*board*/, int& steps, int& timeDependent) {
  steps = 0;
  timeDependent = 0;
}

// TODO(special-heuristic choice): RelaxKingEdgeHeuristics; the word stays.
void RelaxKingEdgeHeuristics(TChessboard* /*board*/) {}

// TODO(special-heuristic choice): RelaxEdgeForQueenAndBishop; the word stays.
void RelaxEdgeForQueenAndBishop(TChessboard* /*board*/) {}

// TODO(special-heuristic choice): TryRelaxSpecialHeuristics; nothing is left
// to relax, so the pass runs without heuristics.
int TryRelaxSpecialHeuristics(TChessboard* board) {
  board->m_uiSpecialHeuristics = 0;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  return 0;
}

void CountProgress(TChessProblem* problem) {
  if (problem != nullptr) UpdateProgressPercent(problem);
}

bool MayClearRegisterAtStart(const TChessProblem* problem, bool freshRegister) {
  if (problem == nullptr || !freshRegister || !problem->m_Settings.m_bClearRegisterOnStartSolving) return false;
  // A pass of the hybrid run whose settings keep the register.
  return problem->m_pPassSettings == nullptr || problem->m_pPassSettings->m_cClearRegister != 0;
}

void ReportSolutionsOfPreparation(TChessProblem* problem, const TChessboard* board, const TMoveList* solutions) {
  if (problem == nullptr || problem->m_pfnFoundText == nullptr || solutions == nullptr) return;
  for (const TMove& m : solutions->m_vMoves) {
    SetPreferredMoveEnabled(problem, m, true);
    ReportFoundMove(problem, board, m);
  }
}

}  // namespace

void SetExpectedPassCount(TChessProblem* problem, const TChessboard* board) {
  if (problem == nullptr) return;
  int steps = 0;
  int timeDependent = 0;
  CountHeuristicRelaxationSteps(board, steps, timeDependent);
  const int passes =
      steps + (StateOf(board).m_bRunPass2 ? 1 : 0) + (board->m_uiSpecialHeuristics != 0 ? 1 : 0) - timeDependent;
  problem->m_nProgressTotal.store(static_cast<std::uint64_t>(std::max(passes, 0)), std::memory_order_relaxed);
}

template <bool LogMoves>
std::int8_t RunRootSolve(TChessboard* board, int plies, TMoveList* solutions, bool stopBeforeFreePass, bool autoThreads,
                         bool freshRegister, bool prepareOnly, bool reportEnd, std::uint8_t startMode) {
  TSearchStatePlain& st = StateOf(board);
  TChessProblem* problem = board->m_pProblem;
  TSolveControl* control = SolveControlOf(board);
  const bool analysing = IsPositionAnalysis(board);
  const bool trueRoot = board->m_usPliesLeft == board->m_usRootPlies;

  // Entry.
  if (trueRoot) {
    if (!analysing) ResetSolverState(board->m_pSearchContext->m_State, 1);
    st.m_pRootNode = board;
  }
  TAggregatedTemporaryChessboardRegister* reg = problem != nullptr ? FindTemporaryRegister(problem) : nullptr;
  const bool clearAtStart = MayClearRegisterAtStart(problem, freshRegister);
  if (clearAtStart && reg != nullptr) reg->Clear(0, true);
  if (reg != nullptr) SizeTemporaryRegister(problem, board, reg);
  if (problem != nullptr) {
    problem->m_vPreferredFirstMoves.clear();
    problem->m_nRootWorkersDone = 0;
  }
  st.m_ucRelaxCount = 0;
  board->m_usPliesLeft = static_cast<std::uint16_t>(plies);
  board->m_ucSearchMode = startMode;
  // A stop already set stays: the kernel refuses to overwrite it.
  if (control != nullptr) SetSearchStatus(control, SEARCH_RUN, TARGET_ALL_THREADS);
  st.m_shSlotId = 0;
  st.m_ucWorkersPerLevel = 1;
  MarkGlobalRegisterProbe(board, true);
  if (autoThreads && plies > 12 && (board->m_usNodeFlags & NF_PARALLEL_THRESHOLD) && solutions != nullptr &&
      solutions->Size() > 3 && !(solutions->m_vMoves.front().m_ucPromotion & ROOT_MARK_TWO_LINE_MEN))
    return ROOT_ENTRY_THREAD_REQUEST;

  TMove list[kRootRoom];
  int count = GenerateRootMoves(board, list);

  if (plies > 3) {
    if (!trueRoot) {
      board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    } else {
      int resolved = 0;
      if (analysing) {
        std::uint32_t found = 0;
        std::uint8_t filterByte = 0;
        count = SearchHooks(board).ApplySpecialHeuristicsToWhiteMoves(board, static_cast<std::uint8_t>(count), list,
                                                                      &found, &filterByte);
        resolved = static_cast<int>(found);
      } else {
        if (plies > 5)
          count = PrepareRootMoves(board, count, list, resolved);
        else
          count = WeighAndSortWhiteMoves(board, static_cast<std::uint8_t>(count), list);
        SetExpectedPassCount(problem, board);
      }
      if (board->m_uiSpecialHeuristics == 0 && !autoThreads) board->m_ucSearchMode = 2;
      if (resolved != 0) {
        if (resolved > 0 && solutions != nullptr)
          for (int i = 0; i < resolved && i < count; ++i) solutions->Add(list[i]);
        if (IsFirstSolutionMode(problem)) return ROOT_KEY_FOUND;
        if (StopRuleMet(problem, solutions)) return ROOT_KEY_FOUND;
        ReportSolutionsOfPreparation(problem, board, solutions);
        count = RemoveKnownSolutionsFromList(board, static_cast<std::uint8_t>(count), list, solutions);
      }
      if (problem != nullptr && (problem->m_nRequiredHeuristics & ~board->m_uiSpecialHeuristics) != 0)
        return ROOT_MISSING_HEURISTIC;
      if (prepareOnly) return ROOT_PREPARED_ONLY;
      if (TrySingleQueenMateSolutions(board, solutions)) {
        if (IsFirstSolutionMode(problem)) return ROOT_KEY_FOUND;
        count = RemoveKnownSolutionsFromList(board, static_cast<std::uint8_t>(count), list, solutions);
      }
      const int marked = CountMarkedMoves(board, count, list);
      if (plies > 13 && marked > 1 && autoThreads && !st.m_bBlockThreadSuggestion && problem != nullptr &&
          !problem->m_bThreadSuggestionMade) {
        problem->m_bThreadSuggestionMade = 1;
        return static_cast<std::int8_t>(-std::min(marked, 127));
      }
      if (problem != nullptr) problem->m_nStartTick = GetTickCount();
      if (st.m_bZugzwangTrianglesOn && MatchesZugzwangTrianglePattern(board, st.m_ZugzwangTriangles))
        MoveSuggestedMovesToFront(board, count, list);
      st.m_uPassHeuristics = board->m_uiSpecialHeuristics;
      RelaxKingEdgeHeuristics(board);
      st.m_QueenLineKeyMove = TMove{};
      if (plies >= 21) {
        TMove key{};
        if (ProbeQueenLineThroughBlackRook(board, &key) && solutions != nullptr) {
          solutions->Add(st.m_QueenLineKeyMove.m_ucFrom != 0 ? st.m_QueenLineKeyMove : key);
          if (IsFirstSolutionMode(problem)) return ROOT_KEY_FOUND;
          if (problem->m_bStopRelaxOnFirstSolution) SetFirstSolutionFound(problem);
          ReportFoundMove(problem, board, solutions->m_vMoves.back());
          if (StopRuleMet(problem, solutions)) return ROOT_KEY_FOUND;
          count = RemoveKnownSolutionsFromList(board, static_cast<std::uint8_t>(count), list, solutions);
        }
      }
    }
  }

  // Pass set-up.
  std::vector<std::int8_t> results(static_cast<std::size_t>(count), kUndecided);
  int undecided = count;
  std::int8_t overall = ROOT_NO_KEY;
  const int firstMode = clearAtStart ? startMode : 0;
  TOneColourTrial trial;
  StartOneColourTrial(board, analysing, trial);
  if (freshRegister && problem != nullptr) {
    // The positions kept from an earlier pass are known mates: they survive
    // the reset, in a register sized before they go in.
    if (reg == nullptr && !problem->m_setKeptPositions.empty()) reg = &GetTemporaryRegister(problem);
    if (reg != nullptr) {
      reg->Clear(0, true);
      SizeTemporaryRegister(problem, board, reg);
    }
    RestorePositionsToTempRegister(problem, board);
  }
  st.m_ucPlyMoveCount[plies] = static_cast<std::uint8_t>(count);
  st.m_pPlyMoveList[plies] = list;
  if (problem != nullptr && !analysing) problem->m_nProgressFactor = static_cast<std::uint8_t>(count);
  int mode = firstMode == 1 && board->m_uiSpecialHeuristics == 0 && board->m_ucSearchMode == 2 ? 2 : firstMode;

  // Whether a root move was left undecided (a stop, a pass skipped), read
  // by the solve from what the loop did; written by the true root only.
  const auto recordCut = [&](bool cut) {
    if (trueRoot && control != nullptr) control->m_bRootCut.store(cut ? 1 : 0);
  };
  auto finish = [&]() {
    recordCut(
        std::any_of(results.begin(), results.end(), [](std::int8_t r) { return r != 0 && r != 1 && r != kIllegal; }));
    EndOneColourTrial(board, trial);
    if (board->m_ucSearchMode > 2) board->m_ucSearchMode = 2;
    if (reportEnd && problem != nullptr && problem->m_pfnFoundText != nullptr)
      problem->m_pfnFoundText(problem, count > 0 ? list[0] : TMove{}, nullptr);
    return overall;
  };
  // A solution ends the solve early: the board is put back first.
  auto leave = [&]() {
    recordCut(false);
    EndOneColourTrial(board, trial);
    if (board->m_ucSearchMode > 2) board->m_ucSearchMode = 2;
    return overall;
  };

  for (;;) {
    if (startMode == 2 && mode == 1) mode = 2;
    board->m_ucSearchMode = static_cast<std::uint8_t>(mode);
    if (mode == 2) {
      if (stopBeforeFreePass && !(board->m_uiSpecialHeuristics & (SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED)))
        break;
      EndOneColourTrial(board, trial);
      if (board->m_uiSpecialHeuristics != 0) {
        // The doubtful results of these heuristics are of no use without them.
        if (reg != nullptr) RemoveDoubtful(reg, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);
        const bool wantMore = problem != nullptr && ((problem->m_nModeBits & MODE_GOAL_MASK) == MODE_ALL_SOLUTIONS ||
                                                     (solutions != nullptr && solutions->Empty()));
        if (plies > 1 && wantMore) {
          mode = 1;
          const int relaxed = TryRelaxSpecialHeuristics(board);
          if (relaxed == 0) {
            mode = 2;
          } else {
            if (relaxed < 0) problem->m_nProgressTotal.fetch_add(1, std::memory_order_relaxed);
            st.m_uPassHeuristics = board->m_uiSpecialHeuristics;
          }
        } else {
          board->m_uiSpecialHeuristics = 0;
          board->m_iHeuristicsKey = 0;
        }
        board->m_ucSearchMode = static_cast<std::uint8_t>(mode);
      }
      if (mode == 2 && !st.m_bRunPass2) break;
    }
    // The pass relies on the doubtful results of its heuristics: no clean-up
    // may drop them meanwhile.
    if (reg != nullptr && board->m_uiSpecialHeuristics != 0)
      PinDoubtfulSubRegister(reg, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);
    if (undecided == 0) break;
    if (mode != 0) undecided = 0;

    bool stopped = false;
    bool interrupted = false;
    for (int k = 0; k < count;) {
      const TNodePoll poll = PollBeforeMove(board, static_cast<std::uint16_t>(plies), list, count, k, interrupted,
                                            NODE_PAUSE_STEP_MS, results.data(), &undecided);
      interrupted = false;
      if (poll != TNodePoll::GoOn) {
        stopped = true;
        break;
      }
      const TMove move = list[k];
      std::int8_t result = kUndecided;
      bool searched = false;
      if (mode != 0 && (board->m_uiSpecialHeuristics & SH_FINDFORCEDMATE) && plies > 3) {
        st.m_ucPlyMoveIndex[plies] = static_cast<std::uint8_t>(k);
        st.m_ucPlyReportedMoveIndex[plies] = static_cast<std::uint8_t>(k);
        st.m_CurrentRootMove = move;
        st.m_ForcedMateRootMove = move;
        const std::uint32_t word = board->m_uiSpecialHeuristics;
        const std::int32_t key = board->m_iHeuristicsKey;
        RelaxEdgeForQueenAndBishop(board);
        const std::uint8_t proven = RunFindForcedMateRoot(board);
        board->m_uiSpecialHeuristics = word;
        board->m_iHeuristicsKey = key;
        if (!proven) {
          ++undecided;
          CountProgress(problem);
          ++k;
          continue;
        }
        result = 1;
        searched = true;
      } else if (mode != 0 && (board->m_uiSpecialHeuristics & SH_ZUGZWANG) && problem != nullptr &&
                 !HasRootMove(problem, move) && !HasNullRootMove(problem)) {
        ++undecided;
        CountProgress(problem);
        ++k;
        continue;
      }
      if (!searched && (results[k] == 0 || results[k] == 1)) {
        if (mode != 0) CountProgress(problem);
        ++k;
        continue;
      }
      TChessboard* child = ChildSlotOf(board);
      TMove made = move;
      if (!searched) {
        *child = *board;
        child->m_pParent = board;
        if (MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED) {
          results[k] = kIllegal;
          if (mode != 0) CountProgress(problem);
          ++k;
          continue;
        }
        st.m_CurrentRootMove = move;
        st.m_ucPlyMoveIndex[plies] = static_cast<std::uint8_t>(k);
        st.m_ucPlyReportedMoveIndex[plies] = static_cast<std::uint8_t>(k);
        find_mate::LogMove<LogMoves>(child, move, true);
        if (mode == 0 && plies > 1) {
          if (!IsRootMoveProvenQuickly(child)) {
            ++k;
            continue;
          }
          result = 1;
        } else {
          if (const std::uint32_t reason = RejectingHeuristicOfCandidate(board, child, made)) {
            st.m_iDecidingHeuristic = static_cast<std::int32_t>(reason);
            find_mate::LogResult<LogMoves>(child, NODE_DOUBTFUL);
            ++undecided;
            CountProgress(problem);
            ++k;
            continue;
          }
          // TODO(sea-snake move generation): the sea-snake sort-indication test.
          result = static_cast<std::int8_t>(FindMateBlackToMove<0, LogMoves>(child));
          if (IsSearchInterrupted(board)) {
            // Cut short: never recorded, searched again once served.
            interrupted = true;
            continue;
          }
        }
        if (result == 1 && trial.m_bActive && !ConfirmKeyWithBlackBishop(board, trial, move)) {
          if (IsSearchInterrupted(board)) {
            interrupted = true;
            continue;
          }
          result = kUndecided;
        }
      }
      results[k] = result;
      if (result == 1) {
        overall = ROOT_KEY_FOUND;
        // TODO(key-move board): RecordSolvedMoveBoard keeps the root board in the first-move statistics.
        if (solutions != nullptr && !solutions->Contains(move)) {
          solutions->Add(move);
          if (IsFirstSolutionMode(problem)) return leave();
          if (problem != nullptr && problem->m_bStopRelaxOnFirstSolution) SetFirstSolutionFound(problem);
          ReportFoundMove(problem, board, move);
          if (StopRuleMet(problem, solutions)) return leave();
        }
      } else if (result < 0) {
        ++undecided;
      }
      if (solutions != nullptr && ReportEngineProgress(board)) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        st.m_ullLastProgressTick =
            static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
      }
      if (mode != 0) CountProgress(problem);
      ++k;
    }
    if (stopped) break;
    if (control != nullptr) ClearManualControlRequest(control);
    if (++mode > 2) break;
  }
  return finish();
}

// The two instances: the root solve and its moves-log twin.
template std::int8_t RunRootSolve<false>(TChessboard*, int, TMoveList*, bool, bool, bool, bool, bool, std::uint8_t);
template std::int8_t RunRootSolve<true>(TChessboard*, int, TMoveList*, bool, bool, bool, bool, bool, std::uint8_t);

std::int8_t FindMateRoot(TChessboard* board, int plies, TMoveList* foundMoves, bool allowThreadRequest,
                         bool resetRegister) {
  return RunRootSolve<true>(board, plies, foundMoves, false, allowThreadRequest, resetRegister, false, true, 1);
}
