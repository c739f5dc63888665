/*
 * Exercises the collection object with hardly any file text: splitting a path, storing problems by
 * number, moving a collection, and noticing writes from outside. Problems are bare objects that
 * carry a number, and files live in a temporary folder of the test. Two tests work on the global
 * collection, which outlives them, so they close its change notification before they end.
 */
#include "problem/problem_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "problem/chess_problem.h"
#include "problem_file_test_support.h"

namespace {

using cptest::TTempFolder;

// The tests hand the result straight to InsertProblem and never delete it themselves.
TChessProblem* NewProblem(std::int32_t id) {
  auto* problem = new TChessProblem;
  problem->m_nId = id;
  return problem;
}

// In "a/b\\c.cp" the backslash comes last, so the folder keeps its slash: "a/b" and "c.cp". A bare
// name gets "." as its folder.
TEST(ProblemFile, PathIsSplitAtTheLastSeparatorOfEitherKind) {
  struct {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"C:\\Problems\\my.cp", "C:\\Problems", "my.cp"},
      {"my.cp", ".", "my.cp"},
      {"a/b\\c.cp", "a/b", "c.cp"},
      {"/tmp/x/y.cp", "/tmp/x", "y.cp"},
  };
  for (const auto& c : cases) {
    TChessProblemFile file;
    file.SetPath(c.path);
    EXPECT_EQ(file.m_wsFolder, c.folder) << c.path;
    EXPECT_EQ(file.m_wsFileName, c.name) << c.path;
    EXPECT_EQ(file.m_ftLastWrite, 0u) << c.path;  // no such file
  }
}

TEST(ProblemFile, CompanionSuffix) {
  EXPECT_EQ(ToggleCompanionSuffix("a.cp", true), "a.cpx");
  EXPECT_EQ(ToggleCompanionSuffix("a.cpx", true), "a.cpx");
  EXPECT_EQ(ToggleCompanionSuffix("a.cpx", false), "a.cp");
  EXPECT_EQ(ToggleCompanionSuffix("a.cp", false), "a.cp");
  EXPECT_EQ(ToggleCompanionSuffix("", false), "");
}

TEST(ProblemFile, InsertReplacesAProblemOfTheSameNumber) {
  TChessProblemFile file;
  EXPECT_FALSE(file.InsertProblem(NewProblem(4)));
  EXPECT_FALSE(file.InsertProblem(NewProblem(2)));
  TChessProblem* replacement = NewProblem(4);
  // The return value tells whether a problem of that number was already there: false for the first
  // 4 and for 2, true for the second 4.
  EXPECT_TRUE(file.InsertProblem(replacement));
  ASSERT_EQ(file.m_mapProblems.size(), 2u);
  // The map is ordered by number, so 2 comes first although 4 went in before it.
  EXPECT_EQ(file.m_mapProblems.begin()->first, 2);
  EXPECT_EQ(file.m_mapProblems.at(4), replacement);
}

TEST(ProblemFile, MovesLeaveTheSourceEmpty) {
  TTempFolder folder;
  TChessProblemFile file;
  file.InsertProblem(NewProblem(1));
  // The change handle is valid although a.cp is never written; the folder is enough.
  file.SetPath(folder.File("a.cp"));
  const TChangeHandle handle = file.m_hChange;
  ASSERT_NE(handle, INVALID_CHANGE_HANDLE);

  TChessProblemFile moved(std::move(file));
  EXPECT_TRUE(file.m_mapProblems.empty());
  EXPECT_TRUE(file.m_wsPath.empty());
  EXPECT_EQ(file.m_hChange, INVALID_CHANGE_HANDLE);
  EXPECT_EQ(moved.m_hChange, handle);
  EXPECT_EQ(moved.m_mapProblems.size(), 1u);

  // The reopen command's failure path: the saved collection comes back.
  g_ProblemFile.InsertProblem(NewProblem(9));  // what a failed read left
  // The target's own content goes: problem 9 is dropped and only problem 1 remains.
  MoveIntoProblemFile(std::move(moved));
  EXPECT_EQ(g_ProblemFile.m_mapProblems.size(), 1u);
  EXPECT_TRUE(g_ProblemFile.m_mapProblems.contains(1));
  EXPECT_EQ(g_ProblemFile.m_wsFileName, "a.cp");
  EXPECT_EQ(g_ProblemFile.m_hChange, handle);
  EXPECT_TRUE(moved.m_mapProblems.empty());
  EXPECT_EQ(moved.m_hChange, INVALID_CHANGE_HANDLE);
  g_ProblemFile.CloseChangeNotification();
  g_ProblemFile.DeleteAllProblems();
}

TEST(ProblemFile, OutsideWritesAreNoticedOnce) {
  TTempFolder folder;
  const std::string path = folder.File("w.cp");
  cptest::WriteBytes(path, "one");
  TChessProblemFile file;
  file.SetPath(path);
  // The file was written before SetPath, so there is a time to compare later ones with.
  EXPECT_NE(file.m_ftLastWrite, 0u);
  EXPECT_FALSE(file.TestForOutsideChange());

  // Another file of the folder signals, but the collection's time is the same.
  cptest::WriteBytes(folder.File("other.txt"), "x");
  EXPECT_FALSE(file.TestForOutsideChange());

  // Setting the time an hour back makes the difference certain however coarse the file system's
  // clock is, and shows that an earlier time counts as a change too.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
  EXPECT_TRUE(file.TestForOutsideChange());
  EXPECT_FALSE(file.TestForOutsideChange());  // re-armed, nothing new

  // Removing the file is a change too (its time becomes 0).
  std::filesystem::remove(path);
  EXPECT_TRUE(file.TestForOutsideChange());
  EXPECT_EQ(file.m_ftLastWrite, 0u);
}

TEST(ProblemFile, GlobalPathRoutines) {
  TTempFolder folder;
  SetProblemFilePath(folder.File("g.cp"));
  EXPECT_EQ(g_ProblemFile.m_wsFolder, folder.Path());
  EXPECT_NE(g_ProblemFile.m_hChange, INVALID_CHANGE_HANDLE);
  cptest::WriteBytes(folder.File("g.cp"), "x");
  // g.cp was written only after the path was set, so its time has to be fetched again.
  RefreshFileInfo();
  EXPECT_NE(g_ProblemFile.m_ftLastWrite, 0u);
  g_ProblemFile.CloseChangeNotification();
}

}  // namespace
