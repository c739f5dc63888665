/*
 * Builds and clears the nodes of a solution tree and appends a finished tree to a text file. The
 * dump is a recursive walk that prints a move before its continuations. Each node owns its
 * children, so clearing one list frees the whole subtree below it.
 */
#include "board/solution_tree.h"

#include <cstdio>

namespace {

bool IsMarker(TMove move) { return move.m_ucFrom == 9 && move.m_ucTo == 9 && move.m_ucPromotion == 0; }

void DumpSolutionTreeNode(const TSolutionTreeNode* node, std::FILE* file, unsigned depth) {
  const TMove m = node->m_Move;
  // A node with both squares 0 prints no line and passes its own depth on, so the root's children
  // start without a tab.
  if (m.m_ucFrom == 0 && m.m_ucTo == 0) {
    for (const auto& child : node->m_Children) DumpSolutionTreeNode(child.get(), file, depth);
    return;
  }
  for (unsigned i = 0; i < depth; ++i) std::fputc('\t', file);
  if (IsMarker(m)) {
    std::fputs("From temporary register\n", file);
    return;
  }
  // File 4 with ranks 1 and 3 prints "e2-e4"; the promotion is not written.
  std::fprintf(file, "%c%d-%c%d\n", 'a' + FileOf(m.m_ucFrom), RankOf(m.m_ucFrom) + 1, 'a' + FileOf(m.m_ucTo),
               RankOf(m.m_ucTo) + 1);
  for (const auto& child : node->m_Children) DumpSolutionTreeNode(child.get(), file, depth + 1);
}

}  // namespace

void InitSolutionTreeNode(TSolutionTreeNode* node) {
  node->m_Move = TMove{};
  node->m_Children.clear();
}

void AddTempRegisterMarkerChild(TSolutionTreeNode* node) {
  auto marker = std::make_unique<TSolutionTreeNode>();
  marker->m_Move = TEMP_REGISTER_MARKER_MOVE;
  node->m_Children.push_back(std::move(marker));
}

void DeleteSolutionTreeChildren(TSolutionTreeNode* node) { node->m_Children.clear(); }

void AppendSolutionTreeToFile(const TSolutionTreeNode* root, const std::string& fileName) {
  if (root->m_Children.empty()) return;
  std::FILE* file = std::fopen(fileName.c_str(), "a");
  if (file == nullptr) return;
  std::fputs("----------------------------------------------------------\n", file);
  DumpSolutionTreeNode(root, file, 0);
  std::fclose(file);
}
