#pragma once
// A solution tree as a search finds it: each node a move, its children the
// continuations; a line answered from the temporary register ends in a
// marker child. It is appended to a text file as an indented move list.

#include <memory>
#include <string>
#include <vector>

#include "board/move.h"

// The marker move of a line answered from the temporary register (b2-b2).
inline constexpr TMove TEMP_REGISTER_MARKER_MOVE = {9, 9, 0, 0};

struct TSolutionTreeNode {
  TMove m_Move{};  // all zero for the root
  std::vector<std::unique_ptr<TSolutionTreeNode>> m_Children;
};

// The move zeroed and no child.
void InitSolutionTreeNode(TSolutionTreeNode* node);
// Appends a marker child (no children of its own).
void AddTempRegisterMarkerChild(TSolutionTreeNode* node);
// Frees every child, recursively.
void DeleteSolutionTreeChildren(TSolutionTreeNode* node);
// With at least one child: appends a line of 58 hyphens and the tree, one
// node a line, a tab for each level below the root's children ("e2-e4", or
// "From temporary register" for a marker). A root without children, or a
// file that cannot be opened, leaves everything as it was.
void AppendSolutionTreeToFile(const TSolutionTreeNode* root, const std::string& fileName);
