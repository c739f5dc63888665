// The block of SH_KEEPKINGWITHINEXTEDGE: the Black king is held within the
// outer two rings. Its strict form lets the king step off the edge only
// into a quick mate; the relaxed form objects to a king in the centre, with
// the relaxations the options allow and the deferred check.
#include "board/attacker_list_variants.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/choice_position_predicates.h"
#include "heuristics/reply_checks/capped_mate_searches.h"
#include "heuristics/reply_checks/edge_check_deferral.h"
#include "heuristics/reply_checks/edge_predicates.h"
#include "heuristics/reply_checks/ext_edge_predicates.h"
#include "heuristics/reply_checks/promotion_predicates.h"
#include "heuristics/reply_checks/reply_check_blocks.h"
#include "heuristics/reply_checks/start_position_men.h"
#include "predicates/capture_safety.h"
#include "predicates/en_prise.h"
#include "search/mate_in_one.h"

namespace reply_checks {

namespace {

// Gives null when the line is shorter than the plies asked for, so callers test the result before
// using it.
const TChessboard* Up(const TChessboard* board, int plies) {
  for (; board != nullptr && plies > 0; --plies) board = board->m_pParent;
  return board;
}

TBlockOutcome AcceptOrDoubt(bool mate) { return mate ? TBlockOutcome::Accept : TBlockOutcome::Doubtful; }

// With files and ranks numbered from 0, these are c3, c6, f3 and f6, the corners of the sixteen
// squares outside the outer two rings.
bool IsInnerCornerOfCentre(int square) {
  const int f = FileOf(square), r = RankOf(square);
  return (f == 2 || f == 5) && (r == 2 || r == 5);
}

// Without a root node the result is -1, which equals no square, so a comparison with the king's
// square then fails.
int RootKingSquare(const TChessboard* b) {
  const TChessboard* root = StateOf(b).m_Line.m_pRootNode;
  return root != nullptr ? root->BlackKingSquare() : -1;
}

// Case A, step 3: a king move right after White took a Black man passes,
// unless that capture answered a capture of Black's deeper in the line (or
// took a pawn that had not moved).
bool IsJudgedAfterWhiteCapture(const TChessboard* b) {
  // True means the king step is judged, false that it passes. Where White's last move took nothing
  // from Black, there is nothing to excuse the step.
  const TFigureCode taken = CapturedByWhitesLastMove(b);
  if (!IsBlack(taken)) return true;
  const int square = b->m_pParent->m_LastMove.m_ucTo;
  const TChessboard* p3 = Up(b, 3);
  const TChessboard* p4 = Up(b, 4);
  // The pawn already stood on this square four plies back, so Black's previous move did not bring
  // it there.
  if (taken == BLACK_PAWN && p3 != nullptr && p4 != nullptr && p4->m_ucSquares[square] == BLACK_PAWN) return true;
  // Within the first two plies from the root there is no earlier Black capture in the line to look
  // for.
  if (b->m_usRootPlies - b->m_usPliesLeft <= 2) return false;
  const TChessboard* p2 = Up(b, 2);
  if (p2 == nullptr || p3 == nullptr || p2->m_LastMove.IsNull()) return false;
  // Black's previous move was a capture if its target was occupied one ply before it. An en
  // passant capture lands on an empty square and is not seen here.
  return p3->m_ucSquares[p2->m_LastMove.m_ucTo] != EMPTY;
}

TBlockOutcome CheckKingStepStrictly(TChessboard* b) {
  if (IsBlackKingOnTheEdge(b) || DidReplyTouchKingRootSquare(b)) return TBlockOutcome::Pass;
  if (!IsJudgedAfterWhiteCapture(b)) return TBlockOutcome::Pass;
  // The shortest mate is tried first. Without a White queen or a coming promotion only a checking
  // mate in two is searched; with one, the search widens, and it goes to five plies when Black has
  // no officers left.
  if (IsWhiteMateInOne(b)) return TBlockOutcome::Accept;
  const bool promotion = WhiteQueens(b) != 0 || HasUnansweredSeventhRankPromotion(b);
  if (!promotion) return AcceptOrDoubt(IsMateInTwoByCheckWithin3Plies(b));
  if (CountBlackOfficers(b) != 0) return AcceptOrDoubt(IsMateInTwoByCheckWithOneReplyWithin3Plies(b));
  return AcceptOrDoubt(IsShortMateWithin5Plies(b));
}

// Case B, step 2: an interposition next to the king that only the checker guards.
bool IsHarmlessInterposition(TChessboard* b) {
  const std::int8_t checker = b->m_pParent->m_cBlackKingChecker;
  const int to = b->m_LastMove.m_ucTo;
  // No check, a double check, or a capture of the checker means that there was no interposition to
  // excuse.
  if (checker < 0 || checker == CHECKER_DOUBLE || checker == to) return false;
  if (IsSquareAttackedByBlackWithoutKing(b, FileOf(to), RankOf(to))) return false;
  if (KingDistance(b->BlackKingSquare(), to) != 1) return true;
  std::uint8_t guard;
  // With the checker off the board, a guard found here is a second White man covering the square.
  // The king could then not recapture on it, so the interposition is not excused.
  TCountedFigureLift lifted(b, checker);
  return !FindWhiteDefenderOfSquare(b, FileOf(to), RankOf(to), &guard);
}

TBlockOutcome CheckOtherMoveStrictly(TChessboard* b) {
  const int king = b->BlackKingSquare();
  // A king off the edge is still not objected to when it stands where it stood at the root of the
  // line.
  if (IsBlackKingOnTheEdge(b) || king == RootKingSquare(b)) return TBlockOutcome::Pass;
  if (IsHarmlessInterposition(b)) return TBlockOutcome::Pass;
  if (IsMovedFigureEnPrise(b)) return TBlockOutcome::Pass;
  return AcceptOrDoubt(IsWhiteMateInOne(b));
}

// The figure balance against the start position (the kings cancel).
int FigureBalance(const TChessboard* b) {
  const TStartMen start = StartMenOf(b);
  // The balance rises with White's gain. From three White and two Black men at the start to three
  // and none now, it is 3 - 3 + 2 - 0 = 2. Pawns, where counted, follow the same signs.
  int balance = CountWhiteOfficers(b) - start.m_iWhiteMen + start.m_iBlackMen - CountBlackOfficers(b);
  if (HeuristicSettingsOf(b).m_bRelaxOnCapturedPawnsToo)
    balance += start.m_iBlackPawns - start.m_iWhitePawns - BlackPawns(b) + WhitePawns(b);
  return balance;
}

// Step 2, one short of the balance: White wins one more figure at once.
int OneMoreGain(TChessboard* b, int balance, int n) {
  // The candidate is Black's only officer or, failing that, a man just promoted. An attacked
  // target counts as won only if Black does not defend it; the queen's win by check is tried only
  // for a target that is not attacked.
  int target = -1;
  if (CountBlackOfficers(b) == 1)
    target = FindNextBlackFigure(b->m_ucSquares, NO_SQUARE);
  else if (b->m_LastMove.PromotionKind() != 0)
    target = b->m_LastMove.m_ucTo;
  if (target >= 0 && target != NO_SQUARE) {
    const int f = FileOf(target), r = RankOf(target);
    if (IsSquareAttackedByWhite(b, f, r)) {
      if (!IsSquareAttackedByBlack(b, f, r)) ++balance;
    } else if (CountBlackOfficers(b) == 1 && WhiteQueens(b) == 1 && CanWhiteQueenWinFigure(b, f, r)) {
      ++balance;
    }
  }
  // The promotion test changes the position while it looks ahead, so it is asked only if the
  // balance is still short.
  if (balance < n && CanWhitePawnPromoteSoonWithoutRace(b)) ++balance;
  return balance;
}

// Step 12: the objection put off for m moves.
TBlockOutcome Defer(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const THeuristicSettings& s = HeuristicSettingsOf(b);
  if (s.m_usDeferCheckMoves == 0 || s.m_ucRelaxOnCapturedFigures == 0) return TBlockOutcome::Doubtful;
  return DeferEdgeObjection(call);
}

// The mate in three is searched only when White has two heavy pieces, and also a minor piece or a
// king within two squares of Black's. Free Black figures granted at the root switch it off as
// well.
bool AreMateTestsSkipped(const TChessboard* b) {
  return WhiteHeavyPieces(b) < 2 || (WhiteMinorPieces(b) == 0 && KingsDistance(b) > 2) ||
         HeuristicParametersOf(b).m_Relaxation.m_ucFreeBlackFiguresAtRoot != 0;
}

TBlockOutcome CheckKingOutOfCentre(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const THeuristicSettings& s = HeuristicSettingsOf(b);
  const TChessboard* parent = b->m_pParent;
  // The caller has made sure that there is a parent. From here the order matters: apart from the
  // deferral branch, each test ahead of the mate searches can only let the reply pass, so the
  // searches run for what is left.
  if (b->EdgeDistanceOfBlackKing() <= 1 || parent->m_LastMove.PromotionKind() == KIND_QUEEN) return TBlockOutcome::Pass;
  if (const int n = s.m_ucRelaxOnCapturedFigures; n != 0) {
    const int balance = FigureBalance(b);
    if (balance >= n) return TBlockOutcome::Pass;
    // The extra gain is looked for only when exactly one is lacking: with n = 2, a balance of 1
    // gets the test and 0 does not.
    if (balance == n - 1 && OneMoreGain(b, balance, n) >= n) return TBlockOutcome::Pass;
  }
  if (s.m_bRelaxOnAdvancedPawn && CanWhitePawnPromoteSoon(b)) return TBlockOutcome::Pass;
  const int king = b->BlackKingSquare();
  const bool innerCorner = IsInnerCornerOfCentre(king);
  if (StartMenOf(b).m_iBlackMen != 0 && CountBlackOfficers(b) == 0 && CountWhiteOfficers(b) != 0 && innerCorner)
    return TBlockOutcome::Pass;
  // Once the objection is deferred, the plies left decide alone and no mate is searched. With the
  // check due from ply 4, a node with 3 left is doubtful and one with 4 passes.
  if (b->m_usStateFlags & SF_EDGE_DEFERRED)
    return b->m_usPliesLeft < StateOf(b).m_HeuristicLine.m_EdgeChecks.m_usDeferCheckFromPly ? TBlockOutcome::Doubtful
                                                                                            : TBlockOutcome::Pass;
  if (s.m_bEdgeInclCorner && innerCorner) return TBlockOutcome::Pass;
  if ((b->m_usNodeFlags & NF_DEPTH_VARIANT) == 0) {
    if (WhiteQueens(b) == 0) {
      const TChessboard* p2 = parent->m_pParent;
      // Two plies back is the position before White's last move, so this lets the king pass on an
      // inner corner if it stood in the outer two rings then.
      if (innerCorner && p2 != nullptr && p2->EdgeDistanceOfBlackKing() <= 1) return TBlockOutcome::Pass;
    } else if (WhiteHeavyPieces(b) >= 3) {
      const int h = CountWhiteHeavyPiecesNearKingZone(b);
      if (h >= 3 || (h == 2 && CountWhiteMinorPiecesNearKingZone(b) >= 2)) return TBlockOutcome::Pass;
    }
  }
  if (b->m_ucSquares[b->m_LastMove.m_ucTo] != BLACK_KING && IsLastMovedFigureCapturableForFree(b))
    return TBlockOutcome::Pass;
  // A king that cannot get two steps away is not objected to, even though it stands in the centre.
  if (CountReachableSecondRingSquares(b) == 0) return TBlockOutcome::Pass;
  if (IsWhiteMateInOne(b)) return TBlockOutcome::Accept;
  if (!AreMateTestsSkipped(b) && IsMateInThreeByCheckOnSecondMoveWithin5Plies(b)) return TBlockOutcome::Accept;
  return Defer(call);
}

}  // namespace

TBlockOutcome CheckKingWithinExtendedEdge(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  if (b->m_pParent == nullptr || b->m_LastMove.IsNull()) return TBlockOutcome::Pass;
  // The block is skipped only when the sweeping-rook bit is set, Black has no figure other than
  // one just promoted, and White still has officers. The null tests above must stay first, as the
  // helpers read the parent and the last move.
  const bool gate = (b->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) == 0 || HasBlackFigureNotJustPromoted(b) ||
                    CountWhiteOfficers(b) == 0;
  if (!gate) return TBlockOutcome::Pass;
  if (!HeuristicSettingsOf(b).m_bExtEdgeStrict) return CheckKingOutOfCentre(call);
  return b->m_ucSquares[b->m_LastMove.m_ucTo] == BLACK_KING ? CheckKingStepStrictly(b) : CheckOtherMoveStrictly(b);
}

}  // namespace reply_checks
