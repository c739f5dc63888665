/*
 * Finds out whether one White move can give a square a new guard. CanWhiteMoveToSquare tries four
 * tests in turn and stops at the first that succeeds; the three helpers here cover the moves in
 * which the king takes part. The castling test takes the king off the squares array for a moment,
 * so the board must be writable.
 */
#include "heuristics/common/can_white_move_to_square.h"

#include "board/board_geometry.h"
#include "board/line_rights.h"
#include "board/square_attacks.h"
#include "heuristics/common/last_move_line_tests.h"

namespace {

using board_geometry::FirstManOnRay;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

constexpr int kE1 = 4;

bool IsWhiteCode(TFigureCode c) { return (c & 0x40) != 0; }

// A king two squares away steps onto a free, unattacked square next to both.
bool KingStepsBeside(TChessboard* board, int t) {
  const int k = board->WhiteKingSquare();
  // A king already next to the square fails here: only a step that newly brings it adjacent
  // counts.
  if (KingDistance(k, t) != 2) return false;
  for (const int s : board_geometry::kAllSquares) {
    if (KingDistance(s, k) != 1 || KingDistance(s, t) != 1 || IsWhiteCode(board->m_ucSquares[s])) continue;
    if (!IsSquareAttackedByBlack(board, FileOf(s), RankOf(s))) return true;
  }
  return false;
}

// Castling from e1 brings the rook onto f1 or d1, which then sees the square.
bool CastlingGuards(TChessboard* board, int t) {
  const TFigureCode* sq = board->m_ucSquares;
  if (board->WhiteKingSquare() != kE1 || board->m_cWhiteKingChecker >= 0) return false;
  struct TSide {
    int rook, rookTo, kingTo, file;
  };
  static constexpr TSide kSides[2] = {{7, 5, 6, 5}, {0, 3, 2, 3}};
  for (const TSide& side : kSides) {
    if (RankOf(t) != 0 && FileOf(t) != side.file) continue;
    if (sq[side.rook] != WHITE_ROOK || !AreCastlingMenUnmoved(board, kE1, side.rook)) continue;
    if (!IsWalkClear(board, kE1, side.rook)) continue;
    // The king crosses the square where the rook lands, so that square and the king's goal must
    // both be free of Black attacks.
    if (IsSquareAttackedByBlack(board, FileOf(side.rookTo), 0) ||
        IsSquareAttackedByBlack(board, FileOf(side.kingTo), 0))
      continue;
    TFigureCode* mutableSquares = board->m_ucSquares;
    // After castling the king no longer stands on e1, so it must not block the rook: the way from
    // f1 to c1 runs over e1. It is put back before either exit.
    mutableSquares[kE1] = EMPTY;
    const bool sees = t == side.rookTo ||
                      ((FileOf(t) == FileOf(side.rookTo) || RankOf(t) == 0) && IsWalkClear(board, side.rookTo, t));
    mutableSquares[kE1] = WHITE_KING;
    if (sees) return true;
  }
  return false;
}

// The king stands between the square and a White line piece behind it, and
// has a step off that line that Black does not attack.
bool KingUncoversGuard(TChessboard* board, int t) {
  const int k = board->WhiteKingSquare();
  if (!board_geometry::AreAligned(k, t) || k == t || !IsWalkClear(board, k, t)) return false;
  // The step (fs, rs) leads away from the target: with the target on e5 and the king on e3 it is
  // (0, -1), and a rook on e1 is the first man found.
  const int fs = Sign(FileOf(k) - FileOf(t)), rs = Sign(RankOf(k) - RankOf(t));
  const int behind = FirstManOnRay(board, FileOf(k), RankOf(k), fs, rs);
  if (behind < 0) return false;
  const TFigureCode mask = fs != 0 && rs != 0 ? WHITE_BISHOP_OR_QUEEN : WHITE_ROOK_OR_QUEEN;
  if ((board->m_ucSquares[behind] & mask) != mask) return false;
  for (const int s : board_geometry::kAllSquares) {
    if (KingDistance(s, k) != 1 || IsWhiteCode(board->m_ucSquares[s])) continue;
    const int df = Sign(FileOf(s) - FileOf(k)), dr = Sign(RankOf(s) - RankOf(k));
    // A step along the line, either way, would leave the king between the line piece and the
    // square.
    if ((df == fs && dr == rs) || (df == -fs && dr == -rs)) continue;
    if (!IsSquareAttackedByBlackOrKingVacating(board, FileOf(s), RankOf(s), k)) return true;
  }
  return false;
}

}  // namespace

bool CanWhiteMoveToSquare(TChessboard* board, int file, int rank) {
  const int t = SquareAt(file, rank);
  return CanWhiteAddDefenderWithoutKing(board, file, rank) || KingStepsBeside(board, t) || CastlingGuards(board, t) ||
         KingUncoversGuard(board, t);
}
