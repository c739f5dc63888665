// What a user met in the first minutes: men no game can bring about, the
// status line's one line, the folder the file dialogs start in and the
// promotion preview under the mouse.
#include <QFileInfo>
#include <QImage>

#include "board/reachable_material.h"
#include "command_window_fixture.h"
#include "gui/setup_mode.h"
#include "gui/status_line.h"

namespace {

constexpr int d4 = 27, e7 = 52, e8 = 60;

class WindowFixes : public CommandWindowTest {
 protected:
  std::string CollectionText() const override {
    return "UTF-8\n"
           "1 #2\n{\n\tFEN: 4k3/8/8/8/8/8/PPPPPPP1/QQ2K3\n}\n"
           "2 #2\n{\n\tFEN: 7k/4P3/8/8/8/8/8/4K3\n}\n";
  }
  void Move(int x, int y) {
    QMouseEvent event(QEvent::MouseMove, QPointF(x, y), m_Window->Canvas()->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_Window->Canvas(), &event);
  }
};

// Eight White pawns and two queens: the status line says so while setting
// up, leaving setup refuses it, and so does a save.
TEST_F(WindowFixes, UnreachableMenAreRefusedWhenSetupEnds) {
  m_Window->OnCommand(CMD_TOGGLE_SETUP_MODE);
  ASSERT_FALSE(IsNotInSetupMode());
  EXPECT_EQ(GetStatusText(), "10+1");
  ClickPalette(5, true);
  ClickSquare(d4);
  ASSERT_EQ(CurrentProblemOrNull()->m_pStartBoard->m_ucSquares[d4], WHITE_PAWN);
  EXPECT_EQ(GetStatusText(), "11+1  White has more promoted men than missing pawns: no game can reach this position.");
  m_vMessages.clear();
  EXPECT_FALSE(ToggleSetupMode());
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(m_vMessages[0].m_sText, "White has more promoted men than missing pawns: no game can reach this position.");
  m_vMessages.clear();
  m_Window->OnCommand(CMD_SAVE);
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(m_vMessages[0].m_sText,
            "Problem 1: White has more promoted men than missing pawns: no game can reach this position.");
  // The file on disk is untouched and still opens.
  EXPECT_EQ(ReadSaved().m_mapProblems.size(), 2u);
}

TEST_F(WindowFixes, ACollectionWithUnreachableMenIsRefused) {
  const std::string path = m_Dir.File("ten_pawns.cp");
  TScratchWorkingDirectory::Write(path, "UTF-8\n1 #2\n{\n\tFEN: 4k3/8/8/PP6/8/8/PPPPPPPP/QQ2K3\n}\n");
  m_vMessages.clear();
  m_sDialogAnswer = path;
  m_Window->OnCommand(CMD_OPEN_FILE);
  ASSERT_FALSE(m_vMessages.empty());
  EXPECT_NE(m_vMessages.back().m_sText.find("White has more than 8 pawns"), std::string::npos)
      << m_vMessages.back().m_sText;
  EXPECT_NE(g_ProblemFile.m_wsPath, path);
}

TEST_F(WindowFixes, FileDialogsStartInTheCollectionsFolder) {
  EXPECT_EQ(FileDialogStartFolder(), QFileInfo(QString::fromStdString(m_sPath)).absolutePath().toStdString());
}

TEST(StatusLine, ALineBreakIsASpaceAndALongTextIsCut) {
  const QFontMetrics metrics{QFont()};
  EXPECT_EQ(StatusLineForWidth("threat:\nRh8\r\nmate\tnow", metrics, 2000), "threat: Rh8 mate now");
  const std::string longText(400, 'x');
  const QString cut = StatusLineForWidth(longText + "\nend", metrics, 200);
  EXPECT_FALSE(cut.contains('\n'));
  EXPECT_LE(metrics.horizontalAdvance(cut), 200);
  EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
}

// The quarter of the target square chooses the promotion; the preview shows
// that man, not always a queen.
TEST_F(WindowFixes, PromotionPreviewShowsTheManTheReleaseGives) {
  m_Window->OnCommand(CMD_NEXT_PROBLEM);
  ASSERT_EQ(CurrentProblemOrNull()->m_nId, 2);
  // The pawn is dragged: pressed on e7, the button held over e8.
  Send(QEvent::MouseButtonPress, At(e7).x, At(e7).y, Qt::LeftButton);
  const TPixelPoint origin = BoardCellOrigin(FileOf(e8), RankOf(e8), false);
  struct TQuarter {
    int dx, dy;
  };
  QImage previous;
  for (const TQuarter quarter : {TQuarter{10, 10}, TQuarter{40, 10}, TQuarter{10, 40}, TQuarter{40, 40}}) {
    const int x = origin.x + quarter.dx, y = origin.y + quarter.dy;
    Move(x, y);
    ASSERT_TRUE(BoardView().m_bHoverPromotion);
    EXPECT_EQ(BoardView().m_ucHoverPromotionKind, PromotionKindAtPixel(x, y));
    const QImage drawn = m_Window->Canvas()->grab(QRect(origin.x, origin.y, 50, 50)).toImage();
    EXPECT_NE(drawn, previous) << quarter.dx << "," << quarter.dy;
    previous = drawn;
  }
  // Released on the knight's quarter: a knight.
  Send(QEvent::MouseButtonRelease, origin.x + 40, origin.y + 40, Qt::LeftButton);
  EXPECT_EQ(g_ShownBoard->m_ucSquares[e8], WHITE_KNIGHT);
}

}  // namespace
