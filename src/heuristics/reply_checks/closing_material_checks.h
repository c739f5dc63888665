#pragma once
// The closing checks of the per-reply checks: endings in which White's
// material, the kings' places and the moves left say that White cannot
// mate in time (2, no mate) or hardly can (1, doubtful).

#include <cstdint>

#include "board/chessboard.h"

namespace reply_checks {

// The answer and, for the moves log, the code of the check that decided
// (-2 to -13; 0 when none did and the answer is 0).
struct TMaterialVerdict {
  std::uint8_t m_ucResult;
  std::int8_t m_cCode;
};

// Board after the Black reply, White to move.
TMaterialVerdict RunClosingMaterialChecks(TChessboard* board);

// Predicates of the checks; the box of radius k is the squares whose file
// and rank each differ by at most k from the Black king's, clipped.
// A Black man other than the king in the box of radius r + 1.
bool HasBlackManWithinRadius(const TChessboard* board, int r);
// White pawns in the box of radius r + 1, a lower rank bound of index 2
// lowered to 1.
int CountWhitePawnsWithinRadius(const TChessboard* board, int r);
// Black pawns (0x82) in the box of radius r + 1.
int CountBlackPawnsWithinRadius(const TChessboard* board, int r);
// Black men other than the king and plain pawns next to the Black king
// (0 when Black has no queen, rook, bishop or knight).
int CountBlackFiguresNextToBlackKing(const TChessboard* board);
// No Black bishop, rook, queen or knight has a step square (its kind's
// neighbours, a knight's jumps) that is empty, White, or the Black king's.
bool AreAllBlackFiguresBoxedIn(const TChessboard* board);
// Every square the Black queen on the square can reach, not covered by a
// White pawn, is attacked by White and, the queen lifted, not defended by Black.
bool IsBlackQueenTrapped(TChessboard* board, int queenSquare);
// The first Black rook stands where White cannot easily win or pin it.
bool IsBlackRookLoose(const TChessboard* board);

}  // namespace reply_checks
