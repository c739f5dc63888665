#pragma once
// White moves that can give check, found by geometry from the Black king's
// square without making them: direct checks by the man's kind, and the moves
// that leave a line between a White slider and the Black king (discovered
// checks). Every checking move of a legal position is among the candidates;
// some candidates may still be refused by make-move, whose checker field is
// the final word.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "predicates/side_move_lists.h"

// The most candidates one man can yield: a queen's 27 squares. A king's
// discovered steps and castlings, a pawn's promotions and a rook's or
// knight's discovered moves all stay below it.
inline constexpr int FIGURE_CHECKING_MOVES_CAPACITY = 27;

// White to move, the Black king not in check. Writes the candidates of the
// White man on the square from out[0] (from, to and promotion byte; byte 3
// untouched): its direct candidates, then its discovered ones without those
// already listed. 0 when the square holds no White man. While White is in
// check a pawn's discovered candidates are its evasions that leave the line.
std::uint8_t AppendWhiteFigureCheckingMoves(const TChessboard* board, int square, TMove* out);

// The candidates of every White man, squares a1 to h8 in order; out needs
// room for MAX_MOVES entries.
std::uint8_t GenerateWhiteCheckingMoves(const TChessboard* board, TMove* out);

// White to move with two plies left at least: the checking moves made on
// the child slot in turn (one refused or giving no check passed over) until
// test(child) answers true; false when none does.
template <class TTest>
bool SomeWhiteCheckPasses(TChessboard* board, TTest test) {
  if (board->m_usPliesLeft < 2) return false;
  TMove checks[MAX_MOVES];
  const int count = GenerateWhiteCheckingMoves(board, checks);
  return SomeListedWhiteMovePasses(board, checks, count, [&test](TChessboard* child) {
    return child->m_cBlackKingChecker != CHECKER_NONE && test(child);
  });
}

// True when a candidate of the White man on the square, made on the board's
// child slot, leaves the Black king in check. With Black to move the question
// is asked after a Black pass (made on the child slot; the trials then go to
// the pass board's child slot); false when Black is in check and cannot pass,
// or when no plies are left for the move.
bool CanFigureGiveCheck(TChessboard* board, int square);

// White to move: each candidate of the White man on the square made on the
// board's child slot; true at the first that leaves the Black king in check
// and of which holds(child, candidate) is true (every such one when holds is
// nullptr).
bool AnyWhiteFigureCheck(TChessboard* board, int square, bool (*holds)(TChessboard* child, TMove move) = nullptr);

// Black to move and not in check: copies the board into its child slot and
// makes the Black pass there. Returns the pass board, or nullptr when Black
// is in check or the board has no plies left (no pass is made then).
TChessboard* MakeBlackPassOnChildSlot(TChessboard* board);

// The board a question about White's moves is asked on: the board itself
// with White to move, else the board after a Black pass; null when Black is
// to move and cannot pass.
inline TChessboard* BoardWithWhiteToMove(TChessboard* node) {
  return node->IsWhiteToMove() ? node : MakeBlackPassOnChildSlot(node);
}
