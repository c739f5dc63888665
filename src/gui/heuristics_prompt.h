#pragma once
// The heuristics prompt of the window's solves: the root of a solve, on its
// own thread, shows the heuristics dialog on the GUI thread and waits for
// the user's answer. The wait ends with the dialog, or with a stop of the
// solve (the dialog is then closed unanswered), so the GUI thread may wait
// for a solving thread while its dialog is open.

#include <atomic>
#include <cstdint>

#include "board/move.h"

class THeuristicsDialog;
struct TChessboard;
struct TChessProblem;

// The problem's heuristics prompt (THeuristicsPromptCallback): 1 OK, 2
// Cancel or a stop. Several solves ask one at a time. After an OK, every
// later ask of the solves the window runs is answered 1 at once from the
// state OK left, until the next solve starts.
int HeuristicsDialogCallback(TChessboard* board, int count, TMove* moves);

// A window solve starts: the state remembered from an OK is forgotten and
// the dialog time counts from 0.
void ForgetRememberedHeuristics();

// Milliseconds spent in heuristics dialogs since the solves started; the
// solve's time limit allows for them.
std::atomic<std::uint64_t>& HeuristicsDialogTotalMs();
// How long the last dialog stayed open.
std::uint64_t LastHeuristicsDialogMs();

// The open heuristics dialog; null when none is. GUI thread.
THeuristicsDialog* OpenHeuristicsDialog();

// The problem asks the prompt of the window at every root when the setting
// says so, and at its next root when asked once.
void AttachHeuristicsPrompt(TChessProblem* problem, bool everyRoot, bool once);
void DetachHeuristicsPrompt(TChessProblem* problem);
