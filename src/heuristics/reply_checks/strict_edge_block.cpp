// The strict form of the SH_KEEPKINGONTHEEDGE block: the Black king may not
// move unless White mates at once, with the exceptions of a king that only
// answers a capture or returns, and, where exceptions are allowed, the
// judgement of Black's other moves once the king has left its square.
#include <algorithm>

#include "board/attacker_list_variants.h"
#include "board/legal_move_counts.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/can_white_move_to_square.h"
#include "heuristics/reply_checks/capped_mate_searches.h"
#include "heuristics/reply_checks/edge_block_forms.h"
#include "heuristics/reply_checks/edge_predicates.h"
#include "heuristics/reply_checks/only_safe_move_mate.h"
#include "heuristics/reply_checks/promotion_predicates.h"
#include "heuristics/reply_checks/strict_edge_predicates.h"
#include "predicates/capture_safety.h"
#include "search/mate_in_one.h"
#include "search/mate_in_two_by_checks.h"
#include "search/quicker_mate_probes.h"

namespace reply_checks {

namespace {

constexpr int kEighthRank = 7;
constexpr std::uint16_t kOnlySafeMovePlies = 5;

const TChessboard* Up(const TChessboard* board, int plies) {
  for (; board != nullptr && plies > 0; --plies) board = board->m_pParent;
  return board;
}

const TChessboard* LineRoot(const TChessboard* board) { return StateOf(board).m_Line.m_pRootNode; }

// Step 3: White's last move took a Black man (a pawn that had not moved
// since two Black moves earlier counts as nothing), and Black's previous
// reply was no capture that this one might be answering in turn.
bool IsAnswerToWhiteCapture(const TChessboard* b) {
  const TFigureCode taken = CapturedByWhitesLastMove(b);
  if (!IsBlack(taken)) return false;
  const int square = b->m_pParent->m_LastMove.m_ucTo;
  const TChessboard* g3 = Up(b, 4);
  if (IsBlackPawnCode(taken) && g3 != nullptr && g3->m_ucSquares[square] == taken) return false;
  if (b->m_usRootPlies - b->m_usPliesLeft <= 2) return true;
  const TChessboard* g1 = Up(b, 2);
  const TChessboard* g2 = Up(b, 3);
  if (g1 == nullptr || g2 == nullptr || g1->m_LastMove.IsNull()) return true;
  const TFigureCode earlier = g2->m_ucSquares[g1->m_LastMove.m_ucTo];
  if (earlier == EMPTY) return true;
  const bool seaSnake = (b->m_uiSpecialHeuristics & SH_SEASNAKE) != 0;
  return seaSnake && KindOf(earlier) < KIND_BISHOP;
}

// Step 5: the king left the eighth rank in front of a White pawn, and White
// holds (or can reach) the square it left.
bool IsKingDrivenFromPawn(TChessboard* b) {
  const int from = b->m_LastMove.m_ucFrom;
  if (from < 56 || b->m_ucSquares[from - 8] != WHITE_PAWN) return false;
  if (IsSquareAttackedByBlackWithoutKing(b, FileOf(from), RankOf(from))) return false;
  if (IsSquareAttackedByWhite(b, FileOf(from), RankOf(from))) return true;
  return CountBlackOfficers(b) < 2 && CanWhiteMoveToSquare(b, FileOf(from), RankOf(from));
}

// Step 6: Black has lost its heavy pieces while White kept its own.
bool HasBlackLostHeavyPieces(const TChessboard* b) {
  const TReplyCheckState& s = ReplyCheckStateOf(b);
  return s.m_ucBlackHeavyPiecesAtStart > 0 && BlackRooks(b) + BlackQueens(b) == 0 &&
         BlackBishops(b) + BlackKnights(b) < 2 && WhiteHeavyPieces(b) >= s.m_ucWhiteHeavyPiecesAtStart &&
         WhiteMinorPieces(b) >= s.m_ucWhiteMinorPiecesAtStart;
}

// Step 9: a king on the eighth rank over a White pawn, without flights,
// whose neighbour White attacks and can strip of its single guard.
bool IsEighthRankTrap(TChessboard* b) {
  const int king = b->BlackKingSquare();
  if (RankOf(king) != kEighthRank || b->m_ucSquares[king - 8] != WHITE_PAWN) return false;
  std::uint8_t flights;
  {
    TSquareLift lifted(b, king);
    flights = CountBlackKingFlightSquares(b);
  }
  if (flights != 0) return false;
  const int pawn = king - 8;
  for (const int side : {-1, 1}) {
    const int f = FileOf(king) + side;
    if (f < 0 || f > 7 || !IsBlack(b->m_ucSquares[SquareAt(f, kEighthRank)])) continue;
    if (IsSquareAttackedByWhiteVacating(b, f, kEighthRank, pawn) &&
        CanWhiteRemoveSingleGuardVacating(b, f, kEighthRank, pawn))
      return true;
  }
  return false;
}

bool IsInKeptBlockedList(const TChessboard* b, int square) {
  return std::find(std::begin(b->m_ucKeptBlockedSquares), std::end(b->m_ucKeptBlockedSquares), square) !=
         std::end(b->m_ucKeptBlockedSquares);
}

// Step 4 of the other moves: the reply interposed next to the Black king on
// a square no other Black man guards, and no White man but the checker
// could take there.
bool IsHarmlessInterposition(TChessboard* b) {
  const TChessboard* parent = b->m_pParent;
  const std::int8_t checker = parent->m_cBlackKingChecker;
  const int to = b->m_LastMove.m_ucTo;
  if (checker < 0 || checker == CHECKER_DOUBLE || checker == to) return false;
  if (IsSquareAttackedByBlackWithoutKing(b, FileOf(to), RankOf(to))) return false;
  if (KingDistance(b->BlackKingSquare(), to) != 1) return true;
  std::uint8_t guard;
  bool guarded;
  {
    TCountedFigureLift lifted(b, checker);
    guarded = FindWhiteDefenderOfSquare(b, FileOf(to), RankOf(to), &guard);
  }
  return !guarded;
}

TBlockOutcome AcceptOrDoubt(bool mate) { return mate ? TBlockOutcome::Accept : TBlockOutcome::Doubtful; }

}  // namespace

TBlockOutcome RunNinePlySearch(TChessboard* board) { return AcceptOrDoubt(IsShortMateWithin9Plies(board)); }
TBlockOutcome RunFivePlySearch(TChessboard* board) { return AcceptOrDoubt(IsShortMateWithin5Plies(board)); }
TBlockOutcome RunOneReplySearch(TChessboard* board) {
  return AcceptOrDoubt(IsMateInTwoByCheckWithOneReplyWithin3Plies(board));
}

TBlockOutcome RunShortCheckSearch(TChessboard* board) {
  if (IsMateInTwoByCheckWithin3Plies(board)) return TBlockOutcome::Accept;
  if (board->m_usPliesLeft < kOnlySafeMovePlies || WhiteHeavyPieces(board) == 0 ||
      BlackQueens(board) + BlackRooks(board) != 0)
    return TBlockOutcome::Doubtful;
  return AcceptOrDoubt(IsMateForcedByOnlySafeMove(board));
}

TBlockOutcome CheckKingMoveStrictly(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const THeuristicSettings& settings = HeuristicSettingsOf(b);
  if (settings.m_bDontLetKingMoveAllowExceptions && DidReplyTouchKingRootSquare(b)) return TBlockOutcome::Pass;
  const TChessboard* root = LineRoot(b);
  if (root != nullptr && b->m_LastMove.m_ucTo == root->BlackKingSquare() && IsLastMoveReversal(b) &&
      IsLastMoveReversal(b->m_pParent))
    return TBlockOutcome::Pass;
  if (IsAnswerToWhiteCapture(b)) return TBlockOutcome::Pass;
  const int king = b->BlackKingSquare();
  if ((b->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) && StateOf(b).m_Counters.m_ucQuickerMateNesting != 0 &&
      RankOf(king) != 0 && WhiteQueens(b) != 0 && b->EdgeDistanceOfBlackKing() < 2)
    return TBlockOutcome::Pass;
  if (IsKingDrivenFromPawn(b)) return TBlockOutcome::Pass;
  if (HasBlackLostHeavyPieces(b)) {
    if (IsBlackKingOnTheEdge(b)) return TBlockOutcome::Pass;
    return AcceptOrDoubt(IsWhiteMateInOne(b));
  }
  if (IsWhiteMateInOne(b)) return TBlockOutcome::Accept;
  if (b->m_usPliesLeft > 1 && CanWhitePromoteWithCheckOrThreat(b)) return RunNinePlySearch(b);
  if (IsEighthRankTrap(b)) return RunNinePlySearch(b);
  if (WhiteQueens(b) == 0 && !HasUnansweredSeventhRankPromotion(b)) return RunShortCheckSearch(b);
  if (CountBlackOfficers(b) == 0) return RunFivePlySearch(b);
  if (IsBlackKingOnTheEdge(b) && KingsDistance(b) == 2) return RunFivePlySearch(b);
  return RunOneReplySearch(b);
}

TBlockOutcome CheckOtherBlackMoveStrictly(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const TChessboard* root = LineRoot(b);
  if (!HeuristicSettingsOf(b).m_bDontLetKingMoveAllowExceptions || root == nullptr ||
      b->BlackKingSquare() == root->BlackKingSquare())
    return TBlockOutcome::Pass;
  if (IsBlackPawnPushHarmless(b)) return TBlockOutcome::Pass;
  const int to = b->m_LastMove.m_ucTo;
  if ((b->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) && IsInKeptBlockedList(b, to) &&
      IsLastMovedFigureCapturableForFree(b))
    return TBlockOutcome::Pass;
  if (IsHarmlessInterposition(b)) return TBlockOutcome::Pass;
  if (IsWhiteMateInOne(b)) return TBlockOutcome::Accept;
  bool probedInVain = false;
  if (DidWhiteCaptureLeaveBlackPiecesBoxed(b->m_pParent)) {
    if (LookForQuickerMate<13>(b)) return TBlockOutcome::Accept;
    probedInVain = true;
  }
  if (b->m_LastMove.PromotionKind() != 0 && FindMaterialWinLeavingKingBoxed(b)) return TBlockOutcome::Pass;
  if (probedInVain || WhiteQueens(b) == 0 || !IsBlackKingOnTheEdge(b)) return TBlockOutcome::Doubtful;
  if (KingsDistance(b) > 2) return TBlockOutcome::Doubtful;
  return AcceptOrDoubt(IsWhiteMateInTwoByChecks(b));
}

}  // namespace reply_checks
