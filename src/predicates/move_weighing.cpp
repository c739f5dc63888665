#include "predicates/move_weighing.h"

#include <algorithm>

#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "predicates/special_heuristic_services.h"

namespace {

constexpr std::uint8_t QUEEN_PROMOTION_BONUS = 4;  // subtracted: tried earlier
constexpr std::uint8_t FIGURE_EN_PRISE_PENALTY = 2;
constexpr std::uint8_t BLACK_PROMOTION_PENALTY = 4;

// Copies the board into its child slot and makes the move there; the
// child, or nullptr when the move is refused. A board without plies left
// makes no move.
TChessboard* MakeOnChildSlot(TChessboard* board, TMove& move) {
  if (board->m_usPliesLeft == 0) return nullptr;
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  return MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED ? nullptr : child;
}

void SortBySignedWeight(TMove* moves, std::uint8_t count) {
  // Stable, so that equal weights keep the generator's order on every platform.
  std::stable_sort(moves, moves + count, [](const TMove& a, const TMove& b) {
    return static_cast<std::int8_t>(a.m_ucExtra) < static_cast<std::int8_t>(b.m_ucExtra);
  });
}

// The first White queen of the board: the listed one while the lists are
// valid, else the lowest square holding one; -1 when none.
int FirstWhiteQueen(const TChessboard* board) {
  if (board->m_bWhiteListsValid) return board->m_ucFigureCounts[FC_WHITE_QUEENS] ? board->m_ucWhiteQueen : -1;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_QUEEN) return s;
  return -1;
}

bool CanBlackTakeOn(TChessboard* board, int square) {
  return CanBlackCaptureOnSquare(board, FileOf(square), RankOf(square));
}

// Black cannot take the first White queen of the child.
bool IsWhiteQueenSafe(TChessboard* child) {
  const int queen = FirstWhiteQueen(child);
  return queen < 0 || !CanBlackTakeOn(child, queen);
}

}  // namespace

std::uint8_t WeighAndSortWhiteMoves(TChessboard* board, std::uint8_t count, TMove* moves) {
  std::uint8_t accepted = 0;
  for (int i = 0; i < count; ++i) {
    TMove& move = moves[i];
    // Step 1: make the move in the child slot; a refused move is weighed as refused.
    TChessboard* child = MakeOnChildSlot(board, move);
    if (child == nullptr) {
      move.m_ucExtra = WEIGHT_REFUSED;
      continue;
    }
    // Step 2: the base weight of a check, a mate threat or a quiet move.
    ++accepted;
    std::uint8_t weight = child->m_cBlackKingChecker >= 0      ? WEIGHT_CHECK
                          : TestMateInOneAfterBlackPass(child) ? WEIGHT_MATE_THREAT
                                                               : WEIGHT_QUIET;
    // Steps 3 and 4: a safe queen promotion earlier, a figure Black can take later (8-bit arithmetic that wraps).
    const int to = move.m_ucTo;
    if (move.PromotionKind() == KIND_QUEEN) {
      if (!CanBlackTakeOn(child, to)) weight = static_cast<std::uint8_t>(weight - QUEEN_PROMOTION_BONUS);
    } else if (child->m_ucSquares[to] >= WHITE_BISHOP && CanBlackTakeOn(child, to)) {
      weight = static_cast<std::uint8_t>(weight + FIGURE_EN_PRISE_PENALTY);
    }
    // Step 5: a Black pawn about to promote puts the move later.
    if (CountBlackPawnsAboutToPromote(child) != 0) weight = static_cast<std::uint8_t>(weight + BLACK_PROMOTION_PENALTY);
    // Step 6: the weight goes into the move's fourth byte.
    move.m_ucExtra = weight;
  }
  SortBySignedWeight(moves, count);
  return accepted;
}

std::uint8_t WeighAndSortWhiteMovesMatesFirst(TChessboard* board, TMove* moves, std::uint8_t count) {
  std::uint8_t accepted = 0;
  const bool whiteHasQueen = board->m_ucFigureCounts[FC_WHITE_QUEENS] != 0;
  for (int i = 0; i < count; ++i) {
    TMove& move = moves[i];
    const TFigureCode taken = board->m_ucSquares[move.m_ucTo];
    // Step 1: make the move in the child slot; a refused move is weighed as refused.
    TChessboard* child = MakeOnChildSlot(board, move);
    if (child == nullptr) {
      move.m_ucExtra = WEIGHT_REFUSED;
      continue;
    }
    ++accepted;
    // Step 2: a mate comes first.
    const std::int8_t checker = child->m_cBlackKingChecker;
    if (checker >= 0 && BlackHasLegalMove(child) == 0) {
      move.m_ucExtra = WEIGHT_MATE;
      continue;
    }
    // Step 3: then taking a rook while the White queen, if any, stays safe.
    if (taken == BLACK_ROOK && (!whiteHasQueen || IsWhiteQueenSafe(child))) {
      move.m_ucExtra = WEIGHT_WINS_ROOK;
      continue;
    }
    // Step 4: then a double check or a safe queen check; step 5 keeps what make-move left in byte 3.
    if (checker == CHECKER_DOUBLE ||
        (checker >= 0 && child->m_ucSquares[checker] == WHITE_QUEEN && IsWhiteQueenSafe(child)))
      move.m_ucExtra = WEIGHT_STRONG_CHECK;
  }
  SortBySignedWeight(moves, count);
  return accepted;
}
