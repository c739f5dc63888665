/*
 * Paints the panel from the shared snapshot and records where each piece landed for later hover
 * tests. DrawProgressPanel chooses between status message and snapshot, then feeds the pieces in
 * reading order to a TRunLayout, which decides line breaks and when the space is used up. The
 * panel lock is held for the whole paint, because engine threads replace the snapshot under the
 * same lock. The boxes stored while painting belong to the items just drawn, so they are rebuilt
 * on every pass.
 */
#include "gui/progress_panel.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "board/global_register_registry.h"
#include "gui/main_window_painting.h"
#include "gui/memory_size_text.h"
#include "gui/settings_file.h"
#include "gui/status_line.h"
#include "gui/status_text.h"
#include "gui/window_state.h"
#include "problem/chess_problem.h"
#include "problem/position_problem_text.h"

namespace {

constexpr std::uint32_t kGreen = 0x008000;
constexpr std::uint32_t kGrey = 0x808080;
constexpr std::uint32_t kYellow = 0x00FFFF;
// The move box of a hovered item stands right of the board.
constexpr int kTableX = 435;
constexpr int kTableY = 130;

// Places runs of text left to right, starting a new line when a run does
// not fit; stops once a line would pass the panel's bottom.
class TRunLayout {
 public:
  TRunLayout(QPainter& painter, const TRect& panel) : m_Painter(painter), m_Panel(panel) {
    m_iX = panel.left;
    m_iY = panel.top;
    // A minimum of 12 pixels keeps the lines apart when the font reports a smaller height.
    m_iLineHeight = std::max(painter.fontMetrics().height(), 12);
  }
  bool Full() const { return m_bFull; }
  // A text that may take several lines, broken at words over the whole
  // width; the next run follows on its last line only when it took one.
  void DrawWrapped(const QString& text) {
    if (m_Painter.fontMetrics().horizontalAdvance(text) <= m_Panel.right - m_iX) {
      Draw(text, 0, 0);
      return;
    }
    // The area starts at the panel's left edge on the current line, so a long text must be the
    // first run on its line or it would paint over what is already there.
    const QRect area(m_Panel.left, m_iY, m_Panel.right - m_Panel.left, m_Panel.bottom - m_iY);
    QRect used;
    m_Painter.setPen(Qt::black);
    m_Painter.drawText(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text, &used);
    m_iX = m_Panel.left;
    // QRect::bottom() is the last row inside the rectangle, so the next free row is one below it.
    // Setting the pen to the left edge as well makes the following run start a fresh line.
    m_iY = used.bottom() + 1;
    if (m_iY + m_iLineHeight > m_Panel.bottom) m_bFull = true;
  }
  // Draws the run; `gap` pixels after the previous run on the same line.
  // Returns its rectangle (empty when nothing was drawn).
  QRect Draw(const QString& text, std::uint32_t colour, int gap, const QColor* background = nullptr) {
    if (m_bFull || text.isEmpty()) return {};
    const int width = m_Painter.fontMetrics().horizontalAdvance(text);
    // A pen at the left edge means the line is still empty, and the gap is left out there.
    int x = m_iX == m_Panel.left ? m_iX : m_iX + gap;
    // With the right edge at 200, the pen at 180, a gap of 5 and a width of 30, the run would end
    // at 215 and moves to the next line. A run wider than the panel is drawn anyway when its line
    // is empty, since a new line would give it no more room.
    if (x + width > m_Panel.right && m_iX != m_Panel.left) {
      m_iY += m_iLineHeight + 1;
      x = m_Panel.left;
    }
    if (m_iY + m_iLineHeight > m_Panel.bottom) {
      m_bFull = true;
      return {};
    }
    const QRect box(x, m_iY, width, m_iLineHeight);
    if (background != nullptr) m_Painter.fillRect(box, *background);
    m_Painter.setPen(ColorFromRef(colour));
    m_Painter.drawText(box, Qt::TextSingleLine | Qt::AlignVCenter, text);
    m_iX = x + width;
    return box;
  }

 private:
  QPainter& m_Painter;
  TRect m_Panel;
  int m_iX, m_iY, m_iLineHeight;
  bool m_bFull = false;
};

void DrawStatusMessage(QPainter& painter, const TRect& panel) {
  const std::string status = GetStatusText();
  if (status.empty()) return;
  painter.setFont(SmallPaintFont());
  painter.setPen(Qt::black);
  // Above 40 pixels of height the message may wrap over several lines; a lower panel gets one
  // line, prepared for the width available.
  if (panel.bottom - panel.top > 40) {
    const QRect box(panel.left + 5, panel.top + 2, panel.right - panel.left - 10, panel.bottom - panel.top - 4);
    painter.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(status.c_str()));
  } else {
    TRect line;
    SetRectCoords(line, panel.left + 5, panel.top + 2, panel.right - 5, panel.top + 30);
    painter.drawText(QRect(line.left, line.top, line.right - line.left, line.bottom - line.top),
                     Qt::AlignVCenter | Qt::TextSingleLine,
                     StatusLineForWidth(status, painter.fontMetrics(), line.right - line.left));
  }
  painter.setFont(DefaultPaintFont());
}

bool IsStoppedForEveryThread(const TChessProblem* problem) { return problem != nullptr && problem->IsStoppedForAll(); }

}  // namespace

std::string FormatMemorySize(std::uint64_t bytes) { return MegabytesText(bytes >> 20, ""); }

std::string ProgressHeaderText(std::uint8_t pass, std::uint8_t relaxCount, std::uint32_t heuristics,
                               bool safeModeShown) {
  std::string text = "Pass " + std::to_string(pass);
  // The letter is counted from 'a', so a relax count of 1 gives 'b'. Pass 1 with that count and
  // heuristics 0x24 reads "Pass 1b SH(24h) ".
  if (pass < 2 && relaxCount != 0) text += static_cast<char>('a' + relaxCount);
  if (heuristics != 0) {
    char word[16];
    std::snprintf(word, sizeof word, "%xh", heuristics);
    text += std::string(" SH(") + word + ")";
  }
  text += " ";
  if (safeModeShown) text += "Safe mode ON ";
  return text;
}

int ProgressItemNumber(const std::vector<TProgressItem>& items, std::size_t index, bool remainingPlies) {
  if (remainingPlies) return items[index].m_usPliesBefore;
  // The first item's depth in plies is rounded up to a move, and each pair of items adds one. A
  // first depth of 5 gives 3 for index 0, 4 for index 2 and 5 for index 4. The list must not be
  // empty, because its first item is read.
  return (items.front().m_usDepth + 1) / 2 + static_cast<int>(index / 2);
}

void DrawProgressPanel(QPainter& painter, const TRect& panel, const TChessProblem* problem) {
  TProgressPanel& state = ProgressPanel();
  std::lock_guard<TCriticalSection> guard(GuiLocks().m_ProgressPanel);
  // All three conditions are needed: a snapshot may belong to a problem other than the one shown,
  // and just after a reset the reporting problem is set while no snapshot exists yet.
  const bool busy = problem != nullptr && problem == state.m_pReportingProblem.load() && state.m_bHasSnapshot;
  if (IsStatusMessageMode() || !busy) {
    DrawStatusMessage(painter, panel);
    return;
  }
  // Neither the status message nor the old snapshot is painted for a problem stopped for all its
  // threads.
  if (IsStoppedForEveryThread(problem)) return;
  try {
    painter.setFont(SmallPaintFont());
    TRect inner = panel;
    inner.left += 5;
    inner.right -= 5;
    inner.top += 2;
    TRunLayout layout(painter, inner);
    if (!state.m_sFoundSoFar.empty()) layout.DrawWrapped(QString::fromUtf8((state.m_sFoundSoFar + "... ").c_str()));
    const bool safeShown = state.m_bShownSafeMode != 0 && g_Settings.QuickMode != 0;
    const QColor yellow = ColorFromRef(kYellow);
    const QRect header =
        layout.Draw(QString::fromUtf8(ProgressHeaderText(state.m_ucShownPass, state.m_ucShownRelaxCount,
                                                         state.m_uiShownHeuristics, safeShown)
                                          .c_str()),
                    0, 5, state.m_bHeaderHover ? &yellow : nullptr);
    // The box is stored relative to the panel's corner, so it does not depend on where the panel
    // stands in the window.
    if (!header.isEmpty())
      SetRectCoords(state.m_HeaderBox, header.left() - panel.left, header.top() - panel.top,
                    header.right() - panel.left, header.bottom() - panel.top);
    const auto registerBytes =
        static_cast<std::uint64_t>(static_cast<double>(state.m_uiShownRegisterEntries) * 96 * 1.36986301369863);
    const std::uint64_t globalBytes = TotalGlobalRegisterMemory();
    const std::string global = globalBytes != 0 ? " GR=" + FormatMemorySize(globalBytes) : std::string();
    layout.Draw(QString::fromUtf8(("TR=" + FormatMemorySize(registerBytes) + global + state.m_sShownThreads).c_str()),
                kGrey, 5);
    if (state.m_bHeaderHover)
      for (const THeuristicRun& run : state.m_vShownHeuristicRuns)
        layout.Draw(QString::fromUtf8(run.m_sName.c_str()), run.m_uColour, 5);
    // Every box starts empty, so items left out when the panel fills up keep no area from an
    // earlier paint.
    state.m_vItemBoxes.assign(state.m_vItems.size(), TRect{});
    bool hoveredDrawn = false;
    for (std::size_t i = 0; i < state.m_vItems.size() && !layout.Full(); ++i) {
      TProgressItem& item = state.m_vItems[i];
      QRect label;
      // Even items open a move and carry its number. The label is a run of its own, so a line
      // break can fall between it and the move text.
      if (i % 2 == 0) {
        const int number = ProgressItemNumber(state.m_vItems, i, WindowState().m_bShowRemainingMoves != 0);
        label = layout.Draw(QString::number(number) + ".", 0, 5);
      }
      const bool hovered = static_cast<int>(i) == state.m_shHoveredItem;
      QRect box = layout.Draw(QString::fromUtf8(item.m_sText.c_str()), 0, 5, hovered ? &yellow : nullptr);
      // An empty box means no room or no text; the item then keeps its empty hit area.
      if (box.isEmpty()) continue;
      hoveredDrawn = hoveredDrawn || hovered;
      // The item is hit from its label on when both share a line.
      if (!label.isEmpty() && label.top() == box.top()) box.setLeft(label.left());
      // QRect::right() is the last column inside the box, so one is added to make the stored right
      // edge exclusive: a box at 10 with width 20 has right() 29 and is stored up to 30.
      SetRectCoords(state.m_vItemBoxes[i], box.left() - panel.left, box.top() - panel.top, box.right() + 1 - panel.left,
                    box.bottom() - panel.top);
    }
    // The move box appears only if the hovered item itself was drawn, so no table is shown for an
    // item that fell off the panel.
    if (hoveredDrawn) DrawPlyMoveTable(painter, kTableX, kTableY, state.m_Table);
    if (problem->m_bDefenceAnalysis == 0) {
      char percent[32];
      std::snprintf(percent, sizeof percent, "%0.1f%%", static_cast<double>(state.m_fShownPercent));
      layout.Draw(QString::fromLatin1(percent), kGreen, 5);
      layout.Draw(QString::number(state.m_ullShownPositions), 0, 5);
    }
  } catch (...) {
    // A failed text build gives up the rest of the paint.
  }
  // This stands after the catch so that the painter gets its pen and font back even when building
  // a text failed halfway.
  painter.setPen(Qt::black);
  painter.setFont(DefaultPaintFont());
}

// Builds the text from the board stored for the hovered item, not from the item list, which a new
// report may have replaced since.
std::string HoveredItemProblemText(const TChessProblem* problem) {
  const TProgressPanel& panel = ProgressPanel();
  const int index = panel.m_shHoveredItem;
  if (problem == nullptr || problem->m_pStartBoard == nullptr || index < 0) return {};
  std::uint8_t squares[64];
  std::copy(panel.m_aHoveredItemBoard.begin(), panel.m_aHoveredItemBoard.end(), squares);
  // Item index i stands after i + 1 plies: with 7 root plies, index 2 leaves 7 - 3 = 4. The lower
  // bound of 0 matters because a negative value would turn into a huge count in the 16-bit cast
  // below.
  const int remaining = std::max(0, problem->m_pStartBoard->m_usRootPlies - (index + 1));
  return PositionAsProblemText(static_cast<std::uint16_t>(index + 1), static_cast<std::uint16_t>(remaining),
                               problem->m_wsDescription, squares);
}
