#pragma once
// The tray icon that hides the window instead of minimising it, with its
// menu to show the window again or close the program, and the processor
// affinity items of the Priority menu (one per logical processor).

#include <cstdint>

class TMainWindow;

// Hides the window in the tray; when no tray can be shown, says so and
// leaves the window as it is.
void AddTrayIcon(TMainWindow* window);
// Removes the tray icon (command 300, the close sequence).
void RemoveTrayIcon(TMainWindow* window);

// Adds items 2001.. for the available processors of the system mask below
// item 2000 and ticks them by the process mask (start-up).
void BuildAffinityItems();

// Commands 2000 to 2063: toggles processor `index` in the process mask.
void ToggleAffinityItem(std::uint16_t index);

// The short close of the tray menu's "exit" item: unsaved changes, stop the
// solves, remove the icon, destroy the window.
void CloseFromTray(TMainWindow* window);
