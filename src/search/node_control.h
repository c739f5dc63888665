#pragma once
// How the search node and the root loop meet the solve's control block
// before each move they try: pauses are waited out, a stop ends the loop, a
// manual-control request for a deeper line than this one is served here
// (the list reordered, the index moved) and one for a shallower line makes
// this loop unwind.
//
// A loop whose child search was interrupted by a request or a stop never
// uses the child's answer: it is neither combined, nor stored, nor
// reported, and the interrupted move is searched again once the request is
// served.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

enum class TNodePoll : std::uint8_t {
  GoOn,    // search the move at the (possibly changed) index
  Stop,    // a stop aimed at this thread, or the thread was told to leave
  Unwind,  // a manual-control request for a line above this one
};

// Before the move at index i of the list that the loop at `plies` walks.
// `interrupted` tells that i is the move whose search the request cut
// short; otherwise a reorder steps back to the move searched last. The
// reorder and jump then apply from there. pauseMs is the sleep step while
// paused. results, when given, holds one byte per move and is reordered
// with the list, so that each result stays with its move. skipped, when
// given, is raised by the number of moves a jump passed over: the loop's
// answer can then no longer be certain.
TNodePoll PollBeforeMove(TChessboard* board, std::uint16_t plies, TMove* list, int count, int& i, bool interrupted,
                         std::uint32_t pauseMs, std::int8_t* results = nullptr, int* skipped = nullptr);

// As PollBeforeMove without an interruption, for the light search's reply
// loop, which serves a request's reorder but not its jump: a jump there
// would pass over replies the request never meant.
TNodePoll PollBeforeReorderableMove(TChessboard* board, std::uint16_t plies, TMove* list, int count, int& i,
                                    std::uint32_t pauseMs);

// A stop or a manual-control request aimed at this thread is pending, or
// the thread was told to leave: the answer of the search just made may rest
// on an interruption.
bool IsSearchInterrupted(const TChessboard* board);
