/*
 * Answers who attacks or guards a square by choosing template settings for the shared walks and,
 * for single guards, a small accept function. The list functions pass straight to the builder,
 * while the guard functions try the king first and then let the walk offer men one by one until
 * accept takes one. The king-zone function instead runs a list from the kernel family over the
 * squares round the Black king and merges the results. No state is kept between calls.
 */
#include "board/attacker_list_variants.h"

#include "board/attacker_walks.h"

#include <cassert>

#include "board/board_geometry.h"
#include "board/knight_tables.h"
#include "board/pins_and_exposure.h"

namespace {

using attacker_walks::BuildAttackerList;
using attacker_walks::FindFirstAttacker;
using attacker_walks::TCaptureOnlyPawns;
using attacker_walks::TKingEntry;
using attacker_walks::TPinnedMen;
using attacker_walks::TRayReach;

// The further lists never list a capture-only pawn.
template <bool White>
using TSide = attacker_walks::TSide<White, TCaptureOnlyPawns::Passed>;

// The first guard in list order, the king first when next to the square.
// accept(s) takes the man or passes it over; a pawn or knight passed over
// lets the search go on, a slider passed over ends its ray.
template <bool White, typename Accept>
bool FindGuard(const TChessboard* board, int file, int rank, std::uint8_t* outSquare, Accept&& accept) {
  using Side = TSide<White>;
  // The king is taken before accept is asked, so he is never pin-tested and never carries +64.
  if (Side::KingNextTo(board, SquareAt(file, rank))) {
    *outSquare = static_cast<std::uint8_t>(Side::KingSquare(board));
    return true;
  }
  return FindFirstAttacker<White, TCaptureOnlyPawns::Passed>(board, file, rank,
                                                             [&](int s) { return accept(s, outSquare); });
}

}  // namespace

std::uint8_t ListBlackAttackersWithKing(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildAttackerList<false, TCaptureOnlyPawns::Passed, TKingEntry::Listed, TPinnedMen::Marked,
                           TRayReach::FirstMan>(board, file, rank, out);
}

std::uint8_t ListBlackAttackersWithoutKing(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildAttackerList<false, TCaptureOnlyPawns::Passed, TKingEntry::LeftOut, TPinnedMen::Marked,
                           TRayReach::FirstMan>(board, file, rank, out);
}

// A pinned slider is dropped, yet the man behind it still gets +128. With a pinned rook on 27, a
// queen on 59 and the target on 3, the list holds just 59 + 128 = 187, so such an entry need not
// follow its front man.
std::uint8_t ListUnpinnedBlackAttackersWithXRays(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildAttackerList<false, TCaptureOnlyPawns::Passed, TKingEntry::LeftOut, TPinnedMen::LeftOut,
                           TRayReach::XRays>(board, file, rank, out);
}

// For White the Passed setting changes nothing, as the capture-only pawn exists for Black alone.
std::uint8_t ListUnpinnedWhiteAttackersWithXRays(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildAttackerList<true, TCaptureOnlyPawns::Passed, TKingEntry::LeftOut, TPinnedMen::LeftOut, TRayReach::XRays>(
      board, file, rank, out);
}

std::uint8_t FindBlackDefenderOfSquare(const TChessboard* board, int file, int rank, std::uint8_t* outSquare) {
  const int t = SquareAt(file, rank);
  // Accepts the first man offered; one on square 52 is reported as 52, or as 116 when pinned.
  const bool found = FindGuard<false>(board, file, rank, outSquare, [&](int s, std::uint8_t* out) {
    *out = static_cast<std::uint8_t>(s + (TSide<false>::Pinned(board, s, t) ? ATTACKER_PINNED : 0));
    return true;
  });
  return found ? 1 : 0;
}

bool FindUnpinnedWhiteDefenderOfSquare(const TChessboard* board, int file, int rank, std::uint8_t* outSquare) {
  const int t = SquareAt(file, rank);
  return FindGuard<true>(board, file, rank, outSquare, [&](int s, std::uint8_t* out) {
    // Refusing before the write leaves *outSquare untouched when no man is found, so callers must
    // test the result first.
    if (TSide<true>::Pinned(board, s, t)) return false;
    *out = static_cast<std::uint8_t>(s);
    return true;
  });
}

bool FindUnpinnedBlackDefenderOfSquare(const TChessboard* board, int file, int rank, std::uint8_t* outSquare) {
  const int t = SquareAt(file, rank);
  return FindGuard<false>(board, file, rank, outSquare, [&](int s, std::uint8_t* out) {
    if (TSide<false>::Pinned(board, s, t)) return false;
    *out = static_cast<std::uint8_t>(s);
    return true;
  });
}

bool FindWhiteDefenderOfSquare(const TChessboard* board, int file, int rank, std::uint8_t* outSquare) {
  const int t = SquareAt(file, rank);
  return FindGuard<true>(board, file, rank, outSquare, [&](int s, std::uint8_t* out) {
    *out = static_cast<std::uint8_t>(s + (TSide<true>::Pinned(board, s, t) ? ATTACKER_PINNED : 0));
    return true;
  });
}

std::uint8_t ListWhiteAttackersOfBlackKingZone(const TChessboard* board, TShortSquareList& list) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  for (int df = -1; df <= 1; ++df) {
    for (int dr = -1; dr <= 1; ++dr) {
      // With the king on h8 this leaves g7, g8 and h7, in that order.
      if ((df == 0 && dr == 0) || !OnBoard(kf + df, kr + dr)) continue;
      TAttackerList attackers;
      const int n = ListUnpinnedWhiteAttackers(board, kf + df, kr + dr, attackers);
      for (int i = 0; i < n; ++i) {
        // These entries carry no flags, since pinned men and men behind others are not listed; the
        // mask leaves the square unchanged.
        const int s = attackers[i] & ATTACKER_SQUARE_MASK;
        if (board->m_ucSquares[s] != WHITE_PAWN) list.Add(static_cast<std::uint8_t>(s));
      }
    }
  }
  // Includes whatever the list held before the call.
  return list.m_ucCount;
}
