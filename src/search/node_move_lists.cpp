/*
 * Builds and edits lists of White moves for a search node. Suggested moves can be put at the front
 * of a list, moves can be kept only if they leave Black little but taking back its last move, and
 * a move that can force a given target position can be added to a set. Trial moves are made on
 * child boards. The pawn reach test stands apart: it reads the squares and makes no move.
 */
#include "search/node_move_lists.h"

#include <cstring>

#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/special_heuristic_bits.h"
#include "predicates/line_repetition.h"
#include "predicates/side_move_lists.h"
#include "search/black_defence_probes.h"
#include "search/kept_white_moves.h"
#include "search/move_ordering.h"

namespace {

// Whether a Black reply still lets the White move stand.
enum class TReplyVerdict : std::uint8_t { Passes, DropsMove };

// r is a legal reply made on g; p is Black's move before White's.
TReplyVerdict JudgeReply(TChessboard* g, TMove r, TMove p) {
  // Black takes its last move back: after g8 to f6 (62 to 45) the reply is 45 to 62. That passes
  // unless it repeats an earlier position.
  if (r.m_ucFrom == p.m_ucTo && r.m_ucTo == p.m_ucFrom)
    return RepeatsEarlierPosition(g) ? TReplyVerdict::DropsMove : TReplyVerdict::Passes;
  if (r.m_ucTo != p.m_ucFrom) return TReplyVerdict::DropsMove;
  // Another man closes the square the last move left: fine while no Black
  // piece has a saving move.
  if (g->m_usPliesLeft == 1) return TReplyVerdict::DropsMove;
  // Under SH_SEASNAKE a Black move counts as saving only by the mate in two probe, otherwise by
  // the mate in one probe.
  const std::uint8_t saving = (g->m_uiSpecialHeuristics & SH_SEASNAKE) ? BlackPieceHasMoveAvoidingMateInTwo(g)
                                                                       : BlackPieceHasMoveAvoidingMateInOne(g);
  return saving > 0 ? TReplyVerdict::DropsMove : TReplyVerdict::Passes;
}

// The White move made on c leaves Black only returns.
bool LeavesBlackOnlyReturns(TChessboard* c, TMove blackBefore) {
  return EveryBlackReplyPasses<TNoLegalReply::Passes>(c, [blackBefore](TChessboard* g, TMove reply) {
    return JudgeReply(g, reply, blackBefore) != TReplyVerdict::DropsMove;
  });
}

// Like CanWhitePawnReachSquare, but also true for the pawn's own square.
bool CanWhitePawnReachSquareStep(const TChessboard* b, int file, int rank, int target) {
  // Works backwards from the target. A square diagonally ahead of the pawn is accepted whatever
  // stands on it. Pawn on e2, target f4: f3 below it, if empty, becomes the new target and lies
  // diagonally ahead of e2, so the answer is true.
  const int tf = FileOf(target), tr = RankOf(target);
  if (target == SquareAt(file, rank) || (tr == rank + 1 && (tf == file - 1 || tf == file + 1))) return true;
  // Each recursion lowers the target by one rank, so this test ends it and keeps the rank below on
  // the board.
  if (tr <= rank) return false;
  const int below = SquareAt(tf, tr - 1);
  const TFigureCode code = b->m_ucSquares[below];
  if ((code == EMPTY || code == BLACK_PAWN) && CanWhitePawnReachSquareStep(b, file, rank, below)) return true;
  if (tf > 0 && IsWhite(b->m_ucSquares[below - 1]) && CanWhitePawnReachSquareStep(b, file, rank, below - 1))
    return true;
  return tf < 7 && IsWhite(b->m_ucSquares[below + 1]) && CanWhitePawnReachSquareStep(b, file, rank, below + 1);
}

// The first move of the list, made on a child, from which White can force
// the target within `plies` (or whose child already shows it); none: -1.
int FirstMoveForcingTarget(TChessboard* board, const TMove* moves, int count, const TChessboard& target,
                           const TRootMoveData& squares, int plies, bool matchCounts) {
  // Index 0 is a valid result, so callers must test for a negative value. Without a child slot the
  // whole scan ends, while a refused move is just skipped.
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return -1;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    if (matchCounts && MatchesTargetPosition(child, target, squares)) return i;
    if (CanForceTargetPosition(child, plies, target, squares, false, true)) return i;
  }
  return -1;
}

}  // namespace

bool ContainsMove(const TMove* moves, std::uint8_t count, TMove move) {
  for (int i = 0; i < count; ++i)
    if (MovesEqual(moves[i], move)) return true;
  return false;
}

// Each accepted move goes in front of the earlier ones: list A, B with X then Y indicated becomes
// Y, X, A, B. A move already listed keeps its place, and one White cannot play is dropped.
std::uint8_t PrependIndicatedMoves(const TChessboard* board, TMove* moves, std::uint8_t count, int capacity,
                                   const TMoveSet& indicated) {
  if (indicated.empty()) return count;
  TMove playable[MAX_MOVES];
  const std::uint8_t playableCount = ListWhiteMovesOfSide(board, playable);
  for (const TMove& move : indicated) {
    // The 255 test keeps the 8-bit count from wrapping to 0 when the capacity is larger.
    if (count >= capacity || count == 255) break;
    if (ContainsMove(moves, count, move) || !ContainsMove(playable, playableCount, move)) continue;
    std::memmove(moves + 1, moves, sizeof(TMove) * count);
    moves[0] = move;
    ++count;
  }
  return count;
}

std::uint8_t FilterWhiteMovesAgainstBlackReturn(TChessboard* board, TMove* out) {
  // Read here, while the board's last move is still Black's; the replies are later compared with
  // it.
  const TMove blackBefore = board->m_LastMove;
  return KeepWhiteMovesPassing<false>(board, out,
                                      [blackBefore](TChessboard* c) { return LeavesBlackOnlyReturns(c, blackBefore); });
}

bool CanWhitePawnReachSquare(const TChessboard* board, int file, int rank, int target) {
  // The recursion accepts the pawn's own square as an end point, so it has to be ruled out here.
  return target != SquareAt(file, rank) && CanWhitePawnReachSquareStep(board, file, rank, target);
}

bool AddMoveTowardIndicatedPosition(TChessboard* board, const TChessboard& target, const TRootMoveData& squares,
                                    TMoveSet& set) {
  TShortSquareList white, black;
  white.Clear();
  black.Clear();
  // Goes on only with at most one square listed for each side; otherwise the set stays untouched.
  if (CountTargetPositionDifferencesWhite(board, target, squares, white) > 0 ||
      CountTargetPositionDifferencesBlack(board, target, squares, black) > 0 || white.m_ucCount > 1 ||
      black.m_ucCount > 1)
    return false;
  TMove moves[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(board, moves);
  // The first move that succeeds is taken, so this order decides which one is added.
  OrderMovesTowardTargetPosition(board, moves, count, target, squares);
  int found;
  if (white.m_ucCount == 0 && black.m_ucCount == 0) {
    found = FirstMoveForcingTarget(board, moves, count, target, squares, 4, false);
  } else {
    // All moves are tried at 2 plies before any at 4, so a later move that succeeds at 2 is
    // preferred to an earlier one that needs 4.
    found = FirstMoveForcingTarget(board, moves, count, target, squares, 2, true);
    if (found < 0) found = FirstMoveForcingTarget(board, moves, count, target, squares, 4, true);
  }
  if (found < 0) return false;
  TMove move = moves[found];
  move.m_ucExtra = 0;  // the ordering weight is no part of the move
  set.insert(move);
  return true;
}
