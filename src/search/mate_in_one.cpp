/*
 * Decides whether White mates with one move: a trial makes the move, then asks for a check and for
 * no legal Black answer. The walk over checking moves calls the leaf, whose trials lead back to
 * the tests here. The rook, bishop and knight tests try a quiet move on the board itself; the
 * others work on a copy in the child slot. Both ways leave the board as it was, so the walk can go
 * on to its next candidate.
 */
#include "search/mate_in_one.h"

#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "predicates/side_move_lists.h"
#include "search/check_lines.h"
#include "search/checking_move_enumeration.h"
#include "search/mate_in_one_variants.h"
#include "search/quick_white_move.h"

namespace {

// The copy form: the move on the child slot, linked to the board.
bool IsMatingMove(TChessboard* board, TMove move) {
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  // Set after the copy, which has just brought over the board's own parent link.
  child->m_pParent = board;
  // The check is required as well as the lack of replies, since a stalemated Black has no legal
  // move either.
  return MakeWhiteMoveQuick(child, move) && child->m_cBlackKingChecker >= 0 && BlackHasLegalMove(child) == 0;
}

std::uint8_t* ListOfKind(TChessboard* b, std::uint8_t kind) {
  switch (kind) {
    case KIND_ROOK:
      return b->m_ucWhiteRooks;
    case KIND_BISHOP:
      return b->m_ucWhiteBishops;
    default:
      return b->m_ucWhiteKnights;
  }
}

// The in-place form: the man goes to the empty target on the board itself,
// checks from there (and, through its square, with a slider behind it),
// Black's answers are looked for, and everything is put back.
bool IsMatingInPlace(TChessboard* b, int from, int to) {
  // Asked before anything is changed, so a refusal has nothing to put back.
  if (!PinRuleAllowsWhiteMove(b, from, to)) return false;
  const TFigureCode code = b->m_ucSquares[from];
  std::uint8_t* list = ListOfKind(b, KindOf(code));
  // Looks at the first two entries only. A man found in neither gets -1, and the list is then left
  // alone both here and on the way back.
  const int slot = list[0] == from ? 0 : list[1] == from ? 1 : -1;
  b->m_ucSquares[from] = EMPTY;
  b->m_ucSquares[to] = code;
  if (slot >= 0) list[slot] = static_cast<std::uint8_t>(to);
  std::int8_t checker = static_cast<std::int8_t>(to);
  // Asked once the man has left its square on the board, so that it no longer blocks a slider
  // behind it. A checker found this way joins the man itself as a double check.
  const int discovered = check_lines::DiscoveredChecker(b, from, b->BlackKingSquare());
  if (discovered >= 0) check_lines::AddChecker(checker, discovered);
  b->m_cBlackKingChecker = checker;
  const bool escapes = BlackHasLegalMove(b) != 0;
  // No old value was saved: with White to move the Black king cannot stand in check, so none is
  // what the field held.
  b->m_cBlackKingChecker = CHECKER_NONE;
  b->m_ucSquares[to] = EMPTY;
  b->m_ucSquares[from] = code;
  if (slot >= 0) list[slot] = static_cast<std::uint8_t>(from);
  return !escapes;
}

bool IsMatingPieceMove(TChessboard* b, int from, int to) {
  // The in-place form puts back an empty target square and would lose a captured man, so captures
  // take the copy form.
  if (b->m_ucSquares[to] != EMPTY) return IsMatingMove(b, MakeMove(from, to));
  return IsMatingInPlace(b, from, to);
}

}  // namespace

bool IsMatingMoveByCoords(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  return IsMatingMove(board, MakeMove(SquareAt(fromFile, fromRank), SquareAt(toFile, toRank)));
}

bool IsMatingMoveBySquares(TChessboard* board, int from, int to) { return IsMatingMove(board, MakeMove(from, to)); }

bool IsMatingPromotion(TChessboard* board, int from, int to, int kind) {
  return IsMatingMove(board, MakeMove(from, to, kind));
}

bool IsMatingCastling(TChessboard* board, int kingTarget) { return IsMatingMove(board, MakeMove(E1, kingTarget)); }

bool IsMatingRookMove(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  return IsMatingPieceMove(board, SquareAt(fromFile, fromRank), SquareAt(toFile, toRank));
}

bool IsMatingBishopMove(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  return IsMatingPieceMove(board, SquareAt(fromFile, fromRank), SquareAt(toFile, toRank));
}

bool IsMatingKnightMove(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  return IsMatingPieceMove(board, SquareAt(fromFile, fromRank), SquareAt(toFile, toRank));
}

namespace {

struct TMateInOneLeaf : TMatingChecksLeaf {
  static constexpr bool kMatesOnly = true;
  static bool Move(TChessboard* b, TMove m) { return IsMatingMove(b, m); }
};

}  // namespace

bool IsWhiteMateInOne(TChessboard* board) {
  if (board->m_usPliesLeft == 0) return false;
  return checking_moves::EnumerateCheckingMoves<TMateInOneLeaf, true>(board);
}

// The same walk, with the fast refutation switched off by the second template argument.
bool IsWhiteMateInOneWithoutRefutation(TChessboard* board) {
  if (board->m_usPliesLeft == 0) return false;
  return checking_moves::EnumerateCheckingMoves<TMateInOneLeaf, false>(board);
}

bool EveryBlackReplyAllowsMateInOne(TChessboard* board, bool (*mateInOne)(TChessboard*)) {
  // Mated already: no child slot is needed (there may be none left).
  if (board->m_cBlackKingChecker >= 0 && BlackHasLegalMove(board) == 0) return true;
  return EveryBlackReplyPasses(board, mateInOne);
}
