/*
 * Flattens a text to one line, then elides it to the width.
 */
#include "gui/status_line.h"

#include <algorithm>

QString StatusLineForWidth(const std::string& text, const QFontMetrics& metrics, int width) {
  QString line = QString::fromUtf8(text.c_str());
  // Goes first, so "a\r\nb" gets one space instead of two.
  line.replace(QLatin1String("\r\n"), QLatin1String(" "));
  for (const QChar breakChar : {QChar('\n'), QChar('\r'), QChar('\t'), QChar(0x2028), QChar(0x2029)})
    line.replace(breakChar, QChar(' '));
  return metrics.elidedText(line, Qt::ElideRight, std::max(width, 0));
}
