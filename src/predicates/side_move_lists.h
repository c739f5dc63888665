#pragma once
// Whole-side move lists as the small searches build them, and the copy of a
// board into its child slot on which a trial move is made.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/search_context.h"

// Room for the moves of one man: a queen's 27, a king's 10 with castling.
inline constexpr int FIGURE_MOVES_CAPACITY = 32;

// The board copied into its child slot with the board as parent; null when
// the board has no plies left (no move may be made below it).
inline TChessboard* CopyIntoChildSlot(TChessboard* board) {
  if (board->m_usPliesLeft == 0) return nullptr;
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  return child;
}

// White to move: the evasions when in check, else the moves of every White
// man from a1 to h8 (pseudo-legal). Room for MAX_MOVES; never more written.
std::uint8_t ListWhiteMovesOfSide(const TChessboard* board, TMove* out);

// Black to move: the evasions when in check, else the moves of every Black
// man from a1 to h8, and a pass (null move on the Black king's square) at
// the end in one-colour play. Room for MAX_MOVES; never more written.
std::uint8_t ListBlackRepliesOfSide(const TChessboard* board, TMove* out);

// Black's legal moves: the evasions when in check, else the moves of every
// Black man from a1 to h8 that leave its king safe (no pass). With White to
// move they are Black's moves after a White pass, made on the child slot;
// none when no ply is left for it. Room for MAX_MOVES.
std::uint8_t ListBlackLegalMoves(TChessboard* board, TMove* out);
