#pragma once
// Answers to a check, and the legal-move filter of each side.
//
// The evasion generators are pseudo-legal like the figure generators: king
// steps are not tested for attack and pinned men are not excluded; the
// filters settle that. Order: king moves, captures of the checker,
// interpositions (the square next to the king first), en passant of a
// checking pawn. Under double check only the king moves. A pawn reaching its
// last rank yields the four promotions (queen, rook, bishop, knight). Only
// from, to and the promotion byte of each entry are written; at most
// MAX_MOVES entries are written whatever the position.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// The most men ListWhiteInterposers / ListBlackInterposers can list: a pawn,
// the eight knight squares and the first man of the eight rays (the pawn
// below the square closes one ray, so 16 is never exceeded).
inline constexpr int INTERPOSER_CAPACITY = 16;

// White must be in check; the checker is read from the board.
std::uint8_t GenerateWhiteEvasions(const TChessboard* board, TMove* out);
// Black must be in check. The capture-only pawn 0xA2 takes the checker like
// any Black pawn.
std::uint8_t GenerateBlackEvasions(const TChessboard* board, TMove* out);

// The men of that colour, the king excepted, that can move onto the empty
// square, without any pin test, as (file, rank) pairs; outPairs holds
// INTERPOSER_CAPACITY pairs.
std::uint8_t ListWhiteInterposers(const TChessboard* board, int file, int rank, std::uint8_t* outPairs);
std::uint8_t ListBlackInterposers(const TChessboard* board, int file, int rank, std::uint8_t* outPairs);

// Keep the moves of a list of the side to move that do not leave its king
// attacked, compacted in order at the front (all four bytes of each kept);
// returns the new count. White king steps are also dropped while the single
// queen-mate heuristic is on and the king stands on a recorded square. The
// board is written for the length of a test (a king lifted) and restored.
std::uint8_t DropIllegalWhiteMoves(TChessboard* board, TMove* moves, std::uint8_t count);
std::uint8_t DropIllegalBlackMoves(TChessboard* board, TMove* moves, std::uint8_t count);
