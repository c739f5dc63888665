#pragma once
// The moves of the placements that the generation visits: bare placements
// of kings and pieces (no pawns), with no castling and no en-passant right,
// judged by the rules of chess alone. The search's make-moves carry the
// search's bookkeeping and verdicts; the generation must not.

#include <cstdint>

// A placement: 64 figure codes (board/figure_codes.h).
struct TGenPlacement {
  std::uint8_t m_ucSquares[64];
};

struct TGenMove {
  std::uint8_t m_ucFrom;
  std::uint8_t m_ucTo;
};

// Room for every move of one side of a placement of at most seven men.
inline constexpr int GEN_MOVE_ROOM = 160;

// True when a man of the side attacks the square.
bool IsSquareAttackedBySide(const std::uint8_t* squares, int target, bool byWhite);
// True when the side's king stands attacked.
bool IsSideInCheck(const std::uint8_t* squares, bool white);
// The legal moves of the side; returns their count. Pawns have no moves
// here: the generation takes no class with pawns.
int GenerateLegalPlacementMoves(const std::uint8_t* squares, bool white, TGenMove* out);
// The placement after a move.
void PlayPlacementMove(const std::uint8_t* before, TGenMove move, std::uint8_t* after);
