#pragma once
// Small position queries of the Black-reply scorer: piece material, cheap
// attackers in a list, White men on lines, Black line mobility, the last
// move against the figures kept blocked, and two vacating attack tests.
// Values are FigureValueByType points; 255 stands for no square.

#include <cstdint>

#include "board/chessboard.h"

// 9 per queen, 5 per rook, 3 per bishop and knight of that colour, from the
// counts, in 8 bits.
std::uint8_t GetWhitePieceMaterial(const TChessboard* board);
std::uint8_t GetBlackPieceMaterial(const TChessboard* board);

// Among the first count entries (those of 64 and more skipped), one whose
// square holds a man worth less than the limit (an empty square is worth 0).
bool HoldsPieceWorthLessThan(const TChessboard* board, std::uint8_t count, const std::uint8_t* list,
                             std::uint8_t limit);

// White's queen when it has one, else its first rook; from the piece lists
// while they are valid, else the lowest square holding one; 255 when none.
std::uint8_t FindWhiteQueenOrRookSquare(const TChessboard* board);

// The first White man on the four diagonals from the square, looking
// through Black men and empty squares; 255 when none.
std::uint8_t FindWhitePieceOnDiagonals(const TChessboard* board, int square);

// Squares a Black line mover on the square could reach along its diagonals
// (or files and ranks): empty ones and the first White man of each ray.
std::uint8_t CountDiagonalMobilityForBlack(const TChessboard* board, int square);
std::uint8_t CountOrthogonalMobilityForBlack(const TChessboard* board, int square);

// The first man of one of the four file and rank rays from the square is a
// White bishop or knight that White does not defend.
bool SeesUndefendedWhiteMinorOnLines(const TChessboard* board, int square);

// Under SH_DONTLETFIGUREUNBLOCK: the last move ended on one of the counted
// slots of the board's list of figures kept blocked.
bool DoesLastMoveHitFigureNotToUnblock(const TChessboard* board);

// With the square emptied: a Black man other than the king attacks
// (file, rank). Only the square's byte is touched.
bool IsSquareAttackedByBlackVacating(TChessboard* board, int file, int rank, int vacatedSquare);

// With the square emptied: the first Black guard of (file, rank) goes to out
// (its square, +64 when pinned); 1 when found, 0 when none.
std::uint8_t FindBlackGuardOfSquareVacating(TChessboard* board, int file, int rank, std::uint8_t* out,
                                            int vacatedSquare);
