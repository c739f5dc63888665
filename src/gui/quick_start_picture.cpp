/*
 * Paints the quick-start picture in memory: a title, a sample board on the left, numbered steps on
 * the right and a closing line at the bottom. One painter passes through the drawing helpers, and
 * its pen, brush and font carry over from each to the next, so their order matters. The board goes
 * first, while the painter still has no brush; the steps leave a blue brush and the plain 14-pixel
 * font in which the closing line is then written.
 */
#include "gui/quick_start_picture.h"

#include <QFont>
#include <QPainter>
#include <QString>
#include <array>

#include "board/figure_codes.h"
#include "gui/pictures.h"

namespace {

// Pixels. The board spans 8 * 40 = 320 each way, so it ends at x = 350 and y = 410; the labels,
// the caption and the column of steps are placed from these edges.
constexpr int CELL = 40;
constexpr int BOARD_LEFT = 30;
constexpr int BOARD_TOP = 90;

// The first problem of the sample collection, rank 8 first.
constexpr std::array<const char*, 8> SAMPLE_RANKS = {"........", "....N...", "....R.Bk", ".....K..",
                                                     ".p......", ".......p", "......b.", ".Q......"};

void DrawBoard(QPainter& painter) {
  for (int row = 0; row < 8; ++row) {
    for (int file = 0; file < 8; ++file) {
      const char letter = SAMPLE_RANKS[static_cast<std::size_t>(row)][file];
      const TFigureCode man = letter == '.' ? EMPTY : FigureCodeByLetter[static_cast<unsigned char>(letter)];
      // Row 0 is rank 8, so a8 (0 + 0) and h1 (7 + 7) come out light.
      const bool light = (row + file) % 2 == 0;
      painter.drawPixmap(QRect(BOARD_LEFT + file * CELL, BOARD_TOP + row * CELL, CELL, CELL), SquareImage(man, light));
    }
  }
  painter.setPen(QPen(Qt::black, 2));
  // The frame relies on the painter having no brush: with one set, this call would fill the
  // rectangle and cover the men just drawn.
  painter.drawRect(BOARD_LEFT, BOARD_TOP, 8 * CELL, 8 * CELL);
  QFont small = painter.font();
  small.setPixelSize(13);
  painter.setFont(small);
  for (int i = 0; i < 8; ++i) {
    painter.drawText(QRect(BOARD_LEFT + i * CELL, BOARD_TOP + 8 * CELL + 2, CELL, 18), Qt::AlignCenter,
                     QString(QChar('a' + i)));
    painter.drawText(QRect(BOARD_LEFT + 8 * CELL + 4, BOARD_TOP + i * CELL, 16, CELL), Qt::AlignCenter,
                     QString(QChar('8' - i)));
  }
  painter.drawText(QRect(BOARD_LEFT, BOARD_TOP + 8 * CELL + 24, 8 * CELL, 40), Qt::AlignCenter | Qt::TextWordWrap,
                   "sample_problems.cp, problem 1: White mates in two");
}

void DrawSteps(QPainter& painter) {
  struct TStep {
    const char* m_szTitle;
    const char* m_szText;
  };
  static constexpr TStep STEPS[] = {
      {"Open problems", "File \u2192 Open sample compositions, or Ctrl+O for any .cp collection."},
      {"Browse", "Left and Right arrows: previous and next problem. Ctrl+G: a problem by its number."},
      {"Solve", "F5 or the Start button solves; Shift+F5 finds all solutions."},
      {"Play and take back", "Drag men to play moves; Page Up takes a move back, Page Down plays it again."},
      {"Set up a position", "Switch on the position setting mode, pick a man in the palette, click squares."},
      {"Save and find", "Ctrl+S saves the collection; Ctrl+F finds problems by text, FEN or pattern."},
  };
  // The column starts at 30 + 320 + 50 = 400 and is 860 - 400 - 24 = 436 wide; the texts get 396
  // of that, beside the number discs.
  const int left = BOARD_LEFT + 8 * CELL + 50;
  const int width = QUICK_START_WIDTH - left - 24;
  int top = BOARD_TOP - 6;
  int number = 1;
  for (const TStep& step : STEPS) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 100, 160));
    painter.drawEllipse(QRect(left, top, 28, 28));
    QFont bold = painter.font();
    bold.setBold(true);
    bold.setPixelSize(16);
    painter.setFont(bold);
    painter.setPen(Qt::white);
    painter.drawText(QRect(left, top, 28, 28), Qt::AlignCenter, QString::number(number++));
    painter.setPen(QColor(30, 30, 30));
    painter.drawText(QRect(left + 40, top + 2, width - 40, 22), Qt::AlignLeft | Qt::AlignVCenter, step.m_szTitle);
    // Taken from the bold font, so the weight has to be cleared as well as the size changed.
    QFont plain = bold;
    plain.setBold(false);
    plain.setPixelSize(14);
    painter.setFont(plain);
    painter.drawText(QRect(left + 40, top + 24, width - 40, 40), Qt::AlignLeft | Qt::TextWordWrap, step.m_szText);
    // Six steps start at y = 84, 152 and so on to 424. A seventh would start at 492, below the top
    // of the closing line at 520 - 34 = 486.
    top += 68;
  }
}

}  // namespace

QImage DrawQuickStartPicture() {
  QImage image(QUICK_START_WIDTH, QUICK_START_HEIGHT, QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, so the background must be filled before anything is
  // drawn.
  image.fill(QColor(246, 243, 235));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont title("DejaVu Sans");
  title.setPixelSize(26);
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(QColor(40, 60, 100));
  painter.drawText(QRect(BOARD_LEFT, 22, QUICK_START_WIDTH - 2 * BOARD_LEFT, 40), Qt::AlignLeft | Qt::AlignVCenter,
                   "Tessarine \u2013 quick start");
  QFont text("DejaVu Sans");
  text.setPixelSize(14);
  painter.setFont(text);
  DrawBoard(painter);
  DrawSteps(painter);
  painter.setPen(QColor(90, 90, 90));
  painter.drawText(QRect(BOARD_LEFT, QUICK_START_HEIGHT - 34, QUICK_START_WIDTH - 2 * BOARD_LEFT, 24),
                   Qt::AlignLeft | Qt::AlignVCenter, "More in readme.txt (Help \u2192 Open readme.txt).");
  // Painting is finished explicitly, as the painter would otherwise still be active on the image
  // while it is being returned.
  painter.end();
  return image;
}
