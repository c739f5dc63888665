#include "heuristics/filter/white_candidate_filter.h"

#include <algorithm>
#include <exception>

#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/filter/endgame_classes.h"
#include "heuristics/filter/entry_probes.h"
#include "heuristics/filter/evaluation_path.h"
#include "heuristics/filter/few_men_classification.h"
#include "heuristics/filter/filter_call.h"
#include "heuristics/filter/heuristic_path.h"
#include "heuristics/filter/node_facts.h"
#include "heuristics/filter/path_decision.h"

namespace {

constexpr int SKIP_FROM = 25;

// The nesting counter, the published candidate list and the board are as
// the call found them on every way out, an exception included; on a normal
// exit the board keeps what the filter sets for the rest of the line (its
// SH_ word and key, its flag words and its kept-blocked list).
class TFilterCallGuard {
 public:
  explicit TFilterCallGuard(TChessboard* board)
      : m_pBoard(board), m_Saved(*board), m_iExceptions(std::uncaught_exceptions()) {
    TSearchStatePlain& st = StateOf(board);
    m_ucStoredCount = st.m_HeuristicLine.m_StoredWhiteMoves->m_ucStoredWhiteMoveCount;
    m_pStoredMoves = st.m_HeuristicLine.m_StoredWhiteMoves->m_pStoredWhiteMoves;
    m_pStoredOwner = st.m_HeuristicLine.m_StoredWhiteMoves->m_pStoredWhiteMovesOwner;
    ++st.m_Counters.m_ucCandidateFilterNesting;
  }
  ~TFilterCallGuard() {
    TSearchStatePlain& st = StateOf(m_pBoard);
    --st.m_Counters.m_ucCandidateFilterNesting;
    TStoredWhiteMoves& stored = WritableStoredWhiteMoves(st);
    stored.m_ucStoredWhiteMoveCount = m_ucStoredCount;
    stored.m_pStoredWhiteMoves = m_pStoredMoves;
    stored.m_pStoredWhiteMovesOwner = m_pStoredOwner;
    if (std::uncaught_exceptions() > m_iExceptions) {
      *m_pBoard = m_Saved;
      return;
    }
    TChessboard kept = m_Saved;
    kept.m_uiSpecialHeuristics = m_pBoard->m_uiSpecialHeuristics;
    kept.m_iHeuristicsKey = m_pBoard->m_iHeuristicsKey;
    kept.m_usNodeFlags = m_pBoard->m_usNodeFlags;
    kept.m_usStateFlags = m_pBoard->m_usStateFlags;
    std::copy(std::begin(m_pBoard->m_ucKeptBlockedSquares), std::end(m_pBoard->m_ucKeptBlockedSquares),
              kept.m_ucKeptBlockedSquares);
    // The rook sweep may fill the first rook slot of invalid lists.
    kept.m_ucWhiteRooks[0] = m_pBoard->m_ucWhiteRooks[0];
    *m_pBoard = kept;
  }
  TFilterCallGuard(const TFilterCallGuard&) = delete;
  TFilterCallGuard& operator=(const TFilterCallGuard&) = delete;

 private:
  TChessboard* m_pBoard;
  TChessboard m_Saved;
  int m_iExceptions;
  std::uint8_t m_ucStoredCount = 0;
  TMove* m_pStoredMoves = nullptr;
  const TChessboard* m_pStoredOwner = nullptr;
};

}  // namespace

int SkipWorstWhiteMoves(const TChessboard* board, int kept) {
  if (!(board->m_uiSpecialHeuristics & SH_SKIPWORSTWHITEMOVES) || kept < SKIP_FROM) return kept;
  return std::max(SKIP_FROM, 4 * kept / 5);
}

int ApplySpecialHeuristicsToWhiteMoves(TChessboard* board, int count, TMove* moves, int* mateMoveCount,
                                       std::uint8_t* markedCount, std::uint8_t heuristicPathHint,
                                       std::uint8_t* dontLetUnblockSwitched) {
  // Phase 1: the entry.
  *mateMoveCount = 0;
  *markedCount = 0;
  const TFilterCallGuard guard(board);
  TFilterCall call;
  call.m_pBoard = board;
  call.m_iCount = std::clamp(count, 0, FILTER_MAX_CANDIDATES);
  call.m_pMoves = moves;
  call.m_bHeuristicPathHint = heuristicPathHint != 0;
  // Phases 2 and 3: the promoted queen, the registers and the tablebase; a
  // tablebase answer that names mates ends the call as an order only.
  KeepPromotedQueen(board);
  if (ProbeRegisterAndTablebase(call)) return call.m_iCount;
  // Phases 4 to 6: the facts before the decision.
  ClassifyFewMenAfterCapture(board);
  ComputeNodeFacts(call);
  if (call.m_bUnblockSwitched && dontLetUnblockSwitched != nullptr) *dontLetUnblockSwitched = 1;
  ClassifyEndgame(call);
  // Phases 7 and 8: the path.
  if (DecideFilterPath(call) == TFilterPath::Evaluation) {
    const TEvaluationPathExit exit = RunEvaluationPath(call);
    *markedCount = call.m_ucMarked;
    if (!exit.m_bToHeuristicPath) return SkipWorstWhiteMoves(board, exit.m_iKept);
  }
  const THeuristicPathExit exit = RunHeuristicPath(call);
  if (exit.m_bStopped) return call.m_iCount;
  return SkipWorstWhiteMoves(board, exit.m_iKept);
}
