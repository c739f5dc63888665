// The moves log of the forced-mate root loop: the root move's line, then
// for each reply made its line with the lines of its search under it, then
// the mate line when every reply is mated; a root move off the level's list
// gives only the doubtful line, with the reason the context holds, and only
// below the search root. The twin without the log writes nothing and
// answers the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/heuristics_key.h"
#include "board/position_id.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "forcedmate/forced_mate_root.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "search/moves_log.h"
#include "search/search_layer_hooks.h"
#include "working_directory.h"

namespace {

using movetest::TRootBoard;

const std::string kSeparator(52, '-');

std::string IdOf(const TChessboard* b) { return ToAlphanum6(TChessboardId(b->m_ucSquares)); }

std::vector<std::string> Lines(const std::string& path) {
  std::istringstream in(TTempFolder::Read(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int TabsOf(const std::string& line) { return static_cast<int>(line.find_first_not_of('\t')); }

// Where the root loop runs: the line's root (k = 0), or two plies below it
// after the moves played by hand (k = 2), as in the analysis of a later
// position of a problem.
struct TSetUp {
  const char* fen;
  int plies;
  std::initializer_list<const char*> before;  // empty: the loop runs on the root
};

class TLoopBoard {
 public:
  TLoopBoard(const TSetUp& setUp, int level) : m_Root(setUp.fen, setUp.plies) {
    UseSearchLayerHooks(m_Root.get());
    m_Root->m_ucSearchMode = 2;
    m_pBoard = movetest::PlayLineByHand(m_Root.get(), setUp.before);
    WritableForcedMateSettings(StateOf(m_pBoard)).m_cForcedMateLevel = static_cast<std::int8_t>(level);
    m_pBoard->m_iHeuristicsKey = ComputeHeuristicsKey(m_pBoard);
  }
  ~TLoopBoard() { CloseMovesLogFile(m_Root->m_pSearchContext); }
  TLoopBoard(const TLoopBoard&) = delete;
  TLoopBoard& operator=(const TLoopBoard&) = delete;

  bool IsSetUp() { return m_Root.IsSetUp(); }
  TChessboard* get() { return m_pBoard; }
  int K() const { return m_pBoard->m_usRootPlies - m_pBoard->m_usPliesLeft; }
  // Below the root the search's earlier lines have opened the file.
  void OpenFileAsTheLineWould() {
    if (K() == 0) return;
    std::lock_guard lock(MovesLogLock());
    OpenMovesLoggerFile(m_pBoard->m_pSearchContext);
  }

 private:
  TRootBoard m_Root;
  TChessboard* m_pBoard;
};

std::string LogPath(const TScopedWorkingDirectory& directory) {
  return directory.Folder().File(MovesLogFileName(0, 0));
}

// The twin without the log: the same answer, and no line beyond the file's
// opening separator where the line had opened it.
void ExpectSilentTwin(const TSetUp& setUp, int level, std::uint8_t verify, const char* move, std::uint8_t answer) {
  TScopedWorkingDirectory directory;
  TLoopBoard board(setUp, level);
  board.OpenFileAsTheLineWould();
  EXPECT_EQ(ForcedMateRootLoopOf(level, verify, false, false)(board.get(), movetest::ParseMove(move)), answer) << move;
  if (board.K() == 0)
    EXPECT_FALSE(std::filesystem::exists(LogPath(directory))) << move;
  else
    EXPECT_EQ(Lines(LogPath(directory)), std::vector<std::string>{kSeparator}) << move;
}

const TSetUp kRookMate{"k7/8/8/3K4/8/8/8/7R w", 5, {}};
// The same position two plies below the line's root.
const TSetUp kRookMateBelow{"1k6/8/8/3K4/8/8/7R/8 w", 7, {"h2h1", "b8a8"}};

TEST(FindForcedMateRootMovesLog, TheRootMovesLineFramesItsRepliesAndTheirSearches) {
  const struct {
    TSetUp setUp;
    int level;
    std::uint8_t verify;
    const char* move;
    std::uint8_t answer;
  } rows[] = {
      // Mate at once: the move line and the mate line, no reply line.
      {{"6k1/5ppp/8/8/8/8/8/R5K1 w", 3, {}}, 0, 0, "a1a8", 1},
      // Kc6: both king moves are mated.
      {kRookMate, 5, 0, "d5c6", 1},
      {kRookMate, 9, 1, "d5c6", 1},
      {kRookMateBelow, 5, 255, "d5c6", 1},
      // Rh8+: Kb7 escapes.
      {kRookMate, 5, 0, "h1h8", 0},
      {kRookMateBelow, 5, 0, "h1h8", 0},
  };
  for (const auto& row : rows) {
    ExpectSilentTwin(row.setUp, row.level, row.verify, row.move, row.answer);
    TScopedWorkingDirectory directory;
    TLoopBoard board(row.setUp, row.level);
    ASSERT_TRUE(board.IsSetUp());
    board.OpenFileAsTheLineWould();
    TChessboard* b = board.get();
    const int k = board.K();
    const TMove move = movetest::ParseMove(row.move);
    ASSERT_EQ(ForcedMateRootLoopOf(row.level, row.verify, true, false)(b, move), row.answer) << row.move;

    // The positions after each of Black's legal replies, by the reference.
    TChessboard* after = materef::PlayOnChild(b, move);
    const std::string afterId = IdOf(after);
    TMove replies[materef::kMoveRoom];
    const int count = materef::LegalMoves(after, replies);
    std::set<std::string> replyIds;
    for (int j = 0; j < count; ++j) replyIds.insert(IdOf(materef::PlayOnChild(after, replies[j])));

    const std::vector<std::string> lines = Lines(LogPath(directory));
    ASSERT_GE(lines.size(), 3u) << row.move;
    EXPECT_EQ(lines[0], kSeparator);
    const std::string number = std::to_string(k / 2 + 1);
    // The move line, the pass text on the line's first move only.
    const std::string& moveLine = lines[1];
    EXPECT_EQ(TabsOf(moveLine), k + 1) << moveLine;
    EXPECT_EQ(moveLine.substr(k + 1, number.size() + 1), number + ".") << moveLine;
    const std::string tail = " " + afterId + (k == 0 ? " Pass 2" : "");
    ASSERT_GE(moveLine.size(), tail.size());
    EXPECT_EQ(moveLine.substr(moveLine.size() - tail.size()), tail) << moveLine;

    // Between the move line and the end, every line is one ply deeper or
    // more; those one ply deeper that name a move are the replies made.
    const bool mate = row.answer == 1;
    const std::size_t end = lines.size() - 1;
    std::set<std::string> logged;
    for (std::size_t i = 2; i < end; ++i) {
      EXPECT_GE(TabsOf(lines[i]), k + 2) << lines[i];
      const std::string head = number + " ... ";
      if (TabsOf(lines[i]) != k + 2 || lines[i].compare(k + 2, head.size(), head) != 0) continue;
      const std::string text = lines[i].substr(k + 2 + head.size());
      if (text.find(' ') == std::string::npos) continue;  // a result line of the child
      const std::string id = text.substr(text.find(' ') + 1);
      EXPECT_EQ(replyIds.count(id), 1u) << lines[i];
      logged.insert(id);
    }
    if (mate) {
      // Every reply was answered, each under its own line.
      EXPECT_EQ(logged, replyIds) << row.move;
      EXPECT_EQ(lines[end], std::string(k + 1, '\t') + number + ".mate");
    } else if (k == 0) {
      // The root's doubtful line is not written.
      EXPECT_GE(TabsOf(lines[end]), k + 2) << lines[end];
      EXPECT_FALSE(logged.empty());
    } else {
      const std::string doubtful = std::string(k, '\t') + std::to_string(k / 2) + " ...doubtful";
      EXPECT_EQ(lines[end].substr(0, doubtful.size()), doubtful) << lines[end];
    }
  }
}

// Kc6 is no check, so level 0 does not list it; Pa2 and Ka1 give no check
// at all, so level 0 lists nothing, the one case that writes its own
// reason. At the line's root nothing at all is written.
TEST(FindForcedMateRootMovesLog, ARootMoveOffTheListWritesOnlyTheDoubtfulLineBelowTheRoot) {
  const TSetUp kPawn{"k7/8/8/8/8/8/P7/K7 w", 5, {}};
  const TSetUp kPawnBelow{"1k6/8/8/8/8/8/P7/K7 w", 7, {"a1b1", "b8a8"}};
  const struct {
    TSetUp setUp;
    const char* move;
    std::int32_t reason;  // the context's before the call
    const char* line;     // null: no file
    std::int32_t reasonAfter;
  } rows[] = {
      {kRookMate, "d5c6", SH_KEEPKINGONTHEEDGE, nullptr, SH_KEEPKINGONTHEEDGE},
      {kPawn, "a2a3", SH_KEEPKINGONTHEEDGE, nullptr, SH_FINDFORCEDMATE},
      {kRookMateBelow, "d5c6", SH_KEEPKINGONTHEEDGE, "\t\t1 ...doubtful (SH_KEEPKINGONTHEEDGE)", SH_KEEPKINGONTHEEDGE},
      {kRookMateBelow, "d5c6", -5, "\t\t1 ...doubtful/impossible (-5)", -5},
      {kRookMateBelow, "d5c6", 0, "\t\t1 ...doubtful (0 (temp.reg.))", 0},
      {kPawnBelow, "a2a3", SH_KEEPKINGONTHEEDGE, "\t\t1 ...doubtful (SH_FINDFORCEDMATE)", SH_FINDFORCEDMATE},
  };
  for (const auto& row : rows) {
    ExpectSilentTwin(row.setUp, 0, 0, row.move, 0);
    TScopedWorkingDirectory directory;
    TLoopBoard board(row.setUp, 0);
    ASSERT_TRUE(board.IsSetUp());
    board.OpenFileAsTheLineWould();
    StateOf(board.get()).m_MovesLog.m_iDecidingHeuristic = row.reason;
    EXPECT_EQ(ForcedMateRootLoopOf(0, 0, true, false)(board.get(), movetest::ParseMove(row.move)), 0) << row.move;
    EXPECT_EQ(StateOf(board.get()).m_MovesLog.m_iDecidingHeuristic, row.reasonAfter) << row.move;
    if (row.line == nullptr) {
      EXPECT_FALSE(std::filesystem::exists(LogPath(directory))) << row.move;
      continue;
    }
    const std::vector<std::string> expected = {kSeparator, row.line};
    EXPECT_EQ(Lines(LogPath(directory)), expected) << row.move << ", reason " << row.reason;
  }
}

}  // namespace
