#pragma once
// Brings menus, ticks, tooltips and the remaining-moves check box into line
// with the current state. Keeps no state of its own: anything that changes
// what the controls show calls it afterwards. Does nothing until the window
// is ready. Safe to call from any thread: off the GUI thread the refresh is
// queued to it.
void RefreshControls();
