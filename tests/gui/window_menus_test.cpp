// The menu bar, the popup menus of the list of moves made, the language of
// what the window says, the header's description and a window made larger,
// driven as a user drives them.
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <cstdlib>
#include <string>

#include "command_window_fixture.h"
#include "gui/board_mouse.h"
#include "gui/canvas_scale.h"
#include "gui/file_commands.h"
#include "gui/header_text_fit.h"
#include "gui/inplace_boxes.h"
#include "gui/menu_bar_fit.h"
#include "gui/modal_dialogs.h"
#include "gui/moves_panel.h"
#include "gui/problem_commands.h"
#include "gui/variant_menus.h"
#include "gui/variants.h"
#include "problem/text_utilities.h"
#include "problem/theme_tags.h"
#include "square_names.h"

namespace {

using namespace squarenames;

class WindowMenus : public CommandWindowTest {
 protected:
  // Problem 2: White Ke1, Ra1, Rh1 against Ke8, mate in two.
  std::string CollectionText() const override {
    return "UTF-8\n"
           "1 #2\n//#TAGS\n//#castling\n{\n\tDescription: Queen mate\n\tFEN: 4k3/8/4K3/8/8/8/8/Q7\n}\n"
           "2 #2\n{\n\tFEN: 4k3/8/8/8/8/8/8/R3K2R\n}\n";
  }

  void SwitchTo(int language) {
    CompleteThemeTagTable();
    Command(language == 0 ? CMD_LANGUAGE_POLISH : language == 2 ? CMD_LANGUAGE_UKRAINIAN : CMD_LANGUAGE_ENGLISH);
    QApplication::processEvents();
  }

  static TVariant Line(const std::string& name, std::initializer_list<std::pair<TMove, const char*>> moves) {
    TVariant variant;
    variant.m_wsName = name;
    for (const auto& [move, text] : moves) variant.m_vMoves.push_back({move, text, ""});
    return variant;
  }
  // 1.Ra7 Kf8 2.Rh8# and 1.Ra7 Kd8 2.Rh8#, the first as the main variant.
  void StoreTwoVariants() {
    GoTo(2);
    Shown()->m_mapVariants["Main variant"] = Line(
        "Main variant", {{MakeMove(a1, a7), "Ra1-a7"}, {MakeMove(e8, f8), "Ke8-f8"}, {MakeMove(h1, h8), "Rh1-h8"}});
    Shown()->m_mapVariants["Side"] =
        Line("Side", {{MakeMove(a1, a7), "Ra1-a7"}, {MakeMove(e8, d8), "Ke8-d8"}, {MakeMove(h1, h8), "Rh1-h8"}});
  }
  // The shown problem's variants as the markers keep them.
  std::map<std::string, std::vector<TVariantMove>> Lines() {
    std::map<std::string, std::vector<TVariantMove>> lines;
    for (const auto& [name, variant] : Shown()->m_mapVariants) lines[name] = variant.m_vMoves;
    return lines;
  }
  static std::vector<std::string> VariantListTexts() {
    std::vector<std::string> texts;
    for (QAction* action : g_Menus->m_pVariantList->actions())
      texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return texts;
  }
  static int MenCount(std::uint8_t code) {
    int count = 0;
    for (std::uint8_t square : g_ShownBoard->m_ucSquares) count += square == code;
    return count;
  }
};

TEST_F(WindowMenus, MenuBarShowsAllNineMenusInEveryLanguage) {
  AttachMainMenu(m_Window.get());
  QMenuBar* bar = m_Window->menuBar();
  const char* directory = std::getenv("TESSARINE_SCREENSHOT_DIR");
  for (int language : {0, 2, 1}) {
    SwitchTo(language);
    ASSERT_EQ(bar->actions().size(), 9);
    EXPECT_LE(MenuBarNeededWidth(bar), bar->width()) << language;
    const auto* overflow = bar->findChild<QToolButton*>("qt_menubar_ext_button");
    EXPECT_TRUE(!overflow || !overflow->isVisible())
        << "the last menus hide behind the overflow button, language " << language;
    EXPECT_GE(bar->font().pointSizeF(), 6.0);
    if (directory)
      m_Window->grab().save(QString::fromUtf8(directory) + "/menu_bar_" + QString::number(language) + ".png");
  }
  // A wider window gives the titles their full font back.
  m_Window->resize(1400, m_Window->height());
  QApplication::processEvents();
  EXPECT_EQ(bar->font().pointSizeF(), QApplication::font(bar).pointSizeF());
}

TEST_F(WindowMenus, KeyHintsAreInTheMenusLanguage) {
  for (int language : {0, 2}) {
    SwitchTo(language);
    for (int position = 0; position < 8; ++position)
      for (QAction* action : MainSubmenu(position)->actions()) {
        const QString hint = action->text().section('\t', 1).toLower();
        for (const char* english : {"arrow", "click", "middle", "or "})
          EXPECT_FALSE(hint.contains(english)) << language << ": " << action->text().toStdString();
      }
  }
  EXPECT_EQ(MainMenuItem(CMD_PREVIOUS_PROBLEM)->text().section('\t', 1).toStdString(), "Стрілка вліво");
  SwitchTo(1);
  EXPECT_EQ(MainMenuItem(CMD_PREVIOUS_PROBLEM)->text().section('\t', 1).toStdString(), "Left arrow");
}

TEST_F(WindowMenus, StatusLineAndTooltipsFollowTheLanguage) {
  m_Window->OnStartupLoaded();
  SetComposedStatusText(CollectionSummaryText);
  EXPECT_EQ(GetStatusText().rfind("The opened file contains 2", 0), 0u) << GetStatusText();
  SwitchTo(0);
  EXPECT_EQ(GetStatusText().rfind("Otwarty plik zawiera 2", 0), 0u) << GetStatusText();
  // A text that cannot be written again does not stay in the old language.
  SetStatusText("Invalid position");
  SwitchTo(2);
  EXPECT_EQ(GetStatusText(), "");

  // The save button's tooltip, as a change to save shows it.
  const auto saveTip = [] {
    WindowState().m_SaveButton = TRect{100, 500, 120, 520};
    WindowState().m_aControlTooltips[TT_SAVE].m_sText = "Zapisz zmiany do pliku";
    return TooltipTextAt(110, 510);
  };
  EXPECT_EQ(saveTip(), "Збережіть зміни у файлі");
  SwitchTo(1);
  EXPECT_EQ(saveTip(), "Save changes to file");
  SwitchTo(0);
  EXPECT_EQ(saveTip(), "Zapisz zmiany do pliku");
  WindowState().m_SaveButton = TRect{};
  SwitchTo(1);
}

TEST_F(WindowMenus, ALanguageSwitchLeavesTheShownProblemUnchanged) {
  // The theme tag is translated in the problem and in the editor's copy
  // alike, so that no change is reported that the user did not make.
  ASSERT_EQ(Shown()->m_setTags.count("castling"), 1u);
  ASSERT_FALSE(IsCurrentProblemChanged());
  SwitchTo(0);
  EXPECT_EQ(Shown()->m_setTags.count("roszada"), 1u);
  EXPECT_FALSE(IsCurrentProblemChanged());
  SwitchTo(1);
  EXPECT_FALSE(IsCurrentProblemChanged());
}

TEST_F(WindowMenus, BranchMenuListsTheVariantsAndShowsTheChosenMove) {
  StoreTwoVariants();
  FillVariantListMenu(1, Lines());
  EXPECT_EQ(VariantListTexts(),
            (std::vector<std::string>{"Variant Main variant (1...Ke8-f8 e.t.c.)", "Variant Side (1...Ke8-d8 e.t.c.)",
                                      "-", "1...Ke8-f8 (Main variant)", "1...Ke8-d8 (Side)"}));
  // The chosen move of the variant: the board right after it.
  g_Menus->m_pVariantList->actions()[4]->trigger();
  ASSERT_NE(g_ShownBoard, Shown()->m_pStartBoard);
  EXPECT_EQ(g_ShownBoard->m_ucSquares[d8], BLACK | KIND_KING);
  EXPECT_EQ(g_ShownBoard->m_ucSquares[a7], WHITE | KIND_ROOK);
  EXPECT_EQ(g_ShownBoard->m_ucSquares[h1], WHITE | KIND_ROOK);
  EXPECT_EQ(GetStatusText(), "Side");
  // The variant itself: to its end.
  g_Menus->m_pVariantList->actions()[0]->trigger();
  EXPECT_EQ(g_ShownBoard->m_ucSquares[f8], BLACK | KIND_KING);
  EXPECT_EQ(g_ShownBoard->m_ucSquares[h8], WHITE | KIND_ROOK);
  EXPECT_EQ(GetStatusText(), "Main variant");
  // The separator and ids beyond the list do nothing.
  Command(CMD_VARIANT_ITEM_FIRST + 2);
  Command(CMD_VARIANT_ITEM_LAST);
  EXPECT_EQ(g_ShownBoard->m_ucSquares[h8], WHITE | KIND_ROOK);
  // White's move: its number and a point.
  FillVariantListMenu(2, Lines());
  EXPECT_EQ(VariantListTexts().front(), "Variant Main variant (2. Rh1-h8 e.t.c.)");
  SwitchTo(0);
  FillVariantListMenu(2, Lines());
  EXPECT_EQ(VariantListTexts().back(), "2. Rh1-h8 (Wariant główny)");
  EXPECT_EQ(VariantListTexts().front(), "Wariant Side (2. Rh1-h8 itd.)");
  SwitchTo(1);
}

TEST_F(WindowMenus, RightClickOnAMarkerOpensTheBranchMenu) {
  StoreTwoVariants();
  ASSERT_TRUE(PlayMoveOnShownBoard(a1, a7, 0));
  Paint();
  ASSERT_FALSE(MovesPanel().m_mapHintCellNames.empty() && MovesPanel().m_mapHintCellBranches.empty());
  TRect marker = MovesPanel().m_mapHintCellBranches.empty() ? MovesPanel().m_mapHintCellNames.begin()->first
                                                            : MovesPanel().m_mapHintCellBranches.begin()->first;
  Click(marker.left + 2, marker.top + 2, Qt::RightButton);
  EXPECT_TRUE(g_Menus->m_pVariantList->isVisible());
  EXPECT_FALSE(VariantMenuItems().m_vNames.empty());
  g_Menus->m_pVariantList->hide();
  // A left click on it names a variant on the status line.
  Click(marker.left + 2, marker.top + 2);
  EXPECT_EQ(GetStatusText().rfind("Variant: ", 0), 0u) << GetStatusText();
}

TEST_F(WindowMenus, CommentMenuEditsTheCommentOfTheClickedMove) {
  StoreTwoVariants();
  ASSERT_TRUE(PlayMoveOnShownBoard(a1, a7, 0));
  ASSERT_TRUE(PlayMoveOnShownBoard(e8, d8, 0));
  Paint();
  // Black's move of the first row (right of its marker): a move of the
  // variant "Side".
  Click(440 + 80 + 50, 130 + 5, Qt::RightButton);
  ASSERT_TRUE(g_Menus->m_Comment.m_pMenu->isVisible());
  g_Menus->m_Comment.m_pMenu->hide();
  Command(CMD_EDIT_MOVE_COMMENT);
  ASSERT_TRUE(WindowState().m_bCommentEditOpen);
  auto* box = qobject_cast<QLineEdit*>(WindowState().m_pCommentEdit);
  ASSERT_NE(box, nullptr);
  box->setText("the only defence");
  Q_EMIT box->textEdited("the only defence");
  ASSERT_TRUE(CommitOpenBoxes());
  EXPECT_EQ(Shown()->m_mapVariants["Side"].m_vMoves[1].m_wsComment, "the only defence");
  EXPECT_EQ(Shown()->m_mapVariants["Main variant"].m_vMoves[1].m_wsComment, "");
  // An empty cell: no menu, no message.
  m_vMessages.clear();
  Click(440 + 30, 130 + 5 * 25, Qt::RightButton);
  EXPECT_FALSE(g_Menus->m_Comment.m_pMenu->isVisible());
  EXPECT_TRUE(m_vMessages.empty());
}

TEST_F(WindowMenus, CommentMenuRefusesAMoveOutsideTheVariants) {
  StoreTwoVariants();
  ASSERT_TRUE(PlayMoveOnShownBoard(h1, h8, 0));
  Paint();
  Click(440 + 60, 130 + 5, Qt::RightButton);
  EXPECT_FALSE(g_Menus->m_Comment.m_pMenu->isVisible());
  EXPECT_EQ(LastMessage(), "You can add comments only to moves that belong to a variant");
}

TEST_F(WindowMenus, SecondDatabaseSaysWhereToLook) {
  std::vector<QUrl> opened;
  SetExternalUrlHook([&opened](const QUrl& url) { opened.push_back(url); });
  Command(CMD_FIND_IN_YACPDB);
  EXPECT_TRUE(opened.empty());
  EXPECT_NE(LastMessage().find("PDB database only"), std::string::npos) << LastMessage();
  Command(CMD_FIND_IN_PDB);
  EXPECT_EQ(opened.size(), 1u);
  SetExternalUrlHook({});
}

TEST(CanvasScale, KeepsTheLayoutInsideTheWidget) {
  struct TCase {
    int width, height, layout;
    double scale, offset;
  } const cases[] = {
      {640, 557, 557, 1.0, 0.0},    // the nominal size
      {640, 709, 557, 1.0, 0.0},    // taller only
      {640, 709, 709, 1.0, 0.0},    // the enlarged progress panel's room
      {1280, 1114, 557, 2.0, 0.0},  // twice as large
      {1480, 1114, 557, 2.0, 100},  // wider than the height allows: centred
      {500, 400, 557, 1.0, 0.0},    // never below the nominal size
      {1280, 1418, 709, 2.0, 0.0},  // the enlarged panel, twice as large
      {1280, 709, 709, 1.0, 320},   // a window the user made wide: centred
      {640, 557, 1114, 0.5, 160},   // a tall layout in the nominal size: all of it shown
      {640, 400, 1114, 0.5, 160},   // and never smaller than that
  };
  for (const TCase& c : cases) {
    const TCanvasScale scale = CanvasScaleFor(c.width, c.height, c.layout);
    EXPECT_DOUBLE_EQ(scale.m_dScale, c.scale) << c.width << "x" << c.height << " " << c.layout;
    EXPECT_DOUBLE_EQ(scale.m_dOffsetX, c.offset) << c.width << "x" << c.height << " " << c.layout;
  }
  const TCanvasScale twice = CanvasScaleFor(1480, 1114, CLIENT_HEIGHT);
  EXPECT_EQ(twice.ToLayout(QPointF(100 + 2 * 75 + 1, 2 * 130 + 1)), QPoint(75, 130));
  EXPECT_EQ(twice.ToWidget(QRect(10, 20, 5, 5)), QRect(120, 40, 10, 10));
}

TEST_F(WindowMenus, AnEnlargedWindowDrawsLargerAndClicksHitTheSameSquare) {
  const QImage nominal = m_Window->Canvas()->grab().toImage();
  m_Window->resize(2 * CLIENT_WIDTH + 40, m_Window->height() + CLIENT_HEIGHT);
  QApplication::processEvents();
  const TCanvasScale scale = m_Window->Canvas()->Scale();
  ASSERT_GT(scale.m_dScale, 1.5);
  const QImage large = m_Window->Canvas()->grab().toImage();
  // The board is drawn at the scale: the square a8 has its colour there.
  for (const QPoint p : {QPoint(25, 55), QPoint(75, 55), QPoint(375, 405)}) {
    const QPoint q = scale.Transform().map(QPointF(p) + QPointF(0.5, 0.5)).toPoint();
    EXPECT_EQ(large.pixelColor(q), nominal.pixelColor(p)) << p.x() << "," << p.y();
  }
  // Qa1-a8, clicked on the enlarged window.
  for (int square : {a1, a8}) {
    const TPixelPoint p = At(square);
    const QPointF q = scale.Transform().map(QPointF(p.x + 0.5, p.y + 0.5));
    Click(static_cast<int>(q.x()), static_cast<int>(q.y()));
  }
  ASSERT_NE(g_ShownBoard, Shown()->m_pStartBoard);
  EXPECT_EQ(g_ShownBoard->m_ucSquares[a8], WHITE | KIND_QUEEN);
  EXPECT_EQ(MenCount(WHITE | KIND_QUEEN), 1);
}

// The enlarged progress panel: the window the program sized follows the
// depth of the problem shown, but a problem without stipulation (no depth
// to show) does not grow it, and a size the user chose is kept whatever is
// shown next, the whole layout drawn into it.
class WindowSize : public CommandWindowTest {
 protected:
  std::string CollectionText() const override {
    return "UTF-8\n"
           "1 #2\n{\n\tFEN: 4k3/8/4K3/8/8/8/8/Q7\n}\n"
           "2 #40\n{\n\tFEN: 4k3/8/8/8/8/8/8/R3K2R\n}\n"
           "3 \n{\n\tDescription: A move task\n\tFEN: 6k1/5ppp/8/8/8/8/5PPP/R5K1\n}\n"
           "4 #3\n{\n\tFEN: 4k3/8/8/8/8/8/8/R3K2R\n}\n";
  }
  QSize CanvasSize() const {
    QApplication::processEvents();
    return m_Window->Canvas()->size();
  }
};

TEST_F(WindowSize, TheWindowKeepsTheSizeTheUserChoseAndNoProblemTypeGrowsIt) {
  GoTo(1);
  Command(CMD_PROGRESS_AREA);
  EXPECT_EQ(CanvasSize(), QSize(CLIENT_WIDTH, 639));
  GoTo(2);
  EXPECT_EQ(CanvasSize(), QSize(CLIENT_WIDTH, 709));
  GoTo(3);
  EXPECT_EQ(CanvasSize(), QSize(CLIENT_WIDTH, 639));
  GoTo(1);
  EXPECT_EQ(CanvasSize(), QSize(CLIENT_WIDTH, 639));
  // The user may always resize it.
  EXPECT_GT(m_Window->Canvas()->maximumHeight(), 2000);
  m_Window->resize(1400, 950);
  const QSize chosen = CanvasSize();
  ASSERT_GT(chosen.width(), 1000);
  const int toggle = CMD_PROGRESS_AREA;
  for (const int step : {2, 3, 4, toggle, 2, toggle, 1}) {
    SCOPED_TRACE(step);
    if (step == toggle)
      Command(CMD_PROGRESS_AREA);
    else
      GoTo(step);
    EXPECT_EQ(CanvasSize(), chosen);
    // The whole layout is drawn inside the window, as large as it fits.
    const TCanvasScale scale = m_Window->Canvas()->Scale();
    EXPECT_LE(scale.m_dScale * LayoutClientHeight(), chosen.height() + 1e-9);
    EXPECT_LE(scale.m_dScale * CLIENT_WIDTH, chosen.width() + 1e-9);
    EXPECT_GT(scale.m_dScale, 1.3);
  }
  EXPECT_TRUE(m_vMessages.empty()) << LastMessage();
}

TEST(HeaderTextFit, LinksStayAndFirstNamesComeBackWhenTheyFit) {
  QFont font;
  font.setPixelSize(12);
  const QFontMetrics metrics(font);
  const auto split = [] {
    std::vector<TDescriptionSegment> segments;
    AppendDescriptionSegment(segments, "John Smith, Peter Jones ", "");
    AppendDescriptionSegment(segments, "P1234567", "https://example.org/P1234567");
    return segments;
  };
  const QString text = "John Smith, Peter Jones P1234567";
  // It fits: unchanged, segments and all.
  std::vector<TDescriptionSegment> segments = split();
  EXPECT_EQ(FitHeaderText(text, metrics, metrics.horizontalAdvance(text), segments), text);
  EXPECT_EQ(segments[1].m_wsText, "P1234567");
  // A little too wide: the link shrinks, the names stay whole.
  segments = split();
  const QString whole = "John Smith, Peter Jones P...";
  QString fitted = FitHeaderText(text, metrics, metrics.horizontalAdvance(whole), segments);
  EXPECT_EQ(fitted, whole);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].m_wsText, "John Smith, Peter Jones ");
  EXPECT_EQ(segments[1].m_wsText, "P...");
  EXPECT_FALSE(segments[1].m_sUrl.empty());
  // Narrower: the first names become initials.
  segments = split();
  fitted = FitHeaderText(text, metrics, metrics.horizontalAdvance(whole) - 10, segments);
  EXPECT_LE(metrics.horizontalAdvance(fitted), metrics.horizontalAdvance(whole) - 10);
  EXPECT_TRUE(fitted.startsWith("J. Smith")) << fitted.toStdString();
  EXPECT_TRUE(fitted.endsWith("P...")) << fitted.toStdString();
  EXPECT_FALSE(segments.back().m_sUrl.empty());
  // Plain text: cut with "..." and within the width; a short one stays.
  std::vector<TDescriptionSegment> none;
  fitted = FitHeaderText("A long description of a problem", metrics, 80, none);
  EXPECT_TRUE(fitted.endsWith("...")) << fitted.toStdString();
  EXPECT_LE(metrics.horizontalAdvance(fitted), 80);
  EXPECT_EQ(FitHeaderText("Short", metrics, 5, none), "Short");
}

}  // namespace
