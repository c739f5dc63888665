#pragma once
// The questions of other modules that the Black-reply scorer's rules ask,
// in the forms the rules rely on.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "heuristics/common/last_move_line_tests.h"
#include "heuristics/common/white_king_and_attack_tests.h"

// The first White bishop, rook, queen or knight from a1 up; 255 none.
std::uint8_t FindFirstWhiteFigure(const TChessboard* board);

// The per-reply special-heuristic check of a Black reply: 0 no finding; 1,
// 2 or 3 decide the node (doubtful, no mate, repetition); negative makes the
// reply's score parts start at -2. The logged form also stores the deciding
// reason for the moves log.
// The checks themselves are the heuristics' reply checks
// (reply_checks/per_reply_checks.h).
std::int8_t CheckBlackReply(TChessboard* child, TMove reply);
std::int8_t CheckBlackReplyLogged(TChessboard* child, TMove reply);

// The global register knows the board's material class.
bool FindGlobalRegisterEntry(const TChessboard* board);
