// Diagram recognition on pictures drawn here: a board with hatched-grey and
// white squares, a plain picture without a board, and an oversized one.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstring>

#include "board/figure_codes.h"
#include "command_window_fixture.h"
#include "gui/diagram_recognition.h"

namespace {

// With these sizes the picture is 8 * 40 + 2 * 20 = 360 pixels a side, and the board covers pixels
// 20 to 339 both across and down.
constexpr int kCell = 40, kMargin = 20;

// An empty board; `men` puts a solid black block (a dark man) on squares.
QImage DrawBoard(std::initializer_list<int> men) {
  QImage image(8 * kCell + 2 * kMargin, 8 * kCell + 2 * kMargin, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // Pictures count y downwards, so rank 0 is painted last: its cells start at y = 20 + 7 * 40 =
  // 300. An even file + rank gives grey, which makes the bottom left corner dark.
  for (int rank = 0; rank < 8; ++rank)
    for (int file = 0; file < 8; ++file)
      if ((file + rank) % 2 == 0)
        painter.fillRect(kMargin + file * kCell, kMargin + (7 - rank) * kCell, kCell, kCell, QColor(130, 130, 130));
  for (const int square : men) {
    const int x = kMargin + FileOf(square) * kCell, y = kMargin + (7 - RankOf(square)) * kCell;
    // The block is 24 by 28 pixels in a cell of 40, so the colour of the square still shows on all
    // four sides of the man.
    painter.fillRect(x + 8, y + 6, kCell - 16, kCell - 12, Qt::black);
  }
  painter.setPen(Qt::black);
  // A one-pixel pen draws the far sides at start + size, here 19 + 321 = 340. The frame therefore
  // lies just outside the board and covers no cell.
  painter.drawRect(kMargin - 1, kMargin - 1, 8 * kCell + 1, 8 * kCell + 1);
  return image;
}

// Packs the picture into one unbroken array of 32-bit pixels, top row first, and returns the
// recognizer's own verdict.
bool Recognize(const QImage& picture, TDiagramRecognizer& recognizer) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
  // Rows are fetched one by one through constScanLine, so the copy does not depend on how QImage
  // spaces its lines in memory.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()),
                image.constScanLine(y), static_cast<std::size_t>(image.width()) * 4);
  return RecognizeDiagram(recognizer, static_cast<std::size_t>(image.width()), static_cast<std::size_t>(image.height()),
                          pixels.data());
}

TEST(DiagramRecognition, BoardEdgesAndCellsOfADrawnDiagram) {
  TDiagramRecognizer recognizer;
  ASSERT_TRUE(Recognize(DrawBoard({E4, B7}), recognizer));
  // Edges are inclusive: the right one is expected at 20 + 320 - 1 = 339. The 2 pixels of play
  // also accept the frame line itself, at 19 or 340.
  EXPECT_NEAR(recognizer.m_nLeft, kMargin, 2);
  EXPECT_NEAR(recognizer.m_nRight, kMargin + 8 * kCell - 1, 2);
  EXPECT_NEAR(recognizer.m_nTop, kMargin, 2);
  EXPECT_NEAR(recognizer.m_nBottom, kMargin + 8 * kCell - 1, 2);
  for (int square = 0; square < 64; ++square) {
    // A plain block has no figure's shape, so the test asks only that the square is not empty; the
    // other 62 squares must be.
    if (square == E4 || square == B7)
      EXPECT_NE(recognizer.m_ucSquares[square], EMPTY) << square;
    else
      EXPECT_EQ(recognizer.m_ucSquares[square], EMPTY) << square;
  }
  EXPECT_TRUE(IsBlack(recognizer.m_ucSquares[E4]));
}

TEST(DiagramRecognition, PicturesWithoutABoardOrTooLargeAreRefused) {
  QImage plain(300, 300, QImage::Format_RGB32);
  plain.fill(Qt::white);
  TDiagramRecognizer recognizer;
  EXPECT_FALSE(Recognize(plain, recognizer));
  EXPECT_EQ(recognizer.m_ucLight, 240);  // more than a quarter is 240 or lighter
  // The width alone breaks the limit. The array holds a single pixel, so the refusal has to come
  // before the pixels are read.
  std::vector<std::uint32_t> one(1, 0xFFFFFFFF);
  EXPECT_FALSE(RecognizeDiagram(recognizer, DIAGRAM_SIDE_LIMIT + 1, 1, one.data()));
}

class DiagramPaste : public CommandWindowTest {};

TEST_F(DiagramPaste, APictureOnTheClipboardIsReadOrRefusedWithAMessage) {
  GoTo(1);
  QImage plain(200, 200, QImage::Format_RGB32);
  plain.fill(Qt::white);
  QGuiApplication::clipboard()->setImage(plain);
  Command(CMD_PASTE);
  EXPECT_EQ(LastMessage(), "Image was not recognized properly");
  EXPECT_TRUE(EditHistoryState().m_UndoStack.empty());
  // The size decides here, 9000 being more than 8192, so the pixels are left unfilled.
  QGuiApplication::clipboard()->setImage(QImage(9000, 2, QImage::Format_RGB32));
  Command(CMD_PASTE);
  EXPECT_EQ(LastMessage(), "Image is too large (at most 8192 pixels a side)");
}

}  // namespace
