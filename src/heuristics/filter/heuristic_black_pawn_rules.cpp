// The heuristic path's rules about Black's running pawns: checks near a
// promoting pawn, the pawn's next step and its blockade (which may start
// the candidate loop again), the flagged runners, the Black king's reach,
// the White king's step in a locked position, and a pawn that starts to run.

#include <algorithm>
#include <cstdlib>

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/knight_tables.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/filter/black_pawn_race.h"
#include "heuristics/filter/endgame_classes.h"
#include "heuristics/filter/heuristic_king_predicates.h"
#include "heuristics/filter/heuristic_pawn_race_predicates.h"
#include "heuristics/filter/heuristic_rules.h"
#include "heuristics/filter/position_predicate_stand_ins.h"
#include "predicates/promotion_defences.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_guarding.h"

namespace {

bool HasBlackFigure(const TChessboard* b) {
  const std::uint8_t* fc = b->m_ucFigureCounts;
  return fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] != 0;
}

using board_geometry::OnOneLine;

// The pawn on its square may not leave its line to the Black king.
bool IsPawnPinned(const TChessboard* b, int pawn) {
  return OnOneLine(pawn, b->BlackKingSquare()) && IsPinnedToBlackKing(b, FileOf(pawn), RankOf(pawn));
}

// White attacks the pawn's square, Black does not and cannot bring a man to
// guard it: the checking candidate wins the pawn.
bool IsPawnWonOnChild(TChessboard* C, int pawn) {
  const int f = FileOf(pawn), r = RankOf(pawn);
  return !IsSquareAttackedByBlack(C, f, r) && IsSquareAttackedByWhite(C, f, r) &&
         !CanAnyBlackFigureComeToGuardSquare(C, f, r);
}

// Rule U1: the checking man also covers the pawn's promotion square.
void ApplyCheckNearPromotionRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  TChessboard* C = c.C;
  int checker = C->m_cBlackKingChecker;
  if (checker == CHECKER_DOUBLE) {
    checker = c.m_iTo;
  } else if (CanBlackCaptureOnSquare(C, FileOf(checker), RankOf(checker))) {
    return;
  }
  c.AddS(-1);
  const int q = SquareAt(f.nUnstoppablePawnFile, 0);
  const TFigureCode man = C->m_ucSquares[checker];
  const int df = std::abs(FileOf(checker) - FileOf(q)), dr = std::abs(RankOf(checker) - RankOf(q));
  const bool straight = (man == WHITE_ROOK || man == WHITE_QUEEN) && (RankOf(checker) == 0 || df == 0);
  const bool diagonal = (man == WHITE_BISHOP || man == WHITE_QUEEN) && df == dr;
  bool covers = man == WHITE_KNIGHT && IsKnightJump(checker, q);
  if ((straight || diagonal) && !covers) {
    if (checker == q) {
      covers = true;
    } else {
      const TSquareLift pawn(N, f.sqUnstoppableBlackPawn);
      const TSquareLift king(N, N->BlackKingSquare());
      covers = AreSquaresBetweenEmpty(N, checker, q);
    }
  }
  if (!covers) return;
  c.AddP(-2);
  if (!HasBlackFigure(C)) c.AddP(-2);
}

// Rule U2, step 2: how freely the pawn goes on, 0 when it cannot.
int RatePawnStep(TChessboard* C, int pawn) {
  const int pf = FileOf(pawn), pr = RankOf(pawn);
  const bool low = pr <= 1;
  for (const int df : {-1, 1}) {
    const int tf = pf + df;
    if (tf < 0 || tf > 7) continue;
    const int t = SquareAt(tf, pr - 1);
    if (!IsWhite(C->m_ucSquares[t]) || !PinRuleAllowsBlackMove(C, pawn, t)) continue;
    if (AreWhiteFiguresBelowSquareFree(C, tf, pr - 1) && !IsFileRangeAttackedByWhiteVacating(C, tf, tf, pr - 1, pawn))
      return df < 0 ? (low ? 4 : 3) : (low ? 3 : 2);
  }
  if (C->m_ucSquares[pawn - 8] == EMPTY && !DoesWhiteControlRectangleAfterLift(C, pf, pf, pr - 1, pawn) &&
      AreWhiteFiguresBelowSquareFree(C, pf, pr - 1))
    return low ? 3 : 2;
  return 0;
}

// Rule U2: the pawn's next step after the candidate.
void ApplyPawnNextStepRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  TChessboard* C = c.C;
  const int pawn = f.sqUnstoppableBlackPawn, pf = f.nUnstoppablePawnFile, pr = f.nUnstoppablePawnRank;
  const bool check = C->m_cBlackKingChecker != CHECKER_NONE;
  int h = IsPawnPinned(C, pawn) ? 0 : RatePawnStep(C, pawn);
  if (h >= 3 && !check && pawn < 16) {
    if (c.chQueenPromotion != 0 && HasWhitePawnFreePromotion(N)) {
      // The judgement plays White's moves in the node's child slot.
      const TCandidateChildKeeper keeper(C);
      if (EvaluateBlackPromotionSquare(N, pf, pr) >= 1) h += 3;
    }
    c.AddS(2);
  }
  if (h > 0 && (!check || !IsPawnWonOnChild(C, pawn))) {
    if (pr < 3)
      c.AddP(h);
    else
      c.AddS(2 * h);
  }
  // Step 5: the White king stands in front of the pawn.
  if (!f.bPawnNotStoppedByFigure || pr == 0) return;
  const int stop = pawn - 8;
  const auto whiteOn = [N](int file, int rank) {
    return OnBoard(file, rank) && IsWhite(N->m_ucSquares[SquareAt(file, rank)]);
  };
  if (KingDistance(C->WhiteKingSquare(), stop) <= 1 && !IsSquareAttackedByBlack(C, pf, pr - 1) &&
      !whiteOn(pf - 1, pr - 1) && !whiteOn(pf + 1, pr - 1))
    c.AddP(-3);
}

// Rule U3, step 1: the pawn on the second rank is held on the child (1) or
// not (0); a block that leaves the Black king no flight asks for the loop
// to begin again.
int BlockedValueOfChild(THeuristicFacts& f, TChessboard* C) {
  const int pawn = f.sqUnstoppableBlackPawn, pf = f.nUnstoppablePawnFile, pr = f.nUnstoppablePawnRank;
  TAttackerList list;
  int a = 0;
  {
    const TSquareLift lift(C, pawn);
    a = ListUnpinnedWhiteAttackersWithKing(C, pf, pr - 1, list);
  }
  if (C->m_ucSquares[pawn - 8] != EMPTY ||
      (OnOneLine(pawn, C->BlackKingSquare()) && !PinRuleAllowsBlackMove(C, pawn, pawn - 8)))
    return 1;
  if (a == 0) return 0;
  if (a == 1 && (list[0] & ATTACKER_SQUARE_MASK) == C->WhiteKingSquare() &&
      IsSquareAttackedByBlackOrKingVacating(C, pf, pr - 1, pawn))
    return 0;
  int men[ATTACKER_LIST_CAPACITY];
  for (int i = 0; i < a; ++i) men[i] = list[i] & ATTACKER_SQUARE_MASK;
  if (!BlockBlackPawnLeavesNoFlight(C, pf, pr, men, a)) return 1;
  if (!f.bLoopRestarted) f.m_bRestartWanted = true;
  return 0;
}

// Rule U3: the blockade of the pawn on the second rank.
void ApplyLowPawnBlockadeRule(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* C = c.C;
  const int pawn = f.sqUnstoppableBlackPawn, pf = f.nUnstoppablePawnFile, pr = f.nUnstoppablePawnRank;
  const int d = BlockedValueOfChild(f, C) - (f.bUnstoppablePawnBlocked ? 1 : 0);
  if (!(d < 0 && C->m_cBlackKingChecker != CHECKER_NONE && IsPawnWonOnChild(C, pawn))) {
    c.AddP(-d);
    if (!HasBlackFigure(C) && (call.m_iWhiteFigures >= 2 || f.sqAdvancedFreeWhitePawn != HEURISTIC_NO_SQUARE))
      c.AddS(-6 * d);
  }
  if (!f.bUnstoppablePawnBlocked || f.bUnstoppablePawnAttacked) return;
  int next = pawn + 1;
  while (next < 64 && C->m_ucSquares[next] != BLACK_PAWN) ++next;
  if (next < 24) return;
  if (IsSquareAttackedByWhite(C, pf, pr) && KingDistance(pawn, C->BlackKingSquare()) >= 3 &&
      !IsSquareAttackedByBlackWithoutKing(C, pf, pr) && !CanAnyBlackFigureComeToGuardSquare(C, pf, pr))
    c.AddP(-2);
}

// Rule U4: the White king's way to the flagged pawns.
void ApplyFlaggedPawnsRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  const TChessboard* N = call.m_pBoard;
  TChessboard* C = c.C;
  const auto manhattan = [](int a, int b) { return std::abs(FileOf(a) - FileOf(b)) + std::abs(RankOf(a) - RankOf(b)); };
  for (const std::uint8_t s : f.m_Flagged) {
    const int w = manhattan(N->WhiteKingSquare(), s), k = manhattan(C->WhiteKingSquare(), s);
    bool taker = false;
    if (s < 48 && C->m_ucFigureCounts[FC_BLACK_PAWNS] > 0)
      for (const int df : {-1, 1}) {
        const int pf = FileOf(s) + df, p = s + 8 + df;
        if (pf >= 0 && pf <= 7 && C->m_ucSquares[p] == BLACK_PAWN && PinRuleAllowsBlackMove(C, p, s)) taker = true;
      }
    if (taker)
      c.AddS(-(w - k) / 2);
    else
      c.AddS(k - w);
  }
}

// Rule U5, step 2: 1 when the Black king is judged far from its pawns on
// the child, 0 near, -1 when the judgement is not available.
int JudgeBlackKingReachOnChild(const TChessboard* N, const THeuristicFacts& f, THeuristicCandidate& c) {
  std::uint8_t route[64] = {};
  const int judged = JudgeBlackKingRouteToPawns(c.C, f.m_Joined, route);
  if (judged == ROUTE_JUDGEMENT_UNKNOWN) return -1;
  int e = judged != 0 ? 1 : 0;
  if (e == 0 && f.bBlackKingFarFromPawns && c.chMovedFigure == WHITE_KING && c.IsCapture()) {
    if (!CanBlackKingReachSquareInTwo(c.C, c.m_iFrom))
      e = 1;
    else if (KingDistance(c.C->WhiteKingSquare(), N->BlackKingSquare()) >= 3 &&
             CanWhiteKingKeepBlackKingFromPawns(c.C, f.m_Joined, route))
      e = 1;
  }
  return e;
}

// Rule U5: the race of the kings to the pawn the candidate changes.
void ApplyBlackKingReachRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  TChessboard* C = c.C;
  if (f.m_bSplitPawns && f.sqAdvancedFreeWhitePawn != HEURISTIC_NO_SQUARE) {
    const int pawn = f.sqAdvancedFreeWhitePawn;
    const int r = RankOf(c.m_iFrom == pawn ? c.m_iTo : pawn);
    if (8 - r < N->m_cBlackKingRank - 1) return;
  }
  const int e = JudgeBlackKingReachOnChild(N, f, c);
  if (e < 0) return;
  const int d = e - (f.bBlackKingFarFromPawns ? 1 : 0);
  if (d == 0) return;
  int t = f.sqUnstoppableBlackPawn;
  if (t == HEURISTIC_NO_SQUARE)
    for (const std::uint8_t s : f.m_Joined)
      if (C->m_ucSquares[s] == BLACK_PAWN && (t == HEURISTIC_NO_SQUARE || RankOf(s) < RankOf(t))) t = s;
  if (t == HEURISTIC_NO_SQUARE) return;
  const TChessboard* B = e == 1 ? N : C;
  const auto race = [t](int king) {
    const int df = std::abs(FileOf(king) - FileOf(t)), dr = std::abs(RankOf(king) - RankOf(t));
    return std::min(df, dr) + 2 * std::max(df, dr);
  };
  const int W = race(B->WhiteKingSquare()), K = race(B->BlackKingSquare());
  if (W >= K)
    c.AddP(-8 * d);
  else if (f.nRookShuttleFile != 0 && N->m_cWhiteKingRank < N->m_cBlackKingRank)
    c.AddS(-d);
  else if (W >= K - 3 || (c.IsCapture() && KingDistance(c.m_iTo, N->BlackKingSquare()) == 2))
    c.AddS(-20 * d);
  else
    c.AddS(-4 * d);
}

// Rule F1, step 2: the king's step against the loose pawns of one list;
// true when a pawn of the list was found in a map.
bool WeighLockedPawns(const TFilterCall& call, const THeuristicFacts& f, const THeuristicCandidate& c,
                      const TShortSquareList& list, bool firstList, int& p, int& q) {
  TChessboard* N = call.m_pBoard;
  const int n = f.m_LockedFirst.m_ucCount + f.m_LockedSecond.m_ucCount;
  bool found = false;
  for (const std::uint8_t s : list) {
    const bool listed = f.m_LockedGuarded.Contains(s);
    const bool guarded = listed && n >= 2;
    const int m = KingDistance(N->WhiteKingSquare(), s);
    int k = KingDistance(c.C->WhiteKingSquare(), s);
    if (k == 2) {
      const int wk = c.C->WhiteKingSquare();
      CountIfBlackControlsPath(N, k, FileOf(wk), RankOf(wk), FileOf(s), RankOf(s));
    }
    if (f.m_ucFirstStep[s] != HEURISTIC_NO_SQUARE) {
      found = true;
      if (c.m_iTo == f.m_ucFirstStep[s])
        p += guarded ? -2 : -4;
      else
        p += guarded ? k - m : 2 * k - 2 * m;
    }
    if (f.m_ucSecondStep[s] != HEURISTIC_NO_SQUARE) {
      found = true;
      if (c.m_iTo == f.m_ucSecondStep[s])
        p += (firstList ? listed : guarded) ? -1 : -2;
      else if (guarded)
        q += 2 * k - 2 * m;
      else
        p += k - m;
    }
  }
  return found;
}

// Rule F1: the White king's step in a locked position.
void ApplyLockedKingStepRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  const int n = f.m_LockedFirst.m_ucCount + f.m_LockedSecond.m_ucCount;
  if (c.IsCapture()) {
    c.AddP(f.m_LockedGuarded.Contains(static_cast<std::uint8_t>(c.m_iTo)) && n >= 2 ? -1 : -6);
    return;
  }
  int p = 0, q = 0;
  if (!WeighLockedPawns(call, f, c, f.m_LockedFirst, true, p, q))
    WeighLockedPawns(call, f, c, f.m_LockedSecond, false, p, q);
  c.AddP(p);
  c.AddS(q);
  if (HasBlackFigureAroundSquare(N, FileOf(c.m_iTo), RankOf(c.m_iTo)) != 1 ||
      HasBlackFigureAroundSquare(N, N->m_cWhiteKingFile, N->m_cWhiteKingRank) != -1)
    return;
  c.AddP(-1);
  // The sum is read as an 11-bit signed value.
  int sum = (q + 4 * p) & 0x7FF;
  if (sum >= 0x400) sum -= 0x800;
  if (sum >= 1) {
    c.AddP(-p);
    c.AddS(-q);
  }
}

// Rule U6, one Black reply of the pawn b on the grandchild G: +8, +3, +2 or
// 0 when the reply decides nothing.
int RateRunningPawnReply(TChessboard* G, std::uint8_t result, TMove reply) {
  if (result == MAKE_MOVE_DOUBTFUL) return 8;
  const int t = reply.m_ucTo;
  if (reply.PromotionKind() != 0) {
    const int wk = G->WhiteKingSquare();
    const bool kingTakes =
        KingDistance(wk, t) == 1 && !IsSquareAttackedByBlackOrKingVacating(G, FileOf(t), RankOf(t), wk);
    const int checker = G->m_cWhiteKingChecker;
    if (checker != CHECKER_NONE && checker != t) return kingTakes ? 0 : 3;
    std::uint8_t attacker = 0;
    return kingTakes || FindUnpinnedWhiteAttacker(G, FileOf(t), RankOf(t), &attacker) ? 0 : 3;
  }
  return CanWhiteFigureStopBlackPawn(G, t) ? 0 : 2;
}

// Rule U6: a Black pawn that starts to run after the candidate.
void ApplyStartingRunnerRule(const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* C = c.C;
  const std::uint8_t b = FindUnstoppableBlackPawn(C);
  if (b >= 64) return;
  if (f.sqUnstoppableBlackPawn != HEURISTIC_NO_SQUARE && f.bPawnNotStoppedByFigure &&
      RankOf(b) >= f.nUnstoppablePawnRank)
    return;
  TMove moves[MAX_MOVES];
  const int n = GenerateBlackFigureMoves(C, b, moves);
  for (int i = 0; i < n; ++i) {
    TMove reply = moves[i];
    const int kind = reply.PromotionKind();
    if (kind != 0 && kind != KIND_QUEEN) continue;
    TChessboard* G = CopyIntoChildSlot(C);
    if (G == nullptr) return;
    const std::uint8_t result = MakeBlackMove(G, reply, false);
    if (result == MAKE_MOVE_REFUSED) continue;
    const int rating = RateRunningPawnReply(G, result, reply);
    if (rating != 0) {
      c.AddP(rating);
      return;
    }
  }
}

}  // namespace

void ApplyBlackPawnRaceRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c) {
  const int pawn = f.sqUnstoppableBlackPawn;
  if (!f.m_bLockedPosition) {
    if (pawn != HEURISTIC_NO_SQUARE) {
      const bool check = c.C->m_cBlackKingChecker != CHECKER_NONE;
      if (check && f.m_ucPawnRaceClass == 0) {
        if (f.bPawnNotStoppedByFigure && f.nUnstoppablePawnRank == 1) ApplyCheckNearPromotionRule(call, f, c);
      } else if (c.m_iTo != pawn) {
        ApplyPawnNextStepRule(call, f, c);
      }
      if (pawn < 16) ApplyLowPawnBlockadeRule(call, f, c);
      ApplyFlaggedPawnsRule(call, f, c);
    }
    if (pawn != HEURISTIC_NO_SQUARE || f.m_Runners.m_ucCount + f.m_Flagged.m_ucCount > 0)
      ApplyBlackKingReachRule(call, f, c);
  } else if (c.chMovedFigure == WHITE_KING) {
    ApplyLockedKingStepRule(call, f, c);
  }
  if (pawn == HEURISTIC_NO_SQUARE || pawn >= 24) ApplyStartingRunnerRule(f, c);
}
