#include "search/predicate_services.h"

#include <initializer_list>

#include "board/figure_codes.h"
#include "board/heuristics_entry_calls.h"
#include "board/make_black_move.h"
#include "board/pins_and_exposure.h"
#include "predicates/side_move_lists.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"

namespace {

// The solvers that cover a mate in three on a board that may hold more
// plies: each is asked only within its own reach.
constexpr std::uint16_t MATE_IN_TWO_PLIES = 3;

bool CanBlackPawnMove(const TChessboard* board, int square) {
  // The capture-only pawn never pushes.
  if (board->m_ucSquares[square] == BLACK_PAWN && board->m_ucSquares[square - 8] == EMPTY &&
      PinRuleAllowsBlackMove(board, square, square - 8))
    return true;
  const int file = FileOf(square);
  for (const int side : {-1, 1}) {
    if (file + side < 0 || file + side > 7) continue;
    const int target = square - 8 + side;
    const TFigureCode taken = board->m_ucSquares[target];
    if (IsWhite(taken) && taken != WHITE_KING && PinRuleAllowsBlackMove(board, square, target)) return true;
  }
  return false;
}

// White to move after a Black reply: mate within three moves, as far as the
// plies left allow.
bool WhiteMatesWithinThree(TChessboard* board) {
  const std::uint16_t plies = board->m_usPliesLeft;
  if (plies == 0) return false;
  if (plies == 1) return IsWhiteMateInOne(board);
  if (plies <= MATE_IN_TWO_PLIES) return IsWhiteMateInTwo(board);
  TChessboard limited = *board;
  limited.m_usPliesLeft = MATE_IN_TWO_PLIES;
  return IsWhiteMateInTwo(&limited) || IsWhiteMateInThree(board);
}

}  // namespace

int CountOtherMobileBlackPawns(const TChessboard* board, int square) {
  if (board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0) return 0;
  int count = 0;
  // A Black pawn never stands on the first rank.
  for (int s = 8; s < 64; ++s)
    if (s != square && IsBlackPawnCode(board->m_ucSquares[s]) && CanBlackPawnMove(board, s)) ++count;
  return count;
}

int DropRepliesLosingToShortMate(TChessboard* board, TMove* replies, int count) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard* after = CopyIntoChildSlot(board);
    if (after == nullptr) break;
    TMove reply = replies[i];
    const std::uint8_t made = MakeBlackMove(after, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    // A reply after which the material cannot mate is Black's best: kept.
    if (made == MAKE_MOVE_MADE && WhiteMatesWithinThree(after)) continue;
    replies[kept++] = replies[i];
  }
  return kept;
}

bool FindShortMateOrMateAfterCapture(TChessboard* board, TMove reply, std::uint8_t* /*scratch*/,
                                     const std::uint8_t* tracked) {
  return WinsAfterBlackMove(board, reply, tracked);
}
