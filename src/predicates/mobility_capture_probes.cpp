/*
 * Answers yes/no questions about one square or one move. The two probes for a Black move copy the
 * board into its child slot, make the move there and question the child, so the given board keeps
 * its position while the child slot is overwritten. The capture probe works on the given board
 * itself, lifting a man for one attack test and setting it back. The king-zone probe only reads,
 * and tests a queen first as a rook and then as a bishop.
 */
#include "predicates/mobility_capture_probes.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/knight_tables.h"
#include "board/make_black_move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/check_sequences.h"
#include "predicates/heuristic_pattern_services.h"
#include "predicates/mate_threat_services.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_checking_moves.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

constexpr int MATE_BY_CHECKS_PLIES = 3;

// Holds no Black man (empty or White); off the board never.
bool IsFree(const TChessboard* board, int file, int rank) {
  return OnBoard(file, rank) && !IsBlack(board->m_ucSquares[SquareAt(file, rank)]);
}

bool IsInZone(int file, int rank, int kingFile, int kingRank) {
  const int d = std::max(Abs(file - kingFile), Abs(rank - kingRank));
  return d == 1;
}

// Walks from (file, rank) in steps of (fileStep, rankStep): a free square
// within one rank (rankWise) or one file of the king gives true; any man
// ends the walk.
bool WalkTowardKingLine(const TChessboard* board, int file, int rank, int fileStep, int rankStep, int kingFile,
                        int kingRank) {
  for (;;) {
    file += fileStep;
    rank += rankStep;
    if (!OnBoard(file, rank)) return false;
    // Only the coordinate that changes is tested, since the caller has made sure the other lies
    // within one of the king's. For a rook on (4, 0) and a king on (5, 7), ranks 1 to 5 must be
    // empty and rank 6 is near.
    const bool near = rankStep != 0 ? Abs(rank - kingRank) <= 1 : Abs(file - kingFile) <= 1;
    // This precedes the stop on an occupied square, so a White man on a near square still counts
    // as reachable, while a Black man there ends the walk.
    if (near && IsFree(board, file, rank)) return true;
    if (board->m_ucSquares[SquareAt(file, rank)] != EMPTY) return false;
  }
}

bool RookPartReachesZone(const TChessboard* board, int f, int r, int kf, int kr) {
  if (Abs(f - kf) <= 1) {
    if (Abs(r - kr) <= 1 && (r == kr || f == kf || IsFree(board, f, kr) || IsFree(board, kf, r))) return true;
    if (r != kr && WalkTowardKingLine(board, f, r, 0, Sign(kr - r), kf, kr)) return true;
  }
  if (Abs(r - kr) <= 1 && f != kf && WalkTowardKingLine(board, f, r, Sign(kf - f), 0, kf, kr)) return true;
  return false;
}

bool BishopPartReachesZone(const TChessboard* board, int f, int r, int kf, int kr) {
  if (f == kf) {
    // From (4, 4) with the king on (4, 6) the first diagonal steps, (3, 5) and (5, 5), touch the
    // king. From (4, 3) the diagonals meet rank 5 only on files 2 and 6, too far away.
    if (Abs(r - kr) > 2) return false;
    const int s = Sign(kr - r);
    return (f > 0 && IsFree(board, f - 1, r + s)) || (f < 7 && IsFree(board, f + 1, r + s));
  }
  if (r == kr) {
    if (Abs(f - kf) > 2) return false;
    const int s = Sign(kf - f);
    return (r > 0 && IsFree(board, f + s, r - 1)) || (r < 7 && IsFree(board, f + s, r + 1));
  }
  for (;;) {
    f += Sign(kf - f);
    r += Sign(kr - r);
    if (!OnBoard(f, r) || (f == kf && r == kr)) return false;
    if (IsInZone(f, r, kf, kr) && IsFree(board, f, r)) return true;
    if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  }
}

}  // namespace

bool CanWhiteManMoveAfterBlackMove(TChessboard* board, int square, TMove move) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr) return false;
  MakeBlackMove(child, move, true);
  // The Black move may have captured the man in question.
  if (!IsWhite(child->m_ucSquares[square])) return false;
  TMove moves[FIGURE_MOVES_CAPACITY];
  return GenerateMovesOfFigureOnSquare(child, square, 0, moves) != 0;
}

bool IsMateByChecksAfterBlackMove(TChessboard* board, TMove move) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr) return false;
  MakeBlackMove(child, move, true);
  return IsMateByUncapturableChecks(child, MATE_BY_CHECKS_PLIES);
}

bool HasSafeCheckingCapture(TChessboard* board, std::int8_t target) {
  TMove moves[MAX_MOVES];
  std::uint8_t n = GenerateWhiteCheckingMoves(board, moves);
  n = DropIllegalWhiteMoves(board, moves, n);
  const int whiteKing = board->WhiteKingSquare();
  const int blackKing = board->BlackKingSquare();
  for (int i = 0; i < n; ++i) {
    const TMove m = moves[i];
    const int to = m.m_ucTo;
    if (!IsBlack(board->m_ucSquares[to])) continue;
    if (m.m_ucFrom == whiteKing) {
      if (IsSquareAttackedByBlackOrKingVacating(board, FileOf(to), RankOf(to), whiteKing)) continue;
    } else {
      if (!PinRuleAllowsWhiteMove(board, m.m_ucFrom, to)) continue;
      const TFigureCode man = board->m_ucSquares[m.m_ucFrom];
      // The man is lifted so that a Black slider behind it is seen through the square it leaves;
      // it must be back before any exit from the loop body.
      board->m_ucSquares[m.m_ucFrom] = EMPTY;
      const bool attacked = IsSquareAttackedByBlackWithoutKing(board, FileOf(to), RankOf(to));
      board->m_ucSquares[m.m_ucFrom] = man;
      if (attacked) continue;
      if (KingDistance(to, blackKing) <= 1) {
        // With no second White man on the square the king takes back.
        TAttackerList list;
        // The mover is back on its square and is itself an entry here, so a count of 1 means that
        // nobody supports it.
        if (ListWhiteAttackersForExchange(board, FileOf(to), RankOf(to), list) <= 1) continue;
      }
    }
    if (target == -1 || to == target || DoesCaptureKeepSquareCovered(board, target, m)) return true;
  }
  return false;
}

bool CanFigureReachBlackKingZone(const TChessboard* board, int file, int rank) {
  const TFigureCode code = board->m_ucSquares[SquareAt(file, rank)];
  const int kf = board->m_cBlackKingFile;
  const int kr = board->m_cBlackKingRank;
  if (code == BLACK_KNIGHT) {
    const int df = Abs(file - kf);
    const int dr = Abs(rank - kr);
    // A knight changes one coordinate by 2 and the other by 1. From (3, 3) away the best it gets
    // is (1, 2), still outside the zone, but from (3, 2) it gets to (1, 1).
    if (std::max(df, dr) >= 4 || (df >= 3 && dr >= 3)) return false;
    const int s = SquareAt(file, rank);
    const int cls = KnightMoveClassBySquare[s];
    for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
      // No board-edge test follows, so the class tables must hold only offsets that stay on the
      // board for this square.
      const int t = s + KnightMoveOffsetsByClass[cls][i];
      if (!IsBlack(board->m_ucSquares[t]) && IsInZone(FileOf(t), RankOf(t), kf, kr)) return true;
    }
    return false;
  }
  if ((code & KIND_ROOK) != 0 && RookPartReachesZone(board, file, rank, kf, kr)) return true;
  if ((code & KIND_BISHOP) != 0 && BishopPartReachesZone(board, file, rank, kf, kr)) return true;
  return false;
}
