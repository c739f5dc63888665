#pragma once
// MaxMemRatioForPrecalculatedData (options.ini, section "chess", default
// 20): the percentage of physical memory allowed for precalculated data;
// 0 switches precalculated data off.
//
// TODO(settings): the start-up reads the option into this value; until then
// it keeps its default.

#include <atomic>
#include <cstdint>

inline std::atomic<std::uint32_t> g_MaxMemRatioForPrecalculatedData{20};

inline std::uint32_t MaxMemRatioForPrecalculatedData() {
  return g_MaxMemRatioForPrecalculatedData.load(std::memory_order_relaxed);
}
