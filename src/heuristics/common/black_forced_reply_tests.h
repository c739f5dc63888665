#pragma once
// Yes/no questions about Black's replies, or about Black's chances against
// one White man, that the per-reply checks, the sweeping-rook test and the
// queen-against-rook leaf rules ask. Every trial move is made on a child
// slot; the board is left as it was found.

#include <cstdint>

#include "board/chessboard.h"
#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/move.h"
#include "predicates/side_move_lists.h"

// Black to move: each legal reply made on the child slot and put to
// judge(child, reply, mover), mover the man that made it; a doubtful reply
// fails. True when the judge accepts every reply (and without a legal
// reply); false when no ply is left for one.
template <class TJudge>
bool EveryLegalBlackReplyPasses(TChessboard* board, TJudge judge) {
  TMove replies[MAX_MOVES];
  const std::uint8_t n = DropIllegalBlackMoves(board, replies, ListBlackRepliesOfSide(board, replies));
  for (int i = 0; i < n; ++i) {
    TMove reply = replies[i];
    const TFigureCode mover = board->m_ucSquares[reply.m_ucFrom];
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    const std::uint8_t made = MakeBlackMove(child, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL || !judge(child, reply, mover)) return false;
  }
  return true;
}

// Black to move: exactly one reply escapes a quick mate (White has no mate
// in one and, with more plies after the reply, no mate in two or no mate in
// three whose second move checks); that reply goes to *out. A doubtful
// reply gives false.
bool FindSingleBlackEscapeFromQuickMate(TChessboard* board, TMove* out);

// Black to move: the Black king, lifted from its square, has at most one
// flight square and exactly one reply defends (out of check every legal
// reply; in check one that takes the checker, moves the king or leaves
// White without a mate in one); that reply goes to *out.
bool FindSingleBlackDefenceWithFewFlights(TChessboard* board, TMove* out);

// Black to move: every legal Black move is a rook or queen move onto a
// square no other Black man but the king guards, and one next to the Black
// king is attacked twice by White. True without a legal move.
bool AllBlackMovesHangHeavyPiece(TChessboard* board);

// Black to move: every legal reply is a king move after which White mates
// in one, or a rook or queen move whose man White can then take. A doubtful
// reply, or any other reply, gives false.
bool AllBlackRepliesLoseKingOrHeavyPiece(TChessboard* board);

// After White's move to t: Black can take the moved figure, asked only
// while White is short of figures and the move took no Black piece (nor a
// pawn beside the Black king). Never for a moved king or pawn.
bool CanBlackTakeMovedWhiteFigure(TChessboard* board);

// A Black man can move off (file, rank), when it is not a pawn, or another
// Black man can come to guard the square with one move.
bool CanBlackMoveOrGuardManOnSquare(TChessboard* board, int file, int rank);

// The Black man on a may stand on b: it does not leave a pin line to its
// king, and another unpinned Black man guards b or no unpinned White man
// but the king attacks it.
bool IsSquareSafeForBlackMan(TChessboard* board, int a, int b);
