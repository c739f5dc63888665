#pragma once
// The square probe map of a root chosen for the sea snake: where the White
// king can stand with success while the tracked piece shuttles between its
// two squares, made once for the search's nodes to read from the problem's
// cache.

#include "board/chessboard.h"

namespace sea_snake {

// Nothing unless the context's tracked piece has both of its squares and
// the problem's cache holds no map for the board and these squares; then
// the map is probed and stored. The context's record is left as it was.
void BuildSeaSnakeSquareMap(TChessboard* root);

}  // namespace sea_snake
