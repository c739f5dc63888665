#pragma once
// Geometry tests and the move filter of White's candidate filter that the
// board predicates ask.
//
// Built from the short contracts the callers rely on; the filter's own
// versions replace them (heuristics/filter/white_candidate_filter.h).

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

inline constexpr std::uint8_t EDGE_FIRST_RANK = 0;
inline constexpr std::uint8_t EDGE_A_FILE = 1;
inline constexpr std::uint8_t EDGE_LAST_RANK = 2;
inline constexpr std::uint8_t EDGE_H_FILE = 3;
inline constexpr std::uint8_t EDGE_NONE = 255;

// The edge the Black king stands on or next to (its edge distance 0 or 1):
// the first rank, the a-file, the last rank or the h-file; 255 in a corner,
// on b2, b7, g2 or g7, or farther from the edge.
std::uint8_t GetBlackKingEdge(const TChessboard* board);

// With the Black king on an edge: 1 when the square stands more than two
// lines from the king along that edge, else 0; 255 off the edge.
std::uint8_t IsSquareFarFromBlackKingAlongEdge(const TChessboard* board, int square);

// Two squares on one file or rank: the squares between hold only rook-like
// men (bit 0x08), at most one of the other colour than the man on the first.
bool IsLineOfRookMen(const TChessboard* board, int fileA, int rankA, int fileB, int rankB);

// Some square of files first..last, ranks 0..lastRank that Black does not
// attack is controlled by White (next to the White king, attacked by White,
// or, next to the Black king, attacked by two White men).
bool IsRectangleControlledByWhite(const TChessboard* board, int firstFile, int lastFile, int lastRank);
