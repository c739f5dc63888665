// The heuristic path's rules for a moving pawn (promotion, the run) and a
// moving king (the rook's files, loose pawns, the approach), then rules
// every candidate passes: one-colour play, the pawn threat, the Black
// bishop's square colour, the pawn pair and the lone advanced pawn.

#include <algorithm>
#include <cstdlib>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/filter_context_inputs.h"
#include "heuristics/filter/black_pawn_race.h"
#include "heuristics/filter/filter_flags.h"
#include "heuristics/filter/heuristic_king_predicates.h"
#include "heuristics/filter/heuristic_path_facts.h"
#include "heuristics/filter/heuristic_pawn_predicates.h"
#include "heuristics/filter/heuristic_route_predicates.h"
#include "heuristics/filter/heuristic_rules.h"
#include "heuristics/filter/white_king_route.h"
#include "heuristics/filter/white_pawn_run.h"
#include "predicates/candidate_reply_refutations.h"
#include "predicates/king_zone_geometry.h"

namespace {

using board_geometry::Sign;

// An empty list gives 127, one above the largest real code (16 x 7 + 7 + 7 = 126), so "no pawn"
// ranks as farther than every pawn on the board.
int MinKeyToList(int square, const TShortSquareList& list) {
  int best = 127;
  for (const std::uint8_t s : list) best = std::min(best, PawnDistanceCode(square, s));
  return best;
}
// An empty list gives -1, below every real code, the same mark nFarthestLooseWhitePawn starts
// with.
int MaxKeyToList(int square, const TShortSquareList& list) {
  int worst = -1;
  for (const std::uint8_t s : list) worst = std::max(worst, PawnDistanceCode(square, s));
  return worst;
}

// Rules P1 and P2.
void ApplyPawnRules(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  // A pawn move with a threat grade is left to ApplyPawnThreatRule, so the two rules do not both
  // weigh it. The advanced free pawn earns nothing for a move after which it falls.
  if (c.nThreatGrade != 0 || (c.m_iFrom == f.sqAdvancedFreeWhitePawn && c.m_bPawnLost)) return;
  const int fromRank = RankOf(c.m_iFrom), toRank = RankOf(c.m_iTo);
  // Ranks count from 0, so rank 6 is the seventh and each move from there promotes. Lower scores
  // are tried first: an underpromotion gets -3, a queen -8, and a queen after which all Black
  // replies lose material -9.
  if (fromRank == 6) {
    c.AddP(-3);
    if (c.m_Move.PromotionKind() == KIND_QUEEN) {
      c.AddP(-5);
      // The reply test runs only with more than 5 plies left, or more than 13 from search mode 2
      // on.
      const int deep = N->m_ucSearchMode >= 2 ? 13 : 5;
      if (N->m_usPliesLeft > deep && AllBlackRepliesLoseMaterial(c.C, 5, static_cast<std::int8_t>(f.nBlackKingEdge)))
        c.AddP(-1);
    }
    return;
  }
  // (plies + 1) / 2 counts White's moves in the plies left, this one included. A pawn on rank 3
  // needs 4 moves: 6 plies give 3 and the rule stops, 7 plies give 4 and it goes on. A possible
  // double step is not credited.
  if ((N->m_usPliesLeft + 1) / 2 < 7 - fromRank) return;
  const bool run = IsPushedWhitePawnRunUnstoppable(c.C, fromRank, FileOf(c.m_iFrom), toRank);
  const bool bishopColour = (N->m_usNodeFlags & NF_SCORER_FLAG) != 0;
  if (run) {
    int w = bishopColour || f.bBlackPawnUnstoppable ? -2 : -5;
    // x is the pawn's way to the last rank in single steps before the move, m the Black king's
    // distance to the promotion square. For a pawn going from d5 to d6 with the Black king on h4,
    // x is 3 and m is 4, so x == m - 1 and z falls from 1 to 0.
    const int x = 7 - fromRank;
    const int bk = N->BlackKingSquare();
    const int m = std::max(std::abs(FileOf(bk) - FileOf(c.m_iTo)), 7 - RankOf(bk));
    int z = 6 - toRank;
    // The questions below are put to the node, and the rules that follow still read the child, so
    // it has to be back in place when this block ends.
    const TCandidateChildKeeper keep(c.C);
    if (x < m - 1) {
      z -= 2;
    } else if (x == m - 1) {
      z -= 1;
      if (c.m_iFrom == f.sqAdvancedFreeWhitePawn && !HasFartherUnstoppableWhitePawnOnRank(N, c.m_iFrom)) w -= 1;
    }
    if (!f.bBlackPawnUnstoppable && !HasUnstoppableWhitePawnAboveRank(N, c.m_iFrom) &&
        HasBlackRunnerMatchingWhitePawn(N, c.m_iFrom, c.m_iTo))
      w -= 1;
    // When a Black figure can be won, a run that is still on the fifth rank or lower counts for
    // about a quarter and only in the secondary score. With w = -5 and z = 2 it adds (2 - 20) / 4
    // = -4 to S, instead of -5 to P and 2 to S.
    if (f.bCanWinBlackFigure && c.m_iTo < 40) {
      c.AddS((z + 4 * w) / 4);
    } else {
      c.AddP(w);
      c.AddS(z);
    }
  } else {
    c.AddP(bishopColour || toRank < 4 ? -1 : -2);
  }
  // A single step from the home rank is put back a little, so that it sorts behind the double step
  // when the rest is equal.
  if (fromRank == 1 && toRank == 2 && FileOf(c.m_iFrom) == FileOf(c.m_iTo)) c.AddS(run ? 2 : 1);
  if (f.m_ucPawnRaceClass != 0) {
    // Both distances go to the pawn's new square but start from the kings' places at the node. The
    // bonus needs the White king strictly nearer, or both kings next to the square.
    const int own = KingDistance(N->WhiteKingSquare(), c.m_iTo), theirs = KingDistance(N->BlackKingSquare(), c.m_iTo);
    if (own < theirs || (own == 1 && theirs == 1)) c.AddS(-6);
  }
}

// Rule K1: the White king below the Black king while the rook holds the
// two pawn files.
void ApplyRookFilesRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  const TChessboard* N = call.m_pBoard;
  // The ranks are those before the move, so a king that climbs level with the Black king by this
  // very move is still weighed.
  if (N->m_cWhiteKingRank >= N->m_cBlackKingRank) return;
  const int toFile = FileOf(c.m_iTo);
  const int low = std::min(f.m_iRookFileA, f.m_iRookFileB), high = std::max(f.m_iRookFileA, f.m_iRookFileB);
  if (c.IsCapture() && (toFile == f.m_iRookFileA || toFile == f.m_iRookFileB)) c.AddP(-4);
  // Outside the span of the two files the king is put back by 3, but only by 1 while it stays at
  // least three ranks below the Black king.
  if (toFile < low || toFile > high)
    c.AddP(RankOf(c.m_iTo) + 2 < N->m_cBlackKingRank ? 1 : 3);
  else
    c.AddP(-2);
  if (std::abs(toFile - N->m_cBlackKingFile) <= 1) c.AddP(-2);
}

// Rule K2, step 3: a corner of the checking rook's lines that the king's
// new square sees, weighed as bad for White.
bool IsBadRookCorner(const TChessboard* C, int rook, int corner) {
  TAttackerList white, black;
  // Both lists are taken on the child, with the king already on its new square. A corner is bad
  // when White does not attack it or is outnumbered there by two or more: 1 against 3 is bad at
  // once, 1 against 2 only if the single attacker is the king, which may not take a guarded rook.
  const int n = ListWhiteAttackersForExchange(C, FileOf(corner), RankOf(corner), white);
  const int m = ListBlackAttackersForExchange(C, FileOf(corner), RankOf(corner), black);
  const int wk = C->WhiteKingSquare();
  if (n == 0 || n < m - 1) return true;
  if (n < m && n == 1 && (white[0] & ATTACKER_SQUARE_MASK) == wk) return true;
  const std::uint8_t* fc = C->m_ucFigureCounts;
  // What remains is a lone attacker with the king beside the corner, and Black down to king and
  // rooks with its king on the edge. Taking the rook there could leave Black without a move, so
  // this is tried out on a copy and the child stays as it is for later rules.
  if (C->EdgeDistanceOfBlackKing() != 0 || n != 1 || KingDistance(wk, corner) != 1 ||
      fc[FC_BLACK_PAWNS] + fc[FC_BLACK_QUEENS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] != 0)
    return false;
  // The king on the corner, the rook gone: the Black king must keep a flight.
  TChessboard trial = *C;
  trial.m_ucSquares[wk] = EMPTY;
  trial.m_ucSquares[corner] = WHITE_KING;
  trial.m_cWhiteKingFile = static_cast<std::int8_t>(FileOf(corner));
  trial.m_cWhiteKingRank = static_cast<std::int8_t>(RankOf(corner));
  trial.m_ucSquares[rook] = EMPTY;
  return !BlackKingHasFlightSquare(&trial, trial.m_cBlackKingFile, trial.m_cBlackKingRank);
}

// Rule K2: the White king in check from a lone Black rook.
void ApplyRookCheckRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  const int rook = N->m_cWhiteKingChecker;
  const std::uint8_t* fc = N->m_ucFigureCounts;
  // The rule needs one checking rook, whose square is known, and no other Black figure than rooks;
  // Black pawns may be present.
  if (rook == CHECKER_NONE || rook == CHECKER_DOUBLE || f.chWhiteKingChecker != BLACK_ROOK ||
      fc[FC_BLACK_QUEENS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] != 0)
    return;
  if (c.m_iTo == rook) {
    c.AddS(-1);
    return;
  }
  TChessboard* C = c.C;
  // A king move that uncovers a check on the Black king leaves the rook no free choice of checks,
  // so the corners are not looked at.
  if (C->m_cBlackKingChecker != CHECKER_NONE) {
    c.AddP(-1);
    return;
  }
  // The corners are the two squares from which the rook can check again in one move. With the rook
  // on e8 and the king going to d2 they are e2 and d8.
  const int corners[2] = {SquareAt(FileOf(rook), RankOf(c.m_iTo)), SquareAt(FileOf(c.m_iTo), RankOf(rook))};
  int bad = 0;
  for (const int corner : corners) {
    // On a shared rank or file the corners fall together with the rook or the king and are passed
    // over, as is one held by a Black man, which the rook cannot enter.
    if (corner == rook || corner == c.m_iTo || IsBlack(C->m_ucSquares[corner])) continue;
    if (!AreSquaresBetweenEmpty(C, rook, corner) || !AreSquaresBetweenEmpty(C, corner, c.m_iTo)) continue;
    bad += IsBadRookCorner(C, rook, corner) ? 1 : 0;
  }
  // One bad corner leaves the score alone. No bad corner includes the case where neither can be
  // reached.
  if (bad == 0)
    c.AddS(-3);
  else if (bad == 2)
    c.AddS(1);
}

// Rule K3: the king's distance codes to the loose pawns; true when it
// applied.
bool ApplyLoosePawnRule(const THeuristicFacts& f, THeuristicCandidate& c) {
  // Returning false lets ApplyKingRules go on to the approach rule; true ends the king's rules
  // even when the sums come to zero.
  if (!f.bPawnsOnly || f.m_LooseBlackPawns.m_ucCount == 0) return false;
  const int k = MinKeyToList(c.m_iTo, f.m_LooseBlackPawns);
  // The upper part of a code is the king distance and goes to P, the lower four bits are file plus
  // rank distance and go to S. From code 52 (3 steps, 4) to code 35 (2 steps, 3) the move gets -1
  // in each.
  const int high = (k >> 4) - (f.nNearestLooseBlackPawn >> 4);
  c.AddP(high);
  c.AddS((k & 15) - (f.nNearestLooseBlackPawn & 15));
  // The farthest loose White pawn is left out when the king comes nearer to its target while its
  // distance is exactly one step shorter than the Black king's. Otherwise moving away from that
  // pawn costs 1 and moving toward it gains 1.
  if (!(high < 0 && (f.nNearestLooseBlackPawn >> 4) == (f.nBlackKingToLoosePawn >> 4) - 1))
    c.AddS(Sign(MaxKeyToList(c.m_iTo, f.m_LooseWhitePawns) - f.nFarthestLooseWhitePawn));
  return true;
}

// True for a single White figure, two light ones, or two figures facing many Black ones. In that
// last case one Black figure is discounted if Black has fewer than two queens and rooks: a rook
// and two light figures count as 2 and fail, a rook and three count as 3 and pass.
bool HasMaterialPattern(const TChessboard* N) {
  const std::uint8_t* fc = N->m_ucFigureCounts;
  const int white = fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS];
  const int whiteHeavy = fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS];
  const int blackHeavy = fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS];
  const int black = blackHeavy + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS];
  if (white == 1 || (white == 2 && whiteHeavy == 0)) return true;
  if (white == 2 && black - (blackHeavy < 2 ? 1 : 0) >= 3) return true;
  return (N->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) && black > 0 && CountAdvancedBlackPawns(N, true) >= 3;
}

// Covers the block of five by five squares centred on the square, cut off at the board's edge.
int CountBlackPawnsAroundSquare(const TChessboard* b, int square) {
  int n = 0;
  for (int df = -2; df <= 2; ++df)
    for (int dr = -2; dr <= 2; ++dr) {
      const int f = FileOf(square) + df, r = RankOf(square) + dr;
      if (OnBoard(f, r) && b->m_ucSquares[SquareAt(f, r)] == BLACK_PAWN) ++n;
    }
  return n;
}

// How much nearer the candidate brings the White king by its route (rules
// K4 and C1).
int RouteDifference(const THeuristicFacts& f, const THeuristicCandidate& c) {
  // Either count may be 255 for "not worked out", which a plain subtraction would take for a real
  // length.
  return DifferenceOfOptionalCounts(c.nChildWhiteKingRoute, f.nWhiteKingRoute);
}

// The route difference weighs in the primary score only when no Black pawn
// race asks the king elsewhere.
void AddRouteDifference(const THeuristicFacts& f, THeuristicCandidate& c, int q) {
  // S gets its share in either case. Since P weighs four units of S, a difference of -2 is worth
  // -12 units when both count and -4 when only S does.
  if (f.m_ucPawnRaceClass == 0 || f.sqUnstoppableBlackPawn == HEURISTIC_NO_SQUARE || f.m_Flagged.m_ucCount < 2 ||
      f.m_Flagged.Contains(static_cast<std::uint8_t>(c.m_iTo)))
    c.AddP(q);
  c.AddS(2 * q);
}

int SignClass(int x) { return (x > 0) - (x < 0); }

// Rule K4: the king walks to the Black king.
void ApplyKingApproachRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  if (f.m_bLockedPosition || f.m_bSplitPawns) return;
  const int q = RouteDifference(f, c);
  // Here the real route replaces the distance arithmetic below altogether.
  if (f.bOneColourOrQueenHuntNear) {
    AddRouteDifference(f, c, q);
    return;
  }
  const int bk = N->BlackKingSquare();
  int dist = KingDistance(c.m_iTo, bk);
  int taxi = std::abs(FileOf(c.m_iTo) - FileOf(bk)) + std::abs(RankOf(c.m_iTo) - RankOf(bk));
  // A capture may lead the king sideways or away. If no other White man can make it, or the king
  // is in check, it is scored as if it were a diagonal step nearer: distance less 1, file plus
  // rank distance less 2.
  if (c.nCaptureValue != 0 && !c.bPawnCapturePush && c.nThreatGrade == 0) {
    std::uint8_t other = 0;
    const bool alone = N->m_cWhiteKingChecker != CHECKER_NONE ||
                       !FindUnpinnedWhiteAttacker(N, FileOf(c.m_iTo), RankOf(c.m_iTo), &other);
    // Looks for the lowest runner still standing in the child, so a pawn just taken is not found.
    // A capture worth less than 3 gets no credit while a runner stands lower than the capture
    // square.
    int lowest = -1, lowestRank = 8;
    for (const TShortSquareList* list : {&f.m_Runners, &f.m_Flagged})
      for (const std::uint8_t s : *list)
        if (c.C->m_ucSquares[s] == BLACK_PAWN && RankOf(s) < lowestRank) {
          lowest = s;
          lowestRank = RankOf(s);
        }
    // With no runner left the lowest reads as rank -1, below every square.
    const bool runnerBelow = lowest < 0 || lowestRank < RankOf(c.m_iTo);
    if (alone && !(c.nCaptureValue < 3 && runnerBelow)) {
      dist = f.nKingDistance - 1;
      taxi = f.nKingFileRankDistance - 2;
    }
  }
  // In these cases the approach moves only the secondary score, so it orders king moves without
  // outweighing the primary rules.
  const bool secondary = f.chWhiteKingChecker >= 136 || (f.bFewBlackMenByKing || f.m_ucPawnRaceClass != 0 ||
                                                         (f.m_Flagged.m_ucCount != 0 && HasMaterialPattern(N)));
  int p = 0, s = 0;
  if (secondary) {
    s = dist - (f.nKingFileRankDistance - taxi) / 2 - f.nKingDistance;
  } else {
    const std::uint8_t* fc = N->m_ucFigureCounts;
    const int black = fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS];
    // For a diagonal step from distance 5 and file plus rank distance 8 to 4 and 6, the first form
    // gives p = -2, the second s = -10 and the third p = -4, or -8, -10 and -16 in units of S.
    if (f.bPawnRun || (black >= 2 && fc[FC_WHITE_QUEENS] > 0 && fc[FC_WHITE_PAWNS] > 0))
      p = dist - (f.nKingFileRankDistance - taxi) / 2 - f.nKingDistance;
    else if (N->m_usNodeFlags & 0x0100)
      s = 5 * (dist - f.nKingDistance) + (5 * taxi - 5 * f.nKingFileRankDistance) / 2;
    else
      p = taxi + 2 * (dist - f.nKingDistance) - f.nKingFileRankDistance;
  }
  // Joins both scores in units of S so that the sign and size of the whole can be tested.
  auto x = static_cast<std::int8_t>(s + 4 * p);
  // Where the route counts are worked out they overrule plain distance if the two disagree in
  // direction: x = -4 with q = 2 becomes p = 2 and s = 0.
  if (N->m_usPliesLeft >= HEURISTIC_ROUTE_PLIES && x != 0 && q != 0 && SignClass(x) != SignClass(q)) {
    p = q;
    s = 0;
    x = static_cast<std::int8_t>(4 * q);
  }
  bool keep = false;
  // A large bonus among three or more nearby Black pawns is checked against a real route from the
  // child. Here keep means the bonus is withheld: at distance 3 a route of 4 moves still earns it,
  // while 5 moves or no route (255) does not.
  if (N->m_usPliesLeft >= 23 && x < -8 && CountBlackPawnsAroundSquare(c.C, c.C->WhiteKingSquare()) >= 3) {
    const int d = KingDistance(c.C->WhiteKingSquare(), c.C->BlackKingSquare());
    const TKingRouteAnswer route = FindWhiteKingRouteToBlackKing(c.C);
    const int t = route.m_ucFirstStep == 255 || route.m_ucMoves == 0 ? 255 : route.m_ucMoves;
    keep = d < t && t != d + 1;
  }
  if (!keep) {
    c.AddP(p);
    c.AddS(s);
  }
  // This applies even when the bonus was withheld: a square with more Black men around it than the
  // king has now gains 1, one with fewer loses 1.
  c.AddS(-Sign(CountBlackMenNextToSquare(N, c.m_iTo) - f.nBlackMenNearWhiteKing));
}

// Rule C1: in one-colour play a figure move that brings the king's route
// nearer.
void ApplyOneColourRouteRule(const THeuristicFacts& f, THeuristicCandidate& c) {
  // King moves are left out because ApplyKingApproachRule already adds their route difference;
  // counting it here too would double it.
  if (!f.m_bOneColourPlay || c.chMovedFigure == WHITE_KING || !f.bOneColourOrQueenHuntNear ||
      f.bCanCaptureBlackFigure || c.nCaptureValue != 0)
    return;
  AddRouteDifference(f, c, RouteDifference(f, c));
}

// Rule C2: a pawn's threat while White has at most one light figure, and
// Black's captures on its square let another pawn promote.
void ApplyPawnThreatRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  const std::uint8_t* fc = call.m_pBoard->m_ucFigureCounts;
  // Two White pawns are needed, since one is given up on its square and another has to promote. A
  // threat of grade 2 then brings -4.
  if (c.chMovedFigure != WHITE_PAWN || c.nThreatGrade == 0 || fc[FC_WHITE_PAWNS] < 2 || f.bPawnRun) return;
  const int heavy = fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS], light = fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS];
  if (heavy != 0 || light > 1) return;
  if (AllBlackRepliesToSquareAllowPromotion(c.C, static_cast<std::int8_t>(c.m_iTo))) c.AddP(-(c.nThreatGrade + 2));
}

// Rule C4: the move goes beside the passed Black pawn pair.
void ApplyPawnPairRule(const TFilterCall& call, THeuristicCandidate& c) {
  const TChessboard* N = call.m_pBoard;
  if (!(N->m_usNodeFlags & NF_PAWN_PAIR)) return;
  const int pair = filter_inputs::PassedPawnPairFile(N);
  const int toFile = FileOf(c.m_iTo), toRank = RankOf(c.m_iTo);
  if ((pair != toFile && pair != toFile - 1) || toRank >= 7) return;
  // The search for each pawn starts one rank above the man, held at rank 6, the highest a pawn can
  // stand on. Pawns on d5 and e4 are both ahead of a man going to d3, but a man going to d4 is
  // already level with the e-pawn and gets nothing.
  const int r = toRank == 6 ? 6 : toRank + 1;
  if (!HasBlackPawnInRectangle(N, pair, r, pair) || !HasBlackPawnInRectangle(N, pair + 1, r, pair + 1)) return;
  const int fromFile = FileOf(c.m_iFrom), fromRank = RankOf(c.m_iFrom);
  // From the seventh or eighth rank the rectangle is empty, so a man coming from there counts as
  // newly placed before the pair.
  const int above = fromRank == 7 ? 7 : fromRank + 1;
  // Already beside the pair before the move.
  if ((pair == fromFile || pair == fromFile - 1) && HasBlackPawnInRectangle(N, pair, above, pair) &&
      HasBlackPawnInRectangle(N, pair + 1, above, pair + 1))
    return;
  c.AddS(-22);
}

// Rule C3: the square colour of the Black bishop.
void ApplyBishopColourRule(const TFilterCall& call, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  if (!(N->m_usNodeFlags & NF_SCORER_FLAG)) return;
  int bishop = -1;
  // With several Black bishops the one on the lowest square index decides the colour.
  for (int s = 0; s < 64 && bishop < 0; ++s)
    if (N->m_ucSquares[s] == BLACK_BISHOP) bishop = s;
  if (bishop < 0) return;
  // A man on the other colour cannot be attacked by this bishop. White's own bishop gets no bonus
  // for that, as it never changes colour.
  if (SquareColor(c.m_iTo) != SquareColor(bishop)) {
    if (c.chMovedFigure != WHITE_BISHOP) c.AddP(-2);
    return;
  }
  c.AddP(1);
  // A pawn that would be blocked on the bishop's colour pays 4 in all. What stands in front is
  // read from the node, and the bound keeps the index on the board.
  if (c.chMovedFigure == WHITE_PAWN && c.m_Move.PromotionKind() == 0 && c.m_iTo + 8 < 64 &&
      N->m_ucSquares[c.m_iTo + 8] != EMPTY)
    c.AddP(3);
}

// Rule C6: the one White pawn, attacked and unguarded, near a Black king
// with few men beside it.
void ApplySinglePawnRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  if (N->m_ucFigureCounts[FC_WHITE_PAWNS] != 1 || !f.bFewBlackMenByKing || !f.bAdvancedPawnAttackedByBlack ||
      f.bAdvancedPawnAttackedByWhite)
    return;
  const bool moved = c.m_iFrom == f.sqAdvancedFreeWhitePawn;
  // Follows the pawn to its new square if it was the one that moved, so both tests ask about the
  // pawn as it stands in the child. A pawn that steps to a covered, unattacked square gets -7;
  // another man's move with the same result gets -4.
  const int s = moved ? c.m_iTo : f.sqAdvancedFreeWhitePawn;
  if (IsSquareAttackedByWhite(c.C, FileOf(s), RankOf(s))) c.AddP(-3);
  if (!IsSquareAttackedByBlack(c.C, FileOf(s), RankOf(s))) c.AddP(moved ? -4 : -1);
}

// Rule C5: the advanced pawn on the seventh rank and its promotion square.
void ApplySeventhRankPawnRule(const THeuristicFacts& f, THeuristicCandidate& c) {
  if (f.nAdvancedPawnRank != 6) return;
  const int pawn = f.sqAdvancedFreeWhitePawn, front = pawn + 8, file = f.nAdvancedPawnFile;
  TChessboard* C = c.C;
  const bool frontManMoved = f.bAdvancedPawnStopped && c.m_iFrom == front;
  const bool check = C->m_cBlackKingChecker != CHECKER_NONE;
  const int d = c.m_iExchangeBalance;
  // With the promotion square free of Black attacks, only a White man clearing it matters. If he
  // leaves with check and an exchange balance of 3, the sum is -1 - 1 - 5 = -7.
  if (!f.bPromotionSquareAttacked) {
    if (!frontManMoved) return;
    c.AddP(-1);
    if (check) {
      c.AddP(-1);
      if (d >= 1) c.AddP(-std::max(5, d));
    }
    return;
  }
  // A White rook or queen behind the pawn does not count as covering.
  bool covers = false;
  {
    const TSquareLift lift(C, pawn);
    covers = IsSquareAttackedByWhite(C, file, 7);
  }
  const int covered = f.bPromotionSquareCovered ? 1 : 0;
  // Compares the cover of the promotion square before and after the move: newly gained gives -1,
  // lost gives 1, unchanged gives 0.
  c.AddP(covers ? covered - 1 : covered);
  if (!f.bAdvancedPawnAttackedByBlack && c.m_iFrom != pawn) {
    bool guarded = false;
    {
      const TSquareLift lift(C, pawn);
      guarded = IsSquareAttackedByBlack(C, file, 7);
    }
    // Black no longer attacks the promotion square. This counts only if the first attacker was
    // taken or the man that moved stands covered by White.
    if (!guarded &&
        (c.m_iTo == f.sqFirstPromotionAttacker || IsSquareAttackedByWhite(C, FileOf(c.m_iTo), RankOf(c.m_iTo))))
      c.AddP(-2);
  }
  if (frontManMoved && check) {
    c.AddP(-1);
    if (d >= 1) c.AddP(-std::max(5, d));
  }
}

void ApplyKingRules(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  // With the rook pattern on, this rule replaces all other king rules. Otherwise the rook check
  // rule adds its part first, and the loose pawn rule, if it applies, shuts out the approach.
  if (f.bRookFilesPattern) {
    ApplyRookFilesRule(call, f, c);
    return;
  }
  ApplyRookCheckRule(call, f, c);
  if (ApplyLoosePawnRule(f, c)) return;
  // The approach waits while a Black pawn runs that no White figure stops
  // (the pawn catch table, not worked out, holds no catch).
  if (f.sqUnstoppableBlackPawn == HEURISTIC_NO_SQUARE || !f.bPawnNotStoppedByFigure) ApplyKingApproachRule(call, f, c);
}

}  // namespace

// Files are clamped, so a caller may pass one beyond the edge; the first rank is not and must be 0
// or more. The scan ends at rank 6, so a first rank of 7 gives false.
bool HasBlackPawnInRectangle(const TChessboard* board, int firstFile, int firstRank, int lastFile) {
  for (int r = firstRank; r <= 6; ++r)
    for (int f = std::max(firstFile, 0); f <= std::min(lastFile, 7); ++f)
      if (board->m_ucSquares[SquareAt(f, r)] == BLACK_PAWN) return true;
  return false;
}

// The candidate's child board must be set up before the call. The rules only add to P and S and
// never read them, so their shares simply sum up, within the range of a signed byte.
void ApplyPawnKingCommonRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c) {
  if (c.chMovedFigure == WHITE_PAWN) ApplyPawnRules(call, f, c);
  if (c.chMovedFigure == WHITE_KING) ApplyKingRules(call, f, c);
  ApplyOneColourRouteRule(f, c);
  ApplyPawnThreatRule(call, f, c);
  ApplyBishopColourRule(call, c);
  ApplyPawnPairRule(call, c);
  ApplySeventhRankPawnRule(f, c);
  ApplySinglePawnRule(call, f, c);
}
