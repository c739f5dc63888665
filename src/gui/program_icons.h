#pragma once
// The program's icons, drawn with QPainter when first asked for: the window
// and tray icon (a knight on a board-brown square), its large forms while a
// solve runs (green) or is paused (amber), and the eight frames of the
// small icon that turns while solving threads run. GUI thread only.

#include <QIcon>
#include <QPixmap>

// Icon numbers.
inline constexpr int ICON_LARGE = 300;  // 32 x 32
inline constexpr int ICON_SMALL = 301;  // 16 x 16
inline constexpr int ICON_LARGE_SOLVING = 302;
inline constexpr int ICON_LARGE_PAUSED = 303;
inline constexpr int ICON_SMALL_SOLVING_FIRST = 311;  // frames 311..318
inline constexpr int ICON_SMALL_SOLVING_FRAMES = 8;

// The icon's picture; an unknown number gives the program's small icon.
const QPixmap& ProgramIconPixmap(int id);

// A window icon made of a large and a small picture.
QIcon ProgramIcon(int large, int small);
