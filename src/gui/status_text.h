#pragma once
// The status text of the window, written by commands and by threads under
// GuiLocks().m_Status and painted by the window: while the status-message mode is
// on, the progress panel shows only this text; a progress report of the
// shown problem's solve turns the mode off.

#include <functional>
#include <string>

// Sets the status text (from any thread), turns the message mode on and
// repaints.
void SetStatusText(const std::string& text);
// Sets a status text that `compose` writes in the language then in force;
// after a language switch it is written again (GUI thread).
void SetComposedStatusText(std::function<std::string()> compose);
// A copy of the status text, taken under the lock.
std::string GetStatusText();
// After a language switch: a composed text is written again in the new
// language; any other text, written in the old one, is cleared.
void RecomposeStatusText();
void SetStatusMessageMode(bool on);
bool IsStatusMessageMode();
