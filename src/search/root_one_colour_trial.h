#pragma once
// The one-colour trial of a root: with one bishop each on squares of
// different colours, no heavy pieces and the knights playing on White's
// colour, the Black bishop can hardly take part, and the root searches
// with it off the board (one-colour play) until the pass without
// heuristics.

#include "board/chessboard.h"
#include "board/move.h"

// The trial needs more plies than this.
inline constexpr int kOneColourTrialPlies = 12;

struct TOneColourTrial {
  bool m_bActive = false;
  TChessboard m_Saved;  // the board as it was before the trial
};

// The trial's conditions on the board (plies left and the place of the
// board below the root are the caller's).
bool IsOneColourTrialPossible(const TChessboard* board);

// One-colour play set by the colour of White's bishop, the key recomputed
// and the Black bishop taken off; the board must meet the conditions. The
// root trial and the Black half's conversion of search mode 1 share it.
void TakeBlackBishopOffForOneColourPlay(TChessboard* board);

// Starts the trial when the board is below the root (or analysed as
// shown), has more than 12 plies and meets the conditions: the board is
// kept, one-colour play set by the colour of White's bishop and the Black
// bishop taken off.
void StartOneColourTrial(TChessboard* board, bool analysing, TOneColourTrial& trial);

// Puts the kept board back; nothing when no trial runs.
void EndOneColourTrial(TChessboard* board, TOneColourTrial& trial);

// A key proven under the trial holds for one-colour play only: it counts
// when the Black half, searched again on the board with its bishop (the
// heuristics of the pass kept), is mated too.
bool ConfirmKeyWithBlackBishop(const TChessboard* board, const TOneColourTrial& trial, TMove move);
