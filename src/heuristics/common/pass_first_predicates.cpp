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
#include "predicates/side_move_lists.h"
#include "predicates/uncapturable_checks.h"
#include "predicates/white_checking_moves.h"

namespace {

constexpr int MOVES_PER_MAN = 32;

// A move of the man that make-move accepts and after which White neither
// mates at once nor takes the man for free; a doubtful line counts as safe.
bool HasSafeMove(TChessboard* board, int square) {
  TMove moves[MOVES_PER_MAN];
  const std::uint8_t count = GenerateBlackFigureMoves(board, square, moves);
  return SomeListedBlackMoveEscapes(board, moves, count, [](TChessboard* child) {
    return !ShortMateHooks(child).IsWhiteMateInOne(child) && !IsLastMovedFigureCapturableForFree(child);
  });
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
    return st.m_HeuristicLine.m_KeptSelection.m_DynamicKeptBlockedList.Contains(
        st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[slot]);
  }
  return true;
}

// The Black men that counted(board, square) names and that have a safe
// move, the man that checked White before White passed always: at most
// `most` of them, a1 to h8. With White to move, asked after a White pass
// (none when it cannot be made).
template <class TCounted>
std::uint8_t CountBlackMenWithSafeMoveAmong(TChessboard* node, int most, TCounted counted) {
  TChessboard* const board = BoardWithBlackToMove(node);
  if (board == nullptr) return 0;
  const int checker = PassCheckerSquare(board);
  std::uint8_t count = 0;
  for (int s = 0; s < 64 && count < most; ++s)
    if (counted(board, s) && (s == checker || HasSafeMove(board, s))) ++count;
  return count;
}

constexpr int kEveryMan = 64;

}  // namespace

std::uint8_t CountBlackMenWithSafeMove(TChessboard* node) {
  return CountBlackMenWithSafeMoveAmong(node, 2, [](TChessboard* board, int s) {
    return IsBlack(board->m_ucSquares[s]) && !IsPlainBlackPawn(board->m_ucSquares[s]);
  });
}

std::uint8_t CountFreeBlackFiguresWithSafeMove(TChessboard* node) {
  return CountBlackMenWithSafeMoveAmong(node, kEveryMan, [](TChessboard* board, int s) {
    return IsBlackFigure(board->m_ucSquares[s]) && MayCountKeptBlocked(board, s);
  });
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
