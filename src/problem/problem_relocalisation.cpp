#include "problem/problem_relocalisation.h"

#include <atomic>
#include <set>
#include <utility>
#include <vector>

#include "problem/chess_problem.h"
#include "problem/problem_file.h"
#include "problem/theme_tags.h"
#include "problem/variant_text.h"

namespace {
std::atomic<TEditCopyProvider> g_EditCopyProvider{nullptr};
}  // namespace

void SetEditCopyProvider(TEditCopyProvider provider) { g_EditCopyProvider.store(provider); }

TEditCopyView GetEditCopy() {
  const TEditCopyProvider provider = g_EditCopyProvider.load();
  return provider ? provider() : TEditCopyView{};
}

void RelocaliseMainVariant(std::map<std::string, TVariant>& variants, std::int32_t languageId) {
  if (variants.empty()) return;
  const int language = languageId >= 0 && languageId <= 2 ? languageId : 1;
  const std::string target = MainVariantNames[language];
  // Step 1: a main variant already named in the language stays
  if (variants.contains(target)) return;
  // Step 2: find the main variant under its name in another language
  for (const char* name : MainVariantNames) {
    auto it = variants.find(name);
    if (it == variants.end()) continue;
    // Step 3: rename it
    TVariant renamed = std::move(it->second);
    variants.erase(it);
    renamed.m_wsName = target;
    variants.emplace(target, std::move(renamed));
    return;
  }
}

void RelocaliseTags(TChessProblem* problem, std::int32_t languageId, bool editCopy) {
  const int language = languageId >= 0 && languageId <= 2 ? languageId : 1;
  // Step 1: the theme tags written in another language and their translations
  std::vector<std::string> removals, additions;
  for (const std::string& tag : problem->m_setTags) {
    for (int other = 0; other < 3; ++other) {
      if (other == language) continue;
      if (auto translation = TranslateThemeTag(tag, other, language)) {
        removals.push_back(tag);
        additions.push_back(std::move(*translation));
      }
    }
  }
  // Step 2: swap them in the problem and in the collection's tag set
  const auto apply = [&](std::set<std::string>& tags) {
    for (const std::string& tag : removals) tags.erase(tag);
    for (const std::string& tag : additions) tags.insert(tag);
  };
  apply(problem->m_setTags);
  apply(g_AllTags);
  // Step 3: and in the edit copy, when asked
  if (editCopy) {
    if (std::set<std::string>* tags = GetEditCopy().m_pTags) apply(*tags);
  }
}

void RebuildCollectionTagSet() {
  g_AllTags.clear();
  for (const auto& entry : g_ProblemFile.m_mapProblems)
    g_AllTags.insert(entry.second->m_setTags.begin(), entry.second->m_setTags.end());
}
