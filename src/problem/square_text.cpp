/*
 * Turns the first two characters of a text into a square, "E4" into file 4 and rank 3 counted from
 * 0, and ignores whatever follows them.
 */
#include "problem/square_text.h"

#include <string>

#include "board/figure_codes.h"
#include "board/text_error.h"

std::uint8_t String2Square(std::string_view text) {
  if (text.size() >= 2) {
    char file = text[0];
    if (file >= 'A' && file <= 'Z') file = static_cast<char>(file - 'A' + 'a');
    const char rank = text[1];
    if (file >= 'a' && file <= 'h' && rank >= '1' && rank <= '8')
      return static_cast<std::uint8_t>(SquareAt(file - 'a', rank - '1'));
  }
  throw TTextError("Error in String2Square() " + QuotedInput(text));
}
