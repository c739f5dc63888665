#pragma once
// Queen and line tactics that the per-reply checks ask on the board after a
// Black reply, White to move, and the White candidate moves of the
// sweeping-rook test. Trial moves are made on child slots; the board is
// left as it was found.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// White not in check: the first Black man on a ray from the Black king that
// the White queen of the piece list takes for good (on a clear line, its
// pin kept, Black not taking back); 255 when none, and always in check.
std::uint8_t FindBlackManWonByQueen(TChessboard* board);
// The same with every White queen found on the board.
std::uint8_t FindBlackManWonByAnyQueen(TChessboard* board);

// A White rook, bishop or queen aims at the square through exactly one man,
// a White one with a legal move off that line.
bool CanWhiteOpenLineToSquare(TChessboard* board, int square);

// White has a queen, the choice did not rule the test out, and one of
// White's last three moves of the line promoted to a queen.
bool WasQueenPromotedRecently(const TChessboard* board);

// White to move: a checking move Black cannot simply refute leaves Black no
// defence against mate in one, or a single one after which White mates by
// pawn advances, within the plies left (at most 7).
bool HasWhiteForcingMoveAgainstSingleDefence(TChessboard* board);

// White to move: the White moves worth trying in the sweeping-rook test
// (checks, moves leaving Black one legal move, mate threats and quiet
// boxing moves), written to out; returns their number.
std::uint8_t CollectSweepingRookCandidates(TChessboard* board, TMove* out);
