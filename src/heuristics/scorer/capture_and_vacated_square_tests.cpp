/*
 * Answers what-if questions about captures and reachable squares by changing the board for a
 * moment and asking the attack, pin and move services. Some tests blank only the square's byte,
 * while others lift and put back the man through the board functions; either way the man returns
 * before the answer is given. The reach test collects moves for each Black man and stops at the
 * first that lands safely, and TestWithManRemoved runs that same test with one man shifted.
 * Questions that need a Black pass use the child slot.
 */
#include "heuristics/scorer/capture_and_vacated_square_tests.h"

#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/evasions.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/attacker_xray_lists.h"
#include "predicates/check_answer_by_capture.h"
#include "predicates/move_evaluator_tests.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_reach_services.h"
#include "predicates/white_checking_moves.h"

namespace {

// The lister is a template argument, so both public forms share one save, blank and restore
// sequence. The rank is fixed at 7, the last rank for White pawns.
template <std::uint8_t (*List)(const TChessboard*, int, int, TAttackerList&)>
std::uint8_t ListVacating(TChessboard* board, int file, TAttackerList& list, int square) {
  const TFigureCode saved = board->m_ucSquares[square];
  board->m_ucSquares[square] = EMPTY;
  const std::uint8_t n = List(board, file, 7, list);
  board->m_ucSquares[square] = saved;
  return n;
}

// The Black moves of the man on the square that the reach test looks at.
int ReachMoves(TChessboard* board, int square, int target, TMove* out) {
  const TFigureCode man = board->m_ucSquares[square];
  if (square == target) {
    // A piece that steps off the target attacks it from its new square, because its moves run both
    // ways. A pawn's do not, so it has nothing to offer.
    if (man == BLACK_PAWN) return 0;
    const std::uint8_t n = GenerateBlackFigureMoves(board, square, out);
    return DropIllegalBlackMoves(board, out, n);
  }
  const bool unpinned = man == BLACK_KING || (man == BLACK_PAWN && IsBlackPawnAskedWithoutPinTest(board, square));
  // A man frozen by a pin offers no moves. The king cannot be pinned, and the pawns named by the
  // predicate go on without this test.
  if (!unpinned && IsBlackFigureFrozenByPin(board, FileOf(square), RankOf(square))) return 0;
  return CanManReachSquare(board, square, target, out, FIGURE_MOVES_CAPACITY);
}

// The man that made the move stands safe on its new square: no White man
// but the king can take there, and the king only where Black guards it.
bool LandsSafely(TChessboard* board, TMove move) {
  const int f = move.m_ucFrom, e = move.m_ucTo;
  const TFigureCode man = board->m_ucSquares[f];
  // The man is lifted so that lines opened by its leaving count for White. It is not set down on
  // the landing square: the tests ask about that square as it stands.
  LiftFigureFromSquare(board, f);
  std::uint8_t taker = 0;
  const bool takeable = FindUnpinnedWhiteAttacker(board, FileOf(e), RankOf(e), &taker);
  PutFigure(board, f, man);
  if (takeable) return false;
  if (KingDistance(e, board->WhiteKingSquare()) != 1) return true;
  // The from-square is blanked again, or the man would count as the guard of its own landing
  // square. Only the byte is needed for this attack scan.
  board->m_ucSquares[f] = EMPTY;
  const bool guarded = IsSquareAttackedByBlack(board, FileOf(e), RankOf(e));
  board->m_ucSquares[f] = man;
  return guarded;
}

}  // namespace

std::uint8_t ListBlackAttackersVacating(TChessboard* board, int file, TAttackerList& list, int square) {
  return ListVacating<ListUnpinnedBlackAttackers>(board, file, list, square);
}

std::uint8_t ListBlackAttackersWithXRaysVacating(TChessboard* board, int file, TAttackerList& list, int square) {
  return ListVacating<ListBlackAttackersWithXRays>(board, file, list, square);
}

bool CanBlackTakeOnSquare(TChessboard* board, int square) {
  // The missing square is ruled out first, since 255 has no file or rank on the board to ask
  // about.
  if (square == NO_SQUARE || !CanBlackCaptureOnSquare(board, FileOf(square), RankOf(square))) return false;
  if (CanFigureCheckUncapturably(board, square)) return false;
  return !CanPieceCaptureBlackPiece(board, square);
}

bool CanFigureCheckUncapturably(TChessboard* board, int square) {
  if (!board->IsWhiteToMove()) {
    // In check Black has no pass, and the same position must not be asked again.
    TChessboard* pass = MakeBlackPassOnChildSlot(board);
    return pass != nullptr && CanFigureGiveCheck(pass, square);
  }
  // White to move has plies left, so every candidate has its child slot.
  return AnyWhiteFigureCheck(board, square,
                             [](TChessboard* child, TMove move) { return !IsCheckAnswerableByCapture(child, move); });
}

bool TestWithManRemoved(TChessboard* board, int target, int from, int to) {
  // With equal squares the shift below would lift the man as the occupant and then read an empty
  // from-square, so the board is asked as it stands.
  if (from == to) return CanBlackManReachSquareSafely(board, FileOf(target), RankOf(target));
  const TFigureCode saved = board->m_ucSquares[to];
  // The occupant must go before the other man is put down, so that the square is free for him.
  if (saved != EMPTY) LiftFigureFromSquare(board, to);
  const TFigureCode man = board->m_ucSquares[from];
  LiftFigureFromSquare(board, from);
  PutFigure(board, to, man);
  const bool reached = CanBlackManReachSquareSafely(board, FileOf(target), RankOf(target));
  // The steps are undone in reverse: the shifted man leaves `to` before its former occupant
  // returns.
  LiftFigureFromSquare(board, to);
  PutFigure(board, from, man);
  if (saved != EMPTY) PutFigure(board, to, saved);
  return reached;
}

bool CanBlackManReachSquareSafely(TChessboard* board, int file, int rank) {
  const int target = SquareAt(file, rank);
  for (const int i : board_geometry::kAllSquares) {
    if (!IsBlack(board->m_ucSquares[i])) continue;
    TMove moves[FIGURE_MOVES_CAPACITY];
    const int n = ReachMoves(board, i, target, moves);
    for (int j = 0; j < n; ++j)
      if (LandsSafely(board, moves[j])) return true;
  }
  return false;
}
