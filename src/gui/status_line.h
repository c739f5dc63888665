#pragma once
// The status line as it is drawn: one line, whatever the text holds.

#include <QFontMetrics>
#include <QString>
#include <string>

// Line breaks and tabs become spaces, and a text wider than `width` pixels
// is cut with an ellipsis at the right.
QString StatusLineForWidth(const std::string& text, const QFontMetrics& metrics, int width);
