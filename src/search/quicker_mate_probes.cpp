#include "search/quicker_mate_probes.h"

#include "search/find_mate.h"
#include "search/queen_line_probe.h"
#include "search/quicker_mate_probe_steps.h"

template <std::uint16_t Cap>
bool LookForQuickerMate(TChessboard* board) {
  return quicker_mate::Probe<Cap, false, FindMate, ProbeQueenLineThroughBlackRook>(board);
}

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

bool LookForQuickerMateSingleRun(TChessboard* board) {
  return quicker_mate::Probe<9, true, FindMate, ProbeQueenLineThroughBlackRook>(board);
}

bool LookForQuickerMateWithinPlies(TChessboard* board, std::uint16_t n) {
  switch (n) {
    case 1:
    case 2:
      return LookForQuickerMate<1>(board);
    case 3:
    case 4:
      return LookForQuickerMate<3>(board);
    case 5:
    case 6:
      return LookForQuickerMate<5>(board);
    case 7:
    case 8:
      return LookForQuickerMate<7>(board);
    case 9:
    case 10:
      return LookForQuickerMate<9>(board);
    case 11:
    case 12:
      return LookForQuickerMate<11>(board);
    case 13:
    case 14:
      return LookForQuickerMate<13>(board);
    case 15:
    case 16:
      return LookForQuickerMate<15>(board);
    case 17:
    case 18:
      return LookForQuickerMate<17>(board);
    default:
      return false;
  }
}
