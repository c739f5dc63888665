#include "predicates/black_mobility.h"

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/white_pass.h"
#include "predicates/position_predicate_services.h"

namespace {

constexpr int MOVES_PER_MAN = 32;

// Does the Black man on the square have a legal move (pawn pushes left out
// unless countPawnPushes)?
bool HasLegalMove(TChessboard* board, int square, bool countPawnPushes) {
  TMove moves[MOVES_PER_MAN];
  int count = GenerateBlackFigureMoves(board, square, moves);
  if (!countPawnPushes && board->m_ucSquares[square] == BLACK_PAWN) {
    int kept = 0;
    for (int i = 0; i < count; ++i)
      if (board->m_ucSquares[moves[i].m_ucTo] != EMPTY || FileOf(moves[i].m_ucTo) != FileOf(moves[i].m_ucFrom))
        moves[kept++] = moves[i];
    count = kept;
  }
  return DropIllegalBlackMoves(board, moves, static_cast<std::uint8_t>(count)) != 0;
}

bool IsBlackFigure(TFigureCode code) {
  return code == BLACK_QUEEN || code == BLACK_ROOK || code == BLACK_BISHOP || code == BLACK_KNIGHT;
}

// The square is in use in the kept-blocked list of SH_DONTLETFIGUREUNBLOCK.
bool IsKeptBlocked(const TChessboard* board, int square) {
  if (!(board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) || board->m_pSearchContext == nullptr) return false;
  const int count = StateOf(board).m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
  for (int i = 0; i < count && i < KEPT_BLOCKED_CAPACITY; ++i)
    if (board->m_ucKeptBlockedSquares[i] == square) return true;
  return false;
}

}  // namespace

std::uint8_t CountActiveBlackFigures(TChessboard* board) {
  TChessboard* judged = board;
  if (board->IsWhiteToMove()) judged = MakeWhitePassOnChildSlot(board);
  const int checker = judged == nullptr ? -1 : PassCheckerSquare(judged);
  std::uint8_t count = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsBlackFigure(board->m_ucSquares[s]) || IsKeptBlocked(board, s)) continue;
    // Without a ply for the pass every free figure counts: a caller that
    // wants few active figures is then told too many, never too few.
    if (judged == nullptr || s == checker || HasLegalMove(judged, s, true)) ++count;
  }
  return count;
}

std::uint8_t CountMobileBlackFigures(TChessboard* node, bool countPawnPushes, TShortSquareList* out) {
  // Step 1: on White's move, count on the board after a White pass.
  TChessboard* const board = BoardWithBlackToMove(node);
  if (board == nullptr) return 0;
  // Step 2: each Black man with a legal move; the man that checked before the pass counts.
  const int checker = PassCheckerSquare(board);
  std::uint8_t count = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsBlack(board->m_ucSquares[s])) continue;
    if (s != checker && !HasLegalMove(board, s, countPawnPushes)) continue;
    ++count;
    if (out != nullptr) out->Add(static_cast<std::uint8_t>(s));
  }
  return count;
}

std::uint8_t HasMobileBlackNonPawnFigure(TChessboard* node, bool kingCounts) {
  TChessboard* const board = BoardWithBlackToMove(node);
  if (board == nullptr) return 0;
  const int checker = PassCheckerSquare(board);
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsBlack(code) || code == BLACK_PAWN || (code == BLACK_KING && !kingCounts)) continue;
    if (s == checker || HasLegalMove(board, s, true)) return 1;
  }
  return 0;
}

bool CanBlackMoveAfterWhitePass(TChessboard* node) {
  // Step 1: on White's move, ask the board after a White pass.
  TChessboard* const board = BoardWithBlackToMove(node);
  if (board == nullptr) return false;
  // Step 2: any Black man with a move (a legal one when the pass left a check, else a safe one).
  const bool passInCheck = IsPassInCheck(board);
  const int checker = PassCheckerSquare(board);
  for (const int s : board_geometry::kAllSquares) {
    if (!IsBlack(board->m_ucSquares[s])) continue;
    if (passInCheck) {
      if (s == checker || HasLegalMove(board, s, true)) return true;
    } else if (HasSafeBlackMoveOfFigure(board, s, false)) {
      return true;
    }
  }
  // Step 3: no Black man can move.
  return false;
}
