#pragma once
// Routines of the generic mate search node that the short solvers ask.
//
// TODO(generic search node): the probes and predicates below are built
// from the short contracts the callers rely on; the node's own versions
// replace them. Until then none claims what it cannot prove: a mate only
// where a search proves one, otherwise "not found".

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "search/find_mate.h"

// The quicker-mate probe at the problem's depth setting. Not built: false.
bool LookForQuickerMateWithDepthSetting(TChessboard* board);

// The early-mate test of a queen on the Black king's line behind a Black
// rook (more than 20 plies). Not built: false.
bool ProbeQueenLineThroughBlackRook(TChessboard* board, TMove* outMove);

// The Black king's flight squares with the king lifted (squares next to it
// without a Black man and not attacked by White) number more than n; the
// edge form counts the squares on the board's edge at most once.
bool BlackKingHasMoreFlightSquaresThan(TChessboard* board, int n);
bool BlackKingHasMoreFlightSquaresEdgeOnce(TChessboard* board, int n);

// The Black king's flight squares as the surrounded-king rule counts them;
// the flag (1, 0 or 0xFE) selects the rule's exceptions. Not built: the
// plain count with the king lifted, whatever the flag.
int BlackKingFlightSquaresWithinLimit(TChessboard* board, int limit, int flag);
int BlackKingFlightSquaresWithinLimitStrict(TChessboard* board, int limit, int flag);

// A flight square of the Black king (king lifted) inside files c to f and
// ranks 3 to 6.
bool BlackKingHasCentralFlightSquare(TChessboard* board);

// White can take a Black man next to the Black king that no other Black man
// defends.
bool CanWhiteCaptureUndefendedPieceNextToBlackKing(TChessboard* board);

// The Black man on the square came there from a Black pawn of the line (a
// promoted man). Not built: the trace of the line without its exceptions
// for a queen lost on the way.
bool BlackPawnReachedSquareWithoutQueenLoss(TChessboard* board, int square);

// After the White move on a copy, every legal Black reply allows a quicker
// mate (13 plies), or Black has no reply and is in check. Not built: false.
bool WhiteMoveForcesQuickerMate(TChessboard* board, TMove move);

// The attacker level of the forced queen-win line. Not built: false.
bool ForcedQueenWinLineWhite(TChessboard* board);
