#pragma once
// Small routines on one square, one list or one side's men: the White man
// that can block a check, the king's moves to the opposition, the captures
// near the Black king, the men that can move, and the recursive steps of the
// Black king's walk to the centre.
//
// A White man on a line of its king moves only when it is not pinned or
// the move stays on that line.

#include <cstdint>

#include "board/chessboard.h"
#include "board/heuristic_line_state.h"
#include "board/move.h"

// Some White man other than the king can legally move onto the empty square
// (a pawn push or double step, a knight, a line piece over a clear line);
// out receives its file and rank.
bool FindWhiteManToInterpose(const TChessboard* board, int file, int rank, std::uint8_t* out);

// Appends the White king's moves (steps and castling, pseudo-legal) that end
// two squares from the Black king and are not among the first `count`
// entries. Returns the new count; never past MAX_MOVES.
std::uint8_t AppendWhiteKingMovesToOpposition(const TChessboard* board, TMove* list, std::uint8_t count);

// Keeps, in order, the entries whose destination holds a bishop, rook, queen
// or knight standing where its kind reaches the Black king's surroundings.
std::uint8_t KeepCapturesNearBlackKing(const TChessboard* board, TMove* list, std::uint8_t count);

// White men with a legal move, a man stuck below a Black pawn guarded by a
// kept-blocked figure, or whose only move goes onto an immobile attacked
// kept-blocked figure, not counted. With Black to move: after a Black pass
// (0 when Black is in check).
std::uint8_t CountMovableWhiteMen(TChessboard* board);

// Some Black figure (the king and ordinary pawns left out, 0xA2 included)
// has a legal move: its square goes to the context's
// m_ucMovableBlackFigureSquare and 1 is returned, else 0. With White to
// move: after a White pass.
std::uint8_t FindMovableBlackFigure(TChessboard* board);

// The line's note of the Black figure last found able to move; the choice's
// counts note theirs through it too.
inline void NoteMovableBlackFigure(TMobilityProbeLine& line, int square) {
  line.m_ucMovableBlackFigureSquare = static_cast<std::uint8_t>(square);
}

// Steps of the Black king from the square to an empty square of the centre
// (files c to f, ranks 3 to 6), 64 when unreachable; may take a White man on
// its second step (depth 1). attackCache: 0xFF unknown, else White's attack
// (the Black king lifted by the caller); memo: negative unknown, -2 being
// searched, else the stored count. Depth first in a fixed order.
std::uint8_t CountKingStepsToCentreFrom(TChessboard* board, int square, std::uint8_t* attackCache, std::int8_t* memo,
                                        int depth);

// The same over empty squares only.
std::uint8_t CountKingStepsToCentreOverEmpty(TChessboard* board, int square, std::uint8_t* attackCache,
                                             std::int8_t* memo, int depth);
