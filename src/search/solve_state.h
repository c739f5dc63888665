#pragma once
// What the short solvers read of the solve's control block: the state
// (0 run, 1 pause, 2 manual-control request, 3 stop) when it is aimed at
// this thread (target -1 or the thread's slot), and the fields of a
// manual-control request.

#include <cstdint>

#include "board/chessboard.h"

inline constexpr std::uint8_t CONTROL_RUN = 0;
inline constexpr std::uint8_t CONTROL_PAUSE = 1;
inline constexpr std::uint8_t CONTROL_REQUEST = 2;
inline constexpr std::uint8_t CONTROL_STOP = 3;

// The state when aimed at the board's thread, else 0; 0 outside a solve.
// Read without the control block's lock.
std::uint8_t ControlStateForThread(const TChessboard* board);

// A state above 1 aimed at the thread, confirmed under the lock.
std::uint8_t ConfirmedControlStateForThread(const TChessboard* board);

// Sleeps in steps of the given milliseconds while a pause stays aimed at
// the thread.
void WaitWhilePaused(const TChessboard* board, int stepMs);

// The plies from which a manual-control request applies (nodes with at
// least these plies left); 0 outside a solve.
std::uint16_t RequestPlies(const TChessboard* board);

// The solve's stipulation in plies; the root's plies outside a solve.
std::uint16_t StipulatedPlies(const TChessboard* board);

// A defence analysis runs (no global-register probes then).
bool IsDefenceAnalysis(const TChessboard* board);

// Nothing may be stored for this thread now: a stop or request is aimed at
// it, it was told to leave, or a scheduler level stopped its worker.
bool IsStorePaused(const TChessboard* board);
