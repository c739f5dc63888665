#pragma once
// Small tests of recapture, mobility by the pin rule, blocked men and square
// geometry that the heuristic choice and the board predicates share. Each
// leaves the board as it found it; men lifted for a test are put back.

#include <cstdint>

#include "board/attacker_lists.h"
#include "board/chessboard.h"
#include "board/move.h"
#include "board/short_square_list.h"

// With the White man on whiteSquare and the Black man on blackSquare lifted
// (White not taken as in check): true when White could then retake on the
// to-square (king, unpinned man, or en passant). Both are put back.
bool CanWhiteRecaptureOnSquare(TChessboard* board, int toFile, int toRank, int whiteSquare, int blackSquare);

// The White knight on the square has a jump onto a square without a White
// man and is not pinned to the White king; checks are not looked at.
bool CanWhiteKnightMove(const TChessboard* board, int file, int rank);

// Writes into out (cleared first) the squares next to both a and b, two
// king steps apart: the middle square first when they share no line, else
// the squares across the line between them in file or rank order. Other
// distances give none.
void GetCommonNeighbourSquares(int a, int b, TShortSquareList* out);

// Over the Black pawns 0x82 on rank index 1: the largest gain of a promotion
// by push or capture; 0 when none can promote. Callers read only zero or not.
std::uint8_t CountBlackPawnsAboutToPromote(const TChessboard* board);

// True when every neighbour of the square on the board holds a Black man
// (the Black king counts only when kingAllowed).
inline bool IsSquareSurroundedByBlackMen(const TChessboard* board, int file, int rank, bool kingAllowed) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if ((df == 0 && dr == 0) || !OnBoard(file + df, rank + dr)) continue;
      const TFigureCode code = board->m_ucSquares[SquareAt(file + df, rank + dr)];
      if (!IsBlack(code) || (code == BLACK_KING && !kingAllowed)) return false;
    }
  return true;
}

// For the Black bishop, rook, queen or knight on the square: true when a
// Black man next to it along its lines (only where the square beyond that
// neighbour is on the board) or on one of its knight squares can itself
// take a first step that leaves no line to the Black king open (the king: a
// flight square; a pawn: a push or a capture; a figure: a neighbouring
// square of its kind without a Black man, off every line through the Black
// king or along it). False for other codes.
bool CanBoxingBlackManMove(TChessboard* board, int square);

// Every White man other than the queen (and other than the pawns when White
// has no queen), the king included, stands directly below a Black pawn 0x82
// that a Black man other than its king guards: a figure, or a pawn whose own
// square a Black figure backs (IsSquareBackedByBlackFigure).
bool AreWhiteMenBlockedByBlackPawns(const TChessboard* board);

// Every legal White move onto the square that make-move makes leaves Black
// stalemated: not in check, and no Black king, pawn or figure can move by
// the pin rule (capture-only pawns not asked). Also true when there is no
// such move. Moves are made on the board's child slot.
bool AreAllWhiteMovesStalemating(TChessboard* board, int square);

// With the Black man on from moved to `to` (what stood there removed, counts
// kept): the cheapest White attacker whose capture the pin rule allows (only
// rooks under SH_SWEEPINGWHITEROOK) is worth less than the man, or no Black
// man but the king can retake and, with a single White attacker, the Black
// king is not next to the square. The board is restored.
bool CanWhiteWinMovedBlackMan(TChessboard* board, int file, int rank, int from, int to);

// A listed square (the first `count` of squares) is the square or next to
// it, or one of them but the last is two king steps from it with a common
// neighbour that holds no White man and that Black does not attack.
bool CanReachSquareWithinTwoKingSteps(const TChessboard* board, const std::uint8_t* squares, int count, int square);

// A man on a square of the thread's list of figures not to unblock (other
// than the square itself) guards the square: a knight by its jump, a man of
// bishop kind next to it diagonally, of rook kind next to it orthogonally.
// The colour is not looked at.
bool IsSquareGuardedByBlockedFigure(const TChessboard* board, int square);

// The Black man on the square can move, judged by the pin rule alone (a
// check on the Black king is not looked at): the king to a flight square;
// a pawn 0x82 by a step, a capture or en passant; a figure by one step of
// its kind onto a square without a Black man. False for other codes.
bool CanBlackPieceMove(TChessboard* board, int file, int rank);
