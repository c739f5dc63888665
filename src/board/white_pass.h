#pragma once
// The White pass that the Black mobility questions ask "after": a null move
// on the White king's square, made on the board's child slot.

#include "board/chessboard.h"

// White to move: copies the board into its child slot (parent the board),
// lowers the plies by one, sets the last move to a null move from and to the
// White king's square and clears the context's per-ply result word of the
// new ply count. White may be in check; the checkers are copied as they
// are. Returns the pass board, or nullptr when the board has no plies left.
TChessboard* MakeWhitePassOnChildSlot(TChessboard* board);

// The board a Black mobility question is asked on: the board itself with
// Black to move, else the board after a White pass; null when White is to
// move and no ply is left for the pass.
inline TChessboard* BoardWithBlackToMove(TChessboard* node) {
  return node->IsWhiteToMove() ? MakeWhitePassOnChildSlot(node) : node;
}

// The same null move on the given king's square: with the Black king's, the
// Black pass made without the make-move.
TChessboard* MakePassOnChildSlot(TChessboard* board, int kingSquare);

// Black to move: ask(board); White to move: ask(pass) on the White pass
// made on the child slot, the answer's zero (0, false) when the board has no
// plies left for it.
template <class TAsk>
auto AfterWhitePass(TChessboard* board, TAsk ask) -> decltype(ask(board)) {
  TChessboard* const asked = BoardWithBlackToMove(board);
  return asked == nullptr ? decltype(ask(board)){} : ask(asked);
}

// True when the board's last move is a pass made while the parent board had
// the White king in check (64, a double check, included). A board without a
// parent shows no pass.
bool IsPassInCheck(const TChessboard* board);

// The square of the man that checked the White king before White passed, or
// -1 (also for a double check, which names no square).
int PassCheckerSquare(const TChessboard* board);
