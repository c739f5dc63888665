#pragma once
// The problem-file commands, editing operations and dialogs that the window
// procedure calls but that are not part of the window itself.

#include <string>

// The last search of the find commands found problems.
bool LastSearchFoundProblems();

// With toggle the progress panel is enlarged or made small again; without
// it a large panel follows the shown board's depth. The client area grows
// to 639, 709 or 959 pixels (up to 60, 128 or more plies at the root) for a
// large panel and is 557 for a small one. True when the window was resized.
bool ToggleProgressPanel(bool toggle);
// The client height of the window for a large (or small) panel.
int ProgressPanelClientHeight(bool large, int rootPlies);

// Copies a text to the clipboard.
void CopyTextToClipboard(const std::string& text);
