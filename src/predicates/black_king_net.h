#pragma once
// The net around the Black king as the edge heuristics weigh it: the White
// men bearing on its neighbour squares, a wall of White pawns below it, and
// the squares by which it could still break out. Each reads the board only;
// the king lifted for a test is put back before the routine returns.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// Appends (no duplicates, the list not cleared) the squares next to the
// Black king by which it breaks out of its box: a flight (the king lifted)
// that leads on to a free square two steps from the king that White does
// not attack either. Returns the list's count.
std::uint8_t CollectBlackKingEscapeSquares(TChessboard* board, TShortSquareList* out);

// Appends each White man other than a pawn, the king included, that attacks
// a square next to the Black king; returns the list's count.
std::uint8_t CollectWhiteAttackersAroundBlackKing(const TChessboard* board, TShortSquareList* out);

// The same for the White bishops, rooks and queens only.
std::uint8_t CollectWhiteLinePiecesAroundBlackKing(const TChessboard* board, TShortSquareList* out);

// Some listed White man can be taken by an unpinned Black man other than the
// king, or stands next to the Black king without a White guard.
bool IsSomeListedWhiteManCapturable(const TChessboard* board, const TShortSquareList& list);

// The wall of White pawns below the Black king: the pawns two ranks below
// it, on its file and the two beside it, that another White man guards,
// counted when the pawn on its file and one beside it are among them (so
// that together they hold the three squares below the king and Black cannot
// simply take one); 0 when there is no such wall.
std::uint8_t CountWhitePawnWallBelowBlackKing(const TChessboard* board);
