// The choice's phase of the heuristics that confine the Black king: the
// edge, the extended edge and the surrounded king, confirmed by trials.

#include <algorithm>

#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/king_zone_predicates.h"
#include "board/search_context.h"
#include "board/short_square_list.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/choice/black_king_surroundings.h"
#include "heuristics/choice/choice_neighbour_contracts.h"
#include "heuristics/choice/choice_survey.h"
#include "heuristics/choice/key_white_figure_choice.h"
#include "heuristics/heuristic_settings_writer.h"
#include "heuristics/relaxation/king_zone_counts.h"
#include "heuristics/relaxation/material_counts.h"
#include "heuristics/relaxation/relaxation_services.h"
#include "heuristics/reply_checks/choice_material_predicates.h"
#include "heuristics/reply_checks/kept_figure_selection.h"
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

// Step 2b: the edge bit for a king on the edge or hemmed in by fixed men.
void ChooseEdgeForEdgeKing(TChessboard* board, TChoiceSurvey& s) {
  const int edge = EdgeDistanceOf(board);
  if (edge != 0 && !s.m_bHemmed) return;
  if (s.m_nWhiteQueens + CountOf(board, FC_WHITE_ROOKS) >= 3 && CanWhiteHeavyPieceReachBlackKingZone(board) &&
      !IsBlackKingNearOwnAdvancedPawn(board))
    return;
  THeuristicSettings& h = WritableHeuristicSettings(StateOf(board));
  Set(board, SH_KEEPKINGONTHEEDGE);
  const int n = (IsBlackFigureEnPrise(board, false) ? 1 : 0) + 2;
  bool kept = false;
  // TODO(special-heuristic choice): the movable Black figures below n.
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
  if (edge != 0 && !kept) {
    Clear(board, SH_KEEPKINGONTHEEDGE);
    return;
  }
  Clear(board, SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED);
  // TODO(special-heuristic choice): the strict form for a king without
  // flights whose figures have only losing moves.
}

// Rule 3.2: the minor-piece endings and the asserted king.
void ChooseMinorEnding(TChessboard* board, TChoiceSurvey& s, bool walled) {
  std::uint8_t far = 0;
  if (EdgeDistanceOf(board) == 0 || FindPromotingWhitePawn(board, &far)) return;
  const int minor = CountOf(board, FC_WHITE_BISHOPS) + CountOf(board, FC_WHITE_KNIGHTS);
  const int rooks = CountOf(board, FC_WHITE_ROOKS);
  const int wall = walled ? 1 : 0;
  const bool minorEnding =
      (s.m_nWhiteQueens == 0 && rooks == 0 && minor < 4) || (s.m_nWhiteQueens == 0 && wall + 1 >= rooks && minor < 3);
  const auto open = [&] { return !Has(board, SH_KEEPKINGONTHEEDGE) || s.m_bEdgeOpen; };
  if (minorEnding) {
    enum { kLoseNone, kAssert, kPromoted } next = kLoseNone;
    if (s.m_nWhiteHeavy < 2) {
      if (CountOf(board, FC_BLACK_QUEENS) + CountOf(board, FC_BLACK_ROOKS) < 2 && s.m_nWhiteFigures != 1 &&
          s.m_nFlightsNoKing == 0 &&
          CountWhitePawnsWithinTwoOfBlackKing(board) >= 3 - std::max(s.m_nWhiteFigures - 2, 0))
        next = kAssert;
      if (next == kLoseNone && s.m_nWhiteFigures >= 3 && KingsDistance(board) < 4 &&
          CountWhitePawnsWithinThreeOfBlackKing(board) >= 4 && HasPawnGuardedWhitePawnNextToBlackKing(board))
        next = s.m_nFlightsNoKing >= 3 ? kPromoted : kAssert;
      if (next == kLoseNone && !s.m_bLightPattern) Set(board, SH_DONTLOSEANYFIGURES);
    }
    if (next == kLoseNone) next = s.m_nFlightsNoKing >= 3 ? kPromoted : kAssert;
    if (next == kAssert && open()) Assert(board);
    if (CountOf(board, FC_BLACK_PAWNS) != 0) Set(board, SH_DONTLETPROMOTEDQUEENMOVE);
    return;
  }
  if (!open() || s.m_nFlightsNoKing >= 3) return;
  const bool strongWhite = s.m_nWhiteQueens + rooks != 0 || FindPromotingWhitePawn(board, &far) || minor >= 5;
  const bool confining = s.m_nWhiteQueens != 0 || wall + 1 < rooks ||
                         (minor >= 4 && wall + BlackFiguresOnBoard(board) - rooks + 1 < minor);
  if (!(strongWhite && confining)) Assert(board);
}

// Rule 3.3: a lone queen and knight far from a king with room to run.
void ChooseQueenAndKnight(TChessboard* board, const TChoiceSurvey& s, bool walled) {
  if (EdgeDistanceOf(board) == 0 || KingsDistance(board) < 5 || s.m_nWhiteFigures != 2 ||
      CountOf(board, FC_WHITE_PAWNS) != 0 || s.m_bLightPattern || CountOf(board, FC_WHITE_KNIGHTS) != 1 ||
      CountOf(board, FC_WHITE_QUEENS) != 1)
    return;
  int nextToKing = 0;
  for (int sq = 0; sq < 64; ++sq)
    if (IsBlack(board->m_ucSquares[sq]) && KingDistance(sq, board->BlackKingSquare()) == 1) ++nextToKing;
  if (nextToKing < 2 && !walled && s.m_nWhiteMaterial * 3 / 2 < s.m_nBlackMaterial) Set(board, SH_DONTLOSEANYFIGURES);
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

// Rule 3.5: whether the edge bit may still give way to the surrounded king.
void DecideEdgeOpen(TChessboard* board, TChoiceSurvey& s) {
  if (!s.m_bEdgeOpen) return;
  const auto close = [&] { s.m_bEdgeOpen = false; };
  if ((s.m_nFlightsNoKing == 0 && board->m_cBlackKingRank == 0 && CountBlackPawnsNearBlackKing(board) >= 3) ||
      s.m_bHemmed || s.m_nNonPawnMen < 7)
    return close();
  const bool whiteHeavy = CountOf(board, FC_WHITE_QUEENS) + CountOf(board, FC_WHITE_ROOKS) != 0;
  // TODO(special-heuristic choice): the held-in Black queens; none counts.
  if (s.m_nBlackMaterial >= 2 * s.m_nWhiteMaterial && whiteHeavy && CountOf(board, FC_BLACK_QUEENS) == 0)
    return close();
  if (IsBlackKingInCorner(board) && WhiteFiguresOnBoard(board) >= 4 &&
      CanWhiteRookOrQueenGiveUncapturableCheck(board) && CountWhiteMenWithinFourOfBlackKing(board) < 2)
    return close();
  // TODO(special-heuristic choice): the flights after the sole capture
  // exchange; no exchange is found.
  constexpr int kNoExchange = 255;
  const int flights = kNoExchange;
  if (flights == 0) return close();
  TShortSquareList covering;
  covering.Clear();
  if (s.m_nWhiteMaterial < s.m_nBlackMaterial &&
      (s.m_bCanPromote ? 1 : 0) + CountOf(board, FC_WHITE_QUEENS) + CountOf(board, FC_WHITE_ROOKS) +
              CountOf(board, FC_WHITE_BISHOPS) <
          2 &&
      WhiteFiguresOnBoard(board) < 4 && CollectWhiteMenCoveringBlackKingZone(board, &covering) < 3)
    close();
}

// Rule 3.8: the key White figure; false when the strict edge it leaves
// fails its trial with the king off the edge, for another round.
bool ChooseKeyFigureAndConfirm(TChessboard* board, TChoiceSurvey& s) {
  if (s.m_nBlackMen >= 3 || s.m_nFlightsNoKing != 0) ChooseKeyWhiteFigure(board);
  THeuristicSettings& h = WritableHeuristicSettings(StateOf(board));
  if (!Has(board, SH_KEYWHITEFIGURE) || !Has(board, SH_KEEPKINGONTHEEDGE) || !h.m_bDontLetKingMoveStrict) return true;
  s.m_ucEdgeTrial[0] = TRIAL_NOT_TRIED;
  if (StrictEdgePasses(board, s)) return true;
  h.m_bDontLetKingMoveStrict = false;
  if (EdgeDistanceOf(board) == 0) return true;
  Clear(board, SH_KEEPKINGONTHEEDGE);
  return false;
}

// Step 4.1: a key rook on the Black king's edge line holds the king there.
void KeepKingOnKeyRooksEdge(TChessboard* board) {
  if (!Has(board, SH_KEYWHITEFIGURE) || !Has(board, SH_ASSERTBLACKKINGSURROUNDED)) return;
  const std::uint8_t key = HeuristicSettingsOf(board).m_ucKeyWhiteFigureSquare;
  if (key >= 64 || board->m_ucSquares[key] != WHITE_ROOK) return;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const bool edgeFile = FileOf(key) == kf && (kf == 0 || kf == 7);
  const bool edgeRank = RankOf(key) == kr && (kr == 0 || kr == 7);
  if (!edgeFile && !edgeRank) return;
  Clear(board, SH_ASSERTBLACKKINGSURROUNDED);
  Set(board, SH_KEEPKINGONTHEEDGE);
}

// Step 4.5: the men the key figure holds stay blocked.
void BlockMenOfKeyFigure(TChessboard* board, const TChoiceSurvey& s) {
  if (!Has(board, SH_KEYWHITEFIGURE)) return;
  std::uint8_t list[64];
  const int n = reply_checks::FindFiguresNotToUnblock(board, list, false);
  if (n != 0 &&
      (CountOf(board, FC_WHITE_ROOKS) + s.m_nWhiteQueens <= 2 || s.m_nBlackMaterial > (2 * s.m_nWhiteMaterial) / 3))
    reply_checks::SetFiguresNotToUnblock(board, n, list);
}

}  // namespace

void ChooseEdgeHeuristics(TChessboard* board, TChoiceSurvey& survey) {
  survey.m_bHemmed = IsBlackKingHemmedByFixedMen(board);
  // TODO(special-heuristic choice): step 1, the strict form for a king off
  // the edge from its escapes and White's attackers.
  if (EdgeDistanceOf(board) != 0 && (!survey.m_bFewish || CountOf(board, FC_BLACK_QUEENS) == 0))
    ChooseStrictByMaterial(board, survey);
  ChooseEdgeForEdgeKing(board, survey);
  for (int round = 0; round < 2; ++round) {
    const bool walled = IsBlackKingWalledInByOwnMen(board);
    ChooseMinorEnding(board, survey, walled);
    ChooseQueenAndKnight(board, survey, walled);
    ChoosePawnRace(board, survey);
    DecideEdgeOpen(board, survey);
    // TODO(special-heuristic choice): the asserted king of Rule 3.6.
    if (!Has(board, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE) && survey.m_nFlightsNoKing < 2)
      Set(board, SH_ASSERTBLACKKINGSURROUNDED);
    if (board->m_usPliesLeft < kStrictTrialMinPlies || ChooseKeyFigureAndConfirm(board, survey)) break;
  }
  KeepKingOnKeyRooksEdge(board);
  if (Has(board, SH_ASSERTBLACKKINGSURROUNDED) && !HasQueenAndKnightWithFewBlackMenAroundKing(board))
    Clear(board, SH_DONTRECEDEBLACKKING);
  // TODO(special-heuristic choice): step 4.3, the edge king among four White
  // figures.
  if (survey.m_nFlightsNoKing == 0 && survey.m_nWhiteHeavy < 3 &&
      !Has(board, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE))
    Set(board, SH_ASSERTBLACKKINGSURROUNDED);
  BlockMenOfKeyFigure(board, survey);
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}
