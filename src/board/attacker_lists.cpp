/*
 * Provides the kernel attacker lists, the single-attacker searches and the checker lists for both
 * colours. The lists and searches are fixed settings of the shared walks, which apply the pin rule
 * to each man other than the king. The checker lists have their own walk without a pin test and
 * fold what they meet into one byte, optionally appending coordinates for the caller. Piece counts
 * decide whether many of the walks run at all, so they must agree with the squares.
 */
#include "board/attacker_lists.h"

#include "board/attacker_walks.h"

#include <cassert>

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"

using board_geometry::Abs;

namespace {

using namespace attacker_walks;

// The Find members: the list order without the king, stopping at the first
// man accepted. Pinned men left out: a pinned pawn or knight is passed over
// and a pinned slider ends its ray; marked: the first man is taken, +64.
template <bool White, TPinnedMen PinnedMen>
bool FindAttacker(const TChessboard* board, int file, int rank, std::uint8_t* outSquare) {
  using Side = TSide<White>;
  // The pin rule is asked about the move from s to t, not about the man in general: a man pinned
  // along a line may still capture on that line.
  const int t = SquareAt(file, rank);
  const auto accept = [&](int s) {
    const bool pinned = Side::Pinned(board, s, t);
    if (pinned && PinnedMen == TPinnedMen::LeftOut) return false;
    *outSquare = static_cast<std::uint8_t>(s + (pinned ? ATTACKER_PINNED : 0));
    return true;
  };

  return FindFirstAttacker<White, TCaptureOnlyPawns::Counted>(board, file, rank, accept);
}

// The checker lists: no pin test, the first man of each ray only.
template <bool White>
std::uint8_t ListCheckers(const TChessboard* board, int file, int rank, std::uint8_t* outPairs,
                          std::uint64_t* pairCount) {
  using Side = TSide<White>;
  // The king seeds the result but is not appended, so a king beside the square plus one other
  // attacker already gives the double code.
  std::uint8_t result = Side::KingNextTo(board, file, rank)
                            ? static_cast<std::uint8_t>(SquareAt(Side::KingFile(board), Side::KingRank(board)))
                            : NO_SQUARE;
  // Folds each man into the result: 255 becomes the first man's square, a second man turns it into
  // 64, and further men leave it at 64. No square has that number, as squares run from 0 to 63.
  const auto add = [&](int f, int r) {
    if (outPairs != nullptr && pairCount != nullptr) {
      // The count is the caller's and is not reset here, so pairs from an earlier call stay and
      // use up capacity. A refused pair still counts in the result.
      if (*pairCount < ATTACKER_PAIR_CAPACITY) {
        outPairs[2 * *pairCount] = static_cast<std::uint8_t>(f);
        outPairs[2 * *pairCount + 1] = static_cast<std::uint8_t>(r);
        ++*pairCount;
      } else {
        assert(!"attacker pair list full");
      }
    }
    result = result == NO_SQUARE ? static_cast<std::uint8_t>(SquareAt(f, r)) : CHECKER_DOUBLE;
  };

  // White pawns are looked for one rank below the target, Black pawns one rank above. For White
  // and a target on rank index 0 this gives -1, which the next test rejects.
  const int pawnRank = rank + Side::kPawnRankStep;
  if (pawnRank >= 0 && pawnRank <= 7)
    for (const int df : {-1, 1}) {
      const int pf = file + df;
      if (pf >= 0 && pf <= 7 && Side::IsPawn(board->m_ucSquares[SquareAt(pf, pawnRank)])) add(pf, pawnRank);
    }
  // Count turns the White index into the Black one when the side is Black.
  if (Side::Count(board, FC_WHITE_KNIGHTS) != 0)
    for (const TDirection j : KNIGHT_ATTACKER_STEPS) {
      const int f = file + j.df, r = rank + j.dr;
      if (OnBoard(f, r) && board->m_ucSquares[SquareAt(f, r)] == Side::kKnight) add(f, r);
    }
  // Only the nearest man matters: if he is not a matching slider, the ray gives nothing, whatever
  // stands behind him.
  const auto firstOnRay = [&](TDirection d, TFigureCode mask) {
    const int s = board_geometry::FirstManOnRay(board, file, rank, d.df, d.dr);
    if (s >= 0 && Side::IsSlider(board->m_ucSquares[s], mask)) add(FileOf(s), RankOf(s));
  };
  // Both colours use White's diagonal order here, unlike the list builder, so the order of Black's
  // pairs can differ from that of Black's list entries.
  if (Side::HasDiagonalSliders(board))
    for (const TDirection d : kWhiteDiagonals)
      firstOnRay(d, Side::kDiagonalMask);  // up-right, down-right, up-left, down-left
  if (Side::HasLineSliders(board))
    for (const TDirection d : kLines) firstOnRay(d, Side::kLineMask);
  return result;
}

}  // namespace

// With the target on 59, a rook on 11 and a queen on 3, neither pinned, the entries are 11 and 3 +
// 128 = 131. The king is listed without a test whether the other side guards the square.
std::uint8_t ListWhiteAttackersForExchange(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildAttackerList<true, TCaptureOnlyPawns::Counted, TKingEntry::Listed, TPinnedMen::Marked, TRayReach::XRays>(
      board, file, rank, out);
}
std::uint8_t ListBlackAttackersForExchange(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildAttackerList<false, TCaptureOnlyPawns::Counted, TKingEntry::Listed, TPinnedMen::Marked, TRayReach::XRays>(
      board, file, rank, out);
}
std::uint8_t ListUnpinnedWhiteAttackersWithKingAndXRays(const TChessboard* board, int file, int rank,
                                                        TAttackerList& out) {
  return BuildAttackerList<true, TCaptureOnlyPawns::Counted, TKingEntry::Listed, TPinnedMen::LeftOut, TRayReach::XRays>(
      board, file, rank, out);
}
std::uint8_t ListUnpinnedBlackAttackersWithKingAndXRays(const TChessboard* board, int file, int rank,
                                                        TAttackerList& out) {
  return BuildAttackerList<false, TCaptureOnlyPawns::Counted, TKingEntry::Listed, TPinnedMen::LeftOut,
                           TRayReach::XRays>(board, file, rank, out);
}
std::uint8_t ListUnpinnedWhiteAttackersWithKing(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildAttackerList<true, TCaptureOnlyPawns::Counted, TKingEntry::Listed, TPinnedMen::LeftOut,
                           TRayReach::FirstMan>(board, file, rank, out);
}
std::uint8_t ListUnpinnedBlackAttackersWithKing(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildAttackerList<false, TCaptureOnlyPawns::Counted, TKingEntry::Listed, TPinnedMen::LeftOut,
                           TRayReach::FirstMan>(board, file, rank, out);
}
// With no pinned men and no men behind others, each entry is a plain square number without flags.
std::uint8_t ListUnpinnedWhiteAttackers(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildAttackerList<true, TCaptureOnlyPawns::Counted, TKingEntry::LeftOut, TPinnedMen::LeftOut,
                           TRayReach::FirstMan>(board, file, rank, out);
}
std::uint8_t ListUnpinnedBlackAttackers(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildAttackerList<false, TCaptureOnlyPawns::Counted, TKingEntry::LeftOut, TPinnedMen::LeftOut,
                           TRayReach::FirstMan>(board, file, rank, out);
}

bool FindUnpinnedWhiteAttacker(const TChessboard* board, int file, int rank, std::uint8_t* outSquare) {
  return FindAttacker<true, TPinnedMen::LeftOut>(board, file, rank, outSquare);
}
bool FindUnpinnedBlackAttacker(const TChessboard* board, int file, int rank, std::uint8_t* outSquare) {
  return FindAttacker<false, TPinnedMen::LeftOut>(board, file, rank, outSquare);
}
// Lets Black's rays run through the given square, as if its man had left. The piece counts stay as
// they were; they only open walks, and the men themselves are read from the squares.
bool FindUnpinnedBlackAttackerVacating(TChessboard* board, int file, int rank, std::uint8_t* outSquare,
                                       int vacatedSquare) {
  const TFigureCode saved = board->m_ucSquares[vacatedSquare];
  // The board is changed until the restore below, so nothing else may read it meanwhile. The pin
  // rule is asked in this state too.
  board->m_ucSquares[vacatedSquare] = EMPTY;
  const bool found = FindAttacker<false, TPinnedMen::LeftOut>(board, file, rank, outSquare);
  board->m_ucSquares[vacatedSquare] = saved;
  return found;
}
// The first man found ends the search even if he is pinned and an unpinned one would follow.
bool FindBlackAttacker(const TChessboard* board, int file, int rank, std::uint8_t* outSquare) {
  return FindAttacker<false, TPinnedMen::Marked>(board, file, rank, outSquare);
}

// The result is complete even without an output array, so a caller who only needs none, one or
// several can pass null.
std::uint8_t ListWhiteAttackers(const TChessboard* board, int file, int rank, std::uint8_t* outPairs,
                                std::uint64_t* pairCount) {
  return ListCheckers<true>(board, file, rank, outPairs, pairCount);
}
std::uint8_t ListBlackAttackers(const TChessboard* board, int file, int rank, std::uint8_t* outPairs,
                                std::uint64_t* pairCount) {
  return ListCheckers<false>(board, file, rank, outPairs, pairCount);
}
