/*
 * Keeps a tree of moves through owning raw pointers and writes it out as indented text. Deletion
 * recurses through the node destructor, so freeing a node frees its whole subtree.
 * AppendSolutionTreeToFile opens the file, writes the separator and lets DumpSolutionTreeNode walk
 * the tree depth first.
 */
#include "search/solution_tree.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

constexpr int SEPARATOR_LENGTH = 58;

bool IsMarkerMove(TMove move) {
  return move.m_ucFrom == SOLUTION_TREE_MARKER_SQUARE && move.m_ucTo == SOLUTION_TREE_MARKER_SQUARE;
}

struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFileHandle = std::unique_ptr<std::FILE, TFileCloser>;

}  // namespace

TSolutionTreeNode::~TSolutionTreeNode() { DeleteSolutionTreeChildren(this); }

void InitSolutionTreeNode(TSolutionTreeNode* node) {
  node->m_Move = TMove{};
  DeleteSolutionTreeChildren(node);
}

TSolutionTreeNode* AddTempRegisterMarkerChild(TSolutionTreeNode* node) {
  // The unique_ptr owns the child until push_back has succeeded, so a throw while the array grows
  // leaks nothing; from then on the parent's array is the owner.
  auto child = std::make_unique<TSolutionTreeNode>();
  child->m_Move = MakeMove(SOLUTION_TREE_MARKER_SQUARE, SOLUTION_TREE_MARKER_SQUARE);
  node->m_Children.push_back(child.get());
  return child.release();
}

void DeleteSolutionTreeChildren(TSolutionTreeNode* node) {
  for (TSolutionTreeNode* child : node->m_Children) delete child;
  node->m_Children.clear();
}

void DumpSolutionTreeNode(const TSolutionTreeNode* node, std::FILE* file, std::uint16_t depth) {
  const TMove move = node->m_Move;
  // A move from square 0 to square 0 stands for the root: it prints no line and passes its depth
  // on unchanged, so the first moves start without a tab.
  if (move.m_ucFrom == 0 && move.m_ucTo == 0) {
    for (const TSolutionTreeNode* child : node->m_Children) DumpSolutionTreeNode(child, file, depth);
    return;
  }
  for (int i = 0; i < depth; ++i) std::fputc('\t', file);
  if (IsMarkerMove(move)) {
    std::fputs("From temporary register\n", file);
    return;
  }
  // Files and ranks count from 0 but ranks print from 1: 12 to 28 gives e2-e4.
  std::fprintf(file, "%c%d-%c%d\n", 'a' + FileOf(move.m_ucFrom), RankOf(move.m_ucFrom) + 1, 'a' + FileOf(move.m_ucTo),
               RankOf(move.m_ucTo) + 1);
  for (const TSolutionTreeNode* child : node->m_Children)
    DumpSolutionTreeNode(child, file, static_cast<std::uint16_t>(depth + 1));
}

void AppendSolutionTreeToFile(const TSolutionTreeNode* root, const std::string& fileName) {
  if (root->m_Children.empty()) return;
  TFileHandle file(std::fopen(fileName.c_str(), "a"));
  if (!file) throw std::runtime_error("Cannot open " + fileName + ": " + std::strerror(errno));
  for (int i = 0; i < SEPARATOR_LENGTH; ++i) std::fputc('-', file.get());
  std::fputc('\n', file.get());
  DumpSolutionTreeNode(root, file.get(), 0);
  // Closing flushes: a failed flush is a failed write.
  const bool failed = std::ferror(file.get()) != 0;
  // release() keeps the deleter from closing the stream a second time; the error flag is read
  // beforehand because the stream is gone after fclose.
  if (std::fclose(file.release()) != 0 || failed) throw std::runtime_error("Cannot write " + fileName);
}
