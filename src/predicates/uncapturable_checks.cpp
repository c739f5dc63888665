#include "predicates/uncapturable_checks.h"

#include "board/attacker_lists.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/square_attacks.h"
#include "predicates/line_repetition.h"
#include "predicates/white_checking_moves.h"

namespace {

// Whether Black answers the check of the child board (made by `move`) by
// taking the man that moved.
bool IsCheckAnsweredByCapture(TChessboard* child, TMove move) {
  const int t = move.m_ucTo, tf = FileOf(t), tr = RankOf(t);
  const int checker = child->m_cBlackKingChecker;
  const int k = child->BlackKingSquare();
  const bool kingNext = KingDistance(k, t) == 1;
  if (checker < 0 || checker == t) {
    // Step 1.1: the king takes.
    if (kingNext && !IsSquareAttackedByWhite(child, tf, tr)) return true;
    // Step 1.2: another Black man takes.
    std::uint8_t square;
    if (FindUnpinnedBlackAttacker(child, tf, tr, &square)) return true;
    // Step 1.3: a pawn that has just made its double step is taken en passant.
    const TMove last = child->m_LastMove;
    if (child->m_ucSquares[t] == WHITE_PAWN && tr == 3 && last.m_ucFrom == t - 16 && last.m_ucTo == t) {
      if (tf > 0 && child->m_ucSquares[t - 1] == BLACK_PAWN && !DoesBlackMoveExposeKing(child, MakeMove(t - 1, t - 8)))
        return true;
      if (tf < 7 && child->m_ucSquares[t + 1] == BLACK_PAWN && !DoesBlackMoveExposeKing(child, MakeMove(t + 1, t - 8)))
        return true;
    }
    return false;
  }
  // Step 2: a discovered or double check; only the king can take the man.
  if (!kingNext) return false;
  const TFigureCode king = child->m_ucSquares[k];
  child->m_ucSquares[k] = EMPTY;
  const bool guarded = IsSquareAttackedByWhiteScanning(child, tf, tr);
  child->m_ucSquares[k] = king;
  return !guarded;
}

enum class TMen { One, All };

// The common loop of the group, White to move. Counts the candidates that
// are made, pass the repetition step when asked for, and are not answered
// by a capture; stops at the first when `firstOnly`, writes each to `out`
// when given.
int CountUncapturableChecks(TChessboard* board, TMen men, int square, bool repetition, bool firstOnly, TMove* out) {
  TMove moves[MAX_MOVES];
  const int n = men == TMen::One ? AppendWhiteFigureCheckingMoves(board, square, moves)
                                 : GenerateWhiteCheckingMoves(board, moves);
  int count = 0;
  for (int i = 0; i < n; ++i) {
    if (men == TMen::One && moves[i].m_ucFrom != square) continue;
    TChessboard* child = ChildSlotOf(board);
    *child = *board;
    child->m_pParent = board;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    if (repetition && RepeatsEarlierPosition(child)) continue;
    if (IsCheckAnsweredByCapture(child, move)) continue;
    if (out != nullptr) out[count] = move;
    ++count;
    if (firstOnly) break;
  }
  return count;
}

}  // namespace

bool CanFigureGiveUncapturableCheck(TChessboard* board, int square, int) {
  if (!board->IsWhiteToMove()) {
    TChessboard* pass = MakeBlackPassOnChildSlot(board);
    return pass != nullptr && HasSafeMoveForWhitePiece(pass, square);
  }
  return CountUncapturableChecks(board, TMen::One, square, true, true, nullptr) > 0;
}

std::uint8_t CountFigureUncapturableChecks(TChessboard* board, int square, int) {
  if (!board->IsWhiteToMove()) {
    TChessboard* pass = MakeBlackPassOnChildSlot(board);
    return pass != nullptr ? CountFigureUncapturableChecks(pass, square) : 0;
  }
  return static_cast<std::uint8_t>(CountUncapturableChecks(board, TMen::One, square, false, false, nullptr));
}

bool CanWhiteGiveUncapturableCheck(TChessboard* board, int, int) {
  if (!board->IsWhiteToMove()) {
    TChessboard* pass = MakeBlackPassOnChildSlot(board);
    return pass != nullptr && HasWhiteMoveGivingCheck(pass);
  }
  return CountUncapturableChecks(board, TMen::All, 0, true, true, nullptr) > 0;
}

std::uint8_t ListWhiteUncapturableChecks(TChessboard* board, TMove* out) {
  if (!board->IsWhiteToMove()) {
    TChessboard* pass = MakeBlackPassOnChildSlot(board);
    return pass != nullptr ? ListWhiteUncapturableChecks(pass, out) : 0;
  }
  return static_cast<std::uint8_t>(CountUncapturableChecks(board, TMen::All, 0, false, false, out));
}

bool HasSafeMoveForWhitePiece(TChessboard* board, int square, int) {
  if (!board->IsWhiteToMove()) {
    TChessboard* pass = MakeBlackPassOnChildSlot(board);
    return pass != nullptr && HasSafeMoveForWhitePiece(pass, square);
  }
  return CountUncapturableChecks(board, TMen::One, square, false, true, nullptr) > 0;
}

bool HasWhiteMoveGivingCheck(TChessboard* board, int, int) {
  if (!board->IsWhiteToMove()) {
    TChessboard* pass = MakeBlackPassOnChildSlot(board);
    return pass != nullptr && HasWhiteMoveGivingCheck(pass);
  }
  return CountUncapturableChecks(board, TMen::All, 0, false, true, nullptr) > 0;
}
