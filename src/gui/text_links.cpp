/*
 * Cuts a text into plain runs and web addresses, works out where the pieces lie when drawn, finds
 * the address under a point and hands it to the browser. The layout returns its rectangles in the
 * order of the pieces, so the two lists match by index.
 */
#include "gui/text_links.h"

#include <QFontMetrics>
#include <QUrl>
#include <algorithm>
#include <cctype>

#include "gui/modal_dialogs.h"

namespace {

std::string Upper(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace

bool IsLinkPiece(const std::string& piece) {
  // Eight characters cover the longer prefix, so a long piece is not converted whole.
  const std::string upper = Upper(piece.substr(0, 8));
  return upper.rfind("HTTPS://", 0) == 0 || upper.rfind("HTTP://", 0) == 0;
}

std::vector<std::string> SplitTextAtLinks(const std::string& text) {
  const std::string upper = Upper(text);
  std::vector<std::string> pieces;
  std::size_t at = 0;
  while (at < text.size()) {
    // A prefix that is not found gives npos, the largest value, so min picks the nearer link, or
    // npos when there is none.
    const std::size_t link = std::min(upper.find("HTTPS://", at), upper.find("HTTP://", at));
    if (link == at) {
      const std::size_t end = std::min(text.find(' ', at), text.find('\n', at));
      const std::size_t stop = end == std::string::npos ? text.size() : end;
      // The piece holds at least the prefix, so the loop moves on; the blank that ends it opens
      // the next plain run.
      pieces.push_back(text.substr(at, stop - at));
      at = stop;
      continue;
    }
    const std::size_t stop = link == std::string::npos ? text.size() : link;
    pieces.push_back(text.substr(at, stop - at));
    at = stop;
  }
  return pieces;
}

std::vector<QRect> LayoutTextPieces(const QFont& font, const QRect& area, const std::vector<std::string>& pieces) {
  const QFontMetrics metrics(font);
  const int lineHeight = metrics.boundingRect(area, Qt::TextWordWrap, "I").height();
  std::vector<QRect> rects;
  int offset = 0;
  for (const std::string& piece : pieces) {
    const QRect measured =
        metrics.boundingRect(QRect(0, 0, area.width(), area.height()), Qt::TextWordWrap, QString::fromStdString(piece));
    const int width = std::min(area.width(), measured.width());
    rects.emplace_back(area.left(), area.top() + offset, width, measured.height());
    offset += measured.height() - lineHeight;
  }
  return rects;
}

const TLinkArea* LinkAreaAt(const std::vector<TLinkArea>& areas, int x, int y) {
  for (const TLinkArea& area : areas) {
    const QRect& r = area.m_Rect;
    if (x >= r.left() && x < r.left() + r.width() && y >= r.top() && y <= r.top() + r.height()) return &area;
  }
  return nullptr;
}

bool OpenWebAddress(const std::string& address) {
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != "http" && scheme != "https")) return false;
  OpenExternalUrl(url);
  return true;
}
