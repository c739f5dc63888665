#pragma once
// Probes of the filter that the heuristic path's rules ask and whose own
// module is not built yet.
// TODO(filter probes): replaced by the probes' own files. Until then each
// answers so that the rule asking it neither favours nor holds back a
// candidate.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// The longest mate in plies the no-move data promises against every Black
// reply of the board (Black to move); 0 when it cannot vouch for them.
std::uint16_t ProbeNoMovePrecalc(TChessboard* board);

// A passed White pawn stands below the square on its file, met before any
// Black pawn.
bool HasWhitePassedPawnBelowSquare(const TChessboard* board, int square);

// Black to move: after every Black reply a White pawn still promotes at once
// without losing the new man.
bool CanWhitePawnPromoteAfterEveryBlackMove(TChessboard* board);

// White to move: instead of the move, White could take Black's lone figure
// at once and keep the move's destination safe (1), else 0.
int CanWhiteWinLoneBlackFigure(TChessboard* board, TMove move);

// Black to move: some reply leaves the square covered by Black (1), else 0.
int CanBlackDefendSquareAfterReply(TChessboard* board, int square);

// With the man on the square lifted, a White pawn promotes by force.
bool CanWhitePawnPromoteWithSquareEmptied(TChessboard* board, int square);

// The first man below the square on its file is a White pawn that runs
// unstoppably.
bool IsWhitePawnBelowSquareUnstoppable(TChessboard* board, int file, int rank);

// Black to move after a White pawn moved from (file, fromRank) to
// (file, toRank): the pawn runs to promotion unstoppably.
bool IsPushedWhitePawnRunUnstoppable(TChessboard* board, int fromRank, int file, int toRank);

// A White figure stops the Black pawn on the square before it promotes.
bool CanWhiteFigureStopBlackPawn(TChessboard* board, int pawn);
// A Black runner answers the White pawn on q stepping to e.
bool HasBlackRunnerMatchingWhitePawn(TChessboard* board, int q, int e);
// Another White pawn of the rank of s, farther from the Black king, or a
// White pawn on a higher rank, runs unstoppably.
bool HasFartherUnstoppableWhitePawnOnRank(TChessboard* board, int s);
bool HasUnstoppableWhitePawnAboveRank(TChessboard* board, int s);

// The root mate probe's driver: depths 1, 3, 5, ... at the root; true with
// the first White move of the line found (a null move when the mate in
// one needs none).
bool RunRootMateProbe(TChessboard* board, TMove* firstMove);

// No White pawn outruns the Black pawn on the square.
bool DoesNoWhitePawnOutrunBlackPawn(TChessboard* board, int pawn);
