// The heuristic path's rules on White's promotion threat, trapped figures,
// the exchange a move starts, checks and what they win, the loose Black
// piece, the root probe's move and the two knights.

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/filter/heuristic_king_predicates.h"
#include "heuristics/filter/heuristic_rules.h"
#include "heuristics/filter/lone_black_figure_capture.h"
#include "heuristics/filter/node_facts.h"
#include "predicates/candidate_reply_refutations.h"
#include "predicates/capture_safety.h"
#include "predicates/material_judgements.h"
#include "predicates/pawn_race_tests.h"
#include "predicates/white_promotion_fact.h"

namespace {

int BlackFigures(const TChessboard* b) {
  const std::uint8_t* fc = b->m_ucFigureCounts;
  return fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS];
}

bool IsKingOrPawn(TFigureCode man) { return man == WHITE_KING || man == WHITE_PAWN; }

// Rule 1: the candidate keeps White's promotion threat.
void ApplyPromotionThreatRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  if (!f.bPromotionNow) {
    if (f.m_cLoneQueenClass != 0 && !f.bPawnRun && call.m_pBoard->m_usPliesLeft >= 17 &&
        AllBlackRepliesLoseFigureOrPawnRace(c.C))
      c.AddS(-6);
    return;
  }
  if (BlackFigures(c.C) != 0) return;
  if (!HasWhitePromotionFact(c.C)) return;
  const bool figureTaken = c.chCaptured > 130;
  const bool lowSquareFree = c.m_iTo < 16 && !IsSquareAttackedByWhite(call.m_pBoard, FileOf(c.m_iTo), RankOf(c.m_iTo));
  if (figureTaken || lowSquareFree) c.AddP(-6);
}

// Rule 2: a trapped White figure gets out.
void ApplyFreedFigureRule(const THeuristicFacts& f, THeuristicCandidate& c) {
  if (f.nTrappedWhiteFigures == 0 || CountTrappedWhiteFigures(c.C, nullptr) >= f.nTrappedWhiteFigures) return;
  if (IsKingOrPawn(c.chMovedFigure) || !CanBlackCaptureOnSquare(c.C, FileOf(c.m_iTo), RankOf(c.m_iTo))) c.AddP(-3);
}

// Some White pawn of the node promotes unstoppably; the child slot the test
// may use is put back.
bool HasUnstoppableWhitePawn(TChessboard* node, TChessboard* child) {
  const TCandidateChildKeeper keep(child);
  for (int s = 8; s < 56; ++s)
    if (node->m_ucSquares[s] == WHITE_PAWN && IsWhitePawnPromotionUnstoppable(node, s)) return true;
  return false;
}

// A Black pawn beside the square on its rank.
bool HasBlackPawnBeside(const TChessboard* b, int t) {
  for (const int df : {-1, 1}) {
    const int f = FileOf(t) + df;
    if (f >= 0 && f <= 7 && b->m_ucSquares[SquareAt(f, RankOf(t))] == BLACK_PAWN) return true;
  }
  return false;
}

}  // namespace

// The candidate's capture clears a White pawn's path: every obstacle on it
// in the node (a man in the way, a Black pawn beside it, a Black guard of a
// square) was the captured man. An obstacle of another kind leaves the
// pawn's path closed.
bool DoesCaptureFreeWhitePawnPath(const TChessboard* N, const THeuristicCandidate& c) {
  const TChessboard* C = c.C;
  for (int s = 8; s < 56; ++s) {
    if (C->m_ucSquares[s] != WHITE_PAWN) continue;
    const bool moving = s == c.m_iTo && c.chMovedFigure == WHITE_PAWN;
    const int p = moving ? c.m_iFrom : s;
    bool marked = false, open = true;
    for (int t = p + 8; t < 64 && open; t += 8) {
      const TFigureCode man = N->m_ucSquares[t];
      if (IsBlack(man) || man == WHITE_PAWN) {
        if (t == c.m_iTo)
          marked = true;
        else
          open = false;
      }
      // Each Black pawn beside the square must be the captured man.
      for (const int df : {-1, 1}) {
        const int f = FileOf(t) + df;
        if (!open || f < 0 || f > 7 || N->m_ucSquares[SquareAt(f, RankOf(t))] != BLACK_PAWN) continue;
        if (SquareAt(f, RankOf(t)) == c.m_iTo)
          marked = true;
        else
          open = false;
      }
      TAttackerList attackers;
      const int n = open ? ListUnpinnedBlackAttackersWithKing(N, FileOf(t), RankOf(t), attackers) : 0;
      if (n > 0) {
        if (n == 1 && (attackers[0] & ATTACKER_SQUARE_MASK) == c.m_iTo)
          marked = true;
        else
          open = false;
      }
    }
    if (!open || !marked) continue;
    if (!moving) return true;
    bool free = true;
    for (int t = s + 8; t < 64 && free; t += 8) {
      const TFigureCode man = C->m_ucSquares[t];
      free = !IsBlack(man) && man != WHITE_PAWN && !HasBlackPawnBeside(C, t) &&
             !IsSquareAttackedByBlack(C, FileOf(t), RankOf(t));
    }
    if (free) return true;
  }
  return false;
}

namespace {

// Rule 4: the balance of the exchange the move starts.
void ApplyExchangeRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  const int T = c.nThreatGrade;
  int G = c.nCaptureValue;
  if (T < 2 || G <= 0) return;
  if (T >= G && (!f.bPromotionNow || G < 2))
    G = 1;
  else if (G >= 3 && f.bPromotionNow)
    G += 2;
  const std::uint8_t* cc = c.C->m_ucFigureCounts;
  if (BlackFigures(c.C) + cc[FC_BLACK_PAWNS] == 0) {
    const int q = (c.chMovedFigure == WHITE_ROOK || c.chMovedFigure == WHITE_QUEEN) ? 1 : 0;
    const int bishopMoved = c.chMovedFigure == WHITE_BISHOP ? 1 : 0;
    const auto minorsLeft = static_cast<std::uint8_t>(cc[FC_WHITE_KNIGHTS] + cc[FC_WHITE_BISHOPS] - (1 - q));
    if (cc[FC_WHITE_ROOKS] + cc[FC_WHITE_QUEENS] != q ||
        (minorsLeft > 1 && bishopMoved != N->m_ucFigureCounts[FC_WHITE_BISHOPS]) || HasUnstoppableWhitePawn(N, c.C))
      G = T + 1;
  }
  c.nCaptureValue = G;
  c.m_iExchangeBalance = T - G;
  if (c.bPawnCapturePush)
    c.AddS(c.m_iExchangeBalance);
  else
    c.AddP(c.m_iExchangeBalance);
}

// Rule 5: the moved man forks the sole guard of a promotion square and a
// blocker of a White passer.
void ApplySoleGuardForkRule(const THeuristicFacts& f, THeuristicCandidate& c) {
  const int guard = f.sqSoleGuardOfPromotion;
  if (guard == HEURISTIC_NO_SQUARE || guard == c.m_iTo || f.m_Blockers.m_ucCount == 0) return;
  if (!DoesFigureAttackSquare(c.C, guard, c.m_iTo)) return;
  for (const std::uint8_t s : f.m_Blockers)
    if (s != c.m_iTo && DoesFigureAttackSquare(c.C, s, c.m_iTo)) {
      c.AddS(-7);
      return;
    }
}

bool IsFigureNotToUnblockOnSquare(const TChessboard* board, int square) {
  if (!(board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return false;
  const TSearchStatePlain& st = StateOf(board);
  const int n = std::min<int>(st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 8);
  for (int i = 0; i < n; ++i)
    if (board->m_ucKeptBlockedSquares[i] == square &&
        st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i] == square)
      return true;
  return false;
}

// A neighbour the Black king can step to that lies farther from the edge
// than its kept edge distance, or that holds a White man.
bool CanBlackKingLeaveEdgeZone(TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const int kept = board->EdgeDistanceOfBlackKing();
  const TSquareLift lift(board, board->BlackKingSquare());
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = kf + df, r = kr + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      if (IsSquareAttackedByWhiteScanning(board, f, r)) continue;
      const TFigureCode man = board->m_ucSquares[SquareAt(f, r)];
      if (IsWhite(man)) return true;
      if (man == EMPTY && std::min(EdgeDistance[f], EdgeDistance[r]) > kept) return true;
    }
  return false;
}

// Rule 6, in check, step 2: the most valuable Black man the check wins.
void ApplyCheckWinsPieceRule(const TFilterCall& call, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  std::uint8_t squares[64], flags[64];
  int n = 0;
  {
    const TSquareLift lift(c.C, c.C->BlackKingSquare());
    n = ListAttackedBlackPieces(c.C, squares, flags);
  }
  const auto attackedBefore = [&](int s) {
    return DoesFigureAttackSquare(N, s, c.m_iFrom) &&
           !IsSquareAttackedByBlackOrKingVacating(N, FileOf(s), RankOf(s), c.m_iFrom);
  };
  int best = 0, bestSquare = -1;
  for (int i = 0; i < n; ++i) {
    const int s = squares[i];
    if (CanBlackDefendSquareAfterReply(c.C, s) != 0 || IsFigureNotToUnblockOnSquare(c.C, s)) continue;
    const int v = FigureValueByType[KindOf(N->m_ucSquares[s])];
    if (v <= best) continue;
    if (!c.IsCapture() && attackedBefore(s) && CanBlackKingLeaveEdgeZone(c.C)) continue;
    best = v;
    bestSquare = s;
  }
  if (best <= 0) return;
  if (!c.IsCapture() && attackedBefore(bestSquare))
    c.AddS(-2 * best);
  else
    c.AddP(-best);
}

// Rule 6, not in check, step 2: the promoted man guards the hanging White
// piece against the one Black figure left, and is itself safe.
void ApplyPromotionGuardsPieceRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c, int t) {
  TChessboard* N = call.m_pBoard;
  TChessboard* C = c.C;
  const int e = f.sqEnPriseWhitePiece;
  if (c.m_Move.PromotionKind() == 0 || f.nEnPriseValue < 2 || BlackFigures(C) != 1 || e >= 64) return;
  TAttackerList attackers;
  if (ListUnpinnedBlackAttackersWithKing(C, FileOf(e), RankOf(e), attackers) != 1) return;
  const int a = attackers[0] & ATTACKER_SQUARE_MASK;
  if (N->m_ucSquares[a] < BLACK_BISHOP) return;
  bool guards = false;
  {
    const TSquareLift lift(C, a);
    guards = DoesFigureAttackSquare(C, e, c.m_iTo);
  }
  if (!guards) return;
  TAttackerList onTo;
  const int n = ListUnpinnedBlackAttackers(C, FileOf(c.m_iTo), RankOf(c.m_iTo), onTo);
  // One Black figure on the promoted man: White must retake through the
  // figure's own square.
  const int taker = n == 1 ? onTo[0] & ATTACKER_SQUARE_MASK : c.m_iTo;
  const bool safe = n == 0 || (n == 1 && N->m_ucSquares[taker] >= BLACK_BISHOP &&
                               IsSquareAttackedByWhiteVacating(C, FileOf(c.m_iTo), RankOf(c.m_iTo), taker));
  if (safe) c.AddP(-std::min<int>(FigureValueByType[KindOf(C->m_ucSquares[c.m_iTo])], t));
}

void ApplyCheckRules(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  const int enPrise = f.sqEnPriseWhitePiece;
  if (c.C->m_cBlackKingChecker != CHECKER_NONE) {
    if (f.nEnPriseValue > 0 &&
        (KingDistance(N->BlackKingSquare(), enPrise) > 1 ||
         IsSquareAttackedByWhiteVacating(c.C, FileOf(enPrise), RankOf(enPrise), c.C->BlackKingSquare())))
      c.AddP(-f.nEnPriseValue);
    if (c.nThreatGrade < 2) ApplyCheckWinsPieceRule(call, c);
    if (f.bLoopRestarted) c.AddP(-3);
    return;
  }
  const std::uint8_t u = FindEnPriseWhitePiece(c.C);
  const int t = (u >= 64 || u == c.m_iTo) ? 0 : FigureValueByType[KindOf(c.C->m_ucSquares[u])];
  c.AddP(t - f.nEnPriseValue);
  ApplyPromotionGuardsPieceRule(call, f, c, t);
}

// 0 when White can take on none of the squares, 1 when only on inner
// squares (b to g, off the first and last two edges), 2 otherwise.
int ClassifyCapturableSquares(TChessboard* board, const TShortSquareList& list) {
  int grade = 0;
  for (const std::uint8_t s : list) {
    if (!CanWhiteCaptureOnSquare(board, FileOf(s), RankOf(s))) continue;
    const bool inner = s >= 9 && s <= 54 && FileOf(s) >= 1 && FileOf(s) <= 6;
    if (!inner) return 2;
    grade = 1;
  }
  return grade;
}

// Rule 7: the move makes a blocker of a White passer takeable.
void ApplyTakeableBlockerRule(const THeuristicFacts& f, THeuristicCandidate& c) {
  if (!f.bQueenHuntFree || f.m_Blockers.m_ucCount == 0 || f.bBlockerCapturable) return;
  const int grade = ClassifyCapturableSquares(c.C, f.m_Blockers);
  c.AddP(-grade);
  c.AddS(-grade);
}

// Rule 8: the loose lone Black piece comes under attack.
void ApplyLooseBlackPieceRule(const THeuristicFacts& f, THeuristicCandidate& c) {
  if (!f.bLoneBlackPieceLoose || c.nThreatGrade != 0 || c.nCaptureValue != 0) return;
  TChessboard* C = c.C;
  const int p = f.sqLoneBlackPiece;
  const int bonus = !f.bLoneBlackPieceAttacked && !f.bLoneBlackPieceDefended ? 7 : 1;
  if (C->m_cBlackKingChecker == 0) {
    // Through the piece at its king.
    if (f.nLoneBlackPieceDistance <= 2) return;
    const TSquareLift lift(C, p);
    if (IsSquareAttackedByWhite(C, C->m_cBlackKingFile, C->m_cBlackKingRank)) c.AddP(-bonus);
    return;
  }
  bool attacked = false;
  {
    const TSquareLift lift(C, C->BlackKingSquare());
    attacked = IsSquareAttackedByWhite(C, FileOf(p), RankOf(p));
  }
  if (attacked && !IsSquareAttackedByBlack(C, FileOf(p), RankOf(p))) c.AddP(-bonus);
}

// Rule 10: two knights keep the Black king from the safe inner squares.
void ApplyTwoKnightsRule(const THeuristicFacts& f, THeuristicCandidate& c) {
  if (!f.bTwoKnightsOnly) return;
  if (f.nBlackKingEdge == 0)
    c.AddP(HasBlackKingInnerSafeNeighbour(c.C) ? 2 : -2);
  else if (f.nBlackKingEdge == 1)
    c.AddP(HasBlackKingCentralSafeNeighbour(c.C) ? 2 : -2);
}

}  // namespace

void ApplyThreatExchangeCheckRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c) {
  ApplyPromotionThreatRule(call, f, c);
  ApplyFreedFigureRule(f, c);
  // Rule 3: the capture clears a White pawn's path.
  if (!f.m_Blockers.Contains(static_cast<std::uint8_t>(c.m_iTo)) && DoesCaptureFreeWhitePawnPath(call.m_pBoard, c))
    c.AddP(-3);
  ApplyExchangeRule(call, f, c);
  ApplySoleGuardForkRule(f, c);
  ApplyCheckRules(call, f, c);
  ApplyTakeableBlockerRule(f, c);
  ApplyLooseBlackPieceRule(f, c);
  if (f.bMateProbeFound && MovesEqual(c.m_Move, f.m_FirstProbeMove)) c.AddP(-7);
  ApplyTwoKnightsRule(f, c);
}
