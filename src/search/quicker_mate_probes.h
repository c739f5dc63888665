#pragma once
// Quicker-mate probes: does White mate here within fewer plies than the
// node's horizon, up to a cap? The generic node is run on the same board at
// the limits 1, 3, 5, ... up to min(plies, cap), the board put back after
// every run, and the first run that mates ends the probe. Once per call,
// where it can pay, the queen-line early-mate test is tried.
//
// While a probe runs, the thread's search context tells the nodes how far
// the probe's limit lies below the outermost probe's horizon (the
// tolerance), so that they may accept a longer register mate that still
// fits that horizon. The positions a probe visits are taken back from the
// solve's position count.

#include <cstdint>

#include "board/chessboard.h"

// White to move (odd plies): true when White mates within min(plies, Cap)
// plies, or the early-mate test proved a mate. The board comes back with
// every field as on entry. Instances: caps 1, 3, 5, ..., 19 and 32767.
template <std::uint16_t Cap>
bool LookForQuickerMate(TChessboard* board);

// One run at min(plies, 9).
bool LookForQuickerMateSingleRun(TChessboard* board);

// The probe whose cap is the largest odd number not above n, for n from 1
// to 18; false without any search for 0 and above 18.
bool LookForQuickerMateWithinPlies(TChessboard* board, std::uint16_t n);

extern template bool LookForQuickerMate<1>(TChessboard*);
extern template bool LookForQuickerMate<3>(TChessboard*);
extern template bool LookForQuickerMate<5>(TChessboard*);
extern template bool LookForQuickerMate<7>(TChessboard*);
extern template bool LookForQuickerMate<9>(TChessboard*);
extern template bool LookForQuickerMate<11>(TChessboard*);
extern template bool LookForQuickerMate<13>(TChessboard*);
extern template bool LookForQuickerMate<15>(TChessboard*);
extern template bool LookForQuickerMate<17>(TChessboard*);
extern template bool LookForQuickerMate<19>(TChessboard*);
extern template bool LookForQuickerMate<32767>(TChessboard*);
