/*
 * Maps between the fixed layout and a window of any size with one scale for both axes and an
 * offset from the left. CanvasScaleFor chooses the two numbers, and painting, mouse points and
 * redraw rectangles are converted with them.
 */
#include "gui/canvas_scale.h"

#include <algorithm>
#include <cmath>

#include "gui/main_window.h"

QTransform TCanvasScale::Transform() const {
  return QTransform::fromTranslate(m_dOffsetX, 0).scale(m_dScale, m_dScale);
}

QPoint TCanvasScale::ToLayout(QPointF widget) const {
  // Rounded down, not towards zero: a point at -0.5 beside the layout must give -1, not the first
  // column 0.
  return QPoint(static_cast<int>(std::floor((widget.x() - m_dOffsetX) / m_dScale)),
                static_cast<int>(std::floor(widget.y() / m_dScale)));
}

QRect TCanvasScale::ToWidget(const QRect& layout) const {
  const double left = std::floor(layout.left() * m_dScale + m_dOffsetX);
  const double top = std::floor(layout.top() * m_dScale);
  // right() is the last pixel inside, so one is added before scaling and taken off at the end:
  // columns 0 to 9 at scale 1.5 without an offset become 0 to 14.
  const double right = std::ceil((layout.right() + 1) * m_dScale + m_dOffsetX);
  const double bottom = std::ceil((layout.bottom() + 1) * m_dScale);
  return QRect(QPoint(static_cast<int>(left), static_cast<int>(top)),
               QPoint(static_cast<int>(right) - 1, static_cast<int>(bottom) - 1));
}

TCanvasScale CanvasScaleFor(int width, int height, int layoutHeight) {
  TCanvasScale scale;
  const double tall = static_cast<double>(std::max(layoutHeight, CLIENT_HEIGHT));
  // A layout of twice the nominal height gives a lowest scale of 0.5.
  const double lowest = CLIENT_HEIGHT / tall;
  scale.m_dScale =
      std::max(lowest, std::min(static_cast<double>(width) / CLIENT_WIDTH, static_cast<double>(height) / tall));
  // A window narrower than the scaled layout would give a negative offset; it starts at the left
  // edge instead.
  scale.m_dOffsetX = std::max(0.0, (width - CLIENT_WIDTH * scale.m_dScale) / 2);
  return scale;
}
