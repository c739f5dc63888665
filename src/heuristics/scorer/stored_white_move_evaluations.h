#pragma once
// How much attacking force White keeps after a Black reply, read from
// White's checks: those of the White move list published for the reply's
// board, and those generated on the spot when White is in check.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// The moves of the list published for this board that check the Black king
// so that Black cannot take the checking man, written to out from its start
// in their order (out may be the published list itself); returns how many.
// A king step counts only when it uncovers a check. Black to move: after a
// Black pass; 0 when Black is in check (no pass). A list published for
// another board is not read: 0.
std::uint8_t EvaluateStoredWhiteMoves(TChessboard* board, TMove* out);

// The best Black man a legal move of the published list takes, by its rank
// (bishop and knight 2, rook 3, queen 4; a minor piece 3 when no side has a
// rook or queen and promotingPawn is clear); 0 none.
std::uint8_t GetBestStoredWhiteCaptureValue(TChessboard* board, bool promotingPawn);

// White's checking moves after which Black cannot take the checking man.
// Black to move: after a Black pass; 0 when Black is in check.
std::uint8_t EvaluateGeneratedWhiteMoves(TChessboard* board);

// The White king's step from `from` to `to` leaves the line from the king to
// the Black king open to a White slider behind it: a discovered check.
bool IsKingStepUncoveringCheck(const TChessboard* board, int from, int to);
