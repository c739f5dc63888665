#pragma once
// Predicates of the other share of the position predicates that the board
// predicates ask.
//
// TODO(position predicates): built from the short contracts the callers rely
// on; the module's own versions replace them.

#include <cstdint>

#include "board/attacker_lists.h"
#include "board/chessboard.h"

// The Black man on the square has a move (captures and en passant only when
// capturesOnly) that MakeBlackMove accepts on the child slot and that is
// doubtful or leaves the man safe, no queen line open and no mate in one.
bool HasSafeBlackMoveOfFigure(TChessboard* board, int square, bool capturesOnly);

// Square of the cheapest attacker of an exchange list, the first on a tie;
// entries behind another attacker skipped; a pinned entry counts only when
// its pinner stands on manSquare (the man that moves away). 255 when none.
std::uint8_t PickCheapestWhiteAttacker(const TChessboard* board, const std::uint8_t* list, std::uint8_t count,
                                       int manSquare);

// Black to move: value of the most valuable White queen, rook, bishop or
// knight Black can take at once; 0 when none.
std::uint8_t BestBlackCaptureGain(TChessboard* board);

// Black to move: the best gain of a Black pawn on rank index 1 promoting by
// push or capture; 0 when none.
std::uint8_t BestBlackPromotionGain(const TChessboard* board);

// Black to move: after every Black reply (king steps toward the edge
// excepted) White wins a figure.
bool CanWhiteWinFigureAfterEveryBlackReply(TChessboard* board);

// After a White move: some Black queen attacks the move's destination, or
// sees through its origin to a White slider of that line.
bool DoesLastMoveExposeToBlackQueen(const TChessboard* board);

// After a Black move: Black has one queen, on a diagonal through the square
// the move left, and White can take it.
bool IsBlackQueenLineOpenedByLastMove(TChessboard* board);

// The running-pawn test: true when the Black pawn on (file, rank) runs to
// promotion against White's men; *outFlag non-zero in the cases it flags
// without declaring a run. Read only.
// TODO(position predicates): not built yet; reports no runner and no flag.
inline bool IsBlackPawnRunning(const TChessboard* /*board*/, int /*file*/, int /*rank*/, std::uint8_t* outFlag) {
  if (outFlag) *outFlag = 0;
  return false;
}
