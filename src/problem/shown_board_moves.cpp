#include "problem/shown_board_moves.h"

#include "board/board_geometry.h"
#include "board/move_generators.h"
#include "board/plain_make_moves.h"
#include "board/search_context.h"
#include "problem/chess_problem.h"
#include "problem/position_legality.h"

void SetInitialPosition(TChessboard* board) {
  for (int file = 0; file < 8; ++file) {
    board->m_ucSquares[SquareAt(file, 0)] = WhiteBackRank[file];
    board->m_ucSquares[SquareAt(file, 7)] = BlackBackRank[file];
    board->m_ucSquares[SquareAt(file, 1)] = WHITE_PAWN;
    board->m_ucSquares[SquareAt(file, 6)] = BLACK_PAWN;
  }
  board->m_cWhiteKingFile = 4;
  board->m_cWhiteKingRank = 0;
  board->m_cBlackKingFile = 4;
  board->m_cBlackKingRank = 7;
  board->m_cWhiteKingChecker = CHECKER_NONE;
  board->m_cBlackKingChecker = CHECKER_NONE;
}

bool TryMakeMoveOnBoard(TChessboard* board, TMove move) {
  // No ply left means no move to make; the slot index must stay in the stack.
  if (!EnsureSearchContext(board) || board->m_usPliesLeft == 0 || board->m_usPliesLeft > MAX_SEARCH_PLIES) return false;
  if (move.m_ucFrom > 63 || move.m_ucTo > 63) return false;
  // The rules need both kings: a set-up position may lack one.
  const auto kingAt = [board](int file, int rank, TFigureCode king) {
    return file >= 0 && file < 8 && rank >= 0 && rank < 8 && board->m_ucSquares[SquareAt(file, rank)] == king;
  };
  if (!kingAt(board->m_cWhiteKingFile, board->m_cWhiteKingRank, WHITE_KING) ||
      !kingAt(board->m_cBlackKingFile, board->m_cBlackKingRank, BLACK_KING))
    return false;

  // Step 1: the man must belong to the side to move
  const bool white = board->IsWhiteToMove();
  const TFigureCode man = board->m_ucSquares[move.m_ucFrom];
  if (white ? !IsWhite(man) : !IsBlack(man)) return false;

  // Step 2: the move must be one the man has
  TMove generated[MAX_MOVES];
  const std::uint8_t count = white ? GenerateWhiteFigureMoves(board, move.m_ucFrom, generated)
                                   : GenerateBlackFigureMoves(board, move.m_ucFrom, generated);
  const TMove* found = nullptr;
  for (int i = 0; i < count && found == nullptr; ++i)
    if (MovesEqual(generated[i], move)) found = &generated[i];
  if (found == nullptr) return false;

  // Step 3: make it on the child board
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  TMove toMake = MakeMove(found->m_ucFrom, found->m_ucTo, found->PromotionKind());
  return white ? MakeWhiteMovePlain(child, toMake) : MakeBlackMovePlain(child, toMake);
}

int CountLineBoards(const TChessboard* board) {
  int count = 0;
  for (; board != nullptr; board = board->m_pParent) ++count;
  return count;
}

// The shown board's stalemate test plays every legal move, so it also sees
// a capture-only pawn's capture, which the heuristics' quicker test (no
// flight, no pawn step, no piece move) does not ask; this layer sits below
// the predicates and cannot ask theirs anyway.
bool IsBlackStalemated(TChessboard* board) {
  if (board->IsWhiteToMove() || board->m_cBlackKingChecker != CHECKER_NONE) return false;
  if (!EnsureSearchContext(board) || board->m_usPliesLeft == 0) return false;
  TMove moves[MAX_MOVES];
  for (const int square : board_geometry::kAllSquares) {
    if (!IsBlack(board->m_ucSquares[square])) continue;
    const std::uint8_t count = GenerateBlackFigureMoves(board, square, moves);
    for (int i = 0; i < count; ++i)
      if (TryMakeMoveOnBoard(board, moves[i])) return false;
  }
  return true;
}
