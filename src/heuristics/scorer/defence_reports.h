#pragma once
// What the scorer's defence-analysis instances do where the other
// instances would decide the node: they report the reply as a refutation
// found (cleared in the problem's preferred moves and passed to its
// dropped-reply callback) when the node has search mode 2 or an empty SH
// word, write its moves-log line, and go on scoring.

#include "board/chessboard.h"
#include "board/move.h"
#include "heuristics/scorer/scorer_call.h"

// The node reports its refutations: search mode 2 or an empty SH word.
bool ReportsRefutations(const TChessboard* node);

// A test that would have decided fired for the reply made on the child.
void NoteDefenceFinding(const TScorerCall& call, const TChessboard* child, TMove reply);

// The reply's report alone (the preferred moves and the callback).
void ReportRefutation(const TChessboard* node, TMove reply);

// The temporary register decided the node after the reply: the reply
// becomes the first preferred move.
void PreferRegisterRefutation(const TChessboard* node, TMove reply);
