#pragma once
// The drawn client area keeps its layout of 640 by 557 pixels (taller while
// the progress panel is enlarged) whatever size the window has: painting
// goes through one scale (the same for both axes, centred across) and mouse
// positions are mapped back to the layout.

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
// layout's width and its height inside (the nominal 557 pixels, or more
// while the progress panel is enlarged), never below the scale at which
// that height fits the nominal one (1 for the nominal height itself), so
// that a window of the size the user chose shows the whole layout.
TCanvasScale CanvasScaleFor(int width, int height, int layoutHeight);
