#pragma once
// The built-in dictionary of theme names in the interface languages. A
// problem's tags that are theme names are shown in the current language;
// any other tag stays exactly as written.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

// One row: the theme's name by language id (0 Polish, 1 English, 2 Ukrainian).
struct TThemeTag {
  std::array<std::string, 3> m_wsNames;
};

// The 51 rows in their fixed order, built during static initialisation; the
// Ukrainian names are empty until CompleteThemeTagTable.
extern std::vector<TThemeTag> g_ThemeTagTable;
// Per language id, the set of that column's names; empty until
// CompleteThemeTagTable. Only membership is asked of them.
extern std::array<std::set<std::string>, 3> g_ThemeTagNames;

// The static initialiser of g_ThemeTagTable: exactly the built-in rows.
std::vector<TThemeTag> BuildThemeTagTable();

// The start-up thread's first step, before it reads any collection: an empty
// Ukrainian name becomes a copy of the English one, then every row's names
// go into the three sets. Runs once; later calls change nothing.
void CompleteThemeTagTable();

// The name in language `to` of the first row whose name in language `from`
// equals the tag exactly (no case folding, no trimming); nothing when the
// tag is no name of that language's set. The empty name when the set knows
// the tag but no row matches (cannot happen with the built-in rows).
std::optional<std::string> TranslateThemeTag(const std::string& tag, int from, int to);
