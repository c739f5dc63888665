#include "search/predicate_services.h"

// TODO(position predicates)
int CountOtherMobileBlackPawns(const TChessboard* /*board*/, int /*square*/) { return 0; }
