/*
 * Measures what White can still do by check or capture after a Black reply. The two check counts,
 * one over the stored list and one over generated moves, share a test that plays each move on the
 * child slot and looks for a Black capture of the checking man. With Black to move, both pass for
 * Black first and then ask again. The capture value plays nothing and judges legality from pins
 * and attacked squares.
 */
#include "heuristics/scorer/stored_white_move_evaluations.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/square_attacks.h"
#include "predicates/check_answer_by_capture.h"
#include "predicates/check_geometry.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_check_availability.h"
#include "predicates/white_checking_moves.h"

namespace {

using board_geometry::LineFromTo;

// The king moves of the lists are judged before they are made: a step
// counts only when it uncovers a check.
bool PassesKingStepTest(const TChessboard* board, TMove move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  // Castling moves the king two files, so it passes here and is judged by the check it gives.
  if (board->m_ucSquares[from] != WHITE_KING || KingDistance(from, to) != 1) return true;
  return IsKingStepUncoveringCheck(board, from, to);
}

// The move, made on the child slot, checks so that Black cannot take the
// checking man.
bool IsUncapturableCheck(TChessboard* board, TMove move) {
  // The cheap geometric test comes first and saves copying the board for king steps that cannot
  // check.
  if (!PassesKingStepTest(board, move)) return false;
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr) return false;
  TMove made = move;
  if (MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED || child->m_cBlackKingChecker == CHECKER_NONE) return false;
  return !IsCheckAnswerableByCapture(child, move);
}

std::uint8_t KeepUncapturableChecks(TChessboard* board, const TChessboard* owner, TMove* out) {
  if (!board->IsWhiteToMove()) {
    // In check Black has no pass, and the same position must not be asked again.
    TChessboard* pass = MakeBlackPassOnChildSlot(board);
    // The owner stays the board first asked about, because the list was published for that one and
    // not for the pass board.
    return pass == nullptr ? 0 : KeepUncapturableChecks(pass, owner, out);
  }
  int count = 0;
  const TMove* list = StoredWhiteMovesOf(StateOf(board).m_HeuristicLine, owner, &count);
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const TMove move = list[i];
    // The move was copied out and kept never exceeds i, so writing into the published list itself
    // overwrites no entry still to be read.
    if (IsUncapturableCheck(board, move)) out[kept++] = move;
  }
  return static_cast<std::uint8_t>(kept);
}

bool IsLegalCapture(TChessboard* board, TMove move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  if (board->m_ucSquares[from] != WHITE_KING) return PinRuleAllowsWhiteMove(board, from, to);
  // The king is lifted so that it does not hide squares behind it: with a Black rook on a1 and the
  // king on e1, f1 must count as attacked. It goes back before returning.
  board->m_ucSquares[from] = EMPTY;
  const bool attacked = IsSquareAttackedByBlack(board, FileOf(to), RankOf(to));
  board->m_ucSquares[from] = WHITE_KING;
  return !attacked;
}

}  // namespace

bool IsKingStepUncoveringCheck(const TChessboard* board, int from, int to) {
  if (!DoesFigureCheckBlackKingOnLine(board, from)) return false;
  const int toward = LineFromTo(from, board->BlackKingSquare()).step;
  // With the king on 28 and the Black king on 60 the step is 8, so moves to 36 or 20 stay on the
  // line and uncover nothing.
  return to != from + toward && to != from - toward;
}

std::uint8_t EvaluateStoredWhiteMoves(TChessboard* board, TMove* out) {
  return KeepUncapturableChecks(board, board, out);
}

std::uint8_t GetBestStoredWhiteCaptureValue(TChessboard* board, bool promotingPawn) {
  int count = 0;
  const TMove* list = StoredWhiteMovesOf(StateOf(board).m_HeuristicLine, board, &count);
  const std::uint8_t* c = board->m_ucFigureCounts;
  const bool noHeavy = c[FC_WHITE_ROOKS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_QUEENS] + c[FC_WHITE_QUEENS] == 0;
  int best = 0;
  for (int i = 0; i < count; ++i) {
    const TFigureCode taken = board->m_ucSquares[list[i].m_ucTo];
    // Entries that land on an empty square take nothing here and are skipped.
    if (!IsBlack(taken) || !IsLegalCapture(board, list[i])) continue;
    int v = FigureRankByType[KindOf(taken)];
    if (v == 2 && noHeavy && !promotingPawn) v = 3;
    best = std::max(best, v);
  }
  return static_cast<std::uint8_t>(best);
}

std::uint8_t EvaluateGeneratedWhiteMoves(TChessboard* board) {
  if (!board->IsWhiteToMove()) {
    TChessboard* pass = MakeBlackPassOnChildSlot(board);
    return pass == nullptr ? 0 : EvaluateGeneratedWhiteMoves(pass);
  }
  TMove moves[MAX_MOVES];
  const int n = GenerateWhiteCheckingMoves(board, moves);
  int count = 0;
  for (int i = 0; i < n; ++i)
    if (IsUncapturableCheck(board, moves[i])) ++count;
  return static_cast<std::uint8_t>(count);
}
