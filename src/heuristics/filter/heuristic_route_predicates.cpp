/*
 * Two breadth-first floods measure distances on the board: one spreads from the Black king until
 * it dies out and is read at the White king's square, the other spreads from squares beside the
 * Black king towards a target. In both, 255 stands for no route, and the difference function turns
 * two such bytes into one signed number.
 */
#include "heuristics/filter/heuristic_route_predicates.h"

#include <algorithm>

#include "board/legal_move_counts.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/filter/heuristic_king_predicates.h"
#include "heuristics/filter/white_king_route.h"
#include "heuristics/filter/white_pawn_run.h"

namespace {

// In one-colour play the king keeps to its colour away from the Black
// king, and off squares where it frees the Black king or lets a Black pawn
// through. Asked of the board with the king on its own square.
bool IsBarredToKing(TChessboard* b, int q, bool flightNow) {
  const int mode = b->m_ucPlayFlags & PF_SPECIAL_RULES;
  if (KingDistance(q, b->BlackKingSquare()) < 2) return false;
  if (SquareColor(q) != (mode & 1)) return true;
  if (q == b->WhiteKingSquare()) {
    // With a flight already there, the White king's own square is barred, so the flood never marks
    // it and the route comes out as 255.
    if (flightNow) return true;
  } else if (!flightNow) {
    const TWhiteKingOnSquare king(b, q);
    if (BlackKingHasFlightSquare(b, b->m_cBlackKingFile, b->m_cBlackKingRank)) return true;
  }
  return IsWhiteKingSquareLostToBlackPawn(b, q);
}

}  // namespace

std::uint8_t WhiteKingRouteLengthToBlackKing(TChessboard* board) {
  const int wk = board->WhiteKingSquare(), bk = board->BlackKingSquare();
  // The flood runs on a copy without the White king; the one-colour tests
  // ask the board itself.
  TChessboard lifted = *board;
  lifted.m_ucSquares[wk] = EMPTY;
  const bool oneColour = IsOneColourPlayActive(board);
  bool flightNow = false;
  if (oneColour) {
    // The lift ends with this block, so the Black king is back before the flood queries the board.
    const TSquareLift king(board, bk);
    flightNow = CountBlackKingFlightSquares(board) > 0;
  }
  std::int8_t map[64];
  std::fill(std::begin(map), std::end(map), -1);
  std::uint8_t lists[2][64];
  int count = 1, current = 0;
  lists[0][0] = static_cast<std::uint8_t>(bk);
  map[bk] = 0;
  while (count > 0) {
    std::uint8_t* next = lists[1 - current];
    int grown = 0;
    for (int i = 0; i < count; ++i) {
      const int s = lists[current][i];
      for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
          const int f = FileOf(s) + df, r = RankOf(s) + dr;
          if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
          const int q = SquareAt(f, r);
          if (map[q] >= 0 || IsWhite(lifted.m_ucSquares[q])) continue;
          if (oneColour && IsBarredToKing(board, q, flightNow)) continue;
          map[q] = static_cast<std::int8_t>(map[s] + 1);
          // An attacked square gets its distance but is not expanded. The flood can therefore end
          // on a White king standing in check, yet no route passes through a guarded square.
          if (!IsSquareAttackedByBlackWithoutKing(&lifted, f, r)) next[grown++] = static_cast<std::uint8_t>(q);
        }
    }
    current = 1 - current;
    count = grown;
  }
  const int d = map[wk];
  // Kings four steps apart on an open board give d = 4 and the result 2; d = 1 means adjacent
  // kings and -1 an unreached square.
  return d <= 1 ? 255 : static_cast<std::uint8_t>(d - 2);
}

std::uint8_t MinBishopStepsFromBlackKingZone(TChessboard* board, int target, int squareToEmpty) {
  const TFigureCode emptied = squareToEmpty < 64 ? board->m_ucSquares[squareToEmpty] : EMPTY;
  // Emptied before the scan, so a Black man lifted from beside its king no longer rules that
  // square out as a start.
  if (squareToEmpty < 64) board->m_ucSquares[squareToEmpty] = EMPTY;
  int best = 255;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = board->m_cBlackKingFile + df, r = board->m_cBlackKingRank + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      const int s = SquareAt(f, r);
      if (SquareColor(s) != SquareColor(target) || IsBlack(board->m_ucSquares[s])) continue;
      std::int8_t map[64];
      std::fill(std::begin(map), std::end(map), -1);
      map[s] = 0;
      const std::uint8_t frontier[1] = {static_cast<std::uint8_t>(s)};
      FillBlackBishopDistanceMap(board, map, frontier, 1, target);
      if (map[target] >= 0) best = std::min<int>(best, map[target]);
    }
  if (squareToEmpty < 64) board->m_ucSquares[squareToEmpty] = emptied;
  return static_cast<std::uint8_t>(best);
}

std::int8_t DifferenceOfOptionalCounts(std::uint8_t a, std::uint8_t b) {
  if (a == 255 && b == 255) return 0;
  if (a == 255) return 6;
  if (b == 255) return -6;
  // Counts 2 and 5 give -3. A real difference can also be 6, as with 7 and 1, so 6 alone does not
  // prove that a is none.
  return static_cast<std::int8_t>(a - b);
}
