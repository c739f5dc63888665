#pragma once
// TLayerStateSlot: room in the search state for a record that a layer above
// the kernel owns (the heuristic parameters, the forced-mate state). The
// kernel knows only the bytes: it zeroes them with the rest of the state and
// copies them with it, so a worker clone still takes the state in one copy.
// The owning layer defines the record and its one accessor (LayerRecord).

#include <cstddef>
#include <new>
#include <type_traits>

inline constexpr std::size_t LAYER_STATE_SLOT_BYTES = 64;

struct TLayerStateSlot {
  alignas(8) std::byte m_Bytes[LAYER_STATE_SLOT_BYTES];
};

// A record fits a slot when it is a plain record (copied as bytes, valid
// when zeroed) no larger and no more aligned than the slot.
template <class TRecord>
inline constexpr bool kFitsLayerStateSlot =
    std::is_trivially_copyable_v<TRecord>&& std::is_trivially_default_constructible_v<TRecord> &&
    sizeof(TRecord) <= LAYER_STATE_SLOT_BYTES && alignof(TRecord) <= alignof(TLayerStateSlot);

// The record in the slot. The slot's bytes provide its storage: a plain
// record lives there as soon as the bytes do, so the view is a plain load.
template <class TRecord>
TRecord& LayerRecord(TLayerStateSlot& slot) {
  static_assert(kFitsLayerStateSlot<TRecord>);
  return *std::launder(reinterpret_cast<TRecord*>(slot.m_Bytes));
}
template <class TRecord>
const TRecord& LayerRecord(const TLayerStateSlot& slot) {
  static_assert(kFitsLayerStateSlot<TRecord>);
  return *std::launder(reinterpret_cast<const TRecord*>(slot.m_Bytes));
}
