#pragma once
// The shown board and the setup editor: making a board the shown one with
// everything that depends on it kept in step, and the editor's copy of the
// shown problem that tells whether it has unsaved changes.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "board/chessboard.h"
#include "problem/chess_problem.h"

// The setup editor's copy of the shown problem as last loaded or saved.
struct TEditorCopy {
  std::int32_t m_nType = -1;  // -1 for a new problem
  std::uint16_t m_nMoves = 0;
  std::string m_wsDescription;
  std::uint8_t m_bNewProblem = 0;
  std::uint8_t m_ucSquares[64] = {};
  std::set<std::string> m_setTags;
  std::map<std::string, TVariant> m_mapVariants;
  TSortIndications m_SortIndications;
  std::uint8_t m_bHasCurrentSquares = 0;
  std::uint8_t m_ucCurrentSquares[64] = {};
};

extern TEditorCopy g_EditorCopy;
extern TChessProblem* g_LastShownProblem;
extern std::uint8_t g_bProblemListOpen;

// Makes the board the shown one, keeps the problem's stores and callbacks in
// step and refreshes the controls.
void ShowBoard(TChessboard* board, bool releaseSolverStart, bool noLookup);

// The board-switch callback installed in a shown problem.
void OnProblemBoardSwitch(TChessProblem* problem);

// Fills g_EditorCopy from the shown problem, or as a new problem.
void LoadProblemIntoEditor(bool newProblem);

// The shown problem differs from g_EditorCopy.
bool IsCurrentProblemChanged();

// Discards unsaved changes; true when the shown problem was removed (new).
bool RevertCurrentProblemToEditorCopy();

// The largest problem id of the open collection, -1 when it is empty.
std::int32_t GetLastProblemId();

// A warning box with the caption "Error" of the interface language.
void ShowErrorBox(const std::string& text);

// The clipboard's text; empty (with a message) when there is none.
std::string GetClipboardText();

// Empties the find results.
void ResetFindResults();
