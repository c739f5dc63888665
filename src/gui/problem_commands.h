#pragma once
// The problem-file commands, editing operations and dialogs that the window
// procedure calls but that are not part of the window itself.

#include <string>

// The last search of the find commands found problems.
bool LastSearchFoundProblems();

struct TChessboard;

// With toggle the progress panel is enlarged or made small again; without
// it a large panel follows the shown board's depth. The layout of the
// client area is 639, 709 or 959 pixels high (up to 60, 128 or more plies
// at the root) for a large panel and 557 for a small one; the window
// follows it unless the user gave it a size of its own. True when the
// layout was laid out again.
bool ToggleProgressPanel(bool toggle);
// The client height of the layout for a large (or small) panel.
int ProgressPanelClientHeight(bool large, int rootPlies);
// The plies that size a large panel for the board: its plies at the root;
// none for a problem without stipulation, whose plies count no mate.
int ProgressPanelPlies(const TChessboard* board);
// The layout's height for the shown board as the panel stands.
int LayoutClientHeight();

// Copies a text to the clipboard.
void CopyTextToClipboard(const std::string& text);
