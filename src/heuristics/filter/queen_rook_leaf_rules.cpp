#include "heuristics/filter/queen_rook_leaf_rules.h"

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/square_attacks.h"
#include "board/square_scans.h"
#include "heuristics/common/black_forced_reply_tests.h"
#include "heuristics/filter/queen_rook_mate_search.h"
#include "predicates/capture_safety.h"
#include "predicates/mate_threat_services.h"
#include "predicates/safe_white_captures.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "search/short_mate_probes.h"

namespace {

constexpr std::uint16_t MATE_IN_TWO_PLIES = 3;
constexpr int LAST_TARGET_SQUARE = 39;  // a pawn reaches the fifth rank at best
constexpr int DOUBLE_STEP_TARGET_RANK = 3;
constexpr int BLACK_PAWN_START_RANK = 6;

// Black's legal replies: evasions in check, else every man's moves and the
// pass of one-colour play.
std::uint8_t ListLegalBlackReplies(TChessboard* board, TMove* out) {
  const std::uint8_t n = ListBlackRepliesOfSide(board, out);
  return DropIllegalBlackMoves(board, out, n);
}

int CountedWhiteQueenSquare(const TChessboard* board) {
  if (board->m_bWhiteListsValid && board->m_ucFigureCounts[FC_WHITE_QUEENS] > 0) return board->m_ucWhiteQueen;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_QUEEN) return s;
  return -1;
}

// Black to move: Black cannot take the White queen.
bool IsWhiteQueenSafe(TChessboard* board) {
  const int queen = CountedWhiteQueenSquare(board);
  return queen < 0 || !CanBlackCaptureOnSquare(board, FileOf(queen), RankOf(queen));
}

bool CanWhiteReach(TChessboard* board, int square) {
  TAttackerList reach;
  return CanWhiteReachSquare(board, FileOf(square), RankOf(square), reach);
}

using board_geometry::IsCorner;

// Black to move, in check by one man: Black can take it.
bool CanBlackTakeChecker(TChessboard* board) {
  const int checker = board->m_cBlackKingChecker;
  if (checker < 0 || checker == CHECKER_DOUBLE) return false;
  return CanBlackCaptureOnSquare(board, FileOf(checker), RankOf(checker));
}

bool HasWhiteMateInOne(TChessboard* board) {
  return board->m_usPliesLeft > 0 && ShortMateHooks(board).IsWhiteMateInOne(board);
}

// White to move after a Black move: a mate in one, or with more plies a
// mate in two by checks (on a copy capped at three plies).
bool HasShortMateByChecks(TChessboard* before, TChessboard* after) {
  if (HasWhiteMateInOne(after)) return true;
  if (after->m_usPliesLeft < MATE_IN_TWO_PLIES) return false;
  if (after->m_usPliesLeft == MATE_IN_TWO_PLIES) return IsWhiteMateInTwoByCheck(after);
  TChessboard* copy = ChildSlotOf(after);
  *copy = *after;
  copy->m_usPliesLeft = MATE_IN_TWO_PLIES;
  copy->m_pParent = before;
  return IsWhiteMateInTwoByCheck(copy);
}

}  // namespace

bool CanWhiteTakeManWhateverBlackPlays(TChessboard* board, int square) {
  TMove replies[MAX_MOVES];
  if (ListLegalBlackReplies(board, replies) == 0) return board->m_cBlackKingChecker != CHECKER_NONE;
  return EveryLegalBlackReplyPasses(board, [square](TChessboard* child, TMove reply, TFigureCode) {
    const int at = !reply.IsNull() && reply.m_ucFrom == square ? reply.m_ucTo : square;
    return CanWhiteCaptureOnSquare(child, FileOf(at), RankOf(at));
  });
}

bool IsQueenRookPositionWon(TChessboard* board) {
  // Step 1: no Black rook: the queen safe (a second one needs no test) and no
  // pawn about to promote.
  const int whiteQueens = board->m_ucFigureCounts[FC_WHITE_QUEENS];
  if (board->m_ucFigureCounts[FC_BLACK_ROOKS] == 0 && (whiteQueens > 1 || IsWhiteQueenSafe(board)) &&
      CountBlackPawnsAboutToPromote(board) == 0)
    return true;
  // Step 2: from here on only checks win.
  if (board->m_cBlackKingChecker == CHECKER_NONE) return false;
  // Step 3: mate.
  TMove replies[MAX_MOVES];
  if (ListLegalBlackReplies(board, replies) == 0) return true;
  // Step 4: a cornered king whose replies are all met, or a king without
  // flights that can only give up its heavy man.
  const int king = board->BlackKingSquare();
  if (BlackKingHasFlightSquare(board, board->m_cBlackKingFile, board->m_cBlackKingRank)) {
    if (IsCorner(king) && KingDistance(king, board->WhiteKingSquare()) == 2 &&
        AllBlackRepliesLoseKingOrHeavyPiece(board))
      return true;
  } else if (!CanBlackTakeChecker(board) && AllBlackMovesHangHeavyPiece(board)) {
    return true;
  }
  // Step 5: a single checker Black can take.
  if (board->m_cBlackKingChecker != CHECKER_DOUBLE && CanBlackTakeChecker(board)) return false;
  // Step 6: the first Black rook, when White attacks it, won whatever Black plays.
  const int rook = FirstSquareHolding(board, BLACK_ROOK);
  if (rook == NO_SQUARE || !IsSquareAttackedByWhite(board, FileOf(rook), RankOf(rook))) return false;
  return CanWhiteTakeManWhateverBlackPlays(board, rook);
}

bool DoesTargetMoveLeaveNoEscape(TChessboard* board) {
  const std::int8_t target = QueenRookTargetSquare(board);
  if (target < 0 || board->m_LastMove.m_ucTo != target || board->m_cBlackKingChecker != CHECKER_NONE) return false;
  return EveryLegalBlackReplyPasses(board, [board, target](TChessboard* child, TMove reply, TFigureCode mover) {
    if (IsBlackPawnCode(mover)) {
      if (reply.m_ucTo == target) return false;
      if (RankOf(reply.m_ucTo) != 0) return true;
      return CanWhiteReach(child, reply.m_ucTo);
    }
    if (HasShortMateByChecks(board, child)) return true;
    if (child->m_ucFigureCounts[FC_BLACK_ROOKS] != 1 || child->m_ucFigureCounts[FC_BLACK_QUEENS] != 0) return false;
    return CanWhiteReach(child, FirstSquareHolding(child, BLACK_ROOK));
  });
}

bool IsQueenRookPawnPositionWon(TChessboard* board) {
  const std::int8_t target = QueenRookTargetSquare(board);
  if (board->m_cBlackKingChecker != CHECKER_NONE || board->m_ucFigureCounts[FC_WHITE_QUEENS] != 1 ||
      board->m_ucFigureCounts[FC_BLACK_ROOKS] != 1 ||
      KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()) != 2 || !board->m_bWhiteListsValid ||
      target < 0 || CanBlackGiveCheck(board))
    return false;
  if (!IsWhiteQueenSafe(board)) return false;
  return CanBlackPawnReachSquare(board, target) && !TestMateInOneAfterBlackPass(board);
}

bool CanBlackPawnReachSquare(const TChessboard* board, int square) {
  if (square > LAST_TARGET_SQUARE) return false;
  const int file = FileOf(square), rank = RankOf(square);
  for (const int df : {-1, 1}) {
    const int f = file + df;
    if (f < 0 || f > 7) continue;
    // A step onto (f, rank + 1), then the capture.
    const int pawn = SquareAt(f, rank + 2);
    const int step = SquareAt(f, rank + 1);
    if (board->m_ucSquares[pawn] == BLACK_PAWN && board->m_ucSquares[step] == EMPTY &&
        PinRuleAllowsBlackMove(board, pawn, step))
      return true;
    // The double step onto the fifth rank, then the capture onto the fourth.
    if (rank == DOUBLE_STEP_TARGET_RANK) {
      const int start = SquareAt(f, BLACK_PAWN_START_RANK);
      const int over = SquareAt(f, BLACK_PAWN_START_RANK - 1);
      const int land = SquareAt(f, BLACK_PAWN_START_RANK - 2);
      if (board->m_ucSquares[start] == BLACK_PAWN && board->m_ucSquares[over] == EMPTY &&
          board->m_ucSquares[land] == EMPTY && PinRuleAllowsBlackMove(board, start, land))
        return true;
    }
  }
  return false;
}
