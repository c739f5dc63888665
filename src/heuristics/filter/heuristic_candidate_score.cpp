/*
 * Turns a candidate's two counters into one signed score byte and sorts the list so that the
 * lowest score comes first. The rule on the no-move data adds to the counters before the byte is
 * stored; the sort needs the bytes of the whole list.
 */
#include "heuristics/filter/heuristic_candidate_score.h"

#include <algorithm>

#include "heuristics/filter/no_move_precalc_probe.h"

namespace {

constexpr int LONGEST_SCORED_ANSWER = 28;  // v beyond it would wrap the bonus

}  // namespace

int NoMovePrecalcBonus(std::uint16_t answer) {
  // A halved answer of 10 gives (2240 - 800) / 28 + 20 = 71.
  const int v = std::min(answer >> 1, LONGEST_SCORED_ANSWER);
  return (2240 - 80 * v) / 28 + 20;
}

void ApplyNoMovePrecalcRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  if (!f.m_bSplitPawns) return;
  const bool king = c.chMovedFigure == WHITE_KING;
  if (!king && !(c.chMovedFigure == WHITE_PAWN && c.m_iTo < 56)) return;
  const TChessboard* N = call.m_pBoard;
  const int pawn = f.sqAdvancedFreeWhitePawn;
  if (pawn == HEURISTIC_NO_SQUARE) return;
  const int r = RankOf(c.m_iFrom == pawn ? c.m_iTo : pawn);
  const int blackKingRank = N->m_cBlackKingRank;
  // The pawn's steps to the last rank must be fewer than blackKingRank - 1: from rank index 5 it
  // needs 2, so the king's rank index must be at least 4.
  if (7 - r >= blackKingRank - 1) return;
  const std::uint16_t answer = ProbeNoMovePrecalc(c.C);
  if (answer != 0) {
    // The bonus never exceeds 100, so it splits into the two counters with
    // the final score falling by exactly the bonus.
    const int w = NoMovePrecalcBonus(answer);
    // A bonus of 71 puts -16 here and -7 below; the primary counts fourfold, so the score falls by
    // 64 + 7.
    c.AddP(-(w / 16) * 4);
    c.AddS(-(w % 16));
  }
  if (king && HasWhitePassedPawnBelowSquare(c.C, c.m_iTo)) c.AddP(blackKingRank <= 6 ? 2 : 1);
}

std::uint8_t StoreHeuristicScore(std::int8_t primary, std::int8_t secondary, std::uint8_t hintOffset, bool tablebase,
                                 std::uint8_t tablebaseByte) {
  // The sum wraps as a byte, so an offset of 255 acts as -1.
  const std::int8_t s = static_cast<std::int8_t>(secondary + hintOffset);
  int score = s + 4 * primary;
  if (tablebase && tablebaseByte != 255) score += tablebaseByte - 5;
  return static_cast<std::uint8_t>(std::clamp(score, HEURISTIC_SCORE_MIN, HEURISTIC_SCORE_MAX));
}

void OrderHeuristicList(const TFilterCall& call) {
  TMove* moves = call.m_pMoves;
  const int count = call.m_iCount;
  if (call.m_ucHintOffset != 0 && !call.m_bHintFound && !call.m_bTablebase)
    for (int i = 0; i < count; ++i) --moves[i].m_ucExtra;
  // Bytes compare as signed, so 255 sorts as -1 before 0; equal scores keep their earlier order.
  std::stable_sort(moves, moves + count, [](const TMove& a, const TMove& b) {
    return static_cast<std::int8_t>(a.m_ucExtra) < static_cast<std::int8_t>(b.m_ucExtra);
  });
}
