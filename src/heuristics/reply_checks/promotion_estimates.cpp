/*
 * Estimates how soon a White pawn can promote and whether Black can hold up one on the sixth or
 * seventh rank. The count first brings the position to White's turn, then keeps the smallest
 * distance among the pawns from the fifth rank on. Captures are tried on child boards, where the
 * count runs again with captures turned off, so the nesting ends there. The sixth-rank test plays
 * the pawn's moves on child boards and hands them to the seventh-rank test, which falls back on
 * Black's checks last. Lifts are scoped objects, so their block decides how long a man is off the
 * board.
 */
#include "heuristics/reply_checks/promotion_estimates.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/choice_position_predicates.h"
#include "heuristics/common/reply_check_call.h"
#include "predicates/black_checking_move_list.h"
#include "predicates/kept_blocked_checks.h"
#include "predicates/scorer_predicate_services.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_checking_moves.h"

namespace reply_checks {

namespace {

constexpr int kSeventhRank = 6;
constexpr int kSixthRank = 5;
// Starting on the fifth rank bounds the answer: a pawn there has rank index 4 and counts 7 - 4 = 3
// moves, the largest value the count can give.
constexpr int kFirstCountedPawnSquare = A5;

bool IsNextToBlackKing(const TChessboard* b, int square) { return KingDistance(square, b->BlackKingSquare()) == 1; }

// Black can take the man on the square: the king when it stands next to it
// on a square White does not cover, or an unpinned man; in check from
// elsewhere only the king, White's cover seen with the king lifted.
bool CanBlackTakeOn(TChessboard* b, int square) {
  // A check from elsewhere, or a double check, rules out a capture here by a man other than the
  // king. The king is lifted because it would otherwise hide the squares behind it from the line
  // it is checked on.
  const int f = FileOf(square), r = RankOf(square);
  const std::int8_t checker = b->m_cBlackKingChecker;
  if (checker != CHECKER_NONE && checker != square) {
    if (!IsNextToBlackKing(b, square)) return false;
    TSquareLift king(b, b->BlackKingSquare());
    return !IsSquareAttackedByWhiteScanning(b, f, r);
  }
  if (IsNextToBlackKing(b, square) && !IsSquareAttackedByWhite(b, f, r)) return true;
  std::uint8_t taker;
  return FindUnpinnedBlackAttacker(b, f, r, &taker);
}

// A White pawn arriving on the square cannot be stopped there: Black does
// not attack it once the pawn has left, or only its king does while White
// guards it.
bool IsPromotionSquareSafe(TChessboard* b, int pawn, int target) {
  const int f = FileOf(target), r = RankOf(target);
  // With the pawn lifted, a line it closes, such as that of a rook behind it on the file, reaches
  // the promotion square.
  TSquareLift lifted(b, pawn);
  if (!IsSquareAttackedByBlack(b, f, r)) return true;
  return IsNextToBlackKing(b, target) && IsSquareAttackedByWhiteScanning(b, f, r);
}

// The kind counts as absent when Black has none of it, or, with dlfu set, when the count the
// passed function returns equals the number on the board.
bool IsBlackKind(TChessboard* b, int boardCount, std::uint8_t (*unblocked)(TChessboard*), bool dlfu) {
  return boardCount == 0 || (dlfu && boardCount == unblocked(b));
}

// The way in front of the pawn to the eighth rank is free and unguarded;
// where White guards a square too, only Black's men other than the king count.
bool IsPathFree(const TChessboard* b, int pawn) {
  const int f = FileOf(pawn);
  for (int r = RankOf(pawn) + 1; r <= 7; ++r) {
    if (IsBlack(b->m_ucSquares[SquareAt(f, r)])) return false;
    // The king cannot take on a square White guards, so its attack there is no obstacle to the
    // pawn.
    const bool guarded = IsSquareAttackedByWhite(b, f, r) ? IsSquareAttackedByBlackWithoutKing(b, f, r)
                                                          : IsSquareAttackedByBlack(b, f, r);
    if (guarded) return false;
  }
  return true;
}

// A negative best means that no pawn has counted yet, so the first count is taken as it is and
// later ones can only lower it.
void KeepBest(int& best, int moves) {
  if (best < 0 || moves < best) best = moves;
}

// Returns the smallest count over the pawns, or -1 when none counts. A pawn on the fifth, sixth or
// seventh rank is worth 3, 2 or 1, whether its path is free or it gets on by a capture. Nothing
// beats 1, so a pawn that promotes at once ends the scan.
int CountForWhite(TChessboard* b, bool allowCaptures) {
  const bool dlfu = (b->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) != 0;
  // IsPathFree sees only the position as it stands, and a queen or rook could still come to guard
  // the path, so free paths count only without them. A bishop is tolerated just for a sixth-rank
  // pawn that Black cannot stop.
  const bool noHeavy = IsBlackKind(b, BlackQueens(b), CountUnblockedMarkedBlackQueens, dlfu) &&
                       IsBlackKind(b, BlackRooks(b), CountUnblockedMarkedBlackRooks, dlfu);
  const bool noBishop = IsBlackKind(b, BlackBishops(b), CountUnblockedMarkedBlackBishops, dlfu);
  const std::int8_t checker = b->m_cWhiteKingChecker;
  const bool inCheck = checker != CHECKER_NONE;
  int best = -1;
  for (int p = kFirstCountedPawnSquare; p < A8; ++p) {
    if (b->m_ucSquares[p] != WHITE_PAWN) continue;
    const int f = FileOf(p), rank = RankOf(p);
    // A pawn on the seventh that promotes at once.
    if (rank == kSeventhRank) {
      // Under check the push is not tried here, and a capture has to take the checker itself,
      // which a double check rules out.
      if (!inCheck && b->m_ucSquares[p + 8] == EMPTY && IsPromotionSquareSafe(b, p, p + 8)) return 1;
      for (const int side : {-1, 1}) {
        const int target = p + 8 + side;
        // The file test must come before the board is read: from a7, p + 7 would land on h7, and
        // from h7, p + 9 would lie beyond the board.
        if (f + side < 0 || f + side > 7 || !IsBlack(b->m_ucSquares[target])) continue;
        if ((!inCheck || checker == target) && IsPromotionSquareSafe(b, p, target)) return 1;
      }
    }
    // A free path.
    if (noHeavy && (noBishop || (rank == kSixthRank && !CanBlackStopSixthRankPawn(b, p))) && IsPathFree(b, p)) {
      KeepBest(best, 7 - rank);
      // A capture would also count 7 - rank, so it could not improve on the free path.
      continue;
    }
    if (!allowCaptures) continue;
    for (const int side : {-1, 1}) {
      const int target = p + 8 + side;
      if (f + side < 0 || f + side > 7 || !IsBlack(b->m_ucSquares[target])) continue;
      const int tf = FileOf(target), tr = RankOf(target);
      std::uint8_t taker;
      // A pawn that Black can take on its new square gains nothing, so the capture is dropped.
      if ((IsNextToBlackKing(b, target) && !IsSquareAttackedByWhite(b, tf, tr)) ||
          FindUnpinnedBlackAttacker(b, tf, tr, &taker))
        continue;
      if (rank == kSeventhRank) {
        KeepBest(best, 1);
        continue;
      }
      TChessboard* child = CopyIntoChildSlot(b);
      if (child == nullptr) continue;
      // Black is to move on the child, so the nested count begins with its pass or evasion. That
      // count serves only as a yes or no: the value kept is 7 - rank from the square before the
      // capture, 2 for a sixth-rank pawn.
      TMove capture = MakeMove(p, target);
      if (MakeWhiteMove(child, capture) != MAKE_MOVE_REFUSED && CountWhiteMovesToPromotion(child, false) != -1)
        KeepBest(best, 7 - rank);
    }
  }
  return best;
}

// White's answers: the evasions in check, else every White man's moves.
template <class TEach>
void ForEachWhiteAnswer(TChessboard* b, TEach each) {
  // The sense is turned round: `each` returns true to go on and false to stop at that answer.
  SomeWhiteMovePasses(b, [&each](TChessboard* child) { return !each(child); });
}

}  // namespace

// Gives -1 when there is no White pawn, when the plies run out before White's turn, or when no
// child board is to be had for the pass.
std::int8_t CountWhiteMovesToPromotion(TChessboard* board, bool allowCaptures) {
  if (WhitePawns(board) == 0) return -1;
  TChessboard* b = board;
  // Black moves first: a pass, or the first evasion make-move accepts.
  while (!b->IsWhiteToMove()) {
    if (b->m_usPliesLeft == 0) return -1;
    if (b->m_cBlackKingChecker == CHECKER_NONE) {
      b = MakeBlackPassOnChildSlot(b);
      if (b == nullptr) return -1;
    } else {
      TMove evasions[MAX_MOVES];
      const int n = GenerateBlackEvasions(b, evasions);
      TChessboard* made = nullptr;
      // Only the first accepted evasion is followed, so under check the result is an estimate for
      // that one line and not the worst case over Black's answers.
      for (int i = 0; i < n && made == nullptr; ++i) {
        TChessboard* child = CopyIntoChildSlot(b);
        TMove evasion = evasions[i];
        const std::uint8_t r = MakeBlackMove(child, evasion, false);
        if (r == MAKE_MOVE_REFUSED) continue;
        if (r != MAKE_MOVE_MADE) return -1;
        made = child;
      }
      if (made == nullptr) return 1;  // Black is mated
      b = made;
    }
    // The evasion may have taken White's last pawn.
    if (WhitePawns(b) == 0) return -1;
  }
  return static_cast<std::int8_t>(CountForWhite(b, allowCaptures));
}

// Applies when Black has no officer, or when its only one stands on the square and goes with the
// capture. The king has to stand next to the square and must not be attacked there after leaving
// its own, as a line through the king's old square would still reach it.
std::int8_t CountWhiteMovesToPromotionAfterKingCapture(TChessboard* board, int square) {
  const int pieces = CountBlackOfficers(board);
  if (!(pieces == 0 || (pieces == 1 && board->m_ucSquares[square] > BLACK_PAWN))) return -1;
  const int king = board->WhiteKingSquare();
  if (KingDistance(king, square) != 1 ||
      IsSquareAttackedByBlackOrKingVacating(board, FileOf(square), RankOf(square), king))
    return -1;
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr) return -1;
  TMove take = MakeMove(king, square);
  if (MakeWhiteMove(child, take) == MAKE_MOVE_REFUSED) return -1;
  return CountWhiteMovesToPromotion(child, true);
}

// Collects at most three moves, the push and two captures, and looks for one after which the
// seventh-rank test finds no defence. With no playable move, or no child board, the answer is
// true, which counts against White.
bool CanBlackStopSixthRankPawn(TChessboard* board, int square) {
  const std::int8_t checker = board->m_cWhiteKingChecker;
  const bool inCheck = checker != CHECKER_NONE;
  TMove moves[3];
  int n = 0;
  if (!inCheck && board->m_ucSquares[square + 8] == EMPTY) moves[n++] = MakeMove(square, square + 8);
  for (const int side : {-1, 1}) {
    const int target = square + 8 + side;
    if (FileOf(square) + side < 0 || FileOf(square) + side > 7 || !IsBlack(board->m_ucSquares[target])) continue;
    if (!inCheck || checker == target) moves[n++] = MakeMove(square, target);
  }
  for (int i = 0; i < n; ++i) {
    if (!PinRuleAllowsWhiteMove(board, square, moves[i].m_ucTo)) continue;
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return true;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) != MAKE_MOVE_REFUSED && !CanBlackStopSeventhRankPawn(child, move.m_ucTo))
      return false;
  }
  return true;
}

// Goes from the direct defences to the slower ones: a blocked promotion square, the capture of the
// pawn, a guard of the promotion square, the capture of the pawn that covers it, and last a check
// that gains time. Each stage relies on the earlier ones having failed.
bool CanBlackStopSeventhRankPawn(TChessboard* board, int square) {
  const int p = square, t = p + 8;
  if (board->m_ucSquares[t] != EMPTY) return true;
  const std::int8_t checker = board->m_cBlackKingChecker;
  const bool checkedElsewhere = checker != CHECKER_NONE && checker != p;
  if (!checkedElsewhere) {
    std::uint8_t taker;
    if ((IsNextToBlackKing(board, p) && !IsSquareAttackedByWhite(board, FileOf(p), RankOf(p))) ||
        FindUnpinnedBlackAttacker(board, FileOf(p), RankOf(p), &taker))
      return true;
  }
  const int f = FileOf(p);
  const bool left = f > 0 && board->m_ucSquares[p - 1] == WHITE_PAWN;
  const bool right = f < 7 && board->m_ucSquares[p + 1] == WHITE_PAWN;
  // With the pawn on d7, pawns on c7 and e7 both cover d8, and this is taken as more than Black
  // can meet.
  if (left && right) return false;
  TAttackerList guards;
  const int n = ListUnpinnedBlackAttackersWithKingAndXRays(board, FileOf(t), RankOf(t), guards);
  if (n >= 1) {
    // One guard does not hold against a covering pawn, which retakes on the promotion square. Two
    // guards do, or one if Black can remove the covering pawn.
    if (!IsSquareCoveredByWhitePawn(board, FileOf(t), RankOf(t)) || n > 1) return true;
    if (left && CanBlackTakeOn(board, p - 1)) return true;
    if (right && CanBlackTakeOn(board, p + 1)) return true;
  }
  // Black has to answer the check first, so the slower defences below drop out.
  if (checker != CHECKER_NONE) return false;
  if (!IsSquareCoveredByWhitePawn(board, FileOf(t), RankOf(t))) {
    TCountedFigureLift pawn(board, p);
    return CanBlackMoveAnyMan(board, t) || CanBlackStopPromotionByCheck(board, t);
  }
  // Exactly one neighbour pawn is left here: two returned false above, and with none the promotion
  // square would not have been covered.
  const int q = left ? p - 1 : p + 1;
  bool otherGuard;
  {
    // The covering pawn is lifted so that it is not found as the defender itself. The block ends
    // the lift before the tests below, which need the pawn back on q.
    TCountedFigureLift guard(board, q);
    std::uint8_t defender;
    otherGuard = FindWhiteDefenderOfSquare(board, FileOf(t), RankOf(t), &defender);
  }
  if (!otherGuard && IsNextToBlackKing(board, q)) {
    TSquareLift king(board, board->BlackKingSquare());
    if (!IsSquareAttackedByWhiteScanning(board, FileOf(q), RankOf(q))) return true;
  }
  TAttackerList takers;
  // The square q touches the promotion square diagonally, so a bishop or queen that takes there
  // guards it at once, while a rook or knight on q would not.
  const int k = ListUnpinnedBlackAttackers(board, FileOf(q), RankOf(q), takers);
  for (int i = 0; i < k; ++i)
    if ((board->m_ucSquares[takers[i] & ATTACKER_SQUARE_MASK] & BLACK_BISHOP_OR_QUEEN) == BLACK_BISHOP_OR_QUEEN)
      return true;
  // A check, White's answer and the capture on q take three plies.
  if (board->m_usPliesLeft <= 2) return false;
  TMove checks[MAX_MOVES];
  const int c = GenerateBlackCheckingMoves(board, checks);
  return SomeListedBlackMoveEscapes(board, checks, c,
                                    [q](TChessboard* child) { return CanBlackWinPawnGuardAfterCheck(child, q); });
}

// The result starts as true and stays so when White has no answer to the check. The first answer
// after which Black cannot take on the square makes it false and ends the loop.
bool CanBlackWinPawnGuardAfterCheck(TChessboard* board, int square) {
  if (board->m_usPliesLeft < 2) return false;
  bool wins = true;
  ForEachWhiteAnswer(board, [&](TChessboard* child) { return wins = CanBlackTakeOn(child, square); });
  return wins;
}

// Tries the checks in turn until one holds against all of White's answers. The lifted pawn is
// missing from the child boards too, as they are copied from this one, so White's answers do not
// include its moves.
bool CanBlackStopPromotionByCheck(TChessboard* board, int promotionSquare) {
  if (board->m_usPliesLeft <= 2) return false;
  TMove checks[MAX_MOVES];
  const int c = GenerateBlackCheckingMoves(board, checks);
  const int f = FileOf(promotionSquare), r = RankOf(promotionSquare);
  for (int i = 0; i < c; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    TMove check = checks[i];
    const std::uint8_t made = MakeBlackMove(child, check, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made != MAKE_MOVE_MADE) return true;
    if (child->m_usPliesLeft <= 1) continue;
    // One answer that leaves the square without a Black guard refutes this check, and the loop
    // goes on to the next one.
    bool answered = false, guarded = true;
    ForEachWhiteAnswer(child, [&](TChessboard* grandchild) {
      answered = true;
      std::uint8_t defender;
      guarded = FindBlackDefenderOfSquare(grandchild, f, r, &defender) != 0 ||
                CanBlackMoveAnyMan(grandchild, promotionSquare);
      return guarded;
    });
    if (!answered || guarded) return true;
  }
  return false;
}

}  // namespace reply_checks
