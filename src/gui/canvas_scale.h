#pragma once
// The drawn client area keeps its layout of 640 by 557 pixels however large
// the window grows: painting goes through one scale (the same for both
// axes, centred across) and mouse positions are mapped back to the layout.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QTransform>

struct TCanvasScale {
  double m_dScale = 1.0;
  double m_dOffsetX = 0.0;

  QTransform Transform() const;
  // A widget point in layout coordinates.
  QPoint ToLayout(QPointF widget) const;
  // A layout rectangle in widget coordinates, rounded outwards.
  QRect ToWidget(const QRect& layout) const;
};

// The scale for a widget of the given size: the largest that keeps the
// layout's width and its nominal height inside, never below 1.
TCanvasScale CanvasScaleFor(int width, int height);
