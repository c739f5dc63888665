#pragma once
// The About window (command 185): the program's text with its web
// addresses as links, beside a picture drawn here; a message box when the
// window cannot be made.

#include <QWidget>
#include <string>
#include <vector>

#include "gui/text_links.h"

// Major, minor and release joined by ".".
std::string VersionString();
// The About text, lines separated by line feeds.
std::string AboutText();

class TAboutWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TAboutWindow(QWidget* owner);

  // The links drawn at the last paint (the credit link last).
  const std::vector<TLinkArea>& Links() const { return m_vLinks; }
  // True while the pointer is over a link (the hand cursor is shown).
  bool IsOverLink() const { return m_bOverLink; }
  // The link under a point, opened; false when none is there.
  bool OpenLinkAt(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::vector<TLinkArea> m_vLinks;
  bool m_bOverLink = false;
  int m_nClickDepth = 0;  // only the outermost click acts
};

// Opens one more About window owned by the main window.
TAboutWindow* ShowAboutWindow();
// The fallback: the About text in a box titled "About".
void ShowAboutMessage();
