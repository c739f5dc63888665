#pragma once
// Black's replies in the queen-against-rook mate searches: the scores that
// put the likely refutation first, and the test that marks a reply as
// making White's line doubtful.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// The reply test a reply scorer applies to each made reply.
using TBlackReplyDoubtTest = bool (*)(TChessboard* afterReply);

// Black to move. Scores each reply into its byte 3 (refused 127; a check
// White cannot meet -128; else minus the man taken, -1 for a check, -1 for
// a promotion and -1 more for a queen, 8 per step the king leaves the edge
// by, +1 for a figure landing on a square White covers) and sorts the list
// ascending by that byte as a signed number. Returns the number of legal
// replies (the head of the list), or 255 at once when a reply is doubtful
// by make-move or by the test.
std::uint8_t ScoreBlackRepliesWith(TChessboard* board, std::uint8_t count, TMove* list, TBlackReplyDoubtTest doubtful);

// ScoreBlackRepliesWith and IsBlackReplyDoubtfulQueenRook.
std::uint8_t ScoreBlackRepliesQueenRook(TChessboard* board, std::uint8_t count, TMove* list);

// The board after a Black reply: the reply makes White's line doubtful (a
// king step under the strict edge rule or a queen promotion White cannot
// meet without a mate in one, a double check or a rook's check White cannot
// answer by taking the rook, no White queen left, far kings with Black's
// heavy men loose, or the position of four plies earlier repeated).
bool IsBlackMoveDoubtfulSimple(TChessboard* board);

// ScoreBlackRepliesWith and IsBlackMoveDoubtfulSimple.
std::uint8_t ScoreBlackRepliesSimple(TChessboard* board, std::uint8_t count, TMove* list);

// The board after a Black reply: the reply makes White's queen-against-rook
// line doubtful (a king step under the strict edge rule or a queen
// promotion White cannot meet without a mate in one, a check White cannot
// answer by taking the rook, no White queen left, far kings with Black's
// heavy men loose, the reply of the recorded pawn without a mate in one, or
// the position of four plies earlier repeated).
bool IsBlackReplyDoubtfulQueenRook(TChessboard* board);
