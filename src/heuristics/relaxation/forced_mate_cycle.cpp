/*
 * Decides whether the forced-mate search state is marked for a second relaxation cycle. Two
 * separate cases lead there: a Black king held on the edge with few White figures about, and Black
 * pawns one step from promotion while White's queen is missing or stuck. Both write through
 * SetCycleTwice and then recompute the heuristics key, which has to come after the last setting is
 * written. The first case returns at once, so the second is tried only when the first does not
 * hold.
 */
#include "heuristics/relaxation/forced_mate_cycle.h"

#include "board/evasions.h"
#include "board/figure_counts.h"
#include "board/heuristics_key.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/white_attack_tests.h"
#include "heuristics/relaxation/material_counts.h"
#include "heuristics/relaxation/promotion_weights.h"
#include "heuristics/relaxation/relaxation_services.h"
#include "predicates/side_move_lists.h"

namespace {

constexpr std::uint32_t PROMOTED_MAN_BITS = SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE;
constexpr int EDGE_CASE_WHITE_FIGURES = 2;
constexpr int EDGE_CASE_KING_DISTANCE = 3;
constexpr int RAISED_SECOND_RELAX = 3;
constexpr int RAISE_BELOW = 2;
constexpr int RAISE_BLACK_MATERIAL = 25;
constexpr int ADVANCED_PAWNS = 3;

// The first cycle's relax count is copied here, so it must already have its final value when this
// runs.
void SetCycleTwice(TChessboard* board) {
  TSearchStatePlain& st = StateOf(board);
  WritableForcedMateSettings(st).m_bForcedMateCycleTwice = true;
  HeuristicParameters(st).m_ucForcedMateSecondCycleRelaxCount = st.m_ForcedMate->m_ucForcedMateRelaxCount;
}

}  // namespace

// Pseudo-legal moves come first, then those that break the rules are dropped; what is left
// decides, and captures count as well.
bool CanWhiteFigureMoveLegally(TChessboard* board, int square) {
  TMove moves[FIGURE_MOVES_CAPACITY];
  const std::uint8_t count = GenerateWhiteFigureMoves(board, square, moves);
  return DropIllegalWhiteMoves(board, moves, count) > 0;
}

void DecideForcedMateCycleTwice(TChessboard* board) {
  const std::uint32_t word = board->m_uiSpecialHeuristics;
  const int kings = KingDistance(board->WhiteKingSquare(), board->BlackKingSquare());
  // Step 1: an edge king against few White figures near it.
  if ((word & SH_KEEPKINGONTHEEDGE) != 0 && board->EdgeDistanceOfBlackKing() == 0 &&
      CountWhiteOfficers(board) <= EDGE_CASE_WHITE_FIGURES && kings <= EDGE_CASE_KING_DISTANCE) {
    SetCycleTwice(board);
    THeuristicParameters& p = HeuristicParameters(StateOf(board));
    // This reads the count just copied by SetCycleTwice: 0, 1 or 2 becomes 3, while 3 or more
    // stays as it is.
    if (p.m_ucForcedMateSecondCycleRelaxCount <= RAISE_BELOW && (word & PROMOTED_MAN_BITS) != 0 &&
        BlackMaterial(board) >= RAISE_BLACK_MATERIAL && CountBlackPawnsUpToRank(board, 2) >= ADVANCED_PAWNS)
      p.m_ucForcedMateSecondCycleRelaxCount = RAISED_SECOND_RELAX;
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    return;
  }
  // Step 2: Black pawns about to promote under the promoted-man heuristics.
  if ((word & SH_DONTLETBLACKQUEENCHECKTWICE) == 0 || (word & PROMOTED_MAN_BITS) == 0) return;
  // Rank index 1 is the last rank before promotion, so at least three pawns must stand one step
  // from it.
  if (CountBlackPawnsUpToRank(board, 1) < ADVANCED_PAWNS) return;
  // Step 3: not when White promotes soon.
  if (DoesWhitePromoteByForce(board)) return;
  // Step 4: a king with at most one flight.
  if (CountBlackKingFlightsKingLifted(board) > 1) return;
  const int queens = board->m_ucFigureCounts[FC_WHITE_QUEENS];
  if (queens == 0) {
    SetCycleTwice(board);
  } else if (queens == 1) {
    const int queen = SingleWhiteQueenSquare(board);
    // A single queen counts like a missing one only when Black attacks it and it has no legal
    // move, not even a capture.
    if (queen == NO_SQUARE || !IsSquareAttackedByBlackWithoutKing(board, FileOf(queen), RankOf(queen)) ||
        CanWhiteFigureMoveLegally(board, queen))
      return;
    SetCycleTwice(board);
  } else {
    return;
  }
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}
