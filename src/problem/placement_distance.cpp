/*
 * Measures how much a board and a FEN placement differ by decoding both into figure codes, rank by
 * rank, and counting unequal squares. The board is first written out as FEN text, so both sides
 * pass through the same rank decoder in the same order. PlacementDistance runs that count on the
 * placement and, on request, on its mirror image and on shifted texts, keeping the smallest
 * result.
 */
#include "problem/placement_distance.h"

#include <algorithm>
#include <string>

#include "board/fen_shifters.h"
#include "problem/fen.h"

namespace {

// EMPTY answers a character that names no man; RankSquaresFromText relies on it to skip the
// character without using up a square.
TFigureCode ManOfLetter(char c) {
  std::uint8_t kind;
  switch (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) {
    case 'K':
      kind = KIND_KING;
      break;
    case 'Q':
    case 'H':
      kind = KIND_QUEEN;
      break;
    case 'R':
    case 'W':
      kind = KIND_ROOK;
      break;
    case 'B':
    case 'G':
      kind = KIND_BISHOP;
      break;
    case 'N':
    case 'S':
      kind = KIND_KNIGHT;
      break;
    case 'P':
      kind = KIND_PAWN;
      break;
    default:
      return EMPTY;
  }
  return static_cast<TFigureCode>((c >= 'a' && c <= 'z' ? BLACK : WHITE) | kind);
}

// Every rank segment written backwards: files reversed.
std::string MirrorPlacement(std::string_view placement) {
  std::string mirrored;
  mirrored.reserve(placement.size());
  std::size_t start = 0;
  while (start <= placement.size()) {
    std::size_t end = placement.find('/', start);
    if (end == std::string_view::npos) end = placement.size();
    // Reversing single characters is enough because each digit is a count of its own: "2KR4"
    // becomes "4RK2".
    for (std::size_t i = end; i > start; --i) mirrored += placement[i - 1];
    if (end == placement.size()) break;
    mirrored += '/';
    start = end + 1;
  }
  return mirrored;
}

std::uint8_t DirectDistance(const TChessboard* board, std::string_view placement) {
  char own[FEN_BUFFER_SIZE];
  const std::string_view ownText = WriteFen(board, own, true);
  std::uint8_t missing[256] = {};
  std::uint8_t extra[256] = {};
  std::uint8_t distance = 0;
  std::size_t ownIndex = 0, index = 0;
  for (int rank = 0; rank < 8; ++rank) {
    TFigureCode a[8], b[8];
    ownIndex = RankSquaresFromText(ownText, ownIndex, a);
    index = RankSquaresFromText(placement, index, b);
    for (int file = 0; file < 8; ++file) {
      if (a[file] == b[file]) continue;
      ++distance;
      if (b[file] == EMPTY) ++missing[a[file]];
      if (a[file] == EMPTY) ++extra[b[file]];
    }
  }
  // A man that only stands on another square counts once, not twice.
  static constexpr TFigureCode kMen[] = {WHITE_KING,   BLACK_KING,   WHITE_QUEEN,  BLACK_QUEEN,
                                         WHITE_ROOK,   BLACK_ROOK,   WHITE_BISHOP, BLACK_BISHOP,
                                         WHITE_KNIGHT, BLACK_KNIGHT, WHITE_PAWN,   BLACK_PAWN};
  // A knight on g1 here but on f3 in the placement gives two unequal squares, one missing and one
  // extra, so 2 - 1 = 1. Different men on the same square enter neither table and keep their full
  // count of 1.
  for (const TFigureCode man : kMen)
    distance = static_cast<std::uint8_t>(distance - std::min(missing[man], extra[man]));
  return distance;
}

}  // namespace

std::size_t RankSquaresFromText(std::string_view text, std::size_t index, TFigureCode (&rank)[8]) {
  std::fill(std::begin(rank), std::end(rank), EMPTY);
  int filled = 0;
  while (index < text.size() && text[index] != '/' && text[index] != ' ') {
    const char c = text[index++];
    if (c >= '0' && c <= '9') {
      // The cap keeps an overlong count such as "79" at 8, so the test below drops the men that
      // follow.
      filled = std::min(8, filled + (c - '0'));
      continue;
    }
    const TFigureCode man = ManOfLetter(c);
    if (man == EMPTY) continue;
    if (filled < 8) rank[filled++] = man;
  }
  // The index stays put at a blank or the end, so further calls return empty ranks: after "8/8"
  // the other six ranks read as empty.
  if (index < text.size() && text[index] == '/') ++index;
  return index;
}

std::uint8_t PlacementDistance(const TChessboard* board, std::string_view placement, bool transforms) {
  std::uint8_t best = DirectDistance(board, placement);
  if (!transforms) return best;

  // The extra 1 keeps a mirrored match from passing as an identical position, whose distance is 0.
  best = std::min(best, static_cast<std::uint8_t>(DirectDistance(board, MirrorPlacement(placement)) + 1));

  // Every shifted text is weighed, an empty one (a placement without '/'
  // shifted up or down) too: it stands for the empty board.
  const std::string text(placement);
  std::uint8_t pushed = 0, pushedAgain = 0;
  auto consider = [&](const std::string& shifted, std::uint8_t pushedOff) {
    best = std::min(best, static_cast<std::uint8_t>(pushedOff + DirectDistance(board, shifted)));
  };
  const std::string left = ShiftFenLeft(text, &pushed);
  consider(left, pushed);
  consider(ShiftFenLeft(left, &pushedAgain), static_cast<std::uint8_t>(pushed + pushedAgain));
  const std::string right = ShiftFenRight(text, &pushed);
  consider(right, pushed);
  consider(ShiftFenRight(right, &pushedAgain), static_cast<std::uint8_t>(pushed + pushedAgain));
  consider(ShiftFenUp(text, &pushed), pushed);
  consider(ShiftFenDown(text, &pushed), pushed);
  return best;
}
