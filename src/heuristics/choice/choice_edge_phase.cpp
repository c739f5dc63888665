// The choice's phase of the heuristics that confine the Black king: the
// edge, the extended edge and the surrounded king, confirmed by trials.

#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/choice/choice_survey.h"
#include "heuristics/heuristic_settings_writer.h"
#include "heuristics/relaxation/king_zone_counts.h"
#include "heuristics/relaxation/material_counts.h"
#include "predicates/passed_pawns.h"
#include "problem/chess_problem.h"

namespace {

constexpr int kStrictTrialMinPlies = 9;

void ImposeStrict(TChessboard* board, TChoiceSurvey& s) {
  Set(board, SH_KEEPKINGONTHEEDGE);
  WritableHeuristicSettings(StateOf(board)).m_bDontLetKingMoveStrict = true;
  Clear(board, SH_ASSERTBLACKKINGSURROUNDED);
  s.m_bEdgeOpen = false;
}

void Assert(TChessboard* board) {
  Clear(board, SH_KEEPKINGONTHEEDGE);
  Set(board, SH_ASSERTBLACKKINGSURROUNDED);
}

bool HasZugzwangPositions(const TChessboard* board) {
  const TChessProblem* problem = ProblemOf(board);
  return problem != nullptr && !problem->m_mapZugzwangPositions.empty();
}

// The strict form of the edge trial through the choice's cache byte.
bool StrictEdgePasses(TChessboard* board, TChoiceSurvey& s) {
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  const bool exceptions = HeuristicSettingsOf(board).m_bDontLetKingMoveAllowExceptions;
  return CachedTestKeepKingOnEdge(board, true, exceptions, s.m_ucEdgeTrial[exceptions ? 1 : 0], &s.m_Cache);
}

// Step 2 by material: two White queens against a king off the edge.
void ChooseStrictByMaterial(TChessboard* board, TChoiceSurvey& s) {
  if (Has(board, SH_KEEPKINGONTHEEDGE) || s.m_nFlightsNoKing >= 2) return;
  if (CountOf(board, FC_WHITE_QUEENS) >= 2) ImposeStrict(board, s);
  // TODO(special-heuristic choice): the held-in Black figures, the blocked
  // guards of the king's square and the strict form after a quiet threat.
}

// Step 2b: the edge bit for a king on the edge.
void ChooseEdgeForEdgeKing(TChessboard* board, TChoiceSurvey& s) {
  const int edge = EdgeDistanceOf(board);
  // TODO(special-heuristic choice): a king hemmed in by fixed men off the edge.
  if (edge != 0) return;
  THeuristicSettings& h = WritableHeuristicSettings(StateOf(board));
  Set(board, SH_KEEPKINGONTHEEDGE);
  const int n = 2;
  bool kept = false;
  if (IsBlackKingInCorner(board) || s.m_bCanPromote || s.m_nWhiteHeavy != 0 || CountFreeBlackFigures(board) < n ||
      HasZugzwangPositions(board)) {
    h.m_bDontLetKingMoveStrict = true;
    kept = StrictEdgePasses(board, s);
    if (!kept && board->m_usPliesLeft >= kStrictTrialMinPlies && TestStrictKingOnEdge(board, &s.m_Cache)) {
      kept = true;
      h.m_bDontLetKingMoveAllowExceptions = true;
    }
    if (!kept) h.m_bDontLetKingMoveStrict = false;
  } else {
    h.m_bDontLetKingMoveStrict = false;
  }
  Clear(board, SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED);
  // TODO(special-heuristic choice): the strict form for a king without
  // flights whose figures have only losing moves.
}

// Rule 3.2: the minor-piece endings and the asserted king.
void ChooseMinorEnding(TChessboard* board, TChoiceSurvey& s) {
  std::uint8_t far = 0;
  if (EdgeDistanceOf(board) == 0 || FindPromotingWhitePawn(board, &far)) return;
  const int minor = CountOf(board, FC_WHITE_BISHOPS) + CountOf(board, FC_WHITE_KNIGHTS);
  const int rooks = CountOf(board, FC_WHITE_ROOKS);
  // TODO(special-heuristic choice): the count of the Black king walled in
  // by its own men; taken as none.
  const int walled = 0;
  const bool minorEnding =
      (s.m_nWhiteQueens == 0 && rooks == 0 && minor < 4) || (s.m_nWhiteQueens == 0 && walled + 1 >= rooks && minor < 3);
  const bool open = !Has(board, SH_KEEPKINGONTHEEDGE) || s.m_bEdgeOpen;
  if (minorEnding) {
    bool assert = true;
    if (s.m_nWhiteHeavy < 2 && CountOf(board, FC_BLACK_QUEENS) + CountOf(board, FC_BLACK_ROOKS) < 2 &&
        s.m_nWhiteFigures == 1 && !s.m_bLightPattern)
      Set(board, SH_DONTLOSEANYFIGURES);
    if (s.m_nFlightsNoKing >= 3) assert = false;
    if (assert && open) Assert(board);
    if (CountOf(board, FC_BLACK_PAWNS) != 0) Set(board, SH_DONTLETPROMOTEDQUEENMOVE);
    return;
  }
  if (!open || s.m_nFlightsNoKing >= 3) return;
  const bool strongWhite = s.m_nWhiteQueens + rooks != 0 || minor >= 5;
  const bool confining = s.m_nWhiteQueens != 0 || walled + 1 < rooks;
  if (!(strongWhite && confining)) Assert(board);
}

// Rule 3.4: a pawn race of a lone heavy piece.
void ChoosePawnRace(TChessboard* board, TChoiceSurvey& s) {
  s.m_bPromotionRace = false;
  if (KingsDistance(board) >= 4 || s.m_nWhiteFigures != 1 || s.m_nWhiteHeavy != 1) return;
  bool advanced = false;
  for (int sq = SquareAt(0, 6); sq < 64; ++sq)
    if (board->m_ucSquares[sq] == WHITE_PAWN) advanced = true;
  if (!advanced || CountOf(board, FC_WHITE_PAWNS) >= 3 || s.m_nWhiteMaterial >= s.m_nBlackMaterial) return;
  Clear(board, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_SAVEQUEENROOK | SH_DONTLETBLACKQUEENCHECKTWICE |
                   SH_ASSERTBLACKKINGSURROUNDED);
  Set(board, SH_DONTLOSEANYFIGURES);
  WritableHeuristicSettings(StateOf(board)).m_ucDontLoseFiguresPawns = 2;
  s.m_bPromotionRace = true;
  if (TSolveControl* control = SolveControlOf(board)) control->m_bSafeMode = 1;
}

}  // namespace

void ChooseEdgeHeuristics(TChessboard* board, TChoiceSurvey& survey) {
  // TODO(special-heuristic choice): step 1, the strict form for a king off
  // the edge from its escapes and White's attackers.
  if (EdgeDistanceOf(board) != 0 && (!survey.m_bFewish || CountOf(board, FC_BLACK_QUEENS) == 0))
    ChooseStrictByMaterial(board, survey);
  ChooseEdgeForEdgeKing(board, survey);
  ChooseMinorEnding(board, survey);
  ChoosePawnRace(board, survey);
  if (!Has(board, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE) && survey.m_nFlightsNoKing < 2)
    Set(board, SH_ASSERTBLACKKINGSURROUNDED);
  // TODO(special-heuristic choice): the open-edge test, the asserted-king
  // rule and the key White figure (Rules 3.5, 3.6 and 3.8).
  if (survey.m_nFlightsNoKing == 0 && survey.m_nWhiteHeavy < 3 &&
      !Has(board, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE))
    Set(board, SH_ASSERTBLACKKINGSURROUNDED);
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}
