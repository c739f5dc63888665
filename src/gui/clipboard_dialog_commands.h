#pragma once
// The window's dispatch of the clipboard, find, transform, web look-up and
// dialog commands: one entry, so that the window procedure names them once.

// False for an id that none of them serves.
bool DispatchClipboardAndDialogCommand(int id);
