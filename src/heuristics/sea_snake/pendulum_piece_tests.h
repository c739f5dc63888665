#pragma once
// Tests of the sea-snake generation about the Black pendulum piece: who may
// take it, whether it checks the White king after a pawn move, whether it
// alone guards the first pendulum square, and whether a Black slider can
// reach the White king's lines. White to move unless stated; the board is
// left as it was.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/short_square_list.h"
#include "heuristics/sea_snake/node_pattern.h"

namespace sea_snake {

// The White bishop, rook, queen or knight on from can take on to along its
// line (or by its jump), the pin rule allowing.
bool CanWhitePieceCaptureAlongLine(const TChessboard* board, int from, int to);

// The White man on attacker may take the pendulum piece on pendulum.
bool CanWhiteManTakePendulumPiece(const TChessboard* board, int pendulum, int attacker);

// The White men, neither pinned nor behind another, that may take the
// pendulum piece on the square.
TShortSquareList WhiteMenAllowedToTakePendulum(const TChessboard* board, int pendulum);

// The White moves that take the pendulum piece (or the man the parent knew
// as it, where it went), by the men allowed to; the count.
int ListCapturesOfPendulumPiece(TChessboard* board, TMove* out);

// After the White pawn move, the pendulum piece on P can check the White
// king from a square that counts; true when such a square lies one file
// from the pawn's origin and one rank above it. *flag: some square counted.
bool PendulumPieceChecksAfterPawnMove(TChessboard* board, int from, int to, int pendulum, bool* flag,
                                      const TAllowedSquares* allowed, int remembered);

// Black does not attack the first pendulum square but with the pendulum
// piece.
bool IsPendulumSquareFreeOfOtherGuards(TChessboard* board);

// The Black slider on the square can reach a line of the White king that
// one White man blocks, or step onto a free line of it.
bool CanBlackSliderReachWhiteKingLine(const TChessboard* board, int square);

// The pendulum piece taken off the board: {square, code}, or {NO_SQUARE, 0}.
struct TLiftedPiece {
  std::uint8_t m_ucSquare = NO_SQUARE;
  std::uint8_t m_ucCode = 0;
};
TLiftedPiece LiftPendulumPiece(TChessboard* board);

}  // namespace sea_snake
