#include "gui/menu_bar_fit.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QMenuBar>
#include <QStyle>
#include <algorithm>

namespace {

// Below this the titles would be hard to read; the overflow button takes over.
constexpr double kSmallestPointSize = 6.0;

class TMenuBarFitter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && !m_bFitting) {
      m_bFitting = true;
      FitMenuBar(static_cast<QMenuBar*>(watched));
      m_bFitting = false;
    }
    return false;
  }

 private:
  bool m_bFitting = false;
};

int AvailableWidth(QMenuBar* bar) {
  const int panel = bar->style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar);
  const int margin = bar->style()->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar);
  // Before its first layout the bar is narrower than the window it spans.
  const QWidget* window = bar->parentWidget();
  return std::max(bar->width(), window ? window->width() : 0) - 2 * panel - 2 * margin;
}

}  // namespace

int MenuBarNeededWidth(QMenuBar* bar) {
  int right = 0;
  for (QAction* action : bar->actions())
    if (action->isVisible()) right = std::max(right, bar->actionGeometry(action).right() + 1);
  return right;
}

void FitMenuBar(QMenuBar* bar) {
  if (!bar) return;
  QFont font = QApplication::font(bar);
  double size = font.pointSizeF();
  bar->setFont(font);
  // The bar keeps its height, so that the drawing below keeps its size.
  bar->setMinimumHeight(0);
  bar->setMinimumHeight(bar->sizeHint().height());
  if (size <= 0) return;  // a font given in pixels stays as it is
  while (size > kSmallestPointSize && MenuBarNeededWidth(bar) > AvailableWidth(bar)) {
    size -= 0.5;
    font.setPointSizeF(size);
    bar->setFont(font);
  }
}

void KeepMenuBarFitted(QMenuBar* bar) {
  // The fitter has no meta-object of its own: it is found by its name, as
  // findChild by type would take any child of the bar for it.
  static const QString kName = QStringLiteral("TessarineMenuBarFitter");
  if (!bar || bar->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly)) return;
  auto* fitter = new TMenuBarFitter(bar);
  fitter->setObjectName(kName);
  bar->installEventFilter(fitter);
}
