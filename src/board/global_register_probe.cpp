#include "board/global_register_probe.h"

#include "board/global_register_registry.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"

namespace {

// Below this many plies a node does not use a register it did not load.
constexpr int kMinPliesForNodeRegister = 11;
// Below this many plies a register read from disk is too slow to be worth it.
constexpr int kMinPliesForFileBackedRegister = 13;

void SetFlag(TChessboard* b) { b->m_usNodeFlags |= NF_GLOBAL_REGISTER; }
void ClearFlag(TChessboard* b) { b->m_usNodeFlags &= static_cast<std::uint16_t>(~NF_GLOBAL_REGISTER); }

bool Contains(const std::uint8_t* squares, int count, int limit, int square) {
  if (count > limit) count = limit;
  for (int i = 0; i < count; ++i)
    if (squares[i] == square) return true;
  return false;
}

// The move captured: the parent held a man on the to-square (en passant,
// whose to-square was empty, does not count here).
bool WasCapture(const TChessboard* b) {
  const TMove m = b->m_LastMove;
  return b->m_pParent != nullptr && m.m_ucFrom != m.m_ucTo && b->m_pParent->m_ucSquares[m.m_ucTo] != EMPTY;
}

// Step 6: without a register for the node, the flag tells whether one for the position's type is ready.
// Short lines never probe.
void FallbackLookup(TChessboard* b) {
  const int p = b->m_usPliesLeft;
  if (p < 3 || (p < 5 && b->m_ucFigureCounts[FC_WHITE_QUEENS] == 0)) {
    ClearFlag(b);
    return;
  }
  if (IsGlobalRegisterReadyForType(GetPosType(b)))
    SetFlag(b);
  else
    ClearFlag(b);
}

}  // namespace

void ProbeGlobalRegister(TChessboard* board) { MarkGlobalRegisterProbe(board, false); }

void MarkGlobalRegisterProbe(TChessboard* board, bool mainMode) {
  // Every step below ends in a cleared flag when no register can be had:
  // skip the blockade gate and the type codes.
  if (!CanAnyGlobalRegisterBeHad()) return ClearFlag(board);
  const TSearchStatePlain& state = board->m_pSearchContext->m_State.m_Plain;
  const int p = board->m_usPliesLeft;
  int men = 0;
  for (int i = 0; i < 10; ++i) men += board->m_ucFigureCounts[i];
  const bool isRoot = p == board->m_usRootPlies;
  const bool captured = WasCapture(board);
  const bool materialMove = captured || board->m_LastMove.PromotionKind() != 0;

  // Step 1: inside a quicker-mate probe that may use the register, any
  // register will do; elsewhere only one usable at this node, deep enough.
  const bool anyRegister =
      !mainMode && state.m_Counters.m_ucQuickerMateNesting != 0 && state.m_Counters.m_usQuickerMateRegisterMoves != 0;
  if (!anyRegister && p < kMinPliesForNodeRegister) return FallbackLookup(board);
  // Step 2: no precalculated data may be used
  if (EngineSettingsOf(board).m_uiMaxMemRatioForPrecalculatedData == 0) return FallbackLookup(board);
  // Step 3: bare kings have no register to probe.
  if (men == 0) return ClearFlag(board);
  // Step 4: more men than a material class holds need the blockade gate.
  if (men > 5) {
    const bool gate =
        (board->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE) != 0 ||
        ((isRoot || materialMove) && (BlockedPositionHooks(board).AreBlackPiecesBlockedWithoutWhiteQueen(board, 0) ||
                                      BlockedPositionHooks(board).AreBlackPiecesBlockedWithoutWhiteQueen(board, 1)));
    if (!gate) return FallbackLookup(board);
    if (!isRoot) {
      if (board->m_ucFigureCounts[FC_WHITE_QUEENS] == 0) return ClearFlag(board);
      const int to = board->m_LastMove.m_ucTo;
      if (captured && Contains(state.m_Root.m_ucPosTypeMenSquares, state.m_Root.m_ucPosTypeMenCount, 64, to) &&
          !Contains(state.m_Root.m_ucBlockedPawnSquares, state.m_Root.m_ucBlockedPawnCount, 64, to))
        return ClearFlag(board);
    }
  }
  // Step 5: the register for the node; one read from a file only for long enough lines
  TGlobalRegister* reg = anyRegister ? GetGlobalRegister(board) : GetGlobalRegisterForNode(board);
  if (reg == nullptr) return FallbackLookup(board);
  if (anyRegister) {
    SetFlag(board);
  } else {
    const CRandomAccessPackedBufferBase* packed = reg->GetPackedBuffer();
    const bool fromFile = reg->IsFileBacked() || (packed != nullptr && packed->IsFileBacked());
    if (p < kMinPliesForFileBackedRegister && fromFile)
      ClearFlag(board);
    else
      SetFlag(board);
  }
  TouchGlobalRegister(reg, false);
}
