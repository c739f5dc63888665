/*
 * Opens the two popup menus of the list of moves and carries out what is picked in them. A click
 * on a marker collects its variants, fills the menu and, beside it, two parallel lists of names
 * and move labels. The picked item comes back as a command id, whose distance from the first id is
 * the index into those lists. The comment menu instead remembers its move in a variable that the
 * edit command reads later.
 */
#include "gui/variant_menus.h"
#include "gui/command_ids.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>

#include "gui/board_moves.h"
#include "gui/busy_state.h"
#include "gui/collection_access.h"
#include "gui/gui_state.h"
#include "gui/inplace_boxes.h"
#include "gui/main_window.h"
#include "gui/menus.h"
#include "gui/moves_panel.h"
#include "gui/status_text.h"
#include "gui/variants.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "problem/chess_problem.h"

TVariantMenuItems& VariantMenuItems() {
  static TVariantMenuItems items;
  return items;
}

namespace {

// The move the comment menu was opened for.
std::optional<TCommentTarget> g_CommentMenuTarget;

// The id is taken from the length of the name list, so the item's name must be pushed before this
// is called. The action carries nothing but the id; name and move are looked up when it is picked.
void AddVariantItem(QMenu* menu, const QString& text) {
  QAction* action = menu->addAction(text);
  const int id = CMD_VARIANT_ITEM_FIRST + static_cast<int>(VariantMenuItems().m_vNames.size()) - 1;
  action->setData(id);
  QObject::connect(action, &QAction::triggered, [id] {
    if (g_MainWindow) g_MainWindow->OnCommand(id);
  });
}

// The marker under the point and the variants passing through its move.
bool MarkerAt(int x, int y, TRect& marker, std::map<std::string, std::vector<TVariantMove>>& variants) {
  // The marker maps are read under the status lock and the variants copied out, so the menu is
  // built after the lock is released.
  std::lock_guard<TCriticalSection> guard(GuiLocks().m_Status);
  if (!FindHintCellAt(MovesPanel(), x, y, marker)) return false;
  const auto found = MovesPanel().m_mapHintCellVariants.find(marker);
  if (found != MovesPanel().m_mapHintCellVariants.end()) variants = found->second;
  // The marker of the next move: the variants that offer the next moves.
  const auto branches = MovesPanel().m_mapHintCellBranches.find(marker);
  const TChessProblem* problem = CurrentProblemOrNull();
  if (variants.empty() && problem && branches != MovesPanel().m_mapHintCellBranches.end())
    for (const THintBranch& branch : branches->second)
      for (const std::string& name : branch.m_vNames)
        if (const auto variant = problem->m_mapVariants.find(name); variant != problem->m_mapVariants.end())
          variants[name] = variant->second.m_vMoves;
  return true;
}

}  // namespace

// Two cells make a row, and the rows scrolled past count too: row 1, column 1 with first row 3
// gives (1 + 3) * 2 + 1 = 9, Black's fifth move.
int MoveCellIndex(int row, int column) { return (row + MovesPanel().m_usFirstRow) * 2 + column; }

int MoveCellIndexAt(int x, int y) {
  // At least 1, so that a row height of zero does not divide.
  const int height = std::max<int>(MovesPanel().m_usRowHeight, 1);
  return MoveCellIndex((y - 130) / height, (x - 440) / 80);
}

std::string VariantMoveLabel(int index, const std::vector<TVariantMove>& moves) {
  // Index 4 gives "3. " and index 5 "3..."; past the end of the moves the label stays at that
  // number.
  std::string label = std::to_string(index / 2 + 1) + (index % 2 ? "..." : ". ");
  if (index >= 0 && static_cast<std::size_t>(index) < moves.size())
    label += moves[static_cast<std::size_t>(index)].m_sText;
  return label;
}

// The upper part has one item per variant, which shows it whole. Below the separator the same
// variants come grouped by their move at the index, and those items stop after that move. Ids and
// both lists must advance together.
void FillVariantListMenu(int index, const std::map<std::string, std::vector<TVariantMove>>& variants) {
  QMenu* menu = g_Menus ? g_Menus->m_pVariantList : nullptr;
  if (!menu) return;
  menu->clear();
  VariantMenuItems().m_vNames.clear();
  VariantMenuItems().m_vMoves.clear();
  const std::string word = PickLanguageText("Wariant ", "Variant ", "Варіант ");
  const std::string etc = PickLanguageText(" itd.", " e.t.c.", " і т.д.");
  // Per label, the names that play that move, in order.
  std::map<std::string, std::vector<std::string>> labels;
  int next = CMD_VARIANT_ITEM_FIRST;
  for (const auto& [name, moves] : variants) {
    if (next > CMD_VARIANT_ITEM_LAST) break;
    const std::string label = VariantMoveLabel(index, moves);
    VariantMenuItems().m_vNames.push_back(name);
    VariantMenuItems().m_vMoves.emplace_back();
    AddVariantItem(menu, QString::fromStdString(word + name + " (" + label + etc + ")"));
    ++next;
    labels[label].push_back(name);
  }
  // The loop below checks the ids again, since a label takes one id for every name that plays it.
  if (labels.empty() || next + static_cast<int>(labels.size()) > CMD_VARIANT_ITEM_LAST) return;
  menu->addSeparator();
  // The separator takes a place in both lists and an id of its own, which keeps the items after it
  // in step.
  VariantMenuItems().m_vNames.emplace_back();
  VariantMenuItems().m_vMoves.emplace_back();
  ++next;
  // The labels ordered by the names that play them.
  std::multimap<std::string, std::string> byNames;
  // A label played by A and C is filed under "A, C" and so comes before one played by B.
  for (const auto& [label, names] : labels) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    byNames.emplace(joined, label);
  }
  for (const auto& [joined, label] : byNames)
    for (const std::string& name : labels[label]) {
      if (next > CMD_VARIANT_ITEM_LAST) return;
      VariantMenuItems().m_vNames.push_back(name);
      VariantMenuItems().m_vMoves.push_back(label);
      AddVariantItem(menu, QString::fromStdString(label + " (" + name + ")"));
      ++next;
    }
}

bool OpenVariantListMenuAt(int x, int y) {
  TRect marker;
  std::map<std::string, std::vector<TVariantMove>> variants;
  if (!MarkerAt(x, y, marker, variants)) return false;
  // The marker stands left of its move's cell.
  FillVariantListMenu(MoveCellIndexAt(marker.right + 1, marker.top), variants);
  // A marker without variants opens no menu, yet the click counts as handled.
  if (g_Menus && !VariantMenuItems().m_vNames.empty()) g_Menus->m_pVariantList->popup(QCursor::pos());
  return true;
}

void OnVariantListItem(int id) {
  const std::size_t i = static_cast<std::size_t>(id - CMD_VARIANT_ITEM_FIRST);
  // Turns away ids outside the menu as last filled, and the empty name of the separator.
  if (id < CMD_VARIANT_ITEM_FIRST || i >= VariantMenuItems().m_vNames.size() || VariantMenuItems().m_vNames[i].empty())
    return;
  try {
    TChessProblem* problem = CurrentProblemOrNull();
    // A busy problem's boards are its solve's: the menu's variants wait.
    if (!problem || IsCurrentProblemBusy()) return;
    const std::string name = VariantMenuItems().m_vNames[i];
    const std::string label = i < VariantMenuItems().m_vMoves.size() ? VariantMenuItems().m_vMoves[i] : std::string();
    // The lists hold names and not variants, so one deleted since the menu was filled is simply
    // not found.
    const auto found = problem->m_mapVariants.find(name);
    if (found == problem->m_mapVariants.end()) return;
    const TVariant variant = found->second;
    ShowVariant(variant, false, false, true);
    if (!label.empty()) {
      // Reads the number at the front of the label: "3...Kf8" gives 3.
      const int number = std::atoi(label.c_str());
      const bool black = label.find("...") != std::string::npos;
      // Back to the position right after the chosen move.
      for (;;) {
        const TChessboard* board = g_ShownBoard;
        if (!board || board == problem->m_pStartBoard) break;
        // With 10 plies at the root, "3. Qh5" stops at 10 - 6 + 1 = 5 plies left, after five
        // half-moves, and "3...Kf8" one ply further on, at 4.
        if (board->m_usPliesLeft >= board->m_usRootPlies - 2 * number + 1 - (black ? 1 : 0)) break;
        UndoMove(false, false);
        // An undo that left the board unchanged would otherwise repeat forever.
        if (g_ShownBoard == board) break;
      }
    }
    SetComposedStatusText([name] { return name; });
  } catch (...) {
    // The board stays where the failure left it.
  }
}

bool OpenCommentMenuAt(int x, int y) {
  const TChessProblem* problem = CurrentProblemOrNull();
  const TMovesPanel& panel = MovesPanel();
  const int height = std::max<int>(panel.m_usRowHeight, 1);
  if (!problem || IsCurrentProblemBusy() || panel.m_ucDetailsTab != 0) return false;
  if (x < 440 || x > 600 || y < 130 || y > 130 + 21 * height) return false;
  const int row = (y - 130) / height;
  // The right edge, x = 600, is still accepted and would give column 2.
  const int column = std::min((x - 440) / 80, 1);
  // Rows before the last are full. With last row 4 and last column 0, White's cell of row 4 is
  // filled and Black's is not.
  const bool filled = row < panel.m_usLastRow || (row == panel.m_usLastRow && column <= panel.m_usLastColumn);
  if (!filled) return false;
  // Assigned even when there is no target, so a move remembered from an earlier click cannot be
  // edited by mistake.
  g_CommentMenuTarget = CommentTargetAt(MoveCellIndex(row, column));
  if (g_CommentMenuTarget && g_Menus) g_Menus->m_Comment.m_pMenu->popup(QCursor::pos());
  return true;
}

void EditCommentOfMenuMove() {
  if (g_CommentMenuTarget) OpenMoveCommentEditor(*g_CommentMenuTarget);
}

std::string VariantHintText(const std::string& name) {
  return PickLanguageText("Wariant: ", "Variant: ", "Варіант: ") + name;
}
