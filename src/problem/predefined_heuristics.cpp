#include "problem/predefined_heuristics.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/text_error.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/problem_file_lexer.h"

namespace {

struct TPredefinedHeuristicsRow {
  const char* m_szKey;
  const char* m_szWords[2];  // null after the last word
};

const TPredefinedHeuristicsRow PREDEFINED_HEURISTICS_ROWS[] = {
    {"8/4p2k/3pB2p/3p1K1p/2pB3P/2P5/8/7n", {"DLFU(h1,d5,e7)"}},
    {"8/p2p1p1p/p7/8/p3R3/5p2/1n5p/b4K1k", {"LFQMDepth(#4)"}},
    {"8/3p1p1p/3p1p2/3p1B2/8/6pN/5pP1/3K1kbn", {"SafeMode"}},
    {"1R1nN3/K1pP1nr1/B1k2Np1/3b4/P4P2/ppPpp1P1/2R5/6r1", {"AssertBKS(strict)"}},
    {"6Q1/8/8/5r2/2p5/4K3/7p/7k", {"ExtEdge"}},
    {"2b2b2/2B2p1r/1n1r3p/8/1P1P1P2/2n1P1k1/1N3N2/4K2Q", {"AssertBKS(strict)"}},
    {"3n4/K1B2P1q/2p1N1pp/6p1/1p1p2B1/1p1rkP2/R1PbN1R1/3r4", {"DontLetKingMove"}},
    {"n7/3p1p1b/3R1p1r/BN2P3/p5Bq/3pN3/2p1P2n/K1k5", {"AssertBKS(strict)"}},
    {"1K1R4/Bp1Np2B/4p3/2pkN2p/1q1p4/1r1p3n/2P2Pn1/b2R4", {"AssertBKS(strict)"}},
    {"6n1/p2r2P1/3N3p/1P1KR2n/3p1k1N/3r2pP/1p2p3/1R1Bb3", {"LFQMDepth(#4)"}},
    {"8/8/8/8/6R1/2B2p1K/5b2/7k", {"LFQMDepth(#4)"}},
    {"7k/4KR2/5Pq1/8/3B4/5B2/8/8", {"AssertBKS"}},
    {"n7/brp1K3/2R3p1/4Q2P/pkPpN2P/pp3p2/qr6/3b4", {"LFQMDepth(#4)"}},
    {"4n3/4K3/3BpNp1/1R1bP3/pPPk1pr1/2R3pQ/2PPr2n/q4Bb1", {"AssertBKS(strict)", "LFQMDepth(#3)"}},
    {"r5k1/1p1p2p1/N7/1p4N1/1p4p1/8/7Q/bK4n1", {"LFQMDepth(#5)"}},
    {"8/p5p1/4K2p/2p2Pb1/P1NkN1p1/1P1B4/p1P3P1/8", {"DontLetPromotedQueenMove NO"}},
    {"8/3p4/1KBpk3/3p4/P4P2/5P2/1NPPNP2/8", {"LFQMDepth(#4)"}},
};

bool IsSquareSeparator(char c) { return c == '\t' || c == ' ' || c == ','; }

// The squares of a "DLFU(...)" word, each once, in order of first
// appearance. The whole text is checked before anything is added.
std::vector<std::uint8_t> ParseDlfuSquares(std::string_view text) {
  std::vector<std::uint8_t> squares;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsSquareSeparator(text[i])) {
      ++i;
      continue;
    }
    const char file = static_cast<char>(text[i] | 0x20);
    if (file < 'a' || file > 'h') throw TTextError("Invalid square");
    const std::size_t rankIndex = i + 1;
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
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::int64_t value = LeadingNumber(text.substr(i));
  return negative ? -value : value;
}

void ApplyDontLetFigureUnblock(TChessboard* board, std::string_view squaresText) {
  const std::vector<std::uint8_t> squares = ParseDlfuSquares(squaresText);
  // The list lives in the thread's search context.
  if (!board->m_pSearchContext) return;
  // The list's rule for Black pawns depends on the first entry: pawns first.
  for (const std::uint8_t square : squares)
    if (board->m_ucSquares[square] == BLACK_PAWN) AddDontLetFigureUnblockSquare(board, square);
  for (const std::uint8_t square : squares)
    if (board->m_ucSquares[square] != BLACK_PAWN) AddDontLetFigureUnblockSquare(board, square);
}

void ApplyQuickerMateDepth(TChessboard* board, std::string_view value) {
  std::int64_t plies = 0;
  if (!value.empty() && value[0] == '#')
    plies = 2 * LeadingSignedNumber(value.substr(1)) - 1;
  else
    plies = LeadingSignedNumber(value);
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

TPredefinedHeuristicsTable BuildPredefinedHeuristicsTable() {
  TPredefinedHeuristicsTable table;
  for (const TPredefinedHeuristicsRow& row : PREDEFINED_HEURISTICS_ROWS) {
    std::set<std::string> words;
    for (const char* word : row.m_szWords)
      if (word) words.insert(word);
    table.emplace(row.m_szKey, std::move(words));
  }
  return table;
}

const TPredefinedHeuristicsTable g_PredefinedHeuristics = BuildPredefinedHeuristicsTable();

void ApplyPredefinedHeuristicWord(TChessboard* board, std::string_view word) {
  std::uint32_t& sh = board->m_uiSpecialHeuristics;
  EnsureSearchContext(board);
  TSearchContext* context = board->m_pSearchContext;
  std::string_view inner;
  if (word.starts_with("DLFU(")) {
    if (BracketText(word, "DLFU(", inner)) ApplyDontLetFigureUnblock(board, inner);
  } else if (EqualsIgnoringCase(word, "SafeMode")) {
    if (ProblemOf(board)) ProblemOf(board)->m_bSafeMode = 1;
  } else if (word.starts_with("AssertBKS")) {
    sh = (sh | SH_ASSERTBLACKKINGSURROUNDED) & ~(SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE);
    if (context) context->m_State->m_bAssertSurroundedStrict = EqualsIgnoringCase(word, "AssertBKS(strict)");
  } else if (word == "ExtEdge") {
    sh = (sh | SH_KEEPKINGWITHINEXTEDGE) & ~(SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGONTHEEDGE);
  } else if (word.starts_with("DontLetKingMove")) {
    sh = (sh | SH_KEEPKINGONTHEEDGE) & ~(SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGWITHINEXTEDGE);
    if (context) context->m_State->m_bDontLetKingMoveStrict = true;
  } else if (word.starts_with("DontLetPromotedQueenMove")) {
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
  const auto entry = g_PredefinedHeuristics.find(GetFenString(board, true));
  if (entry != g_PredefinedHeuristics.end()) ApplyPredefinedHeuristicWords(board, entry->second);
}
