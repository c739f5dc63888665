#pragma once
// Services that the Black-reply scorer's predicates ask of the board and
// of White's captures, in the forms their callers rely on.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// With the man on the square taken off (counts and White lists kept in step)
// and no check on the White king: the White king beside (file, rank 0) takes there
// onto a square Black does not cover, or an unpinned White man does.
bool CanWhiteCaptureOnPromotionSquare(TChessboard* board, int file, int square);

// The moves of GenerateWhiteMovesGuardingSquare without the White king's
// (its steps, castlings and discovering steps): the seventh-rank promotions
// whose new figure guards the square are among them. Room for MAX_MOVES
// entries.
std::uint8_t GenerateWhiteNonKingMovesGuardingSquare(TChessboard* board, int file, int rank, TMove* out);

// 0 at once when the knight's square lies an odd number, or more than 6, of file and
// rank steps from the White king; otherwise the moves (third byte 0) of the
// Black knight on (file, rank) to squares a knight's jump from the White
// king that hold no Black man. out needs room for 8 moves.
std::uint8_t ListBlackKnightChecks(const TChessboard* board, int file, int rank, TMove* out);

// The Black men (not plain pawns 0x82) White wins through the empty square:
// each White slider with a free line to the square, moving along it as the
// pin rule allows (only rooks under NF_DEPTH_VARIANT), and the first man
// beyond the square on that line, won when it ranks above the slider or when
// no Black man but the king takes on its square with the slider lifted and
// the king is not next to it. Writes the men's squares and the sliders'
// squares at the same index (at most 8); returns the count.
std::uint8_t ListBlackMenWonThroughVacatedSquare(TChessboard* board, int square, std::uint8_t* squares,
                                                 std::uint8_t* sliders);

// With White to move: the value of the most valuable Black man White can take at once.
// In check: the men beside the White king it can take onto squares Black
// does not cover, and under a single check the checking man when the king
// or an unpinned man takes it (en passant of a checking pawn included).
// Otherwise every Black man above 0x82 the king or an unpinned man takes.
std::uint8_t GetBestImmediateWhiteCaptureValue(TChessboard* board);

// The White men other than the king that can move onto the empty square
// (ListWhiteInterposers) and whose move the pin rule allows, as (file,
// rank) pairs in the lister's order; outPairs holds INTERPOSER_CAPACITY
// pairs. Returns their number.
std::uint8_t ListWhiteMenMovingOntoSquare(const TChessboard* board, int file, int rank, std::uint8_t* outPairs);

// With a man of the code put on the empty square blocker: every square
// strictly between (fromFile, fromRank) and (toFile, toRank), which share a
// file, rank or diagonal, is empty. The blocker square is emptied again.
bool IsLineClearWithBlocker(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank, TFigureCode code,
                            int blocker);

// How many of the square's four orthogonal (diagonal) neighbours on the
// board hold no man of the colour of the man on the square.
int CountFreeOrthogonalNeighbours(const TChessboard* board, int square);
int CountFreeDiagonalNeighbours(const TChessboard* board, int square);
