#pragma once
// How the line played on the shown board relates to the problem's variants:
// whether it is the main variant, how far it follows a variant (the moves
// taken back and waiting to be redone included), where variants branch off
// and which next moves they still offer. Moves agree when from, to and
// promotion kind are equal.

#include <map>
#include <set>
#include <span>
#include <string>

#include "board/chessboard.h"
#include "board/move.h"
#include "problem/variant.h"

struct TChessProblem;

// Board of the line -> names of variants.
using TVariantNamesAtBoard = std::map<const TChessboard*, std::set<std::string>>;
// Move text -> names of the variants that play it.
using TNextMoveVariants = std::map<std::string, std::set<std::string>>;

// The variant named as the main variant in the interface language, or null.
const TVariant* GetMainVariant(const TChessProblem* problem);

// How many moves of the variant the board's line (from the move after the
// root board) and then the redo list (its last element first) follow from
// the start; the redo list counts only when the whole line agreed.
int VariantMatchLength(const TChessboard* board, std::span<const TMove> redo, const TVariant& variant);

// VariantMatchLength of the main variant; 0 without one.
int MatchMainVariant(const TChessProblem* problem, const TChessboard* board, std::span<const TMove> redo);

// The longest VariantMatchLength over the variants in map order; `best`
// (when given) receives the first variant reaching it when it is above 0.
int BestVariantMatch(const TChessProblem* problem, const TChessboard* board, std::span<const TMove> redo,
                     const TVariant** best);

// The problem's current board ends the main variant exactly: its plies are
// the start's less the main variant's move count and every move from the
// start agrees. False at the start board and without a main variant.
bool IsShownLineMainVariant(const TChessProblem* problem);

// Walks the line from the root board to the board. At each board P where
// variants first disagree with the line's next move, `beforeLeaving[P]`
// becomes the names still following the line before that move and the
// disagreeing ones are added to `leaving[P]` (neither map is emptied first).
// `nextMoves` is emptied, then gets the next move of every variant still
// following the whole line, only when they offer two or more different
// moves.
void MatchVariantsAlongLine(const TChessProblem* problem, const TChessboard* board, TVariantNamesAtBoard& leaving,
                            TVariantNamesAtBoard& beforeLeaving, TNextMoveVariants& nextMoves);
