#pragma once
// The heuristics layer's write access to the settings it owns in the search
// state (board/heuristic_settings.h, board/forced_mate_settings.h). Only the
// heuristics layer includes this header (scripts/check-layers.sh): the
// layers above change the settings through the heuristics' functions
// (heuristics/heuristic_settings_edits.h), the layers below only read them.

#include "board/search_context.h"

template <>
struct TRecordWriter<THeuristicSettings> {
  static THeuristicSettings& Of(TOwnedRecord<THeuristicSettings>& record) { return record.m_Record; }
};

template <>
struct TRecordWriter<TForcedMateSettings> {
  static TForcedMateSettings& Of(TOwnedRecord<TForcedMateSettings>& record) { return record.m_Record; }
};

inline THeuristicSettings& WritableHeuristicSettings(TSearchStatePlain& state) {
  return TRecordWriter<THeuristicSettings>::Of(state.m_Heuristics);
}
inline TForcedMateSettings& WritableForcedMateSettings(TSearchStatePlain& state) {
  return TRecordWriter<TForcedMateSettings>::Of(state.m_ForcedMate);
}
