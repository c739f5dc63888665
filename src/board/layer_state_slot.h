#pragma once
// TLayerStateSlot: room in the search state for a record that a layer above
// the kernel owns and only that layer reads (the heuristic parameters, the
// forced-mate state). The kernel knows only the bytes: it zeroes them with
// the rest of the state and copies them with it, so a worker clone still
// takes the state in one copy. Each slot is as large as its record: the
// owning layer defines the record, asserts beside it that its size is the
// slot's (a record that grows says so there, and its slot grows with it),
// and gives its one accessor (LayerRecord).

#include <cstddef>
#include <new>
#include <type_traits>

template <std::size_t Bytes>
struct TLayerStateSlot {
  static constexpr std::size_t kBytes = Bytes;
  alignas(8) std::byte m_Bytes[Bytes];
};

// The sizes of the layers' records: THeuristicParameters
// (heuristics/common/heuristic_parameters.h) and TForcedMateState
// (forcedmate/forced_mate_state.h).
inline constexpr std::size_t HEURISTICS_SLOT_BYTES = 312;
inline constexpr std::size_t FORCED_MATE_SLOT_BYTES = 1;

using THeuristicsSlot = TLayerStateSlot<HEURISTICS_SLOT_BYTES>;
using TForcedMateSlot = TLayerStateSlot<FORCED_MATE_SLOT_BYTES>;

struct TLayerSlots {
  THeuristicsSlot m_Heuristics;
  TForcedMateSlot m_ForcedMate;
};

// A record fits a slot when it is a plain record (copied as bytes, valid
// when zeroed) exactly as large as the slot and no more aligned.
template <class TRecord, class TSlot>
inline constexpr bool kFitsLayerStateSlot =
    std::is_trivially_copyable_v<TRecord>&& std::is_trivially_default_constructible_v<TRecord> &&
    sizeof(TRecord) == TSlot::kBytes && alignof(TRecord) <= alignof(TSlot);

// The record in the slot. The slot's bytes provide its storage: a plain
// record lives there as soon as the bytes do, so the view is a plain load.
template <class TRecord, std::size_t Bytes>
TRecord& LayerRecord(TLayerStateSlot<Bytes>& slot) {
  static_assert(kFitsLayerStateSlot<TRecord, TLayerStateSlot<Bytes>>);
  return *std::launder(reinterpret_cast<TRecord*>(slot.m_Bytes));
}
template <class TRecord, std::size_t Bytes>
const TRecord& LayerRecord(const TLayerStateSlot<Bytes>& slot) {
  static_assert(kFitsLayerStateSlot<TRecord, TLayerStateSlot<Bytes>>);
  return *std::launder(reinterpret_cast<const TRecord*>(slot.m_Bytes));
}
