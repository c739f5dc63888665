#include "heuristics/reply_checks/battery_and_retreat.h"

#include "board/board_geometry.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/special_heuristic_bits.h"
#include "predicates/line_repetition.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_checking_moves.h"
#include "search/black_defence_probes.h"

namespace reply_checks {

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

// Every square strictly between (f, r) and the target, walking by the step, is empty.
bool IsWayClear(const TChessboard* b, int f, int r, int df, int dr, int target) {
  for (f += df, r += dr; SquareAt(f, r) != target; f += df, r += dr)
    if (b->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  return true;
}

}  // namespace

bool IsBatteryOrPinAgainstBlackKing(const TChessboard* board, int square) {
  const int king = board->BlackKingSquare();
  const int df = FileOf(king) - FileOf(square), dr = RankOf(king) - RankOf(square);
  const bool straight = (df == 0) != (dr == 0);
  const bool diagonal = df != 0 && Abs(df) == Abs(dr);
  if (!straight && !diagonal) return false;
  const TFigureCode slider = straight ? WHITE_ROOK_OR_QUEEN : WHITE_BISHOP_OR_QUEEN;
  if ((board->m_ucSquares[square] & slider) != slider) return false;
  const int sf = Sign(df), sr = Sign(dr);
  int f = FileOf(square) + sf, r = RankOf(square) + sr;
  while (SquareAt(f, r) != king && board->m_ucSquares[SquareAt(f, r)] == EMPTY) {
    f += sf;
    r += sr;
  }
  // A direct check bears on the king through no man.
  if (SquareAt(f, r) == king) return false;
  const TFigureCode man = board->m_ucSquares[SquareAt(f, r)];
  // A Black man that moves along the line is no pinned man.
  const TFigureCode blackSlider = straight ? BLACK_ROOK_OR_QUEEN : BLACK_BISHOP_OR_QUEEN;
  if (IsBlack(man) && (man & blackSlider) == blackSlider) return false;
  return IsWayClear(board, f, r, sf, sr, king);
}

std::uint8_t FindCheckAllowingOnlyRetreat(TChessboard* board, TMove* out) {
  TMove checks[MAX_MOVES];
  const int count = GenerateWhiteCheckingMoves(board, checks);
  const TMove last = board->m_LastMove;
  // Black escapes by a doubtful reply, by a reply other than the retreat or
  // the take-back, or after the retreat by a piece move that avoids the mate.
  const auto escapes = [last](TChessboard* after) {
    const TMove reply = after->m_LastMove;
    if (reply.m_ucFrom == last.m_ucTo && reply.m_ucTo == last.m_ucFrom) {
      // Taking the reply back may not bring back a position of the line.
      return RepeatsEarlierPosition(after);
    }
    if (reply.m_ucTo != last.m_ucFrom || after->m_usPliesLeft == 1) return true;
    const bool seaSnake = (after->m_uiSpecialHeuristics & SH_SEASNAKE) != 0;
    return (seaSnake ? BlackPieceHasMoveAvoidingMateInTwo(after) : BlackPieceHasMoveAvoidingMateInOne(after)) > 0;
  };
  const bool found = SomeListedWhiteMovePasses(board, checks, count, [&](TChessboard* child, TMove check) {
    TMove replies[MAX_MOVES];
    const int n = ListBlackRepliesOfSide(child, replies);
    if (SomeListedBlackMoveEscapes(child, replies, n, escapes)) return false;
    out[0] = check;
    return true;
  });
  return found ? 1 : 0;
}

}  // namespace reply_checks
