#pragma once
// The heuristic path of the candidate filter: every candidate scored by a
// chain of chess rules keyed to the node's SH_ bits, its material and the
// placement of kings and pawns; the list sorted ascending on the signed
// byte (127 pruned). Returns the kept count, or the full candidate count
// with the list unsorted when a stop request ends the loop.

#include "heuristics/filter/filter_call.h"

struct THeuristicPathExit {
  bool m_bStopped = false;  // a stop request for every thread ended the loop
  int m_iKept = 0;
};

THeuristicPathExit RunHeuristicPath(TFilterCall& call);
