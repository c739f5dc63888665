#pragma once
// The heuristics layer's write access to the settings and line records it
// owns in the search state (board/heuristic_settings.h,
// board/forced_mate_settings.h, board/heuristic_line_state.h). Only the
// heuristics layer includes this header (scripts/check-layers.sh): the
// layers above change them through the heuristics' functions
// (heuristics/heuristic_settings_edits.h), the layers below only read them.

#include <concepts>

#include "board/search_context.h"

// The records of the search state this layer owns.
template <class TRecord>
concept HeuristicsOwnedRecord =
    std::same_as<TRecord, THeuristicSettings> || std::same_as<TRecord, TForcedMateSettings> ||
    std::same_as<TRecord, TStoredWhiteMoves> || std::same_as<TRecord, TSeaSnakeLine>;

template <HeuristicsOwnedRecord TRecord>
struct TRecordWriter<TRecord> {
  static TRecord& Of(TOwnedRecord<TRecord>& record) { return record.m_Record; }
};

inline THeuristicSettings& WritableHeuristicSettings(TSearchStatePlain& state) {
  return TRecordWriter<THeuristicSettings>::Of(state.m_Heuristics);
}
inline TForcedMateSettings& WritableForcedMateSettings(TSearchStatePlain& state) {
  return TRecordWriter<TForcedMateSettings>::Of(state.m_ForcedMate);
}
inline TStoredWhiteMoves& WritableStoredWhiteMoves(THeuristicLineState& line) {
  return TRecordWriter<TStoredWhiteMoves>::Of(line.m_StoredWhiteMoves);
}
inline TStoredWhiteMoves& WritableStoredWhiteMoves(TSearchStatePlain& state) {
  return WritableStoredWhiteMoves(state.m_HeuristicLine);
}
inline TSeaSnakeLine& WritableSeaSnake(THeuristicLineState& line) {
  return TRecordWriter<TSeaSnakeLine>::Of(line.m_SeaSnakeLine);
}
inline TSeaSnakeLine& WritableSeaSnake(TSearchStatePlain& state) { return WritableSeaSnake(state.m_HeuristicLine); }
