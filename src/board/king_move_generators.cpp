// King steps and castling of both colours (declared in move_generators.h).

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "board/directions.h"
#include "board/figure_codes.h"
#include "board/line_rights.h"
#include "board/move_generators.h"
#include "board/move_list_writer.h"
#include "board/square_attacks.h"
#include "board/step_moves.h"

namespace {

bool AreEmpty(const TChessboard* board, std::initializer_list<int> squares) {
  for (const int s : squares)
    if (board->m_ucSquares[s] != EMPTY) return false;
  return true;
}

// One bit per square number. The 64-bit one is needed because shifting a plain int past its width
// is undefined.
constexpr std::uint64_t SquareSet(std::initializer_list<int> squares) {
  std::uint64_t set = 0;
  for (const int s : squares) set |= std::uint64_t{1} << s;
  return set;
}

// Castling of the White king standing on e1, short first. The squares the
// king crosses are asked of Black in one call.
int AppendWhiteCastling(const TChessboard* board, TMove* out) {
  int n = 0;
  if (board->m_cWhiteKingChecker >= 0) return 0;  // check, single or double
  constexpr std::uint64_t kShortPassage = SquareSet({F1, G1});
  // b1 may be attacked: the king does not cross it.
  constexpr std::uint64_t kLongPassage = SquareSet({D1, C1});
  const bool shortOpen =
      AreEmpty(board, {F1, G1}) && board->m_ucSquares[H1] == WHITE_ROOK && AreCastlingMenUnmoved(board, E1, H1);
  const bool longOpen =
      AreEmpty(board, {D1, C1, B1}) && board->m_ucSquares[A1] == WHITE_ROOK && AreCastlingMenUnmoved(board, E1, A1);
  if (!shortOpen && !longOpen) return 0;
  // Only a side with an empty path and an unmoved king and rook adds its squares to the question,
  // so one call serves both sides.
  const std::uint64_t attacked =
      SquaresAttackedByBlack(board, (shortOpen ? kShortPassage : 0) | (longOpen ? kLongPassage : 0));
  // The open flag is tested again because clear bits say nothing about a passage that was not
  // asked about.
  if (shortOpen && (attacked & kShortPassage) == 0) WriteGeneratedMove(out, n, E1, G1);
  if (longOpen && (attacked & kLongPassage) == 0) WriteGeneratedMove(out, n, E1, C1);
  return n;
}

// Ranks count from zero, so 7 is the eighth rank. Each crossed square is asked separately, after
// the cheaper board tests. b8 must be empty for the rook to pass, but an attack on it does not
// matter.
int AppendBlackCastling(const TChessboard* board, TMove* out) {
  int n = 0;
  if (board->m_cBlackKingChecker >= 0) return 0;
  if (AreEmpty(board, {F8, G8}) && board->m_ucSquares[H8] == BLACK_ROOK && AreCastlingMenUnmoved(board, E8, H8) &&
      !IsSquareAttackedByWhite(board, FileOf(F8), 7) && !IsSquareAttackedByWhite(board, FileOf(G8), 7))
    WriteGeneratedMove(out, n, E8, G8);
  if (AreEmpty(board, {D8, C8, B8}) && board->m_ucSquares[A8] == BLACK_ROOK && AreCastlingMenUnmoved(board, E8, A8) &&
      !IsSquareAttackedByWhite(board, FileOf(D8), 7) && !IsSquareAttackedByWhite(board, FileOf(C8), 7))
    WriteGeneratedMove(out, n, E8, C8);
  return n;
}

bool OnCommonDiagonal(int f1, int r1, int f2, int r2) { return std::abs(f1 - f2) == std::abs(r1 - r2); }

}  // namespace

// King step order: offsets -8, -9, -7, +8, +7, +9, -1, +1.

std::uint8_t GenerateWhiteKingMoves(const TChessboard* board, int file, int rank, TMove* out) {
  // The test rejects only White men, so empty squares and captures pass; it does not itself look
  // at attacks on the target.
  int n = AppendStepMoves<KING_STEPS>(board, file, rank, out, [](int, int, TFigureCode c) { return !(c & WHITE); });
  // Castling moves are written behind the steps, at out + n, and n then covers both.
  if (SquareAt(file, rank) == E1) n += AppendWhiteCastling(board, out + n);
  return static_cast<std::uint8_t>(n);
}

std::uint8_t AppendBlackKingMoves(const TChessboard* board, int file, int rank, TMove* out) {
  int n = AppendStepMoves<KING_STEPS>(board, file, rank, out, [](int, int, TFigureCode c) { return !(c & BLACK); });
  if (SquareAt(file, rank) == E8) n += AppendBlackCastling(board, out + n);
  return static_cast<std::uint8_t>(n);
}

std::uint8_t GenerateWhiteKingCaptures(const TChessboard* board, int file, int rank, TMove* out) {
  return static_cast<std::uint8_t>(
      AppendStepMoves<KING_STEPS>(board, file, rank, out, [](int, int, TFigureCode c) { return (c & BLACK) != 0; }));
}

// Lists king moves that leave the line shared with the Black king, so that a piece behind can look
// along it. With kings on e1 and e8 the steps to d1, d2, f1 and f2 pass, while e2 stays on the
// file and is dropped. Kings sharing neither file nor rank are handled by the diagonal test.
std::uint8_t AppendWhiteKingMovesOffKingLine(const TChessboard* board, int file, int rank, TMove* out) {
  const int bkf = board->m_cBlackKingFile, bkr = board->m_cBlackKingRank;
  const bool orthogonal = file == bkf || rank == bkr;
  int n = AppendStepMoves<KING_STEPS>(board, file, rank, out, [&](int f, int r, TFigureCode c) {
    if (c & WHITE) return false;
    if (orthogonal) return f != bkf && r != bkr;
    return !OnCommonDiagonal(f, r, bkf, bkr);
  });
  // Castling puts the rook on f1 or d1, where it checks along the first rank.
  if (SquareAt(file, rank) == E1 && bkr == 0) {
    // The squares strictly between the kings must be empty for the castled rook to see the Black
    // king. With that king on a1, b1 to d1 are looked at: after short castling the rook on f1
    // looks through the vacated e1 to a1.
    const int lo = bkf < file ? bkf : file, hi = bkf < file ? file : bkf;
    bool clear = true;
    for (int f = lo + 1; f < hi; ++f)
      if (board->m_ucSquares[SquareAt(f, 0)] != EMPTY) clear = false;
    if (clear) n += AppendWhiteCastling(board, out + n);
  }
  return static_cast<std::uint8_t>(n);
}
