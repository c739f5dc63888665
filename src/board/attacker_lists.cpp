#include "board/attacker_lists.h"

#include <cassert>

#include "board/attack_tests.h"
#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"

using board_geometry::Abs;

namespace {

struct TDirection {
  int file;
  int rank;
};

// Diagonal orders differ between the colours; the lines do not.
constexpr TDirection kWhiteDiagonals[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};  // +9, -7, +7, -9
constexpr TDirection kBlackDiagonals[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};  // +9, +7, -7, -9
constexpr TDirection kLines[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};             // -8, +8, -1, +1

// Knight squares of the checker lists, in their own order.
constexpr TDirection kCheckerKnightJumps[8] = {{-2, -1}, {2, -1}, {-1, -2}, {1, -2}, {-2, 1}, {2, 1}, {-1, 2}, {1, 2}};

// The capture-only pawn attacks like any Black pawn.
constexpr bool IsBlackPawnCode(TFigureCode c) { return c == BLACK_PAWN || c == BLACK_CAPTURE_ONLY_PAWN; }

template <bool White>
struct TSide {
  static constexpr TFigureCode kKnight = White ? WHITE_KNIGHT : BLACK_KNIGHT;
  static constexpr TFigureCode kDiagonalMask = White ? WHITE_BISHOP_OR_QUEEN : BLACK_BISHOP_OR_QUEEN;
  static constexpr TFigureCode kLineMask = White ? WHITE_ROOK_OR_QUEEN : BLACK_ROOK_OR_QUEEN;
  static constexpr const TDirection* kDiagonals = White ? kWhiteDiagonals : kBlackDiagonals;
  static constexpr int kPawnRankStep = White ? -1 : 1;  // from the target toward its pawns

  static bool IsPawn(TFigureCode c) {
    if constexpr (White)
      return c == WHITE_PAWN;
    else
      return IsBlackPawnCode(c);
  }
  static bool IsSlider(TFigureCode c, TFigureCode mask) { return (c & mask) == mask; }
  static int KingFile(const TChessboard* b) { return White ? b->m_cWhiteKingFile : b->m_cBlackKingFile; }
  static int KingRank(const TChessboard* b) { return White ? b->m_cWhiteKingRank : b->m_cBlackKingRank; }
  static bool KingNextTo(const TChessboard* b, int f, int r) {
    return KingFile(b) >= 0 && Abs(KingFile(b) - f) <= 1 && Abs(KingRank(b) - r) <= 1;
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
  // White pawns are only looked for when counted; Black pawns always, since
  // the capture-only pawn is never counted.
  static bool MayHavePawns(const TChessboard* b) { return !White || Count(b, FC_WHITE_PAWNS) != 0; }
  static bool PawnRankOk(int r) { return White ? r >= 2 : r <= 5; }
};

// Appends bounded by the list capacity.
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

// Calls visit(square) for every knight of the side a knight's move from the
// target, in list order: the White piece lists while valid, else the
// target's knight row.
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

// The list family. Pinned men are marked +64 (MarkPinned) or left out;
// with XRays a ray goes on past each matching slider and the men behind are
// marked +128, else it ends at its first man.
template <bool White, bool ListKing, bool MarkPinned, bool XRays>
std::uint8_t BuildAttackerList(const TChessboard* board, int file, int rank, TAttackerList& out) {
  using Side = TSide<White>;
  const int t = SquareAt(file, rank);
  TEntrySink sink{out};

  // Adds the man on s, marked or left out when the pin rule forbids its capture.
  const auto addMan = [&](int s, int mark) {
    const bool pinned = Side::Pinned(board, s, t);
    if (pinned && !MarkPinned) return;
    sink.Add(s + mark + (pinned ? ATTACKER_PINNED : 0));
  };
  // Walks a ray from (f, r) outward; mark is that of the first slider met.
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

  if (ListKing && Side::KingNextTo(board, file, rank)) sink.Add(SquareAt(Side::KingFile(board), Side::KingRank(board)));

  if (Side::MayHavePawns(board) && Side::PawnRankOk(rank)) {
    const int pawnRank = rank + Side::kPawnRankStep;
    for (const int df : {-1, 1}) {
      const int pf = file + df;
      if (pf < 0 || pf > 7 || !Side::IsPawn(board->m_ucSquares[SquareAt(pf, pawnRank)])) continue;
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

// The Find members: the list order without the king, stopping at the first
// man accepted. With SkipPinned a pinned pawn or knight is passed over and a
// pinned slider ends its ray; otherwise the first man is taken, +64 when
// pinned.
template <bool White, bool SkipPinned>
bool FindAttacker(const TChessboard* board, int file, int rank, std::uint8_t* outSquare) {
  using Side = TSide<White>;
  const int t = SquareAt(file, rank);
  const auto accept = [&](int s) {
    const bool pinned = Side::Pinned(board, s, t);
    if (pinned && SkipPinned) return false;
    *outSquare = static_cast<std::uint8_t>(s + (pinned ? ATTACKER_PINNED : 0));
    return true;
  };

  if (Side::MayHavePawns(board) && Side::PawnRankOk(rank)) {
    const int pawnRank = rank + Side::kPawnRankStep;
    for (const int df : {-1, 1}) {
      const int pf = file + df;
      if (pf >= 0 && pf <= 7 && Side::IsPawn(board->m_ucSquares[SquareAt(pf, pawnRank)]) &&
          accept(SquareAt(pf, pawnRank)))
        return true;
    }
  }
  if (VisitKnights<White>(board, t, accept)) return true;

  const auto firstOnRay = [&](TDirection d, TFigureCode mask) {
    const int s = board_geometry::FirstManOnRay(board, file, rank, d.file, d.rank);
    return s >= 0 && Side::IsSlider(board->m_ucSquares[s], mask) && accept(s);
  };
  if (Side::HasDiagonalSliders(board))
    for (int i = 0; i < 4; ++i)
      if (firstOnRay(Side::kDiagonals[i], Side::kDiagonalMask)) return true;
  if (Side::HasLineSliders(board))
    for (const TDirection d : kLines)
      if (firstOnRay(d, Side::kLineMask)) return true;
  return false;
}

// The checker lists: no pin test, the first man of each ray only.
template <bool White>
std::uint8_t ListCheckers(const TChessboard* board, int file, int rank, std::uint8_t* outPairs,
                          std::uint64_t* pairCount) {
  using Side = TSide<White>;
  std::uint8_t result = Side::KingNextTo(board, file, rank)
                            ? static_cast<std::uint8_t>(SquareAt(Side::KingFile(board), Side::KingRank(board)))
                            : NO_SQUARE;
  const auto add = [&](int f, int r) {
    if (outPairs != nullptr && pairCount != nullptr) {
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

  const int pawnRank = rank + Side::kPawnRankStep;
  if (pawnRank >= 0 && pawnRank <= 7)
    for (const int df : {-1, 1}) {
      const int pf = file + df;
      if (pf >= 0 && pf <= 7 && Side::IsPawn(board->m_ucSquares[SquareAt(pf, pawnRank)])) add(pf, pawnRank);
    }
  if (Side::Count(board, FC_WHITE_KNIGHTS) != 0)
    for (const TDirection j : kCheckerKnightJumps) {
      const int f = file + j.file, r = rank + j.rank;
      if (OnBoard(f, r) && board->m_ucSquares[SquareAt(f, r)] == Side::kKnight) add(f, r);
    }
  const auto firstOnRay = [&](TDirection d, TFigureCode mask) {
    const int s = board_geometry::FirstManOnRay(board, file, rank, d.file, d.rank);
    if (s >= 0 && Side::IsSlider(board->m_ucSquares[s], mask)) add(FileOf(s), RankOf(s));
  };
  if (Side::HasDiagonalSliders(board))
    for (const TDirection d : kWhiteDiagonals)
      firstOnRay(d, Side::kDiagonalMask);  // up-right, down-right, up-left, down-left
  if (Side::HasLineSliders(board))
    for (const TDirection d : kLines) firstOnRay(d, Side::kLineMask);
  return result;
}

}  // namespace

std::uint8_t ListWhiteAttackersForExchange(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildAttackerList<true, true, true, true>(board, file, rank, out);
}
std::uint8_t ListBlackAttackersForExchange(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildAttackerList<false, true, true, true>(board, file, rank, out);
}
std::uint8_t ListUnpinnedWhiteAttackersWithKingAndXRays(const TChessboard* board, int file, int rank,
                                                        TAttackerList& out) {
  return BuildAttackerList<true, true, false, true>(board, file, rank, out);
}
std::uint8_t ListUnpinnedBlackAttackersWithKingAndXRays(const TChessboard* board, int file, int rank,
                                                        TAttackerList& out) {
  return BuildAttackerList<false, true, false, true>(board, file, rank, out);
}
std::uint8_t ListUnpinnedWhiteAttackersWithKing(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildAttackerList<true, true, false, false>(board, file, rank, out);
}
std::uint8_t ListUnpinnedBlackAttackersWithKing(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildAttackerList<false, true, false, false>(board, file, rank, out);
}
std::uint8_t ListUnpinnedWhiteAttackers(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildAttackerList<true, false, false, false>(board, file, rank, out);
}
std::uint8_t ListUnpinnedBlackAttackers(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return BuildAttackerList<false, false, false, false>(board, file, rank, out);
}

bool FindUnpinnedWhiteAttacker(const TChessboard* board, int file, int rank, std::uint8_t* outSquare) {
  return FindAttacker<true, true>(board, file, rank, outSquare);
}
bool FindUnpinnedBlackAttacker(const TChessboard* board, int file, int rank, std::uint8_t* outSquare) {
  return FindAttacker<false, true>(board, file, rank, outSquare);
}
bool FindUnpinnedBlackAttackerVacating(TChessboard* board, int file, int rank, std::uint8_t* outSquare,
                                       int vacatedSquare) {
  const TFigureCode saved = board->m_ucSquares[vacatedSquare];
  board->m_ucSquares[vacatedSquare] = EMPTY;
  const bool found = FindAttacker<false, true>(board, file, rank, outSquare);
  board->m_ucSquares[vacatedSquare] = saved;
  return found;
}
bool FindBlackAttacker(const TChessboard* board, int file, int rank, std::uint8_t* outSquare) {
  return FindAttacker<false, false>(board, file, rank, outSquare);
}

std::uint8_t ListWhiteAttackers(const TChessboard* board, int file, int rank, std::uint8_t* outPairs,
                                std::uint64_t* pairCount) {
  return ListCheckers<true>(board, file, rank, outPairs, pairCount);
}
std::uint8_t ListBlackAttackers(const TChessboard* board, int file, int rank, std::uint8_t* outPairs,
                                std::uint64_t* pairCount) {
  return ListCheckers<false>(board, file, rank, outPairs, pairCount);
}
