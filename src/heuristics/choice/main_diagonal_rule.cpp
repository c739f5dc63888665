/*
 * Narrows the position down step by step and returns early with the sole mobile man as soon as a
 * condition fails. White's captures of that man are played on a child board, and the bit is set
 * only if none of the captures made gives check or leaves Black a move, with a White bishop on the
 * far side of the man.
 */
#include "heuristics/choice/main_diagonal_rule.h"

#include <cstdlib>

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/legal_move_counts.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/choice/choice_material.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/white_moves_to_square.h"

namespace {

constexpr int kMovesPerMan = 32;
constexpr std::uint8_t NONE = 255;

// The square of the only Black man with a legal move, the king counted
// like any other man; 255 when there is none or more than one.
std::uint8_t SoleMobileBlackMan(TChessboard* board) {
  std::uint8_t found = NONE;
  for (const int s : board_geometry::kAllSquares) {
    const std::uint8_t code = board->m_ucSquares[s];
    if (!IsBlack(code)) continue;
    TMove moves[kMovesPerMan];
    std::uint8_t n = GenerateBlackFigureMoves(board, s, moves);
    if (DropIllegalBlackMoves(board, moves, n) == 0) continue;
    if (found != NONE) return NONE;
    found = static_cast<std::uint8_t>(s);
  }
  return found;
}

// One long diagonal has equal file and rank, the other a sum of 7, as c6 with 2 + 5.
bool OnLongDiagonal(int s) { return FileOf(s) == RankOf(s) || FileOf(s) + RankOf(s) == 7; }
using board_geometry::OnOneDiagonalOrSame;

}  // namespace

std::uint8_t ChooseMainDiagonalRule(TChessboard* board, int mobileBlackFigures) {
  if (mobileBlackFigures > 3) return NONE;
  const std::uint8_t man = SoleMobileBlackMan(board);
  if (man == NONE) return NONE;
  const std::uint8_t code = board->m_ucSquares[man];
  const int king = board->BlackKingSquare();
  if (!OnLongDiagonal(man) || (code != BLACK_BISHOP && code != BLACK_QUEEN)) return man;
  if (!board_geometry::IsCorner(king) || !OnOneDiagonalOrSame(man, king)) return man;
  TMove moves[MOVES_TO_SQUARE_CAPACITY];
  const std::uint8_t n = GenerateWhiteMovesToSquare(board, moves, man);
  int bishop = -1;
  for (int i = 0; i < n; ++i) {
    if (bishop == -1 && board->m_ucSquares[moves[i].m_ucFrom] == WHITE_BISHOP &&
        OnOneDiagonalOrSame(moves[i].m_ucFrom, king))
      bishop = moves[i].m_ucFrom;
    TChessboard* child = ChildSlotOf(board);
    *child = *board;
    child->m_pParent = board;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    // One capture that checks, or after which Black can still move, is enough to end the rule:
    // White may then take.
    if (child->m_cBlackKingChecker >= 0) return man;
    TMove replies[MAX_MOVES];
    if (ListLegalBlackMovesWithPass(child, replies) != 0) return man;
  }
  // The man must stand between king and bishop: with the king on h8, the man on e5 and the bishop
  // on b2, 4 lies strictly between 7 and 1 in both file and rank.
  if (bishop == -1 ||
      !IsStrictlyInsideBox(FileOf(man), RankOf(man), FileOf(king), RankOf(king), FileOf(bishop), RankOf(bishop)))
    return man;
  board->m_uiSpecialHeuristics |= SH_DONTLEAVEMAINDIAGONAL;
  WritableHeuristicSettings(StateOf(board)).m_ucMainDiagonalBlackPiece = man;
  if (TSolveControl* control = SolveControlOf(board)) control->m_bSafeMode = 1;
  return man;
}
