#pragma once
// Repetition within the line: the boards of a line are linked through
// m_pParent, so an earlier position is found by walking up two plies at a
// time for as long as the moves on the way are reversible.

#include <cstdint>

#include "board/chessboard.h"

// Black castling rights of a board, 0 to 3: 0 unless the Black king stands on
// e8 here and on the root board with no move of the line landing on e8; then
// 2 for the a8 rook and 1 for the h8 rook, each unmoved in the same sense.
std::uint8_t BlackCastlingRightsOfLine(const TChessboard* board);

// The first earlier board of the line, four plies up or more by steps of
// two, with the board's squares and Black castling rights, every move on
// the way reversible (no pawn move, no capture); null when none.
const TChessboard* FindRepeatedAncestor(const TChessboard* board);

// The part of FindRepeatedAncestor's walk that every child of a node
// shares: the boards it compares for a child whose own move was
// reversible, nearest first (the first kCapacity of them; m_bMore: the walk
// may go on above the last one listed).
struct TRepetitionCandidates {
  static constexpr int kCapacity = 16;
  const TChessboard* m_pBoards[kCapacity];
  int m_iCount = 0;
  bool m_bMore = false;
};
void ListRepetitionCandidates(const TChessboard* node, TRepetitionCandidates& out);

// FindRepeatedAncestor(child) for a child of the node the candidates were
// listed for.
const TChessboard* FindRepeatedAncestorAmong(const TChessboard* child, const TRepetitionCandidates& candidates);

// True when the board repeats an earlier board of its line (same squares,
// same Black castling rights, reached by reversible moves only) whose plies
// remaining have the parity of this board's, are not 0 and are at most the
// problem's stipulated ply count. Only the first equal board is looked at.
bool RepeatsEarlierPosition(const TChessboard* board);
