#pragma once
// White moves that force a short mate against every Black reply, and White
// moves after which Black's pieces can do nothing but allow one: the
// analysis predicates ask them of positions the heuristics' choice looks at.
// The boards given are never changed; moves are made in the child slots.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// White to move: the first White move after which every Black reply allows
// White a mate in one, in two or in four. A reply that takes back Black's
// last move is not examined, nor, with more than one ply left, a reply onto
// that move's origin after which no Black piece can avoid a short mate
// (within two moves under SH_SEASNAKE, else in one). A doubtful reply
// defeats the White move. The move goes to out[0]; 1 found, 0 none (also
// once the solve is stopped for every thread).
std::uint8_t FindWhiteMoveForcingShortMate(TChessboard* board, TMove* out);

// White's move, then every Black move of a man that is neither a pawn nor
// on `square`: none doubtful, none a capture, and after each White still has
// a move forcing a short mate. False when make-move refuses White's move.
bool DoesWhiteMoveKeepBlackPiecesHelpless(TChessboard* board, TMove move, int square);
