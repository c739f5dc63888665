/*
 * Fits a line of description text into a pixel width and keeps its link segments in step with what
 * is drawn. FitHeaderText tries the mildest loss first: the text as it is, then the text cut at
 * its end, then links reduced to one letter, and at last that shorter text cut too. The later
 * stages work on segments that the earlier ones have changed, so the order of the calls matters.
 */
#include "gui/header_text_fit.h"

#include <algorithm>
#include <optional>

#include "gui/move_texts.h"
#include "problem/text_utilities.h"

namespace {

int Width(const QFontMetrics& metrics, const QString& text) { return metrics.horizontalAdvance(text); }

// Cuts the text until it fits with "..." appended; nothing when it is too
// short to be cut at all.
std::optional<QString> CutToWidth(const QString& text, const QFontMetrics& metrics, int width) {
  QString cut = text;
  int excess = Width(metrics, text) - width;
  bool cutOnce = false;
  while (cut.size() >= 7 && excess > 0) {
    // Reckons 7 pixels a character, rounded up, so at least one goes in each pass and the loop
    // ends: 20 pixels too many take (20 + 6) / 7 = 3 characters. Six characters stay even when
    // they are still too wide.
    const qsizetype keep = std::min(cut.size(), std::max<qsizetype>(6, cut.size() - (excess + 6) / 7));
    cut.truncate(keep);
    cutOnce = true;
    excess = Width(metrics, cut + "...") - width;
  }
  if (!cutOnce) return std::nullopt;
  return cut + "...";
}

}  // namespace

std::string ShortenDescriptionSegments(std::vector<TDescriptionSegment>& segments, bool linkStage) {
  bool linkSeen = false;
  std::string joined;
  for (TDescriptionSegment& segment : segments) {
    if (segment.m_sUrl.empty()) {
      if (!linkSeen) {
        std::string shorter = AbbreviateAuthorList(segment.m_wsText);
        // Compared in characters, not in UTF-8 bytes.
        if (QString::fromStdString(shorter).size() < QString::fromStdString(segment.m_wsText).size()) {
          segment.m_wsFullText = segment.m_wsText;
          segment.m_wsText = std::move(shorter);
        }
      }
    } else {
      linkSeen = true;
      if (linkStage) {
        const QString shown = QString::fromStdString(segment.m_wsText);
        if (!shown.isEmpty()) segment.m_wsText = (shown.left(1) + "...").toStdString();
      }
    }
    joined += segment.m_wsText;
  }
  return joined;
}

QString FitHeaderText(const QString& text, const QFontMetrics& metrics, int width,
                      std::vector<TDescriptionSegment>& segments) {
  if (Width(metrics, text) <= width) return text;
  ShortenDescriptionSegments(segments, false);
  const std::optional<QString> cut = CutToWidth(text, metrics, width);
  if (!cut) return text;
  if (TrimDescriptionSegments(segments, cut->toStdString(), false)) return *cut;
  // A link would be cut away: the links shrink to their first letters.
  const QString shortened = QString::fromStdString(ShortenDescriptionSegments(segments, true));
  if (Width(metrics, shortened) > width) {
    const std::optional<QString> cutShort = CutToWidth(shortened, metrics, width);
    if (!cutShort) return shortened;
    TrimDescriptionSegments(segments, cutShort->toStdString(), true);
    return *cutShort;
  }
  // The first names come back when the whole still fits.
  if (shortened.size() >= 2 && shortened[1] == '.' && (text.size() < 2 || text[1] != '.') && segments.size() >= 2 &&
      !segments[0].m_wsFullText.empty()) {
    // Only the opening segment gets its full text back; what follows it stays shortened, and the
    // segment changes only when the whole fits.
    const QString first = QString::fromStdString(segments[0].m_wsText);
    if (shortened.startsWith(first)) {
      const QString full = QString::fromStdString(segments[0].m_wsFullText) + shortened.mid(first.size());
      if (Width(metrics, full) <= width) {
        segments[0].m_wsText = segments[0].m_wsFullText;
        return full;
      }
    }
  }
  return shortened;
}
