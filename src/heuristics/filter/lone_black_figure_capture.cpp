/*
 * Tests whether White can take Black's single officer while keeping hold of the candidate's
 * destination. CanWhiteWinLoneBlackFigure first rejects unsuitable positions, then makes each
 * usable capture on the child slot. For each one it asks CanBlackDefendSquareAfterReply, which
 * plays Black's replies one level deeper and judges every resulting board. The candidate itself is
 * not made, so the destination is examined as it stands after the capture.
 */
#include "heuristics/filter/lone_black_figure_capture.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/side_move_lists.h"

namespace {

// A White man below the destination, other than the mover, would be in the
// way of the figure's capture lines.
bool IsDestinationBackedByOtherMan(const TChessboard* board, TMove move) {
  const int tf = FileOf(move.m_ucTo), tr = RankOf(move.m_ucTo);
  if (tr == 0) return false;
  // For a destination on e5 the squares read are d4 and f4. The mover's own square is exempt
  // because the move vacates it.
  for (const int df : {-1, 1}) {
    const int f = tf + df;
    if (f < 0 || f > 7) continue;
    const int s = SquareAt(f, tr - 1);
    if (s != move.m_ucFrom && IsWhite(board->m_ucSquares[s])) return true;
  }
  return false;
}

int FirstBlackFigureSquare(const TChessboard* board) {
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] >= BLACK_BISHOP) return s;
  return -1;
}

bool IsGuardedByFreeBlackPawn(const TChessboard* board, int target) {
  const int f = FileOf(target), r = RankOf(target);
  // A guarding pawn stands one rank above the target, and a Black pawn cannot stand on the top
  // rank, so targets on the upper two ranks need no look. For d5 the pawns would be on c6 and e6.
  if (board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0 || r >= 6) return false;
  for (const int df : {-1, 1}) {
    if (f + df < 0 || f + df > 7) continue;
    const int p = SquareAt(f + df, r + 1);
    if (board->m_ucSquares[p] == BLACK_PAWN && PinRuleAllowsBlackMove(board, p, target)) return true;
  }
  return false;
}

// After Black's reply the man that stood on the square went to u.
bool DoesMovedManHoldOn(TChessboard* child, int u) {
  const int uf = FileOf(u), ur = RankOf(u);
  const std::int8_t checker = child->m_cWhiteKingChecker;
  if (checker == CHECKER_NONE || checker == u) {
    TAttackerList white;
    const int o = ListUnpinnedWhiteAttackers(child, uf, ur, white);
    const int w = KingDistance(child->WhiteKingSquare(), u) == 1 ? 1 : 0;
    if (o == 0 && w == 0) return false;
    TAttackerList black;
    if (ListUnpinnedBlackAttackers(child, uf, ur, black) > 0) return true;
    // The Black king can retake on u only if White has no second man bearing on it, so the
    // attackers and the White king together may number one at most.
    return KingDistance(child->BlackKingSquare(), u) == 1 && o + w <= 1;
  }
  if (KingDistance(child->WhiteKingSquare(), u) != 1) return false;
  // With the king lifted, Black lines that run through its square reach u as well.
  const TSquareLift lift(child, child->WhiteKingSquare());
  return !IsSquareAttackedByBlack(child, uf, ur);
}

}  // namespace

bool CanWhiteWinLoneBlackFigure(TChessboard* board, TMove move) {
  const int t = move.m_ucTo;
  if (KingDistance(board->BlackKingSquare(), t) <= 2) return false;
  if (CountBlackOfficers(board) != 1) return false;
  if (IsDestinationBackedByOtherMan(board, move)) return false;
  const int i = FirstBlackFigureSquare(board);
  if (i < 0) return false;
  if (IsGuardedByFreeBlackPawn(board, i)) return false;
  TAttackerList attackers;
  const int n = ListWhiteAttackersForExchange(board, FileOf(i), RankOf(i), attackers);
  if (n == 0) return false;
  const bool besideKing = KingDistance(board->BlackKingSquare(), i) == 1;
  for (int k = 0; k < n; ++k) {
    const int c = attackers[k];
    // Entries of 64 and more carry bits beyond a square number and cannot serve as a from square,
    // though they still count in n.
    if (c >= 64) continue;
    // The White king cannot take a figure that the Black king protects. A single entry in the list
    // is not tried either, so at least two are needed.
    if ((besideKing && c == board->WhiteKingSquare()) || n == 1) continue;
    const bool promotes = board->m_ucSquares[c] == WHITE_PAWN && RankOf(i) == 7;
    TMove capture = MakeMove(c, i, promotes ? KIND_QUEEN : 0);
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    if (MakeWhiteMove(child, capture) == MAKE_MOVE_REFUSED) continue;
    std::uint8_t defender = 0;
    // Once the capturer has left its square, the destination needs either a Black king more than
    // three steps away or an unpinned White defender.
    const bool keepsT = KingDistance(child->BlackKingSquare(), t) > 3 ||
                        FindUnpinnedWhiteDefenderOfSquare(child, FileOf(t), RankOf(t), &defender);
    if (keepsT && !CanBlackDefendSquareAfterReply(child, t)) return true;
  }
  return false;
}

bool CanBlackDefendSquareAfterReply(TChessboard* board, int square) {
  TMove replies[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(board, replies);
  return SomeListedBlackMoveEscapes(board, replies, n, [square](TChessboard* child) {
    const TMove reply = child->m_LastMove;
    // The null test keeps a null reply, whose from field might equal the square, from being taken
    // for a departure of the man there.
    if (reply.m_ucFrom == square && !reply.IsNull()) return DoesMovedManHoldOn(child, reply.m_ucTo);
    std::uint8_t defender = 0;
    return FindBlackDefenderOfSquare(child, FileOf(square), RankOf(square), &defender) != 0;
  });
}
