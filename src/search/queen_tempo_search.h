#pragma once
// The queen tempo search: can White, moving only its queen and passing now
// and then, force mate or the return of a reference position? Plies p decide
// the side to move (odd White, even Black). Moves are made on child slots of
// the board's search context; the board itself is never changed. On success
// the entry array keeps the line found; on failure every entry a call added
// is erased again. A board with no plies left makes no move: it fails.

#include "board/chessboard.h"
#include "search/move_entry_tree.h"

// Black defends with the king alone (p even); p odd is White's half, shared
// with KingOnlyDefenceSearchStep. A king without a legal step ends the line in
// White's favour (mate or stalemate). movedKing is not read.
bool KingOnlyDefenceSearchBlack(TChessboard* board, int plies, TMoveEntryArray* entries, const TChessboard* reference,
                                bool movedKing, bool passesAllowed);

// One ply of the same search in which Black may move every man (evasions
// in check, else every man's moves and a pass in one-colour play). Moves
// from the eighth rank over a White pawn are passed over, and out of check
// pawn moves far from the Black king (both squares more than two king steps
// away). singleReply: on Black's turn, a move that is Black's only legal
// one passes the flag on; on White's turn, Black's last move was its only
// one, so White may pass first, Black's reply to the pass being searched by
// KingOnlyDefenceSearchBlack. movedKing: Black's last move was a king move
// (not read).
bool KingOnlyDefenceSearchStep(TChessboard* board, int plies, TMoveEntryArray* entries, const TChessboard* reference,
                               bool movedKing, bool singleReply);
