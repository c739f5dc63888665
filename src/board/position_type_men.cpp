/*
 * Splits off the men of a position type and, for a board with a search context, stores the result
 * in the root state. SplitFixedMen walks the squares and calls the test given here once for each
 * fixed Black pawn; the other overload splits into local lists and then copies both out.
 */
#include "board/position_type_men.h"

#include <algorithm>

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/backed_squares.h"
#include "board/board_geometry.h"
#include "board/search_context.h"

namespace {

bool IsBlackFigureCode(TFigureCode code) { return IsBlack(code) && code != BLACK_KING && !IsBlackPawnCode(code); }

// A Black figure (not the king, not a pawn) bears on the square.
bool IsGuardedByBlackFigure(const TChessboard* board, int square) {
  TAttackerList list;
  const int n = ListBlackAttackersWithKing(board, FileOf(square), RankOf(square), list);
  for (int i = 0; i < n; ++i)
    if (IsBlackFigureCode(board->m_ucSquares[list[i] & ATTACKER_SQUARE_MASK])) return true;
  return false;
}

// Squares past the new count keep their old contents, so readers must go by the count.
void CopyOut(const TPosTypeMenList& from, std::uint8_t* squares, std::uint8_t& count) {
  std::copy(from.begin(), from.end(), squares);
  count = from.m_ucCount;
}

}  // namespace

void SplitMenForPositionType(const TChessboard* board, TPosTypeMenList& fixed, TPosTypeMenList& freePawns) {
  SplitFixedMen(board->m_ucSquares, fixed, freePawns, [board](int s) {
    if (IsSquareBackedByBlackFigure(board, FileOf(s), RankOf(s))) return false;
    // From the eighth rank this gives 64 or more, so the bound is tested before the board is read.
    // A pawn on 36 looks at 44.
    const int above = s + 8;
    return !(above < 64 && IsBlackPawnCode(board->m_ucSquares[above]) && IsGuardedByBlackFigure(board, above));
  });
}

void SplitMenForPositionType(TChessboard* board) {
  if (board->m_pSearchContext == nullptr) return;
  TRootState& root = board->m_pSearchContext->m_State->m_Root;
  TPosTypeMenList fixed, freePawns;
  SplitMenForPositionType(board, fixed, freePawns);
  CopyOut(fixed, root.m_ucPosTypeMenSquares, root.m_ucPosTypeMenCount);
  CopyOut(freePawns, root.m_ucBlockedPawnSquares, root.m_ucBlockedPawnCount);
}
