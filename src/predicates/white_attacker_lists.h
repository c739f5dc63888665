#pragma once
// The White men bearing on one square: the list of White attackers, the
// first White man that can take there, and whether White can take there
// once one man is off the board. An entry is a square, +64 when the man is
// pinned to the White king so that its capture there would be illegal; only
// the first man of each ray is listed.

#include <cstdint>

#include "board/attacker_lists.h"
#include "board/chessboard.h"

// King (when next to the square, never marked), pawns, knights, the four
// diagonal rays, the four file and rank rays. At most 19 entries.
std::uint8_t ListWhiteAttackersOfSquare(const TChessboard* board, int file, int rank, TAttackerList& out);

// The first White man other than the king in that order: 1 with its entry
// in *out (pinned men reported with their mark), 0 when none.
std::uint8_t FindWhiteCapturerOfSquare(const TChessboard* board, int file, int rank, std::uint8_t* out);

// With the man on removedSquare lifted (counts and lists too): White can
// take on (file, rank) by the rule of IsManCapturableByWhite. The board,
// its counts and its piece lists are as before on return.
bool CanWhiteCaptureOnSquareWithManRemoved(TChessboard* board, int file, int rank, int removedSquare);
