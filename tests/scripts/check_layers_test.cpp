// The layer check on small trees of its own: an upward include and a
// forward declaration of a higher layer's type are refused; includes and
// declarations that point down, or name a type no header defines, pass.
// Inside the heuristics the same holds for the order of its rooms.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "temp_folder.h"

namespace {

using TFiles = std::vector<std::pair<std::string, std::string>>;

// The problem layer defines TChessProblem; the board defines TChessboard.
const TFiles kBase = {
    {"src/platform/host.h", "#pragma once\nclass IHost {};\n"},
    {"src/board/chessboard.h", "#pragma once\n#include \"platform/host.h\"\nstruct TChessboard {\n  int m_iPly;\n};\n"},
    {"src/problem/chess_problem.h",
     "#pragma once\n#include \"board/chessboard.h\"\nstruct TChessProblem : TChessboard {\n  int m_iNumber;\n};\n"},
};

// The exit status is -1 when the command did not end normally, which matches neither the 0 nor the
// 1 the tests expect.
struct TRun {
  int m_nStatus;
  std::string m_sOutput;
};

// Writes the base tree plus the extra files into a temporary folder, runs the check script on it
// and collects what it printed. The output is read before the folder object goes out of scope.
TRun CheckLayers(const TFiles& extra) {
  TTempFolder root;
  TFiles files = kBase;
  files.insert(files.end(), extra.begin(), extra.end());
  for (const auto& [path, text] : files) {
    std::filesystem::create_directories((root.Path() / path).parent_path());
    TTempFolder::Write((root.Path() / path).string(), text);
  }
  // Lies beside src and not inside it, apart from the sources being checked.
  const std::string output = root.File("output.txt");
  // The single quotes keep paths with spaces in one piece. Standard error joins the same file, so
  // a report is found whichever stream the script uses.
  const std::string command =
      std::string("bash '") + TESSARINE_CHECK_LAYERS + "' '" + root.Path().string() + "' > '" + output + "' 2>&1";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code, and WEXITSTATUS has a meaning only after
  // WIFEXITED holds.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TTempFolder::Read(output)};
}

// Both the status and the text are checked. A shell that cannot find the script exits with 127, so
// demanding exactly 1 keeps that from passing as a refusal.
TEST(CheckLayers, RefusesWhatPointsUp) {
  struct TCase {
    const char* m_szName;
    TFiles m_Files;
    const char* m_szReport;
  };
  // A declaration is judged by where the type is defined, so the row about the filter's type also
  // has to supply the header that defines it. The other declaration rows rely on the base tree for
  // that.
  const TCase cases[] = {
      {"a board header declares the problem",
       {{"src/board/owner.h", "#pragma once\nstruct TChessProblem;\nstruct TOwner {\n  TChessProblem* m_p;\n};\n"}},
       "src/board/owner.h:2: board may not declare TChessProblem, a type of problem"},
      {"a platform source declares the board",
       {{"src/platform/host.cpp", "#include \"platform/host.h\"\nclass TChessboard;\n"}},
       "src/platform/host.cpp:2: platform may not declare TChessboard, a type of board"},
      {"a board source includes the problem",
       {{"src/board/chessboard.cpp", "#include \"problem/chess_problem.h\"\n"}},
       "board may not include problem"},
      {"the relaxation includes the heuristic choice",
       {{"src/heuristics/relaxation/passes.cpp", "#include \"heuristics/choice/survey.h\"\n"}},
       "src/heuristics/relaxation/passes.cpp:1: heuristics/relaxation may not include heuristics/choice"},
      {"the reply checks include the scorer that runs them",
       {{"src/heuristics/reply_checks/block.h",
         "#pragma once\n#include \"heuristics/common/counts.h\"\n#include \"heuristics/scorer/rules.h\"\n"}},
       "src/heuristics/reply_checks/block.h:3: heuristics/reply_checks may not include heuristics/scorer"},
      {"the common room includes an entry table at the top",
       {{"src/heuristics/common/counts.cpp", "#include \"heuristics/heuristics_entry_table.h\"\n"}},
       "heuristics/common may not include heuristics/top"},
      {"the scorer declares a type of the filter",
       {{"src/heuristics/filter/filter_call.h", "#pragma once\nstruct TFilterCall {};\n"},
        {"src/heuristics/scorer/rules.h", "#pragma once\nstruct TFilterCall;\n"}},
       "src/heuristics/scorer/rules.h:2: heuristics/scorer may not declare TFilterCall, a type of heuristics/filter"},
      {"a room the order does not know",
       {{"src/heuristics/extras/probe.h", "#pragma once\n"}},
       "src/heuristics/extras is not a known room"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.m_szName);
    const TRun run = CheckLayers(c.m_Files);
    EXPECT_EQ(run.m_nStatus, 1);
    // The whole output is shown on failure, because a changed wording and an unreported rule look
    // alike otherwise.
    EXPECT_NE(run.m_sOutput.find(c.m_szReport), std::string::npos) << run.m_sOutput;
  }
}

// Guards against a check that refuses too much. Several included headers, such as the one from the
// choice room, are not written to this tree, so an include is judged by its path alone. TCounts is
// defined in the reply checks and declared in the filter, which passes as pointing down.
TEST(CheckLayers, PassesWhatPointsDown) {
  const TRun run = CheckLayers({
      // A declaration of a lower layer's type, of one of its own, and of a
      // type no header defines.
      {"src/problem/problem_file.h", "#pragma once\nstruct TChessboard;\nstruct TChessProblem;\nclass TOpaque;\n"},
      {"src/board/moves.h", "#pragma once\nstruct TChessboard;\n"},
      // Each heuristics room reads the rooms below it; the top reads all.
      {"src/heuristics/common/counts.h", "#pragma once\n#include \"board/chessboard.h\"\n"},
      {"src/heuristics/relaxation/passes.cpp", "#include \"heuristics/common/counts.h\"\n"},
      {"src/heuristics/scorer/rules.cpp",
       "#include \"heuristics/reply_checks/block.h\"\n#include \"heuristics/scorer/rules.h\"\n"},
      {"src/heuristics/choice/survey.cpp",
       "#include \"heuristics/sea_snake/moves.h\"\n#include \"heuristics/filter/filter.h\"\n"},
      {"src/heuristics/heuristics_entry_table.cpp", "#include \"heuristics/choice/survey.h\"\n"},
      {"src/heuristics/reply_checks/block.h", "#pragma once\nstruct TCounts {};\n"},
      {"src/heuristics/filter/filter.h", "#pragma once\nstruct TCounts;\nstruct TFilterCall;\n"},
      {"src/heuristics/filter/filter_call.h", "#pragma once\nstruct TFilterCall {};\n"},
  });
  // One status covers all the files together, so the printed output is what tells which of them
  // was refused.
  EXPECT_EQ(run.m_nStatus, 0) << run.m_sOutput;
}

}  // namespace
