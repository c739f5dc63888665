#include "board/position_type_men.h"

#include <algorithm>

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/backed_squares.h"
#include "board/board_geometry.h"
#include "board/search_context.h"

namespace {

constexpr int SECOND_RANK_START = 8;

bool IsBlackFigureCode(TFigureCode code) { return IsBlack(code) && code != BLACK_KING && !IsBlackPawnCode(code); }

// A Black figure (not the king, not a pawn) bears on the square.
bool IsGuardedByBlackFigure(const TChessboard* board, int square) {
  TAttackerList list;
  const int n = ListBlackAttackersWithKing(board, FileOf(square), RankOf(square), list);
  for (int i = 0; i < n; ++i)
    if (IsBlackFigureCode(board->m_ucSquares[list[i] & ATTACKER_SQUARE_MASK])) return true;
  return false;
}

void CopyOut(const TPosTypeMenList& from, std::uint8_t* squares, std::uint8_t& count) {
  std::copy(from.begin(), from.end(), squares);
  count = from.m_ucCount;
}

}  // namespace

void SplitMenForPositionType(const TChessboard* board, TPosTypeMenList& fixed, TPosTypeMenList& freePawns) {
  fixed.Clear();
  freePawns.Clear();
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    const auto square = static_cast<std::uint8_t>(s);
    if (code == EMPTY || code == WHITE_QUEEN || code == BLACK_KING) continue;
    if (!IsBlackPawnCode(code)) {
      fixed.Add(square);
      continue;
    }
    // Squares go from a1 up, so the column below a pawn is decided first.
    bool column = true;
    for (int below = s - 8; below >= SECOND_RANK_START && column; below -= 8)
      column = fixed.Contains(static_cast<std::uint8_t>(below));
    if (!column) continue;
    fixed.Add(square);
    if (IsSquareBackedByBlackFigure(board, FileOf(s), RankOf(s))) continue;
    const int above = s + 8;
    if (above < 64 && IsBlackPawnCode(board->m_ucSquares[above]) && IsGuardedByBlackFigure(board, above)) continue;
    freePawns.Add(square);
  }
}

void SplitMenForPositionType(TChessboard* board) {
  if (board->m_pSearchContext == nullptr) return;
  TRootState& root = board->m_pSearchContext->m_State->m_Root;
  TPosTypeMenList fixed, freePawns;
  SplitMenForPositionType(board, fixed, freePawns);
  CopyOut(fixed, root.m_ucPosTypeMenSquares, root.m_ucPosTypeMenCount);
  CopyOut(freePawns, root.m_ucBlockedPawnSquares, root.m_ucBlockedPawnCount);
}
