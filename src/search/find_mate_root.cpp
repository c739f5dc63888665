#include "search/find_mate_root.h"

#include <algorithm>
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
#include "predicates/generic_node_predicates.h"
#include "predicates/move_weighing.h"
#include "problem/chess_problem.h"
#include "problem/heuristic_snapshot.h"
#include "problem/run_options.h"
#include "register/register_cleanup.h"
#include "search/candidate_checks.h"
#include "search/find_mate.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"
#include "search/move_ordering.h"
#include "search/node_control.h"
#include "search/queen_line_probe.h"
#include "search/register_shortcut.h"
#include "search/root_one_colour_trial.h"
#include "search/short_mate_register.h"
#include "search/single_queen_mate_search.h"

namespace {

constexpr int kRootRoom = MAX_MOVES + 32;

// Root results of a move besides 1 and 0.
constexpr std::int8_t kUndecided = -1;
constexpr std::int8_t kIllegal = static_cast<std::int8_t>(254);

TSearchStatePlain& StateOf(const TChessboard* b) { return b->m_pSearchContext->m_State.m_Plain; }

int GenerateRootMoves(const TChessboard* b, TMove* list) {
  if (b->m_cWhiteKingChecker != CHECKER_NONE) return GenerateWhiteEvasions(b, list);
  int count = 0;
  for (int square = 0; square < 64; ++square)
    if (IsWhite(b->m_ucSquares[square])) count += GenerateWhiteFigureMoves(b, square, list + count);
  return count;
}

// TODO(root solve driver): PrepareRootMoves, which also chooses the SH_
// word and may prove moves at once. Until it exists the list stays the
// legal moves in generator order and nothing is proven.
int PrepareRootMoves(TChessboard* board, TMove* list, int count) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = ChildSlotOf(board);
    *child = *board;
    child->m_pParent = board;
    TMove move = list[i];
    if (MakeWhiteMove(child, move) != MAKE_MOVE_REFUSED) list[kept++] = list[i];
  }
  return kept;
}

// Slots by the depth of the problem's solve: the register is sized before
// any search, keeping what it holds.
void SizeTemporaryRegister(const TChessProblem* problem, const TChessboard* board,
                           TAggregatedTemporaryChessboardRegister* reg) {
  const TChessboard* start = problem->m_pStartBoard != nullptr ? problem->m_pStartBoard : board;
  reg->SetSlotCount(CopiedRegisterSlotCount(start->m_usRootPlies, problem->m_Settings.m_ullTempRegMemLimitMB));
}

bool StopRuleMet(const TChessProblem* problem, const TMoveList* found) {
  if (problem == nullptr || found == nullptr) return false;
  const std::size_t n = found->Size();
  const std::uint32_t options = problem->m_nRunOptions;
  return ((options & RO_STOPONDUAL) && n >= 2) || ((options & RO_STOPON3SOL) && n >= 3) ||
         ((options & RO_STOPON4SOL) && n >= 4);
}

bool IsFirstSolutionMode(const TChessProblem* problem) {
  return problem != nullptr && (problem->m_nModeBits & MODE_GOAL_MASK) != MODE_ALL_SOLUTIONS;
}

void ReportFoundMove(TChessProblem* problem, const TChessboard* board, TMove move) {
  if (problem == nullptr || problem->m_pfnFoundText == nullptr) return;
  char text[MOVE_TEXT_SIZE];
  const TFigureCode captured = board->m_ucSquares[move.m_ucTo];
  Move2String(move, text, board->m_ucSquares[move.m_ucFrom], captured != EMPTY);
  problem->m_pfnFoundText(problem, move, text);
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

// The moves of the list that foundMoves already holds leave the list (with
// their result bytes).
void RemoveFoundMoves(TMove* list, int& count, const TMoveList* found) {
  if (found == nullptr) return;
  count =
      static_cast<int>(std::remove_if(list, list + count, [&](const TMove& m) { return found->Contains(m); }) - list);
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

std::int8_t FindMateRoot(TChessboard* board, int plies, TMoveList* foundMoves, bool allowThreadRequest,
                         bool resetRegister) {
  TSearchStatePlain& st = StateOf(board);
  TChessProblem* problem = board->m_pProblem;
  TSolveControl* control = SolveControlOf(board);
  const bool analysing = IsPositionAnalysis(board);

  // Entry.
  if (board->m_usPliesLeft == board->m_usRootPlies) {
    if (!analysing) {
      ResetSolverState(board->m_pSearchContext->m_State, 0);
      st.m_cQueenLineSquare = -1;
    }
    st.m_pRootNode = board;
  }
  TAggregatedTemporaryChessboardRegister* reg = problem != nullptr ? FindTemporaryRegister(problem) : nullptr;
  if (resetRegister && reg != nullptr) reg->Clear(0, true);
  if (reg != nullptr) SizeTemporaryRegister(problem, board, reg);
  if (problem != nullptr) {
    problem->m_vPreferredFirstMoves.clear();
    problem->m_nRootWorkersDone = 0;
  }
  board->m_usPliesLeft = static_cast<std::uint16_t>(plies);
  board->m_ucSearchMode = 1;
  // A stop already set stays: the kernel refuses to overwrite it.
  if (control != nullptr) SetSearchStatus(control, SEARCH_RUN, TARGET_ALL_THREADS);
  st.m_shSlotId = 0;
  st.m_ucWorkersPerLevel = 1;
  MarkGlobalRegisterProbe(board, true);
  if (allowThreadRequest && plies > 12 && (board->m_usNodeFlags & NF_PARALLEL_THRESHOLD) && foundMoves != nullptr &&
      foundMoves->Size() > 3 && !(foundMoves->m_vMoves.front().m_ucPromotion & 0x40))
    return ROOT_ENTRY_THREAD_REQUEST;

  TMove list[kRootRoom];
  int count = GenerateRootMoves(board, list);

  if (plies > 3) {
    if (board->m_usPliesLeft != board->m_usRootPlies) {
      board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    } else {
      if (analysing) {
        std::uint32_t found = 0;
        std::uint8_t filterByte = 0;
        count = SearchHooks(board).ApplySpecialHeuristicsToWhiteMoves(board, static_cast<std::uint8_t>(count), list,
                                                                      &found, &filterByte);
      } else if (plies > 5) {
        count = PrepareRootMoves(board, list, count);
      } else {
        count = WeighAndSortWhiteMoves(board, static_cast<std::uint8_t>(count), list);
      }
      if (board->m_uiSpecialHeuristics == 0 && !allowThreadRequest) board->m_ucSearchMode = 2;
      if (problem != nullptr && (problem->m_nRequiredHeuristics & ~board->m_uiSpecialHeuristics) != 0)
        return ROOT_MISSING_HEURISTIC;
      if (TrySingleQueenMateSolutions(board, foundMoves)) {
        if (IsFirstSolutionMode(problem)) return ROOT_KEY_FOUND;
        RemoveFoundMoves(list, count, foundMoves);
      }
      // TODO(special-heuristic choice): the thread request of the marked
      // moves and RelaxKingEdgeHeuristics.
      if (st.m_bZugzwangTrianglesOn && MatchesZugzwangTrianglePattern(board, st.m_ZugzwangTriangles))
        MoveSuggestedMovesToFront(board, count, list);
      st.m_QueenLineKeyMove = TMove{};
      if (plies >= 21) {
        TMove key{};
        if (ProbeQueenLineThroughBlackRook(board, &key) && foundMoves != nullptr) {
          foundMoves->Add(st.m_QueenLineKeyMove.m_ucFrom != 0 ? st.m_QueenLineKeyMove : key);
          if (IsFirstSolutionMode(problem)) return ROOT_KEY_FOUND;
          if (problem->m_bStopRelaxOnFirstSolution) problem->m_bFirstSolutionFound = 1;
          ReportFoundMove(problem, board, foundMoves->m_vMoves.back());
          if (StopRuleMet(problem, foundMoves)) return ROOT_KEY_FOUND;
          RemoveFoundMoves(list, count, foundMoves);
        }
      }
    }
  }

  // Pass set-up.
  std::vector<std::int8_t> results(static_cast<std::size_t>(count), kUndecided);
  int undecided = count;
  std::int8_t overall = ROOT_NO_KEY;
  const int firstMode = resetRegister ? 1 : 0;
  TOneColourTrial trial;
  StartOneColourTrial(board, analysing, trial);
  if (resetRegister && problem != nullptr) {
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
  int mode = firstMode == 1 && board->m_uiSpecialHeuristics == 0 && board->m_ucSearchMode == 2 ? 2 : firstMode;

  auto finish = [&]() {
    EndOneColourTrial(board, trial);
    if (board->m_ucSearchMode > 2) board->m_ucSearchMode = 2;
    if (problem != nullptr && problem->m_pfnFoundText != nullptr)
      problem->m_pfnFoundText(problem, count > 0 ? list[0] : TMove{}, nullptr);
    return overall;
  };

  for (;;) {
    board->m_ucSearchMode = static_cast<std::uint8_t>(mode);
    if (mode == 2) {
      EndOneColourTrial(board, trial);
      // The doubtful results of these heuristics are of no use without them.
      if (reg != nullptr && board->m_uiSpecialHeuristics != 0)
        RemoveDoubtful(reg, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);
      // TODO(special-heuristic choice): TryRelaxSpecialHeuristics; with
      // nothing left to relax the pass runs without heuristics.
      board->m_uiSpecialHeuristics = 0;
      board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
      if (!st.m_bRunPass2) break;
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
      if (results[k] == 0 || results[k] == 1) {
        ++k;
        continue;
      }
      TChessboard* child = ChildSlotOf(board);
      *child = *board;
      child->m_pParent = board;
      TMove made = move;
      if (MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED) {
        results[k] = kIllegal;
        ++k;
        continue;
      }
      st.m_CurrentRootMove = move;
      st.m_ucPlyMoveIndex[plies] = static_cast<std::uint8_t>(k);
      st.m_ucPlyReportedMoveIndex[plies] = static_cast<std::uint8_t>(k);
      std::int8_t result;
      if (mode == 0) {
        if (plies < 2 || !IsRootMoveProvenQuickly(child)) {
          ++k;
          continue;
        }
        result = 1;
      } else {
        // TODO(forced-mate search): under SH_FINDFORCEDMATE the forced-mate
        // root answers; the generic Black half stands in for it.
        if (const std::uint32_t reason = RejectingHeuristicOfCandidate(board, child, made)) {
          st.m_iDecidingHeuristic = static_cast<std::int32_t>(reason);
          ++undecided;
          ++k;
          continue;
        }
        // TODO(sea-snake move generation): the sea-snake sort-indication test.
        result = static_cast<std::int8_t>(FindMateBlackToMove<0, false>(child));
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
      results[k] = result;
      if (result != 1) {
        if (result < 0) ++undecided;
        ++k;
        continue;
      }
      overall = ROOT_KEY_FOUND;
      if (foundMoves != nullptr && !foundMoves->Contains(move)) {
        foundMoves->Add(move);
        if (IsFirstSolutionMode(problem)) return finish();
        if (problem != nullptr && problem->m_bStopRelaxOnFirstSolution) problem->m_bFirstSolutionFound = 1;
        ReportFoundMove(problem, board, move);
        if (StopRuleMet(problem, foundMoves)) return finish();
      }
      ++k;
    }
    if (stopped) break;
    if (control != nullptr) ClearManualControlRequest(control);
    if (++mode > 2) break;
  }
  return finish();
}
