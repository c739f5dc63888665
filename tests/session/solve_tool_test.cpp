// The console tool `solve` as a developer runs it: its lines on our own
// problems with one and eight threads, its exit codes and messages.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "kqk_distances.h"
#include "own_problems.h"
#include "precalc/precalc_files.h"
#include "precalc/register_generation.h"
#include "temp_folder.h"
#include "tool_run.h"

namespace {

TToolRun RunSolveIn(const TTempFolder& folder, const std::string& arguments) {
  return RunToolIn(folder, TESSARINE_SOLVE_TOOL, arguments);
}

TToolRun RunSolve(const std::string& arguments) {
  TTempFolder folder;
  return RunSolveIn(folder, arguments);
}

// The perft tool runs make-move as the program does, hook tables installed:
// the published leaf count of the start position at depth 3.
TEST(PerftTool, CountsTheStartPositionsPublishedLeaves) {
  TTempFolder folder;
  const TToolRun run =
      RunToolIn(folder, TESSARINE_PERFT_TOOL, "'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' 3");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("\n8902\n"), std::string::npos) << run.out;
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

// No forced mate in nine from the start position; proving it takes far
// longer than a second, even on many threads (seven moves no longer do).
TEST(SolveTool, TheTimeLimitEndsWithResultStoppedAndExitCodeThree) {
  const TToolRun run = RunSolve("--time-limit 1 \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w\" 9");
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_EQ(run.out.rfind("result stopped\ntime ", 0), 0u) << run.out;
}

// Under FindForcedMate alike: its passes hold White to forcing moves, so
// their finding no mate in nine proves nothing, and no exact pass can prove
// it within the second.
TEST(SolveTool, ForcedMatePassesAloneNeverEndInNoSolution) {
  for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1",
                          "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"}) {
    const TToolRun run =
        RunSolve(std::string("--threads 1 --time-limit 1 --heuristics FINDFORCEDMATE \"") + fen + "\" 9");
    EXPECT_EQ(run.exitCode, 3) << fen << "\n" << run.err;
    EXPECT_EQ(run.out.rfind("result stopped\ntime ", 0), 0u) << fen << "\n" << run.out;
  }
}

// --data-dir: the king-and-queen data of the folder answer the search (the
// mate is found alike); a damaged file there is named, and the solve goes
// on without it; a folder that does not exist is bad input.
TEST(SolveTool, TakesThePrecalculatedDataOfTheDataFolder) {
  const TGenerationResult queen = GenerateMaterialClass("Q", {});
  ASSERT_TRUE(queen.m_bSuccess) << queen.m_sError;
  TTempFolder folder;
  std::string error;
  ASSERT_TRUE(WritePlainDataFile(*queen.m_pRegister, folder.File("good/Q.precalc"), error)) << error;
  const std::string good = TTempFolder::Read(folder.File("good/Q.precalc"));
  std::filesystem::create_directory(folder.Path() / "bad");
  TTempFolder::Write(folder.File("bad/Q.precalc"), good.substr(0, good.size() - 1));
  // A mate in nine at most (king and queen mate in ten at most); the queen
  // move that keeps the king in a box is one of its keys.
  const std::string position = " \"8/8/8/3k4/8/8/8/KQ6 w - - 0 1\" 9";
  const TToolRun withData = RunSolveIn(folder, "--data-dir good" + position);
  EXPECT_EQ(withData.exitCode, 0) << withData.err;
  EXPECT_NE(withData.out.find("result mate\n"), std::string::npos) << withData.out;
  EXPECT_EQ(withData.err.find("Refused"), std::string::npos) << withData.err;
  const TToolRun damaged = RunSolveIn(folder, "--data-dir bad" + position);
  EXPECT_EQ(damaged.exitCode, 0) << damaged.err;
  EXPECT_NE(damaged.out.find("result mate\n"), std::string::npos) << damaged.out;
  EXPECT_NE(damaged.err.find("Refused data file bad/Q.precalc"), std::string::npos) << damaged.err;
  const TToolRun nowhere = RunSolveIn(folder, "--data-dir nowhere" + position);
  EXPECT_EQ(nowhere.exitCode, 2);
  EXPECT_NE(nowhere.err.find("--data-dir \"nowhere\" is no folder"), std::string::npos) << nowhere.err;
  // A later class without data does not hide a file refused before: each
  // problem of more than seven moves asks for its class's data as it starts
  // (the queen's file refused, then no rook's file at all).
  const std::string collection = folder.File("two.cp");
  TTempFolder::Write(collection, "1 #9\n{ FEN: 8/8/8/3k4/8/8/8/KQ6 }\n2 #12\n{ FEN: 8/8/8/3k4/8/8/8/KR6 }\n");
  const TToolRun both = RunSolveIn(folder, "--time-limit 1 --data-dir bad --collection '" + collection + "'");
  EXPECT_NE(both.err.find("Refused data file bad/Q.precalc"), std::string::npos) << both.err;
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
      // The numbers a collection holds are those accepted.
      {"--collection '" TESSARINE_TEST_DATA_DIR "/own_problems.cp' --problem 0", "; its problems are 1 to 10"},
      {"--data-dir '' \"k7/8/8/8/8/8/8/KR6 w\" 2", "--data-dir \"\" is no folder"},
      {"", "usage: solve"},
      // Numbers are digits only.
      {"\"k7/8/8/8/8/8/8/KR6 w\" +2", "<moves> must be a number from 1 to 300, not \"+2\""},
      {"\"k7/8/8/8/8/8/8/KR6 w\" ' 2'", "<moves> must be a number from 1 to 300, not \" 2\""},
      {"--threads ' 4' \"k7/8/8/8/8/8/8/KR6 w\" 2", "--threads must be a number from 1 to 255"},
      // Every field of the FEN is read, and the rights it states must fit.
      {"\"k7/8/8/8/8/8/8/R3K3 w ZZZZ\" 2", "the castling field \"ZZZZ\""},
      {"\"k7/8/8/8/8/8/8/R3K3 w - z9\" 2", "the en-passant field \"z9\""},
      {"\"k7/8/8/8/8/8/8/R3K3 w - - 0 +1\" 2", "the move number \"+1\" must be digits"},
      {"\"k7/8/8/8/8/8/8/R3K3 w K - 0 1\" 2", "illegal position: the castling field grants K"},
      {"\"k7/8/8/8/8/8/8/R3K3 w - d6 0 1\" 2", "illegal position: the en-passant square d6 needs a Black pawn"},
      // Men no game can reach, as the collections refuse them.
      {"\"4k3/8/8/8/P7/PPPPPPPP/8/4K3 w - - 0 1\" 1", "illegal position: White has more than 8 pawns"},
      {"\"4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w\" 1", "White has more promoted men than missing pawns"},
      {"\"kQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q5Q1/1QQQQQ1K w\" 1", "White has more than 16 men"},
  };
  for (const TCase& c : cases) {
    const TToolRun run = RunSolve(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.arguments << ": " << run.out;
  }
}

// The names of the SH_ table without the prefix, one a line; any letter
// case switches them on; an unknown or empty name lists them.
TEST(SolveTool, HeuristicsAreNamedAsTheListShowsThem) {
  const TToolRun list = RunSolve("--list-heuristics");
  EXPECT_EQ(list.exitCode, 0) << list.err;
  for (const char* name : {"AREKINGSNEAR\n", "\nKEEPKINGONTHEEDGE\n", "\nFINDFORCEDMATE\n", "\nSAVEQUEEN/ROOK\n",
                           "\nUSEBLOCKBLACKPAWNSLEVEL\n", "\nZUGZWANG\n"})
    EXPECT_NE(list.out.find(name), std::string::npos) << name;
  EXPECT_EQ(list.out.find("SH_"), std::string::npos);
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 29);
  struct TCase {
    const char* arguments;
    const char* unknown;
  };
  const TCase bad[] = {
      {"--heuristics KEEPKINGONEDGE", "unknown heuristic \"KEEPKINGONEDGE\""},
      {"--heuristics SH_KEYSQUARE", "unknown heuristic \"SH_KEYSQUARE\""},
      {"--heuristics KEYSQUARE,", "unknown heuristic \"\""},
      {"--heuristics ''", "unknown heuristic \"\""},
  };
  for (const TCase& c : bad) {
    const TToolRun run = RunSolve(std::string(c.arguments) + " \"6k1/4K3/8/8/7p/R7/8/5N2 w\" 4");
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    EXPECT_NE(run.err.find(c.unknown), std::string::npos) << c.arguments << ": " << run.err;
    EXPECT_NE(run.err.find(list.out), std::string::npos) << c.arguments << ": the list follows";
    EXPECT_TRUE(run.out.empty()) << c.arguments << ": " << run.out;
  }
  // Nothing else goes with the list; the searches without heuristics take none.
  for (const char* arguments :
       {"--list-heuristics --all", "--brute-force --heuristics KEYLINE \"k7/8/8/8/8/8/8/KR6 w\" 2",
        "--forced-mate 2 --heuristics KEYLINE \"k7/8/8/8/8/8/8/KR6 w\" 2"}) {
    const TToolRun run = RunSolve(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_TRUE(run.out.empty()) << arguments << ": " << run.out;
  }
}

// Under heuristics the solve still proves exactly the keys of our own
// problems, with one and with two threads.
TEST(SolveTool, SwitchedOnHeuristicsLeaveTheKeysOfOurCollection) {
  for (const char* heuristics : {"keepKingOnTheEdge,FindForcedMate", "SAVEQUEEN/ROOK,zugzwang,3MovesToMate"}) {
    for (const char* threads : {"1", "2"}) {
      const TToolRun run = RunSolve(std::string("--all --threads ") + threads + " --heuristics '" + heuristics +
                                    "' --collection '" + ownproblems::CollectionPath() + "'");
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(WithoutTimeLines(run.out), ExpectedCollectionLines()) << heuristics << ", " << threads << " threads";
    }
  }
}

// Chess facts the FEN's castling and en-passant fields decide.
TEST(SolveTool, TheFenCastlingAndEnPassantFieldsHold) {
  const struct {
    const char* arguments;
    const char* lines;  // without the time line, keys sorted
  } cases[] = {
      // 0-0-0 mates only where the field grants it, or where no field says.
      {"\"8/8/8/3N4/6Q1/3k4/8/R3K3 w - - 0 1\" 1", "result none\n"},
      {"\"8/8/8/3N4/6Q1/3k4/8/R3K3 w Q - 0 1\" 1", "key e1c1\nresult mate\n"},
      {"\"8/8/8/3N4/6Q1/3k4/8/R3K3 w\" 1", "key e1c1\nresult mate\n"},
      // Black's 0-0 refutes Rb7 unless the field withholds it.
      {"--all \"4k2r/6p1/p6p/8/1R2N3/8/4Q3/1K6 w - -\" 3", "key b4b7\nkey e4c5\nresult mate\n"},
      {"--all \"4k2r/6p1/p6p/8/1R2N3/8/4Q3/1K6 w k -\" 3", "key e4c5\nresult mate\n"},
      {"--all --threads 1 \"4k2r/6p1/p6p/8/1R2N3/8/4Q3/1K6 w - -\" 3", "key b4b7\nkey e4c5\nresult mate\n"},
      // e5xd6 e.p. uncovers the rook's mate; only the field allows it.
      {"--all \"8/4N3/6Pp/R2pP2k/8/6PP/8/4K3 w - d6 0 1\" 1", "key e5d6\nresult mate\n"},
      {"--all --brute-force \"8/4N3/6Pp/R2pP2k/8/6PP/8/4K3 w - d6 0 1\" 1", "key e5d6\nresult mate\n"},
      {"--all \"8/4N3/6Pp/R2pP2k/8/6PP/8/4K3 w - - 0 1\" 1", "result none\n"},
      // Blanks around the FEN are no part of it.
      {"\"  8/8/8/3N4/6Q1/3k4/8/R3K3 w Q - 0 1 \" 1", "key e1c1\nresult mate\n"},
  };
  for (const auto& c : cases) {
    const TToolRun run = RunSolve(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << c.arguments << ": " << run.err;
    EXPECT_EQ(WithoutTimeLines(run.out), c.lines) << c.arguments;
  }
}

// A FEN or a collection's name of any length is quoted cut short.
TEST(SolveTool, LongInputIsQuotedCutShort) {
  TTempFolder folder;
  const std::string fenFile = folder.File("fen.txt");
  TTempFolder::Write(fenFile, "k7/8/8/8/8/8/8/KR6 w " + std::string(130000, 'Z'));
  const std::string nameFile = folder.File("name.txt");
  TTempFolder::Write(nameFile, std::string(131000, 'n') + ".cp");
  const struct {
    std::string arguments;
    const char* quoted;
  } cases[] = {
      {"\"$(cat '" + fenFile + "')\" 2", "the castling field \"ZZZ"},
      {"--collection \"$(cat '" + nameFile + "')\"", "solve: Error opening file: nnn"},
  };
  for (const auto& c : cases) {
    const TToolRun run = RunSolve(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << run.err.substr(0, 300);
    EXPECT_NE(run.err.find(c.quoted), std::string::npos) << run.err.substr(0, 300);
    EXPECT_NE(run.err.find("..."), std::string::npos) << run.err.substr(0, 300);
    EXPECT_LT(run.err.size(), 1000u);
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(SolveTool, HelpPrintsTheUsage) {
  const TToolRun run = RunSolve("--help");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("usage: solve [--threads N]", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("--forced-mate LEVEL[/RELAX]"), std::string::npos) << run.out;
  EXPECT_TRUE(run.err.empty()) << run.err;
}

// One problem that cannot be solved here does not keep the others from
// being solved; the run says so in its exit code.
TEST(SolveTool, ACollectionReportsEachBadProblemAndGoesOn) {
  TTempFolder folder;
  const std::string collection = folder.File("mixed.cp");
  TTempFolder::Write(collection,
                     "1 #1\n{ FEN: 8/8/8/3N4/6Q1/3k4/8/R3K3 }\n"
                     "2 s#2\n{ FEN: 4k3/8/4K3/8/8/8/8/Q7 }\n"
                     "3 #1\n{ FEN: k6R/8/8/8/8/8/8/K7 }\n"
                     "4\n{ FEN: 4k3/8/8/8/8/8/8/R3K3 }\n"
                     "5 #1\n{ FEN: 6k1/5ppp/8/8/8/8/8/K3R3 }\n"
                     "6 #1\n{ FEN: 4k3/8/8/8/8/8/8/4K2K }\n"
                     "7 #1\n{ FEN: 4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 }\n"
                     "8 #1\n{ FEN: 8/8/8/3N4/6Q1/3k4/8/R3K3 }\n");
  TToolRun run = RunSolve("--collection '" + collection + "'");
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_EQ(WithoutTimeLines(run.out),
            "problem 1\nkey e1c1\nresult mate\n"
            "problem 2\nresult error s#2 is a selfmate: only direct mates are solved here\n"
            "problem 3\nresult error illegal position: Black king cannot be checked in the mate task starting "
            "postition.\n"
            "problem 4\nresult error a problem without a stipulation (moves to play): only direct mates are solved "
            "here\n"
            "problem 5\nkey e1e8\nresult mate\n"
            "problem 6\nresult error illegal position: Illegal number of kings.\n"
            "problem 7\nresult error illegal position: White has more promoted men than missing pawns: no game can "
            "reach this position.\n"
            "problem 8\nkey e1c1\nresult mate\n");
  for (const char* reason : {"solve: problem 2: s#2 is a selfmate", "solve: problem 3: illegal position",
                             "solve: problem 4: a problem without a stipulation",
                             "solve: problem 6: illegal position: Illegal number of kings."})
    EXPECT_NE(run.err.find(reason), std::string::npos) << reason << " in " << run.err;

  run = RunSolve("--collection '" + collection + "' --problem 2");
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_EQ(run.out, "result error s#2 is a selfmate: only direct mates are solved here\n");
  run = RunSolve("--collection '" + collection + "' --problem 5");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  run = RunSolve("--collection '" + collection + "' --problem 6");
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_EQ(run.out, "result error illegal position: Illegal number of kings.\n");
}

// A stop is exit 3 as long as no problem was bad; a bad one makes it 2.
TEST(SolveTool, ACollectionStoppedByTheTimeLimitExitsThreeUnlessAProblemWasBad) {
  TTempFolder folder;
  const std::string hard = "{ FEN: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR }\n";
  const std::string stopped = folder.File("stopped.cp");
  TTempFolder::Write(stopped, "1 #9\n" + hard + "2 #1\n{ FEN: 6k1/5ppp/8/8/8/8/8/K3R3 }\n");
  TToolRun run = RunSolve("--time-limit 1 --collection '" + stopped + "'");
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_EQ(WithoutTimeLines(run.out), "problem 1\nresult stopped\nproblem 2\nkey e1e8\nresult mate\n");
  const std::string bad = folder.File("bad.cp");
  TTempFolder::Write(bad, "1 #9\n" + hard + "2 s#2\n{ FEN: 4k3/8/4K3/8/8/8/8/Q7 }\n");
  run = RunSolve("--time-limit 1 --collection '" + bad + "'");
  EXPECT_EQ(run.exitCode, 2) << run.err;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "[<settings>] Test #<n> M<m> ok (<t> msec)."
bool IsOkLine(const std::string& line, int number, int mirrored) {
  const std::string test = "] Test #" + std::to_string(number) + " M" + std::to_string(mirrored) + " ok (";
  return line.front() == '[' && line.find(test) != std::string::npos && line.size() > 7 &&
         line.compare(line.size() - 7, 7, " msec).") == 0;
}

class SolveToolRegression : public ::testing::Test {
 protected:
  // Runs the tool in the test's folder, where it writes its log.
  TToolRun Run(const std::string& arguments) { return RunSolveIn(m_Folder, "--regression " + arguments); }
  std::string Log() const { return TTempFolder::Read(m_Folder.File("RegressionTest.log")); }
  std::string Collection(const std::string& text) {
    const std::string path = m_Folder.File("collection.cp");
    TTempFolder::Write(path, "UTF-8\n" + text);
    return "'" + path + "'";
  }

  TTempFolder m_Folder;
};

// The sample collection carries its answers: every problem passes, as it
// stands and mirrored, and the log holds what the tool printed.
TEST_F(SolveToolRegression, TheSampleCollectionGivesOnlyOkLines) {
  const TToolRun run = Run("'" TESSARINE_SAMPLE_COLLECTION "' --mirror");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 14u) << run.out;
  for (int i = 0; i < 14; ++i) EXPECT_TRUE(IsOkLine(lines[i], i / 2 + 1, i % 2)) << lines[i];
  EXPECT_EQ(Log(), run.out);
}

// One wrong answer among right ones: one failed block with the moves found
// and the moves the file expects, and exit code 1.
TEST_F(SolveToolRegression, AWrongStoredAnswerGivesExactlyOneFailedBlock) {
  const TToolRun run =
      Run(Collection("1 #2\n{\n\tFEN: 8/4N3/4R1Bk/5K2/1p6/7p/6b1/1Q6\n\tAnswer: Kf5-f6\n}\n"
                     "2 #2\n{\n\tFEN: 1k6/6P1/R7/2R5/8/8/8/5K2\n\tAnswer: Ra6-a7\n}\n"
                     "3 #2 AllSolutions\n{\n\tFEN: 8/4P3/8/6k1/4B3/6B1/5Q2/7K\n\tAnswer: Qf2-f4, Qf2-f5\n}\n"));
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 9u) << run.out;
  EXPECT_TRUE(IsOkLine(lines[0], 1, 0)) << lines[0];
  EXPECT_NE(lines[1].find("] Test #2 M0 failed:"), std::string::npos) << lines[1];
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 8),
            (std::vector<std::string>{"\tfound:", "", "1. g7-g8Q", "\tshould be:", "", "1. Ra6-a7"}));
  EXPECT_TRUE(IsOkLine(lines.back(), 3, 0)) << lines.back();
  EXPECT_EQ(Log(), run.out);
}

// A castling key cannot be reflected: the mirror pass leaves the problem,
// and so gives no false failure.
TEST_F(SolveToolRegression, ACastlingKeySurvivesTheMirrorPass) {
  const TToolRun run = Run(Collection("1 #2\n{\n\tFEN: 8/2q5/8/8/1Q6/1Q1R4/p1q5/k3K2R\n\tAnswer: 0-0\n}\n"
                                      "2 #2\n{\n\tFEN: 1k6/6P1/R7/2R5/8/8/8/5K2\n\tAnswer: g7-g8Q\n}\n") +
                           " --mirror");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u) << run.out;
  EXPECT_TRUE(IsOkLine(lines[0], 1, 0)) << lines[0];
  EXPECT_TRUE(IsOkLine(lines[1], 2, 0)) << lines[1];
  EXPECT_TRUE(IsOkLine(lines[2], 2, 1)) << lines[2];
}

// Each test starts a new log and keeps the last one as the backup.
TEST_F(SolveToolRegression, ANewTestKeepsTheLastLogAsTheBackup) {
  const std::string collection = Collection("1 #1\n{\n\tFEN: 6k1/5ppp/8/8/8/8/8/K3R3\n\tAnswer: Re1-e8\n}\n");
  TTempFolder::Write(m_Folder.File("RegressionTest.log.BAK"), "older");
  TTempFolder::Write(m_Folder.File("RegressionTest.log"), "last");
  const TToolRun run = Run(collection);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(TTempFolder::Read(m_Folder.File("RegressionTest.log.BAK")), "last");
  EXPECT_EQ(Log(), run.out);
}

// GUICHECK replays the main variant after the solve: Black's defence and
// White's continuation played by the analyses; a move the variant does not
// have is logged with the one it has.
TEST_F(SolveToolRegression, GuiCheckReplaysTheMainVariantAgainstTheAnalyses) {
  // Our #2: after g8=Q+ Black has ...Kb7 alone, and White mates by Qa8 or
  // Qc8, the second found first.
  const char* const block = "\n//!ENDVARIANTS\n{\n\tFEN: 1k6/6P1/R7/2R5/8/8/8/5K2\n}\n";
  const TToolRun run =
      Run(Collection(std::string("1 #2 GUICHECK\n//!VARIANTS\n//!{Main variant} g7-g8Q Kb8-b7 Qg8-c8") + block +
                     "2 #2 GUICHECK\n//!VARIANTS\n//!{Main variant} g7-g8Q Kb8-c7 Qg8-a8" + block));
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::string log = Log();
  const std::vector<std::string> lines = Lines(log);
  ASSERT_EQ(lines.size(), 10u) << log;
  // The first problem's key and both checks agree with its variant.
  EXPECT_TRUE(IsOkLine(lines[0], 1, 0)) << lines[0];
  EXPECT_TRUE(IsOkLine(lines[1], 2, 0)) << lines[1];
  // The second's variant has other moves than the analyses play.
  EXPECT_EQ(log.substr(log.find("Failed: ")),
            "Failed: Error in best defence:\n\nexpected Kb8-c7\nfound Kb8-b7\n"
            "Failed: Error in auxMate:\n\nexpected Qg8-a8\nfound Qg8-c8\n");
}

// The analyses of a position: Black's best defence with the length White
// then needs, and the keys of White's position by the moves they mate in.
TEST(SolveTool, AnalysesOfAPositionPrintDefenceAndKeysByDepth) {
  const struct {
    const char* arguments;
    const char* lines;
  } cases[] = {
      // After ...a6 or ...a5 the Black king gets out by a7; ...Kb8 allows Rh8.
      {"--defence 'k7/p7/2K5/8/8/8/8/7R b' 1", "defence a7a6\nequivalent a7a5\nresult refuted\n"},
      // The pawn moves hold out longest: Kb6 and Rh8 follow.
      {"--all --defence 'k7/p7/2K5/8/8/8/8/7R b' 2", "defence a7a5\nequivalent a7a6\nresult mate 2\n"},
      // Our #3 after its key: ...Ka2 is the only reply.
      {"--defence '6N1/8/1P6/8/8/B7/3K3p/k6R b' 2", "defence a1a2\nresult mate 2\n"},
      // Mate already: Black has no move.
      {"--defence '4R1k1/5pp1/7R/8/8/3r4/5K2/8 b' 1", "result none\n"},
      {"--all --analyse '6Q1/1k6/R7/2R5/8/8/8/5K2 w' 1", "depth 1\nkey g8a8\nkey g8c8\nresult mate\n"},
      {"--all --analyse '3K4/5p2/5R2/5r1k/8/2Q5/8/8 w' 4", "depth 4\nkey c3h3\nkey f6f5\nresult mate\n"},
      {"--analyse 'k7/8/8/8/8/8/8/K6R w' 1", "result none\n"},
  };
  for (const auto& c : cases) {
    const TToolRun run = RunSolve(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << c.arguments << ": " << run.err;
    const std::size_t time = run.out.rfind("time ");
    ASSERT_NE(time, std::string::npos) << c.arguments << ": " << run.out;
    EXPECT_EQ(run.out.substr(0, time), c.lines) << c.arguments;
  }
  const struct {
    const char* arguments;
    const char* message;
  } refused[] = {
      {"--defence 'k7/p7/2K5/8/8/8/8/7R w' 1", "--defence needs Black to move"},
      {"--defence 'k7/8/8/8/1p6/8/P7/K7 b - a6' 1", "a square of the third rank"},
      {"--defence --analyse 'k7/8/8/8/8/8/8/K6R w' 1", "exclude each other"},
      {"--threads 2 --analyse 'k7/8/8/8/8/8/8/K6R w' 1", "takes a FEN and moves"},
      {"--defence 'k7/8/8/8/8/8/q1K5/8 b' 1", "illegal position"},
  };
  for (const auto& c : refused) {
    const TToolRun run = RunSolve(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
  }
}

// The analyses' named moves (the defence and its equivalents) sorted, then
// the result line; the time line left out.
std::string NamedAndResult(const std::string& out) {
  std::istringstream in(out);
  std::string line, result;
  std::vector<std::string> named;
  while (std::getline(in, line)) {
    if (line.rfind("defence ", 0) == 0) named.push_back(line.substr(8));
    if (line.rfind("equivalent ", 0) == 0) named.push_back(line.substr(11));
    if (line.rfind("result ", 0) == 0) result = line;
  }
  std::sort(named.begin(), named.end());
  std::string text;
  for (const std::string& move : named) text += move + " ";
  return text + "/ " + result;
}

// What the usage and the README say of the analyses of a position, the
// console does: the FEN's en-passant field read, every reply that holds
// out as long named, each key under the moves it mates in.
TEST(SolveTool, TheAnalysesDoWhatTheyPromise) {
  // King and queen against king: how long each reply holds out after 1.Qb7.
  const kqk::TTable& table = kqk::Table();
  const int afterD8 = table.WhiteMatesIn({0, 49, 59}), afterF8 = table.WhiteMatesIn({0, 49, 61});
  ASSERT_EQ(afterD8, afterF8);
  const std::string kqkMate = "result mate " + std::to_string(afterD8);
  const struct {
    std::string arguments;
    std::string lines;  // NamedAndResult of the output
  } cases[] = {
      // Right after g2-g4 the capture f4xg3 is Black's only move; Ra8 mates.
      {"--defence '7k/5K2/6P1/8/5pP1/5P2/8/R7 b - g3' 1", "f4g3 / result mate 1"},
      {"--defence '7k/5K2/6P1/8/5pP1/5P2/8/R7 b - g3 0 1' 1", "f4g3 / result mate 1"},
      // Without the double step Black is stalemated.
      {"--defence '7k/5K2/6P1/8/5pP1/5P2/8/R7 b - -' 1", "/ result none"},
      // Each of the king's three moves holds out past three moves.
      {"--all --defence '8/8/8/8/8/1kB5/8/R4K1R b - - 1 1' 3", "b3c2 b3c3 b3c4 / result refuted"},
      {"--all --defence '4k3/1Q6/8/8/8/8/8/K7 b' 6", "e8d8 e8f8 / " + kqkMate},
      {"--all --defence '4k3/1Q6/8/8/8/8/8/K7 b' 7", "e8d8 e8f8 / " + kqkMate},
  };
  for (const auto& c : cases) {
    const TToolRun run = RunSolve(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << c.arguments << ": " << run.err;
    EXPECT_EQ(NamedAndResult(run.out), c.lines) << c.arguments;
  }
  // The quick analysis names one of them, with the length White needs
  // after it, whatever the stipulation leaves.
  for (const char* moves : {"6", "7", "8"}) {
    const TToolRun run = RunSolve(std::string("--defence '4k3/1Q6/8/8/8/8/8/K7 b' ") + moves);
    EXPECT_NE(run.out.find(kqkMate + "\n"), std::string::npos) << moves << ": " << run.out;
  }
  // At five moves a mate in four is one of the lengths listed.
  const TToolRun analysed = RunSolve("--all --analyse '8/2P2P2/3k4/8/6R1/8/8/3K4 w - - 0 1' 5");
  EXPECT_EQ(analysed.exitCode, 0) << analysed.err;
  EXPECT_EQ(WithoutTimeLines(analysed.out),
            "depth 3\nkey c7c8q\ndepth 4\nkey f7f8q\ndepth 5\nkey c7c8n\nkey c7c8r\nkey f7f8r\nkey g4c4\nkey "
            "g4f4\nkey g4g6\nkey g4g7\nkey g4g8\nkey g4h4\nresult mate\n");
}

// The small promises of the options: each wrong use refused by name, and
// --help wherever it stands.
TEST(SolveTool, OptionsAreReadAsTheUsageSays) {
  const std::string fen = "'k7/8/8/8/8/8/8/KR6 w'";
  const struct {
    std::string arguments;
    const char* message;
  } refused[] = {
      {"--collection a.cp --regression b.cp", "--collection and --regression exclude each other"},
      {"--regression a.cp --collection b.cp", "--collection and --regression exclude each other"},
      {"--collection a.cp --collection b.cp", "--collection names one collection, given twice"},
      {"-x " + fen + " 2", "unknown option -x"},
      {fen + " 2 -t", "unknown option -t"},
      {"--forced-mate " + fen + " 2", "--forced-mate needs its LEVEL[/RELAX] before the FEN"},
      {"--forced-mate '8/8/8/8/8/8/8/KR5k w' 2", "--forced-mate needs its LEVEL[/RELAX] before the FEN"},
      {fen + " -2", "<moves> must be a number from 1 to 300, not \"-2\""},
  };
  for (const auto& c : refused) {
    const TToolRun run = RunSolve(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.arguments << ": " << run.out;
  }
  for (const char* arguments : {"--help --threads 0", "--threads 0 --help", "--defence --help"}) {
    const TToolRun run = RunSolve(arguments);
    EXPECT_EQ(run.exitCode, 0) << arguments << ": " << run.err;
    EXPECT_EQ(run.out.rfind("usage: solve", 0), 0u) << arguments << ": " << run.out;
  }
}

// What the reader cannot take ends the run with what is wrong.
TEST(SolveTool, ACollectionTheReaderCannotTakeSaysWhy) {
  TTempFolder folder;
  const std::string collection = folder.File("unread.cp");
  const struct {
    const char* text;
    const char* message;
  } unread[] = {
      {"1 #1\n{ FEN: 8/8/8/3N4/6Q1/3k4/8/R3K3 w - - 0 1 }\n",
       "Closing bracket expected. A FEN: line holds the piece placement only"},
      {"99999999999999999999 #1\n{ FEN: 8/8/8/3N4/6Q1/3k4/8/R3K3 }\n",
       "Problem number too large: 99999999999999999999 (at most 2147483647)."},
  };
  for (const auto& c : unread) {
    TTempFolder::Write(collection, c.text);
    const TToolRun run = RunSolve("--collection '" + collection + "'");
    EXPECT_EQ(run.exitCode, 2) << c.text;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.text << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

}  // namespace
