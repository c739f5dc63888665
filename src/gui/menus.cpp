/*
 * Builds the main menu, the context menus and the keyboard shortcuts from static tables, then
 * keeps their texts, ticks and enabled states in step with the language and the settings.
 * LoadMenus creates g_Menus and must come before LoadAccelerators and AttachMainMenu, which do
 * nothing while it is null. Building stores actions by command id and nested popups by order of
 * appearance; retexting walks the same tables again and relies on both. A click or shortcut ends
 * in the window's OnCommand, while ApplyLanguage carries a language change through menus, loaded
 * problems and tooltip titles.
 */
#include "gui/menus.h"
#include "gui/command_ids.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "gui/collection_access.h"
#include "gui/inplace_edits.h"
#include "gui/main_window.h"
#include "gui/menu_bar_fit.h"
#include "gui/settings_file.h"
#include "gui/window_state.h"
#include "platform/language.h"

TMenus* g_Menus = nullptr;

// Built on the first call. Its pending mark starts at 1, so the first ApplyLanguage sets the texts
// even when the language is 0, the value stored from the start.
TAppliedLanguage& AppliedLanguage() {
  static TAppliedLanguage language;
  return language;
}

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text ? text : ""); }

// Any id other than 0 and 2 falls to English, which agrees with the item TickLanguageItems ticks.
const char* TextOf(const TMenuLine& line, std::int32_t language) {
  return language == 0 ? line.m_pPolish : language == 2 ? line.m_pUkrainian : line.m_pEnglish;
}

QAction* AddItem(TBuiltMenu& built, QMenu* menu, const TMenuLine& line, TMainWindow* window) {
  QAction* action = menu->addAction(Utf8(line.m_pPolish));
  const int id = line.m_nId;
  action->setData(id);
  // Ticks are set by the program alone (the refresh), never by the click.
  QObject::connect(action, &QAction::triggered, window, [window, id, action] {
    // Qt has already flipped a checkable action when triggered arrives, so flipping it again
    // restores the old tick before the command runs.
    if (action->isCheckable()) action->setChecked(!action->isChecked());
    window->OnCommand(id);
  });
  // emplace keeps the first action of a repeated id: a later one still sends its command, but
  // lookups by id, and so retexting and enabling, never reach it.
  built.m_mapActions.emplace(id, action);
  return action;
}

// Builds the lines into `menu`; nested popups become submenus.
void BuildLines(TBuiltMenu& built, QMenu* menu, const TMenuLine* lines, std::size_t count, TMainWindow* window) {
  // The bottom entry is the menu itself, and the last entry receives new items. Begin and end
  // lines must balance, since a surplus end would pop the root.
  std::vector<QMenu*> stack{menu};
  for (std::size_t i = 0; i < count; ++i) {
    const TMenuLine& line = lines[i];
    if (line.m_nId == MENU_BEGIN_POPUP) {
      QMenu* nested = stack.back()->addMenu(Utf8(line.m_pPolish));
      // The index is the order of the begin lines at every depth: A holding B, followed by C,
      // gives 0, 1 and 2. Retext counts the same way.
      built.m_vNestedPopups.push_back(nested);
      stack.push_back(nested);
    } else if (line.m_nId == MENU_END_POPUP) {
      stack.pop_back();
    } else if (line.m_nId == 0) {
      stack.back()->addSeparator();
    } else {
      AddItem(built, stack.back(), line, window);
    }
  }
}

TBuiltMenu BuildPopup(const TMenuLine* lines, std::size_t count, TMainWindow* window) {
  TBuiltMenu built;
  built.m_pMenu = new QMenu(window);
  BuildLines(built, built.m_pMenu, lines, count, window);
  return built;
}

// Re-texts the items of `lines` by command; nested popups by position.
void Retext(TBuiltMenu& built, const TMenuLine* lines, std::size_t count, std::int32_t language) {
  // `lines` must be the table the menu was built from, or a leading part of it, or the popup count
  // would drift from the stored order.
  std::size_t nested = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const TMenuLine& line = lines[i];
    if (line.m_nId == MENU_BEGIN_POPUP) {
      if (nested < built.m_vNestedPopups.size()) built.m_vNestedPopups[nested]->setTitle(Utf8(TextOf(line, language)));
      ++nested;
    } else if (line.m_nId > 0) {
      auto it = built.m_mapActions.find(line.m_nId);
      if (it != built.m_mapActions.end()) it->second->setText(Utf8(TextOf(line, language)));
    }
  }
}

// The tick goes to the language the texts are in: every id other than
// Polish and Ukrainian speaks English (a hand-edited settings file may hold
// any number).
void TickLanguageItems() {
  const std::int32_t language = g_LanguageId.load();
  CheckMainMenuItem(CMD_LANGUAGE_POLISH, language == LANGUAGE_POLISH);
  CheckMainMenuItem(CMD_LANGUAGE_ENGLISH, language != LANGUAGE_POLISH && language != LANGUAGE_UKRAINIAN);
  CheckMainMenuItem(CMD_LANGUAGE_UKRAINIAN, language == LANGUAGE_UKRAINIAN);
}

void SetEnabled(TBuiltMenu& built, int id, bool enabled) {
  auto it = built.m_mapActions.find(id);
  if (it != built.m_mapActions.end()) it->second->setEnabled(enabled);
}

}  // namespace

std::string TooltipTextAt(int x, int y) {
  // Where rectangles overlap, the tooltip with the lowest index wins.
  const auto& tips = WindowState().m_aControlTooltips;
  for (std::size_t i = 0; i < tips.size(); ++i) {
    const TTooltipState& tip = tips[i];
    // The null test has to precede the dereference on the next line. A tooltip without text is
    // passed over, so a later one can still answer for the same point.
    if (!tip.m_bCreated || tip.m_sText.empty() || !tip.m_pRect) continue;
    if (!RectContainsPoint(*tip.m_pRect, x, y)) continue;
    if (tip.m_sTitle.empty()) return tip.m_sText;
    // The title says in the user's language what the Polish text says; only
    // the list of tags is in every language already.
    return i == TT_TAG ? tip.m_sTitle + "\n" + tip.m_sText : tip.m_sTitle;
  }
  return {};
}

// May be called again: the old menus go first. The new set starts without shortcuts and
// unattached, so LoadAccelerators and AttachMainMenu have to follow each time.
void LoadMenus(TMainWindow* window) {
  UnloadMenus();
  g_Menus = new TMenus;
  for (const TMenuPopup& popup : g_MainMenuLayout) {
    TBuiltMenu built;
    built.m_pMenu = new QMenu(Utf8(popup.m_pPolish), window);
    BuildLines(built, built.m_pMenu, popup.m_pLines, popup.m_nLines, window);
    // Pushed in layout order, so index i here is entry i of g_MainMenuLayout; ApplyLanguage and
    // the popup getters depend on that.
    g_Menus->m_vMainPopups.push_back(std::move(built));
  }
  // The language items and the problem types carry ticks.
  for (int id : {CMD_LANGUAGE_POLISH, CMD_LANGUAGE_ENGLISH, CMD_LANGUAGE_UKRAINIAN, CMD_DIRECT_MATE, CMD_SELFMATE,
                 CMD_HELPMATE, CMD_PRIORITY_HIGH, CMD_PRIORITY_ABOVE_NORMAL, CMD_PRIORITY_NORMAL,
                 CMD_PRIORITY_BELOW_NORMAL, CMD_PRIORITY_LOW, CMD_AFFINITY_FIRST})
    if (QAction* action = MainMenuItem(id)) action->setCheckable(true);
  // The menu bar is shown before the window's first refresh.
  TickLanguageItems();
  g_Menus->m_Tray = BuildPopup(g_TrayMenuLines, g_TrayMenuLineCount, window);
  g_Menus->m_AnalysisPanel = BuildPopup(g_AnalysisPanelMenuLines, g_AnalysisPanelMenuLineCount, window);
  g_Menus->m_Variant = BuildPopup(g_VariantMenuLines, g_VariantMenuLineCount, window);
  g_Menus->m_Comment = BuildPopup(g_CommentMenuLines, g_CommentMenuLineCount, window);
  g_Menus->m_Link = BuildPopup(g_LinkMenuLines, g_LinkMenuLineCount, window);
  g_Menus->m_pVariantList = new QMenu(window);
}

void LoadAccelerators(TMainWindow* window) {
  if (!g_Menus) return;
  // Old actions are deleted first because Qt treats two enabled actions with the same shortcut as
  // ambiguous and triggers neither. Deleting an action also takes it off the window.
  for (QAction* action : g_Menus->m_vAccelerators) delete action;
  g_Menus->m_vAccelerators.clear();
  for (std::size_t i = 0; i < g_AcceleratorCount; ++i) {
    const TAccelerator& accelerator = g_AcceleratorTable[i];
    auto* action = new QAction(window);
    action->setShortcut(QKeySequence(QString::fromLatin1(accelerator.m_pKeys)));
    action->setShortcutContext(Qt::WindowShortcut);
    const int id = accelerator.m_nCommand;
    action->setData(id);
    QObject::connect(action, &QAction::triggered, window, [window, id] {
      // Tested at each key press, not at load time, because edit boxes open and close later.
      if (AcceleratorsActive()) window->OnCommand(id);
    });
    // These actions sit in no menu, so the shortcut works only because the window itself carries
    // the action.
    window->addAction(action);
    g_Menus->m_vAccelerators.push_back(action);
  }
  // Ctrl and the plus key: the same key as Ctrl+= on most layouts, and
  // Ctrl++ where the layout gives '+' directly.
  auto* plus = new QAction(window);
  plus->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus));
  plus->setShortcutContext(Qt::WindowShortcut);
  plus->setData(CMD_HISTORY_FORWARD);
  QObject::connect(plus, &QAction::triggered, window, [window] {
    if (AcceleratorsActive()) window->OnCommand(CMD_HISTORY_FORWARD);
  });
  window->addAction(plus);
  // Kept with the table's actions so that reloading and UnloadMenus delete it too; the list is one
  // longer than the table.
  g_Menus->m_vAccelerators.push_back(plus);
}

void AttachMainMenu(TMainWindow* window) {
  if (!g_Menus) return;
  QMenuBar* bar = window->menuBar();
  // Clearing removes the entries but not the QMenus behind them, so attaching twice does not
  // double the bar.
  bar->clear();
  for (TBuiltMenu& built : g_Menus->m_vMainPopups) bar->addMenu(built.m_pMenu);
  // Tells ApplyLanguage that new titles change a visible bar, which then needs fitting again.
  g_Menus->m_bMainMenuAttached = true;
  KeepMenuBarFitted(bar);
  FitMenuBar(bar);
}

// The menus and shortcut actions are Qt children of the window, so this must run while the window
// still exists; afterwards the stored pointers would dangle.
void UnloadMenus() {
  if (!g_Menus) return;
  if (g_MainWindow) {
    g_MainWindow->menuBar()->clear();
    for (QAction* action : g_Menus->m_vAccelerators) g_MainWindow->removeAction(action);
  }
  for (QAction* action : g_Menus->m_vAccelerators) delete action;
  for (TBuiltMenu& built : g_Menus->m_vMainPopups) delete built.m_pMenu;
  // Deleting a top menu also deletes its items and submenus, which are its Qt children, so the
  // maps and popup lists need no walk of their own.
  delete g_Menus->m_Tray.m_pMenu;
  delete g_Menus->m_AnalysisPanel.m_pMenu;
  delete g_Menus->m_Variant.m_pMenu;
  delete g_Menus->m_Comment.m_pMenu;
  delete g_Menus->m_Link.m_pMenu;
  delete g_Menus->m_pVariantList;
  delete g_Menus;
  g_Menus = nullptr;
}

// Searches the main popups in order and leaves the context menus out, even where they hold the
// same command.
QAction* MainMenuItem(int id) {
  if (!g_Menus) return nullptr;
  for (TBuiltMenu& built : g_Menus->m_vMainPopups) {
    auto it = built.m_mapActions.find(id);
    if (it != built.m_mapActions.end()) return it->second;
  }
  return nullptr;
}

QMenu* MainSubmenu(int position) {
  if (!g_Menus || position < 0 || position >= static_cast<int>(g_Menus->m_vMainPopups.size())) return nullptr;
  return g_Menus->m_vMainPopups[position].m_pMenu;
}

// Tied to the layout: the first nested popup of the third main popup. Reordering the layout table
// means changing the index here.
QMenu* ProblemTypePopup() {
  if (!g_Menus || g_Menus->m_vMainPopups.size() < 3 || g_Menus->m_vMainPopups[2].m_vNestedPopups.empty())
    return nullptr;
  return g_Menus->m_vMainPopups[2].m_vNestedPopups[0];
}

// Tied to the layout in the same way: the first nested popup of the seventh main popup.
QMenu* AffinityPopup() {
  if (!g_Menus || g_Menus->m_vMainPopups.size() < 7 || g_Menus->m_vMainPopups[6].m_vNestedPopups.empty())
    return nullptr;
  return g_Menus->m_vMainPopups[6].m_vNestedPopups[0];
}

void EnableMainMenuItem(int id, bool enabled) {
  if (QAction* action = MainMenuItem(id)) action->setEnabled(enabled);
}

void CheckMainMenuItem(int id, bool checked) {
  if (QAction* action = MainMenuItem(id)) {
    // Lets a command outside the list in LoadMenus carry a tick as well.
    action->setCheckable(true);
    action->setChecked(checked);
  }
}

bool IsMainMenuItemChecked(int id) {
  const QAction* action = MainMenuItem(id);
  return action && action->isChecked();
}

// On a first call with language 0 only the pending mark lets it through: texts are set but no
// setting is written. A later change from 0 to 2 writes "2", relocalises the problems and retexts
// everything. Menus rebuilt under an unchanged language need m_bPending set again to get their
// texts.
void ApplyLanguage() {
  if (!g_Menus) return;
  const std::int32_t language = g_LanguageId.load();
  // Step 1: the language ticks, on every call.
  TickLanguageItems();
  // Step 2: nothing to do when the language is applied already.
  if (language == AppliedLanguage().m_nLanguage && !AppliedLanguage().m_bPending) return;
  // Step 3: the pending change is being applied.
  AppliedLanguage().m_bPending = 0;
  // Step 4: store a new language and relocalise the loaded problems.
  if (language != AppliedLanguage().m_nLanguage) {
    AppliedLanguage().m_nLanguage = language;
    WriteSetting("LanguageId", std::to_string(language));
    RelocaliseLoadedProblems(language);
  }
  // Step 5: the popups and the items of positions 0 to 7.
  for (std::size_t i = 0; i < 8 && i < g_Menus->m_vMainPopups.size(); ++i) {
    // A ninth popup, if the layout has one, keeps the texts it was built with.
    const TMenuPopup& popup = g_MainMenuLayout[i];
    TBuiltMenu& built = g_Menus->m_vMainPopups[i];
    built.m_pMenu->setTitle(Utf8(language == 0   ? popup.m_pPolish
                                 : language == 2 ? popup.m_pUkrainian
                                                 : popup.m_pEnglish));
    Retext(built, popup.m_pLines, popup.m_nLines, language);
  }
  if (g_Menus->m_bMainMenuAttached && g_MainWindow) FitMenuBar(g_MainWindow->menuBar());
  // Steps 6 and 7: retext the context menus.
  Retext(g_Menus->m_Tray, g_TrayMenuLines, g_TrayMenuLineCount, language);
  // Covers just the first three lines; the call below retexts the whole table and sets the enabled
  // states.
  Retext(g_Menus->m_AnalysisPanel, g_AnalysisPanelMenuLines, 3, language);
  EnableManualControlItems();
  Retext(g_Menus->m_Variant, g_VariantMenuLines, g_VariantMenuLineCount, language);
  Retext(g_Menus->m_Comment, g_CommentMenuLines, g_CommentMenuLineCount, language);
  Retext(g_Menus->m_Link, g_LinkMenuLines, g_LinkMenuLineCount, language);
  // Step 8: tooltip titles: English for 1, Ukrainian for 2, none otherwise.
  for (int i = 0; i < CONTROL_TOOLTIP_COUNT; ++i) {
    TTooltipState& tip = WindowState().m_aControlTooltips[i];
    if (!tip.m_bCreated) continue;
    // Without a title, TooltipTextAt falls back to the tooltip's own text.
    tip.m_sTitle = language == 1 ? g_TooltipTitles[i].m_pEnglish : language == 2 ? g_TooltipTitles[i].m_pUkrainian : "";
  }
}

void EnableManualControlItems() {
  if (!g_Menus) return;
  const std::int32_t language = g_LanguageId.load();
  Retext(g_Menus->m_AnalysisPanel, g_AnalysisPanelMenuLines, g_AnalysisPanelMenuLineCount, language);
  // This text comes from its own line, not from the main layout, so in ApplyLanguage it has to be
  // set after the main popups are retexted.
  if (QAction* skip = MainMenuItem(CMD_SKIP_ANALYSED_MOVE)) skip->setText(Utf8(TextOf(g_SkipAnalysisLine, language)));
  const bool enabled = g_Settings.EnableManualEngineControl != 0;
  for (int id :
       {CMD_ANALYSE_MOVE_LAST, CMD_SWAP_WITH_NEXT_MOVE, CMD_SKIP_TO_NEXT_MOVE, CMD_SKIP_FIVE_MOVES, CMD_SKIP_TO})
    SetEnabled(g_Menus->m_AnalysisPanel, id, enabled);
  EnableMainMenuItem(CMD_SKIP_ANALYSED_MOVE, enabled);
}

// The three combos count as open while their pointers are set, so closing one must leave its
// pointer null or the shortcuts stay off.
bool AcceleratorsActive() {
  return !WindowState().m_bDescriptionEditOpen && !WindowState().m_bCommentEditOpen && !WindowState().m_pTagCombo &&
         !WindowState().m_pVariantCombo && !WindowState().m_pProblemListCombo;
}
