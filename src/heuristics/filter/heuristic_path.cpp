#include "heuristics/filter/heuristic_path.h"

#include <algorithm>

#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/last_move_threat_grade.h"
#include "heuristics/common/register_reply_probe.h"
#include "heuristics/filter/heuristic_candidate_score.h"
#include "heuristics/filter/heuristic_king_predicates.h"
#include "heuristics/filter/heuristic_path_facts.h"
#include "heuristics/filter/heuristic_path_state.h"
#include "heuristics/filter/heuristic_rules.h"
#include "heuristics/filter/hint_moves.h"
#include "heuristics/filter/locked_king_shuttle.h"
#include "predicates/line_repetition.h"
#include "predicates/side_move_lists.h"

namespace {

// A stop for every thread, read without the lock and confirmed under it.
bool IsStoppedForEveryThread(const TChessboard* board) {
  TSolveControl* control = SolveControlOf(board);
  if (control == nullptr || !control->IsStoppedForAll()) return false;
  return control->ConfirmedStateFor(TARGET_ALL_THREADS) == TSolveState::Stop && control->Target() == TARGET_ALL_THREADS;
}

// Steps 6 and 7 of a candidate: a hint record or the expected move gives
// it a fixed byte.
bool FindHintByte(TFilterCall& call, const THeuristicCandidate& c, std::uint8_t& byte) {
  const THintAnswer answer = FindCandidateHint(call, c.C, c.m_Move);
  if (answer.m_Effect == THintEffect::None) return false;
  if (answer.m_Effect == THintEffect::Letters)
    byte = static_cast<std::uint8_t>(HEURISTIC_HINT + HintLetterMaximum(call.m_pBoard) + 1 - answer.m_iLetters);
  else
    byte = answer.m_Effect == THintEffect::Forbidden ? HEURISTIC_NOT_LOST : HEURISTIC_HINT;
  return true;
}

// Steps 2 to 9 for one candidate: its score byte. The kept count falls for
// a candidate make-move refuses.
std::uint8_t ScoreCandidate(TFilterCall& call, THeuristicFacts& f, int index, int& kept) {
  TChessboard* N = call.m_pBoard;
  THeuristicCandidate c;
  c.m_iIndex = index;
  // Step 3: the child.
  if (!MakeHeuristicCandidate(N, call.m_pMoves[index], c)) {
    --kept;
    return HEURISTIC_PRUNED;
  }
  // Step 4: a repetition of the line.
  if (call.m_bQuick && RepeatsEarlierPosition(c.C)) return HEURISTIC_REPETITION;
  // Step 5: what the precalculated data know of every reply.
  if (!IsOneColourPlayActive(N)) {
    const std::uint8_t known = ProbeGlobalRegisterAfterBlackMoves(c.C, 0);
    if (known == REPLY_PROBE_ESCAPES) return HEURISTIC_NOT_LOST;
    if (known == REPLY_PROBE_ALL_MATED) return HEURISTIC_LOST;
  }
  // Steps 6 and 7.
  std::uint8_t byte = 0;
  if (FindHintByte(call, c, byte)) return byte;
  // Step 8: the candidate's values and route counts.
  SetCandidateValues(c);
  SetCandidateRouteValues(N, f, c);
  // Step 9: the rule chain.
  ApplyHeuristicRuleChain(call, f, c);
  return StoreHeuristicScore(c.P, c.S, call.m_ucHintOffset, call.m_bTablebase, call.m_ucTablebaseBytes[index]);
}

}  // namespace

void ApplyHeuristicRuleChain(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c) {
  if (c.IsCapture()) ApplyHeuristicCaptureRules(call, f, c);
  ApplyThreatExchangeCheckRules(call, f, c);
  ApplyFigureMoveRules(call, f, c);
  ApplyPawnKingCommonRules(call, f, c);
  ApplyLoneQueenRules(call, f, c);
  ApplyBlackPawnRaceRules(call, f, c);
  ApplyMaterialListRules(call, f, c);
  ApplyPawnCensusAndShuttleRules(call, f, c);
  ApplyPawnRaceClosingRules(call, f, c);
  ApplyNoMovePrecalcRule(call, f, c);
}

bool MakeHeuristicCandidate(TChessboard* N, TMove move, THeuristicCandidate& c) {
  c.m_Move = move;
  c.m_Move.m_ucPromotion &= MOVE_PROMOTION_MASK;
  c.m_iFrom = c.m_Move.m_ucFrom;
  c.m_iTo = c.m_Move.m_ucTo;
  c.chMovedFigure = N->m_ucSquares[c.m_iFrom];
  const TFigureCode onTo = c.m_Move.IsNull() ? EMPTY : N->m_ucSquares[c.m_iTo];
  c.chCaptured = IsBlack(onTo) ? onTo : EMPTY;
  c.C = CopyIntoChildSlot(N);
  return c.C != nullptr && MakeWhiteMove(c.C, c.m_Move) != MAKE_MOVE_REFUSED;
}

void SetCandidateValues(THeuristicCandidate& c) {
  c.nThreatGrade = GradeLastWhiteMoveThreat(c.C, true);
  c.chQueenPromotion = c.m_Move.PromotionKind() == KIND_QUEEN ? -1 : 0;
  c.S = c.chQueenPromotion;
}

THeuristicPathExit RunHeuristicPath(TFilterCall& call) {
  TChessboard* board = call.m_pBoard;
  if (call.m_cLockedPosition < 0) call.m_cLockedPosition = IsLockedPawnPositionWithKingShuttle(board) ? 1 : 0;
  HeuristicParameters(StateOf(board)).m_Filter.m_bEvaluationPath = 0;
  THeuristicFacts f;
  ComputeHeuristicFacts(call, f);
  int kept = call.m_iCount;
  for (int i = 0; i < call.m_iCount; ++i) {
    if (IsStoppedForEveryThread(board)) return {true, call.m_iCount};
    call.m_pMoves[i].m_ucExtra = ScoreCandidate(call, f, i, kept);
    // A blockade rule may ask once for every candidate to be scored anew.
    if (f.m_bRestartWanted && !f.bLoopRestarted) {
      f.m_bRestartWanted = false;
      f.bLoopRestarted = true;
      kept = call.m_iCount;
      i = -1;
    }
  }
  OrderHeuristicList(call);
  return {false, kept};
}
