/*
 * Reads a text in one pass, skipping a run of separators and then taking a two-character square,
 * until the text is used up. Failures leave through one lambda that quotes the whole text.
 */
#include "problem/square_set.h"

#include <string>

#include "board/text_error.h"
#include "problem/square_text.h"

namespace {

bool IsSeparator(char c) {
  return c == '\t' || c == '\n' || c == '\r' || c == ' ' || static_cast<unsigned char>(c) == 0xA0 || c == ',';
}
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void ParseSetOfSquares(TSquareSet& set, std::string_view text) {
  set.m_ucCount = 0;
  const auto fail = [&]() { throw TTextError("Error in ParseSetOfSquares: " + QuotedInput(text)); };
  std::size_t i = 0;
  while (i < text.size()) {
    // Step 1: skip the separators; a square starts with a letter
    const std::size_t start = i;
    while (i < text.size() && IsSeparator(text[i])) ++i;
    if (i >= text.size()) {
      if (i > start) fail();
      break;
    }
    if (!IsLetter(text[i])) fail();
    // Step 2: a digit follows; a square listed twice counts once
    if (i + 1 >= text.size() || !IsDigit(text[i + 1])) fail();
    std::uint8_t square = 0;
    try {
      square = String2Square(text.substr(i, 2));
    } catch (...) {
      fail();
    }
    // Squares run from 0 to 63, so refusing repeats also keeps the count within the array's 64
    // places.
    if (!set.Contains(square)) set.m_ucSquares[set.m_ucCount++] = square;
    // No separator has to follow, so "e4d5" gives two squares.
    i += 2;
  }
}
