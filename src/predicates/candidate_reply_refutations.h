#pragma once
// Reply tests of the White candidate filter: after a White move (Black to
// move), is every Black reply refuted by plain chess means -- material won
// back, a pawn that promotes or runs, or a mate after forced king escapes?
// Replies are made on the child slots below the board; the board itself is
// left unchanged. A doubtful reply (MakeBlackMove 255) makes a test false.
//
// The reply list: Black in check, the evasions; otherwise the moves of every
// Black man from a1 to h8, plus a Black pass in one-colour play.

#include <cstdint>

#include "board/chessboard.h"

// True when every legal reply lets White win back more than it gave (within
// plies, edge limit as CanWhiteWinMaterial takes it). No reply: whether
// Black is in check (mated, not stalemated).
bool AllBlackRepliesLoseMaterial(TChessboard* board, std::uint8_t plies, std::int8_t edgeLimit);

// True when no legal reply takes a White figure and each is answered by the
// mover being en prise, a White pawn run, or the pawn-race rule. No reply:
// whether Black is in check.
bool AllBlackRepliesLoseFigureOrPawnRace(TChessboard* board);

// True when every legal reply onto the square lets White promote (or run) a
// pawn; replies to other squares are ignored. No reply at all: true.
bool AllBlackRepliesToSquareAllowPromotion(TChessboard* board, std::int8_t square);

// True when Black is in check, cannot take the checker or interpose, and
// each king escape that does not go nearer the edge allows mate in four.
bool AllBlackKingEscapesAllowMateInFour(TChessboard* board);

// True when a White candidate stored by the filter in the context gives a
// check that Black cannot meet by capturing the checker. Black to move: asked
// after a Black pass; false when Black is in check (no pass can be made).
bool HasUncapturableCheckAmongStoredMoves(TChessboard* board);
