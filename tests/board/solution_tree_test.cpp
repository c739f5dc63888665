// The solution tree's text: a separator line, one move a line indented by
// its level, and the marker of a register answer.

#include "board/solution_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "temp_folder.h"

namespace {

std::unique_ptr<TSolutionTreeNode> Node(int from, int to) {
  auto node = std::make_unique<TSolutionTreeNode>();
  node->m_Move = MakeMove(from, to);
  return node;
}

TEST(SolutionTree, DumpAppendsOneTreeAfterAnother) {
  TTempFolder folder;
  const std::string file = folder.File("P7.log");
  TSolutionTreeNode root;
  InitSolutionTreeNode(&root);
  AppendSolutionTreeToFile(&root, file);
  EXPECT_FALSE(std::filesystem::exists(file));  // no child: nothing written

  auto e4 = Node(12, 28);
  e4->m_Children.push_back(Node(52, 36));
  AddTempRegisterMarkerChild(e4.get());
  root.m_Children.push_back(std::move(e4));
  AppendSolutionTreeToFile(&root, file);
  AppendSolutionTreeToFile(&root, file);
  const std::string line(58, '-');
  const std::string tree = line + "\ne2-e4\n\te7-e5\n\tFrom temporary register\n";
  EXPECT_EQ(TTempFolder::Read(file), tree + tree);

  DeleteSolutionTreeChildren(&root);
  EXPECT_TRUE(root.m_Children.empty());
}

}  // namespace
