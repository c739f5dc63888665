#pragma once
// The progress panel under the board: the status line while the status
// message mode is on, else the snapshot of the shown problem's solve as
// flowing text (found so far, pass and heuristics, memory, the current
// line with move numbers, percentage and positions). GUI thread only.

#include <QPainter>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/gui_state.h"
#include "search/progress_line.h"

struct TChessProblem;

// bytes >> 20 = m: "%dMB" below 1000, else "%0.1fGB" of m / 1024.
std::string FormatMemorySize(std::uint64_t bytes);

// The header run: "Pass n" (with the relaxation letter 'a' + relaxCount
// below pass 2 once the heuristics were relaxed), " SH(<hex>h)" when
// heuristics are active, then " " and "Safe mode ON " in safe mode with
// quick mode on.
std::string ProgressHeaderText(std::uint8_t pass, std::uint8_t relaxCount, std::uint32_t heuristics,
                               bool safeModeShown);

// The label of item `index` (even) of the current line: its plies left
// before the move with `remainingPlies`, else its move number. The items
// follow each other move by move, so the numbers do too, also where a
// quicker-mate probe lowered the plies left under it.
int ProgressItemNumber(const std::vector<TProgressItem>& items, std::size_t index, bool remainingPlies);

// Paints the panel into `panel` (client coordinates) for the shown problem.
void DrawProgressPanel(QPainter& painter, const TRect& panel, const TChessProblem* problem);

// The position of the hovered item of the analysis line as a problem of its
// own (without a number): what remains of the stipulation after the item,
// described as "After n move(s): " and the problem's description. Empty
// when nothing is hovered or the text cannot be built.
std::string HoveredItemProblemText(const TChessProblem* problem);
