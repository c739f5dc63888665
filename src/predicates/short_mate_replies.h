#pragma once
// Black-to-move tests against White's short mates, and a pawn test of the
// king: the services of the candidate filter's late rules.

#include "board/chessboard.h"

// Every legal Black reply allows White a mate within one, two or three
// moves (as far as the plies allow); a doubtful reply gives false; no reply
// gives true only when Black is in check.
bool DoAllBlackRepliesAllowShortMate(TChessboard* board);
// The White king stands on rank 7 or 8 beside a White pawn on the seventh
// rank whose promotion square is free.
bool IsWhiteKingBesidePromotingPawn(const TChessboard* board);
