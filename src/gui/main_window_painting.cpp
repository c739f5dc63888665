#include "gui/main_window_painting.h"

#include <QColor>
#include <QPainter>
#include <QRect>

#include "gui/gui_state.h"

void PaintMainWindow(QPainter& painter, const QRect& dirty) {
  painter.fillRect(dirty, QColor(255, 255, 255));
  if (!g_WindowReady.load()) return;
  // The board: light and dark cells of 50 pixels from (0, 30).
  for (int rank = 0; rank < 8; ++rank)
    for (int file = 0; file < 8; ++file) {
      const TRect cell = BoardSquareRect(file, rank);
      const bool light = ((file + rank) & 1) != 0;
      painter.fillRect(QRect(cell.left, cell.top, 50, 50), light ? QColor(240, 217, 181) : QColor(181, 136, 99));
    }
}
