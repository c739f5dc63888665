#pragma once
// How the short solvers share verdicts through the problem's temporary
// register: when a board may be looked up, when a verdict may be stored, and
// the accesses themselves (with the one-colour marker in place).
//
// A stored verdict is never a guess: nothing is stored in shallow searches
// (root at 9 plies or fewer), for boards with 2 plies or fewer, while a stop
// or request is aimed at the thread, while the thread is told to leave, or
// for a board whose en-passant or castling rights its squares do not show.

#include <cstdint>

#include "board/chessboard.h"

namespace short_mate_register {

// Lookups and stores happen only below roots of more than 9 plies.
inline constexpr std::uint16_t kShallowRootPlies = 9;

// The board belongs to a problem whose root lies deep enough and passes
// IsRegisterComparable.
bool MayLookUp(const TChessboard* board);

// MayLookUp for a board of the short searches: 3 plies or more, or fewer
// inside a quicker-mate probe that grants extra moves.
bool MayProbeShortMate(const TChessboard* board);

// MayLookUp, more than 2 plies left, and no stop, request or leave pending
// for the thread.
bool MayStore(const TChessboard* board);

// The main table's answer for the board within the plies: 1 a mate known
// within them, 0 no mate known for at least them, 254 nothing known.
std::uint8_t ProbeMainTable(TChessboard* board, std::uint16_t plies);

// The register's full lookup under the board's SH word and heuristics key:
// 1 mate, 0 no mate, 255 doubtful, 253 a doubtful mate, 254 not known.
std::uint8_t LookupWithHeuristics(TChessboard* board, std::uint16_t plies);

// Stores the verdict for the plies when MayStore holds (a full register is
// cleaned up once first, and the verdict dropped when that made no room).
void StoreVerdict(TChessboard* board, std::uint16_t plies, bool mate);

}  // namespace short_mate_register
