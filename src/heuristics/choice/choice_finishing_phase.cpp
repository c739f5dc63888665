// The choice's last phase: conflicts between the chosen heuristics, the
// trials of the edge and the promoted men, the problem's own words and the
// node flags.

#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/choice/choice_survey.h"
#include "heuristics/choice/heuristic_choice.h"
#include "heuristics/choice/predefined_heuristic_words.h"
#include "heuristics/choice/white_move_analysis.h"
#include "heuristics/heuristic_settings_writer.h"
#include "heuristics/relaxation/forced_mate_cycle.h"
#include "heuristics/relaxation/relaxation_services.h"
#include "problem/chess_problem.h"
#include "problem/solve_pass.h"

namespace {

bool SomeRootMoveWithinFifth(const TRootMoveScoreMap& scores) {
  const int limit = scores.rbegin()->first / 5;
  for (const auto& [score, moves] : scores)
    if (score >= 0 && score <= limit && !moves.empty()) return true;
  return false;
}

// Step 7: the edge bit stays only in a form a trial confirms.
void ConfirmEdge(TChessboard* board, TChoiceSurvey& s) {
  if (!Has(board, SH_KEEPKINGONTHEEDGE)) return;
  THeuristicSettings& h = WritableHeuristicSettings(StateOf(board));
  const bool onEdge = EdgeDistanceOf(board) == 0;
  if (h.m_bDontLetKingMoveStrict) {
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    const bool exceptions = h.m_bDontLetKingMoveAllowExceptions;
    if (!CachedTestKeepKingOnEdge(board, true, exceptions, s.m_ucEdgeTrial[exceptions ? 1 : 0], &s.m_Cache)) {
      h.m_bDontLetKingMoveStrict = false;
      if (!onEdge) Clear(board, SH_KEEPKINGONTHEEDGE);
    }
  }
  if (!Has(board, SH_KEEPKINGONTHEEDGE) || h.m_bDontLetKingMoveStrict) return;
  // TODO(special-heuristic choice): the corner-diagonal form of the plain
  // edge trial.
  bool passed = onEdge && TestKeepKingOnEdge(board, false, h.m_bDontLetKingMoveAllowExceptions, false, &s.m_Cache);
  if (!passed && onEdge && h.m_bDontLetKingMoveAllowExceptions) {
    h.m_bDontLetKingMoveAllowExceptions = false;
    passed = TestKeepKingOnEdge(board, false, false, false, &s.m_Cache);
  }
  if (passed || h.m_usDeferCheckMoves != 0) return;
  Clear(board, SH_KEEPKINGONTHEEDGE);
  Set(board, PrefersAssertBlackKingSurrounded(board) ? SH_ASSERTBLACKKINGSURROUNDED : SH_KEEPKINGWITHINEXTEDGE);
}

// Step 13: a promoted-man bit stays when a trial still mates under it.
void ConfirmPromotedMen(TChessboard* board, TChoiceSurvey& s) {
  constexpr std::uint32_t kPromoted = SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE;
  THeuristicSettings& h = WritableHeuristicSettings(StateOf(board));
  for (int tries = 0; tries < 2 && Has(board, kPromoted); ++tries) {
    const std::uint32_t bit = board->m_uiSpecialHeuristics & kPromoted;
    const std::uint32_t b =
        Has(board, SH_KEEPKINGONTHEEDGE) && BlackFiguresOnBoard(board) != 0 ? SH_KEEPKINGONTHEEDGE : 0;
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    const std::uint8_t answer = TestHeuristicSetOrFallback(board, bit, b, &s.m_Cache);
    if (answer == TRIAL_FALLBACK_ONLY) {
      Clear(board, kPromoted);
      return;
    }
    if (answer == TRIAL_BOTH_PASS) return;
    if (!(h.m_bDontLetKingMoveStrict && EdgeDistanceOf(board) == 0)) return;
    h.m_bDontLetKingMoveStrict = false;
    h.m_bDontLetKingMoveAllowExceptions = false;
  }
}

}  // namespace

std::uint16_t FinishHeuristicChoice(TChessboard* board, TChoiceSurvey& s, const TRootMoveScoreMap& scores) {
  TChessProblem* problem = ProblemOf(board);
  if (scores.empty()) {
    if (problem != nullptr) ApplyProblemHeuristicOptions(problem, board);
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    return s.m_usNodeFlags;
  }
  if (SomeRootMoveWithinFifth(scores) || (s.m_nBlackMaterial >= 15 && 3 * s.m_nWhiteMaterial / 2 <= s.m_nBlackMaterial))
    s.m_usNodeFlags |= NF_SHORT_SEARCH_FAVOURED;
  if (s.m_bKeySquareFar) Clear(board, SH_AREKINGSNEAR);
  // TODO(special-heuristic choice): the surrounded king the position suits,
  // the extended edge of a king on the second line, the edge swapped for the
  // extended edge behind a pawn wall, and the captured-queen relaxation.
  ConfirmEdge(board, s);
  if (!Has(board, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE) && s.m_nFlightsNoKing < 3 && !s.m_bPromotionRace &&
      s.m_nWhiteFigures >= 3)
    Set(board, SH_ASSERTBLACKKINGSURROUNDED);
  // Step 9: the analysis of White's moves for a sea snake.
  s.m_ucWhiteMoveAnalysis = AnalyseWhiteMovesForSeaSnake(board);
  if (Has(board, SH_DONTLETFIGUREUNBLOCK)) {
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    PruneFiguresNotToUnblockByTrial(board, 255, &s.m_Cache);
  }
  if (Has(board, SH_DONTLOSEANYFIGURES)) Clear(board, SH_SAVEQUEENROOK);
  if (Has(board, SH_DONTLETPROMOTEDQUEENMOVE) && Has(board, SH_DONTLETPROMOTEDFIGUREMOVE))
    Clear(board, SH_DONTLETPROMOTEDQUEENMOVE);
  ConfirmPromotedMen(board, s);
  if (problem != nullptr && !problem->m_mapZugzwangPositions.empty()) Set(board, SH_ZUGZWANG);
  if (Has(board, SH_DONTLETPROMOTEDFIGUREMOVE) && s.m_nWhiteFigures == 1 && CountOf(board, FC_WHITE_KNIGHTS) == 1 &&
      CountOf(board, FC_WHITE_PAWNS) == 0) {
    Clear(board, SH_DONTLETPROMOTEDFIGUREMOVE);
    Set(board, SH_DONTLETPROMOTEDQUEENMOVE);
  }
  if (Has(board, SH_SINGLEQUEENMATE)) Clear(board, SH_FINDFORCEDMATE | SH_REDUCTIONTOGLOBREGPOS | SH_KEEPKINGONTHEEDGE);
  // TODO(special-heuristic choice): the relaxation hints, the key figure on
  // the main diagonal, the sweeping rook, the safe mode, the strict extended
  // edge, the corner distance, the pawn barrier and the forced exchange.
  if (s.m_nMobileBlackFigures == 0 && s.m_nWhiteFigures >= 2 && s.m_nWhiteHeavy >= 1)
    s.m_usNodeFlags |= NF_BLACK_FIGURES_IMMOBILE;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  const TForcedMateSettings& fm = ForcedMateSettingsOf(board);
  if (Has(board, SH_FINDFORCEDMATE) && fm.m_cForcedMateWithOtherHeuristics != 1 && !fm.m_bForcedMateInitialEdgePass)
    DecideForcedMateCycleTwice(board);
  if (problem != nullptr) {
    ApplyProblemHeuristicOptions(problem, board);
    if (problem->m_Settings.m_nUsePredefinedIndications != 0 || UsesPredefinedSettings(problem))
      ApplyPredefinedAdditionalHeuristics(board);
  }
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  return s.m_usNodeFlags | (s.m_usEntryNodeFlags & NF_GLOBAL_REGISTER);
}
