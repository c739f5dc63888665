#pragma once
// The problem-file commands, editing operations and dialogs that the window
// procedure calls but that are not part of the window itself. Those not
// built yet answer that they are not available.

#include <string>

// "This function is not available yet." in the interface language.
void ShowNotAvailableYet();

// The last search of the find commands found problems.
bool LastSearchFoundProblems();

// Lays the progress panel out again (show, resize or hide with toggle).
void ToggleProgressPanel(bool toggle);

// Copies a text to the clipboard.
void CopyTextToClipboard(const std::string& text);
