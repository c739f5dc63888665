/*
 * Runs nested FindMate searches for a White node under altered heuristics and leaves the board as
 * it found it. Separate gate functions decide from depth, material or the last move whether such a
 * search is worth starting. One search holds the Black king on the edge and leaves the undo to a
 * guard object. The other swaps one-colour play for a real Black bishop, tried square by square,
 * and undoes its work from a board copy. Both recompute the heuristics key after changing flags.
 */
#include "search/node_satellites.h"

#include "board/attacker_list_variants.h"
#include "board/board_geometry.h"
#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "predicates/king_zone_geometry.h"
#include "search/find_mate.h"
#include "search/node_control.h"
#include "search/quicker_mate_depth.h"

namespace {

using board_geometry::IsEdgeSquare;

// Zero for dark squares and one for light: a1 gives 0 + 0 = 0, b1 gives 1 + 0 = 1.
int SquareColour(int square) { return (FileOf(square) + RankOf(square)) & 1; }

std::uint8_t OneColourMode(const TChessboard* b) { return b->m_ucPlayFlags & PF_SPECIAL_RULES; }

// The heuristics a satellite changes, put back on every return.
struct TSavedHeuristics {
  explicit TSavedHeuristics(TChessboard* board)
      : m_pBoard(board),
        m_uSH(board->m_uiSpecialHeuristics),
        m_iKey(board->m_iHeuristicsKey),
        m_Strictness(StateOf(board).m_Line.m_KingMoveStrictness) {}
  ~TSavedHeuristics() { Restore(); }
  // A copied guard would write the saved values back a second time, perhaps over later changes.
  TSavedHeuristics(const TSavedHeuristics&) = delete;
  TSavedHeuristics& operator=(const TSavedHeuristics&) = delete;

  void Restore() const {
    m_pBoard->m_uiSpecialHeuristics = m_uSH;
    m_pBoard->m_iHeuristicsKey = m_iKey;
    // The strictness sits in the search state, outside the board, so putting back the board's
    // fields alone would leave it changed.
    StateOf(m_pBoard).m_Line.m_KingMoveStrictness = m_Strictness;
  }

  TChessboard* m_pBoard;
  std::uint32_t m_uSH;
  std::int32_t m_iKey;
  TKingMoveStrictness m_Strictness;
};

// The square of the sweep's i-th visit: mode 1 the dark squares (a1, c1,
// ..., b2, ...), mode 2 the light ones (b1, d1, ..., a2, ...).
int ExtraBishopSquare(int i, std::uint8_t mode) {
  // Each rank has four squares of one colour, and the offset flips from rank to rank. Visit 5 in
  // mode 1 has rank 1 and offset 1, so 8 + 2 + 1 = 11, which is d2.
  const int rank = i / 4;
  const int offset = (mode == 1) == (rank % 2 == 0) ? 0 : 1;
  return rank * 8 + 2 * (i % 4) + offset;
}

// A Black bishop on the square that attacks the White king: the board
// would be White in check by a man it does not know of.
bool BishopChecksWhiteKing(const TChessboard* b, int square) {
  const int king = b->WhiteKingSquare();
  const int df = FileOf(king) - FileOf(square), dr = RankOf(king) - RankOf(square);
  if (df == 0 || (df != dr && df != -dr)) return false;
  const int sf = df > 0 ? 1 : -1, sr = dr > 0 ? 1 : -1;
  // Both differences have the same non-zero size here, so reaching the king's file also means
  // reaching its rank, and only the squares strictly between are examined.
  for (int f = FileOf(square) + sf, r = RankOf(square) + sr; f != FileOf(king); f += sf, r += sr)
    if (b->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  return true;
}

}  // namespace

bool IsKingOnEdgeGateOpen(const TChessboard* b) {
  // With 27 plies at the root this passes with 18 left (9 played) and fails with 17 left (10
  // played).
  return b->m_usPliesLeft >= 17 && b->m_usRootPlies - b->m_usPliesLeft <= 9 && b->m_ucSearchMode < 2 &&
         (!(b->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) || !IsKingMoveStrict(StateOf(b))) &&
         b->EdgeDistanceOfBlackKing() == 0;
}

bool ShouldTryKingOnEdgeFirstWhite(TChessboard* b) {
  if (!StateOf(b).m_Heuristics->m_bHeuristicsFallback || b->m_pParent == nullptr) return false;
  const TMove last = b->m_LastMove;
  if (b->m_ucSquares[last.m_ucTo] != BLACK_KING || IsEdgeSquare(last.m_ucFrom)) return false;
  const auto* c = b->m_ucFigureCounts;
  if (c[FC_WHITE_QUEENS] + c[FC_BLACK_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_BLACK_ROOKS] != 0) return false;
  if (!IsEdgeSquare(last.m_ucTo)) return false;
  const std::uint8_t mode = OneColourMode(b);
  const bool blackMinor = (c[FC_BLACK_BISHOPS] == 1 && c[FC_BLACK_KNIGHTS] == 0) ||
                          (c[FC_BLACK_BISHOPS] == 0 && c[FC_BLACK_KNIGHTS] == 0 &&
                           (b->m_uiSpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) && (mode == 1 || mode == 2));
  // The White bishop list is read further down, so invalid lists have to end the test here.
  if (!blackMinor || c[FC_WHITE_BISHOPS] > 1 || !b->m_bWhiteListsValid) return false;
  if (c[FC_BLACK_BISHOPS] != 0 && c[FC_WHITE_BISHOPS] != 0) {
    // The count promises one Black bishop, so the scan may stop at 63 without testing it: no other
    // square is left. Bishops of the same square colour rule the attempt out.
    int black = 0;
    while (black < 63 && b->m_ucSquares[black] != BLACK_BISHOP) ++black;
    if (SquareColour(black) == SquareColour(b->m_ucWhiteBishops[0])) return false;
  }
  return !BlackKingHasFlightSquare(b, b->m_cBlackKingFile, b->m_cBlackKingRank);
}

template <int NodeKind, bool LogMoves>
TNodeResult TryFindMateKeepingKingOnEdge(TChessboard* b) {
  const TSavedHeuristics saved(b);
  b->m_uiSpecialHeuristics |= SH_KEEPKINGONTHEEDGE;
  const auto* c = b->m_ucFigureCounts;
  if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] == 0 && c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] <= 2) {
    TShortSquareList attackers;
    attackers.Clear();
    if (ListWhiteAttackersOfBlackKingZone(b, attackers) != 0) b->m_uiSpecialHeuristics |= SH_AREKINGSNEAR;
  }
  StateOf(b).m_Line.m_KingMoveStrictness = TKingMoveStrictness::Strict;
  // Computed only after the flags and the strictness are set, so that the nested search does not
  // run under the key of the unrestricted node.
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
  const TNodeResult r = FindMate<NodeKind, LogMoves, true>(b, true);
  return IsMate(r) ? r : TNodeResult::NoMate;
}

bool IsExtraBishopGateOpen(const TChessboard* b) {
  const std::uint8_t mode = OneColourMode(b);
  return (mode == 1 || mode == 2) && b->m_ucFigureCounts[FC_WHITE_KNIGHTS] != 0 && !AreWhiteKnightsNearBlackKing(b);
}

template <int NodeKind, bool LogMoves>
bool FindMateForEveryExtraBishopSquare(TChessboard* b) {
  const std::uint8_t mode = OneColourMode(b);
  // Cleared before the copy is taken, so each bishop square starts outside one-colour play. The
  // mode then reads 0, which keeps the extra-bishop gate shut in the nested search.
  b->m_ucPlayFlags &= static_cast<std::uint8_t>(~PF_SPECIAL_RULES);
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
  const TChessboard copy = *b;
  auto restore = [&](bool result) {
    *b = copy;
    // The copy lacks the mode bits, so they are added back before the key is recomputed.
    b->m_ucPlayFlags |= mode;
    b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
    return result;
  };
  for (int i = 0; i < 32; ++i) {
    const int square = ExtraBishopSquare(i, mode);
    *b = copy;
    // Equal from and to squares make this a null move, so the real last move does not carry over
    // into the altered position.
    b->m_LastMove.m_ucFrom = static_cast<std::uint8_t>(square);
    b->m_LastMove.m_ucTo = static_cast<std::uint8_t>(square);
    if (b->m_ucSquares[square] != EMPTY) continue;
    // The board would not know of that check: prove nothing here.
    if (BishopChecksWhiteKing(b, square)) return restore(false);
    b->m_ucSquares[square] = BLACK_BISHOP;
    ++b->m_ucFigureCounts[FC_BLACK_BISHOPS];
    // The new bishop may block the line of a Black checker; the recorded check then no longer
    // holds and must go.
    if (b->m_cWhiteKingChecker != CHECKER_NONE &&
        !IsSquareAttackedByBlackWithoutKing(b, b->m_cWhiteKingFile, b->m_cWhiteKingRank))
      b->m_cWhiteKingChecker = CHECKER_NONE;
    // A quicker mate settles this square without the full search below.
    if (b->m_usPliesLeft >= 3 && !(b->m_uiSpecialHeuristics & SH_ZUGZWANGTRIANGLES) &&
        LookForQuickerMateWithDepthSetting<NodeKind>(b))
      continue;
    const TNodeResult r = FindMate<NodeKind, LogMoves, true>(b, true);
    // A mate that only unwinds a request proves nothing.
    if (!IsMate(r) || IsSearchInterrupted(b)) return restore(false);
  }
  return restore(true);
}

// The template bodies live in this source file, so callers elsewhere can link only to the node
// kinds 0, 1 and 2 instantiated here.
template TNodeResult TryFindMateKeepingKingOnEdge<0, false>(TChessboard*);
template TNodeResult TryFindMateKeepingKingOnEdge<0, true>(TChessboard*);
template bool FindMateForEveryExtraBishopSquare<0, false>(TChessboard*);
template bool FindMateForEveryExtraBishopSquare<0, true>(TChessboard*);
template TNodeResult TryFindMateKeepingKingOnEdge<1, false>(TChessboard*);
template TNodeResult TryFindMateKeepingKingOnEdge<1, true>(TChessboard*);
template bool FindMateForEveryExtraBishopSquare<1, false>(TChessboard*);
template bool FindMateForEveryExtraBishopSquare<1, true>(TChessboard*);
template TNodeResult TryFindMateKeepingKingOnEdge<2, false>(TChessboard*);
template TNodeResult TryFindMateKeepingKingOnEdge<2, true>(TChessboard*);
template bool FindMateForEveryExtraBishopSquare<2, false>(TChessboard*);
template bool FindMateForEveryExtraBishopSquare<2, true>(TChessboard*);
