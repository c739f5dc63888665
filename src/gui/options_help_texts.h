#pragma once
// The help texts of the options dialog's setting controls, shown as their
// tooltips; the controls of one setting share one text.

#include <vector>

// The text of a control id; empty for a control without one.
const char* OptionsHelpText(int controlId);
// Every control id that has a text, 29 in all.
std::vector<int> OptionsHelpControls();
