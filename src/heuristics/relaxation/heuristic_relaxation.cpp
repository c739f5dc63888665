#include "heuristics/relaxation/heuristic_relaxation.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/figure_counts.h"
#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/men_on_board.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/square_scans.h"
#include "candidates/candidate_classes.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/pass_first_predicates.h"
#include "heuristics/relaxation/forced_mate_parameters.h"
#include "heuristics/relaxation/relaxation_analyses.h"
#include "heuristics/relaxation/relaxation_services.h"
#include "predicates/pawn_race_tests.h"
#include "predicates/uncapturable_checks.h"
#include "predicates/white_promotion_fact.h"
#include "problem/chess_problem.h"
#include "search/special_heuristics_text.h"

namespace {

// The forced-mate search has levels 0 to 9.
constexpr std::int8_t kTopForcedMateLevel = 9;

// What one call works on: the board, its thread's state and the relaxation's part of it.
struct TRelax {
  TChessboard* board;
  TSearchStatePlain& st;
  THeuristicParameters& params;
  TRelaxationState& state;

  explicit TRelax(TChessboard* b)
      : board(b), st(StateOf(b)), params(HeuristicParameters(st)), state(params.m_Relaxation) {}

  std::uint32_t& Word() { return board->m_uiSpecialHeuristics; }
  bool Has(std::uint32_t bits) const { return (board->m_uiSpecialHeuristics & bits) != 0; }
  void Set(std::uint32_t bits) { board->m_uiSpecialHeuristics |= bits; }
  void Clear(std::uint32_t bits) { board->m_uiSpecialHeuristics &= ~bits; }
  std::uint8_t Count(int index) const { return board->m_ucFigureCounts[index]; }
  int WhiteFigures() const { return CountWhiteOfficers(board); }
  bool DlfuInForce() const { return Has(SH_DONTLETFIGUREUNBLOCK) || state.m_bFiguresNotToUnblockAppliedByFilter; }

  // Ends a step: the key of the new word; 1 while anything is left.
  std::int8_t Done() {
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    return board->m_uiSpecialHeuristics != 0 ? RELAX_WEAKENED : RELAX_NOTHING_LEFT;
  }
  std::int8_t Drop(std::uint32_t bit) {
    Clear(bit);
    return Done();
  }
};

// Writes the "AFTER " line however the call is left.
class TRelaxLogScope {
 public:
  explicit TRelaxLogScope(const TChessboard* board) : m_pBoard(board) { LogTryRelaxSpecialHeuristics(board, true); }
  ~TRelaxLogScope() { LogTryRelaxSpecialHeuristics(m_pBoard, false); }
  TRelaxLogScope(const TRelaxLogScope&) = delete;
  TRelaxLogScope& operator=(const TRelaxLogScope&) = delete;

 private:
  const TChessboard* m_pBoard;
};

int SquaresNextToBlackKing(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  int n = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr)
      if ((df != 0 || dr != 0) && OnBoard(kf + df, kr + dr)) ++n;
  return n;
}

int KingsDistance(const TChessboard* board) { return KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()); }

// The tests that let the strict edge heuristic allow exceptions.
bool StrictEdgeAllowsExceptions(TRelax& r) {
  TChessboard* b = r.board;
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  const int n = r.WhiteFigures();
  const bool loneQueen = r.Count(FC_WHITE_QUEENS) == 1 &&
                         r.Count(FC_WHITE_ROOKS) + r.Count(FC_WHITE_BISHOPS) + r.Count(FC_WHITE_KNIGHTS) == 0;
  // E1: a lone queen, the kings two apart, the king on the edge with a flight but no run.
  if (loneQueen && CountBlackOfficers(b) >= 2 && KingsDistance(b) == 2 && IsBlackKingOnEdge(b) &&
      BlackKingHasFlightSquare(b, kf, kr) && !CanBlackKingRunTwoSquares(b))
    return true;
  // E2: all but one square next to the king hold Black men.
  const int around = SquaresNextToBlackKing(b), own = CountBlackMenNextToBlackKing(b);
  if (own == around - 1) return true;
  // E3: a queen with support near the king and two uncapturable checks.
  const int queen = FirstSquareHolding(b, WHITE_QUEEN);
  if (queen != NO_SQUARE && CountWhiteFiguresCoveringBlackKingZone(b) >= 2 &&
      CountFigureUncapturableChecks(b, queen) >= 2)
    return true;
  // E4: few figures and all but two squares next to the king held by Black.
  if (n + CountBlackOfficers(b) <= 3 && own == around - 2) return true;
  // E5: the one mobile Black man is a rook beside its king, against a lone queen that checks.
  TShortSquareList mobile;
  mobile.Clear();
  if (ListMobileBlackMen(b, &mobile) == 1 && b->m_ucSquares[mobile.m_ucSquares[0]] == BLACK_ROOK &&
      KingDistance(mobile.m_ucSquares[0], b->BlackKingSquare()) == 1 && r.Count(FC_WHITE_QUEENS) == 1 &&
      CountMobileWhiteMen(b) <= 2 && queen >= 0 && CanFigureGiveUncapturableCheck(b, queen))
    return true;
  return false;
}

// The wider edge heuristic, and with it the squares next to the corner when they hold.
void SetExtEdge(TRelax& r) {
  r.Set(SH_KEEPKINGWITHINEXTEDGE);
  TrySetEdgeInclCorner(r.board);
}

// What follows the edge heuristic once it is given up.
std::int8_t ChooseEdgeSuccessor(TRelax& r) {
  TChessboard* b = r.board;
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  const int d = std::min(EdgeDistance[static_cast<std::size_t>(kf)], EdgeDistance[static_cast<std::size_t>(kr)]);
  const int n = r.WhiteFigures();
  const int flights = CountBlackKingFlightsKingLifted(b);
  const bool depthVariant = (b->m_usNodeFlags & NF_DEPTH_VARIANT) != 0;
  const bool whiteHeavy = r.Count(FC_WHITE_QUEENS) + r.Count(FC_WHITE_ROOKS) != 0;

  bool toB = d == 1 || (d == 0 && n > 0);
  if (d == 0 && n == 0) {
    if (CanWhitePawnPromoteByForceIgnoringChecks(b)) {
      toB = true;
    } else {
      if (flights <= 1 && r.Count(FC_WHITE_PAWNS) != 0) {
        int lowRank = std::max(0, kr - 3);
        if (lowRank == 2) lowRank = 1;
        int pawns = 0;
        for (int f = std::max(0, kf - 3); f <= std::min(7, kf + 3); ++f)
          for (int rank = lowRank; rank <= std::min(7, kr + 3); ++rank)
            if (b->m_ucSquares[SquareAt(f, rank)] == WHITE_PAWN) ++pawns;
        if (pawns >= 5) {
          r.Set(SH_ASSERTBLACKKINGSURROUNDED);
          return r.Done();
        }
      }
      return r.Done();
    }
  }
  if (toB) {
    if (!depthVariant) {
      if (SuitsExtEdgeAfterEdgeRelax(b)) SetExtEdge(r);
    } else if (whiteHeavy) {
      const bool bothHeavy = r.Count(FC_WHITE_QUEENS) != 0 && r.Count(FC_WHITE_ROOKS) != 0 &&
                             r.Count(FC_BLACK_QUEENS) != 0 && r.Count(FC_BLACK_ROOKS) != 0;
      if (!bothHeavy) SetExtEdge(r);
    } else if (CanWhitePawnPromoteByForce(b)) {
      SetExtEdge(r);
    }
  }
  // C.
  if (!r.Has(SH_KEEPKINGWITHINEXTEDGE) && n > 1 && flights <= 2 && MenOnBoard(b) >= 5) {
    const bool lightAttack = n <= 2 && !whiteHeavy &&
                             (KingsDistance(b) > 2 || (r.Count(FC_WHITE_KNIGHTS) == 2 && r.Count(FC_WHITE_PAWNS) == 0));
    if (!lightAttack) r.Set(SH_ASSERTBLACKKINGSURROUNDED);
  }
  if (depthVariant && d <= 1 && !r.Has(SH_ASSERTBLACKKINGSURROUNDED)) SetExtEdge(r);
  if (!r.Has(SH_KEEPKINGWITHINEXTEDGE) && flights <= 1) r.Set(SH_ASSERTBLACKKINGSURROUNDED);
  return r.Done();
}

// Drops the figures-not-to-unblock list, or only the released men when the
// release leaves some.
std::int8_t RelaxFiguresNotToUnblock(TRelax& r, bool release) {
  if (release ? ReleaseFiguresNotToUnblock(r.board) : DropMinorFiguresFromFiguresNotToUnblock(r.board)) return r.Done();
  r.Clear(SH_DONTLETFIGUREUNBLOCK);
  WritableHeuristicSettings(r.st).m_bApplyDLFUDynamically = false;
  r.state.m_bFiguresNotToUnblockAppliedByFilter = false;
  if (release && r.st.m_Heuristics->m_bHeuristicsFallback) r.state.m_bFiguresNotToUnblockDropped = true;
  return r.Done();
}

// The time rule may raise the forced-mate level once more when the pass
// began soon after the root's start. Refused without a clock.
bool MayRaiseLevelByTime(TRelax& r, int passIndex) {
  TProblemSolveState* solve = FindSolveState(ProblemOf(r.board));
  if (solve == nullptr) return false;
  const std::uint64_t calcTime = solve->m_RelaxationClock.PassTime(passIndex);
  const std::int8_t level = r.st.m_ForcedMate->m_cForcedMateLevel;
  const bool accepted = calcTime < RELAX_TIME_LIMIT_MS;
  if (calcTime >= RELAX_TIME_NOTE_FROM_MS && calcTime <= RELAX_TIME_NOTE_TO_MS) {
    HostOf(r.board).WriteProgramLog(
        "Time dependent relaxation near the limit: calcTime=" + std::to_string(calcTime) +
        " msec.; limit=" + std::to_string(RELAX_TIME_LIMIT_MS) + " msec. " +
        (accepted ? "(additional relaxation accepted)" : "(additional relaxation refused)"));
  }
  return accepted && level < 6 && !(level == 2 && r.Count(FC_WHITE_QUEENS) != 0);
}

bool IsTimeRuleRefused(TRelax& r) {
  TChessboard* b = r.board;
  const int n = r.WhiteFigures();
  if (IsBlackKingInCorner(b) && n > 3 && CanWhiteRookOrQueenGiveUncapturableCheck(b) &&
      CountWhiteMenWithinFourOfBlackKing(b) <= 1)
    return true;
  const int blocked = SumValueOfBlockedFiguresGuardingSquare(b, b->BlackKingSquare());
  if (blocked > 0 && BlackMaterial(b) - blocked < WhiteMaterial(b)) return true;
  return r.Count(FC_WHITE_QUEENS) != 0 && n > 2 && CanWhiteQueenMoveSafely(b) && HasWhiteMoveThreateningMateInOne(b);
}

std::int8_t RelaxForcedMate(TRelax& r, int passIndex) {
  TChessboard* b = r.board;
  std::int8_t& level = WritableForcedMateSettings(r.st).m_cForcedMateLevel;
  // 1: the initial pass under the wider edge heuristic is over.
  if (r.st.m_ForcedMate->m_bForcedMateInitialEdgePass) {
    WritableForcedMateSettings(r.st).m_bForcedMateInitialEdgePass = false;
    r.Word() = r.params.m_uForcedMateSavedHeuristics;
    return r.Done();
  }
  // 2: the next level within the cycle's budget.
  const int budget = r.st.m_ForcedMate->m_bForcedMateCycleTwice ? r.params.m_ucForcedMateSecondCycleRelaxCount
                                                                : r.st.m_ForcedMate->m_ucForcedMateRelaxCount;
  if (level - r.params.m_cForcedMateStartLevel < budget && level < kTopForcedMateLevel) {
    ++level;
    if (level == 4 && IsLoneQueenAgainstFixedFigures(b)) level = 5;
    return r.Done();
  }
  // 3: without a White queen, level 5 goes on to 6.
  if (level == 5 && r.Count(FC_WHITE_QUEENS) == 0 &&
      (((b->m_usNodeFlags & NF_PARALLEL_THRESHOLD) != 0 && r.Count(FC_BLACK_QUEENS) != 0) || b->m_usRootPlies <= 21)) {
    level = 6;
    return r.Done();
  }
  // 4: the forced mate with other heuristics chooses its parameters anew.
  if (r.st.m_ForcedMate->m_cForcedMateWithOtherHeuristics > 0) {
    const std::uint16_t parameters =
        ChooseForcedMateParameters(b, WhiteMaterial(b), BlackMaterial(b), CountBlackKingFlightsKingLifted(b));
    if (parameters != 0) {
      SetForcedMateParameters(b, parameters);
      return r.Done();
    }
  }
  // 5: the time rule.
  const int n = r.WhiteFigures();
  if ((n > 2 || (n == 2 && r.Count(FC_WHITE_QUEENS) == 0)) && !IsTimeRuleRefused(r) &&
      MayRaiseLevelByTime(r, passIndex)) {
    ++level;
    if (level == 3) level = 4;
    if (level == 5) level = 6;
    b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
    return RELAX_WEAKENED_BY_TIME;
  }
  // 6: the cycle is given up, or its second run begins.
  if (r.st.m_ForcedMate->m_bForcedMateCycleTwice) {
    WritableForcedMateSettings(r.st).m_bForcedMateCycleTwice = false;
    level = r.params.m_cForcedMateStartLevel;
  } else {
    r.Clear(SH_FINDFORCEDMATE);
  }
  return r.Done();
}

// Steps 10.1 to 10.3 of the ladder: the strict edge heuristic weakens.
// Returns 2 when none applies.
constexpr std::int8_t kNotApplied = 2;
std::int8_t RelaxStrictEdge(TRelax& r, bool dlfuPutBack) {
  TChessboard* b = r.board;
  if (r.Has(SH_DONTLETFIGUREUNBLOCK) && !dlfuPutBack && r.WhiteFigures() == 1 &&
      r.st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount >= 3) {
    r.Clear(SH_DONTLETFIGUREUNBLOCK);
    r.state.m_bDLFUSuspendedForPass = true;
    return r.Done();
  }
  if (!r.st.m_Heuristics->m_bDontLetKingMoveAllowExceptions && StrictEdgeAllowsExceptions(r)) {
    WritableHeuristicSettings(r.st).m_bDontLetKingMoveAllowExceptions = true;
    return r.Done();
  }
  if (IsBlackKingOnEdge(b)) {
    WritableHeuristicSettings(r.st).m_bDontLetKingMoveStrict = false;
    const bool bishopsSupport =
        (b->m_usNodeFlags & NF_DEPTH_VARIANT) == 0 && r.Count(FC_WHITE_QUEENS) + r.Count(FC_WHITE_ROOKS) == 2 &&
        r.Count(FC_WHITE_BISHOPS) != 0 && !BlackKingHasFlightSquare(b, b->m_cBlackKingFile, b->m_cBlackKingRank);
    if (r.state.m_ucMobileBlackFiguresAtRoot >= 2 && (bishopsSupport || PrefersAssertBlackKingSurrounded(b))) {
      r.Clear(SH_KEEPKINGONTHEEDGE);
      r.Set(SH_ASSERTBLACKKINGSURROUNDED);
    }
    return r.Done();
  }
  return kNotApplied;
}

// Step 17: SH_DONTLOSEANYFIGURES stays while a bare Black king is surrounded
// by light White forces that have no unstoppable pawn.
bool KeepsDontLoseAnyFigures(TRelax& r) {
  TChessboard* b = r.board;
  if ((b->m_usNodeFlags & NF_BLACK_BARE_KING) == 0 || !r.Has(SH_ASSERTBLACKKINGSURROUNDED)) return false;
  if (r.Count(FC_WHITE_QUEENS) + r.Count(FC_WHITE_ROOKS) != 0 || r.WhiteFigures() > 3) return false;
  for (const int s : board_geometry::kAllSquares)
    if (b->m_ucSquares[s] == WHITE_PAWN && IsWhitePawnPromotionUnstoppable(b, s)) return false;
  return true;
}

// Step 20: the list stays while Black has nothing to free and the wider edge holds.
bool KeepsFiguresNotToUnblock(TRelax& r) {
  TChessboard* b = r.board;
  if (!r.Has(SH_KEEPKINGWITHINEXTEDGE) || HasMobileBlackFigure(b) != 0) return false;
  TAttackerList takers;
  const std::uint8_t n = ListUnpinnedBlackAttackers(b, b->m_cBlackKingFile, b->m_cBlackKingRank, takers);
  for (int i = 0; i < n; ++i)
    if (!IsBlackPawnCode(b->m_ucSquares[takers[i] & ATTACKER_SQUARE_MASK])) return false;
  return !HasGuardedBlackPawnThatCanMove(b);
}

std::int8_t RelaxLadder(TRelax& r, bool dlfuPutBack) {
  TChessboard* b = r.board;
  TSearchStatePlain& st = r.st;
  TRelaxationState& state = r.state;
  const int n = r.WhiteFigures();

  // 1-5: the doubtful pattern heuristics.
  if (r.Has(SH_SWEEPINGWHITEROOK)) return r.Drop(SH_SWEEPINGWHITEROOK);
  if (r.Has(SH_ZUGZWANG)) return r.Drop(SH_ZUGZWANG);
  if (r.Has(SH_SEASNAKE)) {
    if (!state.m_bSeaSnakeKeepsQuickMode) {
      if (TChessProblem* problem = ProblemOf(b)) problem->m_bSafeMode = 1;
    }
    return r.Drop(SH_SEASNAKE);
  }
  if (r.Has(SH_ONECOLORPLAYPOSSIBLE)) {
    b->m_ucPlayFlags &= static_cast<std::uint8_t>(~PF_SPECIAL_RULES);
    return r.Drop(SH_ONECOLORPLAYPOSSIBLE);
  }
  if (r.Has(SH_KEEPKINGNEARCORNER)) return r.Drop(SH_KEEPKINGNEARCORNER);
  // 6: the almost strict edge chosen with flights becomes the surrounded king.
  if (r.Has(SH_KEEPKINGONTHEEDGE) && st.m_Heuristics->m_bDontLetKingMoveStrict &&
      st.m_Heuristics->m_bDontLetKingMoveAllowExceptions && state.m_bEdgeWithFlightsAtChoice) {
    r.Clear(SH_KEEPKINGONTHEEDGE);
    r.Set(SH_ASSERTBLACKKINGSURROUNDED);
    return r.Done();
  }
  // 7: the list goes first when the choice said so and Black has free figures.
  if (state.m_bDLFURelaxedFirst && r.DlfuInForce() && state.m_ucFreeBlackFiguresAtRoot >= 3)
    return RelaxFiguresNotToUnblock(r, true);
  if (r.Has(SH_DONTLEAVEMAINDIAGONAL)) return r.Drop(SH_DONTLEAVEMAINDIAGONAL);
  // 9: the key figure is of no use against a king walled in in its corner.
  if (r.Has(SH_KEYWHITEFIGURE) && n > 1 && IsBlackKingInCorner(b) && IsBlackKingFullySurroundedByOwnMen(b)) {
    r.Clear(SH_KEYWHITEFIGURE);
    if (r.Has(SH_KEEPKINGONTHEEDGE) && st.m_Heuristics->m_bDontLetKingMoveStrict && r.Has(SH_DONTLETFIGUREUNBLOCK))
      state.m_bSwapKeyFigureAndDLFU = true;
    return r.Done();
  }
  // 10: the strict edge forms.
  if (r.Has(SH_KEEPKINGONTHEEDGE) && st.m_Heuristics->m_bDontLetKingMoveStrict) {
    const std::int8_t result = RelaxStrictEdge(r, dlfuPutBack);
    if (result != kNotApplied) return result;
  }
  if (state.m_bDLFURelaxedFirst && r.DlfuInForce()) return RelaxFiguresNotToUnblock(r, true);
  if (r.Has(SH_KEYWHITEFIGURE)) {
    r.Clear(SH_KEYWHITEFIGURE);
    if (r.Has(SH_KEEPKINGONTHEEDGE) && st.m_Heuristics->m_bDontLetKingMoveStrict && r.Has(SH_DONTLETFIGUREUNBLOCK))
      state.m_bSwapKeyFigureAndDLFU = true;
    return r.Done();
  }
  if (state.m_bRelaxBlackQueenCheckFirst && r.Has(SH_DONTLETBLACKQUEENCHECKTWICE))
    return r.Drop(SH_DONTLETBLACKQUEENCHECKTWICE);
  if (state.m_bPromotedQueenMoveDoubtful && r.Has(SH_DONTLETPROMOTEDQUEENMOVE))
    return r.Drop(SH_DONTLETPROMOTEDQUEENMOVE);
  // 15: the list follows its men from now on.
  if (st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount != 0 && !state.m_bDontLetFigureUnblockCurrentSquares) {
    state.m_bDontLetFigureUnblockCurrentSquares = true;
    return r.Done();
  }
  if (r.Has(SH_SINGLEQUEENMATE)) return r.Drop(SH_SINGLEQUEENMATE);
  if (r.Has(SH_DONTLOSEANYFIGURES) && !KeepsDontLoseAnyFigures(r)) return r.Drop(SH_DONTLOSEANYFIGURES);
  // 18: the surrounded king, strict form first.
  if (r.Has(SH_ASSERTBLACKKINGSURROUNDED)) {
    if (st.m_Heuristics->m_bAssertSurroundedStrict)
      WritableHeuristicSettings(st).m_bAssertSurroundedStrict = false;
    else
      r.Clear(SH_ASSERTBLACKKINGSURROUNDED);
    return r.Done();
  }
  if (r.Has(SH_KEEPKINGONTHEEDGE)) {
    r.Clear(SH_KEEPKINGONTHEEDGE);
    return ChooseEdgeSuccessor(r);
  }
  if (r.DlfuInForce() && !KeepsFiguresNotToUnblock(r)) return RelaxFiguresNotToUnblock(r, false);
  // 21: the wider edge, strict form first.
  if (r.Has(SH_KEEPKINGWITHINEXTEDGE)) {
    if (st.m_Heuristics->m_bExtEdgeStrict) {
      WritableHeuristicSettings(st).m_bExtEdgeStrict = false;
    } else {
      r.Clear(SH_KEEPKINGWITHINEXTEDGE);
      if (CountBlackKingFlightsKingLifted(b) <= 1 || IsQueenAgainstPawnBlockadePattern(b) != 0)
        r.Set(SH_ASSERTBLACKKINGSURROUNDED);
    }
    return r.Done();
  }
  // 22: the last of the plain heuristics, then everything.
  for (const std::uint32_t bit :
       {SH_DONTLETBLACKQUEENCHECKTWICE, SH_SKIPWORSTWHITEMOVES, SH_SAVEQUEENROOK, SH_AREKINGSNEAR}) {
    if (r.Has(bit)) return r.Drop(bit);
  }
  r.Word() = 0;
  return r.Done();
}

std::int8_t RelaxWhiteToMove(TChessboard* board) {
  TRelax r(board);
  // The pass ticks end at the last pass index: beyond it the exact pass follows.
  if (r.st.m_Heuristics->m_ucRelaxCount >= TRelaxationClock::kPassIndexes) {
    WritableHeuristicSettings(r.st).m_ucRelaxCount = TRelaxationClock::kPassIndexes + 1;
    r.Word() = 0;
    return r.Done();
  }
  const int passIndex = ++WritableHeuristicSettings(r.st).m_ucRelaxCount;
  bool dlfuPutBack = false;
  if (r.state.m_bDLFUSuspendedForPass) {
    r.state.m_bDLFUSuspendedForPass = false;
    r.Set(SH_DONTLETFIGUREUNBLOCK);
    dlfuPutBack = true;
  }
  if (r.state.m_bSwapKeyFigureAndDLFU) {
    if (r.Has(SH_DONTLETFIGUREUNBLOCK)) {
      r.Clear(SH_DONTLETFIGUREUNBLOCK);
      r.Set(SH_KEYWHITEFIGURE);
      return r.Done();
    }
    r.Set(SH_DONTLETFIGUREUNBLOCK);
    r.Clear(SH_KEYWHITEFIGURE);
    r.state.m_bSwapKeyFigureAndDLFU = false;
  }
  return r.Has(SH_FINDFORCEDMATE) ? RelaxForcedMate(r, passIndex) : RelaxLadder(r, dlfuPutBack);
}

}  // namespace

std::int8_t TryRelaxSpecialHeuristics(TChessboard* board) {
  const TRelaxLogScope log(board);
  TSearchStatePlain& st = StateOf(board);
  HeuristicParameters(st).m_Relaxation.m_bFiguresNotToUnblockDropped = false;
  if (!st.m_Heuristics->m_bLetRelaxHeuristics) {
    board->m_uiSpecialHeuristics = 0;
    board->m_iHeuristicsKey = 0;
    return RELAX_NOTHING_LEFT;
  }
  if (board->IsWhiteToMove()) return RelaxWhiteToMove(board);

  // Black to move: the parent is relaxed, on the node stack this board lives on.
  TChessboard* parent = board->m_pParent;
  if (parent == nullptr) return RELAX_NOTHING_LEFT;
  const TChessboard saved = *board;
  const std::int8_t result = TryRelaxSpecialHeuristics(parent);
  *board = saved;
  board->m_uiSpecialHeuristics = result != RELAX_NOTHING_LEFT ? parent->m_uiSpecialHeuristics : 0;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  return result;
}

TRelaxationStepCounts CountHeuristicRelaxationSteps(TChessboard* board, bool stopWhenEdgeHeuristicsGone) {
  // Step 1: what the steps change, kept.
  TSearchStatePlain& st = StateOf(board);
  const TChessboard savedBoard = *board;
  const TSearchStatePlain savedState = st;
  TChessProblem* problem = ProblemOf(board);
  std::array<std::uint64_t, TRelaxationClock::kPassIndexes + 1> savedTicks{};
  std::uint8_t savedSafeMode = 0;
  TProblemSolveState* solve = FindSolveState(problem);
  if (problem != nullptr) savedSafeMode = problem->m_bSafeMode;
  if (solve != nullptr)
    for (std::size_t i = 0; i < savedTicks.size(); ++i)
      savedTicks[i] = solve->m_RelaxationClock.m_aullPassTicks[i].load(std::memory_order_relaxed);

  // Step 2: the initial pass of the forced mate, as the root starts it.
  RelaxKingEdgeHeuristics(board);

  // Step 3: every step until nothing is left.
  TRelaxationStepCounts counts;
  for (;;) {
    const std::int8_t result = TryRelaxSpecialHeuristics(board);
    if (result == RELAX_NOTHING_LEFT) break;
    ++counts.m_ullSteps;
    if (result == RELAX_WEAKENED_BY_TIME) ++counts.m_ullTimeDependentSteps;
    if (stopWhenEdgeHeuristicsGone &&
        (board->m_uiSpecialHeuristics & (SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED)) == 0)
      break;
  }

  // Step 4: everything back; the pause word is the scheduler's and the
  // other root workers' to write meanwhile.
  *board = savedBoard;
  const std::uint16_t pause = LoadPauseWord(st);
  st = savedState;
  StorePauseByte(st, static_cast<std::uint8_t>(pause & 0xFFU));
  MarkRootMoveAnswered(st, (pause >> 8) != 0);
  if (problem != nullptr) problem->m_bSafeMode = savedSafeMode;
  if (solve != nullptr)
    for (std::size_t i = 0; i < savedTicks.size(); ++i)
      solve->m_RelaxationClock.m_aullPassTicks[i].store(savedTicks[i], std::memory_order_relaxed);
  return counts;
}

bool RelaxKingEdgeHeuristics(TChessboard* board) {
  TSearchStatePlain& st = StateOf(board);
  if (!st.m_ForcedMate->m_bForcedMateInitialEdgePass || (board->m_uiSpecialHeuristics & SH_FINDFORCEDMATE) == 0)
    return false;
  HeuristicParameters(st).m_uForcedMateSavedHeuristics = board->m_uiSpecialHeuristics;
  board->m_uiSpecialHeuristics &= ~(SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED);
  board->m_uiSpecialHeuristics |= SH_KEEPKINGWITHINEXTEDGE;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  return true;
}

void LogTryRelaxSpecialHeuristics(const TChessboard* board, bool before) {
  if (!EngineSettingsOf(board).m_bTryRelaxSpecialHeuristicsLog) return;
  static std::mutex logLock;
  const std::string text = SpecialHeuristicsText(board, true);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  const std::string slot = std::to_string(board->m_pSearchContext != nullptr ? StateOf(board).m_Thread.m_shSlotId : 0);
  const std::lock_guard lock(logLock);
  std::FILE* file = std::fopen("TryRelaxSpecialHeuristics.log", "a");
  if (file == nullptr) return;
  std::fprintf(file, "%s %s th=%s %s\n", stamp, before ? "BEFORE" : "AFTER ", slot.c_str(), text.c_str());
  std::fclose(file);
}
