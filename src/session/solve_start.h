#pragma once
// The start of a solve, written once for every caller: the session's solve,
// the console's forced-mate root search, the window's survey of a problem's
// heuristics, the window's preparation of a pass before it shows it and the
// searches of an analysis of a later position.

#include <cstdint>
#include <memory>

#include "board/chessboard.h"
#include "problem/chess_problem.h"
#include "register/aggregated_temporary_register.h"

enum class TSolveStart : std::uint8_t {
  Search,  // a search follows (its root prepares the root moves itself)
  Survey,  // the root's preparation alone: the heuristics a solve would choose
};

// Ties a board of the problem to its solve: its search context, with the
// forced-mate layer's root whatever the program installed, the problem and
// its control block. The start of a solve and of an analysis of a later
// position begin with it.
void AttachBoardToSolve(TChessboard* board, TChessProblem* problem);

// Attaches the problem's start board to its solve and sets the position up
// at the problem's plies, writing the board only where the setup changes it:
// the window sets up the board it shows before the solve's thread starts,
// which then writes nothing of it. Returns the start board; throws
// ChessException for a position no solve may start from.
TChessboard* SetUpStartBoard(TChessProblem* problem);

// The start of a search through the root entry (SolveProblemRoot,
// FindMateRoot, a root driver) on the board: a board at its true root (its
// plies left those of its root) that is not in an analysis of a later
// position begins a fresh solve, with a fresh solver state (the line's
// pointers kept). Every caller runs it just before it enters the root.
void StartRootSearch(TChessboard* board);

// Prepares the problem's start board for a solve (AttachBoardToSolve), the
// position set up at the problem's plies; sizes
// the problem's temporary register for those plies and the memory limit;
// and for a survey runs the root's preparation alone, which leaves the
// heuristics a solve would choose in the start board's SH_ word (a start
// too shallow to prepare keeps its word). Returns the start board. Throws
// ChessException for a start position that cannot be set up.
TChessboard* StartSolve(TChessProblem* problem, TSolveStart start);

// Prepares the problem's pass (PrepareSolvePass; threadsRequested 0: none
// asked for) and readies the start board it gives for a search on any
// thread: its search context with the search and forced-mate layers' hook
// tables. The window does this on its own thread, which alone may show the
// new start board. Returns that start board.
TChessboard* StartSolvePass(TChessProblem* problem, std::uint8_t threadsRequested);

// The settings the searches of an analysis of the board (a position of the
// problem's line) run under: safe mode by the one rule, the scheduler levels
// from the settings for the board's depth.
void SetAnalysisSearchSettings(TChessProblem* problem, const TChessboard* board);

// Readies the board's thread for the searches of an analysis of the board:
// a fresh solver state (the line's pointers kept), the problem's temporary
// register sized for the stipulation made odd and the memory limit, and the
// settings above.
void StartAnalysisSearch(TChessProblem* problem, TChessboard* board);

// The register an analysis of a later position searches with in place of
// the problem's own, so that it neither reads nor fills the one of the
// problem's solve (the caller swaps them): both are sized as
// StartAnalysisSearch sizes the problem's.
std::unique_ptr<TAggregatedTemporaryChessboardRegister> StartAnalysisRegister(TChessProblem* problem);

// Readies a copy of a problem (CopyFrom) for a solve of its own: its own
// temporary register sized by the plies at the root of its start board.
void StartCopiedProblem(TChessProblem* copy);

// Starts a copy of the problem at a position of the problem's line, for a
// fresh solve of its own: the copy readied (StartCopiedProblem), the
// position as the copy's start board at the position's plies, tied to the
// copy (AttachBoardToSolve) with a fresh solver state. Returns the start
// board. Throws ChessException for a position that cannot be set up.
TChessboard* StartCopyAt(TChessProblem* copy, const TChessboard* position);

// The problem's temporary register readied for a .tmpReg load: sized as
// the start of a solve of the problem's plies sizes it (what it holds is
// kept). Throws std::bad_alloc when the slots cannot be had.
TAggregatedTemporaryChessboardRegister& StartTmpRegLoad(TChessProblem* problem);

// The problem's temporary register while a long job of the global register
// borrows its memory: 16384 slots, what it holds kept. The start of the
// next solve sizes it back. Throws as the sizing does.
void YieldTemporaryRegisterSlots(TChessProblem* problem);
