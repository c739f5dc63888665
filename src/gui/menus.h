#pragma once
// The menus of the main window and its popup menus, the accelerator table,
// the control tooltips and the language switch that re-texts them all.
// Every item is a QAction carrying its command id; triggering it calls the
// main window's OnCommand. GUI thread only.

#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gui/gui_state.h"
#include "gui/menu_texts.h"

class QAction;
class QMenu;
class QMenuBar;
class TMainWindow;

// A menu built from a layout: its QMenu, the actions by command, and the
// nested popups in order of appearance.
struct TBuiltMenu {
  QMenu* m_pMenu = nullptr;
  std::map<int, QAction*> m_mapActions;
  std::vector<QMenu*> m_vNestedPopups;
};

struct TMenus {
  std::vector<TBuiltMenu> m_vMainPopups;  // positions 0..8 of menu 100
  TBuiltMenu m_Tray;                      // 105
  TBuiltMenu m_AnalysisPanel;             // 110
  TBuiltMenu m_Variant;                   // 115
  TBuiltMenu m_Comment;                   // 117
  TBuiltMenu m_Link;                      // 118
  QMenu* m_pVariantList = nullptr;        // 119, filled on demand
  std::vector<QAction*> m_vAccelerators;  // table 600
  bool m_bMainMenuAttached = false;
};

// Null until the start-up builds them.
extern TMenus* g_Menus;

// The language whose texts were applied last, and the pending first
// application.
struct TAppliedLanguage {
  std::int32_t m_nLanguage = 0;
  std::uint8_t m_bPending = 1;
};

TAppliedLanguage& AppliedLanguage();

// The tooltips of the window's controls, in the order of their titles.
enum TControlTooltip : int {
  TT_PLIES_ARROW = 0,
  TT_UNDO,
  TT_REDO,
  TT_SAVE,
  TT_SETUP,
  TT_THREADS,
  TT_DESCRIPTION,
  TT_ROTATE,
  TT_TAG,
  TT_PROGRESS_SIZE,
  TT_PROBLEM_NUMBER,
  TT_REGISTER,
  TT_START,
  TT_PREVIOUS,
  TT_NEXT,
  TT_THREAD_PEEK,
  TT_REMAINING_MOVES,
  TT_MAIN_VARIANT,
  TT_OPTIONS,
};

struct TTooltipState {
  bool m_bCreated = false;
  std::string m_sText;   // the tooltip's own text (Polish in every language)
  std::string m_sTitle;  // the translated title line; empty for none
  const TRect* m_pRect = nullptr;
};

// The text shown for a point of the client area: the title (when any), a
// line break and the text of the first created tooltip whose rectangle holds
// the point and whose text is not empty; empty when none.
std::string TooltipTextAt(int x, int y);

// Builds menus 100, 105, 110, 115, 117, 118, 119 with their resource
// (Polish) texts, connected to the window's OnCommand.
void LoadMenus(TMainWindow* window);
// Builds the accelerator table as window-wide shortcuts.
void LoadAccelerators(TMainWindow* window);
// Puts the main menu into the window's menu bar.
void AttachMainMenu(TMainWindow* window);
// Removes every menu (the window is going away, or a test starts afresh).
void UnloadMenus();

// A main-menu item by command (null when absent).
QAction* MainMenuItem(int id);
// The popup of position i of the main menu, and its nested popups.
QMenu* MainSubmenu(int position);
QMenu* ProblemTypePopup();
QMenu* AffinityPopup();

// Enables or greys / ticks a main-menu item by command (nothing when absent).
void EnableMainMenuItem(int id, bool enabled);
void CheckMainMenuItem(int id, bool checked);
bool IsMainMenuItemChecked(int id);

// Sets the texts of the current language (called by RefreshControls).
void ApplyLanguage();
// Re-texts the manual engine-control items and enables them by the setting.
void EnableManualControlItems();

// Whether accelerators are taken now (no in-place edit box is open).
bool AcceleratorsActive();
