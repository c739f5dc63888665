#pragma once
// After a Black move that a king-island test made, White to move: does
// White have a reply that wins at once, a short mate or a move that leaves
// Black without a defence? Only the short tests of the Black-defence probes
// judge; moves are made in the search context's child slots and the boards
// given are never changed.

#include "board/chessboard.h"
#include "board/move.h"
#include "board/short_square_list.h"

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
