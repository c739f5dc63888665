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
// with QueenTempoSearch. A king without a legal step ends the line in
// White's favour (mate or stalemate). movedKing is not read.
bool KingOnlyDefenceSearchBlack(TChessboard* board, int plies, TMoveEntryArray* entries, const TChessboard* reference,
                                bool movedKing, bool passesAllowed);

// The same search in which Black may move every man (evasions in
// check, else every man's moves and a pass in one-colour play); far pawn
// moves are passed over. After a White pass Black's reply is searched by
// KingOnlyDefenceSearchBlack.
bool QueenTempoSearch(TChessboard* board, int plies, TMoveEntryArray* entries, const TChessboard* reference,
                      bool movedKing, bool passesAllowed);
