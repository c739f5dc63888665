#pragma once
// The tests of the SH_SAVEQUEEN/ROOK block after a Black reply took White's
// queen or rook: can White retake into a position the registers know as
// mated, can White leave Black almost without moves, and does the
// temporary register already know a mate.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

namespace reply_checks {

// Board after the reply: with at most seven men and more than one ply,
// a legal White move onto the reply's square after which every Black reply
// is known as mated.
bool CanWhiteRecaptureIntoKnownMate(TChessboard* board);

// The legal White moves onto the square (a pawn reaching the eighth rank as
// a knight; in check from elsewhere only the king); out has room for
// ATTACKER_LIST_CAPACITY moves. Returns the count.
std::uint8_t GenerateLegalWhiteMovesToSquare(TChessboard* board, int square, TMove* out);

// Board after the reply: 1 or 2 when some White move leaves Black near
// zugzwang (see IsBlackNearZugzwang), tried by retaking on the reply's
// square when it took a rook or queen, else by the evasions in check, else
// by a White pass; 0 otherwise.
std::uint8_t CanWhiteLeaveBlackNearZugzwang(TChessboard* board);

// Black to move: 1 when Black is mated or has one legal move; 2 when it has
// two, both pawn moves, its king on the edge without a flight; else 0.
std::uint8_t IsBlackNearZugzwang(TChessboard* board);

// The temporary register's main table records a mate within the board's
// plies remaining, under its heuristics key.
bool IsMateRecordedInTemporaryRegister(TChessboard* board);

}  // namespace reply_checks
