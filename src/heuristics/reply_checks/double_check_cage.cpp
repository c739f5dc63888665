/*
 * Looks outward from the Black king along its eight lines for a White man with a matching White
 * slider behind it, then asks whether that man can leave with a double check. CanFrontManCheck
 * first drops men by kind and geometry, so moves are generated and made only for the rest.
 * HasCagingDoubleCheck then judges each resulting position by the flights left to the king.
 */
#include "heuristics/reply_checks/double_check_cage.h"

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/legal_move_counts.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/square_lift.h"
#include "predicates/line_exposure.h"
#include "predicates/side_move_lists.h"
#include "search/king_cage_predicates.h"

namespace reply_checks {

namespace {

constexpr int kFewFlights = 3;

bool IsLightSquare(int s) { return ((FileOf(s) + RankOf(s)) & 1) != 0; }

// The pawn can take towards the king on the capture square beside it.
bool CanPawnCaptureTowardsKing(TChessboard* b, int pawn, int side) {
  const int f = FileOf(pawn) + side;
  // The file is tested before any square is read, because pawn + 8 + side would wrap to the other
  // edge: from a4 (24), side -1 gives 31, which is h4.
  if (f < 0 || f > 7) return false;
  const int target = pawn + 8 + side;
  if (IsBlack(b->m_ucSquares[target])) return PinRuleAllowsWhiteMove(b, pawn, target);
  // En passant after Black's double step beside the pawn.
  const TChessboard* parent = b->m_pParent;
  if (RankOf(pawn) != 4 || parent == nullptr || b->m_ucSquares[pawn + side] != BLACK_PAWN) return false;
  const TMove last = b->m_LastMove;
  // A White pawn on e5 (36) with side 1 needs a Black pawn on f5 (37) that came from f7 (53 = 37 +
  // 16). Two men leave the fifth rank at once, so the line test also gets the taken pawn's square.
  return last.m_ucTo == pawn + side && last.m_ucFrom == pawn + side + 16 &&
         !ExposesWhiteKingOnLine(b, FileOf(pawn), RankOf(pawn), f, RankOf(pawn) + 1, pawn + side);
}

// The kind filter of a battery's front man: one that cannot check itself
// is dropped before any move is made.
bool CanFrontManCheck(TChessboard* b, int square) {
  const int king = b->BlackKingSquare();
  switch (KindOf(b->m_ucSquares[square])) {
    case KIND_KNIGHT:
    case KIND_ROOK:
    case KIND_QUEEN:
      return true;
    case KIND_BISHOP:
      return IsLightSquare(square) == IsLightSquare(king);
    case KIND_PAWN: {
      if (RankOf(square) == 6) return true;
      // After a capture the pawn stands one rank higher and attacks the rank above that. From e4
      // against a king on e6, df is 0, and a capture on d5 or f5 attacks e6.
      if (RankOf(king) != RankOf(square) + 2) return false;
      const int df = FileOf(king) - FileOf(square);
      return ((df == 0 || df == -2) && CanPawnCaptureTowardsKing(b, square, -1)) ||
             ((df == 0 || df == 2) && CanPawnCaptureTowardsKing(b, square, 1));
    }
    default:
      return false;
  }
}

// A move of the front man that checks twice and leaves the king few flights.
bool HasCagingDoubleCheck(TChessboard* b, int front) {
  TMove moves[FIGURE_MOVE_ROOM];
  const int n = GenerateWhiteFigureMoves(b, front, moves);
  return SomeListedWhiteMovePasses(b, moves, n, [](TChessboard* child) {
    if (child->m_cBlackKingChecker != CHECKER_DOUBLE) return false;
    // The king is taken off the board for the count, so that a slider's line runs on to the
    // squares behind him.
    const TSquareLift lifted(child, child->BlackKingSquare());
    return CountBlackKingFlightSquares(child) < kFewFlights;
  });
}

}  // namespace

bool CanWhiteDoubleCheckLeavingFewFlights(TChessboard* board, std::uint8_t) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  // In double check only the White king may move, and the filter rejects a king as front man.
  if (board->m_cWhiteKingChecker == CHECKER_DOUBLE || c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] == 0)
    return false;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  for (int d = 0; d < 8; ++d) {
    const bool straight = d < 4;
    const TStep step = straight ? LINE_STEPS[d] : DIAGONAL_STEPS[d - 4];
    const int front = board_geometry::FirstManOnRay(board, kf, kr, step.df, step.dr);
    if (front < 0 || !IsWhite(board->m_ucSquares[front])) continue;
    const int behind = board_geometry::FirstManOnRay(board, FileOf(front), RankOf(front), step.df, step.dr);
    const TFigureCode slider = straight ? WHITE_ROOK_OR_QUEEN : WHITE_BISHOP_OR_QUEEN;
    if (behind < 0 || (board->m_ucSquares[behind] & (slider | WHITE)) != (slider | WHITE)) continue;
    if (CanFrontManCheck(board, front) && HasCagingDoubleCheck(board, front)) return true;
  }
  return false;
}

}  // namespace reply_checks
