// The choice's last phase: conflicts between the chosen heuristics, the
// trials of the edge and the promoted men, the problem's own words and the
// node flags.

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/kept_blocked_list.h"
#include "board/king_zone_predicates.h"
#include "board/legal_move_counts.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/choice/activity_balance.h"
#include "heuristics/choice/choice_neighbour_contracts.h"
#include "heuristics/choice/choice_survey.h"
#include "heuristics/choice/heuristic_choice.h"
#include "heuristics/choice/key_white_figure_choice.h"
#include "heuristics/choice/predefined_heuristic_words.h"
#include "heuristics/choice/root_predicates.h"
#include "heuristics/choice/safe_mode_decision.h"
#include "heuristics/choice/sole_capture_exchange.h"
#include "heuristics/choice/white_move_analysis.h"
#include "heuristics/common/black_king_surroundings.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/pawn_patterns.h"
#include "heuristics/relaxation/forced_mate_cycle.h"
#include "heuristics/relaxation/heavy_piece_mobility.h"
#include "heuristics/relaxation/relaxation_services.h"
#include "heuristics/reply_checks/kept_figure_selection.h"
#include "heuristics/reply_checks/sweeping_rook_pattern.h"
#include "predicates/kept_blocked_removal.h"
#include "predicates/king_zone_geometry.h"
#include "problem/chess_problem.h"
#include "problem/heuristic_snapshot.h"
#include "problem/solve_pass.h"
#include "register/register_cleanup.h"
#include "search/heuristic_choice_services.h"

namespace {

bool IsSafeModeSet(TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  return control != nullptr && control->m_bSafeMode != 0;
}

// In the exact mode or in safe mode the doubtful results of the chosen
// heuristics go, and the positions the problem keeps are put back.
void ClearDoubtfulResults(TChessboard* board) {
  TChessProblem* problem = ProblemOf(board);
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  if (problem == nullptr || (board->m_ucSearchMode < 2 && !IsSafeModeSet(board))) return;
  if (TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(problem))
    RemoveDoubtful(reg, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);
  RestorePositionsToTempRegister(problem, board);
}

// The safe mode the position decides. When that turned the edge heuristic
// on beside a promoted-man bit, the pair must pass its trial, or both
// promoted-man bits go.
void DecideSafeMode(TChessboard* board, TChoiceSurvey& s) {
  if (IsSafeModeSet(board)) return;
  const bool edgeBefore = Has(board, SH_KEEPKINGONTHEEDGE);
  SetSafeModeIfNeeded(board, s.m_ucWhiteMoveAnalysis, &s.m_Cache);
  if (edgeBefore || !Has(board, SH_KEEPKINGONTHEEDGE)) return;
  if (!Has(board, SH_DONTLETPROMOTEDFIGUREMOVE) && !Has(board, SH_DONTLETPROMOTEDQUEENMOVE)) return;
  const std::uint32_t promoted =
      Has(board, SH_DONTLETPROMOTEDFIGUREMOVE) ? SH_DONTLETPROMOTEDFIGUREMOVE : SH_DONTLETPROMOTEDQUEENMOVE;
  if (!TestHeuristicSet(board, promoted | SH_KEEPKINGONTHEEDGE, &s.m_Cache, 0))
    Clear(board, SH_DONTLETPROMOTEDFIGUREMOVE | SH_DONTLETPROMOTEDQUEENMOVE);
}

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
  const auto plainTrial = [&] {
    if (!onEdge) return false;
    if (!h.m_bDontLetKingMoveAllowExceptions && IsNearestCornerDiagonalSquareFree(board)) {
      h.m_bEdgeInclCorner = true;
      board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
      return TestKeepKingOnEdge(board, false, false, false, &s.m_Cache);
    }
    return TestKeepKingOnEdge(board, false, h.m_bDontLetKingMoveAllowExceptions, false, &s.m_Cache);
  };
  bool passed = plainTrial();
  if (!passed && h.m_bDontLetKingMoveAllowExceptions) {
    h.m_bDontLetKingMoveAllowExceptions = false;
    passed = plainTrial();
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

constexpr std::uint32_t kEdgeBits = SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED;

// Step 4: the extended edge for a king on the second line.
void ChooseExtEdgeOnSecondLine(TChessboard* board, TChoiceSurvey& s) {
  if (EdgeDistanceOf(board) != 1 || s.m_bPromotionRace) return;
  THeuristicSettings& h = WritableHeuristicSettings(StateOf(board));
  const std::uint32_t edge = board->m_uiSpecialHeuristics & kEdgeBits;
  if (edge == SH_ASSERTBLACKKINGSURROUNDED) {
    const auto q = static_cast<std::int8_t>(IsQueenAgainstPawnBlockadePattern(board));
    if (q == 0) {
      const int heavy = CountOf(board, FC_WHITE_QUEENS) + CountOf(board, FC_WHITE_ROOKS) + (KingsDistance(board) == 2);
      if (heavy < 2 || CountOf(board, FC_WHITE_BISHOPS) + CountOf(board, FC_WHITE_KNIGHTS) == 0 ||
          HeuristicParameters(StateOf(board)).m_Relaxation.m_ucFreeBlackFiguresAtRoot != 0 ||
          CountSquaresNearBlackKingSeenByWhiteRook(board) < 2)
        return;
    }
    const bool corner = h.m_bEdgeInclCorner;
    if (q == 0) h.m_bEdgeInclCorner = true;
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    if (CachedTestExtEdge(board, s.m_ucSecondLineExtEdgeTrial, &s.m_Cache)) {
      Set(board, SH_KEEPKINGWITHINEXTEDGE);
      if (q != -1) Clear(board, SH_ASSERTBLACKKINGSURROUNDED);
    } else {
      h.m_bEdgeInclCorner = corner;
    }
  } else if (edge == 0 && CountOf(board, FC_WHITE_QUEENS) + CountOf(board, FC_WHITE_ROOKS) != 0) {
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    if (CachedTestExtEdge(board, s.m_ucExtEdgeTrial, &s.m_Cache)) Set(board, SH_KEEPKINGWITHINEXTEDGE);
  }
}

// Step 5: behind a wall of pawns the extended edge replaces the plain edge.
void WidenEdgeBehindPawnWall(TChessboard* board, TChoiceSurvey& s) {
  if (s.m_nFlightsNoKing >= 2 || !Has(board, SH_KEEPKINGONTHEEDGE) ||
      HeuristicSettingsOf(board).m_bDontLetKingMoveStrict || s.m_nWhiteFigures < 2 || KingsDistance(board) >= 4 ||
      CountWhitePawnsWithinThreeOfBlackKing(board) < 3 || CountBlackPawnsAroundBlackKing(board) < 2)
    return;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  if (!CachedTestExtEdge(board, s.m_ucExtEdgeTrial, &s.m_Cache)) return;
  Clear(board, SH_KEEPKINGONTHEEDGE);
  Set(board, SH_KEEPKINGWITHINEXTEDGE);
}

// Steps 15 and 16: hints for the order in which the relaxation gives up
// the kept figures and the promoted queen.
void SetRelaxationHints(TChessboard* board, const TChoiceSurvey& s) {
  TRelaxationState& r = HeuristicParameters(StateOf(board)).m_Relaxation;
  const THeuristicSettings& h = HeuristicSettingsOf(board);
  if (Has(board, SH_DONTLETFIGUREUNBLOCK) && IsQueenAgainstPawnBlockadePattern(board) == 0) {
    const bool asserted = Has(board, SH_ASSERTBLACKKINGSURROUNDED);
    if ((asserted && s.m_nWhiteFigures >= 2) ||
        (!asserted && Has(board, SH_KEEPKINGONTHEEDGE) && h.m_bDontLetKingMoveStrict && r.m_bEdgeWithFlightsAtChoice &&
         s.m_nWhiteFigures >= 2) ||
        s.m_nBlackMaterial < s.m_nWhiteMaterial)
      r.m_bDLFURelaxedFirst = true;
  }
  if (Has(board, SH_DONTLETPROMOTEDQUEENMOVE) &&
      (DoesWhiteActivityDominate(board) || IsWhiteMateInThreeWithoutPromotingBlackPawn(board)))
    r.m_bPromotedQueenMoveDoubtful = true;
}

// Step 19: a key figure that also bears on the main-diagonal piece is no key.
void DropKeyFigureOnMainDiagonal(TChessboard* board) {
  const THeuristicSettings& h = HeuristicSettingsOf(board);
  if (!Has(board, SH_DONTLEAVEMAINDIAGONAL) || !Has(board, SH_KEYWHITEFIGURE)) return;
  const int piece = h.m_ucMainDiagonalBlackPiece, key = h.m_ucKeyWhiteFigureSquare;
  if (piece >= 64 || key >= 64) return;
  if (board_geometry::Abs(FileOf(piece) - FileOf(key)) == board_geometry::Abs(RankOf(piece) - RankOf(key)))
    Clear(board, SH_KEYWHITEFIGURE);
}

// Step 22: a lone mobile Black rook against a king kept strictly on the edge.
void AssertAgainstLoneRook(TChessboard* board, const TChoiceSurvey& s) {
  if (s.m_ucSoleMobileBlackMan >= 64 || board->m_ucSquares[s.m_ucSoleMobileBlackMan] != BLACK_ROOK) return;
  if (!Has(board, SH_KEEPKINGONTHEEDGE) || !HeuristicSettingsOf(board).m_bDontLetKingMoveStrict) return;
  if (IsWhiteQueenOrBishopOnBlackKingDiagonal(board)) return;
  for (const int sq : board_geometry::kAllSquares)
    if (IsBlack(board->m_ucSquares[sq]) && KingDistance(sq, board->BlackKingSquare()) == 1) return;
  Clear(board, SH_KEEPKINGONTHEEDGE);
  Set(board, SH_ASSERTBLACKKINGSURROUNDED);
}

// Steps 23 and 24: the sweeping White rook, and which of it and a key rook
// stays.
void ChooseSweepingRook(TChessboard* board) {
  if (IsSweepingWhiteRookPosition(board, true) || CanForceSweepingRookPosition(board, 1))
    board->m_usStateFlags |= SF_KEYSQUARE_BOOKKEEPING;  // the White king's walk is scored
  if (!SuitsSweepingWhiteRook(board)) return;
  Set(board, SH_SWEEPINGWHITEROOK);
  const std::uint8_t key = HeuristicSettingsOf(board).m_ucKeyWhiteFigureSquare;
  if (!Has(board, SH_KEYWHITEFIGURE) || key >= 64 || board->m_ucSquares[key] != WHITE_ROOK) return;
  if (CountOf(board, FC_WHITE_ROOKS) != 1 && RankOf(key) != 0) return;
  Clear(board, PrefersSweepingRookOverKeyRook(board) ? SH_KEYWHITEFIGURE : SH_SWEEPINGWHITEROOK);
}

// Steps 27 and 28: the strict extended edge and the corner distance.
void ChooseExtEdgeStrictAndCorner(TChessboard* board) {
  THeuristicSettings& h = WritableHeuristicSettings(StateOf(board));
  if (Has(board, SH_KEEPKINGWITHINEXTEDGE) && SuitsStrictExtEdge(board)) h.m_bExtEdgeStrict = true;
  const std::uint8_t corner = ChooseKeepNearCornerDistance(board);
  if (corner == 0) return;
  Set(board, SH_KEEPKINGNEARCORNER | SH_DONTLETPROMOTEDQUEENMOVE);
  h.m_cKeepNearCornerDistance = static_cast<std::int8_t>(corner);
  Clear(board, SH_DONTLETPROMOTEDFIGUREMOVE | SH_KEEPKINGWITHINEXTEDGE | SH_KEEPKINGONTHEEDGE);
  if (CountOf(board, FC_WHITE_BISHOPS) >= 4)
    Set(board, SH_ASSERTBLACKKINGSURROUNDED);
  else
    Clear(board, SH_ASSERTBLACKKINGSURROUNDED);
}

// Step 30: Black's pawn moves only feed White's bishops: every Black man is
// kept where it stands and the queen or rook is saved.
void KeepPawnBarrier(TChessboard* board) {
  const bool barrier = AreBlackPawnMovesLosingToBishops(board);
  HeuristicParameters(StateOf(board)).m_ReplyChecks.m_bPawnBarrierForSaveQueen = barrier;
  if (!barrier || Has(board, SH_SAVEQUEENROOK)) return;
  Set(board, SH_SAVEQUEENROOK);
  WritableHeuristicSettings(StateOf(board)).m_ucSaveQueenRookMode = 0;
  AddBlackFiguresToFiguresNotToUnblock(board);
  AddBlackPawnsToFiguresNotToUnblock(board);
}

// Step 31: the kept figures are followed from their present squares, their
// pawns with them.
void MarkKeptFiguresFollowed(TChessboard* board) {
  if (!Has(board, SH_DONTLETFIGUREUNBLOCK)) return;
  THeuristicLineState& line = StateOf(board).m_HeuristicLine;
  for (const std::uint8_t sq : board->m_ucKeptBlockedSquares)
    if (sq < 64 && IsBlackPawnCode(board->m_ucSquares[sq])) AllowKeptBlockedPawns(line.m_KeptBlocked, true);
  HeuristicParameters(StateOf(board)).m_Relaxation.m_bDontLetFigureUnblockCurrentSquares = true;
  SetKeptBlockedStartPlies(line.m_KeptBlocked, board->m_usPliesLeft);
}

// Step 6: against a lone free Black queen the edge relaxes once it is taken.
void RelaxOnCapturedQueen(TChessboard* board, const TChoiceSurvey& s) {
  if (!Has(board, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE)) return;
  const THeldInBlackFigures held = HeldInBlackFiguresAtRoot(board);
  if (CountOf(board, FC_BLACK_QUEENS) != held.queens + 1 || CountOf(board, FC_BLACK_ROOKS) > held.rooks ||
      CountOf(board, FC_BLACK_BISHOPS) > held.bishops || CountOf(board, FC_BLACK_KNIGHTS) > held.knights)
    return;
  if (CountOf(board, FC_WHITE_QUEENS) + CountOf(board, FC_WHITE_ROOKS) != 0 || s.m_bCanPromote) return;
  for (const int sq : board_geometry::kAllSquares) {
    if (board->m_ucSquares[sq] != BLACK_QUEEN) continue;
    if (IsSquareAttackedByWhite(board, FileOf(sq), RankOf(sq))) return;
    break;
  }
  THeuristicSettings& h = WritableHeuristicSettings(StateOf(board));
  h.m_ucRelaxOnCapturedFigures = 1;
  h.m_usDeferCheckMoves = 0;
  h.m_bRelaxForExtEdgeOnly = false;
}

// Step 11: where the sea snake decides, the forced-mate search gives way,
// and a king without a flight is held on the edge in the strict form.
void GiveWayToSeaSnake(TChessboard* board, const TChoiceSurvey& s) {
  if (!Has(board, SH_SEASNAKE) && s.m_ucWhiteMoveAnalysis == 0) return;
  Clear(board, SH_FINDFORCEDMATE);
  THeuristicSettings& h = WritableHeuristicSettings(StateOf(board));
  const bool held =
      Has(board, SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED) ||
      (Has(board, SH_KEEPKINGONTHEEDGE) && h.m_bDontLetKingMoveStrict && h.m_bDontLetKingMoveAllowExceptions);
  if (!held || BlackKingHasFlightSquare(board, board->m_cBlackKingFile, board->m_cBlackKingRank)) return;
  Clear(board, SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED);
  Set(board, SH_KEEPKINGONTHEEDGE);
  h.m_bDontLetKingMoveStrict = true;
  h.m_bDontLetKingMoveAllowExceptions = false;
}

// Steps 34 and 35: the sea snake's own men leave the kept figures when
// White mates once the tracked piece is gone, and a king caged by pawns
// needs no edge heuristic beside the sea snake.
void MakeRoomForSeaSnake(TChessboard* board, const TChoiceSurvey& s) {
  const std::uint8_t* tracked = StateOf(board).m_HeuristicLine.m_Tracking.m_ucTrackedPiece;
  constexpr int kMateWithoutPiece = 5;  // the record's byte of that mate
  if ((Has(board, SH_SEASNAKE) || s.m_ucWhiteMoveAnalysis != 0) && tracked[kMateWithoutPiece] != 0)
    RemoveKeptBlockedSquaresPair(board, tracked);
  if (Has(board, SH_SEASNAKE) && IsBlackKingCagedByPawns(board))
    Clear(board, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE);
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}

// Step 32: after the all but forced opening exchange, the key figure and the
// figures not to unblock found there serve the root too.
void JudgeSoleCaptureExchange(TChessboard* board) {
  TChessboard* after = PlaySoleCaptureExchange(board);
  if (after == nullptr) return;
  const int exchangeSquare = after->m_LastMove.m_ucTo;
  if (!Has(board, SH_KEYWHITEFIGURE)) {
    after->m_uiSpecialHeuristics &= ~SH_KEYWHITEFIGURE;
    if (ChooseKeyWhiteFigure(after) && HeuristicSettingsOf(board).m_ucKeyWhiteFigureSquare != exchangeSquare)
      Set(board, SH_KEYWHITEFIGURE);
  }
  std::uint8_t list[64];
  const int n = reply_checks::FindFiguresNotToUnblock(after, list, false);
  int kept = 0;
  for (int i = 0; i < n; ++i)
    if (list[i] != exchangeSquare) list[kept++] = list[i];
  if (kept == 0) return;
  if (!Has(board, SH_DONTLETFIGUREUNBLOCK)) {
    reply_checks::SetFiguresNotToUnblock(board, kept, list);
  } else {
    for (int i = 0; i < kept; ++i) AddDontLetFigureUnblockSquareWithKey(board, list[i]);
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
  // Whether the surrounded king suits the position has no test of its own
  // here: step 8 asserts it from the counts (no edge word, fewer than three
  // flights, no promotion race, three White figures).
  ChooseExtEdgeOnSecondLine(board, s);
  WidenEdgeBehindPawnWall(board, s);
  RelaxOnCapturedQueen(board, s);
  ConfirmEdge(board, s);
  if (!Has(board, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE) && s.m_nFlightsNoKing < 3 && !s.m_bPromotionRace &&
      WhiteFiguresOnBoard(board) >= 3)
    Set(board, SH_ASSERTBLACKKINGSURROUNDED);
  // Step 9: the analysis of White's moves for a sea snake.
  s.m_ucWhiteMoveAnalysis = AnalyseWhiteMovesForSeaSnake(board);
  if (Has(board, SH_DONTLETFIGUREUNBLOCK)) {
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    PruneFiguresNotToUnblockByTrial(board, 255, &s.m_Cache);
  }
  GiveWayToSeaSnake(board, s);
  if (Has(board, SH_DONTLOSEANYFIGURES)) Clear(board, SH_SAVEQUEENROOK);
  if (Has(board, SH_DONTLETPROMOTEDQUEENMOVE) && Has(board, SH_DONTLETPROMOTEDFIGUREMOVE))
    Clear(board, SH_DONTLETPROMOTEDQUEENMOVE);
  ConfirmPromotedMen(board, s);
  if (problem != nullptr && !problem->m_mapZugzwangPositions.empty()) Set(board, SH_ZUGZWANG);
  SetRelaxationHints(board, s);
  if (Has(board, SH_DONTLETPROMOTEDFIGUREMOVE) && s.m_nWhiteFigures == 1 && CountOf(board, FC_WHITE_KNIGHTS) == 1 &&
      CountOf(board, FC_WHITE_PAWNS) == 0) {
    Clear(board, SH_DONTLETPROMOTEDFIGUREMOVE);
    Set(board, SH_DONTLETPROMOTEDQUEENMOVE);
  }
  if (Has(board, SH_DONTLETPROMOTEDQUEENMOVE) && CountAdvancedBlackPawns(board, false) >= 5 &&
      (CountOf(board, FC_WHITE_QUEENS) != 0 || s.m_bCanPromote)) {
    Clear(board, SH_DONTLETPROMOTEDQUEENMOVE);
    Set(board, SH_DONTLETBLACKQUEENCHECKTWICE);
  }
  DropKeyFigureOnMainDiagonal(board);
  if (Has(board, SH_SINGLEQUEENMATE)) Clear(board, SH_FINDFORCEDMATE | SH_REDUCTIONTOGLOBREGPOS | SH_KEEPKINGONTHEEDGE);
  if (s.m_nMobileBlackFigures == 0 && WhiteFiguresOnBoard(board) >= 2 &&
      CountOf(board, FC_WHITE_QUEENS) + CountOf(board, FC_WHITE_ROOKS) >= 1)
    s.m_usNodeFlags |= NF_BLACK_FIGURES_IMMOBILE;
  AssertAgainstLoneRook(board, s);
  ChooseSweepingRook(board);
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  const TForcedMateSettings& fm = ForcedMateSettingsOf(board);
  if (Has(board, SH_FINDFORCEDMATE) && fm.m_cForcedMateWithOtherHeuristics != 1 && !fm.m_bForcedMateInitialEdgePass)
    DecideForcedMateCycleTwice(board);
  DecideSafeMode(board, s);
  ChooseExtEdgeStrictAndCorner(board);
  ClearDoubtfulResults(board);
  KeepPawnBarrier(board);
  MarkKeptFiguresFollowed(board);
  JudgeSoleCaptureExchange(board);
  // The key figure's kept figures are not widened to every Black figure when
  // White lacks a useful figure move: what makes a figure move useful has no
  // test of its own here, and the relaxation frees the figures if the word
  // fails.
  MakeRoomForSeaSnake(board, s);
  // The strict assert-surrounded form when White is behind in material.
  if (Has(board, SH_ASSERTBLACKKINGSURROUNDED) && s.m_nWhiteMaterial < s.m_nBlackMaterial)
    DecideAssertSurroundedStrict(board);
  if (problem != nullptr) {
    ApplyProblemHeuristicOptions(problem, board);
    if (problem->m_Settings.m_nUsePredefinedIndications != 0 || UsesPredefinedSettings(problem))
      ApplyPredefinedAdditionalHeuristics(board);
  }
  if (!IsSafeModeSet(board)) SetSafeModeForSingleWhiteMan(board);
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  return s.m_usNodeFlags | (s.m_usEntryNodeFlags & NF_GLOBAL_REGISTER);
}
