/*
 * Judges one White candidate move by playing it on a child board, playing each Black reply below
 * it and counting the replies that escape a mate search of limited depth. EvaluateWhiteMove turns
 * its template arguments into compile-time switches and hands over to Run, which makes the move,
 * lists the replies, picks a depth D, and tests each reply first with a quick mate test and then,
 * if needed, with a deeper search. Replies that survive are classified into counters and flags of
 * the caller's TMoveEvaluation, and one or two survivors get a second look after the loop. Boards
 * live in reused child slots, so a reply's board is good just until the next reply is made. D is
 * shared state too: a survivor can lower it for the replies that follow.
 */
#include "heuristics/filter/evaluate_white_move.h"

#include <cstring>

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/global_register.h"
#include "board/global_register_answer.h"
#include "board/heuristics_entry_calls.h"
#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/men_on_board.h"
#include "board/pins_and_exposure.h"
#include "board/register_comparability.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/choice_material_predicates.h"
#include "heuristics/common/filter_context_inputs.h"
#include "heuristics/common/king_zone_attack_balance.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/move_evaluation_predicates.h"
#include "heuristics/filter/black_moves_allowing_mate.h"
#include "heuristics/filter/figures_not_to_unblock_after_reply.h"
#include "heuristics/filter/moved_figure_safety.h"
#include "heuristics/filter/reply_check_stand_ins.h"
#include "heuristics/filter/scorer_stand_ins.h"
#include "predicates/black_promotion_tests.h"
#include "predicates/capture_safety.h"
#include "predicates/line_repetition.h"
#include "predicates/move_evaluator_tests.h"
#include "predicates/promotion_chances.h"
#include "predicates/side_move_lists.h"
#include "predicates/stuck_white_figures.h"
#include "predicates/uncapturable_checks.h"
#include "problem/chess_problem.h"
#include "register/register_caller_protocol.h"
#include "search/find_mate.h"
#include "search/mate_in_one.h"
#include "search/mate_in_one_special_rules.h"
#include "search/mate_in_two.h"
#include "search/mate_in_two_by_checks.h"
#include "search/quicker_mate_depth.h"
#include "search/two_move_mate_searches.h"

namespace {

// A marker, not a number of plies: DeeperSearch turns it into DEEP_ROOT_PLIES. Being large, it
// passes tests such as D >= 4 and fails D < 5 and D < 7, so the depth extensions in Run leave it
// alone.
constexpr std::uint16_t DEPTH_DEEP_ROOT = 255;
constexpr std::uint16_t DEEP_ROOT_PLIES = 9;
constexpr int MAX_TEMPO_WALK = 9;

using board_geometry::IsEdgeSquare;
bool IsInnerSquare(int s) { return !IsEdgeSquare(s); }
using board_geometry::IsCorner;

// Figures here are queens, rooks, bishops and knights; king and pawns are left out, so thresholds
// such as "at most 2" speak of pieces besides the king.
int WhiteFigures(const TChessboard* b) {
  const std::uint8_t* fc = b->m_ucFigureCounts;
  return fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS];
}
int AllFigures(const TChessboard* b) {
  const std::uint8_t* fc = b->m_ucFigureCounts;
  return WhiteFigures(b) + fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS];
}

// The move that produced the board captured nothing and left no pawn on
// its square (a pass takes nothing).
bool ReachedReversibly(const TChessboard* b) {
  // A board without a parent has no known move behind it, so it counts as not reversible and ends
  // a tempo walk.
  if (b->m_pParent == nullptr) return false;
  const TMove move = b->m_LastMove;
  if ((b->m_ucSquares[move.m_ucTo] & 0x3F) == KIND_PAWN) return false;
  return move.IsNull() || b->m_pParent->m_ucSquares[move.m_ucTo] == EMPTY;
}

// The side to move is not compared here; TempoWalk settles that by looking at odd distances and at
// the parity of the plies left.
bool SameSquaresAndRights(const TChessboard* a, const TChessboard* b) {
  return std::memcmp(a->m_ucSquares, b->m_ucSquares, sizeof a->m_ucSquares) == 0 &&
         BlackCastlingRightsOfLine(a) == BlackCastlingRightsOfLine(b);
}

// Tempo walk from `start`: the boards 3, 5, 7 and 9 plies up compared with
// it along reversible moves. 0: the walk ended (an irreversible move, no
// board) or matched a board that gives nothing; a positive plies count: a
// match with the other side to move within the stipulation; 1 more than 9
// plies without a match (returned as -1 so that a match of 1 ply keeps its
// meaning). firstFree lets the first move be irreversible.
int TempoWalk(const TChessboard* start, bool firstFree, int stipulation) {
  const TChessboard* b = start;
  for (int up = 1; up <= MAX_TEMPO_WALK; ++up) {
    if (b->m_pParent == nullptr) return 0;
    // With firstFree the move that produced `start` escapes the test; each later step up must
    // still be reversible, since a capture or pawn move rules out an earlier equal position.
    if (!(firstFree && up == 1) && !ReachedReversibly(b)) return 0;
    b = b->m_pParent;
    // An odd number of plies up the other side is to move, so equal squares there mean a tempo was
    // won or lost. Even distances would be plain repetitions and are skipped, as is the board one
    // ply up.
    if (up < 3 || (up & 1) == 0 || !SameSquaresAndRights(start, b)) continue;
    const int plies = b->m_usPliesLeft;
    // Example: `start` has 10 plies left and the equal board three plies up has 13. The parity
    // differs, so with a stipulation of 15 the walk returns 13, but with a stipulation of 11 it
    // returns 0.
    const bool gives = ((plies ^ start->m_usPliesLeft) & 1) != 0 && plies <= stipulation && plies != 0;
    return gives ? plies : 0;
  }
  return -1;
}

int StipulationOf(const TChessboard* b) {
  const TSolveControl* control = SolveControlOf(b);
  // Without a solve control the limit is 255, so TempoWalk accepts a match of up to 255 plies.
  return control != nullptr ? control->m_nPlies : 255;
}

bool IsProblemQuickMode(const TChessboard* b) {
  const TSolveControl* control = SolveControlOf(b);
  return control != nullptr && control->m_bSafeMode == 0;
}

bool IsQuickerMateProbeRunning(const TChessboard* b) {
  const TProbeCounters& c = StateOf(b).m_Counters;
  return c.m_ucQuickerMateNesting != 0 && c.m_pQuickerMateRootBoard != nullptr;
}

// Some White pawn on the seventh rank of the board promotes safely: a push
// or a capture (left first) onto a square Black cannot take (asked with the
// pawn lifted), not held by a pin against the White king.
bool HasSafePromotingSeventhRankPawn(TChessboard* c) {
  for (int s = 48; s < 56; ++s) {
    if (c->m_ucSquares[s] != WHITE_PAWN) continue;
    const int f = FileOf(s);
    int targets[3];
    int n = 0;
    {
      // The pawn is lifted just for the capture questions, so that it does not block Black's lines
      // through its square. The block ends before the pin rule is asked, because that question is
      // about the pawn standing on s. For s = 52 the candidates are 60, 59 and 61.
      TCountedFigureLift lift(c, s);
      const auto safe = [&](int target) { return !CanBlackCaptureOnSquare(c, FileOf(target), 7); };
      if (c->m_ucSquares[s + 8] == EMPTY && safe(s + 8)) targets[n++] = s + 8;
      if (f > 0 && IsBlack(c->m_ucSquares[s + 7]) && safe(s + 7)) targets[n++] = s + 7;
      if (f < 7 && IsBlack(c->m_ucSquares[s + 9]) && safe(s + 9)) targets[n++] = s + 9;
    }
    for (int i = 0; i < n; ++i)
      if (PinRuleAllowsWhiteMove(c, s, targets[i])) return true;
  }
  return false;
}

// The promotion square p of the White pawn on t, seen from the Black king:
// on a line with it and nothing between (t emptied for the walk).
bool IsPromotionSquareOnOpenLineToKing(TChessboard* c, int t, int p) {
  const int k = c->BlackKingSquare();
  const int df = FileOf(k) - FileOf(p), dr = RankOf(k) - RankOf(p);
  if (!(df == 0 || dr == 0 || std::abs(df) == std::abs(dr))) return false;
  // The pawn stands directly below p and would block the file to a king further down, although it
  // will have left t once it promotes.
  const TSquareLift lift(c, t);
  // The signs give one step from p towards the king. With p on file 7, rank 7 and the king on file
  // 4, rank 4 the step is -1, -1, and the squares 6,6 and 5,5 must be empty. The alignment test
  // above guarantees that the walk reaches the king.
  const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
  for (int f = FileOf(p) + sf, r = RankOf(p) + sr; SquareAt(f, r) != k; f += sf, r += sr)
    if (c->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  return true;
}

// Whether the White pawn on s (the filter's pawn, on the seventh rank) can
// promote at once by a capture after the reply: in check only by taking a
// single checker there; the capture square safe from Black with the pawn
// lifted, and the capture not held by a pin.
bool CanPawnPromoteByCaptureAtOnce(TChessboard* r, int s) {
  const int f = FileOf(s);
  const int checker = r->m_cWhiteKingChecker;
  for (const int df : {-1, 1}) {
    if (f + df < 0 || f + df > 7) continue;
    const int target = s + 8 + df;
    // A double check has no single square to match, so it rejects both captures.
    if (checker != CHECKER_NONE && checker != target) continue;
    if (!IsBlack(r->m_ucSquares[target])) continue;
    bool safe;
    {
      TCountedFigureLift lift(r, s);
      safe = !CanBlackCaptureOnSquare(r, FileOf(target), 7);
    }
    if (safe && PinRuleAllowsWhiteMove(r, s, target)) return true;
  }
  return false;
}

// SweepingRook selects the search functions, SecondPass makes the count of free-piece replies
// complete instead of stopping at one, and RootMoves widens the long-line depth rule and leaves
// out the uncapturable-checker test. One object serves one candidate: its counters and the depth D
// are not reset between runs.
template <bool SweepingRook, bool SecondPass, bool RootMoves>
class TEvaluation {
 public:
  TEvaluation(TChessboard* node, TMoveEvaluation& e, bool quick, bool pinCount, bool inCheck)
      : N(node), E(e), m_bQuick(quick), m_bPinCount(pinCount), m_bInCheck(inCheck) {}

  std::int16_t Run();

 private:
  bool PrepareBeforeReplies();
  std::uint16_t ChooseDepth();
  bool QuickTest(TChessboard* r, int d);
  bool DeeperSearch(TChessboard* r, int d);
  bool SearchNode(TChessboard* r, int d, bool surround);
  void CountSurvivor(TChessboard* r, int index, TMove reply);
  void LookForRegisterMate(TChessboard* r);
  std::int16_t AfterLoop(std::int16_t result);
  void ReviewSingleSurvivor();
  std::int16_t ReviewTwoSurvivors(std::int16_t result);
  void LookForPawnZugzwang();
  TChessboard* MakeReply(TMove reply, std::uint8_t* made);

  TChessboard* N;
  TMoveEvaluation& E;
  bool m_bQuick, m_bPinCount, m_bInCheck;
  TChessboard* C = nullptr;
  TChessProblem* m_pProblem = nullptr;
  bool m_bAfterCapture = false, m_bSweeping = false, m_bFewPieces = false, m_bPromotion = false;
  // 0 means no tempo gain; a walk without a match is stored as 1, and a match as the plies of the
  // board it met. The depth extension in Run asks just whether it is zero.
  int m_iTempo = 0;
  bool m_bPreviousTempo = false;
  TMove m_Replies[MAX_MOVES];
  int m_iReplyCount = 0;
  std::uint16_t D = 3;
  // -1 means not counted yet. The count is costly and the same for all replies to the candidate,
  // so Run takes it at most once.
  int m_iLazyCount = -1;
  // Indexes into m_Replies for the first two survivors; later ones are counted but not kept, which
  // is enough for ReviewTwoSurvivors.
  std::uint8_t m_ucSurvivors[2] = {0, 0};
  int m_iSurvivorCount = 0;
  int m_iLastSurvivor = 255;
  bool m_bNoCaptureOfMovedMan = true, m_bNoSurvivor = true;
  // Squares from which blocked Black pawns made surviving replies; they are gathered while D is
  // DEPTH_DEEP_ROOT and published by LookForPawnZugzwang.
  TShortSquareList m_Zugzwang{};
};

// Each call writes into the same child slot of C, so the board returned by an earlier call is
// overwritten. A missing slot is reported as a refused move, which lets callers decide by `made`
// alone before they touch the pointer.
template <bool SweepingRook, bool SecondPass, bool RootMoves>
TChessboard* TEvaluation<SweepingRook, SecondPass, RootMoves>::MakeReply(TMove reply, std::uint8_t* made) {
  TChessboard* r = CopyIntoChildSlot(C);
  if (r == nullptr) {
    *made = MAKE_MOVE_REFUSED;
    return nullptr;
  }
  *made = MakeBlackMove(r, reply, false);
  return r;
}

template <bool SweepingRook, bool SecondPass, bool RootMoves>
bool TEvaluation<SweepingRook, SecondPass, RootMoves>::PrepareBeforeReplies() {
  const TMove move = E.m_Move;
  m_pProblem = ProblemOf(N);
  // Step 1: the node's flags, and the child.
  const TMove last = N->m_LastMove;
  m_bAfterCapture = N->m_pParent != nullptr && !last.IsNull() && N->m_pParent->m_ucSquares[last.m_ucTo] != EMPTY;
  m_bSweeping = (N->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) != 0;
  const int figures = WhiteFigures(N);
  // Three figures still count as few when one of them is out of play: with one blocked and no
  // Black pawn about to promote, 3 - 1 - 0 = 2 passes, while three free figures give 3 and fail.
  m_bFewPieces = figures <= 2 || (figures == 3 && 3 - CountBlockedWhiteFigures(N) - IsBlackPawnAboutToPromote(N) <= 2);
  C = CopyIntoChildSlot(N);
  if (C == nullptr) return false;
  E.m_pBoard = C;
  // Step 2: the candidate.
  TMove made = move;
  // The move is made from the local copy, so E.m_Move keeps the candidate as the caller gave it. A
  // pass is refused while White is in check, and any refusal makes Run answer EVALUATION_ILLEGAL.
  if (move.IsNull() ? !MakeWhiteNullMoveUnlessInCheck(C) : MakeWhiteMove(C, made) == MAKE_MOVE_REFUSED) return false;
  // Step 3: the check.
  const int checker = C->m_cBlackKingChecker;
  E.m_bCheck = checker != CHECKER_NONE;
  // The check comes from another man than the one that moved, or from two at once.
  E.m_bIndirectCheck = E.m_bCheck && (checker == CHECKER_DOUBLE || checker != move.m_ucTo);
  if (m_bPinCount) {
    TShortSquareList pinned{};
    CollectPinnedWhitePieces(C, &pinned);
    E.m_nPinnedWhiteFigures = pinned.m_ucCount;
  }
  return true;
}

// The first rule that fits decides, so the promotion and capture rules come before the quick flag
// and can deepen even a quick evaluation. It reads m_iReplyCount and m_bPromotion, which Run must
// have set before. The results may exceed a reply's plies; DeeperSearch and SearchNode cut them
// down.
template <bool SweepingRook, bool SecondPass, bool RootMoves>
std::uint16_t TEvaluation<SweepingRook, SecondPass, RootMoves>::ChooseDepth() {
  const TMove move = E.m_Move;
  const int t = C->m_LastMove.m_ucTo;
  const int to = move.m_ucTo;
  // Step 9: a promotion with check coming.
  if (C->m_ucSquares[t] == WHITE_PAWN && t >= 48 && C->m_ucSquares[t + 8] == EMPTY &&
      !CanBlackCaptureOnSquare(C, FileOf(t), RankOf(t))) {
    // The depth follows the plies left on C up to a ceiling of 7: 6 plies left give 5, 12 give 7.
    // The attack questions treat t as empty because the pawn will have left it, and a king next to
    // p makes a White guard of p necessary.
    const int p = t + 8;
    const bool kingNext = KingDistance(C->BlackKingSquare(), p) == 1;
    if (!IsSquareAttackedByBlackVacating(C, FileOf(p), RankOf(p), t) &&
        (!kingNext || IsSquareAttackedByWhiteVacating(C, FileOf(p), RankOf(p), t)) &&
        IsPromotionSquareOnOpenLineToKing(C, t, p))
      return static_cast<std::uint16_t>(std::min(C->m_usPliesLeft - 1, 7));
  }
  // Step 10: captures.
  const TFigureCode taken = move.IsNull() ? EMPTY : N->m_ucSquares[to];
  // This is a bit test, so each Black kind whose code contains the rook bit passes, not just an
  // exact match.
  if (C->m_ucFigureCounts[FC_WHITE_QUEENS] >= 4 && IsBlack(taken) && (taken & KIND_ROOK) != 0)
    return static_cast<std::uint16_t>(std::min(C->m_usPliesLeft - 1, 7));
  if (IsBlack(taken) && KindOf(taken) >= KIND_BISHOP && KingDistance(N->WhiteKingSquare(), N->BlackKingSquare()) == 2 &&
      WhiteFigures(N) <= 2 && filter_inputs::BlockedTargetCount(N) != 0 && IsKeptBlockedFigureTargetListed(N, to) &&
      !CanBlackCaptureOnSquare(C, FileOf(to), RankOf(to)))
    return 7;
  // Step 11: the base rules.
  const std::uint16_t p = N->m_usPliesLeft;
  const bool longLine = p >= 62 || (RootMoves && AllFigures(N) >= 11 && p >= 13);
  // Depth 1 means that QuickTest alone decides, since Run calls the deeper search for d > 1. A
  // pawn that can promote safely gets 3.
  if (m_bQuick) return m_bPromotion ? 3 : 1;
  if (longLine) return m_bAfterCapture ? 7 : 5;
  if (p == N->m_usRootPlies) {
    // The limit of ten replies refers to legal ones, because Run has already dropped the illegal
    // replies at the root. The two-rook rule below is reached at such a root when Black is in
    // check or has more than ten replies.
    if (N->m_usRootPlies >= 21 && C->m_cBlackKingChecker == CHECKER_NONE && m_iReplyCount <= 10) return DEPTH_DEEP_ROOT;
    const std::uint8_t* fc = N->m_ucFigureCounts;
    if (N->m_usRootPlies >= 23 && KingDistance(N->WhiteKingSquare(), N->BlackKingSquare()) == 2 &&
        fc[FC_WHITE_QUEENS] + fc[FC_BLACK_QUEENS] == 0 && fc[FC_WHITE_ROOKS] >= 2 &&
        CountWhiteHeavyPiecesOnKingLines(N) >= 2)
      return 7;
  }
  return 3;
}

template <bool SweepingRook, bool SecondPass, bool RootMoves>
bool TEvaluation<SweepingRook, SecondPass, RootMoves>::QuickTest(TChessboard* r, int d) {
  // Plies already played below the root. With depth 1 the test by checks is used near the root:
  // root 21 and 19 left give 2, which is below 3. At root 31 with 27 left the distance is 4, which
  // still passes because more than 22 plies remain.
  const int below = N->m_usRootPlies - N->m_usPliesLeft;
  const TMove last = C->m_LastMove;
  // A difference of 16 is two ranks, as from 12 to 28. The pawn test is needed because a rook or
  // queen can cover the same distance.
  const bool doubleStep = last.m_ucTo - last.m_ucFrom == 16 && C->m_ucSquares[last.m_ucTo] == WHITE_PAWN;
  const bool useA =
      doubleStep || (d == 1 && (below < 3 || (N->m_usPliesLeft > 22 && (below < 5 || IsForcedMateLevelAboveThree(N)))));
  if constexpr (SweepingRook) {
    // Both tests are the mate in one that records its mating move (the
    // rook-lift count reads it); it answers as IsWhiteMateInOne does.
    return useA ? FindMateInOneMoveSpecialRules<true>(r) : FindMateInOneMoveSpecialRules<true>(r);
  } else {
    // A mate in two by checks is no answer when only one ply is left.
    if (useA && r->m_usPliesLeft >= 3) return IsWhiteMateInTwoByChecks(r);
    return IsWhiteMateInOne(r);
  }
}

template <bool SweepingRook, bool SecondPass, bool RootMoves>
bool TEvaluation<SweepingRook, SecondPass, RootMoves>::SearchNode(TChessboard* r, int d, bool surround) {
  // A copy of R with d plies in R's own child slot, linked to C, stands in
  // for R (R itself when it has d plies already). d never exceeds R's
  // plies: the copy's children would land on the slots of the line above.
  d = std::min<int>(d, r->m_usPliesLeft);
  TChessboard* s = r;
  // The copy takes C as its parent, so it stands in the line exactly where r stood. The ply entry
  // must move along with the new count: for r with 13 plies and d = 7, words[7] receives
  // words[13].
  if (d != r->m_usPliesLeft) {
    s = ChildSlotOf(r);
    *s = *r;
    s->m_pParent = C;
    s->m_usPliesLeft = static_cast<std::uint16_t>(d);
    std::uint16_t* words = StateOf(r).m_Line.m_usPlyMaxValues;
    words[d] = words[r->m_usPliesLeft];
  }
  const std::uint32_t word = s->m_uiSpecialHeuristics;
  const std::int32_t key = s->m_iHeuristicsKey;
  // The key is computed from the board after the bit is set, so the order of these two lines
  // matters. Both values are put back after the search, because s may be r itself, which
  // CountSurvivor goes on reading.
  if (surround && !(word & SH_ASSERTBLACKKINGSURROUNDED)) {
    s->m_uiSpecialHeuristics = word | SH_ASSERTBLACKKINGSURROUNDED;
    s->m_iHeuristicsKey = ComputeHeuristicsKey(s);
  }
  TNodeResult result;
  if constexpr (SweepingRook)
    result = FindMateWithoutRegisterProbes(s, true);
  else
    result = FindMate(s, true);
  s->m_uiSpecialHeuristics = word;
  s->m_iHeuristicsKey = key;
  return result == TNodeResult::Mate || IsMate(result);
}

template <bool SweepingRook, bool SecondPass, bool RootMoves>
bool TEvaluation<SweepingRook, SecondPass, RootMoves>::DeeperSearch(TChessboard* r, int d) {
  // One ply left allows just a mate in one. Three plies are a White move, a reply and the mating
  // move, so the mate-in-two searches answer without the general search. A reply with more plies
  // is cut to 3 in a copy and keeps its own count.
  if (d == 3 || r->m_usPliesLeft <= 3) {
    if (r->m_usPliesLeft == 1) return IsWhiteMateInOne(r);
    TChessboard* s = r;
    if (r->m_usPliesLeft > 3) {
      s = ChildSlotOf(r);
      *s = *r;
      s->m_pParent = C;
      s->m_usPliesLeft = 3;
    }
    if constexpr (SweepingRook)
      return IsWhiteMateInTwoFullWidth(s);
    else
      return IsWhiteMateInTwo(s);
  }
  if (d == DEPTH_DEEP_ROOT) {
    // Few flights: the search keeps the Black king surrounded.
    const int king = N->BlackKingSquare();
    std::uint8_t flights;
    {
      // With the king lifted it does not shield the squares behind it from White's line pieces, so
      // those are not mistaken for flights. The inner block puts it back before the search starts.
      const TSquareLift lift(N, king);
      flights = CountBlackKingFlightSquares(N);
    }
    return SearchNode(r, DEEP_ROOT_PLIES, flights < 2 && WhiteFigures(N) > 1);
  }
  return SearchNode(r, d, false);
}

template <bool SweepingRook, bool SecondPass, bool RootMoves>
void TEvaluation<SweepingRook, SecondPass, RootMoves>::LookForRegisterMate(TChessboard* r) {
  // Step 19: a mate the register knows further on.
  if (N->m_usPliesLeft >= N->m_usRootPlies || IsPositionAnalysis(N) || r->m_usRootPlies < 10) return;
  // With fewer than three plies left the register is asked just inside a quicker-mate probe.
  // Position analyses have left already; Run looks them up itself before searching the reply.
  if (r->m_usPliesLeft < 3 && !IsQuickerMateProbeRunning(r)) return;
  TAggregatedTemporaryChessboardRegister* reg = m_pProblem != nullptr ? FindTemporaryRegister(m_pProblem) : nullptr;
  if (reg == nullptr || !IsRegisterComparable(r)) return;
  std::int16_t m;
  {
    TOneColourMarker marker(r);
    m = reg->GetShortestKnownMate(r->m_usPliesLeft, r, 0, 0);
  }
  // The mate must be longer than 3 plies and fit both the reply and the node: with 9 plies left on
  // r and 10 on N, m = 7 sets the flag, while m = 3 or m = 11 does not.
  if (m > 3 && m <= r->m_usPliesLeft && m <= N->m_usPliesLeft) E.m_bRegisterMateKnown = 1;
}

template <bool SweepingRook, bool SecondPass, bool RootMoves>
void TEvaluation<SweepingRook, SecondPass, RootMoves>::CountSurvivor(TChessboard* r, int index, TMove reply) {
  const int f = reply.m_ucFrom, t = reply.m_ucTo;
  const int to = E.m_Move.m_ucTo;
  const int king = N->BlackKingSquare();
  // Step 10: the first survivor, captures of the moved man, promotions.
  m_bNoSurvivor = false;
  m_iLastSurvivor = index;
  if (t == to) {
    m_bNoCaptureOfMovedMan = false;
    ++E.m_nCapturesOfMovedMan;
    // A king captures from one square away, so a greater distance shows that another man took. Run
    // raises this counter for mated replies as well, so it can exceed m_nCapturesOfMovedMan.
    if (KingDistance(t, king) > 1) ++E.m_nCapturesOfMovedManAwayFromKing;
  }
  if (reply.PromotionKind() != 0) {
    ++E.m_nPromotionReplies;
    // The new piece counts as safe if White does not attack it or if Black guards its square.
    if (!IsSquareAttackedByWhite(r, FileOf(t), RankOf(t)) || IsSquareAttackedByBlack(r, FileOf(t), RankOf(t)))
      ++E.m_nSafePromotionReplies;
  }
  // Step 11: the count and the king-zone balance.
  if (m_iSurvivorCount < 2) m_ucSurvivors[m_iSurvivorCount] = static_cast<std::uint8_t>(index);
  ++m_iSurvivorCount;
  E.m_LastSurvivingReply = reply;
  const std::int16_t balance = KingZoneAttackBalance(r);
  if (balance < E.m_shMinKingZoneBalance) E.m_shMinKingZoneBalance = balance;
  if (t == to && balance < E.m_shMinKingZoneBalanceAfterCapture) E.m_shMinKingZoneBalanceAfterCapture = balance;
  // Step 12: the pawn-zugzwang pattern wants blocked pawn replies only.
  if (D == DEPTH_DEEP_ROOT) {
    if (IsBlackPawnPathBlocked(r, t, true)) {
      m_Zugzwang.Add(static_cast<std::uint8_t>(f));
    } else {
      // The first survivor that is not a blocked pawn reply ends the zugzwang idea: the remaining
      // replies are searched with depth 3, and LookForPawnZugzwang sees the changed D and does
      // nothing.
      D = 3;
      BoundEvaluationProbes(StateOf(N).m_HeuristicLine.m_EvaluationProbes, 3);
    }
  }
  // Step 13: the kind of the moved man.
  const TFigureCode moved = r->m_ucSquares[t];
  const std::uint32_t word = N->m_uiSpecialHeuristics;
  // The man is read from the board after the reply, so a promoted pawn is handled below as the
  // piece it became.
  if (IsBlackPawnCode(moved)) {
    ++E.m_nPawnReplies;
    if ((word & SH_DONTLETFIGUREUNBLOCK) && IsSquareAttackedByUnpinnedKeptBlockedFigure(N, f))
      ++E.m_nPawnRepliesNearBlockedFigures;
  } else if (moved == BLACK_KING) {
    ++E.m_nKingReplies;
    // Leaving a corner is not counted, since two of the three squares next to a corner lie on the
    // edge anyway: from 0 the king reaches 1, 8 and 9.
    if (IsEdgeSquare(t) && !IsCorner(f)) ++E.m_nKingToEdgeReplies;
  } else {
    if ((word & SH_SWEEPINGWHITEROOK) && RankOf(t) == 0 && !IsBlackPawnCode(N->m_ucSquares[f])) {
      // Looks for a Black figure that stepped onto the first rank where the rook can take it for
      // nothing. The scan keeps the White rook on the lowest square.
      int rook = NO_SQUARE;
      for (int s = 0; s < 64 && rook == NO_SQUARE; ++s)
        if (r->m_ucSquares[s] == WHITE_ROOK) rook = s;
      bool open = rook != NO_SQUARE && RankOf(rook) == 0 && PinRuleAllowsWhiteMove(r, rook, t);
      // Just the squares strictly between the two must be empty: for a rook on 0 and a figure on 5
      // these are 1 to 4.
      for (int s = std::min(rook, t) + 1; open && s < std::max(rook, t); ++s) open = r->m_ucSquares[s] == EMPTY;
      std::uint8_t guard;
      if (open && !FindUnpinnedBlackAttackerVacating(r, FileOf(t), RankOf(t), &guard, rook)) {
        // The Black king must not be able to retake either: it is too far away, or White covers t
        // once the rook has left its square.
        const int distance = KingDistance(r->BlackKingSquare(), t);
        if (distance > 1 || (distance == 1 && IsSquareAttackedByWhiteVacating(r, FileOf(t), RankOf(t), rook)))
          ++E.m_nFirstRankHangingReplies;
      }
    }
    // In the first pass one such reply is enough, so the count stops at 1 and saves the attack
    // tests; the second pass needs the true number.
    if (SecondPass || E.m_nFreePieceReplies == 0) {
      const int value = FigureValueByType[KindOf(C->m_ucSquares[t])];
      if (value > 1 ||
          (!IsSquareCoveredByWhitePawn(r, FileOf(t), RankOf(t)) &&
           (!IsSquareAttackedByWhite(r, FileOf(t), RankOf(t)) || IsSquareAttackedByBlack(r, FileOf(t), RankOf(t)))))
        ++E.m_nFreePieceReplies;
    }
  }
  // Step 14: a kept-blocked figure that got away.
  if (word & SH_DONTLETFIGUREUNBLOCK) {
    const std::uint8_t entry = FindKeptBlockedSquareIndex(C, f);
    if (entry != NO_SQUARE) {
      const std::uint8_t target = filter_inputs::KeptBlockedPairedTarget(N, entry);
      // With the switch on, a figure one step from its paired target still counts as blocked. For
      // target 20 and a move to 29 the distance is 1, so it has not got away; with the switch off
      // it has, because 29 is not 20.
      const bool away = filter_inputs::IsUnblockSwitchOn(N) ? target > 63 || KingDistance(t, target) > 1 : t != target;
      if (away && !CanWhiteCaptureOnSquare(r, FileOf(t), RankOf(t))) ++E.m_nUnblockedFigureReplies;
    }
  }
  // Step 15: the queen's check met by a defended minor piece off the edge.
  const int checker = C->m_cBlackKingChecker;
  // The range test comes first because the checker can hold codes that are not squares and must
  // not index the board. The flag is sticky, so later replies skip the costly questions once it is
  // set.
  if (checker >= 0 && checker < 64 && C->m_ucSquares[checker] == WHITE_QUEEN && m_bFewPieces &&
      !E.m_bQueenCheckParried && t != checker && r->m_ucSquares[t] != BLACK_QUEEN &&
      DoesFigureAttackSquare(r, checker, t) && !CanBlackCaptureOnSquare(C, FileOf(checker), RankOf(checker))) {
    std::uint8_t defender;
    TAttackerList white;
    // The interposed man is held by an unpinned defender, or by the king next to it if White has
    // at most one attacker there; a second attacker would keep the king from retaking.
    const bool held = FindUnpinnedBlackAttacker(r, FileOf(t), RankOf(t), &defender) ||
                      (KingDistance(t, r->BlackKingSquare()) == 1 &&
                       ListWhiteAttackersForExchange(C, FileOf(t), RankOf(t), white) <= 1);
    if (held && !CanFigureGiveUncapturableCheck(r, checker) && !CanPieceCaptureBlackPiece(r, checker) &&
        HasBlackMinorPieceLeftEdge(r))
      E.m_bQueenCheckParried = 1;
  }
  // Step 16: checks of the White king.
  if (r->m_cWhiteKingChecker != CHECKER_NONE) {
    E.m_bCheckReply = 1;
    if (!IsBlackPawnCode(moved)) {
      E.m_bCheckByFigure = 1;
      // Asked just when the caller reported White in check at the node. Once one checker cannot be
      // taken for free the flag stays set.
      if (!RootMoves && m_bInCheck && !E.m_bUncapturableChecker)
        E.m_bUncapturableChecker = IsLastMovedFigureCapturableForFree(r) ? 0 : 1;
    }
  }
  // Step 17: a White piece taken.
  const TFigureCode lost = C->m_ucSquares[t];
  if (IsWhite(lost) && KindOf(lost) >= KIND_BISHOP) ++E.m_nPieceCaptureReplies;
  // Step 18: the pawn the filter singled out.
  const int s = E.m_cPawnSquare;
  // A value of 64 or more means no pawn was singled out, and a move by that pawn itself leaves its
  // old square without meaning.
  if (s < 64 && E.m_Move.m_ucFrom != s) {
    if (t == s) {
      E.m_bPawnTaken = 1;
    } else if (!E.m_bPawnStopped && moved == BLACK_KING && s + 8 < 64 && KingDistance(t, s + 8) <= 1 &&
               !IsSquareAttackedByWhite(r, FileOf(s + 8), RankOf(s + 8))) {
      // A king beside the square ahead stops the pawn if White does not guard that square: pawn
      // 44, square ahead 52, king on 53. A pawn on the seventh rank escapes this if it can promote
      // by a capture at once.
      if (s < 48 || !CanPawnPromoteByCaptureAtOnce(r, s)) E.m_bPawnStopped = 1;
    }
  }
  LookForRegisterMate(r);
}

template <bool SweepingRook, bool SecondPass, bool RootMoves>
void TEvaluation<SweepingRook, SecondPass, RootMoves>::ReviewSingleSurvivor() {
  const TMove r = m_Replies[m_iLastSurvivor];
  const int to = r.m_ucTo;
  // Step 21a: the reply wins a figure back.
  const TFigureCode taken = C->m_ucSquares[to];
  // Clearing m_bNoCaptureOfMovedMan here matters for AfterLoop, which would otherwise drop the
  // hanging flag when no heavy piece hangs on C.
  if (!r.IsNull() && taken != EMPTY && FigureRankByType[KindOf(taken)] >= 2) {
    m_bNoCaptureOfMovedMan = false;
    // Two captures are not held against the move: one on a square a White pawn covers after a
    // promotion, and one by the king onto an edge square where the step costs Black value.
    if ((E.m_Move.PromotionKind() == 0 || !IsSquareCoveredByWhitePawn(C, FileOf(to), RankOf(to))) &&
        (IsInnerSquare(to) || N->m_ucSquares[r.m_ucFrom] != BLACK_KING ||
         ValueLostByBlackKingStepToEdge(C, FileOf(to), RankOf(to)) == 0))
      E.m_bHangingMan = 1;
  }
  // Step 21b, the result 32 for a recorded transposition, never applies:
  // nothing records transpositions, so their set is always empty.
  // Step 21c: a blocked Black pawn freed by White's quiet move.
  const TMove move = E.m_Move;
  if (!move.IsNull() && N->m_ucSquares[move.m_ucTo] != EMPTY) {
    E.m_bFreesBlockedPawn = 0;
    return;
  }
  std::uint8_t made;
  // The reply is made again because the slot may hold a later reply by now. If it turns out
  // doubtful, the pawn is taken as freed.
  TChessboard* reply = MakeReply(r, &made);
  if (made == MAKE_MOVE_DOUBTFUL)
    E.m_bFreesBlockedPawn = 1;
  else if (made == MAKE_MOVE_MADE)
    E.m_bFreesBlockedPawn = HasWhiteMoveUnblockedBlackPawn(reply) ? 1 : 0;
}

template <bool SweepingRook, bool SecondPass, bool RootMoves>
std::int16_t TEvaluation<SweepingRook, SecondPass, RootMoves>::ReviewTwoSurvivors(std::int16_t result) {
  // Step 22a: the quick flag made most replies a quick test; two survivors
  // deserve the full look.
  if (m_bQuick) {
    const TMoveEvaluation kept = E;
    PrepareMoveEvaluation(E, kept.m_Move);
    // The caller's inputs stay: the re-run reads them again.
    E.m_bPreAnalysis = kept.m_bPreAnalysis;
    E.m_cPawnSquare = kept.m_cPawnSquare;
    E.m_shNodeKingZoneBalance = kept.m_shNodeKingZoneBalance;
    constexpr TEvaluationNode kNode = SweepingRook ? TEvaluationNode::SweepingRook : TEvaluationNode::Plain;
    constexpr TEvaluationMoves kMoves = RootMoves ? TEvaluationMoves::Root : TEvaluationMoves::Node;
    // The quick flag is off in the second run, so it cannot come back into this branch. Its result
    // has been through its own AfterLoop and is returned as it stands.
    return EvaluateWhiteMove<kNode, TEvaluationPass::First, kMoves>(N, E, false, m_bPinCount, m_bInCheck);
  }
  // Step 22b: many men near the Black king.
  if (!(N->m_usStateFlags & SF_ROOT_UNFILTERED) || (N->m_usNodeFlags & NF_DEPTH_VARIANT) || MenByFigureCounts(N) < 12)
    return result;
  int around = 0;
  const int ck = C->BlackKingSquare();
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr)
      if ((df != 0 || dr != 0) && OnBoard(FileOf(ck) + df, RankOf(ck) + dr) &&
          IsBlack(C->m_ucSquares[SquareAt(FileOf(ck) + df, RankOf(ck) + dr)]))
        ++around;
  if (around < 2) return result;
  const TMove r0 = m_Replies[m_ucSurvivors[0]], r1 = m_Replies[m_ucSurvivors[1]];
  const auto takesPiece = [&](TMove r) {
    const TFigureCode c = C->m_ucSquares[r.m_ucTo];
    return IsWhite(c) && KindOf(c) >= KIND_BISHOP;
  };
  if (takesPiece(r0) || takesPiece(r1)) {
    if (WhiteFigures(N) - CountTrappedWhiteFigures(N) - IsBlackPawnAboutToPromote(N) >= 3) return result;
    // The limit is in plies and the search wants moves: 15 / 2 + 1 = 8 moves with more than 29
    // plies left, otherwise 11 / 2 + 1 = 6.
    const int limit = N->m_usPliesLeft > 29 ? 15 : 11;
    for (const TMove r : {r0, r1}) {
      if (!takesPiece(r)) continue;
      std::uint8_t made;
      TChessboard* reply = MakeReply(r, &made);
      if (made != MAKE_MOVE_MADE || !FindForcedMateAfterReply(reply, limit / 2 + 1)) continue;
      if (N->m_usPliesLeft == N->m_usRootPlies && m_pProblem != nullptr)
        KeepPositionForRestore(m_pProblem, reply->m_ucSquares, static_cast<std::uint16_t>(limit));
      // A capture that still runs into a mate is no survivor after all, so the result and the
      // counters it raised in CountSurvivor are taken back, with guards against going below zero.
      // If both captures fail this way the result is 0.
      --result;
      // One survivor is left, and it must be the other reply if the recorded one has just been
      // struck out.
      if (result == 1 && MovesEqual(E.m_LastSurvivingReply, r)) E.m_LastSurvivingReply = MovesEqual(r, r0) ? r1 : r0;
      if (E.m_nPieceCaptureReplies > 0) --E.m_nPieceCaptureReplies;
      const TFigureCode moved = C->m_ucSquares[r.m_ucFrom];
      if (IsBlackPawnCode(moved)) {
        if (E.m_nPawnReplies > 0) --E.m_nPawnReplies;
        if ((N->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) &&
            IsSquareAttackedByUnpinnedKeptBlockedFigure(N, r.m_ucFrom) && E.m_nPawnRepliesNearBlockedFigures > 0)
          --E.m_nPawnRepliesNearBlockedFigures;
      } else if (moved == BLACK_KING) {
        if (E.m_nKingReplies > 0) --E.m_nKingReplies;
        if (IsEdgeSquare(r.m_ucTo) && !IsCorner(r.m_ucFrom) && E.m_nKingToEdgeReplies > 0) --E.m_nKingToEdgeReplies;
      }
    }
    return result;
  }
  if (r0.m_ucFrom != r1.m_ucFrom || r0.m_ucFrom != ck || (N->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK))
    return result;
  const std::uint8_t a = CountFiguresNotToUnblockAfterBlackMove(C, r0);
  const std::uint8_t b = CountFiguresNotToUnblockAfterBlackMove(C, r1);
  if (a == 0 && b == 0) return result;
  // The king move with the smaller count is followed up, and a tie takes the first: a = 2 and b =
  // 1 choose r1. The flag then asks whether checks after that move also reach the other move's
  // square.
  const TMove chosen = b < a ? r1 : r0;
  const TMove other = b < a ? r0 : r1;
  std::uint8_t made;
  TChessboard* reply = MakeReply(chosen, &made);
  if (made == MAKE_MOVE_MADE && FollowUncapturableChecks(reply, other.m_ucTo)) E.m_bKingShuttleCovered = 1;
  return result;
}

template <bool SweepingRook, bool SecondPass, bool RootMoves>
void TEvaluation<SweepingRook, SecondPass, RootMoves>::LookForPawnZugzwang() {
  // Step 25: only blocked Black pawns move, those next to the Black king
  // into a mate in one, and some other man is free to move.
  if (D != DEPTH_DEEP_ROOT || E.m_bHangingMan || C->m_cBlackKingChecker != CHECKER_NONE) return;
  const int to = E.m_Move.m_ucTo;
  if (CanBlackMoveToSquareSafely(C, FileOf(to), RankOf(to)) || TestMateInOneAfterBlackPass(C)) return;
  // The list may be shortened in place, so the indexes stored in m_ucSurvivors and m_iLastSurvivor
  // must not be used after this point.
  const int n = DropIllegalBlackMoves(C, m_Replies, static_cast<std::uint8_t>(m_iReplyCount));
  const int king = C->BlackKingSquare();
  bool freeMan = false;
  for (int i = 0; i < n; ++i) {
    const TMove m = m_Replies[i];
    const TFigureCode man = C->m_ucSquares[m.m_ucFrom];
    if (IsBlackPawnCode(man)) {
      if (KingDistance(m.m_ucFrom, king) != 1 && KingDistance(m.m_ucTo, king) != 1) continue;
      std::uint8_t made;
      TChessboard* reply = MakeReply(m, &made);
      // One pawn move near the king without an immediate mate, or one that cannot be judged,
      // disproves the pattern.
      if (made == MAKE_MOVE_DOUBTFUL || (made == MAKE_MOVE_MADE && !IsWhiteMateInOne(reply))) return;
      continue;
    }
    if (!freeMan) freeMan = man == BLACK_KING || !IsBlackFigureBoxedIn(C, m.m_ucFrom, true, true);
  }
  if (!freeMan) return;
  E.m_bPawnZugzwang = 1;
  // The list grows while it is walked, so a column of pawns is followed upwards: from 35, Black
  // pawns on 43 and 51 are added one after the other.
  for (int i = 0; i < m_Zugzwang.m_ucCount; ++i) {
    const int above = m_Zugzwang.m_ucSquares[i] + 8;
    if (above < 64 && IsBlackPawnCode(C->m_ucSquares[above])) m_Zugzwang.Add(static_cast<std::uint8_t>(above));
  }
  E.m_PawnZugzwangSquares = m_Zugzwang;
}

template <bool SweepingRook, bool SecondPass, bool RootMoves>
std::int16_t TEvaluation<SweepingRook, SecondPass, RootMoves>::AfterLoop(std::int16_t result) {
  // Step 20: mate.
  if ((m_iReplyCount == 0 || E.m_nLegalReplies == 0) && C->m_cBlackKingChecker != CHECKER_NONE) E.m_bMate = 1;
  // Steps 21 and 22: one or two survivors get a closer look.
  if (result == 1) ReviewSingleSurvivor();
  if (result == 2) {
    const std::int16_t reviewed = ReviewTwoSurvivors(result);
    // A quick evaluation was run again in full and has filled E with its own closing steps; going
    // on here would apply this run's outdated flags to it.
    if (m_bQuick) return reviewed;
    result = reviewed;
  }
  // Step 23: a hanging man nobody took.
  if (E.m_bHangingMan && m_bNoCaptureOfMovedMan && ValueOfHangingWhiteHeavyPiece(C) == 0) E.m_bHangingMan = 0;
  // Step 24: no survivor.
  if (m_bNoSurvivor) return 0;
  LookForPawnZugzwang();
  return result;
}

// A plain result is the number of surviving replies. Refuted and doubtful replies end the loop at
// once and add their constant to the survivors counted so far, while an illegal move and a
// repetition return before any reply is made.
template <bool SweepingRook, bool SecondPass, bool RootMoves>
std::int16_t TEvaluation<SweepingRook, SecondPass, RootMoves>::Run() {
  if (!PrepareBeforeReplies()) return EVALUATION_ILLEGAL;
  const TMove move = E.m_Move;
  const int to = move.m_ucTo;
  // Step 4: a repetition, where the search would cut it.
  if ((N->m_ucSearchMode >= 2 || IsProblemQuickMode(N)) && RepeatsEarlierPosition(C)) {
    E.m_bRepetition = 1;
    return EVALUATION_REPETITION;
  }
  // Step 5: the moved man.
  if (C->m_ucSquares[to] == WHITE_PAWN && !move.IsNull()) {
    E.m_bHangingMan = ValueOfHangingWhiteHeavyPiece(C) != 0 ? 1 : 0;
    if (to >= 48) m_bPromotion = HasSafePromotingSeventhRankPawn(C);
  } else {
    AssessMovedFigureSafety(N, E, move, C);
  }
  // Steps 6 and 7: tempo.
  const int stipulation = StipulationOf(N);
  // A pawn move or capture cannot lead back to an earlier position, so the walk from C is skipped
  // and m_iTempo stays 0.
  const bool irreversible =
      !move.IsNull() && (KindOf(N->m_ucSquares[move.m_ucFrom]) == KIND_PAWN || N->m_ucSquares[to] != EMPTY);
  if (!irreversible) {
    const int walk = TempoWalk(C, false, stipulation);
    m_iTempo = walk < 0 ? 1 : walk;
  }
  // If the candidate itself gains no tempo, the same question is put to the board before N. At the
  // root its last move is let through, and here a walk without a match also counts as a gain.
  if (m_iTempo == 0 && N->m_pParent != nullptr) {
    const TChessboard* previous = N->m_pParent;
    const int walk = TempoWalk(previous, previous->m_usPliesLeft >= previous->m_usRootPlies, stipulation);
    m_bPreviousTempo = walk != 0;
  }
  // Step 8: the replies.
  m_iReplyCount = ListBlackRepliesOfSide(C, m_Replies);
  // At the root the illegal replies go before the depth is chosen, since ChooseDepth counts them.
  // Elsewhere they stay listed and the loop skips them when MakeReply refuses.
  if (N->m_usPliesLeft == N->m_usRootPlies)
    m_iReplyCount = DropIllegalBlackMoves(C, m_Replies, static_cast<std::uint8_t>(m_iReplyCount));
  // Steps 9 to 12: the depth.
  D = ChooseDepth();
  // Winning a man on a square Black does not attack earns two more plies: 1 becomes 3 and 3
  // becomes 5. Two plies below the root a depth of 1 becomes 5 instead.
  if (D < 5 && !move.IsNull() && N->m_ucSquares[to] != EMPTY && !IsSquareAttackedByBlack(C, FileOf(to), RankOf(to)) &&
      N->m_usPliesLeft > 12) {
    const std::uint16_t old = D;
    D = static_cast<std::uint16_t>(old + 2);
    if (D < 5 && N->m_usPliesLeft + 2 == N->m_usRootPlies) D = static_cast<std::uint16_t>(old + 4);
  }
  // This also replaces DEPTH_DEEP_ROOT, so the pawn-zugzwang pattern is off in these cases.
  if (D >= 4 && (((N->m_uiSpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) && (N->m_ucPlayFlags & PF_SPECIAL_RULES)) ||
                 (m_pProblem != nullptr && m_pProblem->m_bSecondPass)))
    D = 3;
  BoundEvaluationProbes(StateOf(N).m_HeuristicLine.m_EvaluationProbes, D == DEPTH_DEEP_ROOT ? 9 : D);

  // The reply loop.
  E.m_bPromotionStaysSafe = 1;
  std::int16_t result = 0;
  for (int i = 0; i < m_iReplyCount; ++i) {
    const TMove reply = m_Replies[i];
    const int t = reply.m_ucTo;
    // Step 1: make it.
    std::uint8_t made;
    TChessboard* r = MakeReply(reply, &made);
    if (made == MAKE_MOVE_REFUSED) continue;
    // The reply counts as legal but cannot be judged, so the candidate is given up at once.
    if (made == MAKE_MOVE_DOUBTFUL) {
      E.m_bRefuted = 1;
      E.m_bPromotionStaysSafe = 0;
      ++E.m_nLegalReplies;
      return static_cast<std::int16_t>(result + EVALUATION_REFUTED);
    }
    // Step 2: a legal reply.
    ++E.m_nLegalReplies;
    // The flag starts at 1 and one reply is enough to clear it. It is tested before the mate
    // questions, so mated replies can clear it as well.
    if (E.m_bPromotionStaysSafe && (t == to || !CanWhitePawnPromoteSafely(r))) E.m_bPromotionStaysSafe = 0;
    // Step 3: the precalculated data.
    bool mated = false;
    if ((r->m_usNodeFlags & NF_GLOBAL_REGISTER) && (m_pProblem == nullptr || !m_pProblem->m_bDefenceAnalysis) &&
        HasNoCastlingOrEnPassantRights(r)) {
      const TGlobalRegisterPin reg = AcquireGlobalRegisterForBoard(r);
      if (reg.get() != nullptr) {
        const TGlobalRegisterAnswer answer = ReadGlobalRegisterPlies(reg.get()->IsMateByIndex(r));
        if (answer.IsKnown() && answer.RefutesWithin(N->m_usPliesLeft)) {
          E.m_bRefuted = 1;
          return static_cast<std::int16_t>(result + EVALUATION_REFUTED);
        }
        // An answer that is known but does not refute within the node's plies means the reply is
        // mated. The loop then goes on without the counters of step 9.
        mated = answer.IsKnown();
      }
    }
    if (mated) continue;
    // Step 4: a doubtful reply.
    const auto doubtful = [&] {
      const TReplyCheck check = CheckBlackReply<false>(r, nullptr);
      return check == TReplyCheck::Doubtful || check == TReplyCheck::Lost;
    };
    if (RepeatsEarlierPosition(r) || (N->m_ucSearchMode < 2 && doubtful())) {
      E.m_bDoubtful = 1;
      E.m_bCheckByFigure = 1;
      E.m_bCheckReply = 1;
      // The flags are set to the worst case, as if the reply had checked with a figure and won
      // freely, because its real effects are not examined.
      ++E.m_nFreePieceReplies;
      ++E.m_shDoubtfulReplies;
      return static_cast<std::int16_t>(result + EVALUATION_DOUBTFUL);
    }
    // Step 5: the register of a position analysis.
    if (IsPositionAnalysis(N) && r->m_usRootPlies >= 10 && (r->m_usPliesLeft >= 3 || IsQuickerMateProbeRunning(r)) &&
        IsRegisterComparable(r)) {
      if (TAggregatedTemporaryChessboardRegister* reg =
              m_pProblem != nullptr ? FindTemporaryRegister(m_pProblem) : nullptr) {
        TOneColourMarker marker(r);
        if (reg->Lookup(r->m_usPliesLeft, r, r->m_uiSpecialHeuristics, r->m_iHeuristicsKey) == 1) {
          E.m_bRegisterMateKnown = 1;
          mated = true;
        }
      }
    }
    // Step 6: the reply's depth.
    int d = D;
    // The extra depth is for quiet stretches where a tempo counts and Black's last figure can be
    // taken for free. D < 7 keeps it from shortening a depth that is already as large, the
    // deep-root marker included.
    if (!mated && N->m_usPliesLeft > 16 && (m_iTempo != 0 || m_bPreviousTempo) &&
        StateOf(N).m_Counters.m_ucQuickerMateNesting == 0 && !IsBlackPawnCode(r->m_ucSquares[t]) && D < 7 &&
        IsLastMovedFigureCapturableForFree(r)) {
      if (m_iLazyCount < 0) {
        m_iLazyCount = CountBlackMovesAllowingMate(C);
        r = MakeReply(reply, &made);  // the count used the reply slot
      }
      if (m_iLazyCount <= 1) d = m_bPreviousTempo ? 9 : 7;
    }
    // Steps 7 and 8: the quick test, then the deeper search.
    if (!mated) mated = QuickTest(r, d);
    // At depth 1 the quick test has the last word, and a reply it does not mate survives.
    if (!mated && d > 1) mated = DeeperSearch(r, d);
    if (mated) {
      // Step 9: a mated reply.
      if (t == to && KingDistance(t, N->BlackKingSquare()) > 1) ++E.m_nCapturesOfMovedManAwayFromKing;
      if (m_bSweeping) {
        // The sweeping-rook searches leave their mating move in the line. It counts as a rook lift
        // if a rook goes from the first rank to an empty square off that rank while the Black king
        // shares neither its rank nor its file.
        const TMove mating = StateOf(N).m_Line.m_MatingMove;
        const int mf = mating.m_ucFrom, mt = mating.m_ucTo;
        if (mf < 64 && mt < 64 && RankOf(mf) == 0 && r->m_ucSquares[mf] == WHITE_ROOK &&
            RankOf(mf) != r->m_cBlackKingRank && FileOf(mf) != r->m_cBlackKingFile && RankOf(mt) != 0 &&
            r->m_ucSquares[mt] == EMPTY)
          ++E.m_nRookLiftMates;
      }
      continue;
    }
    // Steps 10 to 19: a surviving reply.
    ++result;
    // This may lower D, and the next reply reads D afresh, so the order of the replies affects how
    // deeply each is searched.
    CountSurvivor(r, i, reply);
  }
  return AfterLoop(result);
}

}  // namespace

// The caller must hand over an evaluation prepared with its move, because counters and flags are
// added to what is there. On return e also points to the child board, which lasts until that slot
// is used again.
template <TEvaluationNode Node, TEvaluationPass Pass, TEvaluationMoves Moves>
std::int16_t EvaluateWhiteMove(TChessboard* node, TMoveEvaluation& e, bool quick, bool pinCount, bool inCheck) {
  TEvaluation<Node == TEvaluationNode::SweepingRook, Pass == TEvaluationPass::Second, Moves == TEvaluationMoves::Root>
      evaluation(node, e, quick, pinCount, inCheck);
  return evaluation.Run();
}

// The template body is in this source file, so callers elsewhere can link against just the
// combinations listed here. Root moves come with the plain node and first pass alone; another
// combination needs its own line.
template std::int16_t EvaluateWhiteMove<TEvaluationNode::Plain, TEvaluationPass::First, TEvaluationMoves::Node>(
    TChessboard*, TMoveEvaluation&, bool, bool, bool);
template std::int16_t EvaluateWhiteMove<TEvaluationNode::SweepingRook, TEvaluationPass::First, TEvaluationMoves::Node>(
    TChessboard*, TMoveEvaluation&, bool, bool, bool);
template std::int16_t EvaluateWhiteMove<TEvaluationNode::Plain, TEvaluationPass::Second, TEvaluationMoves::Node>(
    TChessboard*, TMoveEvaluation&, bool, bool, bool);
template std::int16_t EvaluateWhiteMove<TEvaluationNode::SweepingRook, TEvaluationPass::Second, TEvaluationMoves::Node>(
    TChessboard*, TMoveEvaluation&, bool, bool, bool);
template std::int16_t EvaluateWhiteMove<TEvaluationNode::Plain, TEvaluationPass::First, TEvaluationMoves::Root>(
    TChessboard*, TMoveEvaluation&, bool, bool, bool);

// Just the answer 1 counts as a forced mate; any other answer is treated as none found, so
// ReviewTwoSurvivors then keeps the reply as a survivor.
bool FindForcedMateAfterReply(TChessboard* board, int moves) {
  return ForcedMateRootHooks(board).FindForcedMateAfterReply(board, static_cast<std::uint16_t>(moves)) == 1;
}
