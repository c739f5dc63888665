/*
 * Finds the Black men that can go to an empty square, and tells whether a Black man can leave a
 * line with one step. The first query works backwards from the target to the squares a man could
 * come from; the second works outwards from the man. Pins are screened per move, except that king
 * steps are tested for White attacks instead.
 */
#include "predicates/black_men_near_line.h"

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/figure_codes.h"
#include "board/knight_tables.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/black_figure_mobility.h"

namespace {

constexpr TStep kDirections[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

bool IsDiagonalStep(const TStep& d) { return d.df != 0 && d.dr != 0; }

}  // namespace

int ListBlackMenMovingToSquare(const TChessboard* board, int file, int rank, std::uint8_t* out) {
  const int target = SquareAt(file, rank);
  if (board->m_ucSquares[target] != EMPTY) return 0;
  int pairs = 0;
  const auto add = [&](int s) {
    // Caps the writing at 17 pairs, so out needs room for 34 bytes.
    if (pairs >= BLACK_MEN_TO_SQUARE_PAIRS || !PinRuleAllowsBlackMove(board, s, target)) return;
    out[2 * pairs] = static_cast<std::uint8_t>(FileOf(s));
    out[2 * pairs + 1] = static_cast<std::uint8_t>(RankOf(s));
    ++pairs;
  };
  const TFigureCode* sq = board->m_ucSquares;
  // A Black pawn stands on rank index 6 at most, so a higher target has no pawn to push onto it;
  // the limit also keeps the read on the board.
  if (rank <= 5 && sq[target + 8] == BLACK_PAWN) add(target + 8);
  // The double push: for e5 (36), e6 (44) must be empty and the pawn on e7 (52).
  if (rank == 4 && sq[target + 8] == EMPTY && sq[target + 16] == BLACK_PAWN) add(target + 16);
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[FC_BLACK_KNIGHTS] > 0) {
    const int cls = KnightMoveClassBySquare[target];
    for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
      // There is no board test here, so the offsets of the square's class must stay on the board
      // by themselves.
      const int s = target + KnightMoveOffsetsByClass[cls][i];
      if (sq[s] == BLACK_KNIGHT) add(s);
    }
  }
  const bool diagonals = c[FC_BLACK_BISHOPS] + c[FC_BLACK_QUEENS] > 0;
  const bool lines = c[FC_BLACK_ROOKS] + c[FC_BLACK_QUEENS] > 0;
  for (const TStep& d : kDirections) {
    if (IsDiagonalStep(d) ? !diagonals : !lines) continue;
    const int s = board_geometry::FirstManOnRay(board, file, rank, d.df, d.dr);
    const TFigureCode slider = IsDiagonalStep(d) ? BLACK_BISHOP_OR_QUEEN : BLACK_ROOK_OR_QUEEN;
    // All bits of the mask must be present; a test for some common bit would also accept other
    // men. A negative square means the ray met no man.
    if (s >= 0 && (sq[s] & slider) == slider) add(s);
  }
  return pairs;
}

bool CanBlackManStepOffLine(TChessboard* board, int file, int rank, int dx, int dy) {
  const int s = SquareAt(file, rank);
  const TFigureCode code = board->m_ucSquares[s];
  if (!IsBlack(code)) return false;
  // Matches by equality, so (dx, dy) must be a single step: (1, 0) rules out both (1, 0) and (-1,
  // 0).
  const auto alongLine = [&](int df, int dr) { return (df == dx && dr == dy) || (df == -dx && dr == -dy); };
  const auto stepTo = [&](int df, int dr, bool (*allowed)(TFigureCode)) {
    if (alongLine(df, dr) || !OnBoard(file + df, rank + dr)) return false;
    const int to = SquareAt(file + df, rank + dr);
    return allowed(board->m_ucSquares[to]) && PinRuleAllowsBlackMove(board, s, to);
  };
  const auto free = [](TFigureCode c) { return !IsBlack(c); };
  switch (KindOf(code)) {
    case KIND_KING:
      for (const TStep& d : kDirections) {
        if (alongLine(d.df, d.dr) || !OnBoard(file + d.df, rank + d.dr)) continue;
        const int to = SquareAt(file + d.df, rank + d.dr);
        // The king's own square is treated as vacated; otherwise a king on e5 checked by a rook on
        // e1 would seem free to step back to e6.
        if (!IsBlack(board->m_ucSquares[to]) && !IsSquareAttackedByWhiteVacating(board, file + d.df, rank + d.dr, s))
          return true;
      }
      return false;
    case KIND_PAWN:
      if (code == BLACK_PAWN && stepTo(0, -1, [](TFigureCode c) { return c == EMPTY; })) return true;
      return stepTo(-1, -1, [](TFigureCode c) { return IsWhite(c) && c != WHITE_KING; }) ||
             stepTo(1, -1, [](TFigureCode c) { return IsWhite(c) && c != WHITE_KING; });
    case KIND_KNIGHT:
      // A knight's jump leaves every rank, file and diagonal it stands on, so the line need not be
      // passed.
      return CanBlackKnightMove(board, file, rank);
    default:
      for (const TStep& d : kDirections) {
        const bool kindMoves = IsDiagonalStep(d) ? (code & KIND_BISHOP) != 0 : (code & KIND_ROOK) != 0;
        // The first square is enough: if a Black man blocks it, the squares behind it are out of
        // reach too.
        if (kindMoves && stepTo(d.df, d.dr, free)) return true;
      }
      return false;
  }
}
