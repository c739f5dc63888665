#pragma once
// The choice of the special heuristics for a problem, made once per solve
// from the root's position: the SH_ word and its key on the board, the
// parameters in the search context and the problem, and the root's node
// flags. It only picks heuristics: what they find is verified by the search.

#include <cstdint>

#include "board/chessboard.h"
#include "board/relaxation_hooks.h"

// The root's node flags (the caller stores them in the board).
std::uint16_t SelectSpecialHeuristics(TChessboard* board, const TRootMoveScoreMap& scores);

// The choice as the root's heuristics table holds it: always chooses.
bool SelectSpecialHeuristicsForRoot(TChessboard* board, const TRootMoveScoreMap& scores, std::uint16_t* nodeFlags);

// Node flags the choice produces beside the kernel's own.
inline constexpr std::uint16_t NF_SHORT_SEARCH_FAVOURED = 0x0001;
inline constexpr std::uint16_t NF_LONE_WHITE_BISHOP = 0x0080;
inline constexpr std::uint16_t NF_WHITE_MATERIAL_LIGHT = 0x0100;
inline constexpr std::uint16_t NF_BLACK_FIGURES_IMMOBILE = 0x4000;
