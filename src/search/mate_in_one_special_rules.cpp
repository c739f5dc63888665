/*
 * Finds a mate in one, with or without recording the mating move, and builds a mate in two on it.
 * The reporting leaf passes its results through one helper, which writes m_MatingMove in the line
 * state of the search context on success. The silent leaf asks the same questions and writes
 * nothing, which lets the deeper search use it freely.
 */
#include "search/mate_in_one_special_rules.h"

#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "predicates/side_move_lists.h"
#include "search/checking_move_enumeration.h"
#include "search/mate_in_one.h"
#include "search/quick_white_move.h"

namespace {

void Report(TChessboard* board, int from, int to, int kind) {
  board->m_pSearchContext->m_State->m_Line.m_MatingMove = MakeMove(from, to, kind);
}

// Hands the trial's result through unchanged. A failed trial writes nothing, so m_MatingMove keeps
// its earlier content when no move mates.
bool Reported(TChessboard* board, bool mates, int from, int to, int kind) {
  if (mates) Report(board, from, to, kind);
  return mates;
}

// A move record as the walk gives it, made on the child slot.
bool IsMatingMoveRecord(TChessboard* board, TMove move) {
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  return MakeWhiteMoveQuick(child, move) && child->m_cBlackKingChecker >= 0 && BlackHasLegalMove(child) == 0;
}

// The walk of the mate-in-one test with every trial reporting its move.
struct TReportingLeaf {
  static bool Move(TChessboard* b, TMove m) {
    return Reported(b, IsMatingMoveRecord(b, m), m.m_ucFrom, m.m_ucTo, m.PromotionKind());
  }
  // Not wrapped in Reported, and neither are the rook, bishop and knight trials: the functions
  // they call already report.
  static bool Coords(TChessboard* b, int ff, int fr, int tf, int tr) {
    return TryMatingMoveSpecialRules(b, ff, fr, tf, tr);
  }
  static bool Squares(TChessboard* b, int from, int to) {
    return Reported(b, IsMatingMoveBySquares(b, from, to), from, to, 0);
  }
  static bool Promotion(TChessboard* b, int from, int to, int kind) {
    return Reported(b, IsMatingPromotion(b, from, to, kind), from, to, kind);
  }
  static bool Castling(TChessboard* b, int target) { return Reported(b, IsMatingCastling(b, target), E1, target, 0); }
  static bool Rook(TChessboard* b, int ff, int fr, int tf, int tr) {
    return TryMatingRookMoveSpecialRules(b, ff, fr, tf, tr);
  }
  static bool Bishop(TChessboard* b, int ff, int fr, int tf, int tr) {
    return TryMatingBishopMoveSpecialRules(b, ff, fr, tf, tr);
  }
  static bool Knight(TChessboard* b, int ff, int fr, int tf, int tr) {
    return TryMatingKnightMoveSpecialRules(b, ff, fr, tf, tr);
  }
};

// The inherited trials are the plain mate tests, which leave m_MatingMove alone; the base has no
// trial for a move record, so it is supplied here.
struct TSilentLeaf : TMatingChecksLeaf {
  static bool Move(TChessboard* b, TMove m) { return IsMatingMoveRecord(b, m); }
};

}  // namespace

template <bool StoreMatingMove>
bool FindMateInOneMoveSpecialRules(TChessboard* board) {
  // With no ply left the answer comes before the child slot or m_MatingMove is touched.
  if (board->m_usPliesLeft == 0) return false;
  if constexpr (StoreMatingMove) {
    return checking_moves::EnumerateCheckingMoves<TReportingLeaf, true>(board);
  } else {
    return checking_moves::EnumerateCheckingMoves<TSilentLeaf, true>(board);
  }
}

// The header declares both forms extern, so their code has to be instantiated here for other files
// to link.
template bool FindMateInOneMoveSpecialRules<false>(TChessboard*);
template bool FindMateInOneMoveSpecialRules<true>(TChessboard*);

bool TryMatingMoveSpecialRules(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  return Reported(board, IsMatingMoveByCoords(board, fromFile, fromRank, toFile, toRank), SquareAt(fromFile, fromRank),
                  SquareAt(toFile, toRank), 0);
}

bool TryMatingRookMoveSpecialRules(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  return Reported(board, IsMatingRookMove(board, fromFile, fromRank, toFile, toRank), SquareAt(fromFile, fromRank),
                  SquareAt(toFile, toRank), 0);
}

bool TryMatingBishopMoveSpecialRules(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  return Reported(board, IsMatingBishopMove(board, fromFile, fromRank, toFile, toRank), SquareAt(fromFile, fromRank),
                  SquareAt(toFile, toRank), 0);
}

bool TryMatingKnightMoveSpecialRules(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  return Reported(board, IsMatingKnightMove(board, fromFile, fromRank, toFile, toRank), SquareAt(fromFile, fromRank),
                  SquareAt(toFile, toRank), 0);
}

// Judges the position after each Black reply with the silent form, so a mate found deeper does not
// overwrite m_MatingMove. A first move that mates at once passes too. With 3 plies left, White's
// move and the reply use 2 and leave 1 for the mate; with 2 left nothing remains for it, and only
// an immediate mate succeeds.
bool FindMateInTwoMovesSpecialRules(TChessboard* board) {
  return SomeWhiteMovePasses(board, [](TChessboard* child) {
    return EveryBlackReplyAllowsMateInOne(child, FindMateInOneMoveSpecialRules<false>);
  });
}
