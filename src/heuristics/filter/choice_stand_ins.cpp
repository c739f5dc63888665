/*
 * Looks for a Black pawn one step from promotion whose push or capture the pin rule allows; the
 * other routines ignore the board and return constants.
 */
#include "heuristics/filter/choice_stand_ins.h"

#include "board/pins_and_exposure.h"

std::uint8_t IsBlackPawnAboutToPromote(const TChessboard* board) {
  for (int s = 8; s < 16; ++s) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    if (board->m_ucSquares[s - 8] == EMPTY && PinRuleAllowsBlackMove(board, s, s - 8)) return 1;
    // The file tests keep a capture from wrapping round the board: from square 8, s - 9 would be
    // -1, and from 15, s - 7 would be 8, on the pawn's own rank.
    if (FileOf(s) > 0 && IsWhite(board->m_ucSquares[s - 9]) && PinRuleAllowsBlackMove(board, s, s - 9)) return 1;
    if (FileOf(s) < 7 && IsWhite(board->m_ucSquares[s - 7]) && PinRuleAllowsBlackMove(board, s, s - 7)) return 1;
  }
  return 0;
}
std::uint8_t CountActiveWhiteFigures(TChessboard* /*board*/) { return 0; }
std::uint8_t CountBlackDefendersOfKingZone(TChessboard* /*board*/) { return 0; }
std::uint8_t CountBlackMovesAllowingMate(TChessboard* /*board*/) { return 255; }
std::uint8_t CanWhiteReachSquare(TChessboard* /*board*/, int /*file*/, int /*rank*/, std::uint8_t* /*out*/) {
  return 0;
}
bool HasUncapturableWhiteThreat(TChessboard* /*board*/) { return true; }
bool DoesWhiteWinWithinPlies(TChessboard* /*board*/, int /*plies*/) { return false; }
