// What the painter draws where: a grab of the window, saved as PNG and read
// back, shows the board's light and dark squares at their places in both
// orientations, white strips above and below the board, and the dashed frame
// round the board in setup mode. Also the small texts and tables of the
// painter.
#include "gui/main_window_painting.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <memory>

#include "board/text_error.h"
#include "gui/board_geometry.h"
#include "gui/board_mouse.h"
#include "gui/main_window.h"
#include "gui/pictures.h"
#include "gui/settings_file.h"
#include "gui/window_state.h"
#include "gui_test_support.h"
#include "shown_problem_fixture.h"

namespace {

QRgb Rgb(unsigned rgb) { return qRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

class WindowPicture : public ShownProblemTest {
 protected:
  // The window first: the state the fixture and the tests set is the
  // window's.
  void SetUp() override {
    m_pWindow = std::make_unique<TMainWindow>();
    m_pWindow->show();
    QApplication::processEvents();
    ShownProblemTest::SetUp();
  }
  void TearDown() override {
    ShownProblemTest::TearDown();
    m_pWindow.reset();
  }

  // The window grabbed to a PNG file and read back.
  QImage Grab() {
    const QPixmap grab = m_pWindow->Canvas()->grab();
    const std::string path = m_Folder.File("window.png");
    EXPECT_TRUE(grab.save(QString::fromStdString(path), "PNG"));
    QImage image(QString::fromStdString(path));
    EXPECT_EQ(image.width(), 640);
    EXPECT_EQ(image.height(), 557);
    return image.convertToFormat(QImage::Format_RGB32);
  }
  // A corner pixel of the square's cell, which no man's glyph reaches.
  static QRgb SquareCorner(const QImage& image, int square, bool flipped) {
    const TPixelPoint p = BoardCellOrigin(FileOf(square), RankOf(square), flipped);
    return image.pixel(p.x + 3, p.y + 3);
  }
  TScratchWorkingDirectory m_Folder;
  std::unique_ptr<TMainWindow> m_pWindow;
};

TEST_F(WindowPicture, SquaresStripsAndFrameWhereThePainterPutsThem) {
  Show(MakeFenProblem(1, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  for (const bool flipped : {false, true}) {
    BoardView().m_bFlipped = flipped;
    const QImage image = Grab();
    for (int square = 0; square < 64; ++square) {
      const bool light = ((FileOf(square) + RankOf(square)) & 1) != 0;
      EXPECT_EQ(SquareCorner(image, square, flipped), Rgb(light ? LIGHT_SQUARE_RGB : DARK_SQUARE_RGB))
          << "square " << square << " flipped " << flipped;
    }
    // a1 is dark and lies bottom left, or top right when flipped.
    EXPECT_EQ(image.pixel(flipped ? 390 : 10, flipped ? 40 : 420), Rgb(DARK_SQUARE_RGB));
    // The strips above and below: white away from their texts and buttons.
    for (const int x : {300, 350, 420, 560})
      for (const int y : {2, 27}) EXPECT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    for (const int x : {60, 300, 600})
      for (const int y : {472, 498}) EXPECT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
  }
  // Outside setup mode no frame: the top-left corner of a8 is a plain square.
  BoardView().m_bFlipped = 0;
  EXPECT_EQ(Grab().pixel(10, 30), Rgb(LIGHT_SQUARE_RGB));
}

// A problem of the built-in tables gets a green rim right of and below the
// board, but only while the predefined indications are used fully.
TEST_F(WindowPicture, KnownProblemIsRimmedInGreen) {
  const std::uint8_t saved = g_Settings.UsePredefinedIndications;
  const QRgb green = ColorFromRef(0x008000).rgb();
  Show(MakeFenProblem(1, "8/4p2k/3pB2p/3p1K1p/2pB3P/2P5/8/7n w - - 0 1", 2));
  Show(MakeFenProblem(2, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  const struct {
    std::int32_t m_nId;
    std::uint8_t m_nSetting;
    bool m_bGreen;
  } cases[] = {{1, 2, true}, {1, 1, false}, {2, 2, false}};
  for (const auto& c : cases) {
    g_Settings.UsePredefinedIndications = c.m_nSetting;
    g_CurrentProblem = g_ProblemFile.m_mapProblems.find(c.m_nId);
    ShowBoard(g_CurrentProblem->second->m_pStartBoard, false, false);
    const QImage image = Grab();
    EXPECT_EQ(image.pixel(400, 200) == green, c.m_bGreen) << c.m_nId << " " << int(c.m_nSetting);
    EXPECT_EQ(image.pixel(200, 431) == green, c.m_bGreen) << c.m_nId << " " << int(c.m_nSetting);
  }
  g_Settings.UsePredefinedIndications = saved;
}

TEST_F(WindowPicture, SetupModeFramesTheBoardWithBlueAndLightDashes) {
  Show(MakeFenProblem(1, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  WindowState().m_bPositionFixed = 0;  // setup mode: the start board is shown
  const QImage image = Grab();
  const QRgb blue = ColorFromRef(0xF20000).rgb();
  const QRgb light = ColorFromRef(0xEBE3C3).rgb();
  // The frame (0, 30)-(400, 430) has a perimeter of 1600, dashes of 16: half
  // a light dash from the top-left corner, then blue, light, blue ...
  EXPECT_EQ(image.pixel(3, 30), light);
  EXPECT_EQ(image.pixel(10, 30), blue);
  EXPECT_EQ(image.pixel(10, 31), blue);  // two pixels thick
  EXPECT_EQ(image.pixel(30, 30), light);
  EXPECT_EQ(image.pixel(42, 30), blue);
  EXPECT_EQ(image.pixel(10, 32), Rgb(LIGHT_SQUARE_RGB));  // inside the frame: the square
  // The right edge lies on x = 399 and 398, the bottom on y = 429 and 428.
  int framePixels = 0;
  for (int y = 30; y < 430; ++y) framePixels += image.pixel(399, y) == blue || image.pixel(399, y) == light;
  EXPECT_EQ(framePixels, 400);
  for (int x = 0; x < 400; ++x) framePixels += image.pixel(x, 429) == blue || image.pixel(x, 429) == light;
  EXPECT_EQ(framePixels, 800);
  // The help box stands on the right-hand panel with its own light fill
  // under its text.
  int filled = 0;
  for (int y = 132; y < 445; ++y)
    for (int x = 437; x < 608; ++x) filled += image.pixel(x, y) == light;
  EXPECT_GT(filled, 171 * 313 / 2);
}

TEST_F(WindowPicture, SelectedSquareIsFramedGreenAndAnIllegalTargetRed) {
  Show(MakeFenProblem(1, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  BoardView().m_cSelectedSquare = SquareAt(0, 1);
  BoardView().m_cHoverSquare = SquareAt(0, 7);
  QImage image = Grab();
  const TPixelPoint a2 = BoardCellOrigin(0, 1, false);
  EXPECT_EQ(image.pixel(a2.x + 1, a2.y + 1), ColorFromRef(0x22CC22).rgb());
  EXPECT_EQ(image.pixel(a2.x + 3, a2.y + 3), Rgb(LIGHT_SQUARE_RGB));  // three frames wide
  BoardView().m_bHoverTargetIllegal = 1;
  image = Grab();
  EXPECT_EQ(image.pixel(a2.x + 1, a2.y + 1), ColorFromRef(0x0000FF).rgb());
}

TEST_F(WindowPicture, LoadingScreenBeforeTheCollectionIsRead) {
  PaintSync().m_bWindowReady.store(0);
  const QImage image = Grab();
  EXPECT_EQ(image.pixel(600, 10), ColorFromRef(0xE6D8AD).rgb());
  PaintSync().m_bWindowReady.store(1);
}

TEST(PainterTexts, RegisterCounterTexts) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0, ""},          {949, "949"},     {950, "1.0k"},     {10000, "9.8k"},     {10240, "10k"},
      {972799, "949k"}, {972800, "1.0M"}, {10485760, "10M"}, {996147200, "0.9G"},
  };
  for (const auto& [entries, text] : cases) EXPECT_EQ(FormatRegisterCount(entries), text) << entries;
}

TEST(PainterTexts, DashLengthFitsThePerimeter) {
  EXPECT_EQ(DashLengthForPerimeter(1600), 16);
  EXPECT_EQ(DashLengthForPerimeter(1601), 16);  // remainder 1 is close enough
  EXPECT_EQ(DashLengthForPerimeter(1500), 15);  // 1500 mod 16 = 12, mod 15 = 0
  EXPECT_EQ(DashLengthForPerimeter(119), 17);   // mod 16 = 7, mod 15 = 14, mod 17 = 0
  EXPECT_EQ(DashLengthForPerimeter(1000), 16);  // no length fits: 16 stays
}

TEST(PainterTexts, PaletteColumnsAndBack) {
  const std::pair<TFigureCode, int> cases[] = {{WHITE_KING, 0},   {BLACK_QUEEN, 1},  {WHITE_ROOK, 2},
                                               {BLACK_BISHOP, 3}, {WHITE_KNIGHT, 4}, {BLACK_PAWN, 5}};
  for (const auto& [code, column] : cases) {
    EXPECT_EQ(PieceToColumn(code), column);
    EXPECT_EQ(ColumnToPiece(column), KindOf(code));
  }
  EXPECT_EQ(PieceToColumn(EMPTY), 255);
  EXPECT_EQ(ColumnToPiece(6), KIND_PAWN);
  EXPECT_THROW(PieceToColumn(0x43), TTextError);
  EXPECT_THROW(ColumnToPiece(7), TTextError);
}

}  // namespace
