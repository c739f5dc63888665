#pragma once
// TForcedMateState: what the forced-mate search keeps in a thread's search
// state across its passes. It lives in the context's forced-mate slot, so a
// worker clone copies it with the rest of the state; zeroed bytes are its
// initial values.

#include <cstdint>

#include "board/layer_state_slot.h"
#include "board/search_context.h"

struct TForcedMateState {
  // The SH_ word the forced-mate initial pass returns to.
  std::uint32_t m_uForcedMateSavedHeuristics;
};
static_assert(kFitsLayerStateSlot<TForcedMateState>);

inline TForcedMateState& ForcedMateState(TSearchStatePlain& state) {
  return LayerRecord<TForcedMateState>(state.m_ForcedMateSlot);
}
inline const TForcedMateState& ForcedMateState(const TSearchStatePlain& state) {
  return LayerRecord<TForcedMateState>(state.m_ForcedMateSlot);
}
