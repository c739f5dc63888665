/*
 * Picks the test by the recorded checker: the general capture test if it is the moved man,
 * otherwise a king-only one.
 */
#include "predicates/check_answer_by_capture.h"

#include "board/black_captures.h"
#include "board/square_attacks.h"

bool IsCheckAnswerableByCapture(TChessboard* child, TMove move) {
  const int q = move.m_ucTo;
  const int f = FileOf(q), r = RankOf(q);
  if (child->m_cBlackKingChecker == q) return CanBlackCaptureOnSquare(child, f, r);
  const int king = child->BlackKingSquare();
  if (KingDistance(king, q) != 1) return false;
  // A White slider whose line to q runs through the king's square is seen only while that square
  // is empty.
  child->m_ucSquares[king] = EMPTY;
  const bool guarded = IsSquareAttackedByWhiteScanning(child, f, r);
  child->m_ucSquares[king] = BLACK_KING;
  return !guarded;
}
