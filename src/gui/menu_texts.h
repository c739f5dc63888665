#pragma once
// The texts of the menus in Polish, English and Ukrainian, and the layout of
// the menus: data only. menus.cpp builds the menus from it and re-texts them
// when the language changes.

#include <cstddef>

// One line of a menu layout. id > 0: an item with its command; 0: a
// separator; MENU_BEGIN_POPUP: a nested popup with the texts as its title,
// running to the matching MENU_END_POPUP.
struct TMenuLine {
  int m_nId;
  const char* m_pPolish;
  const char* m_pEnglish;
  const char* m_pUkrainian;
};

inline constexpr int MENU_BEGIN_POPUP = -1;
inline constexpr int MENU_END_POPUP = -2;

struct TMenuPopup {
  const char* m_pPolish;
  const char* m_pEnglish;
  const char* m_pUkrainian;
  const TMenuLine* m_pLines;
  std::size_t m_nLines;
  bool m_bFixedText;  // the language popup keeps its texts in every language
};

// Menu 100: the nine popups of the menu bar, in order.
extern const TMenuPopup g_MainMenuLayout[9];

// The popup menus: each is the items of its submenu 0.
extern const TMenuLine g_TrayMenuLines[];  // 105
extern const std::size_t g_TrayMenuLineCount;
extern const TMenuLine g_AnalysisPanelMenuLines[];  // 110
extern const std::size_t g_AnalysisPanelMenuLineCount;
extern const TMenuLine g_VariantMenuLines[];  // 115
extern const std::size_t g_VariantMenuLineCount;
extern const TMenuLine g_CommentMenuLines[];  // 117
extern const std::size_t g_CommentMenuLineCount;
extern const TMenuLine g_LinkMenuLines[];  // 118
extern const std::size_t g_LinkMenuLineCount;

// Item 149 of the main menu as menu 110's items speak it.
extern const TMenuLine g_SkipAnalysisLine;

// Accelerator table 600: keys (Qt key sequence text) and command.
struct TAccelerator {
  const char* m_pKeys;
  int m_nCommand;
};
extern const TAccelerator g_AcceleratorTable[];
extern const std::size_t g_AcceleratorCount;

// The titles of the 19 control tooltips (English, Ukrainian), in order.
struct TTooltipTitle {
  const char* m_pEnglish;
  const char* m_pUkrainian;
};
inline constexpr int CONTROL_TOOLTIP_COUNT = 19;
extern const TTooltipTitle g_TooltipTitles[CONTROL_TOOLTIP_COUNT];
