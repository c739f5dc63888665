/*
 * Tries one White move on a copy of the position in the child slot and reports whether a White
 * figure can then be won.
 */
#include "predicates/candidate_filter_services.h"

#include "board/figure_codes.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move.h"
#include "board/search_context.h"
#include "predicates/material_judgements.h"

std::uint8_t DoesMoveLeaveWhiteFigureEnPrise(TChessboard* board, int fromSquare, int toSquare) {
  if (board->m_usPliesLeft == 0) return 1;  // no move is made without plies left
  // Ranks count from zero, so 7 is the last rank; a promoting pawn is tried as a queen only.
  const bool promotes = board->m_ucSquares[fromSquare] == WHITE_PAWN && RankOf(toSquare) == 7;
  TMove move = MakeMove(fromSquare, toSquare, promotes ? KIND_QUEEN : 0);
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  // Has to follow the copy, which would overwrite the link.
  child->m_pParent = board;
  if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) return 1;
  return FindEnPriseWhitePiece(child) != NO_SQUARE ? 1 : 0;
}
