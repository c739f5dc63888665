#pragma once
// Routines that shape a White node's move list: membership, the problem's
// indicated moves put in front, the list cut down to moves that leave Black
// only a return, the pawn-walk test of the target-position comparison, and
// the move from which White can force a sort indication's target position.
// Two moves are the same when from, to and promotion kind agree.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "problem/chess_problem.h"

// The same move stands among the first `count` moves.
bool ContainsMove(const TMove* moves, std::uint8_t count, TMove move);

// Puts in front of the list, walking the set in its order, every move of
// the set that White can play here (evasions when in check) and that the
// list does not hold yet; each goes to the very front, so they end up in
// the reverse of the set's order. Never grows the list beyond `capacity`.
// Returns the new count.
std::uint8_t PrependIndicatedMoves(const TChessboard* board, TMove* moves, std::uint8_t count, int capacity,
                                   const TMoveSet& indicated);

// White to move: writes to out (room for MAX_MOVES), in generation order,
// the White moves after which every Black reply either takes Black's last
// move back without repeating a position of the solve, or puts another man
// on the square that move left while no Black piece then has a move that
// avoids a quick mate; moves that leave Black no reply stay too. A doubtful
// reply drops the move. Returns the number written.
std::uint8_t FilterWhiteMovesAgainstBlackReturn(TChessboard* board, TMove* out);

// Could the White pawn on (file, rank) walk to `target` (a capture step
// onto the next rank counts whatever stands there)? Never for its own
// square. The board is the target position of a sort indication.
bool CanWhitePawnReachSquare(const TChessboard* board, int file, int rank, int target);

// White to move: when the board lacks no man of the target and differs from
// it on at most one square per colour, adds to `set` the first White move,
// in the order toward the target, after which White can force the target
// (within 4 plies; with a differing square, within 2 plies first). Returns
// whether a move was added.
bool AddMoveTowardIndicatedPosition(TChessboard* board, const TChessboard& target, const TRootMoveData& squares,
                                    TMoveSet& set);
