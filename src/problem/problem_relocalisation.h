#pragma once
// The language of names inside problems: when the interface language
// changes (and when a collection is read) the main variant is renamed to
// the language's main-variant name and theme tags are translated.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "problem/variant.h"

struct TChessProblem;
struct TSortIndications;

// The edit copy of the shown problem that the window keeps (its tags and
// sort indications). The window installs the provider at its start; without
// one there is no edit copy.
struct TEditCopyView {
  std::set<std::string>* m_pTags = nullptr;
  const TSortIndications* m_pSortIndications = nullptr;
};
using TEditCopyProvider = TEditCopyView (*)();
void SetEditCopyProvider(TEditCopyProvider provider);
TEditCopyView GetEditCopy();

// Renames the main variant to the language's name, unless a variant of that
// name exists already; the first of the Polish, English and Ukrainian names
// found is the one renamed.
void RelocaliseMainVariant(std::map<std::string, TVariant>& variants, std::int32_t languageId);

// Translates the problem's theme tags into the language (tags that are no
// theme name stay), in its tag set and in g_AllTags; with editCopy also in
// the tags of the edit copy.
void RelocaliseTags(TChessProblem* problem, std::int32_t languageId, bool editCopy);

// Refills g_AllTags from the tags of every problem of g_ProblemFile.
void RebuildCollectionTagSet();
