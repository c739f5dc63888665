#pragma once
// Does an en-passant capture expose the capturing side's king through the
// squares the two pawns leave? Only those lines are looked at: a pin of the
// capturing pawn itself is the pin rule's (PinRuleAllowsWhiteMove /
// PinRuleAllowsBlackMove), which every caller asks beside these; together
// they answer the whole question. The board is not written.

#include "board/chessboard.h"
#include "board/move.h"

// A White pawn on rank index 4 taking en passant: the captured pawn's
// square lies on a free diagonal of the White king with a Black bishop or
// queen first beyond it, or the king stands on rank index 4 and, both pawns
// gone, a Black rook or queen is the first man beyond them on that rank.
bool IsWhiteEnPassantBlockedByPin(const TChessboard* board, TMove move);

// The Black twin: the Black pawn on rank index 3, White sliders.
bool IsBlackEnPassantBlockedByPin(const TChessboard* board, TMove move);
