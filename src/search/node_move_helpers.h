#pragma once
// Smaller routines the White move generator of the generic node calls while
// it decides which moves a node tries and whether the node is decided
// before any search. Boards given are left as they were (squares changed
// for a test are put back); moves are made in the child slots.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Every White move landing on the square (pins and moving into check are
// left to the make-move); out needs room for MAX_MOVES.
std::uint8_t ListWhiteMovesToSquare(TChessboard* board, int square, TMove* out);

// Can the White king walk to (file, rank), and does Black then lose at
// once? 0 or 1. When the square is attacked only by Black pawns that White
// could take first, afterCaptures (when given) receives the answer for the
// position without them.
std::uint8_t CanWhiteKingGoToSquare(TChessboard* board, int file, int rank, const std::uint8_t* tracked,
                                    std::uint8_t* scratch, std::uint8_t* afterCaptures);

// The White king put on (file, rank) for a probe: the man there lifted
// (one on a kept blocked square ends the no-unblock heuristic), and the
// check on the Black king found anew. The caller restores the board.
void PutWhiteKingOnSquareForProbe(TChessboard* board, int file, int rank);

// The White king set on (file, rank) (after a White pass when White is to
// move): every Black reply that counts allows a quick mate.
bool WhiteKingOnSquareForcesMate(TChessboard* board, int file, int rank, const std::uint8_t* tracked,
                                 std::uint8_t* scratch, std::uint8_t* out);

// Black pawns 0x82 on the second rank (squares 8 to 15) that can still move.
int CountMobileSecondRankBlackPawns(const std::uint8_t* squares);

// A White king move off the first rank after which a quicker mate is
// forced (SH_SEASNAKE left out meanwhile).
bool WhiteKingMoveForcesQuickerMate(TChessboard* board);

// White to move: a bounded forced-mate search that follows the Black piece
// on trackedSquare; a reply that brings it onto goalSquare counts as
// answered (255: none).
bool FindMateOrTrackedPieceOnSquare(TChessboard* board, int ignored, int trackedSquare, int goalSquare);

// Appends to the list (from count) the quiet moves of the White man on the
// square that give no check, leave the man safe, and after a Black pass
// threaten a mate within two moves; no move twice. Returns the new count.
std::uint8_t AppendQuietThreatMoves(TChessboard* board, int square, std::uint8_t count, TMove* list);
