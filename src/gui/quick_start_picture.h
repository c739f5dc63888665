#pragma once
// The quick-start picture (help.png): a board with a sample problem and the
// first steps of using the program, drawn here. The build draws it once
// into the file installed beside the program.

#include <QImage>

inline constexpr int QUICK_START_WIDTH = 860;
inline constexpr int QUICK_START_HEIGHT = 520;

// Needs a running QGuiApplication (the men are drawn from a font).
QImage DrawQuickStartPicture();
