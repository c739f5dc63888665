#pragma once
// How tightly the Black king is caged, asked after a Black reply by the
// surrounded-king rule and by the rules that keep promoted Black men still.
//
// A flight square is a square next to the Black king, on the board, that
// holds no Black man (empty or a White man) and that White does not attack
// while the king is lifted off its square. Edge squares lie on file a or h
// or on rank 1 or 8. Squares are visited file by file from the king's file
// minus one, rank by rank within a file. Every routine puts back whatever
// it lifts before it returns.

#include <cstdint>

#include "board/chessboard.h"

// More than `limit` flight squares.
bool BlackKingHasMoreFlightSquaresThan(TChessboard* board, std::uint8_t limit);

// The same with all flight squares on the edge together counting one.
bool BlackKingHasMoreFlightSquaresEdgeOnce(TChessboard* board, std::uint8_t limit);

// The flight squares as the surrounded-king rule counts them (control by
// the piece lists), for the caller to compare with `limit`:
// - 3 when four flights against a limit of 3 are settled by one White move
//   (a corner pocket, a line of three that a heavy piece already holds or
//   two heavy pieces with a queen can take away);
// - otherwise the flights recounted with every undefended Black man next to
//   the king that White attacks twice taken off first;
// - with mode 1, or mode 254 when the count is one or two above the limit
//   and White is strong enough, 0 when from every flight square the king
//   would find at most `limit` further flights, or White can deal with it.
// Mode 0 stops after the recount.
std::uint8_t BlackKingFlightSquaresWithinLimit(TChessboard* board, std::uint8_t limit, std::uint8_t mode);

// The same count with edge flight squares counting half (the flights less
// half, rounded down, of those on the edge).
std::uint8_t BlackKingFlightSquaresWithinLimitEdgeHalf(TChessboard* board, std::uint8_t limit, std::uint8_t mode);

// A square next to the king inside c3-f6 that White does not attack with
// the king lifted, whatever stands on it.
bool BlackKingHasCentralFlightSquare(TChessboard* board);

// A Black man next to the Black king that no other Black man defends can be
// won: with the White king next to it, by any legal capture; otherwise by a
// free direct attacker backed by a second attacker. Reads only.
bool CanWhiteCaptureUndefendedPieceNextToBlackKing(const TChessboard* board);

// The Black man on `square` is a promoted pawn that did not get there by a
// queen exchange: the latest Black pawn move onto the square in the line
// (the board itself, then every second board up) did not follow a White
// capture of a queen that answered a quiet Black move. At the root of the
// line only the analysis of a shown position looks further up. Reads only.
bool BlackPawnReachedSquareWithoutQueenLoss(const TChessboard* board, int square);
