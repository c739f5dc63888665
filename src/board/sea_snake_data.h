#pragma once
// The sea-snake pattern: a dual zugzwang in which Black owns a pendulum
// piece shuttling between two squares while the White king walks round to
// lose a tempo on a triangle, Black's pawns changing which squares it may
// use. The routines of SH_SEASNAKE share this record, the lists beside it in
// the search context, the probe maps of the problem and three flags of the
// board (NF_SEA_SNAKE_TRACKING, NF_SEA_SNAKE_RETURN_CHOSEN,
// SF_SEA_SNAKE_RETURN).

#include <cstdint>

#include "board/short_square_list.h"

inline constexpr std::int8_t SEA_SNAKE_SQUARE_UNSET = -1;  // any negative square
inline constexpr std::uint8_t SEA_SNAKE_NO_TURN_BACK = 255;

// Filled by the heuristic choice or by hand in the heuristics dialog.
struct TSeaSnakeData {
  std::int8_t m_cPendulumSquare2 = SEA_SNAKE_SQUARE_UNSET;
  std::int8_t m_cPendulumSquare1 = SEA_SNAKE_SQUARE_UNSET;  // the approachable one
  std::int8_t m_cApproachSquare = SEA_SNAKE_SQUARE_UNSET;
  std::uint8_t m_ucTurnBackSquare = SEA_SNAKE_NO_TURN_BACK;
  std::uint8_t m_ucPendulumPiece = 0;                          // figure code of the Black pendulum piece
  std::uint8_t m_ucSurroundedKingProbe = 0;                    // switch of the surrounded-king probe
  std::uint8_t m_ucRelocateByList = 0;                         // relocate the pendulum piece by the list below
  TShortSquareList m_RelocationSquares{};                      // up to 23 squares and their count
  std::int8_t m_cEnablingRookSquare = SEA_SNAKE_SQUARE_UNSET;  // a Black rook enabling the king plan
  std::uint8_t m_ucCagedKingTests = 0;                         // switch of the caged-king and forced-queen-line tests
  std::uint8_t m_ucPatternAllowance = 0;                       // n; 0 switches the shuttle and promotion rules off
  std::int8_t m_cRookTargetSquare = SEA_SNAKE_SQUARE_UNSET;    // a White rook's target square
  std::uint8_t m_ucRookTargetCode = 0;                         // the figure code expected on it
  std::uint8_t m_bPawnTarget = 0;  // the pawn analysis found a target square for the pendulum piece
  // What the detection saw besides the squares: the king's parity follows
  // the pendulum piece's square (a bishop with a wide region), the squares
  // of the paralysed Black men, and whether movable Black pawns near them
  // may be left out of the king's step choice (no detection sets it).
  std::uint8_t m_bParityFromSquare = 0;
  std::uint8_t m_bIgnoreMobileBlackPawns = 0;
  TSquareList<64> m_DetectionSquares{};

  // The square is set: negative squares are not.
  static constexpr bool IsSet(std::int8_t square) { return square >= 0; }
};

// A square list whose count is signed (the always-listed pawns).
struct TSignedSquareList {
  std::uint8_t m_ucSquares[23] = {};
  std::int8_t m_cCount = 0;
};

inline constexpr int SEA_SNAKE_KING_TARGETS = 300;  // one per two plies of the node stack

// The lists and bytes of the pattern kept in the search context. The plain
// part is copied with the context's state.
struct TSeaSnakeLists {
  TShortSquareList m_FreedMen{};         // White men that became free to act (nothing added to a full list)
  TShortSquareList m_CaptureSquares{};   // squares whose Black occupant White may capture
  TShortSquareList m_BoundBlackMen{};    // Black men whose moves and guards the pattern ignores
  TShortSquareList m_ReservedSquares{};  // White men taking the pendulum piece only by the rook rule
  TShortSquareList m_RootWhitePawns{};   // root squares, traced through the line
  TSignedSquareList m_AlwaysListedPawns{};
  TShortSquareList m_BlockedPushSquares{};  // targets a White pawn must not advance to
  TShortSquareList m_GuardedBlackPawns{};   // Black pawns whose recapture square must not be given
  TShortSquareList m_FreeBlackMen{};        // Black men the confinement analysis found not stuck
  std::int8_t m_cProbeDepthClass = 0;       // 0, 1, 2 or more
  // A White node writes at plies / 2 and reads what the White node two plies
  // above wrote, at plies / 2 + 1.
  std::uint8_t m_ucKingTargetSquares[SEA_SNAKE_KING_TARGETS] = {};
  std::uint8_t m_ucPendulumCheck = 0;  // set by PendulumPieceChecksAfterPawnMove
};

// One step of the king plan.
struct TKingPlanStep {
  std::uint8_t m_ucKingSquare;
  std::uint8_t m_ucTargetSquare;
  std::uint8_t m_bBishopStep;
};
