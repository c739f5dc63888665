#pragma once
// The simple reply scorer and doubt test of the special-heuristic choice,
// which the plain queen-against-rook searches use.
// TODO(special-heuristic choice): replace with ScoreBlackRepliesSimple and
// IsBlackMoveDoubtfulSimple of that module. Until then the scorer keeps
// every reply in generation order and the test finds no reply doubtful: the
// plain searches then judge every Black reply by searching it.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

namespace queen_rook_stand_ins {

inline std::uint8_t ScoreBlackRepliesSimple(TChessboard* /*board*/, std::uint8_t count, TMove* /*list*/) {
  return count;
}
inline bool IsBlackMoveDoubtfulSimple(TChessboard* /*board*/) { return false; }

}  // namespace queen_rook_stand_ins
