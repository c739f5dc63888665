#pragma once
// Painting of the main window's client area (640 by 557 pixels): the problem
// line, the board with its coordinate strips, the buttons, the setup palette
// or the two panel tabs, the help box of setup mode, the start button, the
// counter of the temporary register and the moves and position-details
// panel. Every full paint also stores the hit rectangles of the clickable
// elements, which the mouse handlers and the tooltips test against.

#include <atomic>
#include <cstdint>
#include <string>

#include "board/chessboard.h"
#include "gui/gui_state.h"

class QPainter;
class QRect;
class QFont;
class QColor;

// Paints the area `dirty` of the client area: the loading screen until the
// window is ready, then the full window. Runs on the GUI thread inside the
// canvas's paint event; a failure ends the paint with "Out of memory..." in
// the top strip.
void PaintMainWindow(QPainter& painter, const QRect& dirty);

// A Win32 colour value (0x00BBGGRR) as a Qt colour.
QColor ColorFromRef(std::uint32_t colorRef);

// The fonts of the painter: the device context's default font and
// g_FontSmall (Arial of height 12, or the nearest installed sans font).
const QFont& DefaultPaintFont();
const QFont& SmallPaintFont();

// Two-colour dashed frame of thickness 2 along the inside of the rectangle,
// starting at the top-left corner with half a dash of the second colour.
void DrawDashedFrame(QPainter& painter, const TRect& rect, const QColor& firstColour, const QColor& secondColour,
                     int dash, int thickness);
// Every other piece of length `dash` of the clockwise walk round the edge
// from (left + offset, top), each 2 pixels thick inside the rectangle.
void DrawFrameDashes(QPainter& painter, const TRect& rect, int dash, int offset, const QColor& colour);

// The rectangle filled white, border included.
void FillWhiteRect(QPainter& painter, const TRect& rect);

// The dash length of DrawDashedFrame for the rectangle's perimeter.
int DashLengthForPerimeter(int perimeter);

// The entry count of a temporary register as a short text: "" for 0, "949",
// "1.0k", "10k", "1.0M", "10M", "0.9G".
std::string FormatRegisterCount(std::uint32_t entries);
// The text for the temporary register of the shown board's problem.
std::string FormatRegisterCount();

// The palette column of a figure's kind: king 0, queen 1, rook 2, bishop 3,
// knight 4, pawn 5; 255 for kind 0. Throws the string "Unknown figure code
// passed to PieceToColumn." for any other kind.
std::uint8_t PieceToColumn(TFigureCode code);

// The help text of setup mode in the interface language; its first line is
// the title.
const char* SetupHelpText();
