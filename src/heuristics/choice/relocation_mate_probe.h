#pragma once
// Whether White still mates once a man stands on another square: the probe
// the escape analyses ask of a Black man that could get out by going there.

#include "board/chessboard.h"

// Black to move and not in check: White mates after a Black pass (in one
// with one ply left, else within two moves).
bool DoesWhiteMateAfterBlackPass(TChessboard* board);
// With the man on (fromFile, fromRank) put on (toFile, toRank) instead (a
// man there taken off), White mates in the short probe the position calls
// for; the board is restored.
bool CanMateAfterPieceRelocation(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);
