/*
 * Filters Black's moves by trying each on the child slot and asking the mate solvers about the
 * result, and measures pawn mobility and line blockers by reading the board alone. The blocker
 * weighing toward the king only picks a starting square and leaves the sum to the general line
 * walk.
 */
#include "predicates/short_mate_probe_predicates.h"

#include <initializer_list>

#include "board/board_geometry.h"
#include "board/make_black_move.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "predicates/short_mate_questions.h"
#include "predicates/side_move_lists.h"

using board_geometry::Abs;
using board_geometry::Sign;

namespace {

constexpr std::uint8_t HEAVY_BLOCKER = 8;
constexpr std::uint8_t LIGHT_BLOCKER = 1;
constexpr int NEAR_KING = 2;

// The two-move question comes before the three-move one, which is asked only if the first fails.
// The first may use the child slot of after as scratch space.
bool AllowsQuickMate(TChessboard* before, TChessboard* after) {
  if (after->m_usPliesLeft == 1) return ShortMateHooks(after).IsWhiteMateInOne(after);
  return IsWhiteMateWithinTwoAfter(before, after) || ShortMateHooks(after).IsWhiteMateInThree(after);
}

bool IsPendulumSquare(const TChessboard* board, int square) {
  if ((board->m_uiSpecialHeuristics & SH_SEASNAKE) == 0 || board->m_pSearchContext == nullptr) return false;
  const TSeaSnakeData& data = board->m_pSearchContext->m_State->m_HeuristicLine.m_SeaSnakeLine->m_SeaSnake;
  return square == data.m_cPendulumSquare2 || square == data.m_cPendulumSquare1;
}

// A White pawn with a Black man right in front of it and nothing to take.
bool IsStuckWhitePawn(const TChessboard* board, int square) {
  const int f = FileOf(square), r = RankOf(square);
  // The rank test comes first because square + 8 would leave the board from the last rank.
  if (r == 7 || !IsBlack(board->m_ucSquares[square + 8])) return false;
  for (const int df : {-1, 1})
    if (OnBoard(f + df, r + 1) && IsBlack(board->m_ucSquares[SquareAt(f + df, r + 1)])) return false;
  return true;
}

}  // namespace

std::uint8_t DropBlackMovesAllowingMateInThree(TChessboard* board, TMove* moves, std::uint8_t count) {
  int i = 0;
  while (i < count) {
    TChessboard* child = CopyIntoChildSlot(board);
    // Starting from true means that a board with no plies left, which gets no child, loses all its
    // moves and the count becomes 0.
    bool drop = true;
    if (child != nullptr) {
      TMove m = moves[i];
      drop = MakeBlackMove(child, m, false) != MAKE_MOVE_MADE || AllowsQuickMate(board, child);
    }
    if (!drop) {
      ++i;
      continue;
    }
    // The index i stays put after a removal, since the next move has slid into its place: dropping
    // index 0 of three moves 1 and 2 to 0 and 1.
    for (int j = i + 1; j < count; ++j) moves[j - 1] = moves[j];
    --count;
  }
  return count;
}

std::uint8_t CountMobileBlackPawns(const TChessboard* board, int excludedSquare) {
  std::uint8_t count = 0;
  // Starting at A2 keeps s - 8 on the board. A pendulum square bars only the step, not a capture.
  for (int s = A2; s < 64; ++s) {
    if (board->m_ucSquares[s] != BLACK_PAWN || s == excludedSquare) continue;
    const int f = FileOf(s);
    const int below = s - 8;
    bool mobile = board->m_ucSquares[below] == EMPTY && !IsPendulumSquare(board, below) &&
                  PinRuleAllowsBlackMove(board, s, below);
    for (const int df : {-1, 1}) {
      if (mobile || f + df < 0 || f + df > 7) continue;
      const int t = below + df;
      mobile = IsWhite(board->m_ucSquares[t]) && PinRuleAllowsBlackMove(board, s, t);
    }
    if (mobile) ++count;
  }
  return count;
}

std::uint8_t WeighBlockersTowardBlackKing(const TChessboard* board, int file, int rank) {
  const int df = file - board->m_cBlackKingFile, dr = rank - board->m_cBlackKingRank;
  if (Abs(df) <= NEAR_KING && Abs(dr) <= NEAR_KING) return 0;
  // The walk leaves out both ends, so the starting square two off the king is not weighed. With
  // the king on g8, the square f3 starts from f6 and weighs f5 and f4; the square b7 starts from
  // e7 and weighs d7 and c7.
  if (Abs(df) <= 1) return WeighLineBlockers(board, file, board->m_cBlackKingRank + 2 * Sign(dr), file, rank);
  return WeighLineBlockers(board, board->m_cBlackKingFile + 2 * Sign(df), rank, file, rank);
}

std::uint8_t WeighLineBlockers(const TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  const int sf = Sign(toFile - fromFile), sr = Sign(toRank - fromRank);
  int weight = 0;
  // The board test ends the walk when the two squares share no line and the target is never met.
  for (int f = fromFile + sf, r = fromRank + sr; (f != toFile || r != toRank) && OnBoard(f, r); f += sf, r += sr) {
    const int s = SquareAt(f, r);
    const TFigureCode code = board->m_ucSquares[s];
    if (code == EMPTY) continue;
    if (IsBlack(code))
      weight += IsSquareAttackedByBlack(board, f, r) ? HEAVY_BLOCKER : LIGHT_BLOCKER;
    else
      weight += code == WHITE_PAWN && IsStuckWhitePawn(board, s) ? HEAVY_BLOCKER : LIGHT_BLOCKER;
  }
  return static_cast<std::uint8_t>(weight > 255 ? 255 : weight);
}
