#pragma once
// Can a Black bishop get out? The root analysis walks the bishop's
// diagonals and tries it on each square White does not guard: a square is
// no way out when the bishop is pinned there, when White then mates, or
// when White then has a safe capture with mate. Three squares the bishop
// can use (its own square among them) set it free.

#include "board/chessboard.h"
#include "board/short_square_list.h"
#include "predicates/escape_probes.h"

// True when the Black bishop on (bishopFile, bishopRank) cannot get out;
// false at the first sign that it can, also when White already mates within
// two moves. The visited list gets the bishop's square and every square it
// can use (the caller decides whether it is reset between bishops); the
// guard list gets the White men found to guard the squares it walks over;
// a White man that mates once the bishop leaves a square it watched goes to
// the committed list. Squares of the excluded list are passed over. The
// board is left as it was found.
bool IsBlackBishopRouteClosed(TChessboard* board, int bishopFile, int bishopRank, TShortSquareList* visited,
                              TShortSquareList* committed, TShortSquareList* guards, const TShortSquareList* excluded,
                              const TCommittedSquares* secondCommitted);
