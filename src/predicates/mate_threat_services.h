#pragma once
// Mate and threat tests of neighbouring modules that the board predicates
// ask. Moves are made on child slots; boards are never changed.
//
// Each is built from the short contract its callers rely on; the owning
// module's version replaces it. Those that rest on the short-mate stand-ins
// inherit their "no mate found" answers.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// TODO(position predicates): Black to move: the man on the square has a
// legal move (pawn pushes skipped with the flag) after which White has no
// mate in one; a doubtful move counts.
bool FigureHasMoveAvoidingMateInOne(TChessboard* board, int square, bool skipPawnPushes);

// TODO(position predicates): Black to move: a move of the man, made without
// a doubtful result, after which White has no mate in one, no queen line is
// opened and (not for a pawn) the man is neither capturable for free nor en
// prise. With White to move it answers false (the test of the pass board is
// not built).
bool HasBlackManSafeMove(TChessboard* board, int square);

// TODO(position predicates): Black to move: every legal reply allows mate in
// four; no legal reply: true only in check. A doubtful reply gives false.
bool AllBlackRepliesAllowMateInFour(TChessboard* board);

// TODO(position predicates): positive when every Black reply is known lost
// by the registers within the limit; the registers are not asked yet, so 0.
std::int8_t AreAllBlackRepliesLostByRegisters(TChessboard* board, int plyLimit);

// TODO(position predicates): after a White capture, the target stays
// attacked by White and the capturer safe after every Black evasion.
bool DoesCaptureKeepSquareCovered(TChessboard* board, int target, TMove capture);

// TODO(per-reply special-heuristic checks): Black to move: some reply is
// doubtful by make-move (the other flags are not built).
bool HasFlaggedBlackReply(TChessboard* board);

// TODO(special-heuristic choice): White to move: in check, or Black has a
// checking move after a pass; Black to move: Black has a checking move.
bool CanBlackGiveCheck(TChessboard* board);

// TODO(special-heuristic choice): after a White move: Black can take the
// moved figure (not for king or pawn moves, captures of bishop value or
// more, or with more than one queen and rook or three figures).
bool IsLastMovedWhiteFigureCapturable(TChessboard* board);

// TODO(per-reply special-heuristic checks): the White bishop, rook or queen
// on the square shares a line with the Black king along which it moves, and
// exactly one man stands between them, not a Black line piece moving along
// that kind of line.
bool IsOneManBetweenSliderAndBlackKing(const TChessboard* board, int square);
