#pragma once
// Web addresses in a text: the text cut into plain runs and links, each
// piece placed where word-wrapped drawing puts it, and a click on a link
// opened in the default browser (http and https only).

#include <QFont>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

// A piece is a link when it begins with "http://" or "https://" in any
// letter case.
bool IsLinkPiece(const std::string& piece);

// The pieces in order; joined, they give the text back. A link runs to the
// first blank or line feed after it.
std::vector<std::string> SplitTextAtLinks(const std::string& text);

// One rectangle per piece, as the pieces lie when drawn word-wrapped in the
// rectangle with the font: each piece at the left margin of the line where
// the one before it ended.
std::vector<QRect> LayoutTextPieces(const QFont& font, const QRect& area, const std::vector<std::string>& pieces);

struct TLinkArea {
  QRect m_Rect;
  std::string m_sAddress;
};

// The first area (left and top inclusive, right exclusive, bottom
// inclusive) that holds the point; null when none.
const TLinkArea* LinkAreaAt(const std::vector<TLinkArea>& areas, int x, int y);

// Opens an http or https address in the default browser; false for any
// other address (nothing is opened).
bool OpenWebAddress(const std::string& address);
