// The choice's phase of the heuristics that confine the Black king: the
// edge, the extended edge and the surrounded king, confirmed by trials.

#include <algorithm>
#include <cstdlib>

#include "board/attacker_list_variants.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/king_zone_predicates.h"
#include "board/search_context.h"
#include "board/short_square_list.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/choice/choice_material.h"
#include "heuristics/choice/choice_neighbour_contracts.h"
#include "heuristics/choice/choice_survey.h"
#include "heuristics/choice/key_white_figure_choice.h"
#include "heuristics/choice/sole_capture_exchange.h"
#include "heuristics/choice/white_man_joining_attack.h"
#include "heuristics/common/black_king_surroundings.h"
#include "heuristics/common/choice_material_predicates.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/pass_first_predicates.h"
#include "heuristics/common/sound_move_counts.h"
#include "heuristics/common/white_attack_tests.h"
#include "heuristics/relaxation/material_counts.h"
#include "heuristics/relaxation/relaxation_services.h"
#include "heuristics/reply_checks/kept_figure_selection.h"
#include "predicates/black_king_net.h"
#include "predicates/double_check_boxing.h"
#include "predicates/king_area.h"
#include "predicates/lookahead_predicates.h"
#include "predicates/mate_threat_services.h"
#include "predicates/passed_pawns.h"
#include "predicates/square_zone_probes.h"
#include "predicates/uncapturable_checks.h"
#include "problem/chess_problem.h"
#include "search/heuristic_choice_services.h"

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

// Step 1.4, the second test: the king high on the board above two White
// pawns side by side that no Black man guards.
bool HasUndefendedPawnPairBelowKing(const TChessboard* board) {
  constexpr int kLowestKingRank = 4;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  if (kr < kLowestKingRank) return false;
  const int r = kr - 2;
  const auto undefendedPawn = [&](int f) {
    std::uint8_t defender = 0;
    return OnBoard(f, r) && board->m_ucSquares[SquareAt(f, r)] == WHITE_PAWN &&
           !FindUnpinnedBlackDefenderOfSquare(board, f, r, &defender);
  };
  return undefendedPawn(kf) && (undefendedPawn(kf - 1) || undefendedPawn(kf + 1));
}

// Step 1.4: a king without flights caught in a net of White men or behind a
// White pawn wall.
void ChooseStrictForNettedKing(TChessboard* board, TChoiceSurvey& s) {
  const int around = CountBlackMenAroundBlackKing(board);
  const int attacked = CountSquaresAroundAttackedByWhite(board, board->m_cBlackKingFile, board->m_cBlackKingRank);
  const int pawnWall = CountWhitePawnWallBelowBlackKing(board);
  if (pawnWall + 2 < around && pawnWall + attacked < 7) return;
  if (pawnWall + CountOf(board, FC_WHITE_KNIGHTS) < 2) return;
  const bool whiteHeavy = CountOf(board, FC_WHITE_QUEENS) + CountOf(board, FC_WHITE_ROOKS) != 0;
  if (WhiteFiguresOnBoard(board) + 2 * pawnWall < 4 && !whiteHeavy && !CanWhiteGiveUncapturableCheck(board) &&
      !HasSafeWhiteThreatMove(board))
    return;
  TShortSquareList attackers;
  attackers.Clear();
  CollectWhiteAttackersAroundBlackKing(board, &attackers);
  int near = 0;
  TShortSquareList heavy;
  heavy.Clear();
  if (FilterRookAndQueenSquares(board, &heavy, attackers) >= 2) {
    TShortSquareList close;
    close.Clear();
    near = FilterSquaresCloseToBlackKing(board, &close, heavy);
  }
  const auto edgeTrialPasses = [&] {
    return !s.m_bFewish || TestKeepKingOnEdge(board, true, false, false, &s.m_Cache);
  };
  const auto manyLinePieces = [&] {
    TShortSquareList lines;
    lines.Clear();
    return CollectWhiteLinePiecesAroundBlackKing(board, &lines) >= 4;
  };
  if ((pawnWall != 0 || attacked + around >= 11 || (attackers.m_ucCount >= 5 && near >= 2 && manyLinePieces())) &&
      edgeTrialPasses()) {
    ImposeStrict(board, s);
    return;
  }
  if (attackers.m_ucCount >= 2 && HasUndefendedPawnPairBelowKing(board) &&
      !IsSomeListedWhiteManCapturable(board, attackers) && edgeTrialPasses())
    ImposeStrict(board, s);
}

// Step 1: the strict form for a king off the edge that cannot break out.
// An escape square is read as a flight that leads on to a free, unattacked
// square of the king's second ring: a king that can run has no business
// with the strict edge, one whose flights end in the net may be held.
void ChooseStrictForKingOffEdge(TChessboard* board, TChoiceSurvey& s) {
  const int flights = s.m_nFlightsNoKing;
  constexpr int kFewSecondRingSquares = 4;
  if (flights >= 2 && !(flights == 2 && CountBlackKingSecondRingSquares(board) < kFewSecondRingSquares)) return;
  TShortSquareList escapes;
  escapes.Clear();
  if (CollectBlackKingEscapeSquares(board, &escapes) != 0) return;
  if (board->m_usPliesLeft >= kStrictTrialMinPlies && !HasBlackFigureWithOnlyLosingMoves(board) &&
      TestStrictKingOnEdge(board, &s.m_Cache)) {
    THeuristicSettings& h = WritableHeuristicSettings(StateOf(board));
    Set(board, SH_KEEPKINGONTHEEDGE);
    h.m_bDontLetKingMoveStrict = true;
    h.m_bDontLetKingMoveAllowExceptions = true;
    s.m_bEdgeOpen = false;
    if (flights != 0) HeuristicParameters(StateOf(board)).m_Relaxation.m_bEdgeWithFlightsAtChoice = true;
    // A king with a single flight may still be asserted surrounded beside it.
    if (flights >= 2) Clear(board, SH_ASSERTBLACKKINGSURROUNDED);
    return;
  }
  if (flights == 0) ChooseStrictForNettedKing(board, s);
}

// Step 2: the strict form for a king off the edge by material.
void ChooseStrictByMaterial(TChessboard* board, TChoiceSurvey& s) {
  if (Has(board, SH_KEEPKINGONTHEEDGE) || s.m_nFlightsNoKing >= 2) return;
  if (CountOf(board, FC_WHITE_QUEENS) >= 2) {
    ImposeStrict(board, s);
    return;
  }
  if (HeldInBlackFiguresAtRoot(board).AllOf(board) && s.m_nMobileBlackFigures >= 2 && !HasZugzwangPositions(board)) {
    Set(board, SH_KEEPKINGONTHEEDGE);
    WritableHeuristicSettings(StateOf(board)).m_bDontLetKingMoveStrict = true;
    if (StrictEdgePasses(board, s)) {
      Clear(board, SH_ASSERTBLACKKINGSURROUNDED);
      s.m_bEdgeOpen = false;
      return;
    }
    Clear(board, SH_KEEPKINGONTHEEDGE);
  }
  if (s.m_nFlightsNoKing != 0) return;
  if (s.m_nBlackMaterial >= s.m_nWhiteMaterial &&
      SumValueOfBlockedFiguresGuardingSquare(board, board->BlackKingSquare()) >= 5 &&
      CountBlackFiguresEscapingMate(board) < 3) {
    ImposeStrict(board, s);
    return;
  }
  // Far behind in material White must mate by force: a quiet move that
  // threatens mate, or Black's checks, and the king may not be let out.
  constexpr int kQuietThreatMinMaterial = 21;
  if (s.m_nWhiteMaterial >= kQuietThreatMinMaterial && 3 * s.m_nWhiteMaterial / 2 < s.m_nBlackMaterial &&
      HasQuietWhiteMoveThreateningMate(board)) {
    ImposeStrict(board, s);
    return;
  }
  if (2 * s.m_nWhiteMaterial < s.m_nBlackMaterial && CanBlackGiveCheck(board)) ImposeStrict(board, s);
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
  if (IsBlackKingInCorner(board) || s.m_bCanPromote || s.m_nWhiteHeavy != 0 || CountFreeBlackFigures(board) < n ||
      CountMovableBlackFigures(board) < n || HasZugzwangPositions(board)) {
    h.m_bDontLetKingMoveStrict = true;
    kept = StrictEdgePasses(board, s);
    if (!kept && board->m_usPliesLeft >= kStrictTrialMinPlies && !HasBlackFigureWithOnlyLosingMoves(board) &&
        TestStrictKingOnEdge(board, &s.m_Cache)) {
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
  if (!kept && board->m_usPliesLeft >= kStrictTrialMinPlies && LiftedKingFlights(board) < 2 &&
      !HasBlackFigureWithOnlyLosingMoves(board)) {
    h.m_bDontLetKingMoveStrict = true;
    h.m_bDontLetKingMoveAllowExceptions = true;
  }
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
  for (const int sq : board_geometry::kAllSquares)
    if (IsBlack(board->m_ucSquares[sq]) && KingDistance(sq, board->BlackKingSquare()) == 1) ++nextToKing;
  if (nextToKing < 2 && !walled && s.m_nWhiteMaterial * 3 / 2 < s.m_nBlackMaterial) Set(board, SH_DONTLOSEANYFIGURES);
}

// Rule 3.4: a pawn race of a lone heavy piece.
void ChoosePawnRace(TChessboard* board, TChoiceSurvey& s) {
  s.m_bPromotionRace = false;
  // The men on the board: a queen given up for lost still runs the race.
  if (KingsDistance(board) >= 4 || WhiteFiguresOnBoard(board) != 1 ||
      CountOf(board, FC_WHITE_QUEENS) + CountOf(board, FC_WHITE_ROOKS) != 1)
    return;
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
  if (s.m_nBlackMaterial >= 2 * s.m_nWhiteMaterial && whiteHeavy &&
      HeldInBlackFiguresAtRoot(board).queens >= CountOf(board, FC_BLACK_QUEENS))
    return close();
  if (IsBlackKingInCorner(board) && WhiteFiguresOnBoard(board) >= 4 &&
      CanWhiteRookOrQueenGiveUncapturableCheck(board) && CountWhiteMenWithinFourOfBlackKing(board) < 2)
    return close();
  if (CountFlightsAfterSoleCaptureExchange(board) == 0) return close();
  TShortSquareList covering;
  covering.Clear();
  if (s.m_nWhiteMaterial < s.m_nBlackMaterial &&
      (s.m_bCanPromote ? 1 : 0) + CountOf(board, FC_WHITE_QUEENS) + CountOf(board, FC_WHITE_ROOKS) +
              CountOf(board, FC_WHITE_BISHOPS) <
          2 &&
      WhiteFiguresOnBoard(board) < 4 && CollectWhiteMenCoveringBlackKingZone(board, &covering) < 3)
    close();
}

bool HasBlackManInKingBox(const TChessboard* board) {
  for (const int sq : board_geometry::kAllSquares)
    if (IsBlack(board->m_ucSquares[sq]) && sq != board->BlackKingSquare() &&
        KingDistance(sq, board->BlackKingSquare()) <= 2)
      return true;
  return false;
}

// A queen that bears on the king's field or can join the attack in one move.
bool IsQueenAtTheKing(TChessboard* board) {
  int queen = -1;
  for (int sq = 0; sq < 64 && queen < 0; ++sq)
    if (board->m_ucSquares[sq] == WHITE_QUEEN) queen = sq;
  if (queen < 0) return false;
  const int king = board->BlackKingSquare();
  if (KingDistance(queen, king) <= 2) return true;
  const int df = FileOf(king) - FileOf(queen), dr = RankOf(king) - RankOf(queen);
  // A square next to the king that holds a White man is not one to go to.
  const auto reachesField = [&](int fs, int rs) {
    for (int f = FileOf(queen) + fs, r = RankOf(queen) + rs; OnBoard(f, r); f += fs, r += rs) {
      const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
      if (KingDistance(SquareAt(f, r), king) == 1) return !IsWhite(c);
      if (c != EMPTY) return false;
    }
    return false;
  };
  if (std::abs(df) <= 1 && dr != 0 && reachesField(0, dr > 0 ? 1 : -1)) return true;
  if (std::abs(dr) <= 1 && df != 0 && reachesField(df > 0 ? 1 : -1, 0)) return true;
  if (std::abs(std::abs(df) - std::abs(dr)) < 3 && df != 0 && dr != 0 && reachesField(df > 0 ? 1 : -1, dr > 0 ? 1 : -1))
    return true;
  return CanWhiteManJoinAttackOnBlackKingZone(board, queen);
}

// Rule 3.6, items 1 to 7 for a king on the edge: true asserts fully, false
// only loosens the strict edge.
bool AssertsEdgeKingFully(TChessboard* board, const TChoiceSurvey& s) {
  const int rooks = CountOf(board, FC_WHITE_ROOKS), queens = CountOf(board, FC_WHITE_QUEENS);
  if (rooks >= 2 && s.m_nWhiteFigures == rooks && s.m_nWhiteMaterial < s.m_nBlackMaterial) return false;
  if (queens >= 2) return true;
  if (queens == 1 && IsQueenAtTheKing(board)) return true;
  TShortSquareList covering;
  covering.Clear();
  if (CollectWhiteMenCoveringBlackKingZone(board, &covering) < 2 && LiftedKingFlights(board) >= 3) {
    int openInside = 0, blackNext = 0;
    const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
    for (int f = kf - 1; f <= kf + 1; ++f)
      for (int r = kr - 1; r <= kr + 1; ++r) {
        if (!OnBoard(f, r) || (f == kf && r == kr)) continue;
        const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
        if (IsBlack(c)) ++blackNext;
        const bool inside = f > 0 && f < 7 && r > 0 && r < 7;
        if (inside && !IsBlack(c) && !IsSquareAttackedByWhite(board, f, r)) ++openInside;
      }
    if (openInside >= 2 && blackNext >= 2) return true;
  }
  const int ring = s.m_nFlightsNoKing + CountBlackKingSecondRingSquares(board);
  if ((ring - s.m_nFlightsNoKing >= 4 && !Has(board, SH_FINDFORCEDMATE)) || CountBlackPawnsNearBlackKing(board) >= 4)
    return false;
  if (KingsDistance(board) >= 5) {
    TShortSquareList attackers;
    attackers.Clear();
    ListWhiteAttackersOfBlackKingZone(board, attackers);
    TShortSquareList defenders;
    defenders.Clear();
    if (CollectMobileWhiteFigures(board, &attackers) >= 3 &&
        CollectBlackFiguresDefendingBlackKingZone(board, &defenders) == 0)
      return false;
  }
  return true;
}

// Rule 3.6: the asserted king where White's force cannot hold it on the edge.
void ChooseAssertedKing(TChessboard* board, TChoiceSurvey& s) {
  if (s.m_nWhiteMaterial > s.m_nBlackMaterial + 1 || s.m_nFlightsNoKing >= 5 || s.m_nMobileBlackFigures < 2 ||
      CountBlackRooksNearWhiteKing(board) >= 2)
    return;
  const bool open = !Has(board, SH_KEEPKINGONTHEEDGE) || s.m_bEdgeOpen;
  if (EdgeDistanceOf(board) != 0) {
    if (Has(board, SH_SINGLEQUEENMATE) || !open) return;
    const int figures = WhiteFiguresOnBoard(board);
    if (figures < 2 && figures + CountOf(board, FC_WHITE_PAWNS) <= 4 && LiftedKingFlights(board) >= 3) return;
    Assert(board);
    return;
  }
  if (!s.m_bEdgeOpen || s.m_nFlightsNoKing >= 4 || IsBlackKingFullySurroundedByOwnMen(board)) return;
  const THeldInBlackFigures held = HeldInBlackFiguresAtRoot(board);
  const int freeHeavy = CountOf(board, FC_BLACK_QUEENS) - held.queens + CountOf(board, FC_BLACK_ROOKS) - held.rooks;
  if (s.m_nWhiteFigures < 3 && (s.m_nWhiteHeavy != 2 || (freeHeavy >= 2 && CountBlackMenWithSafeMove(board) < 2)))
    return;
  if (s.m_nWhiteFigures >= 3 && s.m_nWhiteHeavy == 0 && CountBlackKingOuterFlightSquares(board) != 0) return;
  if (!HasBlackManInKingBox(board) && CountWhiteFiguresCoveringBlackKingZone(board) >= 3) return;
  if (AssertsEdgeKingFully(board, s)) {
    Clear(board, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE);
    Set(board, SH_ASSERTBLACKKINGSURROUNDED);
  } else {
    WritableHeuristicSettings(StateOf(board)).m_bDontLetKingMoveStrict = false;
  }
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

// Step 4.3: a king on the edge, away from the corner, among four White
// figures or more: asserted surrounded where Black men crowd its box or few
// White figures cover it, else let step along the edge. It stays strict
// against a Black without heavy pieces, the king's field thinly covered and
// Black's material not too far behind, unless White has two heavy pieces and
// a check that keeps the king boxed.
void LoosenEdgeAmongWhiteFigures(TChessboard* board, const TChoiceSurvey& s) {
  if (EdgeDistanceOf(board) != 0 || !Has(board, SH_KEEPKINGONTHEEDGE) || IsBlackKingInCorner(board)) return;
  const int whiteHeavy = CountOf(board, FC_WHITE_QUEENS) + CountOf(board, FC_WHITE_ROOKS);
  const int figures = s.m_nWhiteFigures - (Has(board, SH_KEYWHITEFIGURE) && whiteHeavy == 0 ? 1 : 0);
  if (figures < 4 || s.m_nFlightsNoKing >= 3 || !s.m_bEdgeOpen || HasBlackOnlyOneHeavyPieceMove(board)) return;
  const int covering = CountWhiteFiguresCoveringBlackKingZone(board);
  const bool blackHeavy = CountOf(board, FC_BLACK_QUEENS) + CountOf(board, FC_BLACK_ROOKS) != 0;
  if (!blackHeavy && covering < 3 && 3 * s.m_nBlackMaterial >= s.m_nWhiteMaterial &&
      (whiteHeavy < 2 || !HasWhiteCheckLeavingKingBoxed(board)))
    return;
  if (HasBlackManInKingBox(board) || covering < 3)
    Assert(board);
  else
    WritableHeuristicSettings(StateOf(board)).m_bDontLetKingMoveStrict = false;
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
  if (EdgeDistanceOf(board) != 0 && (!survey.m_bFewish || CountOf(board, FC_BLACK_QUEENS) == 0)) {
    ChooseStrictForKingOffEdge(board, survey);
    ChooseStrictByMaterial(board, survey);
  }
  ChooseEdgeForEdgeKing(board, survey);
  for (int round = 0; round < 2; ++round) {
    const bool walled = IsBlackKingWalledInByOwnMen(board);
    ChooseMinorEnding(board, survey, walled);
    ChooseQueenAndKnight(board, survey, walled);
    ChoosePawnRace(board, survey);
    DecideEdgeOpen(board, survey);
    ChooseAssertedKing(board, survey);
    if (!Has(board, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE) && survey.m_nFlightsNoKing < 2)
      Set(board, SH_ASSERTBLACKKINGSURROUNDED);
    if (board->m_usPliesLeft < kStrictTrialMinPlies || ChooseKeyFigureAndConfirm(board, survey)) break;
  }
  KeepKingOnKeyRooksEdge(board);
  if (Has(board, SH_ASSERTBLACKKINGSURROUNDED) && !HasQueenAndKnightWithFewBlackMenAroundKing(board))
    Clear(board, SH_DONTRECEDEBLACKKING);
  LoosenEdgeAmongWhiteFigures(board, survey);
  // Step 4.4: a king without a flight among fewer than three White heavy
  // pieces that no edge heuristic holds is asserted surrounded.
  if (survey.m_nFlightsNoKing == 0 && survey.m_nWhiteHeavy < 3 &&
      !Has(board, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE))
    Set(board, SH_ASSERTBLACKKINGSURROUNDED);
  BlockMenOfKeyFigure(board, survey);
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}
