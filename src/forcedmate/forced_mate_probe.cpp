/*
 * Picks and runs short mate searches for a forced-mate node and returns whether one hit, with the
 * ply bound to report. RunQuickerMateProbe notes the plies left, cuts the board's count to the
 * budget, then branches: a problem's own depth first, small budgets next, the rule for Depth last.
 * Depth 9 alone also looks at the position and searches deeper after a queen capture, in check, or
 * when the Black king has left its corner.
 */
#include "forcedmate/forced_mate_probe.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/figure_codes.h"
#include "platform/value_restore.h"
#include "predicates/static_exchange.h"
#include "search/quicker_mate_probes.h"
#include "search/rook_queen_mate_probe.h"

namespace forced_mate {

namespace {

constexpr std::uint16_t kWithinPliesUpTo = 15;
constexpr std::uint16_t kWithinPliesCap = 11;
constexpr std::uint16_t kNoEdgePlies = 9;
constexpr std::uint16_t kRookQueenProbePlies = 15;
constexpr std::uint16_t kRookQueenProbeBound = 11;
constexpr std::uint16_t kUnboundedCap = 32767;

// Cap bounds the search at compile time; plies is only passed through as the bound reported, so
// the two can differ.
template <std::uint16_t Cap>
TProbeHit Capped(TChessboard* b, std::uint16_t plies) {
  return {LookForQuickerMate<Cap>(b), plies};
}

// White is in check from the Black queen, and White can take it without
// losing the exchange, or take it with queen or king where Black cannot
// take back.
bool CanTakeCheckingQueen(TChessboard* b) {
  const int checker = b->m_cWhiteKingChecker;
  if (checker < 0 || checker >= 64 || b->m_ucSquares[checker] != BLACK_QUEEN) return false;
  const int x = FileOf(checker), y = RankOf(checker);
  TAttackerList list{};
  std::uint8_t n = ListWhiteAttackersForExchange(b, x, y, list);
  // Under this bit only rooks may take. The list is compacted in place, and the new n also makes
  // the sole-attacker tests below count rooks alone.
  if (b->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) {
    std::uint8_t kept = 0;
    for (std::uint8_t i = 0; i < n; ++i)
      if (b->m_ucSquares[list[i] & ATTACKER_SQUARE_MASK] == WHITE_ROOK) list[kept++] = list[i];
    n = kept;
  }
  if (n == 0) return false;
  const std::uint8_t s = SelectLeastValuableAttacker(b, n, list);
  if (s == 255) return false;
  // A White queen has the same value as the checker, so it fails this strict comparison and goes
  // on to the retake test.
  if (FigureValueByType[KindOf(BLACK_QUEEN)] > FigureValueByType[KindOf(b->m_ucSquares[s])]) return true;
  std::uint8_t out = 0;
  const bool retakes =
      n == 1 ? FindUnpinnedBlackAttackerVacating(b, x, y, &out, s) : FindUnpinnedBlackAttacker(b, x, y, &out);
  if (retakes) return false;
  // A sole attacker has no support on the captured square, so a Black king next to it could take
  // back; a distance of 2 or more rules that out.
  return n != 1 || KingDistance(b->BlackKingSquare(), checker) >= 2;
}

// White's previous move took Black's last queen.
bool TookLastQueen(const TChessboard* b, std::uint16_t r) {
  // r comes as an argument because the board's own ply count may already be cut to the budget. At
  // the root no earlier move of the line exists.
  if (b->m_ucFigureCounts[FC_BLACK_QUEENS] != 0 || r == b->m_usRootPlies) return false;
  const TChessboard* parent = b->m_pParent;
  if (parent == nullptr || parent->m_pParent == nullptr) return false;
  const TFigureCode taken = parent->m_pParent->m_ucSquares[parent->m_LastMove.m_ucTo];
  return (taken & KIND_QUEEN) == KIND_QUEEN;
}

// Right after the line's first pair of moves the Black king stepped out of
// its corner onto the inner squares.
bool KingLeftCorner(const TChessboard* b, std::uint16_t r) {
  if (r + 2 != b->m_usRootPlies) return false;
  const TMove last = b->m_LastMove;
  if (b->m_ucSquares[last.m_ucTo] != BLACK_KING) return false;
  const int ff = FileOf(last.m_ucFrom), fr = RankOf(last.m_ucFrom);
  // Both coordinates must be on the border: file 0, rank 7 to file 1, rank 6 passes, while a move
  // to file 1, rank 7 fails below because it stays on the edge.
  if ((ff != 0 && ff != 7) || (fr != 0 && fr != 7)) return false;
  const int tf = FileOf(last.m_ucTo), tr = RankOf(last.m_ucTo);
  return tf != 0 && tf != 7 && tr != 0 && tr != 7;
}

}  // namespace

std::uint32_t RelaxedEdgeWord(const TChessboard* b, std::uint32_t word, bool strict) {
  const std::uint8_t* c = b->m_ucFigureCounts;
  const int queens = c[FC_WHITE_QUEENS], rooks = c[FC_WHITE_ROOKS];
  const int bishops = c[FC_WHITE_BISHOPS], knights = c[FC_WHITE_KNIGHTS];
  // The strict case needs exactly a queen and a bishop besides pawns and king; the other needs no
  // queen, at most one rook, four or more pieces and the kings three apart.
  const bool trade = strict ? queens + rooks + bishops + knights == 2 && queens == 1 && bishops == 1
                            : queens == 0 && rooks <= 1 && knights + bishops + rooks >= 4 &&
                                  KingDistance(b->WhiteKingSquare(), b->BlackKingSquare()) >= 3;
  return trade ? (word & ~SH_KEEPKINGONTHEEDGE) | SH_ASSERTBLACKKINGSURROUNDED : word;
}

namespace {

TProbeHit ProbeWithinPlies(TChessboard* b, std::uint16_t n) { return {LookForQuickerMateWithinPlies(b, n), n}; }

TProbeHit ProbeShortBudget(TChessboard* b, std::uint16_t r, std::uint16_t p) {
  // With r at 20, a budget of 10 searches 8 plies, and 15 gives 13, cut to 11.
  return ProbeWithinPlies(b, std::min<std::uint16_t>({static_cast<std::uint16_t>(p - 2), r, kWithinPliesCap}));
}

TProbeHit ProbeDepth9(TChessboard* b, std::uint16_t r, bool escalated) {
  if (r == 11) return Capped<11>(b, 11);
  if (r <= kNoEdgePlies) return Capped<9>(b, r);
  if (escalated || TookLastQueen(b, r) || CanTakeCheckingQueen(b)) return Capped<13>(b, 13);
  if (b->m_cWhiteKingChecker >= 0 || KingLeftCorner(b, r)) return Capped<11>(b, 11);
  // The cheaper general search goes first; the rook and queen probe runs only after it misses and
  // with more than 15 plies left.
  if (LookForQuickerMate<9>(b)) return {true, 9};
  if (r > kRookQueenProbePlies && ProbeRookQueenMateNextToKing(b)) return {true, kRookQueenProbeBound};
  return {};
}

}  // namespace

template <int Depth>
TProbeHit RunQuickerMateProbe(TChessboard* b, std::uint16_t p, std::int16_t problemDepth, bool escalated) {
  // The choice reads the node's own plies; the runs see them cut to the
  // node's budget (put back after), so their mates lie within its bound.
  const std::uint16_t r = b->m_usPliesLeft;
  // r must be read before this line, which overwrites the field until return: p 20 with r 30
  // leaves 20 on the board.
  const TValueRestore<std::uint16_t> bound(b->m_usPliesLeft, std::min(p, r));
  if constexpr (Depth == 32767) {
    // Tested before the small-budget branch, so a problem's depth of 7 is used even when p is 15
    // or less.
    if (problemDepth >= 0) return ProbeWithinPlies(b, std::min(static_cast<std::uint16_t>(problemDepth), r));
  }
  if (p <= kWithinPliesUpTo) return ProbeShortBudget(b, r, p);
  if constexpr (Depth == 9) {
    return ProbeDepth9(b, r, escalated);
  } else if constexpr (Depth == 11) {
    return Capped<11>(b, std::min<std::uint16_t>(r, 11));
  } else if constexpr (Depth == 32767) {
    if (r == 11) return Capped<11>(b, 11);
    return Capped<kUnboundedCap>(b, r);
  } else {
    static_assert(Depth == 3 || Depth == 7);
    if (r == 11) return Capped<11>(b, 11);
    // With Depth 7 and 5 plies left the search keeps its cap of 7, but the bound reported is 5.
    return Capped<static_cast<std::uint16_t>(Depth)>(b, std::min<std::uint16_t>(r, Depth));
  }
}

// The template body is visible only here, so a new Depth needs a line below as well as a branch
// above.
template TProbeHit RunQuickerMateProbe<9>(TChessboard*, std::uint16_t, std::int16_t, bool);
template TProbeHit RunQuickerMateProbe<11>(TChessboard*, std::uint16_t, std::int16_t, bool);
template TProbeHit RunQuickerMateProbe<32767>(TChessboard*, std::uint16_t, std::int16_t, bool);
template TProbeHit RunQuickerMateProbe<3>(TChessboard*, std::uint16_t, std::int16_t, bool);
template TProbeHit RunQuickerMateProbe<7>(TChessboard*, std::uint16_t, std::int16_t, bool);

}  // namespace forced_mate
