/*
 * Finds out whether Black can capture a White bishop, rook, queen or knight at once. The figures
 * are gathered into a flat array and each is put to the same single-square test, which treats a
 * king in check apart from the ordinary case. The move variant plays a White move on a private
 * copy and asks the same question there.
 */
#include "heuristics/filter/white_figure_capture_tests.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"

bool CanBlackTakeFigureOn(TChessboard* b, int p) {
  const int f = FileOf(p), r = RankOf(p);
  const bool besideKing = KingDistance(b->BlackKingSquare(), p) == 1;
  const std::int8_t checker = b->m_cBlackKingChecker;
  // While another man gives check, a capture on p by anything but the king leaves that check
  // standing. The king is lifted so that White lines through its square reach p: with a rook on e1
  // checking a king on e5, a knight on e6 counts as guarded.
  if (checker != CHECKER_NONE && checker != p) {
    if (!besideKing) return false;
    const TSquareLift lift(b, b->BlackKingSquare());
    return !IsSquareAttackedByWhiteScanning(b, f, r);
  }
  if (besideKing && !IsSquareAttackedByWhite(b, f, r)) return true;
  std::uint8_t attacker = 0;
  return FindUnpinnedBlackAttacker(b, f, r, &attacker);
}

namespace {

// The White figures in the order the tests take them: from the White lists
// while they are valid (the queen first), else by square.
int ListWhiteFigures(const TChessboard* b, std::uint8_t* out) {
  int n = 0;
  if (b->m_bWhiteListsValid) {
    const std::uint8_t* fc = b->m_ucFigureCounts;
    if (fc[FC_WHITE_QUEENS] > 0) out[n++] = b->m_ucWhiteQueen;
    const auto listed = [&](const std::uint8_t* squares, int count) {
      for (int i = 0; i < count && i < 2; ++i) out[n++] = squares[i];
    };
    listed(b->m_ucWhiteRooks, fc[FC_WHITE_ROOKS]);
    listed(b->m_ucWhiteBishops, fc[FC_WHITE_BISHOPS]);
    listed(b->m_ucWhiteKnights, fc[FC_WHITE_KNIGHTS]);
    return n;
  }
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = b->m_ucSquares[s];
    if (c == WHITE_BISHOP || c == WHITE_ROOK || c == WHITE_QUEEN || c == WHITE_KNIGHT)
      out[n++] = static_cast<std::uint8_t>(s);
  }
  return n;
}

}  // namespace

bool IsAnyOtherWhiteFigureCapturableByBlack(TChessboard* board, int square) {
  std::uint8_t figures[64];
  const int n = ListWhiteFigures(board, figures);
  for (int i = 0; i < n; ++i)
    if (figures[i] != square && CanBlackTakeFigureOn(board, figures[i])) return true;
  return false;
}

// No square has the index -1, so no figure is left out.
bool IsAnyWhiteFigureCapturableByBlack(TChessboard* board) { return IsAnyOtherWhiteFigureCapturableByBlack(board, -1); }

bool DoesWhiteMoveLeaveFigureCapturable(TChessboard* board, int from, int to) {
  // The capture is played on a copy, so the caller's board stays whole.
  TChessboard after = *board;
  const TFigureCode mover = after.m_ucSquares[from];
  // A pawn taking from e7 on d8 stands there as a queen; arriving then differs from mover, and the
  // last step leaves d8 out.
  const TFigureCode arriving = mover == WHITE_PAWN && RankOf(to) == 7 ? WHITE_QUEEN : mover;
  LiftFigureFromSquare(&after, from);
  LiftFigureFromSquare(&after, to);
  PutFigure(&after, to, arriving);
  return arriving == mover ? IsAnyWhiteFigureCapturableByBlack(&after)
                           : IsAnyOtherWhiteFigureCapturableByBlack(&after, to);
}
