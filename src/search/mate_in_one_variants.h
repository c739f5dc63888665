#pragma once
// IsWhiteMateInOne without its fast refutation: the same answer by trying
// every checking move. Kept for the benchmark that weighs the refutation.

#include "board/chessboard.h"

bool IsWhiteMateInOneWithoutRefutation(TChessboard* board);
