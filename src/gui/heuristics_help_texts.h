#pragma once
// The balloon help of the heuristics dialog: what each heuristic does and
// where it helps, in English whatever the interface language.

#include <span>

struct THeuristicsHelpText {
  int m_nControlId;
  const char* m_pText;
};

// Every control's text, in the order the dialog makes the balloons.
std::span<const THeuristicsHelpText> HeuristicsHelpTexts();

// The text of one control; null for a control without one.
const char* HeuristicsHelpText(int controlId);
