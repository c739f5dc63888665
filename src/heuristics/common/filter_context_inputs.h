#pragma once
// Values of the search context that the filter's rules read. Those that
// nothing in the program sets read "none" for good, and the rules that need
// them do not fire. A rule that does not fire only leaves a candidate where
// the other rules put it; no answer of the search depends on it.

#include <cstdint>

#include "board/chessboard.h"
#include "board/search_context.h"
#include "board/short_square_list.h"
#include "heuristics/common/heuristic_parameters.h"

namespace filter_inputs {

// The square of the Black man that White is to win by force (negative:
// none). Only the filter names it; the choice never picks such a man, so the
// filter's forced-win rule stays off.
inline std::int8_t ForcedWinTargetSquare(const TChessboard* /*board*/) { return -1; }

// The left file of the passed Black pawn pair that the few-men choice found
// (with node flag NF_PAWN_PAIR).
inline int PassedPawnPairFile(const TChessboard* board) {
  return HeuristicParameters(StateOf(board)).m_ucPassedPawnPairFile;
}

// The target square paired with kept-blocked entry i (255 none), the list
// of targets, how many of them are blocked and the unblock switch. No
// routine pairs targets with the kept figures, so these read "none" for
// good: every move of a kept figure counts as unblocking it, and the rules
// on listed targets do not fire.
inline std::uint8_t KeptBlockedPairedTarget(const TChessboard* /*board*/, int /*entry*/) { return 255; }
inline bool IsKeptBlockedTargetListed(const TChessboard* /*board*/, std::uint8_t /*square*/) { return false; }
inline std::uint8_t BlockedTargetCount(const TChessboard* /*board*/) { return 0; }
inline bool IsUnblockSwitchOn(const TChessboard* /*board*/) { return false; }

// Inputs that only the filter reads and the choice never sets: the edge
// switch and its square (255 none), the cornering switch and the first
// heuristic parameter byte. They answer "off", so the rules that read them
// stay out.
inline bool IsEdgeSwitchOn(const TChessboard* /*board*/) { return false; }
inline std::uint8_t EdgeSwitchSquare(const TChessboard* /*board*/) { return 255; }
inline bool IsCorneringSwitchOn(const TChessboard* /*board*/) { return false; }
inline std::uint8_t FirstHeuristicParameterByte(const TChessboard* /*board*/) { return 0; }

// The key-line byte: the key figure is a rook, whose line to the Black king
// is a file or a rank; otherwise it is a diagonal. The choice writes it with
// the key figure, and make-move reads the same mode.
inline bool IsKeyLineByteSet(const TChessboard* board) { return HeuristicSettingsOf(board).m_bKeyWhiteFigureIsRook; }

}  // namespace filter_inputs
