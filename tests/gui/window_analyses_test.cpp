// The analyses of a position reached on the board, started from the window
// as the user starts them: with Black to move Black's best defence (one of
// the replies the brute-force reference finds resisting longest), with
// White to move the position analysis (a key of the reference's shortest
// mate), the play of command 164 down to the mate, the engine's move in a
// move task, and a stop during each analysis: no box, no false line.

#include <algorithm>
#include <chrono>

#include "../support/defence_reference.h"
#include "../support/kqk_distances.h"
#include "board/move_text.h"
#include "command_window_fixture.h"
#include "gui/board_mouse.h"
#include "gui/board_moves.h"
#include "gui/solve_thread.h"
#include "gui/solving_commands.h"
#include "move_test_helpers.h"
#include "problem/check_state.h"

namespace {

const char* const kAnalysisCollection =
    "UTF-8\n"
    "1 #2\n{\n\tDescription: Rook and king\n\tFEN: k7/p7/2K5/8/8/8/8/7R\n}\n"
    "2 #3\n{\n\tDescription: Our three-mover\n\tFEN: 6N1/8/1P6/8/8/B7/7p/k3K2R\n}\n"
    "3 #2\n{\n\tDescription: Promotion key\n\tFEN: 1k6/6P1/R7/2R5/8/8/8/5K2\n}\n"
    "4 #10\n{\n\tDescription: Rook against the king in the centre\n\tFEN: 8/8/8/4k3/8/8/8/R3K3\n}\n"
    "5 \n{\n\tDescription: A move task\n\tFEN: 6k1/5ppp/8/8/8/8/5PPP/R5K1\n}\n"
    "6 #3\n{\n\tDescription: Two rooks and a bishop\n\tFEN: 7B/8/8/8/4RR1K/8/5p2/5k2\n}\n"
    "7 #7\n{\n\tDescription: King and queen against king\n\tFEN: 4k3/8/8/8/8/8/8/KQ6\n}\n";

bool Idle() {
  return !IsCurrentProblemBusy() && !Presentation().m_bAnimationRunning.load() && !AnySolveRunning() &&
         Presentation().m_ucMainVariantAfterSolve.load() == 0;
}

class WindowAnalyses : public CommandWindowTest {
 protected:
  std::string CollectionText() const override { return kAnalysisCollection; }

  void TearDown() override {
    if (IsCurrentProblemBusy()) Command(CMD_STOP);
    ServeUntil(Idle, std::chrono::seconds(30));
    CommandWindowTest::TearDown();
  }

  // Plays the moves on the shown board as the user does.
  void Play(std::initializer_list<const char*> moves) {
    for (const char* text : moves) {
      const TMove move = movetest::ParseMove(text);
      ASSERT_TRUE(PlayMoveOnShownBoard(move.m_ucFrom, move.m_ucTo, move.PromotionKind())) << text;
    }
  }

  // Starts the analysis of the shown position and waits for its move.
  void AnalyseShown(int command) {
    m_vMessages.clear();
    Command(command);
    ASSERT_TRUE(ServeUntil(Idle)) << "the analysis did not end";
  }

  // The text the status line gives a move on the board before it.
  static std::string MoveText(const TChessboard* before, TMove move) {
    char text[MOVE_TEXT_SIZE];
    Move2String(move, text, before->m_ucSquares[move.m_ucFrom], before->m_ucSquares[move.m_ucTo] != EMPTY);
    return text;
  }

  bool BoxSaid(const std::string& part) const {
    return std::any_of(m_vMessages.begin(), m_vMessages.end(),
                       [&](const TMessageBoxCall& call) { return call.m_sText.find(part) != std::string::npos; });
  }
};

// Black to move after White's first move: the defence played is one of the
// reference's longest-resisting replies, and the status line says what is
// proven; the more exact analysis lists the equally good replies.
TEST_F(WindowAnalyses, BlackDefenceIsALongestResistingReplyOfTheReference) {
  const struct {
    std::int32_t problem;
    const char* white;
    int command;
    const char* text;
  } cases[] = {
      {1, "h1h2", CMD_START, "Mate in the requested stipulation was refuted with: "},
      {6, "h8d4", CMD_START_ALL_SOLUTIONS, "Not found any defence against mate. The best looks: "},
      {1, "h1h2", CMD_START_ALL_SOLUTIONS, "Mate in the requested stipulation was refuted with: "},
      {3, "g7g8q", CMD_START, "The only reply: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.white) + " " + std::to_string(c.command));
    GoTo(c.problem);
    Play({c.white});
    TChessboard* analysed = g_ShownBoard;
    const std::vector<std::string> longest = materef::LongestResistingReplies(materef::ReplyMateLengths(analysed));
    AnalyseShown(c.command);
    EXPECT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
    ASSERT_NE(g_ShownBoard, analysed) << GetStatusText();
    const std::string played = movetest::MoveText(g_ShownBoard->m_LastMove);
    EXPECT_NE(std::find(longest.begin(), longest.end(), played), longest.end()) << played;
    EXPECT_EQ(GetStatusText().rfind(c.text + MoveText(analysed, g_ShownBoard->m_LastMove), 0), 0u) << GetStatusText();
    // The more exact analysis lists every refutation.
    if (c.command == CMD_START_ALL_SOLUTIONS && c.problem == 1) {
      EXPECT_NE(GetStatusText().find(", a7-a5"), std::string::npos) << GetStatusText();
    }
    UndoAllMoves(true, true);
  }
}

// After 1.Qb7 the king's two moves hold out alike (by the table of the
// ending): the more exact analysis shows one and names the other, as the
// console's --defence --all does; the quick one shows one of them.
TEST_F(WindowAnalyses, TheMoreExactDefenceNamesEveryReplyThatHoldsOutAsLong) {
  const kqk::TTable& table = kqk::Table();
  ASSERT_EQ(table.WhiteMatesIn({0, 49, 59}), table.WhiteMatesIn({0, 49, 61}));  // after ...Kd8, ...Kf8
  for (const int command : {CMD_START_ALL_SOLUTIONS, CMD_START}) {
    SCOPED_TRACE(command);
    GoTo(7);
    Play({"b1b7"});
    TChessboard* analysed = g_ShownBoard;
    AnalyseShown(command);
    EXPECT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
    ASSERT_NE(g_ShownBoard, analysed) << GetStatusText();
    const std::string played = MoveText(analysed, g_ShownBoard->m_LastMove);
    const std::string other = played == "Ke8-d8" ? "Ke8-f8" : "Ke8-d8";
    ASSERT_TRUE(played == "Ke8-d8" || played == "Ke8-f8") << played;
    const std::string status = GetStatusText();
    EXPECT_EQ(status.rfind("Not found any defence against mate. The best looks: " + played, 0), 0u) << status;
    if (command == CMD_START_ALL_SOLUTIONS) {
      EXPECT_NE(status.find("\nEquivalent moves: " + other), std::string::npos) << status;
    }
    UndoAllMoves(true, true);
  }
}

// White to move later in the line: the key played mates as soon as the
// reference's shortest mate does, and the status line shows it with the time.
TEST_F(WindowAnalyses, ThePositionAnalysisPlaysAShortestKey) {
  GoTo(2);
  Play({"e1d2", "a1a2"});
  TChessboard* analysed = g_ShownBoard;
  const std::vector<materef::TMoveLength> reference = materef::KeyMateLengths(analysed);
  ASSERT_FALSE(reference.empty());
  AnalyseShown(CMD_START);
  EXPECT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
  ASSERT_NE(g_ShownBoard, analysed);
  const std::string played = movetest::MoveText(g_ShownBoard->m_LastMove);
  const auto found = std::find_if(reference.begin(), reference.end(),
                                  [&](const materef::TMoveLength& key) { return key.move == played; });
  ASSERT_NE(found, reference.end()) << played;
  EXPECT_EQ(found->plies, reference.front().plies) << played;
  EXPECT_EQ(GetStatusText().rfind(MoveText(analysed, g_ShownBoard->m_LastMove), 0), 0u) << GetStatusText();
  EXPECT_NE(GetStatusText().find(" sec.)"), std::string::npos) << GetStatusText();
}

// Command 164 solves, plays the key, and then has Black's defence and
// White's continuation analysed in turn until the mate stands.
TEST_F(WindowAnalyses, SolveAndShowPlaysTheMainVariantDownToTheMate) {
  for (const std::int32_t problem : {1, 2}) {
    SCOPED_TRACE(problem);
    GoTo(problem);
    m_vMessages.clear();
    Command(CMD_SOLVE_AND_SHOW);
    ASSERT_TRUE(ServeUntil(Idle)) << "the play did not end";
    EXPECT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
    // The line runs from the start to the mate, within the stipulation.
    EXPECT_EQ(g_ShownBoard->m_usPliesLeft % 2, 0);
    EXPECT_NE(g_ShownBoard->m_pParent, nullptr);
    EXPECT_NE(IsCheckmate(g_ShownBoard, false), 0) << GetStatusText();
    UndoAllMoves(true, true);
  }
}

// A stop while an analysis searches: no box, and the status line tells the
// stop (or what was proven before it), never a mate or a "no solution".
TEST_F(WindowAnalyses, AStopDuringEachAnalysisLeavesNoBoxAndNoFalseLine) {
  const struct { std::initializer_list<const char*> moves; } cases[] = {{{"e1e2"}}, {{"e1e2", "e5e4"}}};
  for (const auto& c : cases) {
    GoTo(4);
    Play(c.moves);
    m_vMessages.clear();
    Command(CMD_START);
    ASSERT_TRUE(IsCurrentProblemBusy());
    // Once the search runs, the user stops it.
    ASSERT_TRUE(ServeUntil([this] { return Shown()->m_nNodeCount.load() > 5000 || !IsCurrentProblemBusy(); }));
    Command(CMD_STOP);
    ASSERT_TRUE(ServeUntil(Idle));
    EXPECT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
    const std::string status = GetStatusText();
    // King and rook need more than ten moves: no mate can be claimed.
    EXPECT_TRUE(status == "Analysis stopped by user" || status.find("(stopped by user)") != std::string::npos)
        << status;
    EXPECT_EQ(status.find("Not found any defence"), std::string::npos) << status;
    UndoAllMoves(true, true);
  }
}

// A stop of the play of command 164 says that the play was stopped and
// where: after the last move on the board, numbered as the moves panel
// numbers it, or at the start; what the stopped search proved follows.
TEST_F(WindowAnalyses, AStopOfTheMainVariantPlaySaysWhereItStopped) {
  // Between the analyses (a move being shown, or the next analysis
  // starting): the play ends on the board it reached.
  for (const int movesPlayed : {1, 2, 3}) {
    SCOPED_TRACE(movesPlayed);
    GoTo(2);
    Command(CMD_SOLVE_AND_SHOW);
    ASSERT_TRUE(ServeUntil([&] {
      int plies = 0;
      for (const TChessboard* b = g_ShownBoard; b->m_pParent != nullptr; b = b->m_pParent) ++plies;
      return plies >= movesPlayed || Idle();
    }));
    Command(CMD_STOP);
    ASSERT_TRUE(ServeUntil(Idle));
    const TChessboard* reached = g_ShownBoard;
    ASSERT_NE(reached->m_pParent, nullptr);
    int plies = 0;
    for (const TChessboard* b = reached; b->m_pParent != nullptr; b = b->m_pParent) ++plies;
    const std::string where = std::to_string((plies + 1) / 2) + (plies % 2 == 1 ? ". " : "... ") +
                              MoveText(reached->m_pParent, reached->m_LastMove);
    const std::string status = GetStatusText();
    EXPECT_EQ(status.rfind("Main variant play stopped by user after " + where, 0), 0u) << status;
    // Nothing goes on after the stop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
    ServeUntil([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_EQ(g_ShownBoard, reached);
    EXPECT_EQ(GetStatusText(), status);
    EXPECT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
    UndoAllMoves(true, true);
  }
  // During the first solve: no move was played; the solve's own stop text
  // follows.
  GoTo(4);
  Command(CMD_SOLVE_AND_SHOW);
  ASSERT_TRUE(ServeUntil([this] { return Shown()->m_nNodeCount.load() > 5000 || !IsCurrentProblemBusy(); }));
  ASSERT_TRUE(IsCurrentProblemBusy());
  Command(CMD_STOP);
  ASSERT_TRUE(ServeUntil(Idle));
  EXPECT_EQ(g_ShownBoard, Shown()->m_pStartBoard);
  const std::string status = GetStatusText();
  EXPECT_EQ(status.rfind("Main variant play stopped by user at the start position; Stopped", 0), 0u) << status;
}

// A solve kept when its problem was left still reads the start board:
// coming back to the problem rebuilds nothing of it until the solve ends.
TEST_F(WindowAnalyses, ComingBackToAProblemStillSolvedLeavesItsStartBoardAlone) {
  GoTo(1);
  TChessboard* start = Shown()->m_pStartBoard;
  SetCurrentProblemBusy(true);
  m_nYesNoAnswer = IDNO;  // the solve is kept
  GoTo(2);
  // A count no rebuild would leave tells whether the summary was rebuilt.
  start->m_ucFigureCounts[FC_WHITE_ROOKS] = 7;
  GoTo(1);
  EXPECT_EQ(g_ShownBoard, start);
  EXPECT_EQ(start->m_ucFigureCounts[FC_WHITE_ROOKS], 7);
  SetProblemBusy(false, 1);
  GoTo(2);
  GoTo(1);
  EXPECT_EQ(start->m_ucFigureCounts[FC_WHITE_ROOKS], 1);
}

// In a move task the engine answers with a legal move, a mate when it has one.
TEST_F(WindowAnalyses, TheMoveTaskAnswersWithAMateWhereThereIsOne) {
  GoTo(5);
  TChessboard* before = g_ShownBoard;
  ASSERT_TRUE(materef::WhiteMatesWithin(before, 1));
  AnalyseShown(CMD_START);
  EXPECT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
  ASSERT_NE(g_ShownBoard, before);
  EXPECT_EQ(movetest::MoveText(g_ShownBoard->m_LastMove), "a1a8");
  EXPECT_EQ(GetStatusText(), "Ra1-a8");
  // The user's move is answered by the engine after a moment.
  UndoAllMoves(true, true);
  Play({"h2h3"});
  TChessboard* afterUser = g_ShownBoard;
  ASSERT_TRUE(ServeUntil([&] { return g_ShownBoard != afterUser && Idle(); }));
  EXPECT_TRUE(g_ShownBoard->IsWhiteToMove());
}

// A navigation that stays (forward from the last problem, no new one)
// still lets the solve data of the shown problem go, its start board's
// search context with them; the engine's move of a move task started then
// is tried on a new context.
class MoveTaskAfterStayedNavigation : public CommandWindowTest {
 protected:
  std::string CollectionText() const override {
    return "UTF-8\n"
           "1 #2\n{\n\tFEN: k7/p7/2K5/8/8/8/8/7R\n}\n"
           "2 \n{\n\tDescription: A move task\n\tFEN: 6k1/5ppp/8/8/8/8/5PPP/R5K1\n}\n";
  }
  void TearDown() override {
    if (IsCurrentProblemBusy()) Command(CMD_STOP);
    ServeUntil(Idle, std::chrono::seconds(30));
    CommandWindowTest::TearDown();
  }
};

TEST_F(MoveTaskAfterStayedNavigation, TheEngineStillAnswersWithItsMove) {
  GoTo(2);
  TChessboard* start = g_ShownBoard;
  ASSERT_EQ(start, Shown()->m_pStartBoard);
  m_nYesNoAnswer = IDNO;
  Command(CMD_NEXT_PROBLEM);
  ASSERT_EQ(Shown()->m_nId, 2);
  ASSERT_EQ(g_ShownBoard, start);
  m_vMessages.clear();
  Command(CMD_START);
  ASSERT_TRUE(ServeUntil(Idle)) << "the move task did not end";
  EXPECT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
  ASSERT_NE(g_ShownBoard, start);
  EXPECT_EQ(movetest::MoveText(g_ShownBoard->m_LastMove), "a1a8");
}

// A move task whose report is dropped (the window waits for its threads
// without reporting, as when a collection closes) frees its place: the next
// Start is answered.
TEST_F(MoveTaskAfterStayedNavigation, AMoveTaskWhoseReportIsDroppedLetsTheNextOneStart) {
  GoTo(2);
  TChessboard* start = g_ShownBoard;
  Command(CMD_START);
  WaitForSolvingThreads(false);
  ASSERT_TRUE(ServeUntil(Idle));
  ASSERT_EQ(g_ShownBoard, start);
  m_vMessages.clear();
  Command(CMD_START);
  ASSERT_TRUE(ServeUntil([&] { return g_ShownBoard != start && Idle(); })) << "the second move task was not answered";
  EXPECT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
  EXPECT_EQ(movetest::MoveText(g_ShownBoard->m_LastMove), "a1a8");
}

}  // namespace
