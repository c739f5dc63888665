/*
 * Binds the probe template to the engine's FindMate search and queen-line test, and offers it with
 * a cap fixed at compile time or chosen at run time.
 */
#include "search/quicker_mate_probes.h"

#include "search/find_mate.h"
#include "search/queen_line_probe.h"
#include "search/quicker_mate_probe_steps.h"

template <std::uint16_t Cap>
bool LookForQuickerMate(TChessboard* board) {
  return quicker_mate::Probe<Cap, false, FindMate, ProbeQueenLineThroughBlackRook>(board);
}

// The template body is visible only in this source, so a cap used elsewhere needs its instance
// here.
template bool LookForQuickerMate<1>(TChessboard*);
template bool LookForQuickerMate<3>(TChessboard*);
template bool LookForQuickerMate<5>(TChessboard*);
template bool LookForQuickerMate<7>(TChessboard*);
template bool LookForQuickerMate<9>(TChessboard*);
template bool LookForQuickerMate<11>(TChessboard*);
template bool LookForQuickerMate<13>(TChessboard*);
template bool LookForQuickerMate<15>(TChessboard*);
template bool LookForQuickerMate<17>(TChessboard*);
template bool LookForQuickerMate<19>(TChessboard*);
template bool LookForQuickerMate<32767>(TChessboard*);

// Searches once, at 9 plies or the plies left if fewer, without the shorter runs first.
bool LookForQuickerMateSingleRun(TChessboard* board) {
  return quicker_mate::Probe<9, true, FindMate, ProbeQueenLineThroughBlackRook>(board);
}

// The probe of each odd ply bound, 1 to 17; an even bound takes the odd one
// below it.
constexpr bool (*kQuickerMateWithinPlies[])(TChessboard*) = {
    LookForQuickerMate<1>,  LookForQuickerMate<3>,  LookForQuickerMate<5>,
    LookForQuickerMate<7>,  LookForQuickerMate<9>,  LookForQuickerMate<11>,
    LookForQuickerMate<13>, LookForQuickerMate<15>, LookForQuickerMate<17>};

bool LookForQuickerMateWithinPlies(TChessboard* board, std::uint16_t n) {
  if (n < 1 || n > 18) return false;
  // Bounds 5 and 6 both give index 2, cap 5; 18 gives index 8, the last entry.
  return kQuickerMateWithinPlies[(n - 1) / 2](board);
}
