/*
 * Builds move lists for a whole side, taking evasions in check and otherwise gathering each man's
 * moves square by square. The lists of a side are pseudo-legal; the legal ones pass through a
 * filter that compacts them in place.
 */
#include "predicates/side_move_lists.h"

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/move_generators.h"
#include "board/white_pass.h"

namespace {

// Each man's moves go through a local buffer, so the generator never writes into out directly.
// Once MAX_MOVES is reached, further moves are dropped silently.
template <typename Generate>
int AppendMovesOfSide(const TChessboard* board, TMove* out, bool white, Generate generate) {
  int count = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (white ? !IsWhite(code) : !IsBlack(code)) continue;
    TMove moves[FIGURE_MOVES_CAPACITY];
    const int n = generate(board, s, moves);
    for (int i = 0; i < n && count < MAX_MOVES; ++i) out[count++] = moves[i];
  }
  return count;
}

}  // namespace

std::uint8_t ListWhiteMovesOfSide(const TChessboard* board, TMove* out) {
  if (board->m_cWhiteKingChecker >= 0) return GenerateWhiteEvasions(board, out);
  return static_cast<std::uint8_t>(AppendMovesOfSide(board, out, true, GenerateWhiteFigureMoves));
}

std::uint8_t ListBlackRepliesOfSide(const TChessboard* board, TMove* out) {
  if (board->m_cBlackKingChecker >= 0) return GenerateBlackEvasions(board, out);
  int count = AppendMovesOfSide(board, out, false, GenerateBlackFigureMoves);
  if ((board->m_ucPlayFlags & PF_SPECIAL_RULES) != 0 && count < MAX_MOVES) {
    const int king = board->BlackKingSquare();
    out[count++] = MakeMove(king, king);
  }
  return static_cast<std::uint8_t>(count);
}

std::uint8_t ListLegalBlackMovesWithPass(TChessboard* board, TMove* out) {
  // The inner call fills out before the filter compacts it.
  return DropIllegalBlackMoves(board, out, ListBlackRepliesOfSide(board, out));
}

std::uint8_t ListBlackLegalMoves(TChessboard* board, TMove* out) {
  // The pass is made on the child slot, so the caller must keep nothing there, and a null pass
  // gives an empty list.
  if (board->IsWhiteToMove()) {
    TChessboard* pass = MakeWhitePassOnChildSlot(board);
    return pass != nullptr ? ListBlackLegalMoves(pass, out) : 0;
  }
  if (board->m_cBlackKingChecker != CHECKER_NONE)
    return DropIllegalBlackMoves(board, out, GenerateBlackEvasions(board, out));
  int count = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsBlack(board->m_ucSquares[s])) continue;
    TMove moves[FIGURE_MOVES_CAPACITY];
    // Filtering each man's moves before appending keeps illegal ones from using up room in out.
    const int n = DropIllegalBlackMoves(board, moves, GenerateBlackFigureMoves(board, s, moves));
    for (int i = 0; i < n && count < MAX_MOVES; ++i) out[count++] = moves[i];
  }
  return static_cast<std::uint8_t>(count);
}
