#pragma once
// Mouse work on the drawn window. The button-down side picks the square or
// palette figure under the cursor; the button-up side decodes the click by
// its pixel position against the fixed areas and the rectangles of the last
// paint: it edits the position in setup mode, plays moves on the shown
// board, and drives the drawn controls. The middle button starts a solve
// that shows the main variant.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "board/figure_codes.h"
#include "gui/gui_state.h"
#include "problem/description_links.h"

class QFontMetrics;

// The left button went down at (x, y) in client pixels.
void HandleMouseButtonDown(int x, int y);

// The left (middle false) or middle button came up at (x, y). Shift and
// Ctrl choose variants of the start command.
void HandleMouseButtonUp(int x, int y, bool middle, bool shift = false, bool ctrl = false);

// Changes the stipulation by delta full moves (plies kept between 1 and
// 599) in setup mode on the start board of an idle problem; otherwise an
// information box says the tool is unavailable and the result is false.
bool ChangeStipulation(int delta);

// The texts of the hint cell under (x, y): true when a cell was hit.
bool HitTestHintCells(int x, int y, std::set<std::string>& texts);

// The first text of the set not yet shown for the current hint cell; after
// the last one the record starts over.
std::string PickNextHintText(const std::set<std::string>& texts);

// For up to five link segments, their rectangles (from the line's left edge
// plus the widths before them, clipped to its right edge, the line's top and
// bottom) and their addresses into the window state's link slots; the other
// slots are cleared.
void LayoutLinkRectangles(const QFontMetrics& metrics, const std::vector<TDescriptionSegment>& segments,
                          const TRect& line);

// The figure kind of a palette column: king, queen, rook, bishop, knight,
// then pawn for columns 5 and 6. Throws TTextError "Cannot convert column to
// piece." for any other column.
std::uint8_t ColumnToPiece(int column);

// Plays the move (from, to, promotion kind) on the shown board as a click
// would; false when nothing was played.
bool PlayMoveOnShownBoard(int from, int to, std::uint8_t promotionKind);
