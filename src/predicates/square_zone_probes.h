#pragma once
// Read-only questions about squares, lines and the Black king's
// surroundings. Men lifted for one attack test are put back at once.

#include <cstdint>

#include "board/chessboard.h"

// Squares at king distance 2 from the Black king that hold no Black man and
// that White does not attack; stops at 255.
std::uint8_t CountBlackKingSecondRingSquares(const TChessboard* board);

// Sum over the Black king's neighbours of the ListUnpinnedWhiteAttackers-
// WithKingAndXRays counts (a byte that wraps).
std::uint8_t CountWhiteAttacksOnBlackKingZone(const TChessboard* board);

// The same sum with ListWhiteAttackersForExchange.
std::uint8_t CountWhiteExchangeAttacksOnBlackKingZone(const TChessboard* board);

// Every square next to both A and B has a White guard (true when none is).
bool AreCommonNeighboursGuardedByWhite(const TChessboard* board, int fileA, int rankA, int fileB, int rankB);

// Squares from one step beyond the square to the edge, through men, that no
// Black man guards or that only undefended Black pawns guard.
std::uint8_t CountWeaklyGuardedSquaresOnRay(const TChessboard* board, std::int8_t file, std::int8_t rank,
                                            std::int8_t fileStep, std::int8_t rankStep);

// 255 when the Black king stands on no edge; else 1 when the square is more
// than two squares from the king along that edge, 0 otherwise.
std::uint8_t IsSquareFarAlongBlackKingEdge(const TChessboard* board, int square);

// With the man on liftSquare lifted: some square of files first..last and
// ranks 0..lastRank is attacked by White (scanning test).
bool IsRectangleAttackedByWhiteWithoutMan(TChessboard* board, std::int8_t firstFile, std::int8_t lastFile,
                                          std::int8_t lastRank, int liftSquare);

// A Black pawn next to the Black king has a safe move (HasBlackManSafeMove).
bool HasBlackPawnNextToKingWithSafeMove(TChessboard* board);

// A kept-blocked figure of the dynamic list next to the square is not
// attacked by Black.
bool IsDynamicBlockedFigureNearSquareUnguarded(const TChessboard* board, int square);

// A move of the White man on the square along its file reaches a rank from
// which the rank leads to a Black figure beside the Black king.
bool CanAttackBlackFigureBesideKingViaFile(const TChessboard* board, int square);

// The bishop on the square can step diagonally onto a square off the board's
// edges without leaving a pin line.
bool CanBishopStepToInnerSquare(const TChessboard* board, int square);
