#pragma once
// The per-reply check of the scorers' forced-mate mode: the surrounded-king
// check, asked on the board after the reply under the node's entry SH word
// (the scorer has narrowed the node's word to SH_FINDFORCEDMATE alone), with
// the moved figure followed in the child's list of figures kept blocked.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// node: narrowed; true when the check runs and fails (the node is doubtful).
// The child gets the narrowed word and its own key back. With logMoves a
// failing check writes the reply's line to the moves log, its reason
// SH_ASSERTBLACKKINGSURROUNDED.
bool SurroundedKingCheckFails(const TChessboard* node, TChessboard* child, TMove reply, std::uint32_t entryWord,
                              std::int32_t entryKey, bool logMoves);
