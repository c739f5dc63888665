#pragma once
// Further members of the attacker-list family (attacker_lists.h): the same
// entry encoding (square, +64 pinned, +128 behind another attacker), the same
// order of men and rays, and the pin rule applied to each man's capture onto
// the square. Black pawns are matched as 0x82 only: the capture-only pawn
// 0xA2 is never listed and ends a diagonal like any other man. None of these
// writes the board.

#include <cstdint>

#include "board/attacker_lists.h"
#include "board/chessboard.h"
#include "board/short_square_list.h"

// Every Black man attacking the square, the king first when it stands next
// to it (or on it); pinned men +64; a ray ends at its first man.
std::uint8_t ListBlackAttackersWithKing(const TChessboard* board, int file, int rank, TAttackerList& out);

// ListBlackAttackersWithKing without the king.
std::uint8_t ListBlackAttackersWithoutKing(const TChessboard* board, int file, int rank, TAttackerList& out);

// Black men other than the king; pinned men left out (the walk goes on
// behind them); men behind another attacker +128.
std::uint8_t ListUnpinnedBlackAttackersWithXRays(const TChessboard* board, int file, int rank, TAttackerList& out);

// The White twin of ListUnpinnedBlackAttackersWithXRays.
std::uint8_t ListUnpinnedWhiteAttackersWithXRays(const TChessboard* board, int file, int rank, TAttackerList& out);

// 1 with *outSquare the first Black man guarding the square (the king when
// next to it, then the first pawn, the first knight, the first matching
// slider of each ray), +64 when pinned; 0 when none.
std::uint8_t FindBlackDefenderOfSquare(const TChessboard* board, int file, int rank, std::uint8_t* outSquare);

// True with *outSquare the first White man, the king included, whose capture
// onto the square the pin rule allows; a pinned first slider ends its ray.
bool FindUnpinnedWhiteDefenderOfSquare(const TChessboard* board, int file, int rank, std::uint8_t* outSquare);

// The Black twin: true with *outSquare the first Black man, the king
// included, whose capture onto the square the pin rule allows; a pinned
// pawn or knight lets the search go on, a pinned slider ends its ray.
bool FindUnpinnedBlackDefenderOfSquare(const TChessboard* board, int file, int rank, std::uint8_t* outSquare);

// True with *outSquare the first White man guarding the square (the king when
// next to it, then pawns, then figures), +64 when a pin to the White king
// forbids its capture there; a pinned man still ends the search.
bool FindWhiteDefenderOfSquare(const TChessboard* board, int file, int rank, std::uint8_t* outSquare);

// Adds to the list (not cleared first; no duplicates) the squares of the
// White men other than pawns and the king that may capture on a square next
// to the Black king; returns the list's count.
std::uint8_t ListWhiteAttackersOfBlackKingZone(const TChessboard* board, TShortSquareList& list);
