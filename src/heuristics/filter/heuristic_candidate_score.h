#pragma once
// The heuristic path's score byte of a candidate from its two counters, the
// rule on the no-move data that closes the rule chain, and the final order
// of the list.

#include <cstdint>

#include "board/move.h"
#include "heuristics/filter/filter_call.h"
#include "heuristics/filter/heuristic_path_state.h"

// The bonus for a no-move answer R (mate length in plies): 100 for R / 2 =
// 0 down to 20 for 28; longer answers give 20 as well.
int NoMovePrecalcBonus(std::uint16_t answer);

// The last rule of the chain: the no-move data and the king beside a passed
// pawn, in a split-pawns node.
void ApplyNoMovePrecalcRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c);

// The score byte (read signed) of a candidate that went through the rules:
// the secondary score plus the hint offset as a byte, four times the
// primary, the tablebase term; clamped to -127..125.
std::uint8_t StoreHeuristicScore(std::int8_t primary, std::int8_t secondary, std::uint8_t hintOffset, bool tablebase,
                                 std::uint8_t tablebaseByte);

// After the loop: the hint offset taken back when no hint took part, then
// the whole list sorted ascending on the signed byte.
void OrderHeuristicList(const TFilterCall& call);
