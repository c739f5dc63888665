#pragma once
// The progress panel under the board: the status line while the status
// message mode is on, else the snapshot of the shown problem's solve as
// flowing text (found so far, pass and heuristics, memory, the current
// line with move numbers, percentage and positions). GUI thread only.

#include <QPainter>
#include <cstdint>
#include <string>

#include "gui/gui_state.h"

struct TChessProblem;

// bytes >> 20 = m: "%dMB" below 1000, else "%0.1fGB" of m / 1024.
std::string FormatMemorySize(std::uint64_t bytes);

// The header run: "Pass n" (with the relaxation letter 'a' + relaxCount
// below pass 2 once the heuristics were relaxed), " SH(<hex>h)" when
// heuristics are active, then " " and "Safe mode ON " in safe mode with
// quick mode on.
std::string ProgressHeaderText(std::uint8_t pass, std::uint8_t relaxCount, std::uint32_t heuristics,
                               bool safeModeShown);

// Paints the panel into `panel` (client coordinates) for the shown problem.
void DrawProgressPanel(QPainter& painter, const TRect& panel, const TChessProblem* problem);

// The position of the hovered item of the analysis line as a problem of its
// own (without a number): what remains of the stipulation after the item,
// described as "After n move(s): " and the problem's description. Empty
// when nothing is hovered or the text cannot be built.
std::string HoveredItemProblemText(const TChessProblem* problem);
