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
#include "predicates/capture_safety.h"
#include "predicates/side_move_lists.h"
#include "predicates/uncapturable_checks.h"
#include "predicates/white_checking_moves.h"

namespace {

constexpr int MOVES_PER_MAN = 32;

// The square of the man that checked the White king before White passed, or -1.
int PassCheckerSquare(const TChessboard* board) {
  if (!IsPassInCheck(board)) return -1;
  const int checker = board->m_pParent->m_cWhiteKingChecker;
  return checker < 64 ? checker : -1;
}

bool HasLegalMove(TChessboard* board, int square) {
  TMove moves[MOVES_PER_MAN];
  const std::uint8_t count = GenerateBlackFigureMoves(board, square, moves);
  return DropIllegalBlackMoves(board, moves, count) != 0;
}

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
    return st.m_HeuristicLine.m_KeptBlocked.m_DynamicKeptBlockedList.Contains(
        st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[slot]);
  }
  return true;
}

// Black to move and in check cannot pass: null then.
TChessboard* BlackPass(TChessboard* board) {
  if (board->m_cBlackKingChecker != CHECKER_NONE) return nullptr;
  return MakeBlackPassOnChildSlot(board);
}

}  // namespace

std::uint8_t CountBlackMenWithSafeMove(TChessboard* board) {
  if (board->IsWhiteToMove()) {
    TChessboard* pass = MakeWhitePassOnChildSlot(board);
    return pass == nullptr ? 0 : CountBlackMenWithSafeMove(pass);
  }
  const int checker = PassCheckerSquare(board);
  std::uint8_t count = 0;
  for (int s = 0; s < 64 && count < 2; ++s) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsBlack(code) || IsPlainBlackPawn(code)) continue;
    if (s == checker || HasSafeMove(board, s)) ++count;
  }
  return count;
}

std::uint8_t CountFreeBlackFiguresWithSafeMove(TChessboard* board) {
  if (board->IsWhiteToMove()) {
    TChessboard* pass = MakeWhitePassOnChildSlot(board);
    return pass == nullptr ? 0 : CountFreeBlackFiguresWithSafeMove(pass);
  }
  const int checker = PassCheckerSquare(board);
  std::uint8_t count = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsBlackFigure(board->m_ucSquares[s]) || !MayCountKeptBlocked(board, s)) continue;
    if (s == checker || HasSafeMove(board, s)) ++count;
  }
  return count;
}

std::uint8_t HasMobileBlackFigure(TChessboard* board) {
  if (board->IsWhiteToMove()) {
    TChessboard* pass = MakeWhitePassOnChildSlot(board);
    return pass == nullptr ? 0 : HasMobileBlackFigure(pass);
  }
  const int checker = PassCheckerSquare(board);
  for (const int s : board_geometry::kAllSquares) {
    if (!IsBlackFigure(board->m_ucSquares[s])) continue;
    if (s == checker || HasLegalMove(board, s)) return 1;
  }
  return 0;
}

std::uint8_t ListMobileBlackMen(TChessboard* board, TShortSquareList* out) {
  if (board->IsWhiteToMove()) {
    TChessboard* pass = MakeWhitePassOnChildSlot(board);
    return pass == nullptr ? 0 : ListMobileBlackMen(pass, out);
  }
  const int checker = PassCheckerSquare(board);
  std::uint8_t count = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsBlack(board->m_ucSquares[s])) continue;
    if (s != checker && !HasLegalMove(board, s)) continue;
    ++count;
    if (out != nullptr) out->Add(static_cast<std::uint8_t>(s));
  }
  return count;
}

bool HasWhiteCheckOntoSafeSquare(TChessboard* board) {
  if (!board->IsWhiteToMove()) {
    TChessboard* pass = BlackPass(board);
    return pass != nullptr && HasWhiteCheckOntoSafeSquare(pass);
  }
  TMove moves[MAX_MOVES];
  std::uint8_t count = GenerateWhiteCheckingMoves(board, moves);
  count = DropIllegalWhiteMoves(board, moves, count);
  for (int i = 0; i < count; ++i) {
    const TMove m = moves[i];
    if (!IsSquareCapturableByBlackWithout(board, FileOf(m.m_ucTo), RankOf(m.m_ucTo), m.m_ucFrom)) return true;
  }
  return false;
}

bool CanWhiteManGiveSafeCheck(TChessboard* board, int square) {
  if (!board->IsWhiteToMove()) {
    TChessboard* pass = BlackPass(board);
    return pass != nullptr && CanWhiteManGiveSafeCheck(pass, square);
  }
  return HasSafeMoveForWhitePiece(board, square);
}
