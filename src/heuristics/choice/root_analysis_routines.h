#pragma once
// Studies of the start position around the search: squares for the White
// king to support a capture or a mate, the White men a found mate rests
// on, the squares a Black figure could flee to, and whether a root move is
// one of the problem's indicated moves. Each leaves the board as it found
// it (men moved or lifted for a test are put back).

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/short_square_list.h"
#include "heuristics/choice/mobility_counts.h"

// The empty squares (not the move's target, not between its squares) on
// which the White king could stand so that after the move every Black
// reply allows mate in two. With Black to move the list is made after a
// Black pass (empty when Black is in check). Returns the count.
std::uint8_t ListWhiteKingSquaresForMove(TChessboard* board, TWhiteSquareList& out, TMove move);
// A Black man on x or y (x tried first): the White king square nearest the
// White king from which a White capture of it on x, else on y, wins;
// NO_SQUARE when none.
std::uint8_t FindWhiteKingSquareForCapturePlan(TChessboard* board, int x, int y);
// With the Black king boxed in by its own men: a square beside a Black
// man next to the king that White attacks once only, from which the White
// king would support the attack; NO_SQUARE when none.
std::uint8_t FindWhiteKingSupportSquare(TChessboard* board);

// A square along the lines of the Black figure on the square where it is
// safe: taken only by the men of the guard list (or by no White man when
// guards is null), or defended by Black well enough. NO_SQUARE when none.
std::uint8_t FindSafeSquareForBlackFigure(TChessboard* board, int square, const TShortSquareList* guards,
                                          const TShortSquareList& excluded);
// The White men (not the king) attacking (file, rank), in pawn, knight,
// diagonal and line order, each +64 when a pin forbids the capture.
std::uint8_t ListWhiteAttackersWithPinMarks(const TChessboard* board, int file, int rank, TShortSquareList& out);
// board: before the mating move. Adds to guards the White men the mate
// rests on (the guards of the Black king's flights, the men pinning Black
// defenders of the mating square); 0 when a flight is guarded by no man or
// by several already listed, else 1.
std::uint8_t CollectWhiteMenGuardingMate(TChessboard* board, TShortSquareList& guards, TMove mate);
// The White men next to the route's first square and one king step from
// its third.
TShortSquareList& ListWhiteMenNextToRouteSquares(TShortSquareList& out, const TShortSquareList& route,
                                                 const TChessboard* board);
// The squares a rook on the square reaches: the empty ones along its four
// lines, and the first man on each when it is not White.
std::uint8_t CountWhiteRookMovesFromSquare(const TChessboard* board, int square);
// The problem has no indicated moves, or the move (from, to, promotion
// kind) is one of them.
bool IsMoveInSortIndications(const TChessboard* board, TMove move);
