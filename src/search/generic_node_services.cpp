#include "search/generic_node_services.h"

#include "board/attacker_list_variants.h"
#include "board/make_move_patterns.h"
#include "board/square_attacks.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"

// TODO(generic search node)
bool FindMateLightReduced(TChessboard* /*board*/, int /*depth*/, int /*followedSquare*/, int /*square*/) {
  return false;
}
