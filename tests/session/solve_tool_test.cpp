// The console tool `solve` as a developer runs it: its lines on our own
// problems with one and eight threads, its exit codes and messages.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "own_problems.h"
#include "temp_folder.h"

namespace {

struct TToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

TToolRun RunSolve(const std::string& arguments) {
  TTempFolder folder;
  const std::string out = folder.File("out.txt");
  const std::string err = folder.File("err.txt");
  const std::string command =
      std::string("'") + TESSARINE_SOLVE_TOOL + "' " + arguments + " >'" + out + "' 2>'" + err + "'";
  const int status = std::system(command.c_str());
  TToolRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = TTempFolder::Read(out);
  run.err = TTempFolder::Read(err);
  return run;
}

// The lines "problem K", "key ..." and "result ..." that the collection's
// solve must print; the time lines are left out.
std::string ExpectedCollectionLines() {
  std::string lines;
  for (const ownproblems::TOwnProblem& p : ownproblems::Problems()) {
    lines += "problem " + std::to_string(p.number) + "\n";
    for (const std::string& key : p.keys) lines += "key " + key + "\n";
    lines += p.keys.empty() ? "result none\n" : "result mate\n";
  }
  return lines;
}

// Keys of one problem come in the order they were proven: sorted here.
std::string WithoutTimeLines(const std::string& out) {
  std::istringstream in(out);
  std::string line, lines;
  std::vector<std::string> keys;
  while (std::getline(in, line)) {
    if (line.rfind("time ", 0) == 0) continue;
    if (line.rfind("key ", 0) == 0) {
      keys.push_back(line);
      continue;
    }
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys) lines += key + "\n";
    keys.clear();
    lines += line + "\n";
  }
  return lines;
}

TEST(SolveTool, BruteForceOnOurCollectionPrintsExactlyTheKeysWithOneAndEightThreads) {
  for (const char* threads : {"1", "8"}) {
    const TToolRun run = RunSolve(std::string("--brute-force --all --threads ") + threads + " --collection '" +
                                  ownproblems::CollectionPath() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(WithoutTimeLines(run.out), ExpectedCollectionLines()) << threads << " threads";
  }
}

TEST(SolveTool, SolvesAPositionAndOneProblemOfACollection) {
  TToolRun run = RunSolve("\"1k6/6P1/R7/2R5/8/8/8/5K2 w - - 0 1\" 2");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("key g7g8q\nresult mate\ntime ", 0), 0u) << run.out;
  run = RunSolve("--all --collection '" + ownproblems::CollectionPath() + "' --problem 4");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("key e1g1\nresult mate\ntime ", 0), 0u) << run.out;
  run = RunSolve("\"k7/P7/1BR5/8/7K/8/8/8 w\" 3");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("result none\ntime ", 0), 0u) << run.out;
}

// No forced mate in seven from the start position; proving it takes far
// longer than a second.
TEST(SolveTool, TheTimeLimitEndsWithResultStoppedAndExitCodeThree) {
  const TToolRun run = RunSolve("--time-limit 1 \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w\" 7");
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_EQ(run.out.rfind("result stopped\ntime ", 0), 0u) << run.out;
}

TEST(SolveTool, BadInputEndsWithExitCodeTwoAndAMessage) {
  struct TCase {
    const char* arguments;
    const char* message;
  };
  const TCase cases[] = {
      {"\"xyz\" 2", "cannot read the FEN"},
      {"\"k7/8/8/8/8/8/8/K7/8 w\" 2", "cannot read the FEN"},
      {"\"k7/8/8/8/8/8/8/K6Z w\" 2", "cannot read the FEN"},
      {"\"kk6/8/8/8/8/8/8/K7 w\" 2", "illegal position: Illegal number of kings."},
      {"\"k7/8/8/8/8/8/8/KP6 w\" 2", "illegal position: Pawns cannot occupy"},
      {"\"k6R/8/8/8/8/8/8/K7 w\" 2", "illegal position: Black king cannot be checked"},
      {"\"k7/8/8/8/8/8/8/K7 b\" 2", "White must be to move"},
      {"\"k7/8/8/8/8/8/8/KR6 w\" 0", "<moves> must be a number from 1 to 300"},
      {"\"k7/8/8/8/8/8/8/KR6 w\" 301", "<moves> must be a number from 1 to 300"},
      {"\"k7/8/8/8/8/8/8/KR6 w\" two", "<moves> must be a number from 1 to 300"},
      {"--threads 0 \"k7/8/8/8/8/8/8/KR6 w\" 2", "--threads must be a number from 1 to 255"},
      {"--time-limit \"k7/8/8/8/8/8/8/KR6 w\" 2", "--time-limit must be a number"},
      {"--colour \"k7/8/8/8/8/8/8/KR6 w\" 2", "unknown option --colour"},
      {"\"k7/8/8/8/8/8/8/KR6 w\"", "expected \"<FEN>\" <moves>"},
      {"--collection /nonexistent/folder/problems.cp", "Error opening file: /nonexistent/folder/problems.cp"},
      {"--collection '" TESSARINE_TEST_DATA_DIR "/own_problems.cp' --problem 99", "no problem 99 in"},
      {"--problem 1 \"k7/8/8/8/8/8/8/KR6 w\" 2", "--problem needs --collection"},
      {"", "usage: solve"},
  };
  for (const TCase& c : cases) {
    const TToolRun run = RunSolve(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.arguments << ": " << run.out;
  }
}

}  // namespace
