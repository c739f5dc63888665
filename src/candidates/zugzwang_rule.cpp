/*
 * Rejects a White move at the first test its resulting position fails. The king is lifted from the
 * child for one count and put back before later tests read the squares.
 */
#include "candidates/zugzwang_rule.h"

#include "board/legal_move_counts.h"
#include "predicates/black_mobility.h"
#include "predicates/material_judgements.h"
#include "predicates/promotion_chances.h"

namespace {

constexpr std::uint16_t MIN_CHILD_PLIES = 3;

int Material(const std::uint8_t* c, int side) {
  // Black's count of each kind must directly follow White's, since side 1 adds one to the index.
  return 9 * c[FC_WHITE_QUEENS + side] + 5 * c[FC_WHITE_ROOKS + side] +
         3 * (c[FC_WHITE_BISHOPS + side] + c[FC_WHITE_KNIGHTS + side]) + c[FC_WHITE_PAWNS + side];
}

}  // namespace

bool PassesZugzwangRule(const TChessboard* board, TChessboard* child, const TMove& move) {
  if (child->m_usPliesLeft < MIN_CHILD_PLIES) return false;
  const std::uint8_t* c = child->m_ucFigureCounts;
  if (Material(c, 0) <= Material(c, 1)) return false;
  const int king = child->BlackKingSquare();
  // On its square the king would shield the squares behind it from a White line piece.
  child->m_ucSquares[king] = EMPTY;
  const int flights = CountBlackKingFlightSquares(child);
  child->m_ucSquares[king] = BLACK_KING;
  int allowed = 0;
  if (!move.IsNull()) {
    // The child already holds the White man here, so the victim is read from board.
    const std::uint8_t kind = KindOf(board->m_ucSquares[move.m_ucTo]);
    if (IsBlack(board->m_ucSquares[move.m_ucTo]) &&
        (kind == KIND_BISHOP || kind == KIND_ROOK || kind == KIND_QUEEN || kind == KIND_KNIGHT ||
         (kind == KIND_PAWN && CanBlackPawnPromote(child, move.m_ucTo))))
      allowed = 1;
  }
  if (flights > allowed) return false;
  if (FindEnPriseWhitePiece(child) != NO_SQUARE) return false;
  return CanBlackMoveAfterWhitePass(child) == (flights != 0);
}
