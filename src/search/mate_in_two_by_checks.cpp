#include "search/mate_in_two_by_checks.h"

#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "predicates/side_move_lists.h"
#include "search/checking_move_enumeration.h"
#include "search/mate_in_one.h"

namespace {

// The two-move judgement of a checking move; `made` receives the move as
// the make-move left it. Every check with a legal answer goes to the reply
// test: a check whose man Black can take may still lose to a mate in one
// after the capture, and a mate by checks is never to be missed.
bool JudgeOnTwoMoves(TChessboard* board, TMove move, TMove* made) {
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED || child->m_cBlackKingChecker < 0) return false;
  *made = move;
  if (BlackHasLegalMove(child) == 0) return true;
  if (board->m_usPliesLeft <= 1) return false;
  return EveryBlackReplyAllowsMateInOne(child);
}

bool Judge(TChessboard* board, TMove move) {
  TMove made;
  return JudgeOnTwoMoves(board, move, &made);
}

// The finder's judgement: the winning move goes to the found-move field.
bool JudgeAndStore(TChessboard* board, TMove move) {
  TMove made;
  if (!JudgeOnTwoMoves(board, move, &made)) return false;
  board->m_pSearchContext->m_State->m_Line.m_FoundWhiteMove = made;
  return true;
}

template <bool (*JudgeMove)(TChessboard*, TMove)>
struct TTwoMoveLeaf {
  static bool Move(TChessboard* b, TMove m) { return JudgeMove(b, m); }
  static bool Coords(TChessboard* b, int ff, int fr, int tf, int tr) {
    return JudgeMove(b, MakeMove(SquareAt(ff, fr), SquareAt(tf, tr)));
  }
  static bool Squares(TChessboard* b, int from, int to) { return JudgeMove(b, MakeMove(from, to)); }
  static bool Promotion(TChessboard* b, int from, int to, int kind) { return JudgeMove(b, MakeMove(from, to, kind)); }
  static bool Castling(TChessboard* b, int target) { return JudgeMove(b, MakeMove(E1, target)); }
  static bool Rook(TChessboard* b, int ff, int fr, int tf, int tr) { return Coords(b, ff, fr, tf, tr); }
  static bool Bishop(TChessboard* b, int ff, int fr, int tf, int tr) { return Coords(b, ff, fr, tf, tr); }
  static bool Knight(TChessboard* b, int ff, int fr, int tf, int tr) { return Coords(b, ff, fr, tf, tr); }
};

// The fast refutation of the mate-in-one test rests on what one move can
// take from the Black king; it says nothing about two moves, so it is used
// only when one ply is left.
template <typename Leaf>
bool Enumerate(TChessboard* board) {
  if (board->m_usPliesLeft == 0) return false;
  if (board->m_usPliesLeft == 1) return checking_moves::EnumerateCheckingMoves<Leaf, true>(board);
  return checking_moves::EnumerateCheckingMoves<Leaf, false>(board);
}

}  // namespace

bool IsCheckingMoveMateInTwo(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  return Judge(board, MakeMove(SquareAt(fromFile, fromRank), SquareAt(toFile, toRank)));
}

bool IsCheckingMoveMateInTwoBySquares(TChessboard* board, int from, int to) { return Judge(board, MakeMove(from, to)); }

bool IsCheckingPromotionMateInTwo(TChessboard* board, int from, int to, int kind) {
  return Judge(board, MakeMove(from, to, kind));
}

bool IsCheckingCastlingMateInTwo(TChessboard* board, int kingTarget) { return Judge(board, MakeMove(E1, kingTarget)); }

bool FindCheckingMoveMateInTwo(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  return JudgeAndStore(board, MakeMove(SquareAt(fromFile, fromRank), SquareAt(toFile, toRank)));
}

bool IsWhiteMateInTwoByChecks(TChessboard* board) { return Enumerate<TTwoMoveLeaf<Judge>>(board); }

bool FindMateInTwoByChecksMove(TChessboard* board) { return Enumerate<TTwoMoveLeaf<JudgeAndStore>>(board); }
