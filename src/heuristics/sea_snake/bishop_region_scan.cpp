/*
 * Walks the squares a Black bishop can reach by single diagonal steps and tells whether they form
 * a narrow strip. The scan of one bishop runs the same walk without a second or watched square and
 * copies the result into a shorter list.
 */
#include "heuristics/sea_snake/bishop_region_scan.h"

#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"

namespace sea_snake {

namespace {

// A square next to the watched square holds only while Black keeps it
// defended without the bishop's help.
bool DefendedWithoutBishop(TChessboard* board, int bishop, int square) {
  const TFigureCode lifted = board->m_ucSquares[bishop];
  // Lifting the bishop removes its own defence and opens lines that ran through its square. It is
  // put back before returning.
  board->m_ucSquares[bishop] = EMPTY;
  const bool defended = IsSquareAttackedByBlack(board, FileOf(square), RankOf(square));
  board->m_ucSquares[bishop] = lifted;
  return defended;
}

}  // namespace

bool WalkBlackBishopRegion(TChessboard* board, int first, std::uint8_t second, std::uint8_t watched,
                           TSquareList<64>* region) {
  region->Clear();
  // Finds which of the two start squares really holds the bishop, since that is the one to lift.
  const int bishop = second < 64 && board->m_ucSquares[first] != BLACK_BISHOP ? second : first;
  unsigned files = 0, ranks = 0;
  const auto join = [&](int s) {
    region->Add(static_cast<std::uint8_t>(s));
    files |= 1u << FileOf(s);
    ranks |= 1u << RankOf(s);
  };
  join(first);
  if (second < 64) join(second);
  // The region serves as its own queue: joined squares are appended and visited later, and the
  // Contains test lets each join once, so the walk ends.
  for (int i = 0; i < region->m_ucCount; ++i) {
    const int q = region->m_ucSquares[i];
    for (const int df : {-1, 1})
      for (const int dr : {-1, 1}) {
        const int f = FileOf(q) + df, r = RankOf(q) + dr;
        if (!OnBoard(f, r)) continue;
        const int n = SquareAt(f, r);
        if (region->Contains(static_cast<std::uint8_t>(n))) continue;
        // A White man does not block the walk, which continues beyond it.
        if (IsBlack(board->m_ucSquares[n]) || IsSquareCoveredByWhitePawn(board, f, r)) continue;
        if (watched < 64 && KingDistance(watched, n) <= 1 && !DefendedWithoutBishop(board, bishop, n)) continue;
        join(n);
      }
  }
  // Squares on files 2 and 3 alone set two bits, so the region is narrow however many ranks it
  // covers.
  return __builtin_popcount(files) <= 2 || __builtin_popcount(ranks) <= 2;
}

bool ScanBishopRegion(TChessboard* board, int square, TShortSquareList* region) {
  region->Clear();
  if (square < 0 || square >= 64 || board->m_ucSquares[square] != BLACK_BISHOP) return false;
  TSquareList<64> walked;
  const bool narrow = WalkBlackBishopRegion(board, square, NO_SQUARE, NO_SQUARE, &walked);
  // The answer was formed on the full walk, so cutting the list short does not change it.
  for (int i = 0; i < walked.m_ucCount && i < TShortSquareList::kCapacity; ++i) region->Add(walked.m_ucSquares[i]);
  return narrow;
}

}  // namespace sea_snake
