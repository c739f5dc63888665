#include "board/attacker_list_variants.h"

#include <cassert>

#include "board/board_geometry.h"
#include "board/knight_tables.h"
#include "board/pins_and_exposure.h"

namespace {

struct TDirection {
  int file;
  int rank;
};

constexpr TDirection kWhiteDiagonals[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};  // +9, -7, +7, -9
constexpr TDirection kBlackDiagonals[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};  // +9, +7, -7, -9
constexpr TDirection kLines[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};             // -8, +8, -1, +1

template <bool White>
struct TSide {
  // Black pawns are 0x82 only here: the capture-only pawn is never listed.
  static constexpr TFigureCode kPawn = White ? WHITE_PAWN : BLACK_PAWN;
  static constexpr TFigureCode kKnight = White ? WHITE_KNIGHT : BLACK_KNIGHT;
  static constexpr TFigureCode kDiagonalMask = White ? WHITE_BISHOP_OR_QUEEN : BLACK_BISHOP_OR_QUEEN;
  static constexpr TFigureCode kLineMask = White ? WHITE_ROOK_OR_QUEEN : BLACK_ROOK_OR_QUEEN;
  static constexpr const TDirection* kDiagonals = White ? kWhiteDiagonals : kBlackDiagonals;
  static constexpr int kPawnRankStep = White ? -1 : 1;  // from the target toward its pawns

  static bool IsSlider(TFigureCode c, TFigureCode mask) { return (c & mask) == mask; }
  static int KingSquare(const TChessboard* b) { return White ? b->WhiteKingSquare() : b->BlackKingSquare(); }
  static bool KingNextTo(const TChessboard* b, int t) {
    const int kf = White ? b->m_cWhiteKingFile : b->m_cBlackKingFile;
    return kf >= 0 && KingDistance(KingSquare(b), t) <= 1;
  }
  static bool Pinned(const TChessboard* b, int from, int to) {
    if constexpr (White)
      return !PinRuleAllowsWhiteMove(b, from, to);
    else
      return !PinRuleAllowsBlackMove(b, from, to);
  }
  static int Count(const TChessboard* b, int whiteIndex) { return b->m_ucFigureCounts[whiteIndex + (White ? 0 : 1)]; }
  static bool HasDiagonalSliders(const TChessboard* b) {
    return Count(b, FC_WHITE_QUEENS) + Count(b, FC_WHITE_BISHOPS) > 0;
  }
  static bool HasLineSliders(const TChessboard* b) { return Count(b, FC_WHITE_QUEENS) + Count(b, FC_WHITE_ROOKS) > 0; }
  static bool MayHavePawns(const TChessboard* b, int rank) {
    return Count(b, FC_WHITE_PAWNS) != 0 && (White ? rank >= 2 : rank <= 5);
  }
};

struct TEntrySink {
  std::uint8_t* entries;
  int count = 0;
  void Add(int entry) {
    if (count >= ATTACKER_LIST_CAPACITY) {
      assert(!"attacker list full");
      return;
    }
    entries[count++] = static_cast<std::uint8_t>(entry);
  }
};

// Knights a jump from the target, in list order; stops when visit says so.
template <bool White, typename Visit>
bool VisitKnights(const TChessboard* board, int t, Visit&& visit) {
  using Side = TSide<White>;
  const int count = Side::Count(board, FC_WHITE_KNIGHTS);
  if (count == 0) return false;
  if (White && board->m_bWhiteListsValid) {
    for (int i = 0; i < count && i < 2; ++i) {
      const int s = board->m_ucWhiteKnights[i];
      if (s < 64 && IsKnightJump(s, t) && visit(s)) return true;
    }
    return false;
  }
  const int cls = KnightMoveClassBySquare[t];
  for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
    const int s = t + KnightMoveOffsetsByClass[cls][i];
    if (board->m_ucSquares[s] == Side::kKnight && visit(s)) return true;
  }
  return false;
}

// The list members: the king first when listed, pinned men marked +64 or
// left out, and with XRays the men behind the first slider of a ray (and
// behind a pawn on its capture diagonal) marked +128.
template <bool White, bool ListKing, bool MarkPinned, bool XRays>
std::uint8_t BuildList(const TChessboard* board, int file, int rank, TAttackerList& out) {
  using Side = TSide<White>;
  const int t = SquareAt(file, rank);
  TEntrySink sink{out};
  const auto addMan = [&](int s, int mark) {
    const bool pinned = Side::Pinned(board, s, t);
    if (pinned && !MarkPinned) return;
    sink.Add(s + mark + (pinned ? ATTACKER_PINNED : 0));
  };
  const auto walkRay = [&](int f, int r, TDirection d, TFigureCode mask, int mark) {
    for (;;) {
      f += d.file;
      r += d.rank;
      if (!OnBoard(f, r)) return;
      const int s = SquareAt(f, r);
      const TFigureCode c = board->m_ucSquares[s];
      if (c == EMPTY) continue;
      if (!Side::IsSlider(c, mask)) return;
      addMan(s, mark);
      if (!XRays) return;
      mark = ATTACKER_BEHIND;
    }
  };

  if (ListKing && Side::KingNextTo(board, t)) sink.Add(Side::KingSquare(board));
  if (Side::MayHavePawns(board, rank)) {
    const int pawnRank = rank + Side::kPawnRankStep;
    for (const int df : {-1, 1}) {
      const int pf = file + df;
      if (pf < 0 || pf > 7 || board->m_ucSquares[SquareAt(pf, pawnRank)] != Side::kPawn) continue;
      addMan(SquareAt(pf, pawnRank), 0);
      if (XRays && Side::HasDiagonalSliders(board))
        walkRay(pf, pawnRank, TDirection{df, Side::kPawnRankStep}, Side::kDiagonalMask, ATTACKER_BEHIND);
    }
  }
  VisitKnights<White>(board, t, [&](int s) {
    addMan(s, 0);
    return false;
  });
  if (Side::HasDiagonalSliders(board))
    for (int i = 0; i < 4; ++i) walkRay(file, rank, Side::kDiagonals[i], Side::kDiagonalMask, 0);
  if (Side::HasLineSliders(board))
    for (const TDirection d : kLines) walkRay(file, rank, d, Side::kLineMask, 0);
  return static_cast<std::uint8_t>(sink.count);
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
    const int s = board_geometry::FirstManOnRay(board, file, rank, d.file, d.rank);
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

bool FindWhiteDefenderOfSquare(const TChessboard* board, int file, int rank, std::uint8_t* outSquare) {
  return FindGuard<true>(board, file, rank, outSquare, [](int s, std::uint8_t* out) {
    *out = static_cast<std::uint8_t>(s);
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
