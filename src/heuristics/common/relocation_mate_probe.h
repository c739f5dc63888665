#pragma once
// Whether White still mates once a man stands on another square: the probe
// the escape analyses ask of a Black man that could get out by going there.

#include "board/chessboard.h"

// Black to move and not in check: Black passes on the board's child slot,
// which is returned (nullptr when Black is in check or no ply is left). The
// pass keeps the White king's checker as the board had it: on a board with
// a man put on another square, White may stand in check with Black to move,
// and a pass moves no man.
TChessboard* MakeBlackPassKeepingWhiteCheck(TChessboard* board);
// Black to move and not in check: White mates after a Black pass (in one
// with one ply left, else within two moves).
bool DoesWhiteMateAfterBlackPass(TChessboard* board);
// With the man on (fromFile, fromRank) put on (toFile, toRank) instead (a
// man there taken off), White mates in the short probe the position calls
// for; the board is restored.
bool CanMateAfterPieceRelocation(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);
