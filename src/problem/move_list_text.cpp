/*
 * Reads one move from a lexem stream into its two squares and promotion, without consulting the
 * position. The first lexem decides the path: "0" leads to castling, two or three characters lead
 * to an ordinary move, and anything else returns false with the move untouched. Once that choice
 * is made, a malformed continuation throws TTextError and leaves the cursor where reading stopped.
 */
#include "problem/move_list_text.h"

#include <string>

#include "board/text_error.h"
#include "board/text_helpers.h"

namespace {

// The square of an upper-cased file letter and rank digit, or -1.
int SquareOf(char file, char rank) {
  if (file < 'A' || file > 'H' || rank < '1' || rank > '8') return -1;
  // Squares count from a1 = 0 to h8 = 63; 'E' and '4' give 3 * 8 + 4 = 28.
  return (rank - '1') * 8 + (file - 'A');
}

}  // namespace

bool ParseMoveListMove(const TChessboard* /*board*/, TTextCursor& cursor, TMove& move, bool whiteToMove) {
  // Step 1: a from-square, or the "0" that starts a castling
  const TTextCursor start = cursor;
  std::string lexem;
  NextLexemTrimmed(lexem, cursor, true, false);
  if (lexem != "0" && lexem.size() != 2 && lexem.size() != 3) {
    cursor = start;
    return false;
  }
  move = TMove{};
  if (lexem != "0") {
    // Step 2: an ordinary move, from and to with "-" or ":" between, and perhaps a promotion letter
    const std::string from = ToUpperAscii(lexem);
    // Counting from the end skips a leading figure letter, so "NG1" and "G1" both give square 6.
    const int fromSquare = SquareOf(from[from.size() - 2], from[from.size() - 1]);
    if (fromSquare < 0) throw TTextError("Invalid 'from' position: " + QuotedInput(from));
    NextLexemTrimmed(lexem, cursor, true, false);
    if (lexem != "-" && lexem != ":") throw TTextError("Invalid lexem encountered: " + QuotedInput(lexem));
    NextLexemTrimmed(lexem, cursor, true, false);
    const std::string to = ToUpperAscii(lexem);
    const int toSquare = to.size() == 2 || to.size() == 3 ? SquareOf(to[0], to[1]) : -1;
    if (toSquare < 0) throw TTextError("Invalid 'to' position: " + QuotedInput(to));
    move.m_ucFrom = static_cast<std::uint8_t>(fromSquare);
    move.m_ucTo = static_cast<std::uint8_t>(toSquare);
    move.m_ucPromotion = to.size() == 3 ? FigureTypeFromLetter(to[2]) : 0;
    return true;
  }
  // Step 3: castling, short or with a third "0" long
  NextLexemTrimmed(lexem, cursor, true, false);
  if (lexem != "-") throw TTextError("Hyphen expected.");
  NextLexemTrimmed(lexem, cursor, true, false);
  if (lexem != "0") throw TTextError("Incorrect castling symbol: " + QuotedInput(lexem));
  const int kingSquare = whiteToMove ? 4 : 60;
  // What follows "0-0" may already belong to the next move, so only a "-" continues the castling
  // and any other lexem is given back.
  const TTextCursor beforeThird = cursor;
  NextLexemTrimmed(lexem, cursor, true, false);
  if (lexem == "-") {
    NextLexemTrimmed(lexem, cursor, true, false);
    if (lexem != "0") throw TTextError("Incorrect castling symbol: " + QuotedInput(lexem));
    move.m_ucFrom = static_cast<std::uint8_t>(kingSquare);
    move.m_ucTo = static_cast<std::uint8_t>(kingSquare - 2);
  } else {
    cursor = beforeThird;
    move.m_ucFrom = static_cast<std::uint8_t>(kingSquare);
    move.m_ucTo = static_cast<std::uint8_t>(kingSquare + 2);
  }
  return true;
}
