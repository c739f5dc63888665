#pragma once
// Mate and threat tests that the board predicates ask. Moves are made on
// child slots; boards are never changed.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Black to move: the man on the square has a legal move (pawn pushes
// skipped with the flag) after which White has no mate in one; a doubtful
// move counts.
bool FigureHasMoveAvoidingMateInOne(TChessboard* board, int square, bool skipPawnPushes);

// Black to move: a move of the man, made without a doubtful result, after
// which White has no mate in one, no queen line is opened and (not for a
// pawn) the man is neither capturable for free nor en prise. White to move:
// the same for the board after a White pass, or, in check, after every White
// evasion (one that takes the man answers false).
bool HasBlackManSafeMove(TChessboard* board, int square);

// Black to move: every legal reply allows mate in four; no legal reply:
// true only in check. A doubtful reply gives false.
bool AllBlackRepliesAllowMateInFour(TChessboard* board);

// Black to move after a White move: positive when every Black reply (the
// evasions in check; else every man's moves and the pass of one-colour
// play) is refused by make-move or lost for Black within plyLimit plies of
// White's: a mate in one or two, or a mate the temporary register's certain
// results or the precalculated data hold for it. No reply at all: positive
// only in check. 0 otherwise, and whenever a reply's answer is doubtful,
// not known, "no data", longer than the limit, or a position whose rights
// the registers cannot tell apart.
std::int8_t AreAllBlackRepliesLostByRegisters(TChessboard* board, int plyLimit);

// After a White capture, the target stays attacked by White and the
// capturer safe after every Black evasion.
bool DoesCaptureKeepSquareCovered(TChessboard* board, int target, TMove capture);

// Black to move: some reply is doubtful by make-move. Only make-move's
// answer is asked, not the marks of the per-reply checks
// (heuristics/reply_checks/per_reply_checks.h).
bool HasFlaggedBlackReply(TChessboard* board);

// Black has a safe check: a checking move that make-move answers as
// doubtful, or after which White cannot take the checking man with a man
// other than its king, and the king cannot take it either (the man stands
// away from it or Black guards it). In a double check only the king's
// capture of the moved man is asked. White to move: true in check, else
// asked after a White pass.
bool CanBlackGiveCheck(TChessboard* board);

// After a White move: Black can take the moved figure, by the king when it
// stands next to it on a square White does not guard, or by an unpinned
// Black man; with the Black king in check from elsewhere only by the king,
// the square unguarded with the king lifted. False for a king or pawn move,
// a capture of bishop value or more, with more than one White queen and rook
// together or more than three White figures, and for a board that holds no
// White move of a figure (no parent, a null move).
bool IsLastMovedWhiteFigureCapturable(TChessboard* board);
