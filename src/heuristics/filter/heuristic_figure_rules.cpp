// The heuristic path's rules keyed to the moved man: rooks and queens (the
// checker taken, the knight hunt, the approach), the White king's route,
// bishops and queens (the knight hunt, the king's diagonal, centre and
// mobility), knights (the approach).

#include <algorithm>
#include <cstdlib>

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/choice_material_predicates.h"
#include "heuristics/filter/heuristic_king_predicates.h"
#include "heuristics/filter/heuristic_pawn_predicates.h"
#include "heuristics/filter/heuristic_rules.h"
#include "heuristics/filter/position_predicate_stand_ins.h"
#include "heuristics/filter/white_king_route.h"
#include "heuristics/filter/white_pawn_run.h"
#include "predicates/bishop_reach.h"
#include "predicates/material_judgements.h"
#include "predicates/side_move_lists.h"

namespace {

// Distance from the two middle files or ranks, by index: 0 for indices 3 and 4, 3 at either edge.
constexpr int CentreDistance[8] = {3, 2, 1, 0, 0, 1, 2, 3};

using board_geometry::Sign;
int Manhattan(int a, int b) { return std::abs(FileOf(a) - FileOf(b)) + std::abs(RankOf(a) - RankOf(b)); }
bool HasRookOrQueen(const TChessboard* b) {
  return b->m_ucFigureCounts[FC_WHITE_ROOKS] + b->m_ucFigureCounts[FC_WHITE_QUEENS] > 0;
}
using board_geometry::OnOneDiagonalOrSame;

bool IsKnightHuntOn(const TFilterCall& call, const THeuristicFacts& f) {
  return f.m_bKnightFacts && f.sqBlackKnight != HEURISTIC_NO_SQUARE &&
         StateOf(call.m_pBoard).m_HeuristicLine.m_FilterProbes.m_ucCaptureKnightState == 0;
}

// Rule R1: the man checking the White king, next to the Black king, taken.
void ApplyCheckerCaptureRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  const int checker = N->m_cWhiteKingChecker;
  // The two sentinel values are ruled out first, because below this point the checker is used as a
  // square.
  if (checker == CHECKER_NONE || checker == CHECKER_DOUBLE || c.m_iTo != checker) return;
  if (f.chWhiteKingChecker != BLACK_ROOK && f.chWhiteKingChecker != BLACK_QUEEN) return;
  const int bk = N->BlackKingSquare();
  if (KingDistance(bk, checker) != 1) return;
  // Guarded, the capturer stays; the gain is then the king's edge.
  if (IsSquareAttackedByWhiteOtherThan(N, checker, c.m_iFrom)) {
    // The two men are neighbours, so the difference is -1, 0 or 1. A king one step from the edge
    // beside a checker on the edge gives 1 - 0, which lowers the secondary score by 1.
    const int kingEdge = std::min(EdgeDistance[FileOf(bk)], EdgeDistance[RankOf(bk)]);
    const int checkerEdge = std::min(EdgeDistance[FileOf(checker)], EdgeDistance[RankOf(checker)]);
    c.AddS(-(kingEdge - checkerEdge));
  } else {
    c.AddP(-FigureValueByType[KindOf(f.chWhiteKingChecker)]);
  }
}

// Rule R2: the rook hunts the Black knight; true when it took effect.
bool ApplyRookKnightHuntRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  // False lets the caller go on to the approach rule, so a hunt that does not apply costs the rook
  // or queen nothing.
  if (!IsKnightHuntOn(call, f) || f.bBlackKnightDefended) return false;
  const int n = f.sqBlackKnight;
  bool effect = false;
  if (c.m_iTo == n) {
    c.AddP(-3);
    effect = true;
  } else if ((FileOf(c.m_iTo) == FileOf(n) || RankOf(c.m_iTo) == RankOf(n)) &&
             AreSquaresBetweenEmpty(call.m_pBoard, c.m_iTo, n)) {
    // An open line to the knight earns one primary point, and a check given by the same move earns
    // a second, since Black must answer it before saving the knight.
    c.AddP(-1);
    if (c.C->m_cBlackKingChecker != CHECKER_NONE) c.AddP(-1);
    effect = true;
  }
  // This gain does not set the effect flag, so a move that earns nothing else here is still rated
  // by the approach rule.
  if (c.m_iTo == f.sqRookAgainstKnight) c.AddP(-1);
  return effect;
}

// Rule R3: the rook or queen comes nearer the Black king.
void ApplyHeavyApproachRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  if (f.bPawnRun || f.m_bSplitPawns || f.m_ucPawnRaceClass != 0) return;
  const int bk = call.m_pBoard->BlackKingSquare();
  // Positive when the move brings the man nearer, counted in files plus ranks; the sign turns at
  // the end because low scores sort first.
  int a = Manhattan(bk, c.m_iFrom) - Manhattan(bk, c.m_iTo);
  if (c.chMovedFigure == WHITE_ROOK) {
    bool stronger = true;
    if (f.sqUnstoppableBlackPawn != HEURISTIC_NO_SQUARE) {
      bool fewFlights = false;
      if (c.C->m_cBlackKingChecker == c.m_iTo) {
        // With the king off its square, the lines through that square are open, so a square behind
        // it on the rook's line does not pass as a flight square. The lift ends with this block.
        const TSquareLift lift(c.C, c.C->BlackKingSquare());
        fewFlights = CountBlackKingFlightSquares(c.C) < 2;
      }
      stronger = fewFlights;
    }
    // Adds up to 4 more in the same direction: a gain of 2 becomes 4, a gain of 5 becomes 9, and a
    // retreat of 5 becomes -9.
    if (stronger) a += Sign(a) * std::min(std::abs(a), 4);
  }
  c.AddS(-a);
}

// Rule R4: with a pawn running, a man in danger goes where it helps.
void ApplyPawnRunEscapeRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  if (!f.bPawnRun || c.nCaptureValue != 0 || f.nEnPriseValue == 0) return;
  if (KingDistance(call.m_pBoard->BlackKingSquare(), c.m_iTo) <= 2 &&
      !IsSquareAttackedByWhite(c.C, FileOf(c.m_iTo), RankOf(c.m_iTo))) {
    c.AddS(1);
    return;
  }
  // The pawn test gets the node's board, whose child slot holds this candidate. The keeper puts
  // the child back on return, so the rules that follow still read the right position from c.C.
  const TCandidateChildKeeper keep(c.C);
  if (IsWhitePawnBelowSquareUnstoppable(call.m_pBoard, FileOf(c.m_iTo), RankOf(c.m_iTo))) c.AddS(1);
}

// Rule A1: the advanced free pawn falls to Black within a few plies.
void ApplyAdvancedPawnDangerRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  if (!(call.m_pBoard->m_usNodeFlags & NF_LIGHT_MATERIAL) || f.sqAdvancedFreeWhitePawn == HEURISTIC_NO_SQUARE) return;
  // When the candidate moves the pawn itself, the test must follow it to its new square.
  const int p = c.m_iFrom == f.sqAdvancedFreeWhitePawn ? c.m_iTo : f.sqAdvancedFreeWhitePawn;
  if (IsSquareCoveredByWhitePawn(c.C, FileOf(p), RankOf(p))) return;
  // Both depths are odd, so the line looked at begins and ends with a Black move.
  if (!CanBlackWinFigureWithinPlies(c.C, p, c.C->m_usPliesLeft >= 3 ? 3 : 1)) return;
  if (f.bOtherWhitePawnCanAdvance) {
    c.AddP(1);
  } else {
    c.AddP(2);
    c.m_bPawnLost = true;
  }
}

// Rule A2: the White king's route to the Black king.
void ApplyKingRouteRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  const std::uint32_t word = call.m_pBoard->m_uiSpecialHeuristics;
  if (!(word & SH_AREKINGSNEAR) || !(word & SH_ONECOLORPLAYPOSSIBLE)) return;
  if (f.m_bOneColourPlay && f.bCanCaptureBlackFigure) return;
  const TKingRouteAnswer route = FindWhiteKingRouteToBlackKing(c.C);
  // 255 means that no route was found and becomes -1, which the tests below tell apart from a real
  // length.
  const int n = f.nKingRouteLength == 255 ? -1 : f.nKingRouteLength;
  int e = 0;
  if (route.m_ucFirstStep == 255) {
    if (n < 1) return;
    // A lost route counts as one of length 12: losing a route of 5 gives e = 7 and adds 56 to the
    // secondary score.
    e = 12 - n;
  } else {
    // The same 12 stands for a route missing before the move. Finding one of 4 gives 4 - 12 = -8,
    // thus -64; shortening one from 6 to 4 gives -16.
    e = route.m_ucMoves - (n < 0 ? 12 : n);
  }
  c.AddS(8 * e);
}

// Rule B1: the bishop or queen hunts the Black knight from three squares
// away on its line; true when it ends the bishop and queen rules.
bool ApplyBishopKnightHuntRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  if (!IsKnightHuntOn(call, f) || !(call.m_pBoard->m_usStateFlags & 0x10)) return false;
  const int n = f.sqBlackKnight;
  if (c.m_iTo == n) {
    c.AddP(-2);
    return true;
  }
  // A bishop three squares away on the file or rank looks at four of the knight's eight target
  // squares. With the knight on d4, a bishop on d7 covers b5, c6, e6 and f5 when its diagonals are
  // open.
  const auto threeAway = [n](int s) {
    return (FileOf(s) == FileOf(n) && std::abs(RankOf(s) - RankOf(n)) == 3) ||
           (RankOf(s) == RankOf(n) && std::abs(FileOf(s) - FileOf(n)) == 3);
  };
  if (threeAway(c.m_iTo)) {
    // Central squares earn more: d7 has edge distances 3 and 1, so the secondary score falls by 4
    // / 2 + 1 = 3.
    c.AddS(-((EdgeDistance[FileOf(c.m_iTo)] + EdgeDistance[RankOf(c.m_iTo)]) / 2 + 1));
    if (c.nCaptureValue < c.nThreatGrade && !CanBlackPawnTakeOnSquare(call.m_pBoard, c.m_iTo))
      c.AddP(c.nCaptureValue - c.nThreatGrade);
  }
  // Leaving such a square gives back what reaching it earned, so shuttling between two squares of
  // equal worth gains nothing here.
  if (threeAway(c.m_iFrom)) c.AddS((EdgeDistance[FileOf(c.m_iFrom)] + EdgeDistance[RankOf(c.m_iFrom)]) / 2 + 1);
  // While the hunt is on, the diagonal rules are skipped even for a move that neither reached nor
  // left a hunting square.
  return true;
}

// Rules B2 and B3: the Black king's diagonal, then centre and mobility.
void ApplyDiagonalRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  const int bk = N->BlackKingSquare();
  if (f.bBlackKingInCorner || f.nBlackKingEdge == 0) {
    if (OnOneDiagonalOrSame(c.m_iFrom, bk)) {
      // Leaving the king's diagonal costs 5 primary points in the corner and 3 on the edge; a move
      // along it costs 1. A man that starts off the diagonal falls through to the centre and
      // mobility terms.
      c.AddP(OnOneDiagonalOrSame(c.m_iTo, bk) ? 1 : f.bBlackKingInCorner ? 5 : 3);
      return;
    }
  }
  // The worse of file and rank counts, and a negative result means nearer the centre: a1 to d4
  // gives 0 - 3 = -3.
  const int centre = std::max(CentreDistance[FileOf(c.m_iTo)], CentreDistance[RankOf(c.m_iTo)]) -
                     std::max(CentreDistance[FileOf(c.m_iFrom)], CentreDistance[RankOf(c.m_iFrom)]);
  // A reference into the node's facts, so the count is made once per origin square and shared by
  // the candidates that start there; 255 marks a square not counted yet. This is why the facts are
  // not const here.
  std::uint8_t& m1 = f.m_ucNodeDiagonalMobility[c.m_iFrom];
  if (m1 == 255) m1 = CountDiagonalMobility(N, c.m_iFrom);
  const int m2 = CountDiagonalMobility(c.C, c.m_iTo);
  // With a centre term of -3 and mobility rising from 7 to 13, u is -3 - 3 = -6. A locked position
  // halves it to -3, and a queen has the result halved again.
  int u = centre - ((m2 - m1) >> 1);
  if (f.m_bLockedPosition) u /= 2;
  if (c.chMovedFigure == WHITE_QUEEN) {
    c.AddS(u / 2);
    return;
  }
  c.AddS(u);
  // Only the step from not bearing on the king's area to bearing on it is rewarded, and only if
  // Black cannot take the man on its new square. The queen has already returned above.
  const bool before = CanBishopReachKingArea(N, c.m_iFrom, bk) || DoesBishopTouchKingZone(N, c.m_iFrom);
  const bool after = CanBishopReachKingArea(c.C, c.m_iTo, bk) || DoesBishopTouchKingZone(c.C, c.m_iTo);
  if (!before && after && !CanBlackCaptureOnSquare(c.C, FileOf(c.m_iTo), RankOf(c.m_iTo))) c.AddP(-1);
}

// Rule N1: the knight comes nearer the Black king.
void ApplyKnightApproachRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  const int bk = N->BlackKingSquare();
  int k = KingDistance(bk, c.m_iFrom) - KingDistance(bk, c.m_iTo);
  const bool heavy = HasRookOrQueen(N);
  // Coming two king steps nearer gives 16 with a rook or queen on the board and 14 without. A
  // knight that captures on a runner's square keeps the plain difference.
  if (c.nCaptureValue == 0 || !f.m_Runners.Contains(static_cast<std::uint8_t>(c.m_iTo))) k *= heavy ? 8 : 7;
  const std::uint8_t* cc = c.C->m_ucFigureCounts;
  const bool material = cc[FC_BLACK_ROOKS] + cc[FC_BLACK_QUEENS] == 0 &&
                        ((f.m_Runners.m_ucCount == 0 && f.m_Flagged.m_ucCount == 0) || heavy);
  // The moved knight was the man en prise, and after the move no White man is (64 or more means
  // none). Such a move was forced by the danger, so its approach counts for one point at most.
  const bool fleeing = c.m_iFrom == f.sqEnPriseWhitePiece && FindEnPriseWhitePiece(c.C) >= 64;
  if (material && !fleeing)
    c.AddS(-k);
  else
    c.AddS(-Sign(k));
}

// Rule N2: the knight against the running Black pawns.
void ApplyKnightAgainstPawnsRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  if (HasRookOrQueen(call.m_pBoard)) return;
  const int pawn = f.sqUnstoppableBlackPawn;
  if (pawn == HEURISTIC_NO_SQUARE && f.m_Runners.m_ucCount == 0 && f.m_Flagged.m_ucCount == 0) return;
  // The pawn and both lists come from before the move, as did the rating of the origin square, so
  // the two ratings can be compared.
  const int after = RateWhiteKnightAgainstBlackPawns(c.C, c.m_iTo, pawn, f.m_Runners, f.m_Flagged);
  // Three points for each step of rating: going from 2 to 4 lowers the secondary score by 6.
  c.AddS(3 * f.m_ucKnightRatings[c.m_iFrom] - 3 * after);
  if (!f.bBlackPawnUnstoppable) return;
  // This needs a real square in pawn, so bBlackPawnUnstoppable must be set only together with
  // sqUnstoppableBlackPawn. A knight going from distance 5 to 3 gets -2 primary points.
  const int d = KingDistance(c.m_iFrom, pawn);
  if (d >= 4) c.AddP(KingDistance(c.m_iTo, pawn) - d);
}

}  // namespace

// Black is to move. The man on s counts as won if a legal move takes it at once, or if some Black
// move leaves it takeable after each legal White reply, tested by calling itself with two plies
// fewer. Lists and child positions live on the search's own slots, one level deeper for each move.
bool CanBlackWinFigureWithinPlies(TChessboard* board, int s, int plies) {
  const bool check = board->m_cBlackKingChecker != CHECKER_NONE;
  if (plies <= 1) {
    // The king's own capture is tried before the check test, because taking an unguarded man next
    // to it may also be the answer to a check.
    if (KingDistance(board->BlackKingSquare(), s) == 1 && !IsSquareAttackedByWhite(board, FileOf(s), RankOf(s)))
      return true;
    std::uint8_t attacker = 0;
    // In check, an attack by another man is not counted, since Black has to deal with the check
    // first.
    return !check && FindUnpinnedBlackAttacker(board, FileOf(s), RankOf(s), &attacker);
  }
  TMove moves[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(board, moves);
  // A legal move onto the square takes the man at once.
  for (int i = 0; i < n; ++i) {
    if (moves[i].m_ucTo != s || moves[i].m_ucFrom == s) continue;
    TChessboard* child = CopyIntoChildSlot(board);
    TMove m = moves[i];
    if (child != nullptr && MakeBlackMove(child, m, false) != MAKE_MOVE_REFUSED) return true;
  }
  return SomeListedBlackMoveEscapes(board, moves, n, [s, plies](TChessboard* child) {
    TMove replies[MAX_MOVES];
    const int r = ListWhiteMovesOfSide(child, replies);
    // Starts true, so a Black move that leaves White without a legal reply counts as holding.
    bool holds = true;
    for (int j = 0; j < r && holds; ++j) {
      TChessboard* grandchild = CopyIntoChildSlot(child);
      if (grandchild == nullptr) break;
      TMove w = replies[j];
      if (MakeWhiteMove(grandchild, w) == MAKE_MOVE_REFUSED) continue;
      // If White moves the threatened man away, the search goes on with its new square instead of
      // s.
      const int followed = w.m_ucFrom == s ? w.m_ucTo : s;
      holds = CanBlackWinFigureWithinPlies(grandchild, followed, plies - 2);
    }
    return holds;
  });
}

// A queen goes through both the rook group and the bishop group, with the pawn and king route
// rules between them. In each group the knight hunt comes first, and its return value decides
// whether the general rule still applies. The capture value and threat grade must already be set,
// as several rules read them.
void ApplyFigureMoveRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c) {
  const TFigureCode moved = c.chMovedFigure;
  if (moved == WHITE_ROOK || moved == WHITE_QUEEN) {
    ApplyCheckerCaptureRule(call, f, c);
    if (!ApplyRookKnightHuntRule(call, f, c)) ApplyHeavyApproachRule(call, f, c);
    ApplyPawnRunEscapeRule(call, f, c);
  }
  ApplyAdvancedPawnDangerRule(call, f, c);
  ApplyKingRouteRule(call, f, c);
  if (moved == WHITE_BISHOP || moved == WHITE_QUEEN) {
    if (!ApplyBishopKnightHuntRule(call, f, c)) ApplyDiagonalRules(call, f, c);
  }
  if (moved == WHITE_KNIGHT) {
    ApplyKnightApproachRule(call, f, c);
    ApplyKnightAgainstPawnsRule(call, f, c);
  }
}
