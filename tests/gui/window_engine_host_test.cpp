// The main window as the engine's host: a shown problem's register and
// predefined heuristics reach the user's boxes, engine threads' boxes and
// questions are handed to the GUI thread, and the progress of the shown
// problem's search lands in the progress panel's snapshot.
#include "gui/window_engine_host.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <thread>

#include "board/solve_control.h"
#include "gui/main_window.h"
#include "gui/progress_panel.h"
#include "gui/progress_report.h"
#include "gui/solve_thread.h"
#include "heuristics/choice/predefined_heuristic_words.h"
#include "problem/predefined_heuristics.h"
#include "problem/shown_board_moves.h"
#include "session/tmp_reg_reader.h"
#include "shown_problem_fixture.h"

namespace {

class WindowEngineHost : public ShownProblemTest {
 protected:
  // Serves the GUI thread's events until the flag is set.
  static void ServeUntil(const std::atomic<bool>& done) {
    while (!done.load()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
};

TEST_F(WindowEngineHost, TheShownProblemsMessagesReachTheUser) {
  TChessProblem* problem = Show(MakeFenProblem(1, "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1", 3));
  EXPECT_EQ(problem->m_pHost, ::WindowEngineHost());
  // The register's box of a file that cannot be opened.
  LoadTempRegister(problem, "/no/such/folder/x.tmpReg", true);
  // A predefined heuristic that fails.
  g_LanguageId.store(LANGUAGE_POLISH);
  ApplyPredefinedHeuristicWords(problem->m_pStartBoard, {"DLFU(d5,e0)"});
  g_LanguageId.store(LANGUAGE_ENGLISH);
  ASSERT_EQ(m_vMessages.size(), 2u);
  EXPECT_EQ(m_vMessages[0].m_sCaption, "Information");
  EXPECT_EQ(m_vMessages[0].m_sText, "Error opening file /no/such/folder/x.tmpReg");
  EXPECT_EQ(m_vMessages[1].m_sCaption, "Informacja");
  EXPECT_EQ(m_vMessages[1].m_sText.rfind("Error occurred in ApplyPredefinedAdditionalHeuristics() : ", 0), 0u);
  EXPECT_EQ(m_vMessages[1].m_uFlags, MB_OK | MB_ICONINFORMATION);
}

TEST_F(WindowEngineHost, EngineThreadsAreServedOnTheGuiThread) {
  TMainWindow window;
  IEngineHost* host = ::WindowEngineHost();
  m_nAnswer = IDCANCEL;
  std::atomic<bool> done{false};
  THostAnswer answer = THostAnswer::None;
  bool asked_on_gui_thread = true;
  std::thread engine([&] {
    host->ShowMessage("Error", "queued", TMessageIcon::Warning);
    answer = host->AskQuestion("Question", "Go on?", THostQuestion::YesNoCancel, TMessageIcon::Question);
    asked_on_gui_thread = IsGuiThread();
    host->SetStatusText("from the engine");
    done = true;
  });
  ServeUntil(done);
  engine.join();
  EXPECT_FALSE(asked_on_gui_thread);
  EXPECT_EQ(answer, THostAnswer::Cancel);
  ASSERT_EQ(m_vMessages.size(), 2u);
  EXPECT_EQ(m_vMessages[0].m_sText, "queued");
  EXPECT_EQ(m_vMessages[0].m_uFlags, MB_OK | MB_ICONWARNING);
  EXPECT_EQ(m_vMessages[1].m_sText, "Go on?");
  EXPECT_EQ(m_vMessages[1].m_uFlags, MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(GetStatusText(), "from the engine");
  // Engine threads do not know the keys of the GUI's input.
  EXPECT_FALSE(host->IsCtrlDown());
}

// While the GUI thread waits for a stop, an engine thread's question is
// declined without a box and its note waits for the end of the wait: the
// stop wins. Another wait for a thread lets the boxes through.
TEST_F(WindowEngineHost, AStopWaitShowsNoBoxOfTheEngines) {
  TMainWindow window;
  IEngineHost* host = ::WindowEngineHost();
  m_nAnswer = IDYES;
  std::atomic<bool> done{false};
  THostAnswer yesNo = THostAnswer::None;
  THostAnswer yesNoCancel = THostAnswer::None;
  std::thread engine([&] {
    host->ShowMessage("Information", "a note", TMessageIcon::Information);
    yesNo = host->AskQuestion("Question", "Go on?", THostQuestion::YesNo, TMessageIcon::Question);
    yesNoCancel = host->AskQuestion("Question", "Go on?", THostQuestion::YesNoCancel, TMessageIcon::Question);
    done = true;
  });
  bool noBoxDuringTheWait = true;
  {
    const TStopWait stopWait;
    WaitWhileServingEvents([&] {
      noBoxDuringTheWait = noBoxDuringTheWait && m_vMessages.empty();
      return done.load();
    });
  }
  engine.join();
  EXPECT_TRUE(noBoxDuringTheWait);
  EXPECT_EQ(yesNo, THostAnswer::No);
  EXPECT_EQ(yesNoCancel, THostAnswer::Cancel);
  // The note comes once the wait is over.
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(m_vMessages[0].m_sText, "a note");
  // A wait for a thread that is no stop: the question is asked.
  done = false;
  std::thread asking([&] {
    yesNo = host->AskQuestion("Question", "Go on?", THostQuestion::YesNo, TMessageIcon::Question);
    done = true;
  });
  WaitWhileServingEvents([&] { return done.load(); });
  asking.join();
  EXPECT_EQ(yesNo, THostAnswer::Yes);
  EXPECT_EQ(m_vMessages.size(), 2u);
}

// A quicker-mate probe searches the line on with fewer plies left than
// the line has: its moves still follow the line's, and so do their numbers
// (recorded in a solve: "3. Bh3-g4 Qc1-c2 5. Nf5:d4", the fourth move
// numbered 5).
TEST_F(WindowEngineHost, TheLineNumbersItsMovesOnThroughAQuickerMateProbe) {
  Show(MakeFenProblem(1, "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1", 5));
  TChessboard* board = CurrentProblemOrNull()->m_pStartBoard;
  const struct {
    TMove move;
    int probePlies;                    // the plies a probe leaves after the move, 0 none
  } line[] = {{MakeMove(12, 8), 0},    // Re2-a2
              {MakeMove(60, 59), 0},   // Ke8-d8
              {MakeMove(8, 48), 4},    // Ra2-a7, probed for a mate in 2
              {MakeMove(59, 60), 0},   // Kd8-e8
              {MakeMove(48, 49), 0},   // Ra7-b7
              {MakeMove(60, 61), 0}};  // Ke8-f8
  for (const auto& step : line) {
    ASSERT_TRUE(TryMakeMoveOnBoard(board, step.move));
    board = ChildSlotOf(board);
    if (step.probePlies != 0) board->m_usPliesLeft = static_cast<std::uint16_t>(step.probePlies);
  }
  ProgressPanel().m_ullLastRefreshTick = 0;
  ASSERT_TRUE(ReportEngineProgress(board));
  const std::vector<TProgressItem>& items = ProgressPanel().m_vItems;
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[4].m_usDepth, 7);  // the probe's depth, past the line's fifth ply
  EXPECT_EQ(ProgressItemNumber(items, 0, false), 1);
  EXPECT_EQ(ProgressItemNumber(items, 2, false), 2);
  EXPECT_EQ(ProgressItemNumber(items, 4, false), 3);
  // With the remaining-plies labels each move shows the plies left before it.
  EXPECT_EQ(ProgressItemNumber(items, 0, true), 9);
  EXPECT_EQ(ProgressItemNumber(items, 4, true), 3);
}

TEST_F(WindowEngineHost, ProgressOfTheShownProblemFillsThePanelSnapshot) {
  TChessProblem* problem = Show(MakeFenProblem(1, "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1", 3));
  TChessboard* start = problem->m_pStartBoard;
  ASSERT_TRUE(TryMakeMoveOnBoard(start, MakeMove(12, 8)));  // Re2-a2
  TChessboard* first = ChildSlotOf(start);
  ASSERT_TRUE(TryMakeMoveOnBoard(first, MakeMove(60, 59)));  // Ke8-d8
  TChessboard* second = ChildSlotOf(first);
  ASSERT_TRUE(TryMakeMoveOnBoard(second, MakeMove(8, 56)));  // Ra2-a8
  TChessboard* third = ChildSlotOf(second);

  ProgressPanel().m_ullLastRefreshTick = 0;
  EXPECT_TRUE(ReportEngineProgress(third));
  ASSERT_EQ(ProgressPanel().m_vItems.size(), 2u);  // the line above the reporting board
  EXPECT_TRUE(MovesEqual(ProgressPanel().m_vItems[0].m_Move, MakeMove(12, 8)));
  EXPECT_TRUE(MovesEqual(ProgressPanel().m_vItems[1].m_Move, MakeMove(60, 59)));

  // At most every 500 ms: a report right after leaves the snapshot alone.
  EXPECT_TRUE(ReportEngineProgress(second));
  EXPECT_EQ(ProgressPanel().m_vItems.size(), 2u);

  // Another problem's search is not shown; showing it drops the snapshot.
  TChessProblem* other = Show(MakeFenProblem(2, "4k3/8/8/8/8/8/3R4/4K3 w - - 0 1", 3));
  EXPECT_TRUE(ProgressPanel().m_vItems.empty());
  ProgressPanel().m_ullLastRefreshTick = 0;
  EXPECT_TRUE(ReportEngineProgress(third));
  EXPECT_TRUE(ProgressPanel().m_vItems.empty());
  EXPECT_EQ(other->m_pHost, ::WindowEngineHost());
}

}  // namespace
