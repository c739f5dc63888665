// The console tool `precalc` as a developer runs it: its usage, the
// refusals that come before any work is done, and a job that runs out of
// memory, which ends with a message and never an abort.

#include <gtest/gtest.h>
#include <sched.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "temp_folder.h"
#include "tool_run.h"

namespace {

TToolRun RunPrecalcIn(const TTempFolder& folder, const std::string& arguments, const std::string& shell = "") {
  return RunToolIn(folder, TESSARINE_PRECALC_TOOL, arguments, shell);
}

TEST(PrecalcTool, RefusesAtOnceWhatItCannotDo) {
  struct TCase {
    const char* arguments;
    int exitCode;
    const char* err;  // a line of the error stream
    const char* out;  // the start of the standard output
  };
  const TCase cases[] = {
      {"--help", 0, "", "usage: precalc generate CLASS"},
      // The data folder is looked at before the passes, which may take hours.
      {"generate Q --dir plain", 2, "precalc: the data folder \"plain\" is no folder\n", ""},
      {"generate Q --dir plain/inside", 2, "precalc: the data folder \"plain/inside\" cannot be created\n", ""},
      {"generate QR --dir empty", 1, "precalc: No global register found for position type Q: generate class Q first\n",
       ""},
      // A class named wrongly, and threads as the solve takes them.
      {"generate qq", 2, "precalc: Not a material class: \"qq\"\n", ""},
      {"verify Zz", 2, "precalc: Not a material class: \"Zz\"\n", ""},
      {"longest Q+ --dir empty", 2, "precalc: Not a material class: \"Q+\"\n", ""},
      {"generate Q --threads 256", 2, "precalc: --threads takes 1 to 255\n", ""},
      {"verify Q --threads 0", 2, "precalc: --threads takes 1 to 255\n", ""},
      // Men no game can reach, refused as the solve refuses them.
      {"probe '4k3/8/8/8/P7/PPPPPPPP/8/4K3 w - - 0 1'", 2,
       "precalc: illegal position: White has more than 8 pawns: no game can reach this position.\n", ""},
      {"probe '4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w'", 2, "precalc: illegal position: White has more promoted men", ""},
  };
  for (const TCase& c : cases) {
    TTempFolder folder;
    TTempFolder::Write(folder.File("plain"), "a file, not a folder");
    std::filesystem::create_directory(folder.Path() / "empty");
    const TToolRun run = RunPrecalcIn(folder, c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << ": " << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.arguments << ": " << run.err;
    EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << c.arguments << ": " << run.out;
    EXPECT_EQ(run.err.find("pass 1"), std::string::npos) << c.arguments << ": no pass ran";
  }
}

// One check of the position for both tools: the same refusal, word for word.
TEST(PrecalcTool, AProbeRefusesAPositionAsTheSolveDoes) {
  TTempFolder folder;
  const std::string fen = "'4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1'";
  const TToolRun probe = RunPrecalcIn(folder, "probe " + fen);
  const TToolRun solve = RunToolIn(folder, TESSARINE_SOLVE_TOOL, fen + " 2");
  EXPECT_EQ(probe.exitCode, 2);
  EXPECT_EQ(solve.exitCode, 2);
  ASSERT_EQ(probe.err.rfind("precalc: ", 0), 0u) << probe.err;
  ASSERT_EQ(solve.err.rfind("solve: ", 0), 0u) << solve.err;
  EXPECT_EQ(probe.err.substr(9), solve.err.substr(7));
}

// Under an address limit (`ulimit -v`): a class whose work cannot fit is
// refused with its figures before anything is allocated, and an allocation
// that fails all the same (a data file larger than the room left, read by
// a probe) ends the job with a message. The sanitizers' shadow memory takes
// no such limit.
TEST(PrecalcTool, RunningOutOfMemoryEndsTheJobWithAMessage) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "no address limit under the sanitizers";
#else
  TTempFolder folder;
  // Six men: 10 x 64^5 indexes, a value and a mark each in the byte form.
  const TToolRun large = RunPrecalcIn(folder, "generate QRBN --dir data", "ulimit -v 4000000 && ");
  EXPECT_EQ(large.exitCode, 1) << large.err;
  EXPECT_EQ(large.err.rfind("precalc: class QRBN needs 20.0 GB, more than the ", 0), 0u) << large.err;
  EXPECT_NE(large.err.find(" GB allowed\n"), std::string::npos) << large.err;

  // King, queen, rook and bishop against the king: 167,772,160 bytes of
  // values (no mate anywhere), a file without a block on the disk and
  // without a check record.
  const std::string values = folder.File("data/QRB.precalc");
  std::filesystem::create_directory(folder.Path() / "data");
  TTempFolder::Write(values, "");
  std::filesystem::resize_file(values, 167772160);
  const std::string probe = "probe '8/8/8/3k4/8/8/8/KQRB4 w - -' --dir data";
  const TToolRun limited = RunPrecalcIn(folder, probe, "ulimit -v 100000 && ");
  EXPECT_EQ(limited.exitCode, 1) << limited.err;
  EXPECT_EQ(limited.err, "precalc: not enough memory: the work was ended\n");
  EXPECT_TRUE(limited.out.empty()) << limited.out;
  // With the memory it needs the file is read, and refused: it has no
  // record, and the classes it leads to, which would verify it, are missing.
  const TToolRun free = RunPrecalcIn(folder, probe);
  EXPECT_EQ(free.exitCode, 0) << free.err;
  EXPECT_EQ(free.out, "nodata\n");
  EXPECT_NE(free.err.find("Refused data file data/QRB.precalc"), std::string::npos) << free.err;
#endif
}

// Confined to one processor (a container, `taskset`), the generation asks
// for no more threads than it may run on: the thread library would warn on
// the error stream otherwise, among the tool's own lines.
TEST(PrecalcTool, AGenerationConfinedToOneProcessorAsksForNoMoreThreads) {
  if (std::system("command -v taskset >/dev/null 2>&1") != 0) GTEST_SKIP() << "no taskset here";
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  int processor = 0;
  while (!CPU_ISSET(processor, &allowed)) ++processor;
  TTempFolder folder;
  const TToolRun run = RunPrecalcIn(folder, "generate R --dir data", "taskset -c " + std::to_string(processor) + " ");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("TBB"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("written data/R.precalc"), std::string::npos) << run.err;
}

}  // namespace
