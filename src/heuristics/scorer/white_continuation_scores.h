#pragma once
// After a Black reply, White to move: does White keep its attack going at
// once, and what is the White man beside the White king worth that the
// reply wins.

#include <cstdint>

#include "board/chessboard.h"

// A White move after which White mates at once: a check every Black answer
// to which allows mate in one (none doubtful), or a quiet move after which a
// Black pass allows mate in one. False with one ply left.
bool HasWhiteCheckingContinuation(TChessboard* board);

// The value of the best White man beside the White king that a pin freezes,
// that the man that just moved attacks together with another Black man, and
// that White can neither guard, take the attacker of, nor save by a check;
// 0 none.
std::uint8_t ScoreWhiteKingNeighbours(TChessboard* board);

// The same, counting only men attacked along the line of their pin by a
// Black slider (a queen always).
std::uint8_t ScoreWhiteKingNeighboursWide(TChessboard* board);
