/*
 * Builds small move trees in memory, appends them to a text file and compares the whole file with
 * the expected text. The fixture gives each test its own path in the temporary folder, and the
 * trees grow through AddChild and the marker helper. The last test writes nothing and checks how a
 * tree is emptied.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "move_test_helpers.h"
#include "search/solution_tree.h"

namespace {

using movetest::ParseMove;

const std::string kSeparator(58, '-');

class SolutionTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Path = (std::filesystem::temp_directory_path() /
              ("solution_tree_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt"))
                 .string();
    // The writer appends, so text left by an earlier run would show up in what Read returns.
    std::filesystem::remove(m_Path);
  }
  void TearDown() override { std::filesystem::remove(m_Path); }

  std::string Read() const {
    std::ifstream in(m_Path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The node is allocated on the heap because the parent's list keeps the bare pointer after this
  // call; returning it lets a test hang the next ply below.
  static TSolutionTreeNode* AddChild(TSolutionTreeNode* parent, const char* move) {
    auto* child = new TSolutionTreeNode;
    child->m_Move = ParseMove(move);
    parent->m_Children.push_back(child);
    return child;
  }

  std::string m_Path;
};

TEST_F(SolutionTreeTest, DumpsMovesIndentedByPly) {
  TSolutionTreeNode root;
  TSolutionTreeNode* e4 = AddChild(&root, "e2e4");
  AddChild(e4, "e7e5");
  AddTempRegisterMarkerChild(e4);
  AppendSolutionTreeToFile(&root, m_Path);
  EXPECT_EQ(Read(), kSeparator + "\ne2-e4\n\te7-e5\n\tFrom temporary register\n");
}

// The promotion e7e8q comes out as e7-e8, without its piece, and h1-h2 returns to the margin as a
// first-ply move.
TEST_F(SolutionTreeTest, PromotionsAndMarkerChildrenWrittenPlainly) {
  TSolutionTreeNode root;
  TSolutionTreeNode* promotion = AddChild(&root, "e7e8q");
  TSolutionTreeNode* marker = AddTempRegisterMarkerChild(promotion);
  // A marker's own children are never written.
  AddChild(marker, "a1a2");
  AddChild(&root, "h1h2");
  AppendSolutionTreeToFile(&root, m_Path);
  EXPECT_EQ(Read(), kSeparator + "\ne7-e8\n\tFrom temporary register\nh1-h2\n");
}

TEST_F(SolutionTreeTest, EachAppendAddsItsSeparator) {
  TSolutionTreeNode root;
  AddChild(&root, "a2a4");
  AppendSolutionTreeToFile(&root, m_Path);
  AppendSolutionTreeToFile(&root, m_Path);
  EXPECT_EQ(Read(), kSeparator + "\na2-a4\n" + kSeparator + "\na2-a4\n");
}

// SetUp removed the path, so a file found here could only come from this call; not even the
// separator is written.
TEST_F(SolutionTreeTest, RootWithoutChildrenCreatesNoFile) {
  TSolutionTreeNode root;
  AppendSolutionTreeToFile(&root, m_Path);
  EXPECT_FALSE(std::filesystem::exists(m_Path));
}

TEST_F(SolutionTreeTest, UnwritableFileIsAClearError) {
  TSolutionTreeNode root;
  AddChild(&root, "a2a4");
  // The folders in this path do not exist, so the file cannot be opened.
  const std::string bad = m_Path + ".missing/dir/tree.txt";
  try {
    AppendSolutionTreeToFile(&root, bad);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
  }
}

// Deleting the children leaves the root's own move a2a4 in place, while initialising also resets
// it to the zero word.
TEST_F(SolutionTreeTest, InitAndDeleteEmptyTheTree) {
  TSolutionTreeNode root;
  root.m_Move = ParseMove("a2a4");
  AddChild(AddChild(&root, "b2b4"), "c7c5");
  AddTempRegisterMarkerChild(&root);
  DeleteSolutionTreeChildren(&root);
  EXPECT_TRUE(root.m_Children.empty());
  EXPECT_TRUE(MovesEqual(root.m_Move, ParseMove("a2a4")));
  AddChild(&root, "b2b4");
  InitSolutionTreeNode(&root);
  EXPECT_TRUE(root.m_Children.empty());
  EXPECT_EQ(root.m_Move.AsWord(), 0u);
}

}  // namespace
