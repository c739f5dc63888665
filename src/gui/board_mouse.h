#pragma once
// Mouse work on the drawn window: the left button edits the position in
// setup mode, picks and plays moves, and drives the drawn controls; the
// middle button starts a solve that shows the main variant.

#include <cstdint>
#include <string>

// The left button went down at (x, y) in client pixels.
void HandleMouseButtonDown(int x, int y);

// The left (middle false) or middle button came up at (x, y).
void HandleMouseButtonUp(int x, int y, bool middle);
