#include "search/root_move_analysis.h"

#include "board/heuristics_entry_calls.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "problem/solve_bookkeeping.h"
#include "search/candidate_checks.h"
#include "search/find_mate.h"
#include "search/find_mate_internals.h"
#include "search/find_mate_root.h"
#include "search/node_control.h"
#include "search/relaxation.h"
#include "search/root_key_verification.h"
#include "search/solve_problem_root.h"
#include "search/special_heuristics_word.h"

namespace {

// The forced-mate root takes a root move with more plies than this: the
// serial root leaves the short ones to the quick pass and the generic
// node, a worker (which has no quick pass) takes every move with a reply.
constexpr int ForcedMateMinPlies(TRootKind kind) { return kind == TRootKind::Serial ? 3 : 1; }

TRootMoveAnalysis Outcome(TRootMoveOutcome outcome, TNodeResult result = TNodeResult::NoMate) {
  return {outcome, result};
}

void MarkRootMove(TChessboard* board, TMove move, int k) {
  TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  const int plies = board->m_usPliesLeft;
  st.m_Root.m_CurrentRootMove = move;
  st.m_Line.m_ucPlyMoveIndex[plies] = static_cast<std::uint8_t>(k);
  st.m_Line.m_ucPlyReportedMoveIndex[plies] = static_cast<std::uint8_t>(k);
}

// A proven move is a key once no Black reply can have been left out: under
// the one-colour trial the Black half is searched first with the bishop
// back (the pass's heuristics kept), and a mate proven under any heuristic
// is searched again with every reply (root_key_verification.h).
template <bool LogMoves>
TRootMoveAnalysis ConfirmedKey(TChessboard* board, const TOneColourTrial* trial, TMove move) {
  const bool oneColour = trial != nullptr && trial->m_bActive;
  if (oneColour && !ConfirmKeyWithBlackBishop(board, *trial, move)) {
    if (IsSearchInterrupted(board)) return Outcome(TRootMoveOutcome::Interrupted);
    return Outcome(TRootMoveOutcome::Searched, TNodeResult::Doubtful);
  }
  if (!MayRestOnDroppedReplies(board, oneColour)) return Outcome(TRootMoveOutcome::Key);
  TChessboard real = oneColour ? trial->m_Saved : *board;
  real.m_usPliesLeft = board->m_usPliesLeft;
  const TKeyCheck check = VerifyRootKey<LogMoves>(real, move);
  if (check == TKeyCheck::Interrupted) return Outcome(TRootMoveOutcome::Interrupted);
  if (check == TKeyCheck::Confirmed) return Outcome(TRootMoveOutcome::Key);
  return Outcome(TRootMoveOutcome::Searched, CheckAsNodeResult(check));
}

// The forced-mate root on the move (through the forced-mate layer's
// table); the queen-and-bishop relaxation holds only for this search.
// Proven, not proven (the generic analysis follows), or cut short.
enum class TForcedMateRootAnswer : std::uint8_t { Proven, NotProven, Interrupted };

template <bool LogMoves>
TForcedMateRootAnswer TryForcedMateRoot(TChessboard* board, TMove move, int k) {
  MarkRootMove(board, move, k);
  const std::uint32_t word = board->m_uiSpecialHeuristics;
  const std::int32_t key = board->m_iHeuristicsKey;
  TRelaxation(board).RelaxEdgeForQueenAndBishop();
  const TForcedMateRootHooks& hooks = ForcedMateRootHooks(board);
  const std::uint8_t proven =
      LogMoves ? hooks.RunFindForcedMateRootLogged(board, move) : hooks.RunFindForcedMateRoot(board, move);
  board->m_uiSpecialHeuristics = word;
  board->m_iHeuristicsKey = key;
  // Cut short: whatever it answered is neither recorded nor reported.
  if (IsSearchInterrupted(board)) return TForcedMateRootAnswer::Interrupted;
  return proven != 0 ? TForcedMateRootAnswer::Proven : TForcedMateRootAnswer::NotProven;
}

}  // namespace

template <bool LogMoves>
TRootMoveAnalysis AnalyseRootMove(TChessboard* board, TRootKind kind, TMove move, int k, bool decided,
                                  const TOneColourTrial* trial) {
  const int plies = board->m_usPliesLeft;
  const std::uint8_t mode = board->m_ucSearchMode;
  const std::uint32_t word = board->m_uiSpecialHeuristics;
  TChessProblem* problem = ProblemOf(board);

  // Step 1: the forced-mate root and the zugzwang rule, in the passes with
  // or without heuristics. While the forced-mate search is in the word a
  // pass is its alone: a move it does not prove stays open for the next
  // pass, whose level is higher, until the relaxation gives it up and the
  // generic search takes over with the other heuristics.
  if (mode != 0 && (word & SH_FINDFORCEDMATE) && plies > ForcedMateMinPlies(kind)) {
    switch (TryForcedMateRoot<LogMoves>(board, move, k)) {
      case TForcedMateRootAnswer::Proven:
        return ConfirmedKey<LogMoves>(board, trial, move);
      case TForcedMateRootAnswer::Interrupted:
        return Outcome(TRootMoveOutcome::Interrupted);
      case TForcedMateRootAnswer::NotProven:
        return Outcome(TRootMoveOutcome::Rejected);
    }
  }
  if (mode != 0 && (word & SH_ZUGZWANG) && problem != nullptr && !HasRootMove(problem, move) &&
      !HasNullRootMove(problem))
    return Outcome(TRootMoveOutcome::Rejected);
  if (decided) return Outcome(TRootMoveOutcome::Decided);

  // Step 2: make the move.
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  TMove made = move;
  if (MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED) return Outcome(TRootMoveOutcome::Illegal);
  MarkRootMove(board, move, k);
  find_mate::LogMove<LogMoves>(child, move, true);

  // Step 3: the quick pass proves what the registers and short mates prove.
  if (mode == 0 && plies > 1) {
    if (!IsRootMoveProvenQuickly(child)) return Outcome(TRootMoveOutcome::Unproven);
    return ConfirmedKey<LogMoves>(board, trial, move);
  }

  // Step 4: the pre-search tests of the heuristics, then the Black half.
  if (const std::uint32_t reason = RejectingHeuristicOfCandidate(board, child, made)) {
    find_mate::SetDecidingHeuristic<LogMoves>(board, static_cast<std::int32_t>(reason));
    find_mate::LogResult<LogMoves>(child, TNodeResult::Doubtful);
    return Outcome(TRootMoveOutcome::Rejected);
  }
  // Under the sea snake only the moves the pattern names are searched; the
  // others stay open (never counted as refuted).
  if (child->m_uiSpecialHeuristics & SH_SEASNAKE) {
    ClearKeyFigureAndForcedMateHeuristics(child);
    if (!HeuristicsEntryOf(board).KeepsSeaSnakeRootMove(board, move)) {
      find_mate::LogResult<LogMoves>(child, TNodeResult::Doubtful);
      return Outcome(TRootMoveOutcome::Rejected);
    }
  }
  const TNodeResult result = FindMateRootMoveReplies<LogMoves>(child);
  // Cut short: never recorded, searched again once served.
  if (IsSearchInterrupted(board)) return Outcome(TRootMoveOutcome::Interrupted);
  if (result == TNodeResult::Mate) return ConfirmedKey<LogMoves>(board, trial, move);
  return Outcome(TRootMoveOutcome::Searched, result);
}

// The two instances: the roots and their moves-log twins.
template TRootMoveAnalysis AnalyseRootMove<false>(TChessboard*, TRootKind, TMove, int, bool, const TOneColourTrial*);
template TRootMoveAnalysis AnalyseRootMove<true>(TChessboard*, TRootKind, TMove, int, bool, const TOneColourTrial*);
