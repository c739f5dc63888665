/*
 * Holds a fixed table of theme names and translates a tag by finding its row in one language
 * column and reading another column of that row. The table is filled during static initialisation,
 * while the name sets stay empty until CompleteThemeTagTable has run. Translation asks the sets
 * first and searches the table only for a name they know. Both are globals without a lock, so the
 * completing step has to be finished before other threads read them.
 */
#include "problem/theme_tags.h"

#include <atomic>
#include <cstddef>
#include <utility>

namespace {

// Plain pointers to literals let the rows be constexpr, so they are ready before the dynamic
// initialiser of g_ThemeTagTable copies them. There is no Ukrainian column.
struct TBuiltInThemeTag {
  const char* m_szPolish;
  const char* m_szEnglish;
};

// Row order matters: a translation takes the first row that matches, so
// "stalemate avoidance" goes back to Polish as "unikanie pata".
constexpr TBuiltInThemeTag BUILT_IN_THEME_TAGS[] = {
    {"roszada", "castling"},
    {"długa roszada", "castling long"},
    {"krótka roszada", "castling short"},
    {"klatka", "skittles setup"},
    {"wąż morski", "sea snake"},
    {"unikanie pata", "stalemate avoidance"},
    {"zagrożenie patem", "stalemate avoidance"},
    {"wahadło", "pendulum"},
    {"promocja na gońca", "underpromotion to Bishop"},
    {"promocja na skoczka", "underpromotion to Knight"},
    {"promocja na wieżę", "underpromotion to Rook"},
    {"wielokrotna promocja na gońca", "underpromotion to Bishop (multiple)"},
    {"wielokrotna promocja na skoczka", "underpromotion to Knight (multiple)"},
    {"wielokrotna promocja na skoczka w obronie", "underpromotion to Black Knight (multiple)"},
    {"wielokrotna promocja na wieżę", "underpromotion to Rook (multiple)"},
    {"wielokrotna promocja na wieżę w obronie", "underpromotion to Black Rook (multiple)"},
    {"wielokrotna promocja na hetmana", "promotion to Queen (multiple)"},
    {"wielokrotna promocja na hetmana w obronie", "promotion to Black Queen (multiple)"},
    {"podwójny szach", "double check"},
    {"poświęcenie dużej ilości materiału", "considerable sacrifice"},
    {"symetryczna pozycja", "symmetrical position"},
    {"mat idealny", "ideal mate"},
    {"mat wzorowy", "model mate"},
    {"wściekła wieża", "Siegfried (Rook)"},
    {"wściekła dama", "Siegfried (Queen)"},
    {"wściekły goniec", "Siegfried (Bishop)"},
    {"mat Beniowskiego", "smothered mate"},
    {"obustronny zugzwang", "dual zugzwang"},
    {"mat pionkiem", "pawn mate"},
    {"cyfry/litery", "scaccografia/letters/digits"},
    {"nieprawidłowa pozycja", "illegal position"},
    {"wędrówka hetmana", "staircase"},
    {"przesłona Plachuty", "Plachutta"},
    {"przesłona (Plachuty/Nowotnego etc.)", "Plachutta/Novotny"},
    {"przesłona+kontrprzesłona", "Plachutta/Novotny blocking + counterblocking"},
    {"kontrprzesłona", "counterblocking (Plachutta/Novotny)"},
    {"ruchy jednym pionkiem", "one pawn's moves"},
    {"figury z promocji na szachownicy", "promoted material on board"},
    {"bicie w przelocie", "en passant"},
    {"marsz pionka", "the pawn's march"},
    {"przeryw", "pawn break"},
    {"nieoczekiwana zmiana miejsc", "change of places"},
    {"totalna bierność :)", "total passivity"},
    {"Feniks", "Phoenix"},
    {"ulubione", "favourites"},
    {"wędrówka po diagonali", "moves on diagonal"},
    {"zamurowanie", "bricking up"},
    {"zamurowanie figury", "bricking up a figure"},
    {"wędrówka króla", "King's walk"},
    {"odciągnięcie", "pulling away"},
    {"zderoszowanie", "decastling"},
};

// Set by the first call to CompleteThemeTagTable and not reset here, so rows added to the table
// later do not reach the sets through another call.
std::atomic<bool> g_bThemeTagTableComplete{false};

}  // namespace

std::vector<TThemeTag> BuildThemeTagTable() {
  std::vector<TThemeTag> table;
  table.reserve(std::size(BUILT_IN_THEME_TAGS));
  for (const TBuiltInThemeTag& row : BUILT_IN_THEME_TAGS)
    table.push_back(TThemeTag{{row.m_szPolish, row.m_szEnglish, std::string()}});
  return table;
}

// Initialised dynamically, so a static initialiser in another source file cannot count on finding
// the rows here.
std::vector<TThemeTag> g_ThemeTagTable = BuildThemeTagTable();
std::array<std::set<std::string>, 3> g_ThemeTagNames;

void CompleteThemeTagTable() {
  // The exchange returns the old value and sets the flag in one step, so just one caller goes on
  // even if two calls overlap.
  if (g_bThemeTagTableComplete.exchange(true)) return;
  for (TThemeTag& row : g_ThemeTagTable) {
    // Has to come before the inserts, or the empty string would become a known Ukrainian name. The
    // row "roszada", "castling" gets "castling" as its third name.
    if (row.m_wsNames[2].empty()) row.m_wsNames[2] = row.m_wsNames[1];
    for (std::size_t language = 0; language < row.m_wsNames.size(); ++language)
      g_ThemeTagNames[language].insert(row.m_wsNames[language]);
  }
}

// "roszada" from 0 to 1 gives "castling". Equal languages give the tag back if it is known.
std::optional<std::string> TranslateThemeTag(const std::string& tag, int from, int to) {
  if (from < 0 || from > 2 || to < 0 || to > 2) return std::nullopt;
  // Also the way out for every tag before the sets are filled, so a tag is then treated as no
  // theme name at all.
  if (!g_ThemeTagNames[from].contains(tag)) return std::nullopt;
  for (const TThemeTag& row : g_ThemeTagTable)
    if (row.m_wsNames[from] == tag) return row.m_wsNames[to];
  // Reached only when the set and the table disagree, as after a row was changed once the sets had
  // been filled.
  return std::string();
}
