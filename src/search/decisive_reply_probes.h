#pragma once
// After a Black move that a king-island test made, White to move: does
// White have a reply that wins at once, a short mate or a move that leaves
// Black without a defence? Only the short tests of the Black-defence probes
// judge; moves are made in the search context's child slots and the boards
// given are never changed.

#include "board/chessboard.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move.h"
#include "board/short_square_list.h"
#include "predicates/side_move_lists.h"
#include "search/black_defence_probes.h"

// The reply takes the earlier move back exactly.
bool IsReverseOf(TMove reply, TMove earlier);

// After a Black reply that lands where the earlier Black move came from,
// and that the short tests did not refute: a Black piece still has a move
// avoiding the mate (in one with 3 plies left, in two with more; always
// with one ply left).
bool DoesBlackPieceStillEscape(TChessboard* child);

// True when White mates within two moves, or (unless blackMove captured a
// man) some White move takes a Black figure after which every reply but the
// named piece's quiet moves allows a mate within two
// (AllBlackRepliesExceptPieceAllowMateInTwo with replyArgument), or leaves
// Black no defence (HasBlackDefence). With kingDestinations every move is
// tried and the destinations of the winning White king moves are added to
// it (each once); replyArgument may be null.
bool HasWhiteDecisiveReply(TChessboard* board, TMove blackMove, TShortSquareList* kingDestinations,
                           const std::uint8_t* replyArgument);

// Black to move: some reply other than the exact reverse of skippedMove
// (the Black move two plies earlier) escapes the short tests: a reply that
// does not check the White king and is not mated in one, one that White
// cannot mate within two moves, one the make-move declares doubtful, or a
// stalemate. A reply onto skippedMove's from-square that is mated neither
// way escapes only when a Black piece still has a move avoiding the mate.
bool HasBlackDefence(TChessboard* board, TMove skippedMove);

// The move loop the decisive-reply probes share, White to move after
// blackMove: nothing when blackMove captured a man (a pass aside);
// otherwise a White move that takes a Black figure after which every reply
// but the named piece's quiet moves allows a mate within two, or one after
// which escapes(child, blackMove) is false, wins. With kingDestinations all
// moves are tried and the winning White king moves' destinations listed.
template <class TEscapes>
bool FindWhiteMoveLeavingNoEscape(TChessboard* board, TMove blackMove, TShortSquareList* kingDestinations,
                                  const std::uint8_t* replyArgument, TEscapes escapes) {
  const TChessboard* parent = board->m_pParent;
  if (parent != nullptr && !blackMove.IsNull() && blackMove.m_ucTo < 64 &&
      parent->m_ucSquares[blackMove.m_ucTo] != EMPTY)
    return false;
  TMove moves[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(board, moves);
  const int king = board->WhiteKingSquare();
  bool won = false;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    TMove move = moves[i];
    const TFigureCode taken = board->m_ucSquares[move.m_ucTo];
    const bool tookFigure = IsBlack(taken) && KindOf(taken) >= KIND_BISHOP;
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    if (tookFigure && AllBlackRepliesExceptPieceAllowMateInTwo(child, replyArgument)) return true;
    if (escapes(child, blackMove)) continue;
    if (kingDestinations == nullptr) return true;
    const std::uint8_t to = moves[i].m_ucTo;
    if (moves[i].m_ucFrom == king && !kingDestinations->Contains(to) &&
        kingDestinations->m_ucCount < TShortSquareList::kCapacity)
      kingDestinations->Add(to);
    won = true;
  }
  return won;
}
