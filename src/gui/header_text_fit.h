#pragma once
// The description in the window's header, fitted into the width it has:
// authors' first names cut to initials, links shortened to their first
// letter, and at last the text cut with "..." at its end. The segments keep
// what was shortened, so that the links drawn over the text stay on it.

#include <QFontMetrics>
#include <QString>
#include <string>
#include <vector>

#include "problem/description_links.h"

// Plain segments before the first link get initials for first names (the
// old text kept as the full text); with linkStage every link shows its first
// character and "...". Returns the joined shown texts.
std::string ShortenDescriptionSegments(std::vector<TDescriptionSegment>& segments, bool linkStage);

// The text to draw within `width` pixels; the segments follow it.
QString FitHeaderText(const QString& text, const QFontMetrics& metrics, int width,
                      std::vector<TDescriptionSegment>& segments);
