#pragma once
// The tree of a solution while it is found: each node is one move, its
// children the continuations. A marker child (b2-b2) stands for a line
// answered from the temporary register.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "board/move.h"

inline constexpr std::uint8_t SOLUTION_TREE_MARKER_SQUARE = 9;  // b2

struct TSolutionTreeNode {
  TMove m_Move{};                              // all zero for the root
  std::vector<TSolutionTreeNode*> m_Children;  // owned, in the order added

  TSolutionTreeNode() = default;
  TSolutionTreeNode(const TSolutionTreeNode&) = delete;
  TSolutionTreeNode& operator=(const TSolutionTreeNode&) = delete;
  ~TSolutionTreeNode();
};

// The move set to zero, the child array empty (children freed).
void InitSolutionTreeNode(TSolutionTreeNode* node);

// Appends a child with the marker move and no children; returns it.
TSolutionTreeNode* AddTempRegisterMarkerChild(TSolutionTreeNode* node);

// Destroys every child, recursively; the array keeps its storage.
void DeleteSolutionTreeChildren(TSolutionTreeNode* node);

// Appends the tree's dump to the text file: a line of 58 '-', then the
// moves, one a line, indented by one tab a ply. Nothing happens (no file is
// created) for a root without children. Throws std::runtime_error naming
// the file when it cannot be opened or written.
void AppendSolutionTreeToFile(const TSolutionTreeNode* root, const std::string& fileName);

// Writes the node and its subtree at the given depth (the root: its children
// at that depth).
void DumpSolutionTreeNode(const TSolutionTreeNode* node, std::FILE* file, std::uint16_t depth);
