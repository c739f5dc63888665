#pragma once
// Board tests of the Black-reply scorer's module that the filter asks.
// TODO(Black-reply scorer): the scorer's own versions replace these when it
// lands; until then each answers by its short contract.

#include <cstdint>

#include "board/chessboard.h"

// With the square emptied: a Black man other than the king attacks
// (file, rank). Only the square's byte is touched.
bool IsSquareAttackedByBlackVacating(TChessboard* board, int file, int rank, int vacatedSquare);

// The first White man other than the king that attacks (file, rank): 1 with
// its square in *out (+64 when pinned to the White king), 0 when none.
std::uint8_t FindWhiteCapturerOfSquare(const TChessboard* board, int file, int rank, std::uint8_t* out);

// Some square next to the White king holds no White man and Black does not
// attack it.
bool WhiteKingHasFreeNeighbourSquare(const TChessboard* board);

// Some White man can legally go to (file, rank). Not known yet: no.
bool CanWhiteMoveToSquare(TChessboard* board, int file, int rank, int flag);
