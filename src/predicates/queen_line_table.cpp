#include "predicates/queen_line_table.h"

#include "board/board_geometry.h"
#include "board/figure_codes.h"

namespace {

using board_geometry::AreAligned;
using board_geometry::Sign;

struct TQueenLineTables {
  std::array<std::uint16_t, 4096> index{};
  std::array<std::uint8_t, QUEEN_LINE_SQUARES_SIZE> squares{};
  int length = 0;
  int longestRecord = 0;
};

// Records in order of queen square, then king square; a direction along the
// queen-king line (either way) is left out, since a queen moving on it keeps
// or blocks its own line rather than finding a new one.
constexpr TQueenLineTables MakeQueenLineTables() {
  TQueenLineTables t{};
  // The records are built in a buffer large enough for any count, so that
  // a wrong size shows as a failed static_assert, not as a compile error
  // deep in the loop.
  std::array<std::uint8_t, 65536> buffer{};
  int length = 0;
  for (const int queen : board_geometry::kAllSquares) {
    for (const int king : board_geometry::kAllSquares) {
      if (KingDistance(queen, king) <= 1) {
        t.index[king * 64 + queen] = QUEEN_LINE_NONE;
        continue;
      }
      const bool shared = AreAligned(queen, king);
      const int lineFile = Sign(FileOf(king) - FileOf(queen));
      const int lineRank = Sign(RankOf(king) - RankOf(queen));
      const int record = length;
      int count = 0;
      for (int fileStep = -1; fileStep <= 1; ++fileStep) {
        for (int rankStep = -1; rankStep <= 1; ++rankStep) {
          if (fileStep == 0 && rankStep == 0) continue;
          if (shared &&
              ((fileStep == lineFile && rankStep == lineRank) || (fileStep == -lineFile && rankStep == -lineRank)))
            continue;
          bool first = true;
          for (int f = FileOf(queen) + fileStep, r = RankOf(queen) + rankStep; OnBoard(f, r);
               f += fileStep, r += rankStep) {
            const int square = SquareAt(f, r);
            if (!AreAligned(square, king)) continue;
            buffer[record + 1 + count] =
                static_cast<std::uint8_t>(square + (first ? QUEEN_LINE_FIRST_OF_DIRECTION : 0));
            first = false;
            ++count;
          }
        }
      }
      buffer[record] = static_cast<std::uint8_t>(count);
      t.index[king * 64 + queen] = static_cast<std::uint16_t>(record | (shared ? QUEEN_LINE_SHARED : 0));
      if (count > t.longestRecord) t.longestRecord = count;
      length += 1 + count;
    }
  }
  t.length = length;
  for (int i = 0; i < QUEEN_LINE_SQUARES_SIZE && i < length; ++i) t.squares[i] = buffer[i];
  return t;
}

constexpr TQueenLineTables kQueenLineTables = MakeQueenLineTables();

static_assert(kQueenLineTables.length == QUEEN_LINE_SQUARES_SIZE, "the queen-line records take 25,924 bytes");
static_assert(kQueenLineTables.length <= QUEEN_LINE_OFFSET_MASK + 1, "every record offset fits in 15 bits");
static_assert(kQueenLineTables.longestRecord == QUEEN_LINE_MAX_ENTRIES);

}  // namespace

const std::array<std::uint16_t, 4096> g_QueenLineIndex = kQueenLineTables.index;
const std::array<std::uint8_t, QUEEN_LINE_SQUARES_SIZE> g_QueenLineSquares = kQueenLineTables.squares;
