#pragma once
// The bits of the board's flag words that the candidate filter reads or
// writes beside those the kernel names (board/chessboard.h). Node flags
// travel down the line with the board.

#include <cstdint>

#include "board/chessboard.h"

// Node flags kept by the root preparation's analyses for the filter (none
// of them sets one yet, so the rules that read them do not fire).
inline constexpr std::uint16_t NF_PAWN_PAIR = 0x0040;       // the pawn-pair file is in use
inline constexpr std::uint16_t NF_LONE_FIGURE = 0x0100;     // the path decision's rule 7
inline constexpr std::uint16_t NF_ROOK_PROMOTION = 0x4000;  // rook and promotion rules
inline constexpr std::uint16_t NF_EXPECTED_MOVE = 0x8000;   // the expected-move table is in force
// The lone rook's quick-mode rule marks the line with the queen-line probe's
// bit on purpose: its readers (the evaluation path's edge walk, the scorer's
// long-diagonal pawn rule) answer to either mark, and neither writer reads
// the bit back.
inline constexpr std::uint16_t NF_QUICK_MODE_RULE = NF_QUEEN_LINE_MARK;

// State flags. The king-approach mode: the White king walks to the Black
// king while a figure keeps its route; make-move ends it with SH_KEYSQUARE.
inline constexpr std::uint16_t SF_KING_APPROACH = SF_KEYSQUARE_BOOKKEEPING;
// Two rooks against a minor piece with the Black king in the corner.
inline constexpr std::uint16_t SF_TWO_ROOKS_CORNER = 0x0200;
