#pragma once
// The small questions the Black-reply scorer asks about one man: can the
// side to move take it, does White win it by a capture, and is it pinned to
// its king along a line that avoids a given square. What a vacating test
// empties is back on return.

#include <cstdint>

#include "board/chessboard.h"

// The Black man on the square: White can take it on this board (the king
// onto a square Black does not cover with the king lifted, an unpinned man,
// or en passant with White to move). In check by another man, or in double
// check, only the king's capture counts.
bool IsManCapturableByWhite(TChessboard* board, int square);

// The White man on the square: Black can take it (the king onto a square
// White does not attack, an unpinned man, or en passant with Black to
// move); in check by another man only the king, with its square vacated.
bool IsManCapturableByBlack(TChessboard* board, int square);

// The Black man on the square: White wins it by a capture (a cheaper
// attacker, or an undefended man; with one attacker the Black king beside
// the square defends). Under SH_SWEEPINGWHITEROOK only White rooks count.
bool IsManWinnableByWhite(TChessboard* board, int square);

// Keeps the entries whose square (low six bits) holds the figure code, in
// their order and with their marks; the count shrinks accordingly.
void KeepRookMovesOnly(const TChessboard* board, std::uint8_t* list, std::uint8_t& count, TFigureCode code);

// The Black man on s is pinned to the Black king along a line that does
// not run through q. An edge square counts as unpinned unless the king
// stands on that very edge line.
bool IsBlackManPinnedOffLine(const TChessboard* board, int s, int q);

// The White twin, with the White king.
bool IsWhiteManPinnedOffLine(const TChessboard* board, int s, int t);
