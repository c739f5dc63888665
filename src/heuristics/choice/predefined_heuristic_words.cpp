/*
 * Applies table words to three places: the board's special-heuristics word, the settings in its
 * search context and the fields of its problem. A placement is looked up as a FEN string, and the
 * words of its entry are taken in the sorted order of the set, each matched against a chain of
 * forms. The parsers above work on plain text and report a bad square by throwing. The context is
 * ensured before a word is matched, since several words write into it; parts without a context or
 * problem to write to do nothing.
 */
#include "heuristics/choice/predefined_heuristic_words.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <vector>

#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/text_error.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/predefined_heuristics.h"
#include "problem/problem_file_lexer.h"

namespace {

bool IsSquareSeparator(char c) { return c == '\t' || c == ' ' || c == ','; }

// The squares of a "DLFU(...)" word, each once, in order of first
// appearance. The whole text is checked before anything is added.
std::vector<std::uint8_t> ParseDlfuSquares(std::string_view text) {
  // Separators are optional, so "a1b2" and "a1, b2" give the same two squares; a text without
  // squares gives an empty list.
  std::vector<std::uint8_t> squares;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsSquareSeparator(text[i])) {
      ++i;
      continue;
    }
    // Setting bit 0x20 folds capitals to small letters: 'C' (0x43) becomes 'c' (0x63).
    const char file = static_cast<char>(text[i] | 0x20);
    if (file < 'a' || file > 'h') throw TTextError("Invalid square");
    const std::size_t rankIndex = i + 1;
    // A file letter at the end of the text reads a zero rank and fails the test below. For "a1,b"
    // the letter stands at index 3, so the error names index 4.
    const char rank = rankIndex < text.size() ? text[rankIndex] : '\0';
    if (rank < '1' || rank > '8')
      throw TTextError("Invalid square description at index " + std::to_string(rankIndex) + ": " + std::string(text));
    const auto square = static_cast<std::uint8_t>(SquareAt(file - 'a', rank - '1'));
    if (std::find(squares.begin(), squares.end(), square) == squares.end()) squares.push_back(square);
    i = rankIndex + 1;
  }
  return squares;
}

// The text between the opening bracket of the prefix and the first ')';
// false for a word without ')'.
bool BracketText(std::string_view word, std::string_view prefix, std::string_view& inner) {
  // The caller has already matched the prefix, so the search may start right behind it. Text after
  // the first ')' is ignored: "DLFU(a1)x" gives "a1".
  const std::size_t close = word.find(')', prefix.size());
  if (close == std::string_view::npos) return false;
  inner = word.substr(prefix.size(), close - prefix.size());
  return true;
}

// atoi: leading blanks, a sign, digits; 0 without digits.
std::int64_t LeadingSignedNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // Only one sign is taken, and the index moves past it before the digits are read.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::int64_t value = LeadingNumber(text.substr(i));
  return negative ? -value : value;
}

void ApplyDontLetFigureUnblock(TChessboard* board, std::string_view squaresText) {
  // Parsing comes before the context test, so a bad square throws even where there is no list to
  // fill.
  const std::vector<std::uint8_t> squares = ParseDlfuSquares(squaresText);
  // The list lives in the thread's search context.
  if (!board->m_pSearchContext) return;
  // The list's rule for Black pawns depends on the first entry: pawns first.
  for (const std::uint8_t square : squares)
    if (board->m_ucSquares[square] == BLACK_PAWN) AddDontLetFigureUnblockSquare(board, square);
  // Within each pass the order of the text is kept. For "a2,b3,c4" with a Black pawn on c4 alone,
  // the squares are added as c4, a2, b3.
  for (const std::uint8_t square : squares)
    if (board->m_ucSquares[square] != BLACK_PAWN) AddDontLetFigureUnblockSquare(board, square);
}

// "#n" means mate in n moves and becomes 2n - 1 plies: "#5" gives 9. A bare number is taken as
// plies.
void ApplyQuickerMateDepth(TChessboard* board, std::string_view value) {
  std::int64_t plies = 0;
  if (!value.empty() && value[0] == '#')
    plies = 2 * LeadingSignedNumber(value.substr(1)) - 1;
  else
    plies = LeadingSignedNumber(value);
  // The cap comes before the narrowing cast, which would otherwise wrap a large value. Results
  // below 1, such as "#0" or a text without digits, are stored as -1.
  plies = std::min<std::int64_t>(plies, INT16_MAX);
  if (ProblemOf(board)) ProblemOf(board)->m_shQuickerMateDepth = static_cast<std::int16_t>(plies < 1 ? -1 : plies);
}

// Told to the host of the board's solve, or else of its problem.
void ShowApplyError(const TChessboard* board, const std::string& text) {
  const TSolveControl* solve = SolveControlOf(board);
  if (solve == nullptr) solve = ProblemOf(board);
  HostOf(solve).ShowMessage(PickLanguageText("Informacja", "Information", "Інформація"), text,
                            TMessageIcon::Information);
}

}  // namespace

void ApplyPredefinedHeuristicWord(TChessboard* board, std::string_view word) {
  // A reference, so the assignments below change the board's own word at once.
  std::uint32_t& sh = board->m_uiSpecialHeuristics;
  EnsureSearchContext(board);
  TSearchContext* context = board->m_pSearchContext;
  std::string_view inner;
  if (word.starts_with("DLFU(")) {
    if (BracketText(word, "DLFU(", inner)) ApplyDontLetFigureUnblock(board, inner);
  } else if (EqualsIgnoringCase(word, "SafeMode")) {
    if (ProblemOf(board)) ProblemOf(board)->m_bSafeMode = 1;
  } else if (word.starts_with("AssertBKS")) {
    // The three king rules exclude one another: each sets its own bit and clears the other two, so
    // the last such word applied wins. With "AssertBKS" and "ExtEdge" in one set, "ExtEdge" sorts
    // later and stays.
    sh = (sh | SH_ASSERTBLACKKINGSURROUNDED) & ~(SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE);
    // The flag is written for the plain form too, which resets it to false. The prefix is matched
    // with its case, the whole strict form without.
    if (context)
      WritableHeuristicSettings(context->m_State.m_Plain).m_bAssertSurroundedStrict =
          EqualsIgnoringCase(word, "AssertBKS(strict)");
  } else if (word == "ExtEdge") {
    sh = (sh | SH_KEEPKINGWITHINEXTEDGE) & ~(SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGONTHEEDGE);
  } else if (word.starts_with("DontLetKingMove")) {
    sh = (sh | SH_KEEPKINGONTHEEDGE) & ~(SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGWITHINEXTEDGE);
    if (context) WritableHeuristicSettings(context->m_State.m_Plain).m_bDontLetKingMoveStrict = true;
  } else if (word.starts_with("DontLetPromotedQueenMove")) {
    // A " NO" anywhere in the word takes the bit away; any other ending sets it.
    if (word.find(" NO") != std::string_view::npos)
      sh &= ~SH_DONTLETPROMOTEDQUEENMOVE;
    else
      sh |= SH_DONTLETPROMOTEDQUEENMOVE;
  } else if (word.starts_with("LFQMDepth(")) {
    if (BracketText(word, "LFQMDepth(", inner)) ApplyQuickerMateDepth(board, inner);
  }
}

void ApplyPredefinedHeuristicWords(TChessboard* board, const std::set<std::string>& words) {
  try {
    for (const std::string& word : words) ApplyPredefinedHeuristicWord(board, word);
  } catch (const TTextError& e) {
    ShowApplyError(board, std::string("Error occurred in ApplyPredefinedAdditionalHeuristics() : ") + e.what());
  } catch (...) {
    ShowApplyError(board, "Error occurred in ApplyPredefinedAdditionalHeuristics()");
  }
}

void ApplyPredefinedAdditionalHeuristics(TChessboard* board) {
  // The lookup stands outside the try block of the word loop, so an exception thrown here passes
  // to the caller and is not shown in a box.
  const auto entry = g_PredefinedHeuristics.find(GetFenString(board, true));
  if (entry != g_PredefinedHeuristics.end()) ApplyPredefinedHeuristicWords(board, entry->second);
}
