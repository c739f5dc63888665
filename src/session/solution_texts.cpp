/*
 * Builds the text for key moves and solve times. Each move is played on the board's child slot so
 * that mate, check and stalemate can be read from the resulting position, while the man and the
 * capture come from the board before the move.
 */
#include "session/solution_texts.h"

#include "board/make_white_move.h"
#include "board/move_text.h"
#include "board/search_context.h"
#include "problem/check_state.h"
#include "problem/shown_board_moves.h"
#include "problem/text_utilities.h"

namespace {

// The board after the move in the board's child slot, or null when the
// move cannot be played.
TChessboard* PlayOnChildSlot(TChessboard* board, TMove move) {
  if (board == nullptr || board->m_pSearchContext == nullptr || board->m_usPliesLeft == 0) return nullptr;
  // The slot is shared by successive moves, so a returned child must be used before the next one
  // is played.
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  // The copy carried over the board's own parent, so the link is set after it.
  child->m_pParent = board;
  TMove made = move;
  if (MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED) return nullptr;
  return child;
}

std::string MoveText(const TChessboard* board, TMove move) {
  char text[MOVE_TEXT_SIZE];
  Move2String(move, text, board->m_ucSquares[move.m_ucFrom & 63], board->m_ucSquares[move.m_ucTo & 63] != EMPTY);
  return text;
}

}  // namespace

std::uint8_t MoveMateKind(TChessboard* board, TMove move) {
  TChessboard* child = PlayOnChildSlot(board, move);
  // A move that cannot be played gives 0, the same as one that does not mate.
  return child != nullptr ? IsCheckmate(child, true) : 0;
}

std::string FormatSolutionMoves(TChessboard* board, const std::vector<TMove>& moves,
                                const std::vector<std::uint8_t>* kinds) {
  std::string text;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (i != 0) text += ", ";
    if (board == nullptr) continue;
    const TMove move = moves[i];
    text += MoveText(board, move);
    if (TChessboard* child = PlayOnChildSlot(board, move)) {
      const std::uint8_t mate = IsCheckmate(child, false);
      // The marks exclude each other: check is asked only without mate, stalemate only without
      // either.
      const std::uint8_t check = mate != 0 ? 0 : GetCheckState(child);
      if (mate != 0)
        text += "x";
      else if (check == 2)
        text += "++";
      else if (check == 1)
        text += "+";
      else if (IsBlackStalemated(child))
        text += "=";
    }
    if (kinds != nullptr && i < kinds->size() && (*kinds)[i] != 0) text += MateQualitySuffix((*kinds)[i]);
  }
  return text;
}

// The fraction is cut, not rounded: 12345 ms leaves a rest of 345, divided by 10 is 34, giving
// "12.34".
std::string FormatSolveSeconds(std::uint64_t milliseconds) {
  const std::uint64_t seconds = milliseconds / 1000;
  const std::uint64_t rest = milliseconds % 1000;
  int digits = 0;
  std::uint64_t divisor = 1;
  if (milliseconds < 1000) {
    digits = 3;
  } else if (milliseconds < 60000) {
    digits = 2;
    divisor = 10;
  } else if (milliseconds < 600000) {
    digits = 1;
    divisor = 100;
  }
  std::string text = std::to_string(seconds);
  const std::uint64_t fraction = digits != 0 ? rest / divisor : 0;
  if (fraction != 0) {
    std::string part = std::to_string(fraction);
    // Leading zeros keep the place value: 1050 ms gives a fraction of 5, padded to "05" for
    // "1.05".
    text += "." + std::string(static_cast<std::size_t>(digits) - part.size(), '0') + part;
  }
  return text;
}
