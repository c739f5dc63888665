#pragma once
// The pawn measure of the SH_3MOVESTOMATE block.

#include <cstdint>

#include "board/chessboard.h"

namespace reply_checks {

// The fewest moves a White pawn needs to promote: 7 less its rank, 2 more
// for a pawn blocked by a Black pawn on its file from the next rank up to
// the seventh when no Black pawn stands in that range on a file beside it;
// 65535 without a White pawn.
std::uint16_t MinWhitePawnMovesToPromote(const TChessboard* board);

}  // namespace reply_checks
