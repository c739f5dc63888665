#include "problem/position_problem_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/problem_file_lexer.h"
#include "problem/sort_indication_text.h"
#include "problem/text_utilities.h"
#include "problem/variant_text.h"

namespace {

constexpr std::string_view AFTER = "After ";
constexpr std::string_view MOVES_MARKER = " moves: ";
constexpr std::string_view MOVE_S_MARKER = " move(s): ";
// More plies than any line has: larger counts in a description are read as this.
constexpr std::int64_t PLIES_READ_LIMIT = 100000;

// "After " + full moves (with '*' when White is a move ahead) + " move(s): ".
std::string MoveCountPrefix(std::int64_t plies) {
  std::string prefix(AFTER);
  prefix += std::to_string((plies + 1) / 2);
  if (plies % 2 != 0) prefix += '*';
  prefix += MOVE_S_MARKER;
  return prefix;
}

// The plies of an "After n[*] move(s): " or "After n[*] moves: " prefix and
// the text after it; false when the description has none.
bool ReadMoveCountPrefix(std::string_view description, std::int64_t& plies, std::string_view& rest) {
  const std::size_t after = description.find(AFTER);
  const std::size_t moves = description.find(MOVES_MARKER);
  const std::size_t moveS = description.find(MOVE_S_MARKER);
  // A missing marker counts as lying before "After ".
  const auto liesAfter = [after](std::size_t marker) {
    return marker != std::string_view::npos && after != std::string_view::npos && marker > after;
  };
  if (!liesAfter(moves) && !liesAfter(moveS)) return false;
  const bool useMoves = moves != std::string_view::npos && (moveS == std::string_view::npos || moves < moveS);
  const std::size_t marker = useMoves ? moves : moveS;
  const std::size_t start = after + AFTER.size();
  if (marker < start) return false;
  std::string_view number = description.substr(start, marker - start);
  const bool star = !number.empty() && number.back() == '*';
  if (star) number.remove_suffix(1);
  if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  const std::int64_t count = std::min(LeadingNumber(number), PLIES_READ_LIMIT);
  plies = star ? count * 2 - 1 : count * 2;
  if (plies <= 0) return false;
  rest = description.substr(marker + (useMoves ? MOVES_MARKER : MOVE_S_MARKER).size());
  return true;
}

// The first `limit` characters of UTF-8 text.
std::string CutToCharacters(const std::string& text, std::size_t limit) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (characters++ == limit) return text.substr(0, i);
  }
  return text;
}

}  // namespace

std::string ProblemEntryText(const TChessboard* board, bool withVariants, int nameMode, bool withTags) {
  const TChessProblem* problem = ProblemOf(board);
  const bool atStart = board->m_usPliesLeft == board->m_usRootPlies;
  const std::string original = problem ? problem->m_wsDescription : std::string();

  // Step 1: the description, its move count advanced by the moves played since the start
  std::string description;
  if (atStart) {
    description = original;
  } else {
    const std::int64_t played = static_cast<std::int64_t>(board->m_usRootPlies) - board->m_usPliesLeft;
    std::int64_t prefixPlies = 0;
    std::string_view rest;
    if (ReadMoveCountPrefix(original, prefixPlies, rest))
      description = MoveCountPrefix(played + prefixPlies) + std::string(rest);
    else
      description = MoveCountPrefix(played) + original;
  }
  description = CutToCharacters(description, PROBLEM_TEXT_DESCRIPTION_LIMIT);

  // Step 2: the stipulation of what is left
  std::string text = "#" + std::to_string(board->m_usPliesLeft / 2 + 1) + "\n";
  // Steps 3 and 4: the tags, and at the start the variants and sort indications
  if (problem && withTags) text += WriteTagsLine(problem);
  if (problem && withVariants && atStart) {
    text += WriteVariantsBlock(problem->m_mapVariants, nameMode);
    if (!problem->m_SortIndications.m_mapByMoveNumber.empty())
      text += "//@SortIndications: " + AnsiToWide(JoinSortIndications(problem->m_SortIndications)) + "\n";
  }
  // Steps 5 to 7: the description and the FEN between braces
  text += "{  Description: " + description + "\n";
  text += "  FEN: " + AnsiToWide(GetFenString(board, true)) + "\n";
  text += "}";
  return text;
}

std::string PositionAsProblemText(std::uint16_t pliesPlayed, std::uint16_t pliesRemaining,
                                  const std::string& description, const std::uint8_t (&squares)[64]) {
  try {
    TChessProblem problem;
    std::string prefix(AFTER);
    prefix += std::to_string((pliesPlayed + 1) / 2);
    if (pliesRemaining % 2 == 0) prefix += '*';
    prefix += MOVE_S_MARKER;
    problem.m_wsDescription = prefix + description;
    const auto oddPlies = static_cast<std::uint16_t>(pliesRemaining % 2 != 0 ? pliesRemaining : pliesRemaining + 1);
    problem.m_nPlies = problem.m_nCurrentPlies = oddPlies;
    TChessboard* board = problem.m_pStartBoard;
    board->m_usPliesLeft = board->m_usRootPlies = pliesRemaining;
    std::memcpy(board->m_ucSquares, squares, sizeof board->m_ucSquares);
    return ProblemEntryText(board, true, 0, true);
  } catch (...) {
    return {};
  }
}
