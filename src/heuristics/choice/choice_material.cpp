/*
 * Answers material and placement questions from figure counts, square scans and, in one case, a
 * sub-solve. The functions do not call one another; the board is all they share. Most only return
 * an answer, but one rewrites the wrong-bishop flag on the board and one appends to a list owned
 * by the caller. The black-queen test is the costly one: it moves from counts to scans near the
 * Black king and searches only when none of them has settled the matter.
 */
#include "heuristics/choice/choice_material.h"

#include <cstdlib>

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/move_generators.h"
#include "board/solve_control.h"
#include "board/square_scans.h"
#include "heuristics/choice/choice_survey.h"
#include "heuristics/choice/queen_check_sub_solve.h"
#include "heuristics/common/king_zone_counts.h"
#include "predicates/side_move_lists.h"

namespace {

using board_geometry::AreAligned;

}  // namespace

// Goes through the cases by number of White figures: up to one is light, two are light as a bishop
// pair or on a board without pawns, and more qualify only when all are minor.
bool IsWhiteMaterialLight(TChessboard* board) {
  const int minor = CountOf(board, FC_WHITE_BISHOPS) + CountOf(board, FC_WHITE_KNIGHTS);
  const int heavy = CountOf(board, FC_WHITE_QUEENS) + CountOf(board, FC_WHITE_ROOKS);
  const int n = minor + heavy;
  const bool pawns = CountOf(board, FC_WHITE_PAWNS) + CountOf(board, FC_BLACK_PAWNS) != 0;
  if (n <= 1) return true;
  if (n == 2 && (CountOf(board, FC_WHITE_BISHOPS) == 2 || !pawns)) return true;
  if (heavy == 0 && BlackFiguresOnBoard(board) >= 3 && CountBlackMenNearBlackKing(board, 2) <= 3 &&
      CountWhitePawnsWithinTwoOfBlackKing(board) <= 2)
    return true;
  // Two figures without pawns have already returned true, so what this line can still accept is
  // exactly three minor figures.
  return !pawns && CountOf(board, FC_BLACK_BISHOPS) + CountOf(board, FC_BLACK_KNIGHTS) == 0 && heavy == 0 && minor <= 3;
}

bool SuitsReductionToGlobalRegisterPositions(const TChessboard* board) {
  if (CountOf(board, FC_BLACK_PAWNS) == 0 || CountOf(board, FC_WHITE_PAWNS) != 0) return false;
  if (CountOf(board, FC_WHITE_QUEENS) != 1 ||
      CountOf(board, FC_WHITE_ROOKS) + CountOf(board, FC_WHITE_BISHOPS) + CountOf(board, FC_WHITE_KNIGHTS) != 0)
    return false;
  if (CountOf(board, FC_BLACK_ROOKS) == 0 || EdgeDistanceOf(board) != 0) return false;
  // A bishop beside the rook is enough at any length; without one it takes two knights and at
  // least 51 plies.
  return CountOf(board, FC_BLACK_BISHOPS) != 0 || (CountOf(board, FC_BLACK_KNIGHTS) >= 2 && board->m_usPliesLeft >= 51);
}

std::uint8_t CountWhitePawnsOnSeventhRank(const TChessboard* board) {
  int n = 0;
  // Ranks count from 0, so index 6 is the seventh rank.
  for (int f = 0; f < 8; ++f)
    if (board->m_ucSquares[SquareAt(f, 6)] == WHITE_PAWN) ++n;
  return static_cast<std::uint8_t>(n);
}

bool IsStrictlyInsideBox(int x, int y, int x1, int y1, int x2, int y2) {
  // Each axis is tried in both directions, so the corners may come in any order. Between (1, 1)
  // and (4, 3) only (2, 2) and (3, 2) lie inside; corners sharing a file or rank enclose nothing.
  return ((x1 < x && x < x2) || (x2 < x && x < x1)) && ((y1 < y && y < y2) || (y2 < y && y < y1));
}

void UpdateWrongBishopRookPawnFlag(TChessboard* board) {
  // Cleared first, so each early return below leaves the flag off and no value survives from an
  // earlier position.
  board->m_usStateFlags &= static_cast<std::uint16_t>(~SF_WRONG_BISHOP);
  if (CountOf(board, FC_WHITE_QUEENS) + CountOf(board, FC_WHITE_ROOKS) + CountOf(board, FC_WHITE_KNIGHTS) != 0 ||
      CountOf(board, FC_WHITE_PAWNS) == 0 || CountOf(board, FC_WHITE_BISHOPS) == 0)
    return;
  int bishopColour = -1;
  int pawnFile = -1;
  for (const int s : board_geometry::kAllSquares) {
    const std::uint8_t code = board->m_ucSquares[s];
    if (code == WHITE_BISHOP) {
      // Bishops on both colours cover either corner, so the flag stays off; several bishops of one
      // colour count as one.
      if (bishopColour != -1 && bishopColour != SquareColor(s)) return;
      bishopColour = SquareColor(s);
    } else if (code == WHITE_PAWN) {
      if (pawnFile != -1 && pawnFile != FileOf(s)) return;
      pawnFile = FileOf(s);
    }
  }
  if (pawnFile != 0 && pawnFile != 7) return;
  // With pawns on file 0 the promotion corner is a8, a light square, so dark-squared bishops set
  // the flag. Pawns on two files, or on an inner file, have returned before this.
  if (SquareColor(SquareAt(pawnFile, 7)) != bishopColour) board->m_usStateFlags |= SF_WRONG_BISHOP;
}

bool NeedsBlackQueenCheckHeuristic(TChessboard* board) {
  if (CountOf(board, FC_BLACK_QUEENS) == 0) return false;
  // One queen's value is taken off Black's side before comparing: if 6 remains, White needs more
  // than 12 for the heuristic to be dropped.
  if (BlackFiguresOnBoard(board) >= 2 && WhiteMaterialOf(board) > 2 * (BlackMaterialOf(board) - kQueenValue))
    return false;
  if (board->m_usPliesLeft <= 16) return true;
  const int flights = LiftedKingFlights(board);
  if (flights >= 2) return true;
  if (flights == 1) {
    const int queen = FirstSquareHolding(board, BLACK_QUEEN);
    // A single flight keeps the heuristic unless the first queen found is aligned with the White
    // king; then the later tests decide.
    if (queen == NO_SQUARE || !AreAligned(queen, board->WhiteKingSquare())) return true;
  }
  if (CountWhiteFiguresWithinTwoOfBlackKing(board) == 0) return true;
  int queens = 0;
  int pieces = 0;
  for (int f = board->m_cBlackKingFile - 2; f <= board->m_cBlackKingFile + 2; ++f)
    for (int r = board->m_cBlackKingRank - 2; r <= board->m_cBlackKingRank + 2; ++r) {
      if (!OnBoard(f, r)) continue;
      const std::uint8_t code = board->m_ucSquares[SquareAt(f, r)];
      if (code == BLACK_QUEEN) ++queens;
      if (IsBlack(code) && code != BLACK_KING && code > BLACK_PAWN) ++pieces;
    }
  // Looks at the 5 by 5 area around the Black king, clipped at the edge. With a queen in it the
  // count must exceed 1; without one a single figure is enough.
  if (pieces > (queens > 0 ? 1 : 0)) {
    const int bk = board->BlackKingSquare();
    // The stored queen square is read only while the White lists are valid. Otherwise the board is
    // scanned, and the answer is given here without a sub-solve.
    if (!board->m_bWhiteListsValid) {
      for (const int s : board_geometry::kAllSquares)
        if (board->m_ucSquares[s] == WHITE_QUEEN && KingDistance(s, bk) == 1) return false;
      return true;
    }
    if (CountOf(board, FC_WHITE_QUEENS) == 0 || KingDistance(board->m_ucWhiteQueen, bk) > 2) return true;
  }
  const TSolveControl* control = SolveControlOf(board);
  // Position analysis keeps the heuristic without paying for the sub-solve; a null control goes on
  // to it.
  if (control != nullptr && control->m_bPositionAnalysis != 0) return true;
  // White mates quickly even with the queen's checks cut short: the rule
  // is not worth its cost.
  return !RunQueenCheckSubSolve(board);
}

// Entries already in the list are skipped, not rechecked, so repeated calls add no duplicates and
// the returned count includes what the caller put in. The generated moves are scratch; only
// whether there are any matters.
std::uint8_t CollectMobileWhiteFigures(const TChessboard* board, TShortSquareList* list) {
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    if (!IsWhite(c) || c == WHITE_KING || c == WHITE_PAWN || list->Contains(static_cast<std::uint8_t>(s))) continue;
    TMove moves[FIGURE_MOVES_CAPACITY];
    if (GenerateWhiteFigureMoves(board, s, moves) != 0) list->Add(static_cast<std::uint8_t>(s));
  }
  return list->m_ucCount;
}
