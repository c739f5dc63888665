/*
 * Carries the user's choice of heuristics as one 32-bit word, from a typed list of names through
 * the problem to a board, where the bits are only added and none is cleared.
 */
#include "problem/switched_heuristics.h"

#include "board/heuristics_key.h"
#include "board/special_heuristic_names.h"

namespace {

constexpr std::string_view kPrefix = "SH_";

}  // namespace

void SwitchOnSpecialHeuristics(TChessProblem* problem, std::uint32_t word) { problem->m_uiSwitchedOnHeuristics = word; }

void ApplySwitchedOnHeuristics(const TChessProblem* problem, TChessboard* board) {
  if (problem->m_uiSwitchedOnHeuristics == 0) return;
  board->m_uiSpecialHeuristics |= problem->m_uiSwitchedOnHeuristics;
  // Computed after the word has changed, so that the key is taken from the board with its new
  // bits.
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}

std::vector<std::string> SpecialHeuristicShortNames() {
  std::vector<std::string> names;
  for (int bit = 0; bit < 32; ++bit) {
    const std::string_view name = SpecialHeuristicName(1u << bit);
    if (name.starts_with(kPrefix)) names.emplace_back(name.substr(kPrefix.size()));
  }
  return names;
}

THeuristicNameList ReadSpecialHeuristicNames(std::string_view list) {
  THeuristicNameList result;
  std::uint32_t word = 0;
  for (;;) {
    const std::size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    // An empty name is refused here, before the bare prefix could be looked up.
    const std::int64_t value = name.empty() ? -1 : SpecialHeuristicFromName(std::string(kPrefix) + std::string(name));
    if (value < 0) {
      // The bits gathered so far are dropped: the result's word is set only once the whole list
      // has been read.
      result.m_sUnknown = std::string(name);
      return result;
    }
    word |= static_cast<std::uint32_t>(value);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  result.m_uWord = word;
  result.m_bValid = true;
  return result;
}
