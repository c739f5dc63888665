/*
 * Finds White pawn steps from the sixth rank to the seventh that threaten to promote with check,
 * and appends them to a move list. The generator collects up to three target squares for a pawn,
 * one test judges the step itself, and a second judges the promotion squares beyond it. The tests
 * edit the caller's board in place and undo each edit before they return.
 */
#include "predicates/sixth_rank_pawn_moves.h"

#include <initializer_list>

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/pins_and_exposure.h"

namespace {

constexpr int SIXTH_RANK_FIRST = A6;
constexpr int SIXTH_RANK_LAST = H6;

bool HoldsPlainMove(const TMove* list, int count, int from, int to) {
  for (int i = 0; i < count; ++i)
    if (list[i].m_ucFrom == from && list[i].m_ucTo == to && list[i].PromotionKind() == 0) return true;
  return false;
}

// With the men on the squares taken off (counts kept up), a White man guards
// the square; the men are put back.
bool IsGuardedWithout(TChessboard* board, int square, int lifted1, int lifted2) {
  const TFigureCode code1 = board->m_ucSquares[lifted1];
  const TFigureCode code2 = lifted2 >= 0 ? board->m_ucSquares[lifted2] : EMPTY;
  // Lifting opens the lines through these squares, so a rook on e1 behind a pawn on e6 can count
  // as a guard of e7. The codes are read beforehand because they are needed to put the men back.
  LiftFigureFromSquare(board, lifted1);
  if (lifted2 >= 0) LiftFigureFromSquare(board, lifted2);
  std::uint8_t defender;
  const bool guarded = FindWhiteDefenderOfSquare(board, FileOf(square), RankOf(square), &defender);
  if (lifted2 >= 0) PutFigure(board, lifted2, code2);
  PutFigure(board, lifted1, code1);
  return guarded;
}

// A promotion from d onto e: e sees the Black king along an open line, no
// Black man takes there, and next to the king White guards it.
bool IsPromotionSquareGood(TChessboard* board, int from, int d, bool capture, int e) {
  const int king = board->BlackKingSquare();
  const TFigureCode fromCode = board->m_ucSquares[from];
  const TFigureCode dCode = board->m_ucSquares[d];
  // When it promotes, the pawn has left both from and d, and a man taken on d is gone, so none of
  // them may block a line. For e6-e7-e8 with the king on h8, f8 and g8 must be empty.
  board->m_ucSquares[from] = EMPTY;
  if (capture) board->m_ucSquares[d] = EMPTY;
  std::uint8_t attacker;
  const bool good =
      board_geometry::IsWalkClear(board, e, king) && !FindUnpinnedBlackAttacker(board, FileOf(e), RankOf(e), &attacker);
  // Both squares are restored before the guard test, which reads the men from the board and lifts
  // them itself.
  board->m_ucSquares[d] = dCode;
  board->m_ucSquares[from] = fromCode;
  if (!good) return false;
  return KingDistance(king, e) > 1 || IsGuardedWithout(board, e, from, capture ? d : -1);
}

bool IsAdvanceGood(TChessboard* board, int from, int d) {
  if (!PinRuleAllowsWhiteMove(board, from, d)) return false;
  const bool capture = board->m_ucSquares[d] != EMPTY;
  {
    const TFigureCode code = board->m_ucSquares[from];
    // With the pawn off its old square, a Black rook behind it on the file is seen to attack d.
    board->m_ucSquares[from] = EMPTY;
    std::uint8_t attacker;
    const bool taken = FindUnpinnedBlackAttacker(board, FileOf(d), RankOf(d), &attacker);
    board->m_ucSquares[from] = code;
    if (taken) return false;
  }
  // The king can take only from a neighbouring square, and a White guard forbids it.
  if (KingDistance(board->BlackKingSquare(), d) <= 1 && !IsGuardedWithout(board, d, from, -1)) return false;
  const int df = FileOf(d);
  const int ahead = d + 8;
  if (board->m_ucSquares[ahead] == EMPTY && IsPromotionSquareGood(board, from, d, capture, ahead)) return true;
  for (const int side : {-1, 1}) {
    if (df + side < 0 || df + side > 7) continue;
    const int e = ahead + side;
    const TFigureCode code = board->m_ucSquares[e];
    if (IsBlack(code) && code != BLACK_KING && IsPromotionSquareGood(board, from, d, capture, e)) return true;
  }
  return false;
}

}  // namespace

std::uint8_t GenerateWhitePawnMoves(TChessboard* board, std::uint8_t count, TMove* list) {
  // Duplicates are sought only among the entries present on entry; the new moves cannot repeat one
  // another, since each pair of pawn and target comes up once.
  const int onEntry = count;
  const std::int8_t checker = board->m_cWhiteKingChecker;
  for (int i = SIXTH_RANK_FIRST; i <= SIXTH_RANK_LAST; ++i) {
    if (board->m_ucSquares[i] != WHITE_PAWN) continue;
    const int f = FileOf(i);
    int targets[3];
    int n = 0;
    // A push never takes the checker, so in check it is left out even where it would block the
    // line.
    if (board->m_ucSquares[i + 8] == EMPTY && checker == CHECKER_NONE) targets[n++] = i + 8;
    for (const int side : {-1, 1}) {
      if (f + side < 0 || f + side > 7) continue;
      const int d = i + 8 + side;
      const TFigureCode code = board->m_ucSquares[d];
      if (!IsBlack(code)) continue;
      if (checker != CHECKER_NONE && checker != d) continue;
      targets[n++] = d;
    }
    for (int k = 0; k < n; ++k) {
      if (count >= MAX_MOVES || HoldsPlainMove(list, onEntry, i, targets[k])) continue;
      if (IsAdvanceGood(board, i, targets[k])) list[count++] = MakeMove(i, targets[k]);
    }
  }
  return count;
}
