#pragma once
// Black's defensive resources, by brute force on board copies: can some
// Black man still avoid a short mate, and does every reply except the quiet
// moves of one piece allow one? The oracle is the mate in one with one ply
// left and the mate in two otherwise (on a copy limited to 3 plies), so it
// never looks further than two White moves. The boards given are never
// changed; moves are made in the search context's child slots.

#include <cstdint>

#include "board/chessboard.h"

// The probes' oracle, White to move: a mate in one with one ply left, else
// a mate within two moves, on a copy limited to 3 plies (same parent) when
// more plies are left.
bool IsWhiteMateWithinTwoMoves(TChessboard* board);

// 1 when a Black man other than a plain pawn 0x82 (the king included) has a
// legal move after which White has no mate within two moves, or a move that
// Black's make-move declares doubtful; else 0. With White to move it answers
// for the position after a White pass; after a pass in check any legal move
// of any man, and the man giving the check, counts.
std::uint8_t BlackPieceHasMoveAvoidingMateInTwo(TChessboard* board);

// The same with the mate in one as the oracle, whatever the plies.
std::uint8_t BlackPieceHasMoveAvoidingMateInOne(TChessboard* board);

// Black to move: true when every reply, except the quiet moves of one
// excluded piece and quiet pawn moves that cannot matter, allows White a
// mate within two moves (also when Black has no reply). The excluded piece
// is the tracked piece under SH_SEASNAKE, else the first of the two squares
// (255 for none) that holds a Black man, else the second.
bool AllBlackRepliesExceptPieceAllowMateInTwo(TChessboard* board, const std::uint8_t* squares);

// After a quiet Black pawn move to t: false when t holds no plain Black pawn
// or the pawn can matter neither now (it attacks a White figure) nor one
// step on; see the definition for the king-distance rules.
bool IsBlackPawnMoveRelevant(TChessboard* board);
