#pragma once
// The window's command ids and what answers them. TMainWindow::OnCommand
// runs the handler of an id; a number no handler takes does nothing.
// GUI thread only.

class TMainWindow;

// Runs the handler of the id; false when no handler takes it.
bool RunCommandHandler(TMainWindow* window, int id);
