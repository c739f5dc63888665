/*
 * Paints the client area from scratch in layout coordinates, nominally 640 by 557 pixels.
 * PaintMainWindow shows a loading screen until the window is ready; after that PaintFull reads the
 * shown problem and board once and hands them to one helper per region, under the status lock.
 * Painting also records state: the helpers store the boxes of buttons, links and tabs in the
 * shared window state as they draw them, so a picture and its box must be moved together. Later
 * steps draw over earlier ones, which makes their order part of the result. The helpers share one
 * painter, so a changed font or pen has to be put back for the next step.
 */
#include "gui/main_window_painting.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

#include "board/global_register_registry.h"
#include "board/men_on_board.h"
#include "board/text_error.h"
#include "gui/board_geometry.h"
#include "gui/board_mouse.h"
#include "gui/busy_state.h"
#include "gui/edit_history.h"
#include "gui/header_text_fit.h"
#include "gui/main_window.h"
#include "gui/moves_panel.h"
#include "gui/pictures.h"
#include "gui/problem_clock.h"
#include "gui/problem_commands.h"
#include "gui/progress_panel.h"
#include "gui/settings_file.h"
#include "gui/shown_board.h"
#include "gui/solve_thread.h"
#include "gui/status_line.h"
#include "gui/status_text.h"
#include "gui/tablebase_lookup.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "predicates/heuristic_pattern_services.h"
#include "problem/chess_problem.h"
#include "problem/description_links.h"
#include "problem/problem_file.h"
#include "register/solved_positions_store.h"

namespace {

// Colours of the painter (0x00BBGGRR).
constexpr std::uint32_t kGreenBrush = 0x22CC22;
constexpr std::uint32_t kRedBrush = 0x0000FF;
constexpr std::uint32_t kLilacBrush = 0xFF8080;
constexpr std::uint32_t kLightBrush = 0xEBE3C3;
// The low byte is red and the high byte blue: ColorFromRef turns 0xF20000 into red 0, green 0,
// blue 242.
constexpr std::uint32_t kBluePen = 0xF20000;
constexpr std::uint32_t kGreenPen = 0x008000;
constexpr std::uint32_t kLoadingBackground = 0xE6D8AD;
constexpr std::uint32_t kLinkColour = 0xFF0000;
constexpr std::uint32_t kHelpText = 0xA87532;
constexpr std::uint32_t kHelpTitle = 0xFF7532;
// The panel tabs: their frame and text share one colour, the frame's
// reading of the value (the text's value has the same bytes reversed).
constexpr std::uint32_t kActiveTab = 0xF7B03E;
constexpr std::uint32_t kInactiveTab = 0xB8AEA0;

// The right and bottom of a TRect lie just outside the area, so the width is right - left: 435 to
// 625 is 190 pixels, the last one at 624.
QRect ToQRect(const TRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

void FillRect(QPainter& painter, const TRect& r, const QColor& colour) { painter.fillRect(ToQRect(r), colour); }

// A one-pixel border inside the rectangle, as FrameRect draws it.
void FrameRect(QPainter& painter, const TRect& r, const QColor& colour) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  // An empty or inverted rectangle draws nothing; without this test the one-pixel edges would
  // still appear.
  if (w <= 0 || h <= 0) return;
  painter.fillRect(QRect(r.left, r.top, w, 1), colour);
  // The last row inside the rectangle is bottom - 1, because bottom itself is excluded; the same
  // holds for right below.
  painter.fillRect(QRect(r.left, r.bottom - 1, w, 1), colour);
  painter.fillRect(QRect(r.left, r.top, 1, h), colour);
  painter.fillRect(QRect(r.right - 1, r.top, 1, h), colour);
}

// The frame of an active tab: left, top and right; open towards the panel.
void FrameThreeSides(QPainter& painter, const TRect& r, const QColor& colour) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  painter.fillRect(QRect(r.left, r.top, w, 1), colour);
  painter.fillRect(QRect(r.left, r.top, 1, h), colour);
  painter.fillRect(QRect(r.right - 1, r.top, 1, h), colour);
}

void DrawText(QPainter& painter, const TRect& r, int flags, const QString& text) {
  painter.drawText(ToQRect(r), flags, text);
}

// Copies a picture to (x, y); a copy area larger than the picture copies
// what the picture has.
void Blit(QPainter& painter, int x, int y, int id, int width, int height) {
  const QPixmap& picture = Picture(id);
  // A picture that could not be provided is skipped and leaves the background as it is.
  if (picture.isNull()) return;
  painter.drawPixmap(x, y, picture, 0, 0, std::min(width, picture.width()), std::min(height, picture.height()));
}

// The byte count is passed along, so the conversion does not depend on a terminating zero.
QString Utf8(const std::string& text) { return QString::fromUtf8(text.c_str(), static_cast<int>(text.size())); }

// The clock box of a busy problem: its seconds, centred; nothing for a
// problem that never had a clock.
void RedrawProblemClock(QPainter& painter, std::int32_t problemId) {
  TRect area;
  SetRectCoords(area, 427, 92, 493, 128);
  // The box is cleared before the clock is looked up, so a negative result, meaning no clock,
  // leaves it white instead of showing old digits.
  FillRect(painter, area, Qt::white);
  const std::int64_t seconds = ProblemClockSeconds(problemId);
  if (seconds < 0) return;
  painter.setPen(Qt::black);
  DrawText(painter, area, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
           QString::fromLatin1(FormatClockText(seconds).c_str()));
}

QString FitDescriptionText(const std::string& description, const QFontMetrics& metrics, int width,
                           std::vector<TDescriptionSegment>& segments) {
  // The width left beside a long title can be negative and is raised to 0 before the fitting.
  return FitHeaderText(Utf8(description), metrics, std::max(width, 0), segments);
}

// Raised to the power of the levels, 1 for no level.
std::uint64_t ThreadTotal() {
  // With 4 threads per level and 2 levels the loop gives 1 * 4 * 4 = 16.
  std::uint64_t total = 1;
  for (int i = 0; i < g_Settings.MultithreadingLevels; ++i) total *= ProcessInfo().m_ullThreadsPerLevel;
  return total;
}

void PaintLoadingScreen(QPainter& painter) {
  const QColor background = ColorFromRef(kLoadingBackground);
  painter.fillRect(QRect(0, 0, 640, 557), background);
  std::size_t count;
  {
    // The lock covers only the reading of the count, so a thread loading the file is not held up
    // by the drawing.
    std::lock_guard<TCriticalSection> guard(g_ProblemFileLock);
    count = g_ProblemFile.m_mapProblems.size();
  }
  const std::string text =
      std::string(PickLanguageText("Inicjalizacja... ", "Initialization... ", "Ініціалізація... ")) +
      std::to_string(count) + "...";
  painter.setFont(DefaultPaintFont());
  painter.setPen(Qt::black);
  TRect line;
  SetRectCoords(line, 5, 5, 640, 30);
  DrawText(painter, line, Qt::TextDontClip | Qt::TextSingleLine | Qt::AlignVCenter, Utf8(text));
  Blit(painter, 130, 40, PIC_LOADING, 380, 500);
}

// Step 6: the title, the plies arrow and the description.
void PaintProblemLine(QPainter& painter, TChessProblem* problem, bool notSetup, bool known) {
  const QFontMetrics metrics(DefaultPaintFont());
  // A known problem has its title and plain description in green; PaintFull puts the black pen
  // back afterwards.
  const QColor textColour = known ? ColorFromRef(kGreenPen) : QColor(Qt::black);
  painter.setPen(textColour);
  const std::string idText = std::to_string(GetProblemId(problem));
  const QString title = Utf8(idText + ". " + GetStipulationText(problem));
  TRect titleBox;
  SetRectCoords(titleBox, 31, 0, 640, 30);
  DrawText(painter, titleBox, Qt::TextDontClip | Qt::TextSingleLine | Qt::AlignVCenter, title);
  // Measures the number with its full stop only, so the box covers "12." and not the stipulation
  // after it. It starts at x = 31, where the title is drawn.
  const int w = metrics.horizontalAdvance(Utf8(idText + "."));
  const int h = metrics.height();
  SetRectFromSize(WindowState().m_ProblemNumberBox, 31, 0, w, h);
  const int W = metrics.horizontalAdvance(title);
  const int H = metrics.height();
  // The default font is set to 13 pixels, so a line height above 18 is taken as a sign of scaling.
  WindowState().m_bScalingDetected = H > 18 ? 1 : 0;
  Blit(painter, W + 31, 0, notSetup ? PIC_PLIES_ARROW : PIC_PLIES_ARROW_SETUP, 22, 30);
  SetRectFromSize(WindowState().m_PliesArrowBox, W + 31, 0, 22, 30);

  const std::string& description = problem->m_wsDescription;
  // Adds up the widths of the number, the arrow and the title. With 20, 22 and 150 this is 192,
  // which leaves 580 - 192 = 388 pixels for the description, centred between 192 / 2 = 96 and 640.
  const int s = w + 22 + W;
  const int available = 580 - s;
  // Boxes and addresses of the previous paint are dropped before the early return below, so a
  // problem without a description keeps no link of the problem shown before it.
  for (TRect& box : WindowState().m_aLinkBoxes) box = TRect{};
  for (std::string& url : WindowState().m_aLinkUrls) url.clear();
  if (description.empty()) {
    // An empty description still gets a box, from x = 120 to 590, so that the place of the text
    // can be found.
    SetRectFromSize(WindowState().m_DescriptionBox, 120, 0, 470, 30);
    return;
  }
  std::vector<TDescriptionSegment> segments;
  // The split by the configured hosts comes first; only when it reports failure is the text split
  // at a literal address.
  if (!SplitDescriptionLinks(description, segments, g_Settings.DescriptionLinkHosts))
    SplitAtLiteralUrl(description, segments);
  TRect line;
  SetRectCoords(line, s / 2, 0, 640, 30);
  const QString text = FitDescriptionText(description, metrics, available, segments);
  const int tw = metrics.horizontalAdvance(text);
  const int th = metrics.height();
  if (segments.empty()) {
    DrawText(painter, line, Qt::TextDontClip | Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignHCenter, text);
  } else {
    const TRect saved = line;
    // Links need the exact left edge of the text, so the centring is done by hand: with a span of
    // 96 to 640 and a text of 200 pixels the left edge is 96 + (544 - 200 + 1) / 2 = 268.
    line.left = line.left + (line.right - line.left - tw + 1) / 2;
    DrawText(painter, line, Qt::TextDontClip | Qt::TextSingleLine | Qt::AlignVCenter, text);
    line.bottom = line.top + (line.bottom - line.top) / 2 + th / 2;
    LayoutLinkRectangles(metrics, segments, line);
    // 640 - 41 = 599 is the left edge of the next-problem button, so link boxes and link texts end
    // there.
    line.right -= 41;
    for (TRect& box : WindowState().m_aLinkBoxes)
      if (box.right > line.right) box.right = line.right;
    const QColor link = ColorFromRef(kLinkColour);
    // Pairs boxes with segments in order, passing over segments without an address. The index also
    // moves on when a box is empty, because otherwise each later box would get the text of the
    // link before it.
    std::size_t next = 0;
    for (const TRect& box : WindowState().m_aLinkBoxes) {
      while (next < segments.size() && segments[next].m_sUrl.empty()) ++next;
      if (next >= segments.size()) break;
      if (box.right > box.left) {
        // The plain text under the link gives way, as an opaque text would.
        painter.fillRect(QRect(box.left, 15 - th / 2, box.right - box.left, th), Qt::white);
        painter.fillRect(QRect(box.left, box.bottom, box.right - box.left, 1), link);
        painter.setPen(link);
        TRect textBox;
        SetRectCoords(textBox, box.left, line.top, line.right, 30);
        DrawText(painter, textBox, Qt::TextSingleLine | Qt::AlignVCenter, Utf8(segments[next].m_wsText));
      }
      ++next;
    }
    // Takes the pen back from the link colour and the line back to its full width, as the centre
    // of the description box is computed from left and right below.
    painter.setPen(textColour);
    line.left = saved.left;
    line.right = saved.right;
  }
  const int cx = (line.left + line.right) / 2;
  const int cy = (line.top + line.bottom) / 2;
  SetRectFromSize(WindowState().m_DescriptionBox, cx - tw / 2 - 5, cy - th / 2, tw + 10, th);
  // The box is held between x = 100 and 540, and its left edge never lies under the plies arrow,
  // so the arrow's clicks and the description's stay apart.
  if (WindowState().m_DescriptionBox.left < 100) WindowState().m_DescriptionBox.left = 100;
  if (WindowState().m_DescriptionBox.right > 540) WindowState().m_DescriptionBox.right = 540;
  if (WindowState().m_DescriptionBox.left < WindowState().m_PliesArrowBox.right)
    WindowState().m_DescriptionBox.left = WindowState().m_PliesArrowBox.right;
}

// Step 8: the squares, the selection frames and the coordinate strips.
void PaintBoard(QPainter& painter, const TChessboard* board, bool notSetup) {
  // While an item of the progress panel is hovered, the squares come from that item's stored board
  // and not from the shown one.
  const bool hovered = ProgressPanel().m_shHoveredItem != -1;
  for (int rank = 0; rank < 8; ++rank)
    for (int file = 0; file < 8; ++file) {
      const int square = SquareAt(file, rank);
      std::uint8_t code =
          hovered ? ProgressPanel().m_aHoveredItemBoard[static_cast<std::size_t>(square)] : board->m_ucSquares[square];
      // A code that is no figure is drawn as an empty square, so the picture lookup gets only
      // valid codes.
      if (!IsValidFigureCode(code)) code = EMPTY;
      // The square with file 0 and rank 0 has an even sum and is dark; file 1 on the same rank has
      // an odd sum and is light.
      const bool light = ((file + rank) & 1) != 0;
      const TPixelPoint origin = BoardCellOrigin(file, rank, BoardView().m_bFlipped != 0);
      painter.drawPixmap(origin.x, origin.y, SquareImage(code, light));
      if (square != BoardView().m_cSelectedSquare && square != BoardView().m_cHoverSquare) continue;
      // Outside setup mode the frame is lilac. In setup mode it is red when the hovered target is
      // illegal and green otherwise, which also colours the frame of the selected square.
      const QColor frame = !notSetup                           ? ColorFromRef(kLilacBrush)
                           : BoardView().m_bHoverTargetIllegal ? ColorFromRef(kRedBrush)
                                                               : ColorFromRef(kGreenBrush);
      TRect cell;
      SetRectCoords(cell, origin.x, origin.y, origin.x + 50, origin.y + 50);
      if (square == BoardView().m_cHoverSquare && BoardView().m_bHoverPromotion) {
        // The preview takes its colour from the rank: rank 7 is where White promotes, the other
        // end is Black's. Its frame is one pixel wide, where an ordinary selected square gets
        // three.
        const TFigureCode colour = rank == 7 ? WHITE : BLACK;
        painter.drawPixmap(
            origin.x, origin.y,
            PromotionPreviewPicture(static_cast<TFigureCode>(colour | BoardView().m_ucHoverPromotionKind)));
        FrameRect(painter, cell, frame);
      } else {
        // Three frames, each drawn one pixel further in, make a border three pixels wide.
        for (int i = 0; i < 3; ++i) {
          FrameRect(painter, cell, frame);
          ShrinkRectByOne(cell);
        }
      }
    }
  if (BoardView().m_bFlipped) {
    // The board covers x from 0 to 400 and y from 30 to 430, so the letters lie directly below it
    // and the numbers directly to its right.
    Blit(painter, 0, 430, PIC_FILE_LETTERS_FLIPPED, 400, 38);
    Blit(painter, 400, 30, PIC_RANK_NUMBERS_FLIPPED, 30, 400);
  } else {
    Blit(painter, 0, 430, PIC_FILE_LETTERS, 400, 38);
    Blit(painter, 400, 30, PIC_RANK_NUMBERS, 30, 400);
  }
}

// Step 9: the face of the start button.
int StartButtonPicture(TChessProblem* problem, TChessboard* board, bool notSetup, bool busy) {
  // Any of these activities takes precedence over the solved state, so the register of solved
  // positions is not looked up while one of them runs.
  if (busy || Presentation().m_ucMainVariantAfterSolve.load() || Presentation().m_ucVariant.load() ||
      WatchedThreads().m_bRegressionRunning.load()) {
    // For the two presentation values 1 means running and more than 1 is shown as paused; a solve
    // reports its pause through the problem's own state.
    const bool paused = problem->State() == TSolveState::Pause || Presentation().m_ucMainVariantAfterSolve.load() > 1 ||
                        Presentation().m_ucVariant.load() > 1;
    return paused ? PIC_START_PAUSED : PIC_START_BUSY;
  }
  TChessboardRegister<bool>& store = SolvedPositionsOf(problem);
  const std::uint16_t p = board->m_usPliesLeft;
  // An even number of plies left means that Black is to move. Outside setup mode the button then
  // tells whether this very position is already in the store, and 0 plies has a face of its own.
  // Move tasks skip this branch because their plies do not follow that pattern.
  if (notSetup && (p & 1) == 0 && problem->m_nType != PROBLEM_MOVE_TASK) {
    if (p == 0) return PIC_START_NO_PLIES;
    return IsKnown(Lookup(store, p, board, nullptr)) ? PIC_START_BLACK_KNOWN : PIC_START_BLACK_UNKNOWN;
  }
  // On the start board the stronger result is tested first: a complete set of solutions wins over
  // the plain solved state. Setup mode falls through to the plain start face in both tests.
  if (board == problem->m_pStartBoard) {
    if (HasSolutionFor(store, p) && notSetup) return PIC_START_ALL_SOLVED;
    if (GetSolvedState(store, p) && notSetup) return PIC_START_SOLVED;
    return PIC_START;
  }
  if (notSetup && problem->m_nType == PROBLEM_DIRECT_MATE && IsKnown(LookupMate(store, p, board)))
    return PIC_START_SOLVED;
  return PIC_START;
}

// Step 10: the right-hand panel's background, the setup help box and the
// progress panel.
void PaintRightPanel(QPainter& painter, const TChessboard* board, bool notSetup, bool busy) {
  TRect panel;
  SetRectCoords(panel, 435, 130, 625, 467);
  FillRect(painter, panel, Qt::white);
  // The help appears in setup mode only, and not during a solve, when the panel is needed for the
  // moves.
  if (!notSetup && !busy) {
    TRect inner;
    SetRectCoords(inner, 435, 130, 610, 447);
    FillRect(painter, inner, ColorFromRef(kLightBrush));
    DrawDashedFrame(painter, inner, ColorFromRef(kBluePen), ColorFromRef(kLightBrush), 16, 2);
    painter.setFont(SmallPaintFont());
    TRect box = inner;
    box.left += 1;
    box.top += 1;
    box.right -= 1;
    box.bottom -= 1;
    const QString help = QString::fromUtf8(SetupHelpText());
    const int flags = Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop;
    const QRect measured = painter.fontMetrics().boundingRect(ToQRect(box), flags, help);
    // Qt cannot centre wrapped text that is aligned to the top, so the top is moved down by half
    // the spare height. With a box of 315 pixels and a text of 275 it moves 157 - 137 = 20.
    box.top += (box.bottom - box.top) / 2 - measured.height() / 2;
    painter.setPen(ColorFromRef(kHelpText));
    DrawText(painter, box, flags, help);
    painter.setPen(ColorFromRef(kHelpTitle));
    // The first line is drawn a second time in the title colour. It covers its earlier copy
    // exactly because box, flags and font are the same; changing one of them for only one of the
    // two calls would show the title double.
    DrawText(painter, box, flags, help.section('\n', 0, 0));
    painter.setPen(Qt::black);
    painter.setFont(DefaultPaintFont());
  }
  TRect progress;
  SetRectCoords(progress, 55, 470, 610, 502);
  if (ProgressPanel().m_bShown) {
    // An open panel grows by as much as the layout is higher than the nominal 557 pixels: a client
    // height of 657 moves the bottom from 502 to 602.
    progress.bottom += ProgressPanelClientHeight(true, ProgressPanelPlies(board)) - CLIENT_HEIGHT;
    FillWhiteRect(painter, progress);
  }
  // Stored before the drawing, which takes the rectangle from this shared place.
  ProgressPanel().m_PanelRect = progress;
  DrawProgressPanel(painter, ProgressPanel().m_PanelRect, board ? ProblemOf(board) : nullptr);
}

// Step 11: the setup palette or the two tabs of the panel.
void PaintPaletteOrTabs(QPainter& painter, bool notSetup, bool hasDetails) {
  // Cleared on each paint, so that a tab which is not drawn this time leaves no box behind to be
  // clicked.
  MovesPanel().m_MovesTabBox = TRect{};
  MovesPanel().m_DetailsTabBox = TRect{};
  if (notSetup && hasDetails) {
    TRect area;
    SetRectCoords(area, 429, 30, 623, 85);
    FillRect(painter, area, Qt::white);
    TRect tab1, tab2;
    SetRectCoords(tab1, 430, 30 + 7, 526, 84 - 7);
    SetRectCoords(tab2, 527, 30 + 7, 622, 84 - 7);
    const QColor active = ColorFromRef(kActiveTab);
    const QColor inactive = ColorFromRef(kInactiveTab);
    const bool first = MovesPanel().m_ucDetailsTab == 0;
    // The active tab has no lower edge and so runs into the panel below it, while the inactive one
    // is closed on all four sides.
    FrameThreeSides(painter, first ? tab1 : tab2, active);
    FrameRect(painter, first ? tab2 : tab1, inactive);
    const int flags = Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignVCenter;
    TRect text1 = tab1, text2 = tab2;
    text1.top += 2;
    text2.top += 2;
    painter.setPen(first ? active : inactive);
    DrawText(painter, text1, flags,
             QString::fromUtf8(PickLanguageText("Wykonane posunięcia", "Moves made so far", "Зроблені ходи")));
    painter.setPen(first ? inactive : active);
    DrawText(painter, text2, flags,
             QString::fromUtf8(PickLanguageText("Szczegóły pozycji", "Position details", "Деталі позиції ")));
    painter.setPen(Qt::black);
    MovesPanel().m_MovesTabBox = tab1;
    MovesPanel().m_DetailsTabBox = tab2;
    // The tabs stand in the area where the move list keeps its marker and its tooltips, so both
    // are withdrawn before the panel is painted.
    MovesPanel().m_MainVariantMarker = TRect{};
    for (int i = 0; i < MOVE_CELL_COUNT; ++i) ClearMoveCellTooltip(i);
    return;
  }
  // Without details there is nothing for the second tab to show; going back to the first keeps a
  // later position from opening on its details unasked.
  MovesPanel().m_ucDetailsTab = 0;
  Blit(painter, 430, 30, notSetup ? PIC_PALETTE : PIC_PALETTE_SETUP, 193, 55);
  if (!notSetup && SetupPalette().m_HeldFigure != 0) {
    // The palette has 32 pixels per column, the white row starting at y = 30 and the black one at
    // 57. A held black queen is column 1, so its frame starts at x = 462 and y = 57.
    const int c = PieceToColumn(SetupPalette().m_HeldFigure);
    const int top = IsBlack(SetupPalette().m_HeldFigure) ? 57 : 30;
    TRect frame;
    SetRectCoords(frame, 430 + 32 * c, top, 462 + 32 * c, top + 28);
    FrameRect(painter, frame, ColorFromRef(kGreenBrush));
    ShrinkRectByOne(frame);
    FrameRect(painter, frame, ColorFromRef(kGreenBrush));
  }
}

// Step 12: undo and redo (or the clock), save, threads, tag, options and
// the followed-thread selector.
void PaintButtons(QPainter& painter, TChessProblem* problem, TChessboard* board, bool busy) {
  // Both boxes are set whether or not the arrows are drawn; the pictures appear only when there is
  // something to undo or redo.
  SetRectCoords(WindowState().m_UndoButton, 430, 95, 458, 123);
  SetRectCoords(WindowState().m_RedoButton, 463, 95, 493, 124);
  if (busy) {
    RedrawProblemClock(painter, GetProblemId(problem));
  } else {
    TRect area;
    SetRectCoords(area, 427, 92, 493, 128);
    FillRect(painter, area, Qt::white);
    // During a presentation the moves on the board belong to it, so neither arrow is offered.
    if (!Presentation().m_ucMainVariantAfterSolve.load() && !Presentation().m_ucVariant.load()) {
      if (board != problem->m_pStartBoard) Blit(painter, 430, 95, PIC_UNDO, 29, 29);
      bool redo;
      {
        // The lock covers the lookup and the test together, and only the resulting flag leaves the
        // block, so no iterator is used after another thread may have changed the map.
        std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
        const auto found = EditHistoryState().m_RedoMoves.find(problem->m_nId);
        redo = found != EditHistoryState().m_RedoMoves.end() && !found->second.m_vEntries.empty();
      }
      if (redo) Blit(painter, 463, 95, PIC_REDO, 31, 30);
    }
  }
  Blit(painter, 590, 90, IsCurrentProblemChanged() ? PIC_SAVE_CHANGED : PIC_SAVE_UNCHANGED, 33, 36);
  SetRectCoords(WindowState().m_SaveButton, 590, 90, 622, 125);

  // The number of threads is offered only on the start board with White to move. During a solve
  // the picture changes to the fixed one, but the number stays visible.
  const bool adjustable = board == problem->m_pStartBoard && board->IsWhiteToMove();
  Blit(painter, 562, 93, adjustable && !busy ? PIC_THREADS : PIC_THREADS_FIXED, 28, 33);
  SetRectCoords(WindowState().m_ThreadsButton, 562, 93, 589, 125);
  // Computed at the first paint and kept, as the processor counts are taken not to change while
  // the program runs.
  static const std::uint64_t coresAndProcessors =
      ProcessInfo().m_ullPhysicalCores + ProcessInfo().m_ullLogicalProcessors;
  const std::uint64_t total = ThreadTotal();
  // With 4 physical cores and 8 logical processors the limits are 4 and 12: 4 threads are green, 6
  // are orange and 16 are red. The values have blue in the high byte, so 0x0000FF is red.
  const std::uint32_t colour = total > coresAndProcessors                 ? 0x0000FF
                               : total > ProcessInfo().m_ullPhysicalCores ? 0x226DDB
                                                                          : 0x00FF00;
  if (adjustable) {
    painter.setPen(ColorFromRef(colour));
    TRect box = WindowState().m_ThreadsButton;
    // With more than one level the total is a power, and the button shows it like one: the threads
    // per level as the base, moved 3 pixels left and down, and the levels in the small font as an
    // exponent in the upper right quarter.
    const bool twoNumbers = g_Settings.MultithreadingLevels > 1 && ProcessInfo().m_ullThreadsPerLevel > 1;
    if (twoNumbers) {
      box.left -= 3;
      box.right -= 3;
      box.top += 3;
      box.bottom += 3;
    }
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
    DrawText(painter, box, flags, QString::number(ProcessInfo().m_ullThreadsPerLevel));
    if (twoNumbers) {
      TRect quarter;
      SetRectCoords(quarter, (box.left + box.right) / 2, box.top, box.right, (box.top + box.bottom) / 2);
      painter.setFont(SmallPaintFont());
      DrawText(painter, quarter, flags, QString::number(g_Settings.MultithreadingLevels));
      painter.setFont(DefaultPaintFont());
    }
    painter.setPen(Qt::black);
  }
  Blit(painter, 498, 93, PIC_TAG, 33, 33);
  SetRectCoords(WindowState().m_TagButton, 498, 93, 530, 125);
  Blit(painter, 532, 95, PIC_OPTIONS, 26, 28);
  SetRectCoords(WindowState().m_OptionsButton, 532, 95, 557, 122);

  // The selector makes sense only while several threads are solving. -1 stands for no single
  // thread and is shown as "A"; numbers from 10 up use the small font to fit beside the arrows.
  if (busy && GetThreadCount(problem) > 1) {
    Blit(painter, 610, 480, PIC_THREAD_ARROWS, 10, 11);
    SetRectFromSize(ProgressPanel().m_FollowedThreadBox, 620, 477, 25, 20);
    const std::int32_t followed = ProgressPanel().m_nFollowedThread.load();
    if (followed == -1) {
      DrawText(painter, ProgressPanel().m_FollowedThreadBox, Qt::TextSingleLine, "A");
    } else {
      if (followed >= 10) painter.setFont(SmallPaintFont());
      DrawText(painter, ProgressPanel().m_FollowedThreadBox, Qt::TextSingleLine | Qt::AlignVCenter,
               QString::number(followed));
      painter.setFont(DefaultPaintFont());
    }
  }
}

void PaintRegisterCounter(QPainter& painter) {
  painter.setFont(SmallPaintFont());
  painter.setPen(ColorFromRef(kGreenPen));
  const QString text = Utf8(FormatRegisterCount());
  const QFontMetrics metrics(SmallPaintFont());
  const int w = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
  const int h = text.isEmpty() ? 0 : metrics.height();
  // The box follows the text but is at least 2 by 2 pixels, so it is never an empty rectangle,
  // even when there is no count to show.
  SetRectFromSize(WindowState().m_RegisterCounterBox, 1, 492, std::max(w, 2), std::max(h, 2));
  TRect box;
  SetRectCoords(box, 1, 492, 100, 507);
  DrawText(painter, box, Qt::TextSingleLine | Qt::AlignVCenter, text);
  painter.setPen(Qt::black);
  painter.setFont(DefaultPaintFont());
}

void PaintFull(QPainter& painter) {
  // The painter's window is joined with the nominal area because the layout can be taller than 557
  // pixels when the progress panel is enlarged.
  painter.fillRect(painter.window().united(QRect(0, 0, 640, 557)), Qt::white);
  painter.setFont(DefaultPaintFont());
  painter.setPen(Qt::black);
  // Step 3: the mode and the shown problem and board.
  const bool notSetup = IsNotInSetupMode();
  // Read once here and passed on, so that all steps of this paint agree on the mode even if a
  // solve starts or ends meanwhile.
  const bool busy = IsCurrentProblemBusy();
  TChessProblem* problem = CurrentProblemOrNull();
  // A solving thread that is starting may still switch the shown board: the
  // board is painted as it stands, and the switch repaints (ShowBoard).
  TChessboard* board = g_ShownBoard;
  // Step 4: the register the shown position took when it was shown.
  TGlobalRegister* shownRegister = !BusyState().m_bShownProblemBusy && board ? ShownPositionRegister() : nullptr;
  // Step 5: clear the title and status strips.
  FillRect(painter, TRect{0, 0, 640, 30}, Qt::white);
  FillRect(painter, TRect{0, 470, 640, 500}, Qt::white);
  // Step 6: the problem line.
  bool known = false;
  if (problem) {
    // The setting must be above 1 before the problem is compared with the known ones; otherwise
    // the lookup is not made at all.
    known = g_Settings.UsePredefinedIndications > 1 && IsKnownProblem(problem);
    PaintProblemLine(painter, problem, notSetup, known);
    painter.setPen(Qt::black);
  }
  // Steps 7 to 15: the board, the buttons and the right-hand panel.
  if (board && problem) {
    Blit(painter, 0, 0, PIC_PREVIOUS_PROBLEM, 29, 29);
    SetRectFromSize(WindowState().m_PrevProblemButton, 0, 0, 29, 29);
    Blit(painter, 599, 0, PIC_NEXT_PROBLEM, 29, 29);
    SetRectFromSize(WindowState().m_NextProblemButton, 599, 0, 29, 29);
    PaintBoard(painter, board, notSetup);
    Blit(painter, 0, 463, StartButtonPicture(problem, board, notSetup, busy), 51, 39);
    SetRectFromSize(WindowState().m_StartButtonBox, 0, 463, 51, 31);
    PaintRightPanel(painter, board, notSetup, busy);
    std::vector<std::uint8_t> tablebaseEntry;
    // The tablebase is asked only when no register holds the position, at most 7 men are on the
    // board and both kings stand on real squares; the checker fields are tested for their range as
    // well.
    if (!shownRegister && MenByFigureCounts(board) <= 7 && board->m_cWhiteKingFile < 8 && board->m_cWhiteKingRank < 8 &&
        board->m_cBlackKingFile < 8 && board->m_cBlackKingRank < 8 && board->m_cWhiteKingChecker >= -1 &&
        board->m_cWhiteKingChecker <= 64 && board->m_cBlackKingChecker >= -1)
      tablebaseEntry = WindowTablebaseEntry(board);
    // Points into the vector above, which therefore has to live until PaintMovesPanel has
    // returned. A null pointer means that there is no entry.
    const std::uint8_t* tablebase = tablebaseEntry.empty() ? nullptr : tablebaseEntry.data();
    PaintPaletteOrTabs(painter, notSetup, shownRegister != nullptr || tablebase != nullptr);
    PaintButtons(painter, problem, board, busy);
    PaintMovesPanel(painter, problem, board, notSetup, busy, shownRegister, tablebase);
    Blit(painter, 400, 430, notSetup ? PIC_SETUP_TOOL_OFF : PIC_SETUP_TOOL_ON, 34, 40);
    SetRectCoords(SetupPalette().m_SetupToolButton, 400, 430, 433, 469);
    if (known) {
      const QColor green = ColorFromRef(kGreenPen);
      // A known problem gets a green line two pixels wide along the bottom and right edges of the
      // board. It lies on the first pixels of the coordinate strips and of the setup tool, so it
      // has to be drawn after them.
      painter.fillRect(QRect(0, 430, 401, 1), green);
      painter.fillRect(QRect(400, 30, 1, 401), green);
      painter.fillRect(QRect(1, 431, 401, 1), green);
      painter.fillRect(QRect(401, 31, 1, 401), green);
    }
  }
  // Step 16: the register counter, unless a solve fills it.
  if (!busy || SolvingState().m_bClearingTempRegister.load()) PaintRegisterCounter(painter);
  // Step 17: the dashed frame of setup mode.
  if (!notSetup && !busy) {
    TRect frame;
    SetRectCoords(frame, 0, 30, 400, 430);
    DrawDashedFrame(painter, frame, ColorFromRef(kBluePen), ColorFromRef(kLightBrush), 16, 2);
  }
}

// The painter's sans-serif face at the pixel size.
QFont PaintFontOfPixels(int pixels) {
  QFont font;
  // The families are tried in order, so the first one installed is used. The size is in pixels,
  // not points, to keep the text in step with the fixed layout whatever the screen's resolution.
  font.setFamilies({"DejaVu Sans", "Liberation Sans", "Arial"});
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

QColor ColorFromRef(std::uint32_t colorRef) {
  return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

const QFont& DefaultPaintFont() {
  // Built at the first call and not at program start, because a QFont needs the application object
  // to exist. The reference stays valid until the program ends.
  static const QFont font = PaintFontOfPixels(13);
  return font;
}

const QFont& SmallPaintFont() {
  // Arial of height 12 is about ten pixels to the em; DejaVu Sans, the font
  // every machine of ours has, needs the same size to fit the help box.
  static const QFont font = PaintFontOfPixels(10);
  return font;
}

// The entry point for a paint. Tooltips of the variant markers are reset before either screen is
// drawn, and the dirty area is ignored because the whole picture is always rebuilt.
void PaintMainWindow(QPainter& painter, const QRect& dirty) {
  (void)dirty;
  ResetVariantMarkerTooltips();
  if (!PaintSync().m_bWindowReady.load()) {
    PaintLoadingScreen(painter);
    return;
  }
  // Held for the whole paint, so the status data cannot change between two steps. The loading
  // screen above returns before taking it.
  std::lock_guard<TCriticalSection> status(GuiLocks().m_Status);
  try {
    PaintFull(painter);
  } catch (...) {
    // Any exception ends here, among them the TTextError of PieceToColumn. The font and pen may
    // have been left changed by the interrupted step, so both are set again; only the title strip
    // is overwritten, and the rest stays as far as it was painted.
    painter.setFont(DefaultPaintFont());
    painter.setPen(Qt::black);
    painter.fillRect(QRect(0, 0, 640, 30), Qt::white);
    painter.drawText(QRect(5, 5, 635, 25), Qt::TextDontClip | Qt::TextSingleLine | Qt::AlignVCenter,
                     "Out of memory...");
  }
}

// Looks for a dash length that goes into the perimeter with at most one pixel left over, so that
// the pattern closes neatly. A perimeter of 1600 gives 16, as 1600 % 16 is 0; 984 leaves 8, 9 and
// 15 for the three lengths and falls back to 16.
int DashLengthForPerimeter(int perimeter) {
  if (perimeter % 16 <= 1) return 16;
  if (perimeter % 15 <= 1) return 15;
  if (perimeter % 17 <= 1) return 17;
  return 16;
}

void DrawFrameDashes(QPainter& painter, const TRect& rect, int dash, int offset, const QColor& colour) {
  if (dash <= 0) return;
  const int width = rect.right - 1 - rect.left;
  const int height = rect.bottom - 1 - rect.top;
  if (width <= 0 || height <= 0) return;
  // Each corner pixel is counted once, which makes the walk 4 shorter than the plain perimeter: a
  // square of 400 has sides of 399 steps and a walk of 1596.
  const int length = 2 * (width + height);
  // Pixel s of the clockwise walk, and the pixel next to it inside.
  auto place = [&](int s, QPoint& edge, QPoint& inner) {
    // Each side starts on its corner and stops one pixel before the next. With sides of 399, step
    // 0 is the top left corner, 399 the top right, 798 the bottom right and 1197 the bottom left.
    if (s < width) {
      edge = QPoint(rect.left + s, rect.top);
      inner = QPoint(edge.x(), rect.top + 1);
    } else if (s < width + height) {
      edge = QPoint(rect.right - 1, rect.top + (s - width));
      inner = QPoint(rect.right - 2, edge.y());
    } else if (s < 2 * width + height) {
      edge = QPoint(rect.right - 1 - (s - width - height), rect.bottom - 1);
      inner = QPoint(edge.x(), rect.bottom - 2);
    } else {
      edge = QPoint(rect.left, rect.bottom - 1 - (s - 2 * width - height));
      inner = QPoint(rect.left + 1, edge.y());
    }
  };
  std::vector<QPoint> points;
  points.reserve(static_cast<std::size_t>(2 * length));
  for (int s = offset; s < length; ++s) {
    // Only the even dashes, counted from the offset, are drawn; the gaps are left for a second
    // call in the other colour.
    if (((s - offset) / dash) % 2 != 0) continue;
    QPoint edge, inner;
    place(s, edge, inner);
    points.push_back(edge);
    points.push_back(inner);
  }
  // Pen and render hint are changed for the dashes alone. Smoothing is off so that each point
  // fills exactly one pixel and the two colours do not mix.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(colour, 1));
  painter.drawPoints(points.data(), static_cast<int>(points.size()));
  painter.restore();
}

void DrawDashedFrame(QPainter& painter, const TRect& rect, const QColor& firstColour, const QColor& secondColour,
                     int dash, int thickness) {
  (void)dash;
  (void)thickness;
  const int perimeter = 2 * ((rect.right - rect.left) + (rect.bottom - rect.top));
  const int e = DashLengthForPerimeter(perimeter);
  // The two calls are one dash apart and so fill each other's gaps. With a dash of 16 the first
  // colour covers steps 8 to 23 and the second 24 to 39; the first 8 pixels lie before both
  // offsets and are filled separately in the second colour.
  DrawFrameDashes(painter, rect, e, e / 2, firstColour);
  painter.fillRect(QRect(rect.left, rect.top, e / 2, 2), secondColour);
  DrawFrameDashes(painter, rect, e, e + e / 2, secondColour);
}

void FillWhiteRect(QPainter& painter, const TRect& rect) { painter.fillRect(ToQRect(rect), Qt::white); }

// Shortens a count to a few characters, and 0 to an empty text. Each unit begins at 950 of the one
// below: 949 stays "949", 950 becomes 1000 / 1024 and prints as "1.0k", 10240 prints as "10k", and
// 972800, which is 950 * 1024, prints as "1.0M".
std::string FormatRegisterCount(std::uint32_t n) {
  char text[32];
  if (n == 0) return {};
  if (n < 950)
    std::snprintf(text, sizeof text, "%u", n);
  else if (n < 10240)
    std::snprintf(text, sizeof text, "%0.1fk", static_cast<double>(static_cast<float>(n + 50) / 1024.0f));
  else if (n < 972800)
    std::snprintf(text, sizeof text, "%uk", n >> 10);
  else if (n < 10485760)
    std::snprintf(text, sizeof text, "%0.1fM", static_cast<double>(static_cast<float>(n + 50000) / 1048576.0f));
  else if (n < 996147200)
    std::snprintf(text, sizeof text, "%uM", n >> 20);
  else
    std::snprintf(text, sizeof text, "%0.1fG", static_cast<double>(static_cast<float>(n) / 1073741824.0f));
  return text;
}

// Counts the temporary register of the problem that owns the shown board. No board, no owner, no
// register and an empty register all lead to an empty text.
std::string FormatRegisterCount() {
  const TChessboard* board = g_ShownBoard;
  if (!board || !ProblemOf(board)) return {};
  const TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(ProblemOf(board));
  return FormatRegisterCount(reg ? reg->GetElementsIn() : 0);
}

// The columns run king, queen, rook, bishop, knight, pawn from 0 to 5, whatever the colour, and
// must match the order in the palette picture. No figure gives 255; an unknown kind throws, which
// during painting ends in PaintMainWindow.
std::uint8_t PieceToColumn(TFigureCode code) {
  switch (KindOf(code)) {
    case 0:
      return 255;
    case KIND_KING:
      return 0;
    case KIND_QUEEN:
      return 1;
    case KIND_ROOK:
      return 2;
    case KIND_BISHOP:
      return 3;
    case KIND_KNIGHT:
      return 4;
    case KIND_PAWN:
      return 5;
    default:
      throw TTextError("Unknown figure code passed to PieceToColumn.");
  }
}

// The text up to the first line break is the title that PaintRightPanel draws again in its own
// colour, so each language must keep its title on a line of its own at the start.
const char* SetupHelpText() {
  return PickLanguageText(
      "Tryb ustawiania pozycji\n(użyj narzedzia \"rączka\" - przy prawym dolnym rogu szachownicy - ażeby opuścić tryb "
      "ustawiania pozycji)\n\nTutaj przeciągnij z szachownicy bierki, które chcesz z niej usunąć (alternatywnie "
      "możesz użyć w tym celu prawego klawisza myszy)\n\nZ kolei ażeby umieścić figurę na szachownicy, przeciągnij ją "
      "na szachownicę z prostokąta powyżej (alternatywnie możesz najpierw kliknąć figurę powyżej, a następnie pole na "
      "szachownicy, na którym chcesz ją umieścić). Pamiętaj też, że możesz wkleić kod FEN pozycji do okna "
      "programu.\n\nKażdą zmianę możesz wycofać (Ctrl+Z) lub ponowić (Ctrl+Y)",
      "Position setting mode\n(use the \"hand\" tool - at the bottom right corner of the board - to exit the position "
      "setting mode)\n\nHere drag'n'drop pieces you want to remove from chessboard (alternatively, you can use the "
      "right mouse button to do this)\n\nTo place a piece on the board, drag it onto the board from the rectangle "
      "above (alternatively, you can click on the piece above and then on the square on the board where you want to "
      "place it). Also note that you can paste the FEN code of the position into the program window.\n\nEvery change "
      "can be undone (Cltr+Z) or redone (Ctrl+Y)",
      "Режим налаштування позиції\n(використовуйте інструмент \"рука\" - у нижньому правому куті шахової дошки - щоб "
      "вийти з режиму налаштування позиції)\n\nТут перетягніть фігури, які ви хочете видалити з шахівниці (крім "
      "того, для цього можна скористатися правою кнопкою миші)\n\nЩоб розмістити фігуру на шахівниці, перетягніть її "
      "на шахівницю з прямокутника вище (крім того, ви можете натиснути на фігуру вище, а потім на клітинку на "
      "шахівниці, де ви хочете її розмістити). Також зверніть увагу, що у вікно програми можна вставити FEN-код "
      "позиції.\n\nБудь-яку зміну можна скасувати (Cltr+Z) або повторити (Ctrl+Y)");
}
