/*
 * Counts men and free squares around a king in three ways. Box counts test every square of a
 * rectangle clamped to the board. The zone collectors walk the squares next to the Black king,
 * list the unpinned attackers of each and gather the squares they stand on in one short list,
 * whose count is the answer. The flight counts first take the king off, then ask square by square
 * whether the other side attacks. A man taken off is held by a scoped lift object, so the board is
 * whole again when the function ends.
 */
#include "heuristics/common/king_zone_counts.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "board/trapped_white_figures.h"

namespace {

// White pawns never stand on the first rank nor promote on the eighth.
constexpr int LOWEST_PAWN_RANK = 1;
// Ranks are numbered from 0, so 1 and 6 are the second and the seventh rank.
constexpr int HIGHEST_PAWN_RANK = 6;

template <class TTest>
std::uint8_t CountInBox(const TChessboard* board, const TSquareBox& box, TTest test) {
  // Both ends of the box are included. The caller must have clamped it, since the squares are read
  // here without a board test.
  int count = 0;
  for (int r = box.m_iRankLo; r <= box.m_iRankHi; ++r)
    for (int f = box.m_iFileLo; f <= box.m_iFileHi; ++f)
      if (test(board->m_ucSquares[SquareAt(f, r)])) ++count;
  return static_cast<std::uint8_t>(count);
}

std::uint8_t CountWhitePawnsInBand(const TChessboard* board, int reach) {
  // White pawns move up the ranks, so a pawn more than one rank above the king has already passed
  // it and is left out. With the king on file 6, rank 7 and reach 2 the box is files 4 to 7, ranks
  // 5 to 6.
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const TSquareBox box{std::max(0, kf - reach), std::min(7, kf + reach), std::max(LOWEST_PAWN_RANK, kr - reach),
                       std::min(HIGHEST_PAWN_RANK, kr + 1)};
  return CountInBox(board, box, [](TFigureCode c) { return c == WHITE_PAWN; });
}

std::uint8_t CountWhiteFiguresInBox(const TChessboard* board, int radius) {
  return CountInBox(board, BoxAround(board->BlackKingSquare(), radius),
                    [](TFigureCode c) { return IsWhite(c) && c != WHITE_PAWN; });
}

// Visits the squares next to the Black king, file offset outer, rank inner.
template <class TVisit>
void ForEachBlackKingNeighbour(const TChessboard* board, TVisit visit) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if ((df == 0 && dr == 0) || !OnBoard(kf + df, kr + dr)) continue;
      visit(kf + df, kr + dr);
    }
}

// The unpinned men of one side that attack the Black king's zone, in
// visit order (the White men its attackers, the Black ones its defenders).
template <bool White>
void CollectZoneAttackers(const TChessboard* board, bool pawnsToo, TShortSquareList& list) {
  constexpr TFigureCode kPawn = White ? WHITE_PAWN : BLACK_PAWN;
  // A man that attacks several neighbour squares is offered to the list once for each of them.
  // Callers read the list's count as a number of men, so this relies on Add keeping a square only
  // once.
  ForEachBlackKingNeighbour(board, [&](int f, int r) {
    TAttackerList attackers;
    const int n =
        White ? ListUnpinnedWhiteAttackers(board, f, r, attackers) : ListUnpinnedBlackAttackers(board, f, r, attackers);
    for (int i = 0; i < n; ++i) {
      // An entry can hold more than the square, so it is masked before it serves as a board index.
      const int s = attackers[i] & ATTACKER_SQUARE_MASK;
      if (!pawnsToo && board->m_ucSquares[s] == kPawn) continue;
      list.Add(static_cast<std::uint8_t>(s));
    }
  });
}

std::uint8_t CollectBlackZoneDefenders(const TChessboard* board, TShortSquareList* list, bool pawnsToo) {
  TShortSquareList local;
  local.Clear();
  // Only the local list is cleared. A caller's list keeps its contents and the result is its whole
  // count: with 2 squares already in it and 3 new ones, 5 comes back.
  TShortSquareList& out = list != nullptr ? *list : local;
  CollectZoneAttackers<false>(board, pawnsToo, out);
  return out.m_ucCount;
}

// A White pawn that can neither push (a Black man in front) nor take.
bool IsWhitePawnStuck(const TChessboard* board, int square) {
  // The rank test keeps square + 8 on the board for the reads below.
  if (board->m_ucSquares[square] != WHITE_PAWN || RankOf(square) >= 7) return false;
  // Only a Black blocker makes the pawn stuck; behind an empty square or a White man it does not
  // count.
  if (!IsBlack(board->m_ucSquares[square + 8])) return false;
  const int f = FileOf(square);
  // For a pawn on 28 the capture squares are 35 and 37. OnBoard stops the wrap at the edge files,
  // where 31 + 9 would give 40 on the far side of the board.
  for (const int df : {-1, 1})
    if (OnBoard(f + df, RankOf(square) + 1) && IsBlack(board->m_ucSquares[square + 8 + df])) return false;
  return true;
}

bool IsWhiteKnightLockedByOwnPawns(const TChessboard* board, int square) {
  constexpr int jumps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  for (const auto& j : jumps) {
    const int f = FileOf(square) + j[0], r = RankOf(square) + j[1];
    if (!OnBoard(f, r)) continue;
    // One target that is empty or holds anything but a stuck White pawn frees the knight. Jumps
    // off the board do not count, so a knight on a1 is locked by stuck pawns on b3 and c2 alone.
    if (!IsWhitePawnStuck(board, SquareAt(f, r))) return false;
  }
  return true;
}

}  // namespace

TSquareBox BoxAround(int square, int radius) {
  const int f = FileOf(square), r = RankOf(square);
  // For square 62 (g8) and radius 2 this gives files 4 to 7 and ranks 5 to 7.
  return {std::max(0, f - radius), std::min(7, f + radius), std::max(0, r - radius), std::min(7, r + radius)};
}

std::uint8_t CountWhitePawnsWithinTwoOfBlackKing(const TChessboard* board) { return CountWhitePawnsInBand(board, 2); }
std::uint8_t CountWhitePawnsWithinThreeOfBlackKing(const TChessboard* board) { return CountWhitePawnsInBand(board, 3); }
std::uint8_t CountWhitePawnsAroundBlackKing(const TChessboard* board) {
  constexpr int kShortBandRank = 4;
  const int king = board->BlackKingSquare();
  const int f = FileOf(king), r = RankOf(king);
  // King rank 3 gives pawn ranks 1 to 4, rank 4 gives 3 to 5 and rank 5 gives 3 to 6.
  const int below = r == kShortBandRank ? 1 : 2;
  const TSquareBox box{std::max(0, f - 2), std::min(7, f + 2), std::max(LOWEST_PAWN_RANK, r - below),
                       std::min(HIGHEST_PAWN_RANK, r + 1)};
  return CountInBox(board, box, [](TFigureCode c) { return c == WHITE_PAWN; });
}
std::uint8_t CountWhiteFiguresWithinOneOfBlackKing(const TChessboard* board) {
  return CountWhiteFiguresInBox(board, 1);
}
std::uint8_t CountWhiteFiguresWithinTwoOfBlackKing(const TChessboard* board) {
  return CountWhiteFiguresInBox(board, 2);
}
std::uint8_t CountWhiteFiguresWithinThreeOfBlackKing(const TChessboard* board) {
  return CountWhiteFiguresInBox(board, 3);
}

std::uint8_t CountBlackFiguresWithinTwoOfBlackKing(const TChessboard* board) {
  const std::uint8_t withKing = CountInBox(board, BoxAround(board->BlackKingSquare(), 2),
                                           [](TFigureCode c) { return IsBlack(c) && c != BLACK_PAWN; });
  // The king stands in the middle of its own box and passes the test, so the count is at least 1
  // before the subtraction.
  return static_cast<std::uint8_t>(withKing - 1);
}

std::uint8_t CountBlackMenNearBlackKing(TChessboard* board, int radius) {
  // The king's square is asked for again after the lift, so the lift must leave the stored king
  // position alone.
  TSquareLift king(board, board->BlackKingSquare());
  return CountInBox(board, BoxAround(board->BlackKingSquare(), radius), [](TFigureCode c) { return IsBlack(c); });
}

std::uint8_t CountBlackPawnsOnSecondRank(const TChessboard* board) {
  int count = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    // This exit is right only while kAllSquares runs upward from a1.
    if (s > H2) break;
    ++count;
  }
  return static_cast<std::uint8_t>(count);
}

std::uint8_t CountTrappedWhiteFigures(TChessboard* board) {
  int count = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    if (c == WHITE_BISHOP)
      count += IsWhiteBishopShutInByOwnPawns(board, FileOf(s), RankOf(s));
    else if (c == WHITE_ROOK)
      count += IsWhiteRookShutInByOwnPawns(board, FileOf(s), RankOf(s));
    else if (c == WHITE_KNIGHT)
      count += IsWhiteKnightLockedByOwnPawns(board, s);
  }
  return static_cast<std::uint8_t>(count);
}

std::uint8_t CountWhiteFiguresCoveringBlackKingZone(const TChessboard* board) {
  TShortSquareList list;
  list.Clear();
  // Kings at distance 2 or less have a neighbour square in common, so the White king bears on the
  // zone without an attack test.
  if (KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()) <= 2)
    list.Add(static_cast<std::uint8_t>(board->WhiteKingSquare()));
  CollectZoneAttackers<true>(board, false, list);
  return list.m_ucCount;
}

std::uint8_t CountWhiteFiguresAttackingBlackKingZone(const TChessboard* board) {
  TShortSquareList list;
  list.Clear();
  CollectZoneAttackers<true>(board, false, list);
  return list.m_ucCount;
}

std::uint8_t CollectWhiteMenCoveringBlackKingZone(const TChessboard* board, TShortSquareList* list) {
  TShortSquareList local;
  TShortSquareList& out = list != nullptr ? *list : local;
  // Cleared even when the caller gave the list, unlike in the Black collectors, which append.
  out.Clear();
  if (KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()) <= 2)
    out.Add(static_cast<std::uint8_t>(board->WhiteKingSquare()));
  CollectZoneAttackers<true>(board, true, out);
  return out.m_ucCount;
}

std::uint8_t CollectBlackDefendersOfBlackKingZone(const TChessboard* board, TShortSquareList* list) {
  return CollectBlackZoneDefenders(board, list, true);
}

std::uint8_t CollectBlackFiguresDefendingBlackKingZone(const TChessboard* board, TShortSquareList* list) {
  return CollectBlackZoneDefenders(board, list, false);
}

std::uint8_t CountKingFlightSquaresAt(TChessboard* board, int file, int rank) {
  // Left on the board, the king would shield the squares behind it: with a rook on e1 and the king
  // on e4, e5 would look free. Once lifted, its own square is empty and is tested too when it lies
  // next to (file, rank).
  TSquareLift king(board, board->BlackKingSquare());
  int count = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = file + df, r = rank + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      if (IsBlack(board->m_ucSquares[SquareAt(f, r)])) continue;
      if (!IsSquareAttackedByWhite(board, f, r)) ++count;
    }
  return static_cast<std::uint8_t>(count);
}

std::uint8_t CountKingFlightSquaresWithout(TChessboard* board, int file, int rank, int square) {
  // This lift encloses the king's lift made inside the call, so the two are undone in reverse
  // order.
  TCountedFigureLift lift(board, square);
  return CountKingFlightSquaresAt(board, file, rank);
}

std::uint8_t CountBlackKingOuterFlightSquares(TChessboard* board) {
  const int king = board->BlackKingSquare();
  TSquareLift lift(board, king);
  int count = 0;
  for (int df = -2; df <= 2; ++df)
    for (int dr = -2; dr <= 2; ++dr) {
      // Keeps the outer ring of the 5 x 5 block, up to 16 squares; a king in the corner has 5.
      // Whether the king could get there is not asked.
      if (std::max(std::abs(df), std::abs(dr)) != 2) continue;
      const int f = FileOf(king) + df, r = RankOf(king) + dr;
      if (!OnBoard(f, r) || IsBlack(board->m_ucSquares[SquareAt(f, r)])) continue;
      if (!IsSquareAttackedByWhite(board, f, r)) ++count;
    }
  return static_cast<std::uint8_t>(count);
}

bool WhiteKingHasFlightSquareScan(TChessboard* board) {
  constexpr int order[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
  const int king = board->WhiteKingSquare();
  TSquareLift lift(board, king);
  // The order decides only which flight is found first, not the answer. A square with a Black man
  // counts as a flight if no other Black man covers it.
  for (const auto& o : order) {
    const int f = FileOf(king) + o[0], r = RankOf(king) + o[1];
    if (!OnBoard(f, r) || IsWhite(board->m_ucSquares[SquareAt(f, r)])) continue;
    if (!IsSquareAttackedByBlack(board, f, r)) return true;
  }
  return false;
}

int CountBlackKingInnerFlightsKingLifted(TChessboard* board) {
  const int king = board->BlackKingSquare();
  const TSquareLift lifted(board, king);
  int inner = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(king) + df, r = RankOf(king) + dr;
      // The range 1 to 6 drops the edge squares and serves as the board test as well. A king on g8
      // can score at most 2 here, for f7 and g7.
      if ((df == 0 && dr == 0) || f < 1 || f > 6 || r < 1 || r > 6) continue;
      if (!IsBlack(board->m_ucSquares[SquareAt(f, r)]) && !IsSquareAttackedByWhite(board, f, r)) ++inner;
    }
  return inner;
}
