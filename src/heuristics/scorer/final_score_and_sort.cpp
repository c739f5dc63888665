/*
 * Finishes a pass over Black's replies once each has its score byte, read as signed, where a lower
 * value is tried earlier. The safe-evasion bonus only lowers bytes in place, so a sort has to
 * follow it, while the preference for squares beside the White king sorts the list again itself.
 * The one-man test and that preference both take their man from the first entry, so they need a
 * sorted list with the pruned replies at its end.
 */
#include "heuristics/scorer/final_score_and_sort.h"

#include <algorithm>

#include "board/make_black_move.h"
#include "heuristics/scorer/reply_loop_head.h"
#include "heuristics/scorer/short_lookahead_searches.h"
#include "predicates/side_move_lists.h"

namespace {

constexpr int kLowestScore = -128;
constexpr int kSafeEvasionPlies = 16;
constexpr int kSafeEvasionBonus = 5;
constexpr std::uint8_t kSafeEvasionDepth = 3;
constexpr int kBesideKingWeights[3] = {18, 9, 5};
constexpr int kBesideKingFallback = 4;
constexpr int kInsertionSortLimit = 24;

std::int8_t Score(const TMove& move) { return static_cast<std::int8_t>(move.m_ucExtra); }

// The floor keeps the byte from wrapping: -126 lowered by 5 stays at -128 instead of turning into
// +125, which would send the reply towards the end.
void Lower(TMove& move, int by) {
  const int lowered = std::max(kLowestScore, Score(move) - by);
  move.m_ucExtra = static_cast<std::uint8_t>(static_cast<std::int8_t>(lowered));
}

}  // namespace

void ApplySafeEvasionBonus(TScorerCall& call, TMove* moves, int count) {
  TChessboard* node = call.m_pNode;
  if (call.m_Call.m_bReduced || call.PliesLeft() <= kSafeEvasionPlies || call.m_Pass.m_bSafeEvasionBlocked ||
      call.m_Call.m_ucShortMateNesting != 0 || node->m_cBlackKingChecker < 0 || call.m_Call.m_ucBlackKingFlights <= 1)
    return;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(node);
    // Without a child slot the loop ends, and bonuses already given stay in the list.
    if (child == nullptr) return;
    TMove move = moves[i];
    if (MakeBlackMove(child, move, false) == MAKE_MOVE_REFUSED || !IsBlackReplySafeForPlies(child, kSafeEvasionDepth))
      continue;
    Lower(moves[i], kSafeEvasionBonus);
  }
}

// Short lists (most of them) by insertion, which costs next to nothing on
// a list already in order; longer ones by a stable counting sort over the
// range the scores span. Both keep equal scores in their order, so the
// result is the same, and nothing is allocated.
void SortRepliesByScore(TMove* moves, int count) {
  if (count < 2) return;
  if (count <= kInsertionSortLimit) {
    for (int i = 1; i < count; ++i) {
      const TMove move = moves[i];
      const int score = Score(move);
      int j = i;
      for (; j > 0 && Score(moves[j - 1]) > score; --j) moves[j] = moves[j - 1];
      moves[j] = move;
    }
    return;
  }
  // The counting sort below fills a fixed array of MAX_MOVES entries, so a longer list has to go
  // this way.
  if (count > MAX_MOVES) {
    std::stable_sort(moves, moves + count, [](const TMove& a, const TMove& b) { return Score(a) < Score(b); });
    return;
  }
  int lo = Score(moves[0]), hi = lo;
  for (int i = 1; i < count; ++i) {
    lo = std::min<int>(lo, Score(moves[i]));
    hi = std::max<int>(hi, Score(moves[i]));
  }
  if (lo == hi) return;
  std::uint8_t starts[256];
  const int span = hi - lo + 1;
  std::fill_n(starts, span, 0);
  for (int i = 0; i < count; ++i) ++starts[Score(moves[i]) - lo];
  // Turns counts into first positions. Scores 3, 1, 3 give lo 1 and counts 1, 0, 2, hence starts
  // 0, 1, 1; the 1 then lands at index 0 and the two 3s at 1 and 2 in their old order.
  int next = 0;
  for (int k = 0; k < span; ++k) {
    const int n = starts[k];
    starts[k] = static_cast<std::uint8_t>(next);
    next += n;
  }
  TMove sorted[MAX_MOVES];
  for (int i = 0; i < count; ++i) sorted[starts[Score(moves[i]) - lo]++] = moves[i];
  std::copy_n(sorted, count, moves);
}

bool AreAllKeptMovesByOneMan(const TChessboard* node, const TMove* moves, int count) {
  if (count == 0 || moves[0].m_ucExtra == PRUNED_REPLY) return false;
  const int from = moves[0].m_ucFrom;
  if (KindOf(node->m_ucSquares[from]) == KIND_PAWN) return false;
  for (int i = 1; i < count && moves[i].m_ucExtra != PRUNED_REPLY; ++i)
    if (moves[i].m_ucFrom != from) return false;
  return true;
}

void PreferRepliesBesideWhiteKing(const TChessboard* node, TMove* moves, int count) {
  const int kf = node->m_cWhiteKingFile, kr = node->m_cWhiteKingRank;
  const int from = moves[0].m_ucFrom;
  const auto concerned = [&](const TMove& m) { return m.m_ucExtra != PRUNED_REPLY && m.m_ucFrom == from; };
  bool changed = false;
  // With the White king on g1, i = 0 matches its rank and lowers a reply to g2 by 18, while i = 1
  // matches its file and lowers replies to f1 or h1 by 9.
  for (int i = 0; i < 3; ++i) {
    const bool nearFileEdge = kf == i || kf == 7 - i, nearRankEdge = kr == i || kr == 7 - i;
    for (int j = 0; j < count; ++j) {
      if (!concerned(moves[j])) continue;
      const int tf = FileOf(moves[j].m_ucTo), tr = RankOf(moves[j].m_ucTo);
      const bool besideOnRank = nearFileEdge && tr == kr && (tf == kf - 1 || tf == kf + 1);
      const bool besideOnFile = nearRankEdge && tf == kf && (tr == kr - 1 || tr == kr + 1);
      for (const bool beside : {besideOnRank, besideOnFile}) {
        if (!beside) continue;
        Lower(moves[j], kBesideKingWeights[i]);
        changed = true;
      }
    }
  }
  // Reached only when no edge case matched, for example with the king on d4, where no i fits its
  // file or rank.
  if (!changed) {
    for (int j = 0; j < count; ++j) {
      if (!concerned(moves[j])) continue;
      const int to = moves[j].m_ucTo;
      const bool shares = FileOf(to) == kf || RankOf(to) == kr;
      if (!shares || KingDistance(to, node->WhiteKingSquare()) != 1) continue;
      Lower(moves[j], kBesideKingFallback);
      changed = true;
    }
  }
  if (changed) SortRepliesByScore(moves, count);
}

// Scans from the end, so a pruned entry standing before a kept one is still counted.
int KeptCount(const TMove* moves, int count) {
  for (int i = count - 1; i >= 0; --i)
    if (moves[i].m_ucExtra != PRUNED_REPLY) return i + 1;
  return 0;
}
