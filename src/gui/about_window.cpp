/*
 * Shows the program's version text with clickable addresses next to a picture painted in code.
 * Each paint draws the whole text, paints the link pieces over it and rebuilds the list of link
 * rectangles; the mouse handlers only look points up in that list, so they depend on the last
 * paint. AboutText also feeds a plain message box for use without the window.
 */
#include "gui/about_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <iterator>

#include "gui/main_window.h"
#include "gui/message_box.h"
#include "platform/language.h"

namespace {

constexpr int kVersionMajor = 1, kVersionMinor = 0, kVersionRelease = 0;
constexpr int kRevision = 1;
// The engine's threads are checked under ThreadSanitizer in every CI run.
constexpr const char* kAssertionLibrary = " ThreadSanitizer";
constexpr const char* kAssertionLibraryAddress = "https://clang.llvm.org/docs/ThreadSanitizer.html";
constexpr const char* kPictureAuthor = "Tessarine";

#ifndef TESSARINE_HOME_PAGE
// The empty default keeps the tests of the first character valid: they then see the terminating
// zero and leave the address out.
#define TESSARINE_HOME_PAGE ""
#endif
#ifndef TESSARINE_CONTACT
#define TESSARINE_CONTACT ""
#endif

const QColor kBackground(173, 216, 230);
const QColor kTextColour(96, 96, 255);
const QColor kLinkColour(0, 0, 255);
// Used both to draw the full text and to lay out its pieces; the two must share one rectangle and
// font, or the links would be painted and clicked beside their words.
const QRect kTextArea(340, 10, 306, 510);

// The picture beside the text: a board corner with a knight's path, drawn
// here at 332 by 480 pixels.
void DrawAboutPicture(QPainter& painter) {
  painter.fillRect(0, 0, 332, 480, QColor(40, 60, 90));
  // Eight rows of six 50-pixel squares from (16, 40) end at x 316 and y 440, which leaves the
  // strip below free for the credit at y 450.
  for (int r = 0; r < 8; ++r)
    for (int f = 0; f < 6; ++f)
      painter.fillRect(16 + f * 50, 40 + r * 50, 50, 50, (r + f) % 2 ? QColor(200, 170, 120) : QColor(240, 220, 180));
  QPen pen(QColor(200, 30, 30), 4);
  painter.setPen(pen);
  // Square centres, each a knight's move from the one before: (41, 415) is column 0, row 7, and
  // (91, 315) is column 1, row 5.
  const QPoint path[] = {{41, 415}, {91, 315}, {141, 215}, {241, 165}, {191, 65}};
  for (std::size_t i = 1; i < std::size(path); ++i) painter.drawLine(path[i - 1], path[i]);
  // The dots come after the lines so that they cover the joints.
  painter.setBrush(QColor(200, 30, 30));
  for (const QPoint& p : path) painter.drawEllipse(p, 7, 7);
}

}  // namespace

std::string VersionString() {
  return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." + std::to_string(kVersionRelease);
}

std::string AboutText() {
  std::string text = "Tessarine\n";
  // Date and time are those of compiling this source file, so they stay unchanged when only other
  // files are rebuilt.
  text += "Ver. " + VersionString() + " rev. " + std::to_string(kRevision) + " 64bit for (at least) Vista (" +
          __DATE__ + " " + __TIME__ + ")\n\n";
  if (*TESSARINE_HOME_PAGE) text += std::string(TESSARINE_HOME_PAGE) + "\n";
  if (*TESSARINE_CONTACT) text += std::string("Email: ") + TESSARINE_CONTACT + "\n\n";
  text += "Languages: English, Polish, Ukrainian.\n\n";
  text += std::string("Engine robustness validated with") + kAssertionLibrary + "\n" + kAssertionLibraryAddress;
  return text;
}

TAboutWindow::TAboutWindow(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  // Qt deletes the window once it is closed, so a pointer from ShowAboutWindow must not be used
  // after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromStdString(PickLanguageText("O programie", "About", "Про програму")));
  setFixedSize(660, 520);
  // Without tracking, Qt sends move events only while a button is held, and the hand cursor would
  // not follow a plain hover.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void TAboutWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kBackground);
  const std::string text = AboutText();
  const QFont font("Arial", 10);
  painter.setFont(font);
  painter.setPen(kTextColour);
  painter.drawText(kTextArea, Qt::TextWordWrap, QString::fromStdString(text));
  // The links again, in link colour and underlined, remembered for clicks.
  const std::vector<std::string> pieces = SplitTextAtLinks(text);
  const std::vector<QRect> rects = LayoutTextPieces(font, kTextArea, pieces);
  // Every paint adds all links again; without clearing, repaints would pile up duplicates.
  m_vLinks.clear();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!IsLinkPiece(pieces[i])) continue;
    // Wipes the piece already drawn in the text colour, so that its smoothed edges don't show
    // through the link colour.
    painter.fillRect(rects[i], kBackground);
    painter.setPen(kLinkColour);
    painter.drawText(rects[i], Qt::TextWordWrap, QString::fromStdString(pieces[i]));
    painter.drawLine(rects[i].bottomLeft(), rects[i].bottomRight());
    m_vLinks.push_back({rects[i], pieces[i]});
  }
  DrawAboutPicture(painter);
  // The picture's credit; a link only when the home page is known.
  QFont italic("Arial", 12);
  italic.setItalic(true);
  painter.setFont(italic);
  painter.setPen(Qt::white);
  const QString prefix = "Image by ";
  const QString author = kPictureAuthor;
  const QFontMetrics metrics(italic);
  // drawText takes the baseline, so the ascent is added to put the top of the credit at y 450.
  painter.drawText(150, 450 + metrics.ascent(), prefix + author);
  const int left = 150 + metrics.horizontalAdvance(prefix);
  const int right = 150 + metrics.horizontalAdvance(prefix + author);
  painter.drawLine(left, 450 + metrics.height(), right, 450 + metrics.height());
  // The area covers the author's name without the prefix; the extra pixel of height takes in the
  // underline at 450 + metrics.height().
  if (*TESSARINE_HOME_PAGE)
    m_vLinks.push_back({QRect(left, 450, right - left, metrics.height() + 1), TESSARINE_HOME_PAGE});
}

void TAboutWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TAboutWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const bool over = LinkAreaAt(m_vLinks, p.x(), p.y()) != nullptr;
  // The cursor is set only when the pointer enters or leaves a link, not on each move event.
  if (over != m_bOverLink) {
    m_bOverLink = over;
    setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
}

void TAboutWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
    const QPoint p = event->position().toPoint();
    OpenLinkAt(p.x(), p.y());
  }
}

bool TAboutWindow::OpenLinkAt(int x, int y) {
  // A click that arrives while OpenWebAddress is still running, through a nested event loop for
  // instance, is ignored instead of opening a second address.
  if (m_nClickDepth > 0) return false;
  ++m_nClickDepth;
  const TLinkArea* area = LinkAreaAt(m_vLinks, x, y);
  const bool opened = area && OpenWebAddress(area->m_sAddress);
  --m_nClickDepth;
  return opened;
}

TAboutWindow* ShowAboutWindow() {
  // The main window as parent also deletes this window if it is still open when the parent is
  // destroyed.
  auto* window = new TAboutWindow(g_MainWindow);
  window->show();
  return window;
}

void ShowAboutMessage() {
  ShowMessageBox(g_MainWindow, AboutText(), PickLanguageText("O programie", "About", "Про програму"),
                 MB_ICONINFORMATION);
}
