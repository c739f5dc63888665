#pragma once
// TODO(Black-reply scorer): its register proofs answer whether every Black
// reply is known mated by the temporary or the global register; until they
// meet these checks nothing is known (255).

#include <cstdint>

#include "board/chessboard.h"

// Black to move: 1 every reply known mated within the plies left (Black
// mated included), 0 some reply escapes, 255 not known. plyLimit 0: the
// board's plies less one.
std::uint8_t ProbeGlobalRegisterAfterBlackMoves(TChessboard* board, std::uint16_t plyLimit);
