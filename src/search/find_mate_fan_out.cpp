/*
 * Turns a node kind and log switch known only at run time into a pointer to the matching FindMate
 * template instance.
 */
#include "search/find_mate_fan_out.h"

#include "search/find_mate.h"

TFindMateWorkerNode FindMateWorkerNode(std::int32_t nodeKind, bool logMoves) {
  switch (nodeKind) {
    case 0:
      return logMoves ? &FindMate<0, true, true> : &FindMate<0, false, true>;
    case 1:
      return logMoves ? &FindMate<1, true, true> : &FindMate<1, false, true>;
    case 2:
      return logMoves ? &FindMate<2, true, true> : &FindMate<2, false, true>;
    default:
      // Callers must test for null before calling through the pointer.
      return nullptr;
  }
}
