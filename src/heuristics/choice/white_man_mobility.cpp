/*
 * Decides whether a White man can move by looking first at a Black pawn directly in front of it
 * and at what guards that pawn, and only then at the man's own moves. A held pawn settles the
 * answer as no, even for a man that could go sideways.
 */
#include "heuristics/choice/white_man_mobility.h"

#include "board/attacker_lists.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/move_evaluation_predicates.h"
#include "heuristics/relaxation/forced_mate_cycle.h"

namespace {

// The highest rank index with a possible Black pawn ahead: from 5 the pawn stands on 6, its
// starting rank.
constexpr int LAST_RANK_BELOW_PAWN = 5;

bool IsBlackFigureCode(TFigureCode code) { return IsBlack(code) && code != BLACK_KING && !IsBlackPawnCode(code); }

// The Black pawn in front stays: a kept-blocked man guards it, or a figure
// that guards it cannot leave its own ring.
bool IsPawnInFrontHeld(TChessboard* board, int pawn) {
  if ((board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) != 0 && IsSquareGuardedByUnpinnedMarkedMan(board, pawn))
    return true;
  TAttackerList guards;
  const int n = ListUnpinnedBlackAttackers(board, FileOf(pawn), RankOf(pawn), guards);
  for (int i = 0; i < n; ++i) {
    const int s = guards[i] & ATTACKER_SQUARE_MASK;
    // One boxed-in guard is enough; guarding pawns and the king are passed over.
    if (IsBlackFigureCode(board->m_ucSquares[s]) && IsBlackFigureBoxedIn(board, s, true, true)) return true;
  }
  return false;
}

}  // namespace

bool CanWhiteManOnSquareMove(TChessboard* board, int file, int rank) {
  if (rank <= LAST_RANK_BELOW_PAWN) {
    const int pawn = SquareAt(file, rank + 1);
    if (board->m_ucSquares[pawn] == BLACK_PAWN && IsPawnInFrontHeld(board, pawn)) return false;
  }
  const int square = SquareAt(file, rank);
  if (board->m_ucSquares[square] == WHITE_KING) return WhiteKingHasFlightSquareScan(board);
  return CanWhiteFigureMoveLegally(board, square);
}
