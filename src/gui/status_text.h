#pragma once
// The status text of the window's top strip, written by commands and by
// threads under g_StatusLock and painted by the window.

#include <string>

// Sets the status text (from any thread) and repaints the strip.
void SetStatusText(const std::string& text);
// A copy of the status text, taken under the lock.
std::string GetStatusText();
