#pragma once
// TForcedMateState: what the forced-mate search keeps in a thread's search
// state across its passes. It lives in the context's forced-mate slot, so a
// worker clone copies it with the rest of the state; zeroed bytes are its
// initial values.

#include <cstdint>

#include "board/layer_state_slot.h"
#include "board/search_context.h"

// The forced-mate cycle's parameters (start level, the word its initial
// pass returns to) are heuristic parameters: the heuristic choice sets them
// and the relaxation reads them (heuristics/common/heuristic_parameters.h).
struct TForcedMateState {
  std::uint8_t m_ucReserved;
};
static_assert(kFitsLayerStateSlot<TForcedMateState, TForcedMateSlot>,
              "TForcedMateState fills the forced-mate slot exactly: set FORCED_MATE_SLOT_BYTES to its size");

inline TForcedMateState& ForcedMateState(TSearchStatePlain& state) {
  return LayerRecord<TForcedMateState>(state.m_LayerSlots.m_ForcedMate);
}
inline const TForcedMateState& ForcedMateState(const TSearchStatePlain& state) {
  return LayerRecord<TForcedMateState>(state.m_LayerSlots.m_ForcedMate);
}
