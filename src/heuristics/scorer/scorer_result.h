#pragma once
// What a call of the Black-reply scorer tells its node.

#include <cstdint>

enum class TScorerVerdict : std::int8_t {
  // Search the first `kept` replies in list order (0: none is left).
  Kept = 0,
  // Making a reply showed the line doubtful: that reply, copied to the
  // list's first entry, decides the node.
  DecidedByReply = 1,
  // The node is doubtful, White has no mate, or the line repeats and is cut
  // (the repetition level was passed up the line).
  Doubtful = -1,
  NoMate = -2,
  Repetition = -3,
};

struct TScorerResult {
  TScorerVerdict m_Verdict = TScorerVerdict::Kept;
  std::uint8_t m_ucKept = 0;  // with Kept only
};

// The scorer's code as the search nodes read it: the kept count, 1 for a
// deciding reply, or -1, -2, -3.
constexpr int ScorerCode(TScorerResult result) {
  return result.m_Verdict == TScorerVerdict::Kept ? result.m_ucKept : static_cast<int>(result.m_Verdict);
}

constexpr TScorerResult KeptReplies(int kept) { return {TScorerVerdict::Kept, static_cast<std::uint8_t>(kept)}; }
constexpr TScorerResult ScorerDecision(TScorerVerdict verdict) { return {verdict, 0}; }
