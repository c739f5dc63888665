#pragma once
// Mate in one and in two under the special rules of the mate tests: every
// move is made with the quick make-move, which applies the one-colour play
// restriction, the forbidden-square lists of the context and the castling
// rights of the line. The checking moves are walked in the order of the
// mate-in-one test; the reporting form leaves the first mating move in the
// context's m_MatingMove.

#include "board/chessboard.h"

// White to move: true when some move mates at once. With StoreMatingMove
// the move (from, to, promotion kind; byte 3 carries no meaning) is written
// to m_MatingMove on true; on false m_MatingMove is left as it was. The
// board is unchanged on return; its child slot is overwritten.
template <bool StoreMatingMove>
bool FindMateInOneMoveSpecialRules(TChessboard* board);

extern template bool FindMateInOneMoveSpecialRules<false>(TChessboard*);
extern template bool FindMateInOneMoveSpecialRules<true>(TChessboard*);

// The reporting trials of single moves: true when the move mates, which is
// then written to m_MatingMove. TryMatingMoveSpecialRules makes the move on
// the child slot; the rook, bishop and knight forms try a quiet check in
// place on the board (and put everything back) and a capture on the slot.
bool TryMatingMoveSpecialRules(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);
bool TryMatingRookMoveSpecialRules(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);
bool TryMatingBishopMoveSpecialRules(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);
bool TryMatingKnightMoveSpecialRules(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);

// White to move: true when White mates in at most two moves. A Black reply
// that the make-move answers other than "made" or "refused" defeats the
// White move; a White move that leaves Black no legal reply counts only
// when Black is in check (stalemate is no mate).
bool FindMateInTwoMovesSpecialRules(TChessboard* board);
