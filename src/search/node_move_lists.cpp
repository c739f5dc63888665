#include "search/node_move_lists.h"

#include <cstring>

#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/special_heuristic_bits.h"
#include "predicates/line_repetition.h"
#include "predicates/side_move_lists.h"
#include "search/black_defence_probes.h"

namespace {

// Whether a Black reply still lets the White move stand.
enum class TReplyVerdict : std::uint8_t { Passes, DropsMove };

// r is a legal reply made on g; p is Black's move before White's.
TReplyVerdict JudgeReply(TChessboard* g, TMove r, TMove p) {
  if (r.m_ucFrom == p.m_ucTo && r.m_ucTo == p.m_ucFrom)
    return RepeatsEarlierPosition(g) ? TReplyVerdict::DropsMove : TReplyVerdict::Passes;
  if (r.m_ucTo != p.m_ucFrom) return TReplyVerdict::DropsMove;
  // Another man closes the square the last move left: fine while no Black
  // piece has a saving move.
  if (g->m_usPliesLeft == 1) return TReplyVerdict::DropsMove;
  const std::uint8_t saving = (g->m_uiSpecialHeuristics & SH_SEASNAKE) ? BlackPieceHasMoveAvoidingMateInTwo(g)
                                                                       : BlackPieceHasMoveAvoidingMateInOne(g);
  return saving > 0 ? TReplyVerdict::DropsMove : TReplyVerdict::Passes;
}

// The White move made on c leaves Black only returns.
bool LeavesBlackOnlyReturns(TChessboard* c, TMove blackBefore) {
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(c, replies);
  for (int i = 0; i < count; ++i) {
    TChessboard* g = CopyIntoChildSlot(c);
    if (g == nullptr) return false;
    TMove reply = replies[i];
    const std::uint8_t made = MakeBlackMove(g, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL || JudgeReply(g, reply, blackBefore) == TReplyVerdict::DropsMove) return false;
  }
  return true;
}

// Like CanWhitePawnReachSquare, but also true for the pawn's own square.
bool CanWhitePawnReachSquareStep(const TChessboard* b, int file, int rank, int target) {
  const int tf = FileOf(target), tr = RankOf(target);
  if (target == SquareAt(file, rank) || (tr == rank + 1 && (tf == file - 1 || tf == file + 1))) return true;
  if (tr <= rank) return false;
  const int below = SquareAt(tf, tr - 1);
  const TFigureCode code = b->m_ucSquares[below];
  if ((code == EMPTY || code == BLACK_PAWN) && CanWhitePawnReachSquareStep(b, file, rank, below)) return true;
  if (tf > 0 && IsWhite(b->m_ucSquares[below - 1]) && CanWhitePawnReachSquareStep(b, file, rank, below - 1))
    return true;
  return tf < 7 && IsWhite(b->m_ucSquares[below + 1]) && CanWhitePawnReachSquareStep(b, file, rank, below + 1);
}

}  // namespace

bool ContainsMove(const TMove* moves, std::uint8_t count, TMove move) {
  for (int i = 0; i < count; ++i)
    if (MovesEqual(moves[i], move)) return true;
  return false;
}

std::uint8_t PrependIndicatedMoves(const TChessboard* board, TMove* moves, std::uint8_t count, int capacity,
                                   const TMoveSet& indicated) {
  if (indicated.empty()) return count;
  TMove playable[MAX_MOVES];
  const std::uint8_t playableCount = ListWhiteMovesOfSide(board, playable);
  for (const TMove& move : indicated) {
    if (count >= capacity || count == 255) break;
    if (ContainsMove(moves, count, move) || !ContainsMove(playable, playableCount, move)) continue;
    std::memmove(moves + 1, moves, sizeof(TMove) * count);
    moves[0] = move;
    ++count;
  }
  return count;
}

std::uint8_t FilterWhiteMovesAgainstBlackReturn(TChessboard* board, TMove* out) {
  TMove moves[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(board, moves);
  const TMove blackBefore = board->m_LastMove;
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard* c = CopyIntoChildSlot(board);
    if (c == nullptr) break;
    TMove move = moves[i];
    if (MakeWhiteMove(c, move) == MAKE_MOVE_REFUSED) continue;
    if (LeavesBlackOnlyReturns(c, blackBefore)) out[kept++] = moves[i];
  }
  return static_cast<std::uint8_t>(kept);
}

bool CanWhitePawnReachSquare(const TChessboard* board, int file, int rank, int target) {
  return target != SquareAt(file, rank) && CanWhitePawnReachSquareStep(board, file, rank, target);
}
