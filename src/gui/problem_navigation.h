#pragma once
// Moving the window from one problem of the open collection to another:
// next, previous, first, last, by id, back and forward in the history of
// visited problems, and a new problem at the end. Each settles a running
// solve of the problem left and its unsaved changes first. GUI thread only.

#include <cstdint>
#include <string>

// absolute: target is a problem id; else only the sign of target counts
// (negative one back, otherwise one forward). recordHistory: the problem
// reached joins the history. clearStatus: the status line is emptied.
void GoToProblem(std::int32_t target, bool absolute, bool recordHistory, bool clearStatus);

// Appends a new problem (kings on e1 and e8) and shows it in setup mode.
void NewProblem();

// True when the program may quit (unsaved changes and running solves
// settled).
bool ExitCheck();

// The help text about engine threads.
void ShowThreadsHelp();

// A note that the find commands leave for the status line.
void SetFindNote(const std::string& note);
