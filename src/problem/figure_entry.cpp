/*
 * Reads one entry from the cursor, splits it into kind, file and rank, and writes the board only
 * after the range and occupancy checks pass.
 */
#include "problem/figure_entry.h"

#include <cstdint>
#include <string>

#include "board/figure_codes.h"
#include "board/text_error.h"
#include "board/text_helpers.h"

void PlaceNextFigureEntry(TChessboard* board, TTextCursor& cursor, bool white) {
  const char* side = white ? "White" : "Black";
  const std::string entry = NextFigureEntry(cursor, white);
  // Only a three-character entry carries a figure letter: KE1 gives the letter K, file 4 and rank
  // 0, while E2 is a pawn.
  const std::uint8_t kind = entry.size() == 3 ? FigureTypeFromLetter(entry[0]) : KIND_PAWN;
  const char file = entry[entry.size() - 2];
  const char rank = entry[entry.size() - 1];
  if (file < 'A' || file > 'H' || rank < '1' || rank > '8')
    throw TTextError(std::string(side) + " figure position is invalid: " + QuotedInput(entry));
  const int square = SquareAt(file - 'A', rank - '1');
  if (board->m_ucSquares[square] != EMPTY)
    throw TTextError(std::string("Square ") + static_cast<char>(file - 'A' + 'a') + rank + " already occupied.");
  board->m_ucSquares[square] = static_cast<std::uint8_t>(kind | (white ? WHITE : BLACK));
}
