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

// For a White promotion: true when the promoted figure checks the Black king
// from its target square, or the pawn's move uncovers a slider.
// TODO(special-heuristic choice): built from the short contract the kernel
// relies on, because no fuller rule for it exists.
bool DoesWhitePromotionGiveCheck(TChessboard* board, TMove move);

// For a White en-passant capture: true when it uncovers a White slider's
// line to the Black king (FindEnPassantDiscoveredCheck found one).
// TODO(special-heuristic choice): built from its short contract, because no
// fuller rule for it exists.
bool IsMoveOnLineWithBlackKing(TChessboard* board, TMove move);
