#pragma once
// The walks shared by the attacker-list families: side traits, the bounded
// entry sink, the knight visit and the list builder. Internal to the board
// area; included by the attacker-list sources only.

#include <cassert>
#include <cstdint>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/knight_tables.h"
#include "board/pins_and_exposure.h"

namespace attacker_walks {

using board_geometry::Abs;

using TDirection = TStep;

// Diagonal orders differ between the colours; the lines do not.
inline constexpr const TStep (&kWhiteDiagonals)[4] = DIAGONAL_STEPS_NE_SE_NW_SW;  // +9, -7, +7, -9
inline constexpr const TStep (&kBlackDiagonals)[4] = DIAGONAL_STEPS_NE_NW_SE_SW;  // +9, +7, -7, -9
inline constexpr const TStep (&kLines)[4] = LINE_STEPS_S_N_W_E;                   // -8, +8, -1, +1

// A Black capture-only pawn (0xA2) attacks like any Black pawn. The kernel
// lists count it; the further lists never list it.
enum class TCaptureOnlyPawns : std::uint8_t { Counted, Passed };
// Whether the side's king, next to the square, is listed first.
enum class TKingEntry : std::uint8_t { Listed, LeftOut };
// A man the pin rule forbids to capture: listed +64, or left out.
enum class TPinnedMen : std::uint8_t { Marked, LeftOut };
// A ray ends at its first man, or goes on past each matching slider.
enum class TRayReach : std::uint8_t { FirstMan, XRays };

template <bool White, TCaptureOnlyPawns CaptureOnly = TCaptureOnlyPawns::Counted>
struct TSide {
  static constexpr bool kCaptureOnlyPawns = CaptureOnly == TCaptureOnlyPawns::Counted;
  static constexpr TFigureCode kPawn = White ? WHITE_PAWN : BLACK_PAWN;
  static constexpr TFigureCode kKnight = White ? WHITE_KNIGHT : BLACK_KNIGHT;
  static constexpr TFigureCode kDiagonalMask = White ? WHITE_BISHOP_OR_QUEEN : BLACK_BISHOP_OR_QUEEN;
  static constexpr TFigureCode kLineMask = White ? WHITE_ROOK_OR_QUEEN : BLACK_ROOK_OR_QUEEN;
  static constexpr const TDirection* kDiagonals = White ? kWhiteDiagonals : kBlackDiagonals;
  static constexpr int kPawnRankStep = White ? -1 : 1;  // from the target toward its pawns

  static bool IsPawn(TFigureCode c) {
    if constexpr (White || !kCaptureOnlyPawns)
      return c == kPawn;
    else
      return c == BLACK_PAWN || c == BLACK_CAPTURE_ONLY_PAWN;
  }
  static bool IsSlider(TFigureCode c, TFigureCode mask) { return (c & mask) == mask; }
  static int KingFile(const TChessboard* b) { return White ? b->m_cWhiteKingFile : b->m_cBlackKingFile; }
  static int KingRank(const TChessboard* b) { return White ? b->m_cWhiteKingRank : b->m_cBlackKingRank; }
  static int KingSquare(const TChessboard* b) { return SquareAt(KingFile(b), KingRank(b)); }
  static bool KingNextTo(const TChessboard* b, int f, int r) {
    return KingFile(b) >= 0 && Abs(KingFile(b) - f) <= 1 && Abs(KingRank(b) - r) <= 1;
  }
  static bool KingNextTo(const TChessboard* b, int t) { return KingNextTo(b, FileOf(t), RankOf(t)); }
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
  // Pawns are only looked for when counted, except that Black pawns are
  // always looked for when the capture-only pawn (never counted) attacks.
  static bool MayHavePawns(const TChessboard* b) {
    return (!White && kCaptureOnlyPawns) || Count(b, FC_WHITE_PAWNS) != 0;
  }
  static bool PawnRankOk(int r) { return White ? r >= 2 : r <= 5; }
  static bool MayHavePawns(const TChessboard* b, int rank) { return MayHavePawns(b) && PawnRankOk(rank); }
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

// The first man in list order, the king aside, that take(s) accepts: a
// pawn or knight passed over lets the search go on, a slider passed over
// ends its ray.
template <bool White, TCaptureOnlyPawns CaptureOnly, typename Take>
bool FindFirstAttacker(const TChessboard* board, int file, int rank, Take&& take) {
  using Side = TSide<White, CaptureOnly>;
  const int t = SquareAt(file, rank);
  if (Side::MayHavePawns(board, rank)) {
    const int pawnRank = rank + Side::kPawnRankStep;
    for (const int df : {-1, 1}) {
      const int pf = file + df;
      if (pf >= 0 && pf <= 7 && Side::IsPawn(board->m_ucSquares[SquareAt(pf, pawnRank)]) &&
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

// The list family; the men behind a slider met on an x-ray are marked +128.
template <bool White, TCaptureOnlyPawns CaptureOnly, TKingEntry King, TPinnedMen PinnedMen, TRayReach Reach>
std::uint8_t BuildAttackerList(const TChessboard* board, int file, int rank, TAttackerList& out) {
  using Side = TSide<White, CaptureOnly>;
  constexpr bool kMarkPinned = PinnedMen == TPinnedMen::Marked;
  constexpr bool kXRays = Reach == TRayReach::XRays;
  const int t = SquareAt(file, rank);
  TEntrySink sink{out};

  // Adds the man on s, marked or left out when the pin rule forbids its capture.
  const auto addMan = [&](int s, int mark) {
    const bool pinned = Side::Pinned(board, s, t);
    if (pinned && !kMarkPinned) return;
    sink.Add(s + mark + (pinned ? ATTACKER_PINNED : 0));
  };
  // Walks a ray from (f, r) outward; mark is that of the first slider met.
  const auto walkRay = [&](int f, int r, TDirection d, TFigureCode mask, int mark) {
    for (;;) {
      f += d.df;
      r += d.dr;
      if (!OnBoard(f, r)) return;
      const int s = SquareAt(f, r);
      const TFigureCode c = board->m_ucSquares[s];
      if (c == EMPTY) continue;
      if (!Side::IsSlider(c, mask)) return;
      addMan(s, mark);
      if (!kXRays) return;
      mark = ATTACKER_BEHIND;
    }
  };

  if (King == TKingEntry::Listed && Side::KingNextTo(board, file, rank))
    sink.Add(SquareAt(Side::KingFile(board), Side::KingRank(board)));

  if (Side::MayHavePawns(board) && Side::PawnRankOk(rank)) {
    const int pawnRank = rank + Side::kPawnRankStep;
    for (const int df : {-1, 1}) {
      const int pf = file + df;
      if (pf < 0 || pf > 7 || !Side::IsPawn(board->m_ucSquares[SquareAt(pf, pawnRank)])) continue;
      addMan(SquareAt(pf, pawnRank), 0);
      if (kXRays && Side::HasDiagonalSliders(board))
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

}  // namespace attacker_walks
