#pragma once
// Routines of the special-heuristic choice that the board predicates ask.
//
// TODO(special-heuristic choice): these are built from the short contracts
// the predicates rely on; the module's own versions replace them.

#include <cstdint>

#include "board/attacker_lists.h"
#include "board/chessboard.h"
#include "board/move.h"
#include "board/short_square_list.h"

// A White en-passant capture (from rank index 4) would expose the White king.
// The board is left as it was.
bool IsWhiteEnPassantBlockedByPin(TChessboard* board, TMove move);

// A Black en-passant capture (from rank index 3) would expose the Black king.
// The board is left as it was.
bool IsBlackEnPassantBlockedByPin(TChessboard* board, TMove move);

// With the White man on whiteSquare and the Black man on blackSquare lifted
// (White not taken as in check): true when White could then retake on the
// to-square (king, unpinned man, or en passant). Both are put back.
bool ExchangeValueAfterMove(TChessboard* board, int toFile, int toRank, int whiteSquare, int blackSquare);

// The White knight on the square has a jump onto a square without a White
// man and is not pinned to the White king.
bool CanWhiteKnightMove(const TChessboard* board, int file, int rank);

// Writes into out (cleared first) the squares next to both a and b.
void GetCommonNeighbourSquares(int a, int b, TShortSquareList* out);

// Over the Black pawns 0x82 on rank index 1: the largest gain of a promotion
// by push or capture; 0 when none can promote. Callers read only zero or not.
std::uint8_t CountBlackPawnsAboutToPromote(const TChessboard* board);

// Every Black man attacking the square, the king included, sliders behind
// another attacker included (+128); pinned men +64.
std::uint8_t ListBlackAttackersWithXRays(const TChessboard* board, int file, int rank, TAttackerList& out);

// True when every neighbour of the square on the board holds a Black man
// (the Black king counts only when kingAllowed).
// TODO(special-heuristic choice): built from the short contract.
inline bool IsSquareSurroundedByBlackMen(const TChessboard* board, int file, int rank, bool kingAllowed) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if ((df == 0 && dr == 0) || !OnBoard(file + df, rank + dr)) continue;
      const TFigureCode code = board->m_ucSquares[SquareAt(file + df, rank + dr)];
      if (!IsBlack(code) || (code == BLACK_KING && !kingAllowed)) return false;
    }
  return true;
}
