#include "problem/variant_text.h"

#include <cstdint>

#include "board/move_text.h"
#include "platform/language.h"
#include "problem/check_state.h"
#include "problem/chess_problem.h"
#include "problem/move_notation.h"
#include "problem/move_text_parsing.h"
#include "problem/shown_board_moves.h"
#include "problem/text_utilities.h"

namespace {

bool IsAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Move i of the variant differs from move i of the comparison (a missing
// move counts as a difference).
bool DiffersAt(const TVariant* compare, const TVariantMove& move, std::size_t i) {
  if (i >= compare->m_vMoves.size()) return true;
  return !MovesEqual(compare->m_vMoves[i].m_Move, move.m_Move);
}

std::string HeaderName(const std::string& name, int nameMode) {
  if (nameMode != VARIANT_NAME_UNCHANGED && (name == MainVariantNames[0] || name == MainVariantNames[2]))
    return MainVariantNames[1];
  return name;
}

}  // namespace

const char* const MainVariantNames[3] = {"Wariant główny", "Main variant", "Основний варіант"};

std::string MainVariantName() {
  return PickLanguageText(MainVariantNames[0], MainVariantNames[1], MainVariantNames[2]);
}

bool IsMainVariantName(const std::string& name) {
  return name == MainVariantNames[0] || name == MainVariantNames[1] || name == MainVariantNames[2];
}

bool ParseVariantToken(std::string_view text, std::size_t& cursor, std::string& moveText, std::string& comment) {
  // Step 1: skip to the next move on the line
  while (cursor < text.size() && text[cursor] != '\n' && !IsAsciiLetterOrDigit(text[cursor])) ++cursor;
  if (cursor >= text.size() || text[cursor] == '\n') return false;
  // Step 2: the move, up to a blank or a comment
  const std::size_t start = cursor;
  while (cursor < text.size() && text[cursor] != ' ' && text[cursor] != '[') ++cursor;
  moveText.assign(text.substr(start, cursor - start));
  comment.clear();
  // Step 3: a comment in brackets, to the end if unclosed
  if (cursor < text.size() && text[cursor] == '[') {
    const std::size_t close = text.find(']', cursor + 1);
    if (close == std::string_view::npos) {
      comment.assign(text.substr(cursor + 1));
      cursor = text.size();
    } else {
      comment.assign(text.substr(cursor + 1, close - cursor - 1));
      cursor = close + 1;
    }
  }
  return true;
}

void ParseVariantText(TVariant& variant, std::string_view text, bool translateMainVariant) {
  // Step 1: the name in braces
  std::string name;
  std::size_t cursor = 0;
  const std::size_t open = text.find('{');
  const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
  if (close != std::string_view::npos) {
    name.assign(text.substr(open + 1, close - open - 1));
    cursor = close + 1;
  }
  // Step 2: the main variant takes the name of the current language
  if (translateMainVariant && IsMainVariantName(name)) name = MainVariantName();
  // Step 3: the moves, without their check and mate signs
  std::vector<TVariantMove> moves;
  std::string moveText, comment;
  while (ParseVariantToken(text, cursor, moveText, comment)) {
    while (!moveText.empty() && (moveText.back() == '+' || moveText.back() == 'x')) moveText.pop_back();
    TVariantMove move{};
    String2Move(move.m_Move, moveText, moves.size() % 2 == 0);
    move.m_sText = moveText;
    move.m_wsComment = comment;
    moves.push_back(std::move(move));
  }
  // Step 4: store name and moves
  variant.m_wsName = std::move(name);
  variant.m_vMoves = std::move(moves);
}

std::string VariantToText(const TVariant& variant, bool comments, int nameMode, bool numbered, const TVariant* compareA,
                          const TVariant* compareB, TChessboard* startBoard, bool computedNotation) {
  std::string text;
  // Step 1: the name in braces
  if ((nameMode & VARIANT_NAME_NONE) == 0) text = "{" + HeaderName(variant.m_wsName, nameMode) + "}";
  // Step 2: whether variants are compared, and the board the moves are played on
  const bool comparing = compareA != nullptr || compareB != nullptr;
  bool firstPrinted = true;
  TChessboard* board = startBoard;
  // Step 3: the moves
  for (std::size_t i = 0; i < variant.m_vMoves.size(); ++i) {
    const TVariantMove& move = variant.m_vMoves[i];
    const bool whiteMove = i % 2 == 0;
    // Step 3.1: play the move on the board, for its computed notation
    std::string moveText = move.m_sText;
    if (board) {
      board = MakeMove(board, move.m_sText, {});
      if (board && computedNotation) moveText = ShortMoveText(board);
    }
    // Step 3.2: mate, check or stalemate after it
    std::uint8_t mate = 0, check = 0;
    bool stalemate = false;
    if (board) {
      mate = IsCheckmate(board, true);
      if (mate == 0) check = GetCheckState(board);
      if (whiteMove && mate == 0 && check == 0) stalemate = IsBlackStalemated(board);
    }
    // Step 3.3: when comparing, print only a move that differs from the variants compared
    if (comparing) {
      const bool printed =
          compareA != nullptr && DiffersAt(compareA, move, i) && (compareB == nullptr || DiffersAt(compareB, move, i));
      if (!printed) continue;
    }
    // Step 3.4: a blank between moves
    if (!text.empty()) text += ' ';
    // Step 3.5: the move number
    const int number = static_cast<int>(i / 2 + 1);
    if (numbered) {
      if (whiteMove) {
        text += std::to_string(number) + ".";
      } else {
        const bool afterComment = !variant.m_vMoves[i - 1].m_wsComment.empty();
        if (afterComment || (comparing && firstPrinted)) text += std::to_string(number) + ". ...";
      }
    }
    firstPrinted = false;
    // Step 3.6: the move
    text += moveText;
    // Step 3.7: its mate, check or stalemate sign
    if (mate != 0)
      text += "x" + MateQualitySuffix(mate);
    else if (check == 2)
      text += "++";
    else if (check == 1)
      text += "+";
    else if (stalemate)
      text += "=";
    // Step 3.8: its comment, when asked
    if (comments && !move.m_wsComment.empty())
      text += numbered ? "(" + move.m_wsComment + ")" : "[" + move.m_wsComment + "]";
  }
  return text;
}

void NumberWhiteMoves(std::vector<TVariantMove>& moves) {
  int number = 1;
  for (std::size_t i = 0; i < moves.size(); i += 2) {
    std::string& text = moves[i].m_sText;
    if (!text.empty() && text[0] >= '1' && text[0] <= '9') continue;
    text = std::to_string(number) + ". " + text;
    ++number;
  }
}

std::string VariantFileText(const TVariant& variant, bool comments, int nameMode) {
  return VariantToText(variant, comments, nameMode, false, nullptr, nullptr, nullptr, false);
}

std::string WriteVariantsBlock(const std::map<std::string, TVariant>& variants, int nameMode) {
  if (variants.empty()) return {};
  std::string text = "//!VARIANTS\n";
  for (const auto& entry : variants) text += "//!" + VariantFileText(entry.second, true, nameMode) + "\n";
  text += "//!ENDVARIANTS\n";
  return text;
}

std::string WriteTagsLine(const TChessProblem* problem) {
  if (problem->m_setTags.empty()) return {};
  std::string text = "//#TAGS\n";
  for (const std::string& tag : problem->m_setTags) text += "//#" + tag + "\n";
  return text;
}

std::string GetVariantMoveComment(const TVariant& variant, int a, int b) {
  const auto index = static_cast<std::int16_t>(a - b);
  if (index < 0 || static_cast<std::size_t>(index) >= variant.m_vMoves.size()) return {};
  return variant.m_vMoves[static_cast<std::size_t>(index)].m_wsComment;
}
