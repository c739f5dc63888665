#include "heuristics/common/pass_first_predicates.h"

#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "board/white_pass.h"
#include "predicates/black_mobility.h"
#include "predicates/capture_safety.h"
#include "predicates/uncapturable_checks.h"
#include "predicates/white_checking_moves.h"

namespace {

constexpr int MOVES_PER_MAN = 32;

// A move of the man that make-move accepts and after which White neither
// mates at once nor takes the man for free; a doubtful line counts as safe.
bool HasSafeMove(TChessboard* board, int square) {
  TMove moves[MOVES_PER_MAN];
  const std::uint8_t count = GenerateBlackFigureMoves(board, square, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard* child = ChildSlotOf(board);
    *child = *board;
    child->m_pParent = board;
    TMove move = moves[i];
    const std::uint8_t made = MakeBlackMove(child, move, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return true;
    if (!ShortMateHooks(child).IsWhiteMateInOne(child) && !IsLastMovedFigureCapturableForFree(child)) return true;
  }
  return false;
}

bool IsPlainBlackPawn(TFigureCode code) { return code == BLACK_PAWN; }
bool IsBlackFigure(TFigureCode code) { return IsBlack(code) && code != BLACK_KING && code != BLACK_PAWN; }

// A kept-blocked man counts under SH_DONTLETFIGUREUNBLOCK only when its list
// square is also in the dynamic part of the list.
bool MayCountKeptBlocked(const TChessboard* board, int square) {
  if ((board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) == 0) return true;
  const TSearchStatePlain& st = StateOf(board);
  for (int slot = 0; slot < 8; ++slot) {
    if (board->m_ucKeptBlockedSquares[slot] != square) continue;
    return st.m_HeuristicLine.m_KeptBlocked.m_DynamicKeptBlockedList.Contains(
        st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[slot]);
  }
  return true;
}

}  // namespace

std::uint8_t CountBlackMenWithSafeMove(TChessboard* node) {
  TChessboard* const board = BoardWithBlackToMove(node);
  if (board == nullptr) return 0;
  const int checker = PassCheckerSquare(board);
  std::uint8_t count = 0;
  for (int s = 0; s < 64 && count < 2; ++s) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsBlack(code) || IsPlainBlackPawn(code)) continue;
    if (s == checker || HasSafeMove(board, s)) ++count;
  }
  return count;
}

std::uint8_t CountFreeBlackFiguresWithSafeMove(TChessboard* node) {
  TChessboard* const board = BoardWithBlackToMove(node);
  if (board == nullptr) return 0;
  const int checker = PassCheckerSquare(board);
  std::uint8_t count = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsBlackFigure(board->m_ucSquares[s]) || !MayCountKeptBlocked(board, s)) continue;
    if (s == checker || HasSafeMove(board, s)) ++count;
  }
  return count;
}

std::uint8_t HasMobileBlackFigure(TChessboard* board) { return HasMobileBlackNonPawnFigure(board, false); }

std::uint8_t ListMobileBlackMen(TChessboard* board, TShortSquareList* out) {
  return CountMobileBlackFigures(board, true, out);
}

bool HasWhiteCheckOntoSafeSquare(TChessboard* node) {
  TChessboard* const board = BoardWithWhiteToMove(node);
  if (board == nullptr) return false;
  TMove moves[MAX_MOVES];
  std::uint8_t count = GenerateWhiteCheckingMoves(board, moves);
  count = DropIllegalWhiteMoves(board, moves, count);
  for (int i = 0; i < count; ++i) {
    const TMove m = moves[i];
    if (!IsSquareCapturableByBlackWithout(board, FileOf(m.m_ucTo), RankOf(m.m_ucTo), m.m_ucFrom)) return true;
  }
  return false;
}

bool CanWhiteManGiveSafeCheck(TChessboard* node, int square) {
  TChessboard* const board = BoardWithWhiteToMove(node);
  return board != nullptr && HasSafeMoveForWhitePiece(board, square);
}
