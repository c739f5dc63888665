#pragma once
// The endgame gate of the root preparation: positions whose root list goes
// straight to the candidate filter's few-men stage, before the list is
// ordered by Black's answers.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

struct TRootGateInputs {
  int m_iWhiteMaterial = 0;  // queen 9, rook 5, bishop and knight 3, pawn 1
  int m_iBlackMaterial = 0;
  bool m_bPromotion = false;       // a White pawn of the seventh rank promotes safely
  bool m_bSeaSnakeChosen = false;  // the sea-snake heuristic was switched on for this list
  int m_iCount = 0;                // the root list
  const TMove* m_pMoves = nullptr;
};

// White to move, at least 13 plies: the root list is sent to the filter.
bool TakesRootFewMenStage(TChessboard* board, const TRootGateInputs& in);

// Black has pawns, neither side a queen or rook, no White pawn can push or
// capture, and every White knight without a Black pawn ahead on its file has
// only White pawns on its jump squares.
bool IsWhiteMaterialStuck(const TChessboard* board);

// The root moves that can be made, give no check, leave the moved man safe
// and threaten mate in one or two.
std::uint8_t CountQuietThreateningMoves(TChessboard* board, int count, const TMove* moves);
