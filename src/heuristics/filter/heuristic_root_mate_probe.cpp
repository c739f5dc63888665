#include "heuristics/filter/heuristic_root_mate_probe.h"

#include "board/global_register.h"
#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "board/random_access_packed_buffer.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/filter/root_mate_probe.h"
#include "predicates/blocked_positions.h"

namespace {

constexpr int REGISTER_FROM_PLIES = 11;
constexpr int FILE_DATA_BELOW_PLIES = 13;

// Step 7: a position cache held in memory answers the node.
TRootProbeDecision DecideByPositionCache(const TChessboard* board) {
  const int plies = board->m_usPliesLeft;
  if (plies < 3 || (plies < 5 && board->m_ucFigureCounts[FC_WHITE_QUEENS] == 0)) return TRootProbeDecision::Run;
  return IsGlobalRegisterReadyForType(GetPosType(board)) ? TRootProbeDecision::DataCovers : TRootProbeDecision::Run;
}

}  // namespace

TRootProbeDecision DecideRootMateProbe(const TChessboard* board) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  // Steps 1 to 3: no Black pawn, one White figure, the root outside the
  // root preparation (whose own filter call is nested in it).
  if (fc[FC_BLACK_PAWNS] != 0) return TRootProbeDecision::NotAsked;
  if (fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS] != 1)
    return TRootProbeDecision::NotAsked;
  if (board->m_usPliesLeft != board->m_usRootPlies || StateOf(board).m_Counters.m_ucCandidateFilterNesting != 1)
    return TRootProbeDecision::NotAsked;
  // Step 4: too few plies, or no memory for the data: the position cache.
  const int plies = board->m_usPliesLeft;
  if (plies < REGISTER_FROM_PLIES || EngineSettingsOf(board).m_uiMaxMemRatioForPrecalculatedData == 0)
    return DecideByPositionCache(board);
  // Step 5: many men only for positions the data are made for.
  const int men = fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS] +
                  fc[FC_WHITE_PAWNS] + fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] +
                  fc[FC_BLACK_KNIGHTS];
  if (men >= 6 && !(board->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE)) {
    TChessboard copy = *board;
    if (!AreBlackPiecesBlockedWithoutWhiteQueen(&copy, false) && !AreBlackPiecesBlockedWithoutWhiteQueen(&copy, true))
      return DecideByPositionCache(board);
  }
  // Step 6: the node's register.
  TGlobalRegister* reg = GetGlobalRegisterForNode(board);
  if (reg == nullptr) return DecideByPositionCache(board);
  // A packed buffer counts as ready once it is there: the loader attaches
  // it to the register only after it has filled it, and nothing else tells
  // a ready buffer from one still being read.
  const bool slow = reg->IsFileBacked() || reg->GetPackedBuffer() != nullptr;
  TouchGlobalRegister(reg, false);
  return slow && plies < FILE_DATA_BELOW_PLIES ? TRootProbeDecision::Run : TRootProbeDecision::DataCovers;
}

void ConsiderRootMateProbe(TChessboard* board, THeuristicFacts& f) {
  switch (DecideRootMateProbe(board)) {
    case TRootProbeDecision::NotAsked:
      return;
    case TRootProbeDecision::DataCovers:
      board->m_usNodeFlags |= NF_GLOBAL_REGISTER;
      return;
    case TRootProbeDecision::Run:
      f.bMateProbeFound = RunRootMateProbe(board, &f.m_FirstProbeMove);
      return;
  }
}
