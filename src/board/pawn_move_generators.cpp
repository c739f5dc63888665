// Pawn moves of both colours (declared in move_generators.h).

#include <cstdlib>
#include <initializer_list>

#include "board/figure_codes.h"
#include "board/move_generators.h"
#include "board/move_list_writer.h"
#include "board/white_pawn_evasions.h"

namespace {

// Compares squares only; the capture writers pair it with a test for the pawn on the to-square to
// recognise a double step just made.
bool IsLastMove(const TChessboard* board, int from, int to) {
  return board->m_LastMove.m_ucFrom == from && board->m_LastMove.m_ucTo == to;
}

// Push (four promotions from the seventh rank) and double step.
int WriteWhitePawnPushes(const TChessboard* board, int file, int rank, TMove* out) {
  int n = 0;
  // A pawn on the last rank has nothing ahead of it; leaving here keeps from + 8 inside the 64
  // squares.
  if (rank >= 7) return 0;
  const int from = SquareAt(file, rank);
  if (board->m_ucSquares[from + 8] != EMPTY) return 0;
  if (rank == 6) {
    WriteGeneratedPromotions(out, n, from, from + 8);
    return n;
  }
  WriteGeneratedMove(out, n, from, from + 8);
  // Reached only when the square directly ahead is empty, so the double step cannot jump over a
  // man: from e2 (12) both 20 and 28 must be empty.
  if (rank == 1 && board->m_ucSquares[from + 16] == EMPTY) WriteGeneratedMove(out, n, from, from + 16);
  return n;
}

// Capture and en passant towards the lower file, then the higher; files for
// which skipFile holds are passed over.
template <typename SkipFile>
int WriteWhitePawnCaptures(const TChessboard* board, int file, int rank, TMove* out, SkipFile skipFile) {
  int n = 0;
  if (rank >= 7) return 0;
  const int from = SquareAt(file, rank);
  for (const int df : {-1, 1}) {
    const int tf = file + df;
    if (tf < 0 || tf > 7 || skipFile(tf)) continue;
    const int to = SquareAt(tf, rank + 1);
    if (IsBlack(board->m_ucSquares[to])) {
      if (rank == 6) {
        WriteGeneratedPromotions(out, n, from, to);
        continue;
      }
      WriteGeneratedMove(out, n, from, to);
    }
    // The pawn that has just passed the target left it empty.
    const int passed = SquareAt(tf, 4);
    // With a White pawn on e5 (36) and Black's last move d7-d5, passed is 35 and the move must
    // have run from 51 to 35; the capture then goes to d6 (43). Since that square must be empty,
    // an ordinary capture and en passant are not both written for one file.
    if (rank == 4 && board->m_ucSquares[passed] == BLACK_PAWN && board->m_pParent != nullptr &&
        IsLastMove(board, passed + 16, passed) && board->m_ucSquares[to] == EMPTY)
      WriteGeneratedMove(out, n, from, to);
  }
  return n;
}

// Black moves down the board, so ranks 1 and 6 swap their roles: a push from rank 1 promotes, and
// the double step starts from rank 6.
int WriteBlackPawnPushes(const TChessboard* board, int file, int rank, TMove* out) {
  int n = 0;
  if (rank <= 0) return 0;
  const int from = SquareAt(file, rank);
  if (board->m_ucSquares[from - 8] != EMPTY) return 0;
  if (rank == 1) {
    WriteGeneratedPromotions(out, n, from, from - 8);
    return n;
  }
  WriteGeneratedMove(out, n, from, from - 8);
  if (rank == 6 && board->m_ucSquares[from - 16] == EMPTY) WriteGeneratedMove(out, n, from, from - 16);
  return n;
}

int WriteBlackPawnCaptures(const TChessboard* board, int file, int rank, TMove* out) {
  int n = 0;
  if (rank <= 0) return 0;
  const int from = SquareAt(file, rank);
  for (const int df : {-1, 1}) {
    const int tf = file + df;
    if (tf < 0 || tf > 7) continue;
    const int to = SquareAt(tf, rank - 1);
    if (IsWhite(board->m_ucSquares[to])) {
      if (rank == 1) {
        WriteGeneratedPromotions(out, n, from, to);
        continue;
      }
      WriteGeneratedMove(out, n, from, to);
    }
    const int passed = SquareAt(tf, 3);
    // For a Black pawn on d4 (27) after e2-e4, passed is 28 and the move ran from 12 to 28; the
    // capture lands on e3 (20).
    if (rank == 3 && board->m_ucSquares[passed] == WHITE_PAWN && board->m_pParent != nullptr &&
        IsLastMove(board, passed - 16, passed) && board->m_ucSquares[to] == EMPTY)
      WriteGeneratedMove(out, n, from, to);
  }
  return n;
}

// The filter for callers that want the captures on both sides.
bool NoFileSkipped(int) { return false; }

}  // namespace

std::uint8_t AppendWhitePawnMoves(const TChessboard* board, int file, int rank, TMove* out) {
  // In check the evasion routine supplies the whole answer, so the pushes and captures below are
  // not added to it.
  if (board->m_cWhiteKingChecker != CHECKER_NONE) return AppendWhitePawnEvasions(board, file, rank, out);
  int n = WriteWhitePawnPushes(board, file, rank, out);
  // Each writer counts from 0, so the second one gets out + n to continue the list behind the
  // pushes. The most a pawn can reach is 12, four promotions on each of three squares.
  n += WriteWhitePawnCaptures(board, file, rank, out + n, NoFileSkipped);
  return static_cast<std::uint8_t>(n);
}

std::uint8_t AppendWhitePawnCaptures(const TChessboard* board, int file, int rank, TMove* out) {
  if (board->m_cWhiteKingChecker != CHECKER_NONE) return AppendWhitePawnCaptureEvasions(board, file, rank, out);
  return static_cast<std::uint8_t>(WriteWhitePawnCaptures(board, file, rank, out, NoFileSkipped));
}

std::uint8_t AppendBlackPawnMoves(const TChessboard* board, int file, int rank, TMove* out) {
  int n = WriteBlackPawnPushes(board, file, rank, out);
  n += WriteBlackPawnCaptures(board, file, rank, out + n);
  return static_cast<std::uint8_t>(n);
}

std::uint8_t AppendBlackPawnCaptures(const TChessboard* board, int file, int rank, TMove* out) {
  return static_cast<std::uint8_t>(WriteBlackPawnCaptures(board, file, rank, out));
}

std::uint8_t AppendWhitePawnMovesOffKingLine(const TChessboard* board, int file, int rank, TMove* out) {
  const int bkf = board->m_cBlackKingFile, bkr = board->m_cBlackKingRank;
  // On a shared file or rank every capture leaves the line, because it changes both file and rank;
  // only a diagonal needs the filter below.
  const bool orthogonal = file == bkf || rank == bkr;
  if (board->m_cWhiteKingChecker != CHECKER_NONE) return AppendWhitePawnEvasions(board, file, rank, out);
  int n = 0;
  // A push keeps a pawn on the king's file on that file.
  if (file != bkf) n = WriteWhitePawnPushes(board, file, rank, out);
  // A target as many files as ranks away from the king is still on a diagonal. With the king on e8
  // and the pawn on c6, d7 is 1 and 1 away and is skipped, while b7 is 3 and 1 away and is kept.
  n += WriteWhitePawnCaptures(board, file, rank, out + n,
                              [&](int tf) { return !orthogonal && std::abs(tf - bkf) == std::abs(rank + 1 - bkr); });
  return static_cast<std::uint8_t>(n);
}
