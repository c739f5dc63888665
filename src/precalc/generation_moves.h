#pragma once
// The moves of the placements that the generation visits: bare placements
// of kings, pieces and pawns, with no castling and no en-passant right,
// judged by the rules of chess alone. The search's make-moves carry the
// search's bookkeeping and verdicts; the generation must not. An
// en-passant capture is generated only on request, right after the double
// step it answers, since the placements hold no right to it.

#include <cstdint>

// A placement: 64 figure codes (board/figure_codes.h).
struct TGenPlacement {
  std::uint8_t m_ucSquares[64];
};

// Plain, so that move lists on the stack cost nothing to make; a move
// written as {from, to} has neither promotion nor en passant.
struct TGenMove {
  std::uint8_t m_ucFrom;
  std::uint8_t m_ucTo;
  std::uint8_t m_ucPromotion;  // figure code of the new piece, 0 for none
  bool m_bEnPassant;           // takes the pawn beside m_ucFrom that just passed m_ucTo
};

// Room for every move of one side of a placement of at most seven men
// (a pawn about to promote has up to twelve).
inline constexpr int GEN_MOVE_ROOM = 160;

// True when a man of the side attacks the square.
bool IsSquareAttackedBySide(const std::uint8_t* squares, int target, bool byWhite);
// True when the side's king stands attacked.
bool IsSideInCheck(const std::uint8_t* squares, bool white);
// The legal moves of the side; returns their count. A pawn reaching the
// last rank gives four moves, to queen, rook, bishop and knight.
int GenerateLegalPlacementMoves(const std::uint8_t* squares, bool white, TGenMove* out);
// The placement after a move.
void PlayPlacementMove(const std::uint8_t* before, TGenMove move, std::uint8_t* after);

// A move of a man into another material class: a capture or a promotion.
bool LeavesMaterialClass(const std::uint8_t* before, TGenMove move);
// A pawn's move two squares forward.
bool IsPawnDoubleStep(const std::uint8_t* before, TGenMove move);
// The legal en-passant captures of the side to move (`white`) of the
// opponent's pawn that has just stepped past `passedTo`; their count.
int GenerateEnPassantCaptures(const std::uint8_t* squares, int passedTo, bool white, TGenMove* out);
