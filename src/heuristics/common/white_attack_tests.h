#pragma once
// White attack tests shared by the forced-mate choice and its neighbours:
// is the White queen lost, has White a threat whose moving man is safe, can
// a White rook or queen give a check that Black cannot answer by taking
// the checker, and a quick pin filter for White move lists. Trial moves are
// made on the board's child slot; the board is left as it was.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// White's single queen cannot be saved (attacked and no safe square, or a
// check it cannot meet). *singleDefence is set to 1 only when the queen is
// attacked solely by the checker and White takes the checker with at most
// one man; else 0. False without a White queen (or with several and no
// valid piece list).
bool IsWhiteQueenLost(TChessboard* board, std::uint8_t* singleDefence = nullptr);

// Drops, keeping the order, the moves of men pinned to the White king that
// leave the pin line; under SH_SINGLEQUEENMATE the full legality filter.
std::uint8_t DropWhiteMovesLeavingPinLine(TChessboard* board, TMove* moves, std::uint8_t count);

// White to move: some threat move of White leaves the man Black would
// have to take safe. False with Black to move.
bool HasSafeWhiteThreatMove(TChessboard* board);

// Some White rook (then queen) gives or can give a check along a line next
// to the Black king that Black cannot meet by taking it.
bool CanWhiteRookOrQueenGiveUncapturableCheck(TChessboard* board);

// The square of White's single queen, 255 when there is none or several
// without a valid piece list.
int SingleWhiteQueenSquare(const TChessboard* board);

// The man on the square stands next to the Black king without White cover,
// or an unpinned Black man other than the king can take it.
bool IsWhiteManCapturable(const TChessboard* board, int square);

// After a White move, Black to move: the White man on the square is not
// capturable and, a pawn just arrived by its double step, cannot be taken
// en passant.
bool IsWhiteManSafeAfterMove(TChessboard* child, int square);
