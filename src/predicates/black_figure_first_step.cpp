/*
 * Answers the first-step question by jumping through a table indexed by figure code:
 * CanBlackFigureMove turns the code on the square into an index, and the handler found there reads
 * a few neighbouring squares. The sliders look no farther than one square, since a slider that
 * cannot take the first step on a line cannot go farther along it. The king's handler alone hands
 * the question to a flight-square test.
 */
#include "predicates/black_figure_first_step.h"

#include <array>

#include "board/knight_tables.h"
#include "board/legal_move_counts.h"

namespace {

// A square on the board that holds no Black man (empty or White).
inline bool IsFreeForBlack(const TChessboard* board, int file, int rank) {
  // The bounds test has to come first: handlers pass raw neighbour coordinates that may lie off
  // the board, and these must not reach the array.
  return OnBoard(file, rank) && !IsBlack(board->m_ucSquares[SquareAt(file, rank)]);
}

bool KingHandler(TChessboard* board, int, int) {
  // The king's recorded square, whatever square was asked.
  return BlackKingHasFlightSquare(board, board->m_cBlackKingFile, board->m_cBlackKingRank);
}

bool PawnHandler(TChessboard* board, int file, int rank) {
  const std::uint8_t* sq = board->m_ucSquares;
  // Black pawns move towards rank 0, so this guard keeps the rank - 1 reads below on the board.
  if (rank == 0) return false;
  if (sq[SquareAt(file, rank - 1)] == EMPTY) return true;
  if (file > 0 && IsWhite(sq[SquareAt(file - 1, rank - 1)])) return true;
  if (file < 7 && IsWhite(sq[SquareAt(file + 1, rank - 1)])) return true;
  // A White double step runs from rank 1 to rank 3, so a Black pawn can take en passant from rank
  // 3 alone.
  if (rank != 3) return false;
  // En passant of a White pawn that has just made its double step beside us.
  const TMove last = board->m_LastMove;
  for (const int side : {-1, 1}) {
    const int f = file + side;
    if (f < 0 || f > 7) continue;
    // With our pawn on (4, 3) and side -1, the last move must be from (3, 1) to (3, 3). The test
    // for a pawn there rules out a rook or queen that made the same move.
    if (last.m_ucFrom == SquareAt(f, 1) && last.m_ucTo == SquareAt(f, 3) && sq[SquareAt(f, 3)] == WHITE_PAWN)
      return true;
  }
  return false;
}

bool BishopHandler(TChessboard* board, int file, int rank) {
  return IsFreeForBlack(board, file - 1, rank - 1) || IsFreeForBlack(board, file - 1, rank + 1) ||
         IsFreeForBlack(board, file + 1, rank - 1) || IsFreeForBlack(board, file + 1, rank + 1);
}

bool RookHandler(TChessboard* board, int file, int rank) {
  return IsFreeForBlack(board, file - 1, rank) || IsFreeForBlack(board, file + 1, rank) ||
         IsFreeForBlack(board, file, rank - 1) || IsFreeForBlack(board, file, rank + 1);
}

bool QueenHandler(TChessboard* board, int file, int rank) { return CanBlackQueenMove(board, file, rank); }

bool KnightHandler(TChessboard* board, int file, int rank) {
  const int s = SquareAt(file, rank);
  // The square's class selects a list of offsets, and the targets are read without a bounds test,
  // so the tables must hold just those jumps that stay on the board.
  const int cls = KnightMoveClassBySquare[s];
  for (int i = 0; i < KnightMoveCountByClass[cls]; ++i)
    if (!IsBlack(board->m_ucSquares[s + KnightMoveOffsetsByClass[cls][i]])) return true;
  return false;
}

bool NoMoveHandler(TChessboard*, int, int) { return false; }

using THandler = bool (*)(TChessboard*, int, int);

// Indexed by code - 0x81, for the Black codes 0x81..0x90.
constexpr std::array<THandler, 16> MakeHandlers() {
  std::array<THandler, 16> t{};
  // Filling the table first leaves no null entry, so a code without a handler of its own answers
  // false instead of calling through a null pointer.
  for (THandler& h : t) h = NoMoveHandler;
  t[BLACK_KING - BLACK_KING] = KingHandler;
  t[BLACK_PAWN - BLACK_KING] = PawnHandler;
  t[BLACK_BISHOP - BLACK_KING] = BishopHandler;
  t[BLACK_ROOK - BLACK_KING] = RookHandler;
  t[BLACK_QUEEN - BLACK_KING] = QueenHandler;
  t[BLACK_KNIGHT - BLACK_KING] = KnightHandler;
  return t;
}
constexpr std::array<THandler, 16> Handlers = MakeHandlers();

}  // namespace

bool CanBlackFigureMove(TChessboard* board, std::int8_t file, std::int8_t rank) {
  // The subtraction is unsigned, so a code below 0x81 wraps to a huge index and one comparison
  // rejects both sides of the range. Code 0x82 gives index 1, the pawn; 0xA2 gives 33, past the 16
  // entries, hence false.
  const unsigned index = static_cast<unsigned>(board->m_ucSquares[SquareAt(file, rank)]) - BLACK_KING;
  return index < Handlers.size() && Handlers[index](board, file, rank);
}

bool CanBlackQueenMove(const TChessboard* board, int file, int rank) {
  return IsFreeForBlack(board, file - 1, rank) || IsFreeForBlack(board, file + 1, rank) ||
         IsFreeForBlack(board, file, rank - 1) || IsFreeForBlack(board, file, rank + 1) ||
         IsFreeForBlack(board, file - 1, rank - 1) || IsFreeForBlack(board, file - 1, rank + 1) ||
         IsFreeForBlack(board, file + 1, rank - 1) || IsFreeForBlack(board, file + 1, rank + 1);
}
