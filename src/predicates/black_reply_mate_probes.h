#pragma once
// One- and two-ply probes of Black's replies against White's mate in one.
// Moves are made on the board's child slots; the board is not changed.
// AllBlackRepliesAllowMateInOne, the first of the family, is the kernel's
// (legal_move_counts.h).

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "predicates/single_defences.h"

// Result codes of FindSingleBlackDefenceMateInOne, the single-defence codes.
inline constexpr std::uint8_t SINGLE_DEFENCE_NONE_OR_MANY =
    DEFENCE_NONE_OR_SEVERAL;                                           // two or more, doubtful, stalemate
inline constexpr std::uint8_t SINGLE_DEFENCE_FOUND = DEFENCE_SINGLE;   // exactly one, written to out
inline constexpr std::uint8_t SINGLE_DEFENCE_ALL_LOSE = DEFENCE_NONE;  // every reply allows mate in one

// Black to move: how many legal replies (the pass included in one-colour
// play) avoid White's mate in one.
std::uint8_t FindSingleBlackDefenceMateInOne(TChessboard* board, TMove* out);

// The same count with loses(child) saying which replies lose.
std::uint8_t FindSingleBlackDefence(TChessboard* board, TMove* out, bool (*loses)(TChessboard* child));

// Black to move: the Black man on the square has a legal move after which
// it cannot be taken for free, opens no queen line, is not en prise, and
// White has no mate in one; a move declared doubtful also counts.
bool BlackFigureHasSafeMoveAvoidingMateInOne(TChessboard* board, int square);

// Black keeps a check against the White king whatever king move White
// makes (only king moves are tried). With Black to move: false in check,
// else asked after a Black pass.
bool WhiteKingCannotEscapeChecks(TChessboard* board);
