#pragma once
// The shown board and the setup editor: making a board the shown one with
// everything that depends on it kept in step (the problem's solved-positions
// store, the tablebase cache of the position, the window as the problem's
// host and the progress panel's problem, the controls and the quick
// tablebase look-up), and the editor's copy of the
// shown problem as last loaded or saved, which tells whether it has unsaved
// changes and lets them be discarded. Also a few small window operations:
// the clipboard's text, the error box and the find results' reset.

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "board/chessboard.h"
#include "problem/chess_problem.h"

// The setup editor's copy of the shown problem as last loaded or saved.
struct TEditorCopy {
  std::int32_t m_nType = -1;   // -1 for a new problem
  std::uint16_t m_nMoves = 0;  // (plies + 1) / 2
  std::string m_wsDescription;
  std::uint8_t m_bNewProblem = 0;
  std::uint8_t m_ucSquares[64] = {};  // left as they were for a new problem
  std::set<std::string> m_setTags;
  std::map<std::string, TVariant> m_mapVariants;
  TSortIndications m_SortIndications;
  // A move task keeps the squares of its current board too.
  std::uint8_t m_bHasCurrentSquares = 0;
  std::uint8_t m_ucCurrentSquares[64] = {};
};

struct TShownBoardState {
  TEditorCopy m_EditorCopy;
  // The problem whose board was last shown with the tablebase cache switch.
  TChessProblem* m_pLastShownProblem = nullptr;
  // Raised while a sequence of moves is replayed onto the shown board: the
  // tablebase cache and the quick look-up are left alone meanwhile.
  std::atomic<std::int32_t> m_nReplayCount{0};
  // Set by the solve command before it starts a solving thread; the thread
  // clears it through ShowBoard, which repaints the window.
  std::atomic<std::uint8_t> m_bSolverThreadStarting{0};
  // The in-place list of problem numbers is open (same effect as a replay).
  std::uint8_t m_bProblemListOpen = 0;
};

TShownBoardState& ShownBoardState();

// Makes the board the shown one, keeps the problem's stores and callbacks in
// step and refreshes the controls. releaseSolverStart clears
// ShownBoardState().m_bSolverThreadStarting; noLookup skips the quick tablebase look-up.
void ShowBoard(TChessboard* board, bool releaseSolverStart, bool noLookup);

// The board's summary is sane enough to hand to the global register: the
// eight officer counts at most 64, both kings' files and ranks 0 to 7, both
// checker squares -1 (none) to 64 (double check), the White list flag 0 or 1.
bool IsBoardConsistent(const TChessboard* board);

struct TGlobalRegister;

// Keeps the window's record of the shown position in step when it changed
// (another board, other squares or plies, the problem busy or idle): the
// kernel's single-queen-mate switch runs on a position of more than seven
// men, and the global register of the position is pinned for the panel
// while the problem is idle. GUI thread; elsewhere it leaves the record to
// the refresh of the controls, which runs it too.
void RefreshShownPosition();
// The register pinned for the shown position, or null.
TGlobalRegister* ShownPositionRegister();
// Unloads every global register. A full unload waits until every pin is
// handed back, so the window's own pin goes first; the next refresh pins
// the shown position's register again. GUI thread.
void UnloadGlobalRegistersOfWindow();

// The board-switch callback installed in a shown problem: when the problem
// is the shown one its start board becomes the shown board.
void OnProblemBoardSwitch(TChessProblem* problem);

// Completion of the quick tablebase look-up: for status 1 and an answer that
// still fits the shown board (the FEN with blanks as underscores agrees up
// to the last underscore of the query), the window is repainted. True when
// it repainted.
bool OnTablebaseAnswer(const std::string& queryText, int status);

// Fills ShownBoardState().m_EditorCopy from the shown problem, or as a new problem.
void LoadProblemIntoEditor(bool newProblem);

// The shown problem differs from ShownBoardState().m_EditorCopy (false when none is shown).
bool IsCurrentProblemChanged();

// Discards unsaved changes; true when the shown problem was removed (it was
// new and never saved).
bool RevertCurrentProblemToEditorCopy();

// The largest problem id of the open collection, -1 when it is empty.
std::int32_t GetLastProblemId();

// A warning box with the caption "Error" of the interface language.
void ShowErrorBox(const std::string& text);

// The clipboard's text; none, after an information box, when it holds none.
std::optional<std::string> GetClipboardText();

// A find text with blanks around a valid FEN loses the blanks; true when it
// changed.
bool TrimFindTextIfFen(std::string& text);

// Empties the find results.
void ResetFindResults();
