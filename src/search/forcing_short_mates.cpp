#include "search/forcing_short_mates.h"

#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "predicates/side_move_lists.h"
#include "search/black_defence_probes.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"

namespace {

constexpr std::uint16_t kMateInTwoPlies = 3;

// After Black's reply: a mate in one, in two on a copy limited to three
// plies, or in four.
bool WhiteMatesShortly(TChessboard* b) {
  if (IsWhiteMateInOne(b)) return true;
  if (b->m_usPliesLeft <= 1) return false;
  if (b->m_usPliesLeft <= kMateInTwoPlies) return IsWhiteMateInTwo(b);
  TChessboard* copy = CopyIntoChildSlot(b);
  copy->m_pParent = b->m_pParent;
  copy->m_usPliesLeft = kMateInTwoPlies;
  if (IsWhiteMateInTwo(copy)) return true;
  return IsWhiteMateInFour(b);
}

bool NoPieceAvoidsShortMate(TChessboard* b) {
  const bool seaSnake = (b->m_uiSpecialHeuristics & SH_SEASNAKE) != 0;
  return (seaSnake ? BlackPieceHasMoveAvoidingMateInTwo(b) : BlackPieceHasMoveAvoidingMateInOne(b)) == 0;
}

// White's move made on `afterWhite`; the Black move before it is `last`.
bool EveryReplyAllowsShortMate(TChessboard* afterWhite, TMove last) {
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(afterWhite, replies);
  bool anyReply = false;
  for (int i = 0; i < count; ++i) {
    TMove reply = replies[i];
    // Taking back the last Black move is never the defence.
    if (!last.IsNull() && reply.m_ucFrom == last.m_ucTo && reply.m_ucTo == last.m_ucFrom) continue;
    TChessboard* child = CopyIntoChildSlot(afterWhite);
    if (child == nullptr) return false;
    const std::uint8_t made = MakeBlackMove(child, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return false;
    anyReply = true;
    if (!last.IsNull() && reply.m_ucTo == last.m_ucFrom && child->m_usPliesLeft > 1 && NoPieceAvoidsShortMate(child))
      continue;
    if (!WhiteMatesShortly(child)) return false;
  }
  // No reply at all: a mate, or a stalemate that forces nothing.
  return anyReply || afterWhite->m_cBlackKingChecker != CHECKER_NONE;
}

}  // namespace

std::uint8_t FindWhiteMoveForcingShortMate(TChessboard* board, TMove* out) {
  TMove moves[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(board, moves);
  for (int i = 0; i < count; ++i) {
    // A stopped solve finds nothing more here: the root's pattern analysis
    // asks this many times over, and must end with the solve.
    if (IsSolveStoppedForAllThreads(board)) return 0;
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return 0;
    if (MakeWhiteMove(child, moves[i]) != MAKE_MOVE_MADE) continue;
    if (EveryReplyAllowsShortMate(child, board->m_LastMove)) {
      out[0] = moves[i];
      return 1;
    }
  }
  return 0;
}

bool DoesWhiteMoveKeepBlackPiecesHelpless(TChessboard* board, TMove move, int square) {
  TChessboard* afterWhite = CopyIntoChildSlot(board);
  if (afterWhite == nullptr || MakeWhiteMove(afterWhite, move) != MAKE_MOVE_MADE) return false;
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(afterWhite, replies);
  for (int i = 0; i < count; ++i) {
    TMove reply = replies[i];
    const TFigureCode mover = afterWhite->m_ucSquares[reply.m_ucFrom];
    if (IsBlackPawnCode(mover) || reply.m_ucFrom == square) continue;
    TChessboard* child = CopyIntoChildSlot(afterWhite);
    if (child == nullptr) return false;
    const bool capture = afterWhite->m_ucSquares[reply.m_ucTo] != EMPTY && reply.m_ucFrom != reply.m_ucTo;
    const std::uint8_t made = MakeBlackMove(child, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL || capture) return false;
    TMove found[1];
    if (FindWhiteMoveForcingShortMate(child, found) == 0) return false;
  }
  return true;
}
