#include "search/generic_node_services.h"

#include "search/mate_in_one.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"

// TODO(generic search node): the short solvers answer the short limits;
// a limit beyond four moves, or no mate found, is "not known" (255).
std::uint8_t FindMate(TChessboard* board, bool /*entryProbes*/) {
  bool mate = false;
  switch (board->m_usPliesLeft) {
    case 1:
      mate = IsWhiteMateInOne(board);
      break;
    case 2:
    case 3:
      mate = IsWhiteMateInTwo(board);
      break;
    case 4:
    case 5:
      mate = IsWhiteMateInThree(board);
      break;
    case 6:
    case 7:
      mate = IsWhiteMateInFour(board);
      break;
    default:
      break;
  }
  return mate ? NODE_MATE : NODE_DOUBTFUL;
}

// TODO(generic search node)
bool LookForQuickerMateWithDepthSetting(TChessboard* /*board*/) { return false; }

// TODO(generic search node)
bool ProbeQueenLineThroughBlackRook(TChessboard* /*board*/, TMove* /*outMove*/) { return false; }

// TODO(generic search node)
bool FindMateLightReduced(TChessboard* /*board*/, int /*depth*/, int /*followedSquare*/, int /*square*/) {
  return false;
}
