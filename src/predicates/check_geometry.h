#pragma once
// Does a White move give check? Answered from the geometry of the board
// before the move, without making it: direct checks by the man's kind on its
// target square and discovered checks by a slider behind its from-square.
// Men lifted for a test are back (with counts and White lists) on return.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// True when the square stands on a clear line to the Black king and the
// first man beyond it, away from the king, is a White slider of that line
// (rook or queen on a file or rank, bishop or queen on a diagonal).
bool DoesFigureCheckBlackKingOnLine(const TChessboard* board, int square);

// The White bishop, rook or queen on the square shares a line with the
// Black king along which it moves, with exactly one man between them, and
// that man is no Black slider of the line's kind.
bool IsOneManBetweenSliderAndBlackKing(const TChessboard* board, int square);

// White to move, the Black king not in check: true when the White move (a
// move of the man on its from-square, castling and en passant included)
// gives check.
bool ClassifyWhiteMoveNearBlackKing(TChessboard* board, TMove move);

// For a White en-passant capture: true when it gives check, directly or by
// uncovering a slider through either emptied square.
bool DoesWhiteEnPassantGiveCheck(TChessboard* board, TMove move);

// For a White en-passant capture: the square of the White slider it
// uncovers against the Black king, 255 when none.
std::uint8_t FindEnPassantDiscoveredCheck(TChessboard* board, TMove move);

// For a White promotion: true when the promoted figure (the move's promotion
// kind) checks the Black king from its target square with the pawn lifted,
// along a clear line or by a knight's jump; otherwise when the pawn leaving
// its square uncovers a White slider of the line's kind, the target off
// that line.
bool DoesWhitePromotionGiveCheck(TChessboard* board, TMove move);

// For a White en-passant capture: true when it uncovers a White slider's
// line to the Black king through the taking pawn's or the taken pawn's
// square (FindEnPassantDiscoveredCheck finds one). Both squares are lifted
// only for the test and get back what stood on them, so a move that is no
// en-passant capture never writes pawns onto the board.
bool IsMoveOnLineWithBlackKing(TChessboard* board, TMove move);
