/*
 * Finds a White pawn's answers to a single check from the checker's square and the squares between
 * checker and king. Both entry points read the recorded checker, return 0 when there is none or a
 * double one, and share one capture writer; the fuller one then adds the blocking pushes. A move
 * is written only after the pin rule allows it, from index 0 of the caller's array, and the result
 * is the number written.
 */
#include "board/white_pawn_evasions.h"

#include <initializer_list>

#include "board/figure_codes.h"
#include "board/move_list_writer.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"

namespace {

constexpr int kLastRank = 7;

// A queen carries the rook bit, so the two-bit mask finds all three sliders.
bool IsBlackSlider(TFigureCode code) { return IsBlack(code) && (code & (KIND_BISHOP | KIND_ROOK)) != 0; }

void WritePawnMove(TMove* out, int& n, int from, int to) {
  if (RankOf(to) == kLastRank)
    WriteGeneratedPromotions(out, n, from, to);
  else
    WriteGeneratedMove(out, n, from, to);
}

// The captures of the checker, plain or en passant, lower file first.
int WriteCheckerCaptures(const TChessboard* board, int file, int rank, int checker, TMove* out) {
  int n = 0;
  // The row above would be off the board; the capture-only entry point has no rank test of its own
  // and relies on this one.
  if (rank >= kLastRank) return 0;
  const int from = SquareAt(file, rank);
  const TMove last = board->m_LastMove;
  for (const int df : {-1, 1}) {
    const int tf = file + df;
    if (tf < 0 || tf > 7) continue;
    const int to = SquareAt(tf, rank + 1);
    if (to == checker) {
      // En passant: the checker stands beside the pawn and has just come from two ranks higher.
      // With a White pawn on e5 (36) and d7-d5 played, checker is 35, the last move runs from 51
      // to 35, and the capture lands on d6 (43).
      if (PinRuleAllowsWhiteMove(board, from, to)) WritePawnMove(out, n, from, to);
    } else if (rank == 4 && SquareAt(tf, 4) == checker && board->m_ucSquares[checker] == BLACK_PAWN &&
               last.m_ucFrom == checker + 16 && last.m_ucTo == checker && board->m_ucSquares[to] == EMPTY) {
      if (PinRuleAllowsWhiteMove(board, from, to)) WriteGeneratedMove(out, n, from, to);
    }
  }
  return n;
}

}  // namespace

std::uint8_t AppendWhitePawnEvasions(const TChessboard* board, int file, int rank, TMove* out) {
  const int checker = board->m_cWhiteKingChecker;
  if (checker < 0 || checker == CHECKER_DOUBLE || rank >= kLastRank) return 0;
  // The capture of the checker first, then the block.
  int n = WriteCheckerCaptures(board, file, rank, checker, out);
  const int from = SquareAt(file, rank);
  const int king = board->WhiteKingSquare();
  // Only a slider's check can be blocked.
  if (IsBlackSlider(board->m_ucSquares[checker]) && board->m_ucSquares[from + 8] == EMPTY) {
    const int push = from + 8;
    if (IsSquareBetween(push, king, checker) && PinRuleAllowsWhiteMove(board, from, push))
      WritePawnMove(out, n, from, push);
    // Tried even when the single push blocks nothing: with the king on a4 and a rook on h4, a pawn
    // on e2 blocks by e4 but not by e3. The square passed over is already known to be empty.
    const int doubleStep = from + 16;
    if (rank == 1 && board->m_ucSquares[doubleStep] == EMPTY && IsSquareBetween(doubleStep, king, checker) &&
        PinRuleAllowsWhiteMove(board, from, doubleStep))
      WriteGeneratedMove(out, n, from, doubleStep);
  }
  return static_cast<std::uint8_t>(n);
}

std::uint8_t AppendWhitePawnCaptureEvasions(const TChessboard* board, int file, int rank, TMove* out) {
  const int checker = board->m_cWhiteKingChecker;
  if (checker < 0 || checker == CHECKER_DOUBLE) return 0;
  return static_cast<std::uint8_t>(WriteCheckerCaptures(board, file, rank, checker, out));
}
