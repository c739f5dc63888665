/*
 * Looks for a direct Black figure check one move ahead by geometry alone, without generating
 * moves. The board scan hands each knight, bishop, rook and queen to a test that intersects the
 * squares it can reach with those from which it would see the White king. In the knight, bishop
 * and rook tests the pin rule is asked last. The pawn-move test plays on child slots and puts the
 * same question to the position it reaches.
 */
#include "predicates/black_checking_chances.h"

#include <initializer_list>

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/figure_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/sole_man_between.h"
#include "board/white_pass.h"
#include "predicates/black_check_services.h"
#include "predicates/side_move_lists.h"

using board_geometry::Abs;

namespace {

// A slider on a line of the White king with exactly one man between, a White
// one, that it takes with check.
bool TakesSingleWhiteManWithCheck(const TChessboard* board, int s, int king) {
  // With a rook on e8, the king on e1 and a lone White knight on e5, between is e5; once it is
  // taken, the rest of the file is already known to be empty.
  const int between = SoleManBetween(board, s, king);
  return between != NO_SQUARE && IsWhite(board->m_ucSquares[between]) && PinRuleAllowsBlackMove(board, s, between);
}

// From s the slider reaches x and from x it sees the king.
bool ChecksOverSquare(const TChessboard* board, int s, int x, int king) {
  if (x == s || x == king || IsBlack(board->m_ucSquares[x])) return false;
  return board_geometry::IsWalkClear(board, s, x) && board_geometry::IsWalkClear(board, x, king) &&
         PinRuleAllowsBlackMove(board, s, x);
}

bool BishopChecks(const TChessboard* board, int s, int king) {
  const int sf = FileOf(s), sr = RankOf(s), kf = FileOf(king), kr = RankOf(king);
  // On the king's own diagonal a quiet bishop move cannot open a check, so only the capture
  // counts.
  if (Abs(sf - kf) == Abs(sr - kr)) return TakesSingleWhiteManWithCheck(board, s, king);
  // Squares of different colour share no diagonal; equal parity also makes the halvings below
  // exact.
  if (((sf + sr) & 1) != ((kf + kr) & 1)) return false;
  // Where a diagonal through s crosses the other diagonal through the king.
  const int crossings[2][2] = {{((sf - sr) + (kf + kr)) / 2, ((kf + kr) - (sf - sr)) / 2},
                               {((sf + sr) + (kf - kr)) / 2, ((sf + sr) - (kf - kr)) / 2}};
  // Bishop c1 and king g3 give (5, 3), which is f4, and (3, -1), which is off the board and
  // skipped.
  for (const auto& x : crossings)
    if (OnBoard(x[0], x[1]) && ChecksOverSquare(board, s, SquareAt(x[0], x[1]), king)) return true;
  return false;
}

bool RookChecks(const TChessboard* board, int s, int king) {
  const int sf = FileOf(s), sr = RankOf(s), kf = FileOf(king), kr = RankOf(king);
  if (sf == kf || sr == kr) return TakesSingleWhiteManWithCheck(board, s, king);
  // Off the king's lines, a rook can check only from the two corners of the rectangle it spans
  // with the king.
  return ChecksOverSquare(board, s, SquareAt(sf, kr), king) || ChecksOverSquare(board, s, SquareAt(kf, sr), king);
}

bool KnightChecks(const TChessboard* board, int s, int king) {
  for (const TStep& step : KNIGHT_STEPS) {
    const int f = FileOf(s) + step.df, r = RankOf(s) + step.dr;
    if (!OnBoard(f, r)) continue;
    const int t = SquareAt(f, r);
    // A product of 2 means one file and two ranks apart or the reverse, so t can never be the
    // king's own square.
    if (Abs(f - FileOf(king)) * Abs(r - RankOf(king)) == 2 && !IsBlack(board->m_ucSquares[t]) &&
        PinRuleAllowsBlackMove(board, s, t))
      return true;
  }
  return false;
}

}  // namespace

bool BlackPieceTargetsWhiteKing(const TChessboard* board) {
  if (CountBlackOfficers(board) == 0) return false;
  const int king = board->WhiteKingSquare();
  for (const int s : board_geometry::kAllSquares) {
    switch (board->m_ucSquares[s]) {
      case BLACK_KNIGHT:
        if (KnightChecks(board, s, king)) return true;
        break;
      case BLACK_BISHOP:
        if (BishopChecks(board, s, king)) return true;
        break;
      case BLACK_ROOK:
        if (RookChecks(board, s, king)) return true;
        break;
      case BLACK_QUEEN:
        if (CanBlackQueenGiveCheck(board, s)) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

bool CanBlackPawnTakeDiagonallyBelow(const TChessboard* board, int square) {
  const int f = FileOf(square), r = RankOf(square);
  if (r == 0) return false;
  const auto takes = [&](int df) {
    const int t = SquareAt(f + df, r - 1);
    const TFigureCode code = board->m_ucSquares[t];
    return IsWhite(code) && code != WHITE_KING;
  };
  // From e4 (28) the targets are d3 (19) and f3 (21); the file test must come first, or the index
  // would wrap to another rank. A left capture refused by the pin rule still leaves the right one
  // to try.
  if (f > 0 && takes(-1) && PinRuleAllowsBlackMove(board, square, square - 9)) return true;
  if (f < 7 && takes(1)) return PinRuleAllowsBlackMove(board, square, square - 7);
  return false;
}

bool DoesBlackPawnMoveFreeFigureCheck(TChessboard* board, TMove move) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr) return false;
  const std::uint8_t made = board->IsWhiteToMove() ? MakeWhiteMove(child, move) : MakeBlackMove(child, move, false);
  if (made == MAKE_MOVE_REFUSED) return false;
  if (made == MAKE_MOVE_DOUBTFUL) return true;
  TChessboard* reached = child;
  if (child->IsWhiteToMove()) {
    const std::int8_t checker = child->m_cWhiteKingChecker;
    if (checker == CHECKER_NONE) {
      // Without a check White passes, so that the final question is put with Black to move again.
      reached = MakeWhitePassOnChildSlot(child);
      if (reached == nullptr) return false;
    } else {
      if (checker == CHECKER_DOUBLE) return true;
      const TFigureCode code = child->m_ucSquares[checker];
      if (!(IsBlack(code) && KindOf(code) == KIND_PAWN)) return true;
      if (!IsSquareCoveredByWhitePawn(child, FileOf(checker), RankOf(checker))) return true;
      // A Black pawn attacks two squares and the king stands on one, so a White pawn able to take
      // it stands on the other. Checker d5 and king e4 give c4; checker a5 and king b4 give file
      // -1, so no such pawn exists.
      const int pf = 2 * FileOf(checker) - child->m_cWhiteKingFile, pr = child->m_cWhiteKingRank;
      if (!OnBoard(pf, pr)) return true;
      const bool offEdges = pf > 0 && pf < 7 && pr > 0 && pr < 7;
      // This pawn shares the king's rank, so a pinning slider must stand further out on that rank;
      // from the a or h file no square is left for one.
      if ((offEdges || pr == 0 || pr == 7) && IsPinnedToWhiteKing(child, pf, pr)) return true;
      reached = CopyIntoChildSlot(child);
      if (reached == nullptr) return true;
      TMove capture = MakeMove(SquareAt(pf, pr), checker);
      if (MakeWhiteMove(reached, capture) != MAKE_MOVE_MADE) return true;
    }
  }
  return BlackPieceTargetsWhiteKing(reached);
}
