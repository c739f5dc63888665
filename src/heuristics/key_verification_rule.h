#pragma once
// The heuristics' rule for the verification of a candidate key (a mate
// proven while Black replies may have been dropped): every Black reply is
// searched again, in the scorer's order but with none of its drops or
// verdicts and no check, and White keeps the
// restriction of its candidates that the pass had, so that the filter prunes
// as it pruned in the pass. Restricting White only loses mates: a
// verification that finds none leaves the move open for a later pass.

#include "board/chessboard.h"
#include "board/heuristics_entry.h"

TVerificationPlan PlanKeyVerification(const TChessboard* root);
