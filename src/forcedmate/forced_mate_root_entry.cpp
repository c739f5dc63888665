/*
 * Picks the compiled root loop that fits a search's settings and runs it on one root move. The
 * instance list becomes kEntries, which MakeTable spreads into a four-way table at compile time; a
 * static_assert stops the build when a combination is absent or named twice. At run time
 * RunFindForcedMateRoot derives the verify value from the search state, then
 * SelectFindForcedMateRoot adds the level and the custom-depth choice and calls the loop found in
 * the table.
 */
#include <array>
#include <stdexcept>

#include "forcedmate/forced_mate_root.h"
#include "problem/chess_problem.h"

namespace {

constexpr int kLevels = 10;

struct TRootLoopEntry {
  int m_iLevel;
  int m_iVerifyHeuristics;
  bool m_bLogMoves;
  bool m_bCustom;
  TForcedMateRootLoop m_pLoop;
};

#define TESSARINE_FORCED_MATE_ROOT_ENTRY(L, VH, LOG, CUSTOM) \
  TRootLoopEntry{L, VH, LOG, CUSTOM, &FindForcedMateRoot<L, VH, LOG, CUSTOM>},
constexpr TRootLoopEntry kEntries[] = {TESSARINE_FORCED_MATE_ROOT_INSTANCES(TESSARINE_FORCED_MATE_ROOT_ENTRY)};
#undef TESSARINE_FORCED_MATE_ROOT_ENTRY

// Turns 1, 0 and 255 into table rows 0, 1 and 2; -1 marks a value without loops, so run-time
// callers test the result before indexing.
constexpr int VerifyIndex(int verifyHeuristics) {
  return verifyHeuristics == 1 ? 0 : verifyHeuristics == 0 ? 1 : verifyHeuristics == 255 ? 2 : -1;
}

// [VerifyHeuristics][LogMoves][custom depth][level], from the instance list.
using TRootLoopTable = std::array<std::array<std::array<std::array<TForcedMateRootLoop, kLevels>, 2>, 2>, 3>;

constexpr TRootLoopTable MakeTable() {
  TRootLoopTable table{};
  for (const TRootLoopEntry& e : kEntries)
    table[VerifyIndex(e.m_iVerifyHeuristics)][e.m_bLogMoves][e.m_bCustom][e.m_iLevel] = e.m_pLoop;
  return table;
}
constexpr TRootLoopTable kTable = MakeTable();

// Every cell named once (the instance list's own values: sanitizer builds
// cannot compare function addresses in a constant expression).
constexpr bool EveryCombinationBuilt() {
  std::array<bool, 3 * 2 * 2 * kLevels> named{};
  for (const TRootLoopEntry& e : kEntries) {
    const int v = VerifyIndex(e.m_iVerifyHeuristics);
    if (v < 0 || e.m_iLevel < 0 || e.m_iLevel >= kLevels) return false;
    // Flattens the table's dimensions in their own order: VerifyHeuristics 0 with logging, default
    // depth and level 3 gives ((1 * 2 + 1) * 2 + 0) * 10 + 3 = cell 63 of 120.
    const std::size_t cell = static_cast<std::size_t>(
        ((v * 2 + (e.m_bLogMoves ? 1 : 0)) * 2 + (e.m_bCustom ? 1 : 0)) * kLevels + e.m_iLevel);
    if (named[cell]) return false;
    named[cell] = true;
  }
  // With duplicates and bad indices ruled out above, equal counts mean that no cell is left null.
  return std::size(kEntries) == named.size();
}
static_assert(EveryCombinationBuilt());

constexpr char kNoVerifyHeuristics[] = "Error: no implementation in SelectFindForcedMateRoot for VerifyHeuristics";

}  // namespace

// Either pass flag forces 1 even when the stored value is 0; without them, a value other than 0
// and 1 becomes 255.
std::uint8_t ForcedMateRootVerifyHeuristics(const TSearchStatePlain& st) {
  if (st.m_ForcedMate->m_cForcedMateWithOtherHeuristics == 1 || st.m_ForcedMate->m_bForcedMateInitialEdgePass ||
      st.m_ForcedMate->m_bForcedMateCycleTwice)
    return 1;
  return st.m_ForcedMate->m_cForcedMateWithOtherHeuristics == 0 ? 0 : 255;
}

TForcedMateRootLoop ForcedMateRootLoopOf(int level, std::uint8_t verifyHeuristics, bool logMoves, bool custom) {
  const int v = VerifyIndex(verifyHeuristics);
  if (v < 0 || level < 0 || level >= kLevels) return nullptr;
  return kTable[v][logMoves][custom][level];
}

template <bool LogMoves>
std::uint8_t SelectFindForcedMateRoot(TChessboard* board, TMove rootMove, std::uint8_t verifyHeuristics) {
  if (VerifyIndex(verifyHeuristics) < 0) throw std::logic_error(kNoVerifyHeuristics);
  const TChessProblem* problem = ProblemOf(board);
  // A depth of 0 already counts as set; a negative one, or a board without a problem, selects the
  // default depths.
  const bool custom = problem != nullptr && problem->m_shQuickerMateDepth >= 0;
  // A level of -1 would turn into 255 here, which the lookup refuses like other levels above 9;
  // the answer is then 0, not proven.
  const auto level = static_cast<std::uint8_t>(StateOf(board).m_ForcedMate->m_cForcedMateLevel);
  const TForcedMateRootLoop loop = ForcedMateRootLoopOf(level, verifyHeuristics, LogMoves, custom);
  return loop != nullptr ? loop(board, rootMove) : 0;
}

template <bool LogMoves>
std::uint8_t RunFindForcedMateRoot(TChessboard* board, TMove rootMove) {
  return SelectFindForcedMateRoot<LogMoves>(board, rootMove, ForcedMateRootVerifyHeuristics(StateOf(board)));
}

template std::uint8_t SelectFindForcedMateRoot<false>(TChessboard*, TMove, std::uint8_t);
template std::uint8_t SelectFindForcedMateRoot<true>(TChessboard*, TMove, std::uint8_t);
template std::uint8_t RunFindForcedMateRoot<false>(TChessboard*, TMove);
template std::uint8_t RunFindForcedMateRoot<true>(TChessboard*, TMove);

int ForcedMateRootInstanceCount() { return static_cast<int>(std::size(kEntries)); }
