// The moves log: its lines byte for byte, its files per problem and slot,
// its silence inside probes, one whole line at a time from many threads,
// and the trace of a small search.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/position_id.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "reference_check.h"
#include "search/find_mate.h"
#include "search/moves_log.h"
#include "search/search_layer_hooks.h"
#include "working_directory.h"

namespace {

using movetest::ParseMove;
using movetest::PlayLine;
using movetest::TRootBoard;

// A log file opened by LogMove begins with this line, so a file holding a single logged move has
// two lines.
const std::string kSeparator(52, '-');

std::string IdOf(const TChessboard* b) { return ToAlphanum6(TChessboardId(b->m_ucSquares)); }

// Reads the whole file at once. The newline that ends the last line adds no empty element, so
// size() is the number of lines written.
std::vector<std::string> Lines(const std::string& path) {
  std::istringstream in(TTempFolder::Read(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A root board of problem 7 in a folder of its own.
class MovesLog : public ::testing::Test {
 protected:
  MovesLog() : m_Root("4k3/8/8/8/8/8/8/R3K3 w", 3) {
    m_Problem.m_nId = 7;
    m_Root->m_pProblem = &m_Problem;
  }
  // Runs before the members are destroyed, while the root's context still exists. The open log is
  // closed before its folder goes, since some platforms refuse to delete an open file.
  ~MovesLog() override { CloseMovesLogFile(m_Root->m_pSearchContext); }

  // The logging calls on boards played from the root read this same state, so a test steers them
  // by writing its counters and its deciding reason directly.
  TSearchStatePlain& State() { return m_Root->m_pSearchContext->m_State.m_Plain; }
  std::vector<std::string> FileLines(int slot) {
    // The file is flushed line by line: no close is needed to read it.
    return Lines(m_Directory.Folder().File(MovesLogFileName(7, slot)));
  }
  bool FileExists(int slot) { return std::filesystem::exists(m_Directory.Folder().File(MovesLogFileName(7, slot))); }

  // Members are destroyed in reverse order: the root board first, then the problem it points to,
  // and the folder last.
  TScopedWorkingDirectory m_Directory;
  TChessProblem m_Problem;
  TRootBoard m_Root;
};

TEST_F(MovesLog, WritesMovesResultsAndTextsIndentedByTheirPly) {
  TChessboard* white1 = PlayLine(m_Root.get(), {"a1a7"});
  TChessboard* black1 = PlayLine(m_Root.get(), {"a1a7", "e8f8"});
  TChessboard* white2 = PlayLine(m_Root.get(), {"a1a7", "e8f8", "a7a8"});
  ASSERT_NE(white2, nullptr);
  const TMove notMade = ParseMove("e8d8");

  LogMove(white1, nullptr, true);
  LogMove(black1, nullptr, true);
  // The move is logged on the board it would be played from, so it stands one tab deeper than
  // white1's own line. As it was not made, its text has no piece letter and no position id.
  LogMove(white1, &notMade, false);
  LogMove(white2, nullptr, true);
  LogResult(white2, 1);
  LogResult(black1, 0);
  LogText(white1, "Mate found (pos.in temp.reg.)");
  LogResult(m_Root.get(), 1);  // the root's own result is never written

  // The key is taken from the board instead of being written out as a number. Of the two spaces
  // before QuickMode, the first closes the numbers and stays even when no text follows.
  char pass[64];
  std::snprintf(pass, sizeof pass, " Pass 1a Heur=0 HeurParams=%d  QuickMode", white1->m_iHeuristicsKey);
  // Eight lines: the separator, then four moves, two results and one text in the order of the
  // calls. The tabs follow the board's ply: one for white1, two for black1, three for white2.
  const std::vector<std::string> expected = {
      kSeparator,         "\t1.Ra1-a7 " + IdOf(white1) + pass, "\t\t1 ... Ke8-f8 " + IdOf(black1),
      "\t\t1 ... e8-d8",  "\t\t\t2.Ra7-a8 " + IdOf(white2),    "\t\t\t2.mate",
      "\t\t1 ...no mate", "\tMate found (pos.in temp.reg.)",
  };
  EXPECT_EQ(FileLines(0), expected);
}

TEST_F(MovesLog, ThePassTextNamesThePassAndTheRelaxationStep) {
  const struct {
    std::uint8_t mode;
    std::uint8_t relaxCount;
    std::uint32_t heuristics;
    const char* pass;
  } rows[] = {
      {1, 0, 0, "1a Heur=0 HeurParams=%d "},
      {1, 1, 0x4, "1b Heur=4 HeurParams=%d "},
      {2, 0, 0, "2"},
  };
  for (const auto& row : rows) {
    // Mode, heuristics and relaxation step are set before the move is played, because the line is
    // logged from the new board and not from the root.
    m_Root->m_ucSearchMode = row.mode;
    m_Root->m_uiSpecialHeuristics = row.heuristics;
    WritableHeuristicSettings(State()).m_ucRelaxCount = row.relaxCount;
    TChessboard* white1 = PlayLine(m_Root.get(), {"a1a7"});
    ASSERT_NE(white1, nullptr);
    LogMove(white1, nullptr, true);
    char pass[96];
    // The row of mode 2 has no place for the key; printf-style functions evaluate a surplus
    // argument and ignore it.
    std::snprintf(pass, sizeof pass, row.pass, white1->m_iHeuristicsKey);
    const std::string start = "\t1.Ra1-a7 " + IdOf(white1) + " Pass " + pass;
    // The file keeps the lines of the earlier rows, so only the last one belongs to this row.
    const std::string line = FileLines(0).back();
    // The heuristics' own text follows the first pass's numbers.
    if (row.mode == 1)
      EXPECT_EQ(line.substr(0, start.size()), start);
    else
      EXPECT_EQ(line, start);
  }
  // Without safe mode the first pass may take quick answers and says so.
  m_Root->m_uiSpecialHeuristics = 0;
  WritableHeuristicSettings(State()).m_ucRelaxCount = 0;
  // The last row left mode 2, whose text has no HeurParams part for the search below to find.
  m_Root->m_ucSearchMode = 1;
  for (const std::uint8_t safe : {0, 1}) {
    m_Problem.m_bSafeMode = safe;
    AttachSolveControl(m_Root.get(), &m_Problem);
    TChessboard* white1 = PlayLine(m_Root.get(), {"a1a7"});
    LogMove(white1, nullptr, true);
    AttachSolveControl(m_Root.get(), nullptr);
    const std::string line = FileLines(0).back();
    // Compares only the tail. With a key of 12 it is "HeurParams=12 " in safe mode and
    // "HeurParams=12  QuickMode" without it.
    EXPECT_EQ(line.substr(line.rfind("HeurParams=")),
              "HeurParams=" + std::to_string(white1->m_iHeuristicsKey) + (safe ? " " : "  QuickMode"));
  }
}

TEST_F(MovesLog, ResultTextsNameTheResultAndTheDoubtfulReason) {
  TChessboard* white1 = PlayLine(m_Root.get(), {"a1a7"});
  TChessboard* black1 = PlayLine(m_Root.get(), {"a1a7", "e8f8"});
  ASSERT_NE(black1, nullptr);
  // The reason counts only for result 255. A single known bit such as 0x80 is named, while two
  // bits (0x84) give "(...)". After a Black move -5 and -32 are printed as impossible, but -33
  // falls back to "(...)". Result 7 has no meaning of its own and reads as an error.
  const struct {
    const TChessboard* board;
    std::uint8_t result;
    std::int32_t reason;
    const char* text;
  } rows[] = {
      {white1, 0, 0, "1.no mate"},
      {white1, 1, 0, "1.mate"},
      {black1, 252, 0, "1 ...end of FindForcedMate depth"},
      {black1, 253, 0, "1 ...position repetition"},
      {white1, 7, 0, "1.result error"},
      {white1, 255, 0x80, "1.doubtful (SH_DONTLETFIGUREUNBLOCK)"},
      {white1, 255, 0x84, "1.doubtful (...)"},
      {white1, 255, -1, "1.doubtful (-1 (temp.reg.))"},
      {white1, 255, 0, "1.doubtful (0 (temp.reg.))"},
      {black1, 255, -5, "1 ...doubtful/impossible (-5)"},
      {black1, 255, -32, "1 ...doubtful/impossible (-32)"},
      {black1, 255, -33, "1 ...doubtful (...)"},
  };
  for (const auto& row : rows) {
    // The reason is no parameter of the text function, which reads it from the shared state, so it
    // must be set before each call.
    State().m_MovesLog.m_iDecidingHeuristic = row.reason;
    EXPECT_EQ(MovesLogResultText(row.board, row.result), row.text);
  }
  // The line written is the text behind the move's indentation.
  LogMove(white1, nullptr, true);
  State().m_MovesLog.m_iDecidingHeuristic = -5;
  // The move line above has opened the file; without it this result would be dropped.
  LogResult(black1, 255);
  EXPECT_EQ(FileLines(0).back(), "\t\t1 ...doubtful/impossible (-5)");
}

TEST_F(MovesLog, NothingIsWrittenInsideProbesAndChecks) {
  TChessboard* white1 = PlayLine(m_Root.get(), {"a1a7"});
  ASSERT_NE(white1, nullptr);
  State().m_Counters.m_ucQuickerMateNesting = 1;
  LogMove(white1, nullptr, true);
  State().m_Counters.m_ucQuickerMateNesting = 0;
  // Either counter alone silences the log, and any nesting above zero is enough.
  State().m_Counters.m_ucDoubtfulCheckNesting = 2;
  LogMove(white1, nullptr, true);
  EXPECT_FALSE(FileExists(0));
  State().m_Counters.m_ucDoubtfulCheckNesting = 0;
  LogMove(white1, nullptr, true);
  State().m_Counters.m_ucQuickerMateNesting = 1;
  LogResult(white1, 1);
  LogText(white1, "hidden");
  State().m_Counters.m_ucQuickerMateNesting = 0;
  // The separator and the one move logged with both counters at zero; the result and the text
  // inside the probe are missing.
  EXPECT_EQ(FileLines(0).size(), 2u);
}

TEST_F(MovesLog, ResultsAndTextsNeverOpenAFile) {
  TChessboard* white1 = PlayLine(m_Root.get(), {"a1a7"});
  LogResult(white1, 1);
  LogText(white1, "text");
  EXPECT_FALSE(FileExists(0));
}

TEST_F(MovesLog, AWorkerWritesItsOwnFileAndResultsIntoTheInheritedOne) {
  TChessboard* white1 = PlayLine(m_Root.get(), {"a1a7"});
  LogMove(white1, nullptr, true);

  // The worker's board with a clone of the context, which inherits the file.
  TChessboard workerRoot(false);
  // The copy gets its own context, but the file pointer in it is the parent's.
  CopyChessboard(&workerRoot, white1);
  TSearchContext* worker = workerRoot.m_pSearchContext;
  ASSERT_EQ(worker->m_State->m_MovesLog.m_pMovesLogFile, State().m_MovesLog.m_pMovesLogFile);
  // The slot is part of the file name, so the worker's next move line opens a file of its own.
  worker->m_State->m_Thread.m_shSlotId = 3;
  // workerRoot already stands after a1a7, so only Black's reply is played here.
  TChessboard* black1 = PlayLine(&workerRoot, {"e8f8"});
  ASSERT_NE(black1, nullptr);
  LogResult(black1, 0);  // no move line yet: into the inherited file
  LogMove(black1, nullptr, true);
  LogResult(black1, 1);
  const std::string black1Id = IdOf(black1);  // the board goes with the context
  FreeSearchContext(&workerRoot);             // a clone never closes what it inherited

  // Still reaches the parent's file after the worker's context is freed, which shows that the free
  // left the file open.
  LogResult(white1, 1);
  const std::vector<std::string> parent = FileLines(0);
  ASSERT_EQ(parent.size(), 4u);
  EXPECT_EQ(parent[2], "\t\t1 ...no mate");
  EXPECT_EQ(parent[3], "\t1.mate");
  const std::vector<std::string> own = FileLines(3);
  ASSERT_EQ(own.size(), 4u);
  EXPECT_EQ(own[0], kSeparator);
  EXPECT_EQ(own[1], "NextMultithreadingLevel analysis...");
  EXPECT_EQ(own[2], "\t\t1 ... Ke8-f8 " + black1Id);
  EXPECT_EQ(own[3], "\t\t1 ...mate");
}

TEST_F(MovesLog, ASecondSolveAppendsBehindANewSeparator) {
  TChessboard* white1 = PlayLine(m_Root.get(), {"a1a7"});
  LogMove(white1, nullptr, true);
  // Closing makes the next move line open the file again, and opening appends instead of
  // truncating.
  CloseMovesLogFile(m_Root->m_pSearchContext);
  LogMove(white1, nullptr, true);
  const std::vector<std::string> lines = FileLines(0);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], kSeparator);
  EXPECT_EQ(lines[2], kSeparator);
  EXPECT_EQ(lines[1], lines[3]);
}

TEST_F(MovesLog, AFileThatCannotBeOpenedDropsTheLineAndIsTriedAgain) {
  TChessboard* white1 = PlayLine(m_Root.get(), {"a1a7"});
  // A folder in the file's place.
  std::filesystem::create_directory(m_Directory.Folder().File(MovesLogFileName(7, 0)));
  LogMove(white1, nullptr, true);
  EXPECT_EQ(State().m_MovesLog.m_pMovesLogFile, nullptr);
  std::filesystem::remove(m_Directory.Folder().File(MovesLogFileName(7, 0)));
  LogMove(white1, nullptr, true);
  // The separator and the second move: the line dropped earlier is not written later.
  EXPECT_EQ(FileLines(0).size(), 2u);
}

TEST_F(MovesLog, ThreadsSharingAFileNeverMixTheirLines) {
  TChessboard* white1 = PlayLine(m_Root.get(), {"a1a7"});
  LogMove(white1, nullptr, true);
  TChessboard other(false);
  CopyChessboard(&other, white1);
  ASSERT_EQ(other.m_pSearchContext->m_State->m_MovesLog.m_pMovesLogFile, State().m_MovesLog.m_pMovesLogFile);

  // At a scale of 1 each thread writes 2000 lines, so the file ends with 4002.
  constexpr int kLines = 2000 / refcheck::kScale;
  const std::string a(300, 'a'), b(300, 'b');
  auto write = [](const TChessboard* board, const std::string& text) {
    for (int i = 0; i < kLines; ++i) LogText(board, text.c_str());
  };
  std::thread first(write, white1, a);
  std::thread second(write, &other, b);
  first.join();
  second.join();
  // Only after both joins, since the second thread logs through this board.
  FreeSearchContext(&other);

  const std::vector<std::string> lines = FileLines(0);
  ASSERT_EQ(lines.size(), 2u + 2 * kLines);
  int seenA = 0, seenB = 0;
  // Starts behind the separator and the move line. A line mixed from both threads equals neither
  // text, so it would leave a count short.
  for (std::size_t i = 2; i < lines.size(); ++i) {
    seenA += lines[i] == "\t" + a;
    seenB += lines[i] == "\t" + b;
  }
  EXPECT_EQ(seenA, kLines);
  EXPECT_EQ(seenB, kLines);
}

}  // namespace

namespace {

// The node without special heuristics, with or without its moves log.
TNodeResult Search(TChessboard* b, bool logMoves) {
  // In this mode the pass text is just "Pass 2", without heuristic numbers.
  b->m_ucSearchMode = 2;
  return logMoves ? FindMate<0, true, true>(b, true) : FindMate<0, false, true>(b, true);
}

// Mate in two: 1.Kc7 Ka7 2.Ra1 mate. Every White first move stands at one
// tab with the pass, Black's replies and their nodes' results at two, and
// the key's node reports the mate at the key's indentation.
TEST(MovesLogOfASearch, TracesEveryMoveAndResultOnlyWhenLogging) {
  for (const bool logMoves : {false, true}) {
    TScopedWorkingDirectory directory;
    TRootBoard root("k7/8/2K5/8/8/8/8/7R w", 3);
    UseSearchLayerHooks(root.get());
    EXPECT_EQ(Search(root.get(), logMoves), TNodeResult::Mate);
    CloseMovesLogFile(root->m_pSearchContext);
    const std::string path = directory.Folder().File(MovesLogFileName(0, 0));
    if (!logMoves) {
      EXPECT_FALSE(std::filesystem::exists(path));
      continue;
    }
    const std::vector<std::string> lines = Lines(path);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), kSeparator);
    const TChessboard* key = PlayLine(root.get(), {"c6c7"});
    const TChessboard* reply = PlayLine(root.get(), {"c6c7", "a8a7"});
    ASSERT_NE(reply, nullptr);
    // The search ends with the key, so the file closes with the key's move, Black's only reply and
    // the key's result. The size check above keeps end() - 3 inside the vector.
    const std::vector<std::string> keyTail(lines.end() - 3, lines.end());
    const std::vector<std::string> expectedTail = {"\t1.Kc6-c7 " + IdOf(key) + " Pass 2",
                                                   "\t\t1 ... Ka8-a7 " + IdOf(reply), "\t1.mate"};
    EXPECT_EQ(keyTail, expectedTail);
    int firstMoves = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      // A prefix test: rfind from position 0 can match only at the start. Lines at two tabs fail
      // it, as their second character is a tab.
      if (line.rfind("\t1.", 0) == 0) {
        // Counts the closing "1.mate" line along with White's first moves.
        ++firstMoves;
        EXPECT_TRUE(line.find(" Pass 2") != std::string::npos || line == "\t1.mate") << line;
      } else {
        EXPECT_EQ(line.rfind("\t\t1 ...", 0), 0u) << line;
      }
    }
    EXPECT_GE(firstMoves, 2);
  }
}

}  // namespace
