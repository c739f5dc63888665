#pragma once
// White's pawns and queen on the board after a Black reply: does a pawn on
// the sixth or seventh rank reach the eighth safely, does a pawn or the
// queen have a legal checking move, does an en-passant capture uncover a
// check, and do kings or pawns stand in a band of files. Men lifted for a
// test are back on return.

#include "board/chessboard.h"

// The White pawn on (file, rank) promotes safely: on the seventh rank by a
// push or capture onto a square Black cannot take back once the pawn has
// left; on the sixth rank by a push or capture onto the seventh whose next
// square is free, neither square takeable by Black. False below the sixth.
bool EvaluateWhitePawnOnRank(TChessboard* board, int file, int rank);

// A legal White pawn move (capture, push or double step) onto a square from
// which the pawn attacks the Black king. False with the king on its third
// rank or lower.
bool HasWhitePawnCheckingMove(const TChessboard* board);

// The White queen on the square has a legal move onto a square seeing the
// Black king along an open line (the queen still counted on its square), or
// takes a Black man standing on such a square.
bool CanWhiteQueenGiveCheck(const TChessboard* board, int square);

// The White pawn on (file, 4) taking en passant the Black pawn that has just
// stepped two squares uncovers a White slider on the Black king through a
// vacated square (its own check from the new square is not looked at).
bool DoesWhiteEnPassantGiveCheck(TChessboard* board, int file, int rank);

// Files file - 1 to file + 1 (on the board), ranks 0 to rank - 1: a White
// king, a White pawn or a Black pawn 0x82 stands there.
bool HasPawnOrWhiteKingInFileBandBelow(const TChessboard* board, int file, int rank);
// The same for ranks rank + 1 to 6.
bool HasPawnOrWhiteKingInFileBandAbove(const TChessboard* board, int file, int rank);
