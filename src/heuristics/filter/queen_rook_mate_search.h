#pragma once
// Small mate searches of the candidate filter's move scoring for a White
// queen against a Black rook: depth-limited (in White moves), on child
// slots of the search context, accepting a White move early when a leaf
// rule (queen_rook_leaf_rules.h) declares the position won. They are
// heuristic judgements for ordering White's candidates, never proofs.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// The thread's target square (-1 none), the recorded pawn's square (0 none)
// and the White move the last successful search found.
std::int8_t QueenRookTargetSquare(const TChessboard* board);
void SetQueenRookTargetSquare(TChessboard* board, std::int8_t square);
std::uint8_t QueenRookReplyOrigin(const TChessboard* board);
void SetQueenRookReplyOrigin(TChessboard* board, std::uint8_t square);
TMove QueenRookResultMove(const TChessboard* board);

// White to move. False at once without a target square or when a stop or
// request is aimed at this thread. Otherwise true when some White move is
// won by the leaf rules, or (depth 2 and more) is answered by every Black
// reply losing within depth - 1; that move is stored as the result move.
// Black's replies go through ScoreBlackRepliesSimple above depth 2 and
// IsBlackMoveDoubtfulSimple at depth 2 and below.
bool FindQueenRookMate(TChessboard* board, std::uint16_t depth);
// The same with ScoreBlackRepliesQueenRook and IsBlackReplyDoubtfulQueenRook.
bool FindQueenRookMateScored(TChessboard* board, std::uint16_t depth);
// FindQueenRookMate whose first White move is also won by
// IsQueenRookPawnPositionWon.
bool FindQueenRookMateWithPawnRule(TChessboard* board, std::uint16_t depth);
// The recursive partners: no target or stop test, no result stored.
bool FindQueenRookMateInner(TChessboard* board, std::uint16_t depth);
bool FindQueenRookMateScoredInner(TChessboard* board, std::uint16_t depth);
