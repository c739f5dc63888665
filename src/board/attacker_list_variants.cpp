#include "board/attacker_list_variants.h"

#include "board/attacker_walks.h"

#include <cassert>

#include "board/board_geometry.h"
#include "board/knight_tables.h"
#include "board/pins_and_exposure.h"

namespace {

using attacker_walks::BuildAttackerList;
using attacker_walks::kLines;
using attacker_walks::TDirection;
using attacker_walks::TEntrySink;
using attacker_walks::VisitKnights;

// The further lists never list a capture-only pawn.
template <bool White>
using TSide = attacker_walks::TSide<White, false>;

template <bool White, bool ListKing, bool MarkPinned, bool XRays>
std::uint8_t BuildList(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildAttackerList<White, false, ListKing, MarkPinned, XRays>(board, file, rank, out);
}

// The first guard in list order, the king first when next to the square.
// accept(s) takes the man or passes it over; a pawn or knight passed over
// lets the search go on, a slider passed over ends its ray.
template <bool White, typename Accept>
bool FindGuard(const TChessboard* board, int file, int rank, std::uint8_t* outSquare, Accept&& accept) {
  using Side = TSide<White>;
  const int t = SquareAt(file, rank);
  if (Side::KingNextTo(board, t)) {
    *outSquare = static_cast<std::uint8_t>(Side::KingSquare(board));
    return true;
  }
  const auto take = [&](int s) { return accept(s, outSquare); };
  if (Side::MayHavePawns(board, rank)) {
    const int pawnRank = rank + Side::kPawnRankStep;
    for (const int df : {-1, 1}) {
      const int pf = file + df;
      if (pf >= 0 && pf <= 7 && board->m_ucSquares[SquareAt(pf, pawnRank)] == Side::kPawn &&
          take(SquareAt(pf, pawnRank)))
        return true;
    }
  }
  if (VisitKnights<White>(board, t, take)) return true;
  const auto firstOnRay = [&](TDirection d, TFigureCode mask) {
    const int s = board_geometry::FirstManOnRay(board, file, rank, d.df, d.dr);
    return s >= 0 && Side::IsSlider(board->m_ucSquares[s], mask) && take(s);
  };
  if (Side::HasDiagonalSliders(board))
    for (int i = 0; i < 4; ++i)
      if (firstOnRay(Side::kDiagonals[i], Side::kDiagonalMask)) return true;
  if (Side::HasLineSliders(board))
    for (const TDirection d : kLines)
      if (firstOnRay(d, Side::kLineMask)) return true;
  return false;
}

}  // namespace

std::uint8_t ListBlackAttackersWithKing(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildList<false, true, true, false>(board, file, rank, out);
}

std::uint8_t ListBlackAttackersWithoutKing(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildList<false, false, true, false>(board, file, rank, out);
}

std::uint8_t ListUnpinnedBlackAttackersWithXRays(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildList<false, false, false, true>(board, file, rank, out);
}

std::uint8_t ListUnpinnedWhiteAttackersWithXRays(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildList<true, false, false, true>(board, file, rank, out);
}

std::uint8_t FindBlackDefenderOfSquare(const TChessboard* board, int file, int rank, std::uint8_t* outSquare) {
  const int t = SquareAt(file, rank);
  const bool found = FindGuard<false>(board, file, rank, outSquare, [&](int s, std::uint8_t* out) {
    *out = static_cast<std::uint8_t>(s + (TSide<false>::Pinned(board, s, t) ? ATTACKER_PINNED : 0));
    return true;
  });
  return found ? 1 : 0;
}

bool FindUnpinnedWhiteDefenderOfSquare(const TChessboard* board, int file, int rank, std::uint8_t* outSquare) {
  const int t = SquareAt(file, rank);
  return FindGuard<true>(board, file, rank, outSquare, [&](int s, std::uint8_t* out) {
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
      if ((df == 0 && dr == 0) || !OnBoard(kf + df, kr + dr)) continue;
      TAttackerList attackers;
      const int n = ListUnpinnedWhiteAttackers(board, kf + df, kr + dr, attackers);
      for (int i = 0; i < n; ++i) {
        const int s = attackers[i] & ATTACKER_SQUARE_MASK;
        if (board->m_ucSquares[s] != WHITE_PAWN) list.Add(static_cast<std::uint8_t>(s));
      }
    }
  }
  return list.m_ucCount;
}
