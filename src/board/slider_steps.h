#pragma once
// The unit steps a slider moves along, by its kind bits.

#include "board/figure_codes.h"

// Some step the slider of the code moves along (the diagonals for the
// bishop's kind bit, the lines for the rook's, a queen both), file step
// outer and rank step inner from -1 to 1, has test(df, dr) true.
template <class TTest>
bool AnySliderStep(TFigureCode code, TTest test) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const bool diagonal = df != 0 && dr != 0;
      if ((code & (diagonal ? KIND_BISHOP : KIND_ROOK)) != 0 && test(df, dr)) return true;
    }
  return false;
}
