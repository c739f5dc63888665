#pragma once
// The moves log: a plain-text trace of the search, one file per search
// context and worker slot, "MovesLogger_problem<N>_thread<S>.log" in the
// working directory, appended to and never truncated. Only the logging
// instances of the search call these writers. Every line of every file is
// composed and written under one process-wide lock; a line is dropped
// silently when its file cannot be opened, and nothing is written while a
// quicker-mate probe or a per-reply heuristic check runs on the thread.

#include <cstdint>
#include <string>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/search_context.h"
#include "platform/critical_section.h"

// With made = true the board holds the position after its own last move
// (the move argument is not read); with made = false the board holds the
// position before the move, which is written as bare squares ("e2-e4").
void LogMove(const TChessboard* board, const TMove* move, bool made);

// One free text line at the depth of the node. Never opens a file: a
// context writes into the file it holds, also one inherited by cloning.
void LogText(const TChessboard* board, const char* text);

// The result line of the node (0 no mate, 1 mate, 252, 253, 255 doubtful
// with the context's reason, any other a result error). Never opens a file.
void LogResult(const TChessboard* board, std::uint8_t result);

// Opens the file of the context's current slot unless the context already
// holds it; an inherited handle of another slot is left to its owner. Used
// by LogMove; callers hold MovesLogLock().
void OpenMovesLoggerFile(TSearchContext* context);

// Lets go of the context's file: closes it when the context opened it,
// only forgets it when it was inherited from the context it was cloned
// from. The root drivers call it for their workers when these end.
void CloseMovesLogFile(TSearchContext* context);

// The lock every moves-log line is written under, for code that writes a
// result line of its own.
TCriticalSection& MovesLogLock();

// "MovesLogger_problem<problem>_thread<slot>.log", both numbers "%d".
std::string MovesLogFileName(std::int32_t problemNumber, std::int32_t slot);

// The text of LogResult's line without its indentation and line end.
std::string MovesLogResultText(const TChessboard* board, std::uint8_t result);
