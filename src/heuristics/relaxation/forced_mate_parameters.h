#pragma once
// Whether the forced-mate search suits a start position (White to move),
// and with which parameters: the move-generator level, how often the level
// may later be raised (the relax count), and whether it runs together with
// the other special heuristics. Every routine leaves the board as it found
// it; only SetForcedMateParameters and RelaxEdgeForQueenAndBishop write.
//
// The parameter word: low byte the relax class (0 or 1 none, 2 one, or two
// with a high byte; 3 and more that many), high byte the levels added to
// the base level; 0 when the forced-mate search does not suit the position.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// The Black king's free region of FloodBlackKingFreeRegion.
using TRegionList = TSquareList<64>;

inline constexpr std::uint16_t FORCED_MATE_NOT_SUITED = 0;

// The first test: the forced-mate search runs with the other heuristics at
// level 3 without relaxation. whiteMaterial and blackMaterial are material
// sums (queen 9, rook 5, bishop 3, knight 3, pawn 1); blackKingFlights the
// Black king's flight squares counted with the king taken off.
bool SuitsForcedMateWithOtherHeuristics(TChessboard* board, std::int16_t whiteMaterial, std::int16_t blackMaterial,
                                        std::uint8_t blackKingFlights);

// The parameter word, asked when the first test fails.
std::uint16_t ChooseForcedMateParameters(TChessboard* board, std::int16_t whiteMaterial, std::int16_t blackMaterial,
                                         std::uint8_t blackKingFlights);

// Turns a non-zero word into the search context's forced-mate level, start
// level and relax count (level + relax count at most 9), in the mode that
// runs partially with the other heuristics; recomputes the heuristics key.
void SetForcedMateParameters(TChessboard* board, std::uint16_t word);

// For a root whose SH_ word holds SH_FINDFORCEDMATE without a choice of its
// parameters (switched on by name): the first test, then the parameter
// word, as the choice asks them. False when neither suits: the search the
// user asked for then runs at level 2 without relaxation.
bool ChooseForcedMateParametersForRoot(TChessboard* board);

// The base level is 3 rather than 2: a White queen with no Black man near
// the Black king, or at least four White figures and a rook or queen near it.
bool SuitsThreatLevelForForcedMate(TChessboard* board);

// With the strict edge heuristic, no second-cycle relaxation and a lone
// White queen and bishop, the edge heuristic gives way to the king-surrounded
// one. True when it changed the SH_ word (the key is recomputed then).
bool RelaxEdgeForQueenAndBishop(TChessboard* board);

// White pawns that can step (no pawn in front) or take. (The root thread
// proposal counts mobile pawns with pins, under CountMobileWhitePawns.)
std::uint8_t CountUnblockedWhitePawns(const TChessboard* board);

// Appends to the region every square connected to the square through
// squares next to each other that hold no Black man and White does not
// attack with the Black king taken off. The start square is not added; the
// caller clears the region first.
void FloodBlackKingFreeRegion(TChessboard* board, int square, TRegionList* region);
