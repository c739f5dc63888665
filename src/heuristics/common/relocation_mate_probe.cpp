/*
 * Asks short mate probes about a position in which a man has been shifted by hand, or in which
 * Black has passed. The relocation edits the caller's board in place, rebuilds its derived data,
 * picks a probe by side to move and by whether the shifted man checks White, then copies the saved
 * board back.
 */
#include "heuristics/common/relocation_mate_probe.h"

#include "board/board_summary.h"
#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/search_hooks.h"
#include "board/square_attacks.h"
#include "predicates/capture_safety.h"
#include "predicates/white_checking_moves.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"

namespace {

constexpr int kTwoMovePlies = 3;

bool IsWhiteMateInOne(TChessboard* board) { return ShortMateHooks(board).IsWhiteMateInOne(board); }

// A mate within two moves, the probe held to three plies when more remain.
bool IsWhiteMateWithinTwo(TChessboard* board) {
  if (board->m_usPliesLeft <= 1) return IsWhiteMateInOne(board);
  if (board->m_usPliesLeft <= kTwoMovePlies) return IsWhiteMateInTwo(board);
  // The ply cap is set on a copy, so the caller's count stays as it was.
  TChessboard copy = *board;
  copy.m_usPliesLeft = kTwoMovePlies;
  return IsWhiteMateInTwo(&copy);
}

}  // namespace

TChessboard* MakeBlackPassKeepingWhiteCheck(TChessboard* board) {
  TChessboard* pass = MakeBlackPassOnChildSlot(board);
  if (pass != nullptr) pass->m_cWhiteKingChecker = board->m_cWhiteKingChecker;
  return pass;
}

bool DoesWhiteMateAfterBlackPass(TChessboard* board) {
  if (board->m_cBlackKingChecker != CHECKER_NONE) return false;
  TChessboard* pass = MakeBlackPassKeepingWhiteCheck(board);
  return pass != nullptr && IsWhiteMateWithinTwo(pass);
}

bool CanMateAfterPieceRelocation(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  const TChessboard saved = *board;
  const int from = SquareAt(fromFile, fromRank), to = SquareAt(toFile, toRank);
  bool mate = false;
  bool usable = true;
  // A king on the target square cannot be taken off; nothing has been changed yet, so no restore
  // is needed.
  if (from != to && KindOf(board->m_ucSquares[to]) == KIND_KING) return false;
  if (from != to) {
    board->m_ucSquares[to] = board->m_ucSquares[from];
    board->m_ucSquares[from] = EMPTY;
    // The squares were written directly, so the summary, and after it the heuristics key, must be
    // rebuilt before a probe reads them.
    usable = RecomputeChessboardSummary(board, true) && board->m_cBlackKingChecker == CHECKER_NONE;
    if (usable) board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  }
  // White to move with the Black king in check is no position to probe.
  if (board->IsWhiteToMove() && IsSquareAttackedByWhite(board, board->m_cBlackKingFile, board->m_cBlackKingRank))
    usable = false;
  if (usable) {
    const bool checkedByMan = board->m_cWhiteKingChecker == to;
    // White must first deal with the checking man, and can do so by taking it, so the probe allows
    // three moves instead of two.
    if (checkedByMan && CanWhiteCaptureOnSquare(board, toFile, toRank)) {
      if (board->IsWhiteToMove()) {
        mate = IsWhiteMateInThree(board);
      } else if (TChessboard* pass = MakeBlackPassKeepingWhiteCheck(board)) {
        mate = IsWhiteMateInThree(pass);
      }
    } else if (!board->IsWhiteToMove()) {
      mate = DoesWhiteMateAfterBlackPass(board);
    } else {
      mate = IsWhiteMateWithinTwo(board);
    }
  }
  *board = saved;
  return mate;
}
