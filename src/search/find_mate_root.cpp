/*
 * Solves a position at its root by walking the list of root moves in up to three kinds of pass: a
 * quick one, one under the board's special heuristics, and an exact one. The entry step prepares
 * the moves or ends the solve, and the loop then polls for control requests before each move,
 * analyses it and records its result. Results persist from pass to pass, and a count of undecided
 * moves tells whether another pass is needed. Each time the heuristic pass ends, its heuristics
 * may be relaxed and the pass repeated before the exact one. The quick test proves a root move by
 * answering every Black reply from the registers or by a short mate.
 */
#include "search/find_mate_root.h"

#include "search/root_results.h"
#include "search/root_solve_loop.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/side_move_generation.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "problem/heuristic_snapshot.h"
#include "problem/run_options.h"
#include "problem/solve_bookkeeping.h"
#include "register/register_cleanup.h"
#include "register/temporary_chessboard_register.h"
#include "search/find_mate.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"
#include "search/node_control.h"
#include "search/register_shortcut.h"
#include "search/relaxation.h"
#include "search/root_entry.h"
#include "search/root_move_analysis.h"
#include "search/root_one_colour_trial.h"
#include "search/short_mate_register.h"
#include "search/solve_problem_root.h"

namespace {

constexpr int kRootRoom = MAX_MOVES + 32;

// Root results of a move besides 1 and 0.
constexpr std::int8_t kUndecided = -1;
// As a signed byte 254 becomes -2, so an illegal move is negative like an undecided one yet still
// distinct from -1. Code that tests only for a negative result would confuse the two.
constexpr std::int8_t kIllegal = static_cast<std::int8_t>(254);

// One reply of the quick test, answered by the registers or a short mate.
bool IsReplyAnsweredQuickly(TChessboard* grandchild) {
  // The answers are tried from register lookups to direct mate searches, and the first success
  // ends the test. False means only that nothing here proved the mate, not that the reply refutes.
  const std::uint16_t plies = grandchild->m_usPliesLeft;
  const TSearchStatePlain& st = StateOf(grandchild);
  const bool extra = st.m_Counters.m_ucQuickerMateNesting != 0 && st.m_Counters.m_usQuickerMateRegisterMoves != 0;
  const bool analysing = IsPositionAnalysis(grandchild);
  // With two plies or fewer the registers are asked only while the quicker-mate state holds
  // register moves, as the short mate tests below cover that depth. Outside position analysis the
  // root must also be deeper than the shallow limit.
  if ((plies > 2 || extra) && (analysing || grandchild->m_usRootPlies > short_mate_register::kShallowRootPlies) &&
      ProblemOf(grandchild) != nullptr && FindTemporaryRegister(ProblemOf(grandchild)) != nullptr &&
      short_mate_register::MayLookUp(grandchild)) {
    if (short_mate_register::ProbeMainTable(grandchild, plies) == REGISTER_MATE) return true;
    TMove move{};
    FindMatingMoveViaRegisters(grandchild, &move);
    // The move starts zeroed, so a move still lacking a from or to square means that no mate was
    // found.
    if (move.m_ucFrom != 0 && move.m_ucTo != 0) return true;
  }
  if (IsWhiteMateInOne(grandchild)) return true;
  // With one ply left only the mate in one was possible, and it has just failed.
  if (plies < 2) return false;
  if (plies > 3) {
    // The mate in two is tried on a copy cut to 3 plies, so the grandchild keeps its own ply count
    // for the mate in three. With 5 plies left, the copy runs with 3 and the longer test then sees
    // 5. With 2 or 3 plies no copy is needed.
    TChessboard copy = *grandchild;
    copy.m_usPliesLeft = 3;
    if (IsWhiteMateInTwo(&copy)) return true;
    return IsWhiteMateInThree(grandchild);
  }
  return IsWhiteMateInTwo(grandchild);
}

}  // namespace

// One reply without a quick answer is enough for false, so false leaves the move open and must not
// be taken as a refutation.
bool IsRootMoveProvenQuickly(TChessboard* child) {
  TMove replies[kRootRoom];
  const int count = GenerateBlackSideMovesWithPass(child, replies);
  return EveryListedBlackReplyPasses(child, replies, count, IsReplyAnsweredQuickly);
}

namespace {

void CountProgress(TChessProblem* problem) {
  if (problem != nullptr) UpdateProgressPercent(problem);
}

}  // namespace

void SetExpectedPassCount(TChessProblem* problem, const TChessboard* board) {
  if (problem == nullptr) return;
  const TRelaxationSteps relax = TRelaxation::CountSteps(board);
  // Time-dependent relaxations are left out here because they may not happen; the solve adds one
  // to the total when such a step is taken. For example, 3 steps of which 1 is time-dependent,
  // with the exact pass on and heuristics set, give 3 + 1 + 1 - 1 = 4.
  const int passes = relax.m_nSteps + (StateOf(board).m_Heuristics->m_bRunPass2 ? 1 : 0) +
                     (board->m_uiSpecialHeuristics != 0 ? 1 : 0) - relax.m_nTimeDependent;
  // The clamp keeps a negative sum from turning into a huge unsigned total.
  problem->m_nProgressTotal.store(static_cast<std::uint64_t>(std::max(passes, 0)), std::memory_order_relaxed);
}

// Returns the entry's result if preparation ended the solve, otherwise whether a key was found.
// After the trial has started, every exit must go through finish or leave, which end it and record
// whether the root was cut short.
template <bool LogMoves>
std::int8_t RunRootSolve(TChessboard* board, const TRootSolveOptions& options, TMoveList* solutions) {
  const TRootRequest& entry = options.m_Entry;
  const int plies = entry.m_nPlies;
  const std::uint8_t startMode = entry.m_ucStartMode;
  TSearchStatePlain& st = StateOf(board);
  TChessProblem* problem = ProblemOf(board);
  TSolveControl* control = SolveControlOf(board);
  const bool analysing = IsPositionAnalysis(board);
  // A board with fewer plies left than its root was started with is a nested solve, which must not
  // overwrite the cut flag or record solved positions.
  const bool trueRoot = board->m_usPliesLeft == board->m_usRootPlies;

  // Step 1: the entry prepares the root moves or ends the solve.
  TMove list[kRootRoom];
  const TPreparedRoot prepared = PrepareRoot(board, entry, solutions, list);
  if (prepared.m_bEnded) return prepared.m_cResult;
  const int count = prepared.m_nCount;
  TAggregatedTemporaryChessboardRegister* reg = prepared.m_pRegister;
  TRelaxation relaxation(board);

  // Step 2: the passes' set-up.
  std::vector<std::int8_t> results(static_cast<std::size_t>(count), kUndecided);
  // Starts at the full count so that the check before the first pass does not end a solve that
  // still has moves to search.
  int undecided = count;
  std::int8_t overall = ROOT_NO_KEY;
  // The start mode is honoured only when the entry cleared at the start; otherwise the solve
  // begins with the quick pass, mode 0.
  const int firstMode = prepared.m_bClearedAtStart ? startMode : 0;
  TOneColourTrial trial;
  StartOneColourTrial(board, analysing, trial);
  if (entry.m_bFreshRegister && problem != nullptr) {
    // The positions kept from an earlier pass are known mates: they survive
    // the reset, in a register sized before they go in.
    const TProblemSolveState* solve = FindSolveState(problem);
    if (reg == nullptr && solve != nullptr && !solve->m_setKeptPositions.empty()) reg = &GetTemporaryRegister(problem);
    if (reg != nullptr) {
      // The order matters: clearing after the restore would lose the kept positions.
      reg->Clear(0, true);
      SizeTemporaryRegister(problem, board, reg);
    }
    RestorePositionsToTempRegister(problem, board);
  }
  st.m_Line.m_ucPlyMoveCount[plies] = static_cast<std::uint8_t>(count);
  st.m_Line.m_pPlyMoveList[plies] = list;
  if (problem != nullptr && !analysing) problem->m_nProgressFactor = static_cast<std::uint8_t>(count);
  // Without special heuristics a heuristic pass has nothing to apply, so a board already in search
  // mode 2 goes straight to the exact pass.
  int mode = firstMode == 1 && board->m_uiSpecialHeuristics == 0 && board->m_ucSearchMode == 2 ? 2 : firstMode;

  // Whether a root move was left undecided (a stop, a pass skipped), read
  // by the solve from what the loop did; written by the true root only.
  const auto recordCut = [&](bool cut) {
    if (trueRoot && control != nullptr) control->m_bRootCut.store(cut ? 1 : 0);
  };
  auto finish = [&]() {
    // Results of 0, 1 and illegal count as settled. For instance 0, 1, -2 is a complete root,
    // while 0, -1 is recorded as cut.
    recordCut(
        std::any_of(results.begin(), results.end(), [](std::int8_t r) { return r != 0 && r != 1 && r != kIllegal; }));
    EndOneColourTrial(board, trial);
    if (board->m_ucSearchMode > 2) board->m_ucSearchMode = 2;
    if (options.m_bReportEnd && problem != nullptr && problem->m_pfnFoundText != nullptr)
      problem->m_pfnFoundText(problem, count > 0 ? list[0] : TMove{}, nullptr);
    return overall;
  };
  // A solution ends the solve early: the board is put back first.
  auto leave = [&]() {
    // Moves not reached after a sufficient solution are skipped on purpose, so the root does not
    // count as cut.
    recordCut(false);
    EndOneColourTrial(board, trial);
    if (board->m_ucSearchMode > 2) board->m_ucSearchMode = 2;
    return overall;
  };
  if (options.m_bTrialOnly && !trial.m_bActive) return finish();

  // Step 3: the passes, quick, with heuristics (again after each
  // relaxation) and without them.
  for (;;) {
    // A solve started in mode 2 passes over the heuristic pass: after the quick pass the mode
    // steps from 0 to 1 and is raised to 2 here.
    if (startMode == 2 && mode == 1) mode = 2;
    board->m_ucSearchMode = static_cast<std::uint8_t>(mode);
    if (mode == 2) {
      // The trial lasts until the first pass without heuristics.
      if (options.m_bTrialOnly) break;
      if (options.m_bStopBeforeFreePass &&
          !(board->m_uiSpecialHeuristics & (SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED)))
        break;
      EndOneColourTrial(board, trial);
      if (board->m_uiSpecialHeuristics != 0) {
        // The doubtful results of these heuristics are of no use without them.
        if (reg != nullptr) RemoveDoubtful(reg, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);
        // More work with heuristics pays off when all solutions are asked for, or when a solution
        // list was given and is still empty.
        const bool wantMore = problem != nullptr && ((problem->m_nModeBits & MODE_GOAL_MASK) == MODE_ALL_SOLUTIONS ||
                                                     (solutions != nullptr && solutions->Empty()));
        if (plies > 1 && wantMore) {
          // Set back to 1 so that a successful relaxation repeats the heuristic pass; when nothing
          // is left to relax, the mode returns to 2 and the exact pass follows. This is what ends
          // the cycle.
          mode = 1;
          const TRelaxStep step = relaxation.TryRelax();
          if (step == TRelaxStep::Nothing) {
            mode = 2;
          } else {
            if (step == TRelaxStep::RelaxedByTime) problem->m_nProgressTotal.fetch_add(1, std::memory_order_relaxed);
            st.m_Root.m_uPassHeuristics = board->m_uiSpecialHeuristics;
          }
        } else {
          ClearHeuristicsForExactSearch(board);
        }
        board->m_ucSearchMode = static_cast<std::uint8_t>(mode);
      }
      if (mode == 2 && !st.m_Heuristics->m_bRunPass2) break;
    }
    // The pass relies on the doubtful results of its heuristics: no clean-up
    // may drop them meanwhile.
    if (reg != nullptr && board->m_uiSpecialHeuristics != 0)
      PinDoubtfulSubRegister(reg, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);
    // The count comes from the pass before: if it left no move undecided, a further pass could add
    // nothing.
    if (undecided == 0) break;
    // The quick pass does not reset the count, since it may leave moves unproven without counting
    // them. With 20 moves it stays at 20 or more unless the poll changes it, while later passes
    // count from 0.
    if (mode != 0) undecided = 0;

    bool stopped = false;
    bool interrupted = false;
    // The index has no step in the loop header: each branch advances it itself, except for an
    // interrupted move, which must be polled and analysed again at the same index.
    for (int k = 0; k < count;) {
      const TNodePoll poll = PollBeforeMove(board, static_cast<std::uint16_t>(plies), list, count, k, interrupted,
                                            NODE_PAUSE_STEP_MS, results.data(), &undecided);
      interrupted = false;
      if (poll != TNodePoll::GoOn) {
        stopped = true;
        break;
      }
      const TMove move = list[k];
      const bool decided = results[k] == 0 || results[k] == 1;
      const TRootMoveAnalysis analysis = AnalyseRootMove<LogMoves>(board, TRootKind::Serial, move, k, decided, &trial);
      switch (analysis.m_Outcome) {
        case TRootMoveOutcome::Interrupted:
          // Never recorded: searched again once the poll has served it.
          interrupted = true;
          continue;
        case TRootMoveOutcome::Rejected:
          // The result stays as it was, and the count makes sure that a later pass comes back to
          // the move.
          ++undecided;
          CountProgress(problem);
          ++k;
          continue;
        case TRootMoveOutcome::Unproven:
          ++k;
          continue;
        case TRootMoveOutcome::Illegal:
          results[k] = kIllegal;
          [[fallthrough]];
        case TRootMoveOutcome::Decided:
          if (mode != 0) CountProgress(problem);
          ++k;
          continue;
        case TRootMoveOutcome::Key:
        case TRootMoveOutcome::Searched:
          break;
      }
      // A key outcome stands for itself; the numeric result is read only for a searched move.
      const std::int8_t result =
          analysis.m_Outcome == TRootMoveOutcome::Key ? ROOT_KEY_FOUND : static_cast<std::int8_t>(analysis.m_Result);
      results[k] = result;
      if (result == ROOT_KEY_FOUND) {
        overall = ROOT_KEY_FOUND;
        // The quick pass proves keys from what is known already: no cost to record.
        if (mode != 0 && trueRoot) RecordSolvedMoveBoard(problem, board);
        // The check keeps a key that is already listed from being added and reported twice.
        // Without a solution list only the overall result tells of the key.
        if (solutions != nullptr && !solutions->Contains(move)) {
          solutions->Add(move);
          if (IsFirstSolutionMode(problem)) return leave();
          if (problem != nullptr && problem->m_bStopRelaxOnFirstSolution) SetFirstSolutionFound(problem);
          ReportFoundMove(problem, board, move);
          // Asked after the move was added, so the rule sees the list with this solution in it.
          if (StopRuleMet(problem, solutions)) return leave();
        }
      } else if (result < 0) {
        ++undecided;
      }
      if (solutions != nullptr && ReportEngineProgress(board)) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        st.m_Thread.m_ullLastProgressTick =
            static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
      }
      if (mode != 0) CountProgress(problem);
      ++k;
    }
    // A stop leaves before the request is cleared and before the next mode is chosen, so no
    // further pass starts.
    if (stopped) break;
    if (control != nullptr) control->ClearRequest();
    // The mode runs 0, 1, 2 and the step to 3 ends the solve. With relaxations it goes 1, 2, and
    // is set back to 1 at the top of the loop.
    if (++mode > 2) break;
  }
  return finish();
}

// The two instances: the root solve and its moves-log twin.
template std::int8_t RunRootSolve<false>(TChessboard*, const TRootSolveOptions&, TMoveList*);
template std::int8_t RunRootSolve<true>(TChessboard*, const TRootSolveOptions&, TMoveList*);

// Runs the moves-log instance and asks for the closing report; options not set here keep their
// defaults.
std::int8_t FindMateRoot(TChessboard* board, int plies, TMoveList* foundMoves, bool allowThreadRequest,
                         bool resetRegister) {
  TRootSolveOptions options;
  options.m_Entry.m_nPlies = plies;
  options.m_Entry.m_bAutoThreads = allowThreadRequest;
  options.m_Entry.m_bFreshRegister = resetRegister;
  options.m_bReportEnd = true;
  return RunRootSolve<true>(board, options, foundMoves);
}
