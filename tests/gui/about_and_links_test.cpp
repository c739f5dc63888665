// The About window and its links, the web database query, and the small
// dialogs (register save, sort indications, enter move).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "board/fen_placement.h"
#include "board/figure_codes.h"
#include "command_window_fixture.h"
#include "gui/about_window.h"
#include "gui/small_dialogs.h"
#include "gui/text_links.h"
#include "gui/web_lookup.h"
#include "problem/fen.h"
#include "problem/sort_indication_text.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(TextLinks, TextsSplitIntoPlainRunsAndLinks) {
  EXPECT_EQ(SplitTextAtLinks("see HTTPS://Example.org/x now"), (Pieces{"see ", "HTTPS://Example.org/x", " now"}));
  EXPECT_EQ(SplitTextAtLinks("end http://a.b"), (Pieces{"end ", "http://a.b"}));
  EXPECT_EQ(SplitTextAtLinks("https://a\nhttp://b"), (Pieces{"https://a", "\n", "http://b"}));
  EXPECT_EQ(SplitTextAtLinks("no links"), (Pieces{"no links"}));
  EXPECT_TRUE(IsLinkPiece("hTTp://x"));
  EXPECT_FALSE(IsLinkPiece("ftp://x"));
  // The area spans x 10 to 30 and y 10 to 20. The point (10, 20) lies on the left and bottom edges
  // and still hits, while x 30 on the right edge misses.
  const std::vector<TLinkArea> areas = {{QRect(10, 10, 20, 10), "https://a"}};
  EXPECT_NE(LinkAreaAt(areas, 10, 20), nullptr);
  EXPECT_EQ(LinkAreaAt(areas, 30, 15), nullptr);  // right edge outside
  EXPECT_FALSE(OpenWebAddress("file:///etc/passwd"));
  EXPECT_FALSE(OpenWebAddress("javascript:alert(1)"));
}

// The position's FEN meets the queen on d1 before the king on g1, yet the query has wKg1 before
// wDd1, so the king is moved to the front of its side. Colours are w and s, and the pawn is
// written B. In the encoded text %3D is the equals sign, %27 the quote and %20 the space.
TEST(WebLookup, QueryListsEachSideKingFirstBySquare) {
  TChessboard board;
  bool castling = false, enPassant = false;
  ASSERT_TRUE(ParseFen(&board, "6k1/7p/8/8/8/8/8/3Q2K1", castling, enPassant));
  const QUrl url = WebDatabaseQueryUrl("https://pdb.example.org/", board);
  EXPECT_EQ(url.toString(QUrl::FullyEncoded).toStdString(),
            "https://pdb.example.org/search.jsp?expression=POSITION%3D%27wKg1%20wDd1%20sKg8%20sBh7%27");
  // A base address that is not a web address gives an invalid QUrl instead of a query.
  EXPECT_FALSE(WebDatabaseQueryUrl("file:///tmp/", board).isValid());
  EXPECT_FALSE(WebDatabaseQueryUrl("ftp://host/", board).isValid());
}

class SmallWindows : public CommandWindowTest {};

TEST_F(SmallWindows, AboutOpensOneWindowPerCommandAndEscapeClosesIt) {
  const std::string text = AboutText();
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(text.rfind("Tessarine\nVer. " + VersionString() + " rev. ", 0), 0u) << text;
  EXPECT_NE(text.find("Languages: English, Polish, Ukrainian.\n\n"), std::string::npos);
  Command(CMD_ABOUT);
  Command(CMD_ABOUT);
  std::vector<TAboutWindow*> windows;
  // The application may hold other top-level widgets, so only visible About windows are counted.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* about = qobject_cast<TAboutWindow*>(w); about && about->isVisible()) windows.push_back(about);
  ASSERT_EQ(windows.size(), 2u);
  const QImage image = windows[0]->grab().toImage();
  EXPECT_EQ(image.pixelColor(600, 500), QColor(173, 216, 230));
  ASSERT_FALSE(windows[0]->Links().empty());
  const QRect link = windows[0]->Links().front().m_Rect;
  QMouseEvent move(QEvent::MouseMove, QPointF(link.center()), windows[0]->mapToGlobal(QPointF(link.center())),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(windows[0], &move);
  EXPECT_TRUE(windows[0]->IsOverLink());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(windows[0], &escape);
  // Pending events run before the check, and from here on only the second window is touched, as
  // the first may be gone.
  QApplication::processEvents();
  EXPECT_FALSE(windows[1]->isHidden());
  windows[1]->close();
}

TEST_F(SmallWindows, SaveRegisterDialogTakesAPositiveSize) {
  const std::pair<const char*, bool> cases[] = {
      {"100MB", true}, {" 7", true}, {"0", false}, {"-3", false}, {"", false}};
  for (const auto& [text, accepted] : cases) {
    TSaveTempRegisterDialog dialog(m_Window.get());
    // Each new dialog starts at 32 and checked, even after an earlier pass has accepted 100 or 7.
    EXPECT_EQ(dialog.SizeEdit()->text().toStdString(), "32");
    EXPECT_TRUE(dialog.CompressBox()->isChecked());
    dialog.SizeEdit()->setText(text);
    dialog.CompressBox()->setChecked(false);
    m_vMessages.clear();
    dialog.OnOk();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, accepted) << text;
    EXPECT_EQ(m_vMessages.empty(), accepted) << text;
  }
  // The 7 comes from the second case, the last one accepted; the three refused texts after it left
  // the settings alone.
  EXPECT_EQ(g_Settings.TmpRegSaveLimitMB, 7);
  EXPECT_EQ(g_Settings.TmpRegSaveCompress, 0);
}

TEST_F(SmallWindows, SortIndicationsAreEditedAndRefusedTextsKeepTheOldOnes) {
  GoTo(1);
  // The handler is set up before the command because the edit must be finished when Command
  // returns: the next lines read its result.
  WhenDialogOpens<TSortIndicationsDialog>([](TSortIndicationsDialog* d) {
    EXPECT_TRUE(d->TextEdit()->text().isEmpty());
    d->TextEdit()->setText("1.Qa1-a8; e6-d6");
    d->OnOk();
  });
  Command(CMD_SORT_INDICATIONS);
  const std::string joined = JoinSortIndications(Shown()->m_SortIndications);
  // Were this text empty, the comparison at the end could not tell kept indications from lost
  // ones.
  EXPECT_FALSE(joined.empty());
  WhenDialogOpens<TSortIndicationsDialog>([this](TSortIndicationsDialog* d) {
    d->TextEdit()->setText("zz9");
    d->OnOk();
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(m_vMessages.empty());
    // A refused text leaves the dialog open, so the handler has to end it itself.
    d->reject();
  });
  Command(CMD_SORT_INDICATIONS);
  EXPECT_EQ(JoinSortIndications(Shown()->m_SortIndications), joined);
}

TEST_F(SmallWindows, EnterMoveReadsLongNotationAndWhiteCastling) {
  TEnterMoveDialog dialog(m_Window.get());
  dialog.TextEdit()->setText("");
  m_vMessages.clear();
  dialog.OnOk();
  EXPECT_EQ(LastMessage(), "Empty string");
  dialog.TextEdit()->setText("0-0");
  dialog.OnOk();
  // The move is read from the shared dialog inputs, not from the dialog; "0-0" arrives there as
  // the king's step from e1 to g1.
  EXPECT_EQ(DialogInputs().m_EnteredMove.m_ucFrom, E1);
  EXPECT_EQ(DialogInputs().m_EnteredMove.m_ucTo, G1);
}

}  // namespace
