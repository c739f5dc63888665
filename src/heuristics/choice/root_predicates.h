#pragma once
// Small tests of the root position that the choice of heuristics asks, and
// one the Black-reply scorer asks. Each leaves the board as it found it;
// DecideAssertSurroundedStrict writes its one setting.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/short_square_list.h"

// The squares of the context's kept-blocked list holding a Black pawn on
// the root board of the line.
std::uint8_t CountBlackPawnsInKeptBlockedList(const TChessboard* board);
// The lowest Black pawn (square order) has time to promote: half the plies
// left (modulo 256) reach its rank index plus one (a seventh-rank pawn
// counts 5). False without Black pawns.
bool CanFirstBlackPawnPromoteInTime(const TChessboard* board);

// A rook on the square reaches the line beside the Black king: next to the
// king, or along its rank (file) up to the file (rank) beside the king, the
// way free (a White rook passes men) and that square not a White pawn's.
bool RookLineReachesBlackKingSide(const TChessboard* board, int square);
// The squares of in for which RookLineReachesBlackKingSide holds.
void KeepRookLinesReachingBlackKing(const TChessboard* board, TShortSquareList& out, const TShortSquareList& in);
// The squares of in holding a rook or a queen of either side.
void KeepRooksAndQueens(const TChessboard* board, TShortSquareList& out, const TShortSquareList& in);

// White: a queen and a knight alone; at most two Black men beside the
// Black king.
bool IsQueenKnightAgainstFreeKing(const TChessboard* board);
// Sets the strict form of the surrounded-king heuristic when the Black
// king's box is tight enough (White to move).
void DecideAssertSurroundedStrict(TChessboard* board);

// Sort order of key-square candidates: corners last, then the squares
// farther from the edge first (negative: a before b).
int CompareKeySquares(int a, int b);
// The square (file, rank) is a key square of the single-queen pattern: a
// free square on a one-way corridor of the Black king whose square two
// steps on Black does not guard.
bool IsKeySquareCandidate(const TChessboard* board, int file, int rank);
// Up to four key-square candidates, the best first, packed from 255 upwards
// (value = value * 256 + square per square), so the last kept square is the
// lowest byte and 0xFF stands above the kept ones when fewer than four; 255
// when there is none.
std::uint32_t PackKeySquareCandidates(const TChessboard* board);
// Some square of the packed list (lowest byte first, up to four, ending at
// 0xFF) is more than two king steps from the White king.
bool AnyKeySquareFarFromWhiteKing(const TChessboard* board, std::uint32_t packed);

// The White men the figure on the square strikes, each +64 when a pin
// stops that strike. Returns their number.
std::uint8_t ListWhiteMenHitFrom(const TChessboard* board, int square, TShortSquareList& out);
// The man on `from` striking `to` would leave the line on which it is
// pinned against its own king (a pinned knight strikes nothing).
bool IsStrikeOffPinLine(const TChessboard* board, int from, int to);
bool SquareListsEqualAsSets(const TShortSquareList& a, const TShortSquareList& b);

// Black to move: 1 with exactly one reply after which White has no quick
// mate (written to *out), 2 with none (Black in check or some legal reply),
// 0 with two or more, a doubtful reply, or stalemate. The defence test of
// the analysis of White's moves on long lines.
std::uint8_t ClassifyBlackDefences(TChessboard* board, TMove* out);
