/*
 * Builds the thread figure and the coloured heuristic names from values passed in, and keeps no
 * state of its own. HeuristicRuns walks the bits of the word and asks RunColour for each colour,
 * which depends on the whole word as well as on the single bit.
 */
#include "gui/progress_header_runs.h"

#include "board/special_heuristic_bits.h"
#include "search/special_heuristics_text.h"

namespace {

// The high byte is blue and the low byte red, so 0x0045FF is orange and 0xFF0000 is blue.
constexpr std::uint32_t kEdgePass = 0x0045FF;
constexpr std::uint32_t kForcedMateAlone = 0xC8C8C8;
constexpr std::uint32_t kForcedMatePartly = 0xFFC8C8;
constexpr std::uint32_t kActive = 0xFF0000;

std::uint32_t RunColour(std::uint32_t bit, std::uint32_t word, const TForcedMateRunView& st) {
  if ((word & SH_FINDFORCEDMATE) == 0) return kActive;
  const bool edgePass = st.m_bInitialEdgePass;
  if (edgePass && (bit == SH_FINDFORCEDMATE || bit == SH_KEEPKINGWITHINEXTEDGE)) return kEdgePass;
  // Order matters here: during the edge pass the two orange bits have already returned, so the
  // remaining bits take the active colour and never reach the grey tests below.
  if (bit == SH_FINDFORCEDMATE || edgePass) return kActive;
  if (st.m_cWithOtherHeuristics == 0) return kForcedMateAlone;
  if (st.m_cWithOtherHeuristics == -1 && !st.m_bCycleTwice) return kForcedMatePartly;
  return kActive;
}

}  // namespace

std::string ThreadsFigureText(int rootThreads, int finishedRootWorkers, int levels, int previousThreadCount,
                              int runningLevelWorkers) {
  std::string text = " Thrds=" + std::to_string(rootThreads - finishedRootWorkers);
  // With 8 root threads, 2 of them finished, 3 levels, a previous count of 4 and 5 running
  // workers, the text is " Thrds=6*4*4+5". A previous count of 0 or of 8 would give "*8*8"
  // instead.
  const int perLevel =
      previousThreadCount != 0 && previousThreadCount < rootThreads ? previousThreadCount : rootThreads;
  for (int level = 1; level < levels; ++level) text += "*" + std::to_string(perLevel);
  if (runningLevelWorkers != 0) text += "+" + std::to_string(runningLevelWorkers);
  return text;
}

std::vector<THeuristicRun> HeuristicRuns(std::uint32_t word, const TForcedMateRunView& state,
                                         const TChessboard* board) {
  std::vector<THeuristicRun> runs;
  for (int i = 0; i < 32; ++i) {
    const std::uint32_t bit = std::uint32_t{1} << i;
    if ((word & bit) == 0) continue;
    runs.push_back({SpecialHeuristicItemText(bit, board), RunColour(bit, word, state)});
  }
  return runs;
}
