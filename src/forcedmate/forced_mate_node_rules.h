#pragma once
// The small decisions of the forced-mate node that read only the line:
// when the candidates come from a higher level, when progress is
// reported, when levels 7 to 9 first try level 2, and the child's limit
// under the queen cap.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

namespace forced_mate {

// The line came back to an earlier position but for a captured Black pawn:
// at the node itself (two levels up), or two plies up (one level up).
struct TEscalation {
  bool m_bTwoLevels = false;
  bool m_bOneLevel = false;
};

// Asked only with 13 plies or more left; the grandparent only when the
// node does not repeat and 6 plies or more lie behind it in the line.
TEscalation EscalationOf(const TChessboard* node);

// At 11 plies left (mod 32), and beyond 11 only with 11 plies of the line
// behind the node.
bool IsProgressDue(const TChessboard* node);

// White's last move took the Black queen (one that was not a promoted
// pawn, unless the line is only two plies old) and the fallbacks are on.
bool IsLevel2FirstTryDue(const TChessboard* node);

// The child's limit after White's move made on child: limit - 1, but 4
// after a queen move (a promotion to a queen counts) while fewer than 3
// Black officers off the edge stand unlisted on the node.
std::uint16_t QueenCappedLimit(const TChessboard* node, const TChessboard* child, TMove made, std::uint16_t limit);

// The parallel rule: an unbounded limit (above 0x3FFF) and then the
// generic node's rule (within the problem's first multithreading levels,
// not the line's root, outside every nested search, at least two
// candidates of its own, 13 plies or 11 with the node flag).
bool IsHandOffDue(const TChessboard* node, std::uint16_t limit, int count, bool handedOver);

}  // namespace forced_mate
