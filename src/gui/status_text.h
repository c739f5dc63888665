#pragma once
// The status text of the window, written by commands and by threads under
// g_StatusLock and painted by the window: while the status-message mode is
// on, the progress panel shows only this text; a progress report of the
// shown problem's solve turns the mode off.

#include <string>

// Sets the status text (from any thread), turns the message mode on and
// repaints.
void SetStatusText(const std::string& text);
// A copy of the status text, taken under the lock.
std::string GetStatusText();
void SetStatusMessageMode(bool on);
bool IsStatusMessageMode();
