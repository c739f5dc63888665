#include "search/quicker_mate_depth.h"

#include "board/board_geometry.h"
#include "board/figure_counts.h"
#include "board/men_on_board.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/white_figure_trapped.h"
#include "predicates/king_zone_geometry.h"
#include "problem/chess_problem.h"
#include "search/find_mate.h"
#include "search/move_ordering.h"
#include "search/queen_line_probe.h"
#include "search/quicker_mate_further_tests.h"
#include "search/quicker_mate_probe_steps.h"

namespace {

constexpr std::uint32_t kKingFence =
    SH_ASSERTBLACKKINGSURROUNDED | SH_DONTLETFIGUREUNBLOCK | SH_KEEPKINGWITHINEXTEDGE | SH_KEEPKINGONTHEEDGE;

// Flags that other modules set for this probe: one-colour play shortens the
// depth (node flags), and a cap of 11 plies (state flags).
constexpr std::uint16_t kOneColourDepthNodeFlag = 0x0080;
constexpr std::uint16_t kDepthCapStateFlag = 0x0200;

constexpr std::uint16_t Min(std::uint16_t a, std::uint16_t b) { return a < b ? a : b; }

int KingDistanceOfKings(const TChessboard* b) { return KingDistance(b->WhiteKingSquare(), b->BlackKingSquare()); }

// Step 8.1: the Black queen White just took came from a Black promotion
// inside the line (traced back over the Black moves that reached its square).
bool CapturedQueenWasPromotedInLine(const TChessboard* board, int square) {
  int t = square;
  for (const TChessboard* b = board->m_pParent != nullptr ? board->m_pParent->m_pParent : nullptr;
       b != nullptr && b->m_pParent != nullptr; b = b->m_pParent->m_pParent) {
    if (b->m_LastMove.m_ucTo != t) continue;
    t = b->m_LastMove.m_ucFrom;
    if (b->m_pParent->m_ucSquares[t] == BLACK_PAWN) return true;
  }
  return false;
}

// Step 8: six plies more for a bare-piece ending right after White took the
// Black queen.
std::uint16_t ExtendAfterQueenCapture(const TChessboard* board, std::uint16_t d) {
  const TChessboard* parent = board->m_pParent;
  if (parent == nullptr || parent->m_pParent == nullptr) return d;
  const TChessboard* before = parent->m_pParent;
  const int to = parent->m_LastMove.m_ucTo;
  const std::uint16_t p = board->m_usPliesLeft;
  if (before->m_ucSquares[to] != BLACK_QUEEN || board->m_ucFigureCounts[FC_BLACK_QUEENS] != 0 || p + 1 < 2 * d)
    return d;
  if (board->m_usRootPlies - p > 2) {
    const bool tracedInLine = before != board->m_pSearchContext->m_State->m_Line.m_pRootNode ||
                              (before->m_pParent != nullptr && IsPositionAnalysis(board));
    if (tracedInLine && CapturedQueenWasPromotedInLine(board, to)) return d;
  }
  const int w = CountWhiteOfficers(board);
  if (!(board->m_uiSpecialHeuristics & kKingFence) || board->m_ucFigureCounts[FC_WHITE_QUEENS] == 0 || w < 2 || w > 3)
    return d;
  int extended = d + 6;
  while (extended > p) extended -= 2;
  return static_cast<std::uint16_t>(extended);
}

// Step 9: two plies more when, after a queen promotion, another pawn is
// about to promote and at most one White piece can still take part.
std::uint16_t ExtendAfterQueenPromotion(TChessboard* board, std::uint16_t d) {
  const TChessboard* parent = board->m_pParent;
  if (d > 13 || parent == nullptr || parent->m_LastMove.PromotionKind() != KIND_QUEEN) return d;
  bool pawnOnSeventh = false;
  for (int s = 48; s < 56; ++s) pawnOnSeventh |= board->m_ucSquares[s] == WHITE_PAWN;
  if (!pawnOnSeventh) return d;
  const int stuck = CountTrappedWhiteFiguresOnBoard(board, TTrappedQueens::Counted);
  return CountWhiteOfficers(board) - stuck <= 1 ? static_cast<std::uint16_t>(d + 2) : d;
}

}  // namespace

std::uint16_t QuickerMateDepth(TChessboard* board, bool outermost, bool* decline) {
  *decline = false;
  const TChessProblem* problem = ProblemOf(board);
  if (problem != nullptr && problem->m_shQuickerMateDepth >= 0)
    return static_cast<std::uint16_t>(problem->m_shQuickerMateDepth);
  const std::uint16_t p = board->m_usPliesLeft;
  const std::uint32_t s = board->m_uiSpecialHeuristics;
  const int w = CountWhiteOfficers(board);
  const int wq = board->m_ucFigureCounts[FC_WHITE_QUEENS];
  // Step 2: the plies less one (all of them on the outermost sweeping-rook search
  // with the Black king off the first rank), at most 13.
  std::uint16_t d = (s & SH_SWEEPINGWHITEROOK) && board->m_cBlackKingRank > 0 && outermost
                        ? Min(p, 13)
                        : Min(static_cast<std::uint16_t>(p - 1), 13);
  // Step 3: at most 11 at the parallel threshold, without heuristics, with two
  // queens among three or more pieces, or below the root's first plies without a
  // king fence when White has no queen or only a lone, far one.
  const bool loneQueenFar = w == 1 && wq == 1 && KingDistanceOfKings(board) > 3 && !IsWhitePawnNextToBlackKing(board);
  if ((board->m_usNodeFlags & NF_PARALLEL_THRESHOLD) || s == 0 || (wq >= 2 && w >= 3) ||
      (!(s & kKingFence) && p + 4 < board->m_usRootPlies && (wq == 0 || loneQueenFar)))
    d = Min(d, 11);
  // Step 4: the one-colour trial roughly halves the depth; zugzwang without a
  // king-keeping heuristic caps it at 11.
  if (s & (SH_ZUGZWANG | SH_ONECOLORPLAYPOSSIBLE | SH_SWEEPINGWHITEROOK)) {
    if ((s & SH_ONECOLORPLAYPOSSIBLE) || (board->m_usNodeFlags & kOneColourDepthNodeFlag)) {
      const std::uint16_t h = static_cast<std::uint16_t>(d / 2 + 3);
      d = h < p && h <= 7 ? h : static_cast<std::uint16_t>(d / 2 + 1);
    }
    if ((s & (SH_ZUGZWANG | SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGWITHINEXTEDGE | SH_KEEPKINGONTHEEDGE)) ==
        SH_ZUGZWANG)
      d = Min(d, 11);
  }
  // Step 5: at most 11 where the state asks for the cap.
  if (board->m_usStateFlags & kDepthCapStateFlag) d = Min(d, 11);
  // Step 6: at the unfiltered root, zugzwang declines an indicated reply; else the
  // evaluation probe's depth caps it.
  if (board->m_usStateFlags & SF_ROOT_UNFILTERED) {
    if (s & SH_ZUGZWANG) {
      if (p + 2 == board->m_usRootPlies && IsIndicatedReply(board)) {
        *decline = true;
        return 0;
      }
    } else {
      d = Min(d, board->m_pSearchContext->m_State->m_HeuristicLine.m_EvaluationProbes.m_usEvaluationProbeDepth);
    }
  }
  // Step 7: at most 9 with three queens and fewer than 16 men.
  if (wq >= 3 && MenOnBoard(board) < 16 && d > 9) d = 9;
  // Steps 8 and 9: more plies after White takes the Black queen or promotes to a queen.
  d = ExtendAfterQueenCapture(board, d);
  d = ExtendAfterQueenPromotion(board, d);
  // Step 10: two plies less for a deep probe close to the plies left, with a White
  // queen and no sea-snake, forced-mate or king-fence heuristic.
  if (!(s & (SH_SEASNAKE | SH_FINDFORCEDMATE | kKingFence)) && d >= 13 && static_cast<std::uint16_t>(p - d) <= 4 &&
      wq >= 1)
    d = static_cast<std::uint16_t>(d - 2);
  return d;
}

namespace {

// Kinds 1 and 2 take the plies less one move unless the problem asks for
// the computed depth (below 2 plies the value wraps, and the plies hold).
template <int NodeKind>
std::uint16_t ProbeDepth(TChessboard* board, bool outermost, bool* decline) {
  if constexpr (NodeKind != 0) {
    const TChessProblem* problem = ProblemOf(board);
    if (problem == nullptr || problem->m_bApplyQuickerMateDepth == 0) {
      *decline = false;
      return static_cast<std::uint16_t>(board->m_usPliesLeft - 2);
    }
  }
  return QuickerMateDepth(board, outermost, decline);
}

// The light probe's runs leave the proof-node count again: what this
// thread's nodes added meanwhile (what other threads added stays).
void TakeBackOwnProofCount(TChessboard* board, std::uint64_t ownAtEntry) {
  TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  const std::uint64_t own = st.m_Counters.m_ullOwnProofCount - ownAtEntry;
  st.m_Counters.m_ullOwnProofCount = ownAtEntry;
  if (own != 0 && ProblemOf(board) != nullptr)
    ProblemOf(board)->m_nNodeCount2.fetch_sub(own, std::memory_order_relaxed);
}

}  // namespace

template <int NodeKind>
bool LookForQuickerMateWithDepthSetting(TChessboard* board) {
  const TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  if (st.m_Counters.m_ucShortMateNesting != 0) return false;
  const quicker_mate::TProbeEntry entry = quicker_mate::EnterProbe(board);
  bool decline = false;
  const std::uint16_t depth = ProbeDepth<NodeKind>(board, st.m_Counters.m_ucQuickerMateNesting == 1, &decline);
  if (decline) {
    quicker_mate::LeaveProbe(board, entry);
    return false;
  }
  const std::uint16_t count = Min(entry.plies, depth);
  const std::uint64_t ownProof = st.m_Counters.m_ullOwnProofCount;
  const bool found =
      quicker_mate::RunLimits<false, FindMate<NodeKind, false, true>, ProbeQueenLineThroughBlackRook<NodeKind>>(board,
                                                                                                                count);
  quicker_mate::LeaveProbe(board, entry);
  if constexpr (NodeKind == 2) TakeBackOwnProofCount(board, ownProof);
  if constexpr (NodeKind == 0) return found || RunFurtherQuickerMateTests(board, count);
  return found;
}

template bool LookForQuickerMateWithDepthSetting<0>(TChessboard*);
template bool LookForQuickerMateWithDepthSetting<1>(TChessboard*);
template bool LookForQuickerMateWithDepthSetting<2>(TChessboard*);

bool LookForQuickerMateWithDepthSetting(TChessboard* board) { return LookForQuickerMateWithDepthSetting<0>(board); }
