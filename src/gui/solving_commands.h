#pragma once
// The commands that start, stop, pause and resume the engine on the problem
// shown, the question before quitting while solves run, and the stop of
// every solve when the collection or the window goes. GUI thread only.

#include <cstdint>
#include <string>

struct TChessProblem;
struct TChessboard;

// Starts solving what is shown: the start position of the shown problem
// on the window's solving thread. Refused with a message while the
// problem is busy, silently while its stop is pending.
void StartSolving(bool allSolutions, std::uint8_t bruteForceMode);

// Stops the shown problem's solve and returns when it has finished.
void StopSolving();

// Pauses every thread of the shown problem's solve (or, with oneThread and
// a followed thread in the progress panel, that thread only).
void PauseSolving(bool oneThread);
void ResumeSolving();

// A manual request to the running solve of the shown problem: the move
// number (FIRST_MOVE_REQUEST the key move), the worker slot (-1 every thread), the
// reordering and the jump count.
void RequestMoveChange(std::uint16_t moveNumber, std::int16_t slot, std::uint8_t mode, std::int8_t count);

// The text of the running solve's main settings (solutions asked for, safe
// mode, short-mate depth, threads, levels, scheduler, heuristics), shown in
// a box by ShowAnalysisSettings while the shown problem is busy.
std::string AnalysisSettingsText(const TChessProblem* problem);
void ShowAnalysisSettings();

// Stops the problem's solve, when one runs, and waits (serving events)
// until its thread has ended: nothing of a problem may go under its thread.
void StopSolvingAndWait(TChessProblem* problem);

// Sets the stop state on every problem of the collection and waits
// (serving events) until every solving thread has ended.
void StopAllSolving();

// Stops every solve and waits for the threads without reporting: the
// window goes away.
void ShutDownSolving();

// Asks whether to quit while solves run; true when the program may quit.
bool ConfirmQuitWhileSolving();

// Command 695: the heuristics of the shown board and whether its position
// reads as doubtful under them (White to move: after Black's move; Black
// to move: White's move before it is searched), as "<heuristics> Doubtful"
// or "<heuristics> No".
std::string DoubtfulnessCheckText(TChessboard* board);
void ShowDoubtfulnessCheck();
