/*
 * Settles small tactical questions, partly by trying moves and partly by reading the squares and
 * the last move. The search for a safe Black move plays each candidate on the child slot, then
 * puts that child through the queen-line test here and outside tests for a loose man and for mate.
 * Both queen tests depend on the recorded last move, so a move must have been made first. Choosing
 * the cheapest attacker stands apart and needs a ready exchange list.
 */
#include "predicates/position_predicate_services.h"

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/square_attacks.h"
#include "predicates/capture_safety.h"

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::FirstManOnRay;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

namespace {

// A queen has at most 27 moves, so 32 entries hold the moves of one man.
constexpr int MOVES_PER_MAN = 32;

// The slider mask that moves along the line from a to b.
TFigureCode LineMask(int a, int b, TFigureCode rookMask, TFigureCode bishopMask) {
  // The squares must already be aligned: whatever is not a shared file or rank is taken for a
  // diagonal.
  return (FileOf(a) == FileOf(b) || RankOf(a) == RankOf(b)) ? rookMask : bishopMask;
}

// The White man on the square is no longer pinned once the vacated square
// is empty.
bool IsPinLiftedByVacating(const TChessboard* board, int square, int vacated) {
  TChessboard scratch = *board;
  scratch.m_ucSquares[vacated] = EMPTY;
  return !IsPinnedToWhiteKing(&scratch, FileOf(square), RankOf(square));
}

}  // namespace

bool HasSafeBlackMoveOfFigure(TChessboard* board, int square, bool capturesOnly) {
  // No move is made on a board without plies left.
  if (board->m_usPliesLeft == 0) return false;
  TMove moves[MOVES_PER_MAN];
  const int count = GenerateBlackFigureMoves(board, square, moves);
  for (int i = 0; i < count; ++i) {
    TMove move = moves[i];
    // En passant lands on an empty square, so a pawn's change of file, such as d4 to e3, is what
    // marks it as a capture.
    if (capturesOnly && board->m_ucSquares[move.m_ucTo] == EMPTY &&
        !(KindOf(board->m_ucSquares[square]) == KIND_PAWN && FileOf(move.m_ucFrom) != FileOf(move.m_ucTo)))
      continue;
    TChessboard* child = ChildSlotOf(board);
    *child = *board;
    // Set after the copy, which would otherwise overwrite it with the parent's own link.
    child->m_pParent = board;
    const std::uint8_t result = MakeBlackMove(child, move, false);
    if (result == MAKE_MOVE_REFUSED) continue;
    if (result == MAKE_MOVE_DOUBTFUL) return true;
    if (!IsLastMovedFigureCapturableForFree(child) && !IsBlackQueenLineOpenedByLastMove(child) &&
        !ShortMateHooks(child).IsWhiteMateInOne(child))
      return true;
  }
  return false;
}

std::uint8_t PickCheapestWhiteAttacker(const TChessboard* board, const std::uint8_t* list, std::uint8_t count,
                                       int manSquare) {
  std::uint8_t best = NO_SQUARE;
  int bestValue = 99;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t entry = list[i];
    if (entry & ATTACKER_BEHIND) continue;
    const int s = entry & ATTACKER_SQUARE_MASK;
    // Pinned: it takes only when the pin is gone once the man has moved away.
    if ((entry & ATTACKER_PINNED) && (manSquare < 0 || manSquare > 63 || !IsPinLiftedByVacating(board, s, manSquare)))
      continue;
    const int value = FigureValueByType[KindOf(board->m_ucSquares[s])];
    if (value < bestValue) {
      bestValue = value;
      best = static_cast<std::uint8_t>(s);
    }
  }
  return best;
}

bool DoesLastMoveExposeToBlackQueen(const TChessboard* board) {
  const int from = board->m_LastMove.m_ucFrom;
  const int to = board->m_LastMove.m_ucTo;
  for (const int q : board_geometry::kAllSquares) {
    if (board->m_ucSquares[q] != BLACK_QUEEN) continue;
    if (DoesFigureAttackSquare(board, to, q)) return true;
    if (from == q || !AreAligned(q, from) || !IsWalkClear(board, q, from)) continue;
    // The ray runs on past the origin, away from the queen: with her on d8 and the origin d4 it
    // looks at d3, d2 and d1, where a rook or queen met first counts and a bishop does not.
    const int beyond = FirstManOnRay(board, FileOf(from), RankOf(from), Sign(FileOf(from) - FileOf(q)),
                                     Sign(RankOf(from) - RankOf(q)));
    const TFigureCode mask = LineMask(q, from, WHITE_ROOK_OR_QUEEN, WHITE_BISHOP_OR_QUEEN);
    if (beyond >= 0 && (board->m_ucSquares[beyond] & mask) == mask && IsWhite(board->m_ucSquares[beyond])) return true;
  }
  return false;
}

bool IsBlackQueenLineOpenedByLastMove(TChessboard* board) {
  if (board->m_ucFigureCounts[FC_BLACK_QUEENS] != 1) return false;
  const int from = board->m_LastMove.m_ucFrom;
  for (const int q : board_geometry::kAllSquares) {
    if (board->m_ucSquares[q] != BLACK_QUEEN) continue;
    const int df = FileOf(from) - FileOf(q), dr = RankOf(from) - RankOf(q);
    // With the queen on d8, origin e7 gives differences 1 and -1, a diagonal; origin d7 gives 0
    // and -1 and ends the test.
    if (df == 0 || Abs(df) != Abs(dr)) return false;
    return CanWhiteCaptureOnSquare(board, FileOf(q), RankOf(q));
  }
  return false;
}
