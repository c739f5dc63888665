#pragma once
// The analysis of White's moves for the sea-snake heuristic: among the
// given moves, the one after which (or after Black's only defence to which)
// the sea-snake pattern holds, recorded for the search. The root's choice
// of heuristics, the root preparation and the heuristics dialog ask it.

#include "board/chessboard.h"
#include "board/move.h"
#include "board/short_square_list.h"

// board: White to move; moves: count of White's moves on it. True when a
// move was recorded: it joins the problem's moves after which the sea snake
// applies, and the pattern's record goes to the search context. The board's
// SH_ word and key are as before on return.
bool AnalyseWhiteMovesForHeuristicSelection(TChessboard* board, int count, TMove* moves);

// The choice's analysis (the board its root, White to move): with
// SH_SEASNAKE not chosen, the heuristic allowed and at least 17 plies left,
// White's moves are analysed; when that records nothing, the moves after a
// White move and Black's reply are probed.
// 1 when a move was recorded, else 0.
std::uint8_t AnalyseWhiteMovesForSeaSnake(TChessboard* board);

// Black to move: some reply is doubtful, or checks White with no evasion
// that can be made. The SH_ word is set aside for the test.
bool CanBlackMateWhiteAtOnce(TChessboard* board);

// The Black pawns (square order) beside a Black bishop whose four diagonal
// neighbours are off the board or held by Black men.
TShortSquareList CollectPawnsBesideBlockedBlackBishop(const TChessboard* board);
