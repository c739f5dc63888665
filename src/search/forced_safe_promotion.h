#pragma once
// Can White force a pawn's promotion that Black cannot punish at once: every
// Black reply leaves a safe promotion (CanWhitePawnPromoteSafely), or some
// White move now leads there. A heuristic judgement over two plies, never a
// proof of mate. Moves are made in the board's child slots; the board is
// left as it was.

#include "board/chessboard.h"

// Black to move: after every Black reply (a pass in one-colour play) White
// has a safe promotion. A reply make-move calls doubtful fails; with no
// legal reply, true only when Black is mated.
bool AllBlackRepliesAllowSafePromotion(TChessboard* board);

// White to move: a safe promotion now, or one of these moves after which
// AllBlackRepliesAllowSafePromotion holds: the moves of the White pawns on
// the sixth rank, the level-3 threat moves of the verification series after
// them, and, with two plies or more left, the White captures not listed yet
// that give no check.
bool CanWhiteForceSafePromotion(TChessboard* board);
