#pragma once
// The window's command ids and what answers them: the handler of an id, or
// the note that the command is not available yet. TMainWindow::OnCommand
// runs the one, else shows the other; a number neither knows does nothing.
// GUI thread only.

class TMainWindow;

// Runs the handler of the id; false when no handler takes it.
bool RunCommandHandler(TMainWindow* window, int id);

// True for a command the menus offer whose subsystem is not built yet: it
// says so instead of doing nothing. No id with a handler is one of them.
bool IsCommandNotAvailableYet(int id);
