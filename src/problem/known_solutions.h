#pragma once
// Known solutions of well-known compositions, by placement key (see
// predefined_heuristics.h). A line is either a main line in long notation
// with move numbers ("1. Bc1-a3 Kg1-h2 2. Ba3-d6+ ...", the blank after the
// full stop optional, "x" marking mate) or, when it holds a comma, a list of
// numbered White moves in the sort-indication list form. When predefined
// data are enabled the lines of a problem's start position become its
// search sort indications; a key alone makes the problem count as known.

#include <map>
#include <set>
#include <string>

using TKnownSolutionsTable = std::map<std::string, std::set<std::string>>;

// Built once during static initialisation and never changed; read without
// locks.
extern const TKnownSolutionsTable g_KnownSolutions;

// The built-in (key, line) list as a map, the lines of a key gathered in
// its set. Some keys carry no line of their own: they only mark the
// composition as known.
TKnownSolutionsTable BuildKnownSolutionsTable();
