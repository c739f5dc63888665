#pragma once
// The targeted lines the main node's depth-setting quicker-mate probe tries
// when its runs found no mate: typical endings of long direct mates whose
// decisive move lies just beyond the probe's depth (a promotion, a queen
// that mates with the king's opposition, the capture of a man that lost
// its protection). Each line is a White move whose every Black reply must
// leave a position in which a short probe finds the mate, so a true answer
// is always a proven mate within the board's plies. Trial moves are made on
// the context's child slots; the board under test never changes.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// After the tests' runs up to `count` plies found nothing: the promotion,
// opposition and capture tests, the first that succeeds answering true.
bool RunFurtherQuickerMateTests(TChessboard* board, std::uint16_t count);

// After the White move, every Black reply allows the cap-13 probe's mate, or
// Black has none and is mated. False for an illegal move and in stalemate.
bool WhiteMoveForcesQuickerMate(TChessboard* board, TMove move);

// The square between the kings when they stand on one file or rank two
// squares apart; 0 otherwise.
int OppositionSquareBetweenKings(const TChessboard* board);

// White to move, king distance at most 3: some king move onto the Black
// king's file or rank two squares from it forces the quicker mate.
bool CanWhiteKingTakeOpposition(TChessboard* board);

// The White moves worth a capture test, in generation order: checks, and
// moves after which White threatens a short mate, or that leave the Black
// king without play while White is ahead in material. Returns the count.
int CollectQuickerMateCandidates(TChessboard* board, TMove* out);

// Appends the White moves onto the square (a pawn reaching the eighth rank
// promotes to a queen) that are not yet among the first `count`, that Black
// cannot answer by taking back a piece, and after which White threatens
// mate within two moves. Returns the new count.
int AppendMovesOntoSquare(TChessboard* board, int square, int count, TMove* list);

// The queen promotions of the White pawn on the seventh-rank square (push
// and both captures) that check and pins allow. Returns their number.
int AppendWhitePawnQueenPromotions(TChessboard* board, TMove* out, int square);
