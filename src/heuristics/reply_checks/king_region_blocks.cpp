// The blocks that keep the Black king in a region: SH_KEEPKINGNEARCORNER,
// and SH_KEEPKINGONTHEEDGE, whose form this picks.
#include "board/special_heuristic_bits.h"
#include "heuristics/reply_checks/edge_block_forms.h"
#include "heuristics/reply_checks/reply_check_blocks.h"
#include "search/mate_in_one.h"

namespace reply_checks {

TBlockOutcome CheckKingNearCorner(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const int v = HeuristicSettingsOf(b).m_cKeepNearCornerDistance;
  const int king = b->BlackKingSquare();
  const int df = EdgeDistance[FileOf(king)], dr = EdgeDistance[RankOf(king)];
  // Above 0 a distance in squares (c2 counts 3), else in king moves (c2 counts 2).
  const int distance = v > 0 ? df + dr : std::max(df, dr);
  const int limit = v > 0 ? v : -v;
  return distance > limit && !IsWhiteMateInOne(b) ? TBlockOutcome::Doubtful : TBlockOutcome::Pass;
}

TBlockOutcome CheckKingOnTheEdge(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const TSearchStatePlain& st = StateOf(b);
  const bool cycleTwice =
      (b->m_uiSpecialHeuristics & SH_FINDFORCEDMATE) != 0 && st.m_ForcedMate->m_bForcedMateCycleTwice;
  const bool strict = IsKingMoveStrict(st) && (b->m_usStateFlags & SF_SEA_SNAKE_RETURN) == 0 && !cycleTwice;
  if (!strict) return CheckKingStaysOnEdge(call);
  if (b->m_LastMove.IsNull()) return TBlockOutcome::Pass;
  return b->m_ucSquares[b->m_LastMove.m_ucTo] == BLACK_KING ? CheckKingMoveStrictly(call)
                                                            : CheckOtherBlackMoveStrictly(call);
}

}  // namespace reply_checks
