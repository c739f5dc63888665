// solve --forced-mate as a developer runs it: the forced-mate root search
// alone prints the keys it proves and "result mate", or "result notfound"
// where it proves none; bad arguments end with a message and exit code 2.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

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
  const std::string command = "cd '" + folder.Path().string() + "' && '" TESSARINE_SOLVE_TOOL "' " + arguments + " >'" +
                              out + "' 2>'" + err + "'";
  const int status = std::system(command.c_str());
  TToolRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = TTempFolder::Read(out);
  run.err = TTempFolder::Read(err);
  return run;
}

// The lines before "time": the keys and the result.
std::string WithoutTime(const std::string& out) { return out.substr(0, out.find("time ")); }

TEST(SolveForcedMate, PrintsTheKeysItProvesAndNotFoundWhereItProvesNone) {
  const struct {
    const char* arguments;
    const char* lines;
  } cases[] = {
      // g8=Q+ Kxg8 (or Ka8) and mate: a check, found at level 0.
      {"--forced-mate 0 \"1k6/6P1/R7/2R5/8/8/8/5K2 w - - 0 1\" 2", "key g7g8q\nresult mate\n"},
      {"--all --threads 4 --forced-mate 3 \"1k6/6P1/R7/2R5/8/8/8/5K2 w - - 0 1\" 2", "key g7g8q\nresult mate\n"},
      // King and rook: Kc6 is the only mate in three; it gives no check, so
      // level 0 proves nothing (the search alone never says "none"), and
      // the relax count reaches a level that lists it.
      {"--all --forced-mate 0 \"k7/8/8/3K4/8/8/8/7R w\" 3", "result notfound\n"},
      {"--all --forced-mate 0/3 \"k7/8/8/3K4/8/8/8/7R w\" 3", "key d5c6\nresult mate\n"},
      {"--all --threads 2 --forced-mate 5 \"k7/8/8/3K4/8/8/8/7R w\" 3", "key d5c6\nresult mate\n"},
      // The deepest stipulation: only Ra8+ and Rh8+ are checks.
      {"--forced-mate 0 \"6k1/8/8/8/8/8/3N4/R3K2R w - - 0 1\" 300", "key a1a8\nresult mate\n"},
      // No mate in three at all.
      {"--forced-mate 4/5 \"k7/P7/1BR5/8/7K/8/8/8 w\" 3", "result notfound\n"},
  };
  for (const auto& c : cases) {
    const TToolRun run = RunSolve(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << c.arguments << ": " << run.err;
    EXPECT_EQ(WithoutTime(run.out), c.lines) << c.arguments;
    EXPECT_NE(run.out.find("time "), std::string::npos) << c.arguments;
  }
}

// The time limit ends the search as it ends a solve: "result stopped" and
// exit code 3, and only what was proven before it. Level 9 on an opening
// position proves nothing within a second; a limit not reached changes
// nothing.
TEST(SolveForcedMate, TheTimeLimitEndsItWithResultStoppedAndExitCodeThree) {
  const TToolRun stopped =
      RunSolve("--time-limit 1 --forced-mate 9 \"r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w - - 2 3\" 6");
  EXPECT_EQ(stopped.exitCode, 3) << stopped.err;
  EXPECT_EQ(WithoutTime(stopped.out), "result stopped\n");
  const TToolRun done = RunSolve("--time-limit 100 --all --forced-mate 0 \"1k6/6P1/R7/2R5/8/8/8/5K2 w - - 0 1\" 2");
  EXPECT_EQ(done.exitCode, 0) << done.err;
  EXPECT_EQ(WithoutTime(done.out), "key g7g8q\nresult mate\n");
}

TEST(SolveForcedMate, BadArgumentsEndWithExitCodeTwoAndAMessage) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"--forced-mate 10 \"k7/8/8/8/8/8/8/KR6 w\" 2", "--forced-mate LEVEL must be a number from 0 to 9, not \"10\""},
      {"--forced-mate x \"k7/8/8/8/8/8/8/KR6 w\" 2", "--forced-mate LEVEL must be a number from 0 to 9"},
      {"--forced-mate 7/3 \"k7/8/8/8/8/8/8/KR6 w\" 2", "--forced-mate RELAX must be a number from 0 to 2, not \"3\""},
      {"--forced-mate 3/ \"k7/8/8/8/8/8/8/KR6 w\" 2", "--forced-mate RELAX must be a number"},
      {"--forced-mate \"k7/8/8/8/8/8/8/KR6 w\" 2", "--forced-mate needs its LEVEL[/RELAX] before the FEN"},
      {"--forced-mate", "--forced-mate needs a value"},
      {"--forced-mate 3 --brute-force \"k7/8/8/8/8/8/8/KR6 w\" 2", "--forced-mate takes a FEN and moves"},
      {"--forced-mate 3 --collection x.cp", "--forced-mate takes a FEN and moves"},
      {"--forced-mate 3 --threads 0 \"k7/8/8/8/8/8/8/KR6 w\" 2", "--threads must be a number from 1 to 255"},
      {"--forced-mate 3 \"k6R/8/8/8/8/8/8/K7 w\" 2", "illegal position: Black king cannot be checked"},
      {"--forced-mate 3 \"k7/8/8/8/8/8/8/KR6 w\" 0", "<moves> must be a number from 1 to 300"},
      {"--forced-mate 0 \"6k1/8/8/8/8/8/3N4/R3K2R w - - 0 1\" 301", "<moves> must be a number from 1 to 300"},
      // White could take the king: refused at any depth.
      {"--forced-mate 0 \"7k/8/8/8/8/8/3N4/R3K2R w - - 0 1\" 299", "illegal position: Black king cannot be checked"},
  };
  for (const auto& c : cases) {
    const TToolRun run = RunSolve(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.arguments << ": " << run.out;
  }
}

}  // namespace
