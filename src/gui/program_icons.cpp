/*
 * Turns an icon number into a size, a background colour and an animation frame, has one routine
 * paint that combination, and keeps the pixmap in a static map for later requests. The map has no
 * lock, so two threads asking at once could corrupt it.
 */
#include "gui/program_icons.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <cmath>
#include <map>

namespace {

const QColor kBoardBrown(181, 136, 99);
const QColor kSolvingGreen(46, 139, 87);
const QColor kPausedAmber(218, 165, 32);

// A white knight on a square of the colour; `frame` >= 0 adds a bright dot
// that walks round the border, one eighth of the way per frame.
QPixmap KnightSquare(int size, const QColor& background, int frame) {
  QPixmap pixmap(size, size);
  pixmap.fill(background);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::white);
  QFont font("DejaVu Sans");
  font.setPixelSize(size * 7 / 8);
  painter.setFont(font);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(0x265E)));
  if (frame >= 0) {
    // Frame 0 puts the dot at the top, and the minus before the cosine makes it run clockwise
    // because y grows downwards. At size 16, frame 2 is a quarter turn: the centre is (8 + 6.08,
    // 8), near the right edge.
    const double angle = frame * 2.0 * M_PI / ICON_SMALL_SOLVING_FRAMES;
    const double radius = size * 0.38;
    const QPointF centre(size / 2.0 + radius * std::sin(angle), size / 2.0 - radius * std::cos(angle));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSolvingGreen);
    painter.drawEllipse(centre, size / 7.0, size / 7.0);
  }
  return pixmap;
}

QPixmap DrawIcon(int id) {
  switch (id) {
    case ICON_LARGE:
      return KnightSquare(32, kBoardBrown, -1);
    case ICON_LARGE_SOLVING:
      return KnightSquare(32, kSolvingGreen, -1);
    case ICON_LARGE_PAUSED:
      return KnightSquare(32, kPausedAmber, -1);
    default:
      if (id >= ICON_SMALL_SOLVING_FIRST && id < ICON_SMALL_SOLVING_FIRST + ICON_SMALL_SOLVING_FRAMES)
        return KnightSquare(16, kBoardBrown, id - ICON_SMALL_SOLVING_FIRST);
      return KnightSquare(16, kBoardBrown, -1);
  }
}

}  // namespace

const QPixmap& ProgramIconPixmap(int id) {
  static std::map<int, QPixmap> drawn;
  auto it = drawn.find(id);
  // The number itself is the key, so an unknown one gets its own entry holding the small icon.
  // Inserting into a std::map moves no element, so references handed out earlier stay valid.
  if (it == drawn.end()) it = drawn.emplace(id, DrawIcon(id)).first;
  return it->second;
}

QIcon ProgramIcon(int large, int small) {
  QIcon icon;
  icon.addPixmap(ProgramIconPixmap(large));
  icon.addPixmap(ProgramIconPixmap(small));
  return icon;
}
