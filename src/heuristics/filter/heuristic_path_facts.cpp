/*
 * Gathers what one node's board says about kings, pawns, loose men and material wins before its
 * candidate moves are scored. ComputeHeuristicFacts is run once by RunHeuristicPath and fills a
 * THeuristicFacts in numbered steps, which the rule chain then reads for each candidate. The order
 * of the steps matters, because later ones read the pawn lists, promotion flags and distances that
 * earlier ones stored. SetCandidateRouteValues is the counterpart for a child board and repeats
 * two route counts after the candidate has been made. Squares are 0 to 63 with eight to a rank, so
 * minus 8 is one step forward for a Black pawn, and HEURISTIC_NO_SQUARE means no square was found.
 */
#include "heuristics/filter/heuristic_path_facts.h"

#include <algorithm>
#include <cstdlib>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/chessboard.h"
#include "board/directions.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/filter/black_king_reach_spread.h"
#include "heuristics/filter/black_pawn_catching.h"
#include "heuristics/filter/black_pawn_census.h"
#include "heuristics/filter/black_pawn_race.h"
#include "heuristics/filter/endgame_classes.h"
#include "heuristics/filter/evaluation_path_predicates.h"
#include "heuristics/filter/forced_promotion.h"
#include "heuristics/filter/heuristic_king_predicates.h"
#include "heuristics/filter/heuristic_pawn_predicates.h"
#include "heuristics/filter/heuristic_root_mate_probe.h"
#include "heuristics/filter/heuristic_route_predicates.h"
#include "heuristics/filter/king_pawn_routes.h"
#include "heuristics/filter/material_win_search.h"
#include "heuristics/filter/node_facts.h"
#include "heuristics/filter/white_king_route.h"
#include "heuristics/filter/white_material_within_plies.h"
#include "heuristics/scorer/scorer_services.h"
#include "predicates/material_judgements.h"
#include "predicates/passed_pawns.h"
#include "predicates/pawn_race_analyses.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_promotion_fact.h"
#include "search/material_search.h"

namespace {

// Counts neither pawns nor the king, so 0 means that White has at most pawns beside the king.
int WhiteFigures(const std::uint8_t* fc) {
  return fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS];
}
int BlackFigures(const std::uint8_t* fc) {
  return fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS];
}

// The first Black man found giving check to the White king: a pawn in
// front of it (the left one first), the first man on one of its rays when
// it moves along that ray, a knight; 255 when none.
std::uint8_t FindBlackCheckerOfWhiteKing(const TChessboard* b) {
  const int kf = b->m_cWhiteKingFile, kr = b->m_cWhiteKingRank;
  const auto at = [b](int f, int r) { return OnBoard(f, r) ? b->m_ucSquares[SquareAt(f, r)] : EMPTY; };
  // A pawn gives check from the rank above the king. With the king on rank index 6 or 7 that rank
  // would be the last one or off the board, where no Black pawn can stand.
  if (kr < 6)
    for (const int df : {-1, 1})
      if (at(kf + df, kr + 1) == BLACK_PAWN) return static_cast<std::uint8_t>(SquareAt(kf + df, kr + 1));
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      int f = kf + df, r = kr + dr;
      // The walk ends on the first occupied square or just past the edge. In the second case at()
      // yields EMPTY, which matches no piece below, so the ray needs no edge test of its own.
      while (OnBoard(f, r) && b->m_ucSquares[SquareAt(f, r)] == EMPTY) {
        f += df;
        r += dr;
      }
      const TFigureCode man = at(f, r);
      const bool diagonal = df != 0 && dr != 0;
      if (man == BLACK_QUEEN || man == (diagonal ? BLACK_BISHOP : BLACK_ROOK))
        return static_cast<std::uint8_t>(SquareAt(f, r));
    }
  for (const TStep& j : KNIGHT_STEPS)
    if (at(kf + j.df, kr + j.dr) == BLACK_KNIGHT) return static_cast<std::uint8_t>(SquareAt(kf + j.df, kr + j.dr));
  return HEURISTIC_NO_SQUARE;
}

// The man that checks the White king; a double check names the man that
// moved last, or on a board without a parent the first checker found.
std::uint8_t WhiteKingCheckerCode(const TChessboard* b) {
  const int checker = b->m_cWhiteKingChecker;
  if (checker == CHECKER_NONE) return 0;
  if (checker != CHECKER_DOUBLE) return b->m_ucSquares[checker];
  // In a double check the checker field holds a marker and not a square, so it must not index the
  // board. The last move's target square supplies the man instead.
  if (b->m_pParent != nullptr) return b->m_ucSquares[b->m_LastMove.m_ucTo];
  const std::uint8_t s = FindBlackCheckerOfWhiteKing(b);
  return s < 64 ? b->m_ucSquares[s] : 0;
}

// The first Black bishop, else knight, else rook, else queen.
std::uint8_t FindFirstBlackPiece(const TChessboard* b) {
  for (const TFigureCode man : {BLACK_BISHOP, BLACK_KNIGHT, BLACK_ROOK, BLACK_QUEEN}) {
    const std::uint8_t s = FirstSquareHolding(b, man);
    if (s != HEURISTIC_NO_SQUARE) return s;
  }
  return HEURISTIC_NO_SQUARE;
}

}  // namespace

// The node has White to move, so its own last move is Black's reply and White's move before that
// is stored in the parent. A node without a parent gives false.
bool WasLastWhiteMoveQueenPromotion(const TChessboard* node) {
  return node->m_pParent != nullptr && node->m_pParent->m_LastMove.PromotionKind() == KIND_QUEEN;
}

// The square itself is left out, so asking about the Black king's square counts only his
// neighbours. A corner square has three neighbours, which makes 3 the highest count there.
int CountBlackMenNextToSquare(const TChessboard* b, int square) {
  int n = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(square) + df, r = RankOf(square) + dr;
      if ((df != 0 || dr != 0) && OnBoard(f, r) && IsBlack(b->m_ucSquares[SquareAt(f, r)])) ++n;
    }
  return n;
}

namespace {

// Step 10: a lone Black piece away from its king and undefended.
void ComputeLoneBlackPieceFacts(const TChessboard* N, THeuristicFacts& f) {
  const std::uint8_t* fc = N->m_ucFigureCounts;
  const int white = WhiteFigures(fc);
  const int minors = fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS];
  const int kf = N->m_cBlackKingFile, kr = N->m_cBlackKingRank;
  // A Black king in a corner with at least one of his own men beside him is kept out of this
  // pattern altogether.
  const bool cornered =
      (kf == 0 || kf == 7) && (kr == 0 || kr == 7) && CountBlackMenNextToSquare(N, N->BlackKingSquare()) > 0;
  // White must have no pawns and either a single figure or exactly two minor pieces. Rook and
  // knight fail, because white is 2 while minors is 1. Black needs at least one figure but may
  // have more, and the search order of FindFirstBlackPiece then decides which one is examined.
  if (fc[FC_WHITE_PAWNS] != 0 || !(white == 1 || (white == 2 && minors == 2)) || BlackFigures(fc) == 0 || cornered)
    return;
  const std::uint8_t s = FindFirstBlackPiece(N);
  if (s == HEURISTIC_NO_SQUARE) return;
  f.sqLoneBlackPiece = s;
  f.nLoneBlackPieceDistance = KingDistance(s, N->BlackKingSquare());
  // The square and distance are already stored when this returns, so their being set does not mean
  // the piece is loose. Only bLoneBlackPieceLoose says that every test was passed.
  if (f.nLoneBlackPieceDistance < 2) return;
  f.bLoneBlackPieceDefended = IsSquareAttackedByBlack(N, FileOf(s), RankOf(s));
  if (f.bLoneBlackPieceDefended) return;
  f.bLoneBlackPieceAttacked = IsSquareAttackedByWhite(N, FileOf(s), RankOf(s));
  f.bLoneBlackPieceLoose = true;
}

int SignOf(int x) { return (x > 0) - (x < 0); }

// Step 12: the Black knight of SH_CAPTUREKNIGHT and the rook's square
// against it.
void ComputeKnightFacts(TChessboard* N, THeuristicFacts& f) {
  const std::uint8_t* fc = N->m_ucFigureCounts;
  if (!(N->m_uiSpecialHeuristics & SH_CAPTUREKNIGHT) || fc[FC_BLACK_KNIGHTS] == 0 ||
      StateOf(N).m_HeuristicLine.m_FilterProbes.m_ucCaptureKnightState != 0)
    return;
  f.m_bKnightFacts = true;
  f.sqBlackKnight = FirstSquareHolding(N, BLACK_KNIGHT);
  if (f.sqBlackKnight == HEURISTIC_NO_SQUARE) return;
  const int n = f.sqBlackKnight;
  f.bBlackKnightDefended = IsSquareAttackedByBlack(N, FileOf(n), RankOf(n));
  // Still in this step: the root mate probe.
  ConsiderRootMateProbe(N, f);
  // The root mate probe comes before this test, so it is considered with or without a White rook.
  // Only the square computed below needs the rook.
  if (fc[FC_WHITE_ROOKS] == 0) return;
  const std::uint8_t rook = FirstSquareHolding(N, WHITE_ROOK);
  if (rook == HEURISTIC_NO_SQUARE) return;
  const int rf = FileOf(rook), rr = RankOf(rook), nf = FileOf(n), nr = RankOf(n);
  // The target lies two steps beyond the knight, on the side away from the Black king. With the
  // king on g8 and the knight on d5, both signs are -1 and the target is b3. If king and knight
  // share a file or rank, that coordinate stays the knight's own.
  const int tf = nf + 2 * SignOf(nf - N->m_cBlackKingFile), tr = nr + 2 * SignOf(nr - N->m_cBlackKingRank);
  // The branches below test only the upper limit of 7. A target below 0 is caught here and becomes
  // HEURISTIC_NO_SQUARE, and no other branch is tried after that.
  const auto at = [](int file, int rank) {
    return OnBoard(file, rank) ? static_cast<std::uint8_t>(SquareAt(file, rank)) : HEURISTIC_NO_SQUARE;
  };
  // A rook already on the target's file or rank is given the target itself. With the target on b3,
  // a rook on b1 gets b3. Otherwise the result keeps the rook's own file or rank, so it can be
  // reached along one line, but men standing between are not looked at here.
  if (tf == rf && tr <= 7)
    f.sqRookAgainstKnight = at(rf, tr);
  else if (tr == rr && tf <= 7)
    f.sqRookAgainstKnight = at(tf, rr);
  else if (std::abs(rf - nf) == 2 && tr <= 7)
    f.sqRookAgainstKnight = at(rf, tr);
  else if (tf <= 7)
    f.sqRookAgainstKnight = at(tf, rr);
  else if (tr <= 7)
    f.sqRookAgainstKnight = at(rf, tr);
}

// Step 2: the weak Black pawn the lone queen hunts.
void ComputeWeakPawnFacts(TChessboard* N, THeuristicFacts& f) {
  const std::uint8_t pawn = FindWeakBlackPawnSquare(N);
  // Besides the no-square value this turns away squares 0 to 7, from which the subtraction below
  // would leave the board.
  if (pawn >= 64 || pawn < 8) return;
  f.sqWeakPawnStop = static_cast<std::uint8_t>(pawn - 8);
  f.bWeakPawnUnguarded = !IsSquareAttackedByBlackWithoutKing(N, FileOf(pawn), RankOf(pawn));
  const std::uint8_t queen = FirstSquareHolding(N, WHITE_QUEEN);
  // A missing queen counts as safe here, so the other conditions alone then decide whether the
  // pawn is winnable.
  const bool queenSafe = queen >= 64 || !CanBlackPawnTakeOnSquare(N, queen);
  TAttackerList attackers;
  // A Black king next to the pawn defends it, and bWeakPawnUnguarded leaves him out. White then
  // needs two attackers: with the pawn on f5 and the king on g6 the distance is 1, so the queen
  // alone is not enough.
  f.bWeakPawnWinnable = queenSafe && IsSquareAttackedByWhite(N, FileOf(pawn), RankOf(pawn)) && f.bWeakPawnUnguarded &&
                        (KingDistance(N->BlackKingSquare(), pawn) >= 2 ||
                         ListWhiteAttackersForExchange(N, FileOf(pawn), RankOf(pawn), attackers) >= 2);
}

// White to move takes the Black pawn on s at once: by the king onto an
// unguarded square, by an unpinned man, or en passant.
bool CanWhiteTakePawnAtOnce(TChessboard* N, int s) {
  const int wk = N->WhiteKingSquare();
  const int checker = N->m_cWhiteKingChecker;
  const bool kingTakes =
      KingDistance(wk, s) == 1 && !IsSquareAttackedByBlackOrKingVacating(N, FileOf(s), RankOf(s), wk);
  // While another man gives check, or in a double check, taking this pawn with anything but the
  // king would leave White in check. Only when the pawn itself is the checker, or there is no
  // check, do the other captures count.
  if (checker != CHECKER_NONE && checker != s) return kingTakes;
  std::uint8_t attacker = 0;
  if (kingTakes || FindUnpinnedWhiteAttacker(N, FileOf(s), RankOf(s), &attacker)) return true;
  // En passant after the pawn's double step to the fifth rank.
  const TMove last = N->m_LastMove;
  // A double step covers 16 squares. A pawn from e7 (52) to e5 (36) fits, and a White pawn on d5
  // or f5 would capture onto e6, which is 36 + 8 = 44.
  if (RankOf(s) != 4 || last.m_ucTo != s || last.m_ucFrom != s + 16 || N->m_pParent == nullptr) return false;
  for (const int df : {-1, 1}) {
    const int f = FileOf(s) + df;
    if (f < 0 || f > 7 || N->m_ucSquares[SquareAt(f, 4)] != WHITE_PAWN) continue;
    // The capture is tried on a child board because it clears two squares of the rank at once and
    // may open a line to the White king. If make-move refuses it, the pawn on the other side still
    // gets its try.
    TChessboard* child = CopyIntoChildSlot(N);
    TMove ep{static_cast<std::uint8_t>(SquareAt(f, 4)), static_cast<std::uint8_t>(s + 8), 0, 0};
    if (child != nullptr && MakeWhiteMove(child, ep) != MAKE_MOVE_REFUSED) return true;
  }
  return false;
}

// Step 4: the square below the unstoppable pawn is closed to it unless at
// most a lone White king, which Black keeps off, bears on it.
bool IsUnstoppablePawnBlocked(TChessboard* N, int pawn) {
  const int below = pawn - 8;
  int attackers = 0;
  TAttackerList list;
  // White's attackers are counted only when the pawn's next step lands on one of the last two
  // ranks. Farther back the count stays 0, and only an occupied square or a pin closes the way.
  // The lift is confined to this block, so the pin test below sees the pawn in its place.
  if (RankOf(pawn) == 1 || RankOf(pawn) == 2) {
    const TSquareLift lift(N, pawn);
    attackers = ListUnpinnedWhiteAttackersWithKing(N, FileOf(below), RankOf(below), list);
  }
  if (attackers >= 2 || N->m_ucSquares[below] != EMPTY || !PinRuleAllowsBlackMove(N, pawn, below)) return true;
  if (attackers == 0) return false;
  const bool kingOnly = (list[0] & ATTACKER_SQUARE_MASK) == N->WhiteKingSquare();
  // Exactly one attacker is left here. A figure or pawn closes the square, and the king does so
  // only if Black does not guard it. With the pawn on e3, the White king on d1 and the Black king
  // on d3, e2 is guarded and the pawn counts as free to step.
  return !(kingOnly && IsSquareAttackedByBlackOrKingVacating(N, FileOf(below), RankOf(below), pawn));
}

// Step 9: the joined runner list and what White's king and one figure do
// against the passed Black pawns.
void ComputeRunnerFacts(TFilterCall& call, THeuristicFacts& f) {
  TChessboard* N = call.m_pBoard;
  const std::uint8_t* fc = N->m_ucFigureCounts;
  // Runners come first and flagged pawns after them. Both lists must already be filled by step 3,
  // and the passed pawns, the king distance and the shuttle file below all work from this joined
  // list.
  f.m_Joined = f.m_Runners;
  for (const std::uint8_t s : f.m_Flagged) f.m_Joined.Add(s);
  f.m_PassedBlackPawns.Clear();
  CollectBlackPassedPawns(N, &f.m_Joined, &f.m_PassedBlackPawns);
  const bool oneFigure = WhiteFigures(fc) == 1;
  if (f.m_ucPawnRaceClass != 0 && oneFigure && fc[FC_BLACK_PAWNS] >= 2 &&
      CanWhiteCatchBothBlackPawns(N, &f.m_PassedBlackPawns))
    call.m_bCatchBothPawns = true;
  // The flag in the call is only ever raised here and never cleared, so a value set before this
  // function ran is carried into the facts as well.
  f.bCatchBothPawns = call.m_bCatchBothPawns;
  // This must come before the loop below. If the unstoppable pawn is also in the passed list and
  // White has one figure, the catch test overwrites this 0 with its own answer.
  if (f.sqUnstoppableBlackPawn < 64) f.m_ucPawnCatch[f.sqUnstoppableBlackPawn] = 0;
  if (oneFigure) {
    const std::uint8_t figure = FindFirstWhiteFigure(N);
    for (const std::uint8_t p : f.m_PassedBlackPawns)
      f.m_ucPawnCatch[p] = figure < 64 && CanWhiteManCatchBlackPawn(N, p, figure, 3) ? 1 : 0;
  }
  if (!f.m_bLockedPosition && (f.sqUnstoppableBlackPawn < 64 || f.m_Runners.m_ucCount + f.m_Flagged.m_ucCount > 0))
    f.bBlackKingFarFromPawns = JudgeBlackKingDistanceToPawns(N, f.m_Joined) != 0;
  if (f.m_ucPawnRaceClass != 0) f.nRookShuttleFile = FindRookShuttleFile(N, f.m_Joined);
}

// Step 11: the White king's first steps toward the loose Black pawns of a
// locked position.
void ComputeLockedPositionPaths(TChessboard* N, THeuristicFacts& f) {
  f.m_LockedFirst.Clear();
  f.m_LockedSecond.Clear();
  f.m_LockedGuarded.Clear();
  // Both tables are cleared before the early return, so a position that is not locked leaves no
  // square in them for a rule to pick up.
  std::fill(std::begin(f.m_ucFirstStep), std::end(f.m_ucFirstStep), HEURISTIC_NO_SQUARE);
  std::fill(std::begin(f.m_ucSecondStep), std::end(f.m_ucSecondStep), HEURISTIC_NO_SQUARE);
  if (!f.m_bLockedPosition) return;
  SplitLooseBlackPawns(N, &f.m_LockedFirst, &f.m_LockedSecond);
  const int wk = N->WhiteKingSquare();
  for (const TShortSquareList* list : {&f.m_LockedFirst, &f.m_LockedSecond})
    for (const std::uint8_t pawn : *list) {
      std::uint8_t route[64];
      if (!FindWhiteKingPathToSquare(N, wk, pawn, route, nullptr)) continue;
      f.m_ucFirstStep[pawn] = route[1];
      if (IsBlackPawnChainGuardedByPiece(N, pawn)) f.m_LockedGuarded.Add(pawn);
      // If the first step would take a Black man other than the target pawn, a second route is
      // searched with that square forbidden. m_ucSecondStep therefore holds the first step of the
      // alternative route, not the second step of the first one. The search reuses the route
      // buffer, which is why m_ucFirstStep is stored beforehand.
      if (!IsBlack(N->m_ucSquares[route[1]]) || route[1] == pawn) continue;
      TShortSquareList forbidden;
      forbidden.Clear();
      forbidden.Add(route[1]);
      if (FindWhiteKingPathToSquare(N, wk, pawn, route, &forbidden)) f.m_ucSecondStep[pawn] = route[1];
    }
}

// Step 15: White's forcing material wins and their first moves.
void ComputeMaterialWinFacts(TChessboard* N, THeuristicFacts& f) {
  const std::uint8_t* fc = N->m_ucFigureCounts;
  const int plies = N->m_usPliesLeft;
  // The one-colour flag is set in step 13, so this function has to run after it. When the flag is
  // set, none of the three move lists is filled here.
  if (!f.m_bOneColourPlay) {
    if (plies >= 15) {
      f.m_iForcedWinMoves = CanWhiteForceMaterialWin(N, 9, f.m_ForcedWinMoves, 0);
      f.bForcedMaterialWin = f.m_iForcedWinMoves > 0;
    }
    // The figure search and the pawn search further down exclude each other. A Black queen, a rook
    // or any two figures lead to this one, no figures at all lead to the other, and a single
    // bishop or knight leads to neither.
    if (plies >= 13 && (fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] > 0 || BlackFigures(fc) >= 2)) {
      f.m_iWin10Moves = CanWhiteWinMaterialWithinPlies(N, 5, 10, 0, f.m_Win10Moves);
      f.bWinMaterial10 = f.m_iWin10Moves > 0;
    }
    if (plies >= 13 && BlackFigures(fc) == 0) {
      f.m_iWinPawnMoves = CanWhiteWinMaterialWithinPlies(N, 5, 1, 0, f.m_WinPawnMoves);
      f.bWinPawn = f.m_iWinPawnMoves > 0;
    }
  }
  // ApplyMaterialListRules passes this number to AllBlackRepliesLoseMaterial when White's previous
  // move was a queen promotion. The search that can lower it to 1 runs only after such a
  // promotion.
  f.nAfterQueenPromotion = 3;
  if (WasLastWhiteMoveQueenPromotion(N) && CanWhiteWinMaterial(N, 3, 2, 0, -1)) f.nAfterQueenPromotion = 1;
}

// Step 15's counts asked with 17 plies or more: the White king's route, the
// Black bishop's steps to its king's zone and the Black king's spread.
void ComputeRouteFacts(TChessboard* N, THeuristicFacts& f) {
  const bool deep = N->m_usPliesLeft >= HEURISTIC_ROUTE_PLIES;
  const bool loneQueen = f.m_cLoneQueenClass != 0 && deep;
  if (loneQueen && f.sqBlackMinor != HEURISTIC_NO_SQUARE && N->m_ucSquares[f.sqBlackMinor] == BLACK_BISHOP)
    f.nBishopStepsToKingZone = MinBishopStepsFromBlackKingZone(N, f.sqBlackMinor, FirstSquareHolding(N, WHITE_QUEEN));
  if (deep) f.nWhiteKingRoute = WhiteKingRouteLengthToBlackKing(N);
  // Without a lone queen class or enough plies, the edge distance stands in for the count. A king
  // on the edge, at distance 0, gives 1.
  f.nFilesOrRanks = loneQueen ? CountDistinctFilesOrRanksOfList(N) : f.nBlackKingEdge + 1;
}

}  // namespace

void SetCandidateRouteValues(const TChessboard* N, const THeuristicFacts& f, THeuristicCandidate& c) {
  // The ply limit is the one ComputeRouteFacts applies to the node, so a child gets route counts
  // only where the node's own were computed. It is the node's plies that are tested, not the
  // child's.
  if (N->m_usPliesLeft < HEURISTIC_ROUTE_PLIES) return;
  c.nChildWhiteKingRoute = WhiteKingRouteLengthToBlackKing(c.C);
  // A candidate that lands on the bishop's square has captured it, and there are no steps left to
  // count. The queen is looked up on the child because the candidate may have moved her.
  if (f.m_cLoneQueenClass != 0 && f.sqBlackMinor != HEURISTIC_NO_SQUARE &&
      N->m_ucSquares[f.sqBlackMinor] == BLACK_BISHOP && c.m_iTo != f.sqBlackMinor)
    c.nChildBishopSteps = MinBishopStepsFromBlackKingZone(c.C, f.sqBlackMinor, FirstSquareHolding(c.C, WHITE_QUEEN));
}

void ComputeHeuristicFacts(TFilterCall& call, THeuristicFacts& f) {
  TChessboard* N = call.m_pBoard;
  const std::uint8_t* fc = N->m_ucFigureCounts;
  f.m_cLoneQueenClass = call.m_cLoneQueenClass;
  f.m_ucPawnRaceClass = call.m_ucPawnRaceClass;
  f.m_bSplitPawns = call.m_bSplitPawns;
  // RunHeuristicPath settles a negative, still undecided value before this call. A negative value
  // that did arrive would be read as not locked.
  f.m_bLockedPosition = call.m_cLockedPosition > 0;
  std::fill(std::begin(f.m_ucNodeDiagonalMobility), std::end(f.m_ucNodeDiagonalMobility), 255);
  // Step 2: the lone queen's Black minor piece.
  if (f.m_cLoneQueenClass != 0) {
    f.sqBlackMinor = FirstSquareHolding(N, BLACK_KNIGHT);
    if (f.sqBlackMinor == HEURISTIC_NO_SQUARE) f.sqBlackMinor = FirstSquareHolding(N, BLACK_BISHOP);
    if (f.sqBlackMinor != HEURISTIC_NO_SQUARE)
      f.bBlackMinorUndefended = !IsSquareAttackedByBlack(N, FileOf(f.sqBlackMinor), RankOf(f.sqBlackMinor));
  }
  if (f.m_cLoneQueenClass != 0) ComputeWeakPawnFacts(N, f);
  // Step 3: where the Black king stands, the free White pawns and the
  // running Black pawns.
  const int bkf = N->m_cBlackKingFile, bkr = N->m_cBlackKingRank;
  f.bBlackKingInCorner = (bkf == 0 || bkf == 7) && (bkr == 0 || bkr == 7);
  f.nBlackKingEdge = N->EdgeDistanceOfBlackKing();
  f.sqAdvancedFreeWhitePawn = FindMostAdvancedFreeWhitePawn(N);
  f.bTwoKnightsOnly =
      fc[FC_WHITE_KNIGHTS] == 2 && WhiteFigures(fc) == 2 && fc[FC_WHITE_PAWNS] == 0 && BlackFigures(fc) == 0;
  f.m_Runners.Clear();
  f.m_Flagged.Clear();
  // With at most two White figures the pawns are classified one by one, otherwise they are only
  // listed. The status array merely serves the call and is dropped, so both branches leave just
  // the two lists behind.
  if (WhiteFigures(fc) <= 2) {
    std::uint8_t status[TShortSquareList::kCapacity] = {};
    ClassifyRunningBlackPawns(N, &f.m_Runners, status, &f.m_Flagged);
  } else {
    ListRunningBlackPawns(N, &f.m_Runners, &f.m_Flagged);
  }
  // Step 4: the Black pawn White's men cannot stop, and what holds it.
  f.sqUnstoppableBlackPawn = FindUnstoppableBlackPawn(N);
  if (f.sqUnstoppableBlackPawn != HEURISTIC_NO_SQUARE)
    f.bPawnNotStoppedByFigure = !CanWhiteFigureStopBlackPawn(N, f.sqUnstoppableBlackPawn);
  const int pawn = f.sqUnstoppableBlackPawn;
  // This applies only if White has nothing above a knight and the king is too far away. A pawn on
  // a4 has rank index 3 and needs three steps, so the king must be more than four moves off. Step
  // 14 may still withdraw the result on account of a knight.
  if (pawn != HEURISTIC_NO_SQUARE && fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] == 0 &&
      KingDistance(N->WhiteKingSquare(), pawn) > RankOf(pawn) + 1)
    f.bBlackPawnUnstoppable = DoesNoWhitePawnOutrunBlackPawn(N, pawn);
  if (pawn != HEURISTIC_NO_SQUARE) {
    f.nUnstoppablePawnFile = FileOf(pawn);
    f.nUnstoppablePawnRank = RankOf(pawn);
    f.bUnstoppablePawnBlocked = IsUnstoppablePawnBlocked(N, pawn);
    f.bUnstoppablePawnAttacked = IsSquareAttackedByWhite(N, FileOf(pawn), RankOf(pawn));
  }
  // Step 5: a White promotion now or a pawn run to one.
  f.bPromotionNow = HasWhitePromotionFact(N);
  f.bPawnRun = f.bPromotionNow || CanWhitePawnRunToPromotion(N);
  // This starts out equal to the plain answer. Only when there is no run, and Black's minor piece
  // is known, is the question asked again with that piece's square emptied.
  f.bPawnRunAfterMinorLost = f.bPawnRun;
  if (!f.bPawnRun && f.m_cLoneQueenClass != 0 && f.sqBlackMinor != HEURISTIC_NO_SQUARE)
    f.bPawnRunAfterMinorLost =
        CanWhitePawnPromoteWithSquareEmptied(N, f.sqBlackMinor) || CanWhitePawnRunWithSquareEmptied(N, f.sqBlackMinor);
  // Step 6: pawns only, and their loose pawns.
  f.bPawnsOnly = WhiteFigures(fc) + BlackFigures(fc) == 0;
  f.bPromotionNowPawnsOnly = f.bPromotionNow && f.bPawnsOnly && IsWhitePawnOnSeventhFreeToPromote(N);
  f.m_LooseBlackPawns.Clear();
  f.m_LooseWhitePawns.Clear();
  if (f.bPawnsOnly) {
    f.nNearestLooseBlackPawn = FindNearestLooseBlackPawn(N, &f.m_LooseBlackPawns, &f.nBlackKingToLoosePawn);
    f.nFarthestLooseWhitePawn = FindFarthestLooseWhitePawn(N, &f.m_LooseWhitePawns);
  }
  // Step 7: the most advanced free White pawn.
  const int a = f.sqAdvancedFreeWhitePawn;
  if (a < 64) {
    f.nAdvancedPawnRank = RankOf(a);
    f.nAdvancedPawnFile = FileOf(a);
    f.bAdvancedPawnAttackedByWhite = IsSquareAttackedByWhite(N, FileOf(a), RankOf(a));
    f.bAdvancedPawnAttackedByBlack = IsSquareAttackedByBlack(N, FileOf(a), RankOf(a));
    // Only a White man directly in front sets this flag; a Black man there does not.
    f.bAdvancedPawnStopped = a + 8 < 64 && IsWhite(N->m_ucSquares[a + 8]);
    f.bOtherWhitePawnCanAdvance = CanAnotherWhitePawnAdvanceSafely(N, a);
    if (RankOf(a) == 6) {
      // The pawn is lifted so that lines along its file reach the promotion square. With a pawn on
      // e7 and a White rook on e1, the rook then counts as covering e8. The lift also has to last
      // through the White attack test below.
      const TSquareLift lift(N, a);
      TAttackerList attackers;
      if (ListUnpinnedBlackAttackersWithKing(N, FileOf(a), 7, attackers) > 0) {
        f.bPromotionSquareAttacked = true;
        f.sqFirstPromotionAttacker = attackers[0] & ATTACKER_SQUARE_MASK;
        f.bPromotionSquareCovered = IsSquareAttackedByWhite(N, FileOf(a), 7);
      }
    }
  }
  // Step 8: few Black men by their king against White's minor pieces.
  if (fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] == 0 && fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS] <= 2 &&
      BlackFigures(fc) > 0)
    f.bFewBlackMenByKing = CountBlackMenNextToSquare(N, N->BlackKingSquare()) < 2;
  // Step 9: the running pawns, and a lone rook against Black pawns.
  ComputeRunnerFacts(call, f);
  if (fc[FC_WHITE_ROOKS] == 1 && WhiteFigures(fc) == 1 && BlackFigures(fc) == 0 && fc[FC_BLACK_PAWNS] > 0)
    f.bRookFilesPattern = FindRookFilesAgainstBlackPawns(N, &f.m_iRookFileA, &f.m_iRookFileB);
  // Steps 10 to 12.
  ComputeLoneBlackPieceFacts(N, f);
  ComputeLockedPositionPaths(N, f);
  ComputeKnightFacts(N, f);
  // Step 13: checks, a White man en prise and the kings' distances.
  f.chWhiteKingChecker = WhiteKingCheckerCode(N);
  f.sqEnPriseWhitePiece = FindEnPriseWhitePiece(N);
  f.nEnPriseValue = f.sqEnPriseWhitePiece < 64 ? FigureValueByType[KindOf(N->m_ucSquares[f.sqEnPriseWhitePiece])] : 0;
  f.bLoopRestarted = false;
  const int wk = N->WhiteKingSquare(), bk = N->BlackKingSquare();
  f.nKingDistance = KingDistance(wk, bk);
  // Here a diagonal step counts as two. Kings on e1 and g4 are two files and three ranks apart,
  // which gives 5.
  f.nKingFileRankDistance = std::abs(FileOf(wk) - FileOf(bk)) + std::abs(RankOf(wk) - RankOf(bk));
  f.nBlackMenNearWhiteKing = CountBlackMenNextToSquare(N, wk);
  f.m_bOneColourPlay = IsOneColourPlayActive(N);
  if ((N->m_uiSpecialHeuristics & SH_AREKINGSNEAR) && (N->m_uiSpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE))
    f.nKingRouteLength = FindWhiteKingRouteToBlackKing(N).m_ucMoves;
  // Step 14: the census of the attackable Black pawns, then the knights
  // against the running ones.
  if (f.m_ucPawnRaceClass != 0) {
    // The joined list is handed over only if there are flagged pawns and White has a queen.
    // Otherwise the survey receives a null list.
    const TShortSquareList* list = f.m_Flagged.m_ucCount > 0 && fc[FC_WHITE_QUEENS] > 0 ? &f.m_Joined : nullptr;
    std::uint8_t* a = f.m_ucCensus;
    f.nCensusAttackers = SurveyAttackableBlackPawns(N, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6], list);
  }
  if (fc[FC_WHITE_KNIGHTS] > 0 && fc[FC_WHITE_ROOKS] + fc[FC_WHITE_QUEENS] == 0 &&
      (pawn != HEURISTIC_NO_SQUARE || f.m_Runners.m_ucCount + f.m_Flagged.m_ucCount > 0))
    for (const int s : board_geometry::kAllSquares) {
      if (N->m_ucSquares[s] != WHITE_KNIGHT) continue;
      // One knight with a rating other than 0 is enough to withdraw the unstoppable verdict of
      // step 4. The pawn argument may be HEURISTIC_NO_SQUARE when only runners or flagged pawns
      // brought the loop here.
      f.m_ucKnightRatings[s] =
          static_cast<std::uint8_t>(RateWhiteKnightAgainstBlackPawns(N, s, pawn, f.m_Runners, f.m_Flagged));
      if (f.m_ucKnightRatings[s] != 0) f.bBlackPawnUnstoppable = false;
    }
  // Step 15: material to win, the promotion square's guard, blockers of
  // White's passers, trapped White figures and the routes.
  ComputeMaterialWinFacts(N, f);
  // The search for a sole guard is skipped once a forced material win is known, so this must
  // follow ComputeMaterialWinFacts.
  f.sqSoleGuardOfPromotion = f.bForcedMaterialWin ? HEURISTIC_NO_SQUARE : FindSoleBlackGuardOfPromotionSquare(N);
  CollectBlackPawnsBlockingWhitePassers(N, &f.m_Blockers);
  f.nTrappedWhiteFigures = CountTrappedWhiteFigures(N, nullptr);
  ComputeRouteFacts(N, f);
  // Steps 16 and 17.
  const bool hunt = f.m_cLoneQueenClass != 0 && !f.bPawnRun && !f.bPromotionNow && f.nBishopStepsToKingZone == 255;
  // During a hunt exactly one of the next two flags is set: a king route of 5 makes the hunt free,
  // a route of 4 makes it near. Outside a hunt this one is false and the other just repeats the
  // one-colour state. The route and bishop counts come from ComputeRouteFacts just before.
  f.bQueenHuntFree = hunt && f.nWhiteKingRoute >= 5;
  f.bOneColourOrQueenHuntNear = hunt ? f.nWhiteKingRoute < 5 : IsOneColourPlayActive(N);
  if (f.bQueenHuntFree)
    for (const std::uint8_t s : f.m_Blockers)
      if (CanWhiteTakePawnAtOnce(N, s)) f.bBlockerCapturable = true;
  // Step 18. White's safe win of a Black figure is the material
  // judgements' winning capture.
  f.bCanWinBlackFigure = !f.m_bOneColourPlay && HasWinningWhiteCapture(N);
  const std::uint8_t safe = FindSafePromotingWhitePawn(N);
  // Here 0 means none, unlike the other squares in these facts. It cannot be mistaken for a pawn,
  // since no White pawn stands on the first rank.
  f.sqSafePromotionPawn = safe < 64 ? safe : 0;
  // This is asked only in one-colour play, where the winning-capture test above is switched off.
  if (f.m_bOneColourPlay) f.bCanCaptureBlackFigure = CanWhiteCaptureAnyBlackFigure(N);
}
