// The shown board and the setup editor's copy: what showing a board keeps in
// step, which changes count as unsaved, and discarding them. Also the
// engine state the shown position takes when it is shown (the
// single-queen-mate switch, the pinned register), which painting only reads.
#include "gui/shown_board.h"

#include <QApplication>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "board/global_register_registry.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "gui/control_refresh.h"
#include "gui/main_window.h"
#include "mate_hooks.h"
#include "problem/shown_board_moves.h"
#include "scoped_global_register.h"
#include "shown_problem_fixture.h"

namespace {

using ShownBoard = ShownProblemTest;

TEST_F(ShownBoard, ShowingABoardMakesItTheProblemsCurrentBoard) {
  TChessProblem* problem = Show(MakeFenProblem(7, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  EXPECT_EQ(g_ShownBoard, problem->m_pStartBoard);
  EXPECT_EQ(problem->m_pCurrentBoard, problem->m_pStartBoard);
  EXPECT_EQ(problem->m_pfnBoardSwitch, &OnProblemBoardSwitch);
  EXPECT_EQ(ShownBoardState().m_pLastShownProblem, problem);
  ASSERT_TRUE(TryMakeMoveOnBoard(problem->m_pStartBoard, MakeMove(8, 48)));
  TChessboard* next = ChildSlotOf(problem->m_pStartBoard);
  ShowBoard(next, false, false);
  EXPECT_EQ(problem->m_pCurrentBoard, next);
  // The engine resets a problem to its start board through the callback.
  problem->m_pfnBoardSwitch(problem);
  EXPECT_EQ(g_ShownBoard, problem->m_pStartBoard);
  ShownBoardState().m_bSolverThreadStarting.store(1);
  ShowBoard(next, true, true);
  EXPECT_EQ(ShownBoardState().m_bSolverThreadStarting.load(), 0);
}

TEST_F(ShownBoard, TablebaseAnswerForAnOlderPositionCausesNoRepaint) {
  Show(MakeFenProblem(7, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  std::string fen = GetFenString(g_ShownBoard, false);
  std::replace(fen.begin(), fen.end(), ' ', '_');
  EXPECT_TRUE(OnTablebaseAnswer(fen, 1));
  EXPECT_FALSE(OnTablebaseAnswer(fen, 0));
  EXPECT_FALSE(OnTablebaseAnswer("4k3/8/8/8/8/8/1R6/4K3_w_-_-_0_1", 1));
}

TEST_F(ShownBoard, ChangesAgainstTheEditorCopy) {
  TChessProblem* problem = Show(MakeFenProblem(7, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  EXPECT_FALSE(IsCurrentProblemChanged());
  problem->m_wsDescription = "A. Author";
  EXPECT_TRUE(IsCurrentProblemChanged());
  problem->m_wsDescription.clear();
  problem->m_setTags.insert("miniature");
  EXPECT_TRUE(IsCurrentProblemChanged());
  problem->m_setTags.clear();
  problem->m_mapVariants["Main variant"] = TVariant{"Main variant", {}};
  EXPECT_TRUE(IsCurrentProblemChanged());
  problem->m_mapVariants.clear();
  SetDirectMateMoves(problem, 3);
  EXPECT_TRUE(IsCurrentProblemChanged());
  SetDirectMateMoves(problem, 2);
  problem->m_pStartBoard->m_ucSquares[8] = EMPTY;
  EXPECT_TRUE(IsCurrentProblemChanged());

  // Reverting gives everything back.
  problem->m_wsDescription = "changed";
  SetDirectMateMoves(problem, 5);
  EXPECT_FALSE(RevertCurrentProblemToEditorCopy());
  EXPECT_FALSE(IsCurrentProblemChanged());
  EXPECT_EQ(problem->m_pStartBoard->m_ucSquares[8], WHITE_ROOK);
  EXPECT_EQ(problem->m_nPlies, 3);
  EXPECT_EQ(problem->m_pStartBoard->m_usPliesLeft, 3);
  EXPECT_EQ(problem->m_pStartBoard->m_ucFigureCounts[FC_WHITE_ROOKS], 1);
}

TEST_F(ShownBoard, RevertingANewProblemRemovesIt) {
  Show(MakeFenProblem(1, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  Show(MakeFenProblem(2, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 2));
  LoadProblemIntoEditor(true);
  PushProblemHistory(1);
  PushProblemHistory(2);
  EXPECT_TRUE(RevertCurrentProblemToEditorCopy());
  EXPECT_EQ(g_ProblemFile.m_mapProblems.size(), 1u);
  ASSERT_NE(CurrentProblemOrNull(), nullptr);
  EXPECT_EQ(CurrentProblemOrNull()->m_nId, 1);
  EXPECT_EQ(g_ShownBoard, CurrentProblemOrNull()->m_pStartBoard);
  EXPECT_EQ(std::count(EditHistoryState().m_ProblemHistory.begin(), EditHistoryState().m_ProblemHistory.end(), 2), 0);
  // The only problem of a collection: the collection becomes empty.
  LoadProblemIntoEditor(true);
  EXPECT_TRUE(RevertCurrentProblemToEditorCopy());
  EXPECT_TRUE(g_ProblemFile.m_mapProblems.empty());
  EXPECT_EQ(CurrentProblemOrNull(), nullptr);
  EXPECT_EQ(GetLastProblemId(), -1);
}

TEST_F(ShownBoard, FindTextLosesBlanksOnlyAroundAValidFen) {
  std::string text = "  4k3/8/8/8/8/8/R7/4K3 w - - 0 1 ";
  EXPECT_TRUE(TrimFindTextIfFen(text));
  EXPECT_EQ(text, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1");
  std::string words = " Loyd ";
  EXPECT_FALSE(TrimFindTextIfFen(words));
  EXPECT_EQ(words, " Loyd ");
}

TEST(ShownBoardConsistency, SummaryFieldsOutOfRange) {
  // Each row damages one field of a sound board's summary.
  const struct {
    const char* what;
    void (*damage)(TChessboard&);
    bool consistent;
  } rows[] = {
      {"sound", [](TChessboard&) {}, true},
      {"64 queens", [](TChessboard& b) { b.m_ucFigureCounts[FC_WHITE_QUEENS] = 64; }, true},
      {"65 White queens", [](TChessboard& b) { b.m_ucFigureCounts[FC_WHITE_QUEENS] = 65; }, false},
      {"65 Black queens", [](TChessboard& b) { b.m_ucFigureCounts[FC_BLACK_QUEENS] = 65; }, false},
      {"65 White rooks", [](TChessboard& b) { b.m_ucFigureCounts[FC_WHITE_ROOKS] = 65; }, false},
      {"65 Black rooks", [](TChessboard& b) { b.m_ucFigureCounts[FC_BLACK_ROOKS] = 65; }, false},
      {"65 White bishops", [](TChessboard& b) { b.m_ucFigureCounts[FC_WHITE_BISHOPS] = 65; }, false},
      {"65 Black bishops", [](TChessboard& b) { b.m_ucFigureCounts[FC_BLACK_BISHOPS] = 65; }, false},
      {"65 White knights", [](TChessboard& b) { b.m_ucFigureCounts[FC_WHITE_KNIGHTS] = 65; }, false},
      {"255 Black knights", [](TChessboard& b) { b.m_ucFigureCounts[FC_BLACK_KNIGHTS] = 255; }, false},
      {"White king off the files", [](TChessboard& b) { b.m_cWhiteKingFile = 8; }, false},
      {"White king below the ranks", [](TChessboard& b) { b.m_cWhiteKingRank = -1; }, false},
      {"Black king off the files", [](TChessboard& b) { b.m_cBlackKingFile = -1; }, false},
      {"Black king above the ranks", [](TChessboard& b) { b.m_cBlackKingRank = 8; }, false},
      {"White in double check", [](TChessboard& b) { b.m_cWhiteKingChecker = CHECKER_DOUBLE; }, true},
      {"White checker 65", [](TChessboard& b) { b.m_cWhiteKingChecker = 65; }, false},
      {"White checker -2", [](TChessboard& b) { b.m_cWhiteKingChecker = -2; }, false},
      {"Black checker 100", [](TChessboard& b) { b.m_cBlackKingChecker = 100; }, false},
      {"White lists not valid", [](TChessboard& b) { b.m_bWhiteListsValid = false; }, true},
      {"White list flag 2",
       [](TChessboard& b) {
         const std::uint8_t two = 2;
         std::memcpy(&b.m_bWhiteListsValid, &two, 1);
       },
       false},
  };
  for (const auto& row : rows) {
    std::unique_ptr<TChessProblem> problem(MakeFenProblem(1, "4k3/pppp4/8/8/8/8/PPP5/Q3K3 w - - 0 1", 3));
    TChessboard& board = *problem->m_pStartBoard;
    ASSERT_TRUE(IsBoardConsistent(&board));
    row.damage(board);
    EXPECT_EQ(IsBoardConsistent(&board), row.consistent) << row.what;
  }
}

// The pattern tests of the single-queen-mate switch, answering "found" and
// counting how often the switch asks: every run of the switch asks once for
// variant 0.
struct TQueenPatternHooks {
  static inline int s_nAsked = 0;
  static bool Blocked(TChessboard*, int variant) {
    if (variant == 0) ++s_nAsked;
    return true;
  }
  static std::uint32_t KeySquares(const TChessboard*) { return 0x1C; }
  static const TSearchHooks* Table() {
    static const TSearchHookTables tables = [] {
      TSearchHookTables hooks = matehooks::NotKnownHooks();
      hooks.m_BlockedPositions.EvaluateBlockedPosition = &Blocked;
      hooks.m_HeuristicChoice.PackKeySquareCandidates = &KeySquares;
      return hooks;
    }();
    static const TSearchHooks set = tables.Pointers();
    return &set;
  }
};

// Ten men: the switch runs on it (more than seven men), Black not in check.
constexpr const char* kQueenAndPawns = "4k3/pppp4/8/8/8/8/PPP5/Q3K3 w - - 0 1";
// Three men, rook against bare king, on two different squares: one
// position type.
constexpr const char* kRookOnA2 = "4k3/8/8/8/8/8/R7/4K3 w - - 0 1";
constexpr const char* kRookOnB2 = "4k3/8/8/8/8/8/1R6/4K3 w - - 0 1";
// Queen against bare king: another position type.
constexpr const char* kQueenOnA2 = "4k3/8/8/8/8/8/Q7/4K3 w - - 0 1";

std::uint64_t PosTypeOf(const char* fen) {
  std::unique_ptr<TChessProblem> problem(MakeFenProblem(99, fen, 2));
  return GetPosType(problem->m_pStartBoard);
}

// The shown position's engine state, with the fake pattern tests installed
// for the contexts the shown problems get. The pins of one test never
// outlive it.
class ShownPosition : public ShownProblemTest {
 protected:
  void SetUp() override {
    m_PreviousHooks = InstalledSearchHooks();
    InstallSearchHooks(TQueenPatternHooks::Table());
    TQueenPatternHooks::s_nAsked = 0;
    ShownProblemTest::SetUp();
    WindowState().m_ShownPosition.Release();
  }
  void TearDown() override {
    WindowState().m_ShownPosition.Release();
    ShownProblemTest::TearDown();
    InstallSearchHooks(&m_PreviousHooks);
  }
  TSearchHooks m_PreviousHooks;
};

TEST_F(ShownPosition, AQualifyingPositionRunsTheSwitchOnceWhenShown) {
  TChessProblem* problem = Show(MakeFenProblem(1, kQueenAndPawns, 3));
  TChessboard* board = problem->m_pStartBoard;
  ASSERT_NE(board->m_pSearchContext, nullptr);
  EXPECT_EQ(TQueenPatternHooks::s_nAsked, 1);
  EXPECT_NE(board->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE, 0u);
  EXPECT_EQ(board->m_pSearchContext->m_State->m_HeuristicLine.m_SingleQueenMate.m_cSingleQueenMateVariant, 0);
  // The same position again, by every route that refreshes: no second run.
  RefreshShownPosition();
  RefreshControls();
  ShowBoard(board, false, true);
  EXPECT_EQ(TQueenPatternHooks::s_nAsked, 1);
  // Too many men for a register: nothing pinned.
  EXPECT_EQ(ShownPositionRegister(), nullptr);
}

TEST_F(ShownPosition, TheSwitchWaitsForAnIdleProblemAndSkipsSmallPositions) {
  // Seven men or fewer: the register answers, the switch is not asked.
  Show(MakeFenProblem(1, kRookOnA2, 2));
  EXPECT_EQ(TQueenPatternHooks::s_nAsked, 0);
  EXPECT_EQ(g_ShownBoard->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE, 0u);
  // A busy problem's board belongs to its solve.
  TChessProblem* busy = MakeFenProblem(2, kQueenAndPawns, 3);
  g_ProblemFile.InsertProblem(busy);
  g_CurrentProblem = g_ProblemFile.m_mapProblems.find(2);
  BusyState().m_BusyProblems.m_setIds.insert(2);
  ShowBoard(busy->m_pStartBoard, false, true);
  EXPECT_EQ(TQueenPatternHooks::s_nAsked, 0);
  EXPECT_EQ(busy->m_pStartBoard->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE, 0u);
  // Idle again: the same position now runs the switch, once.
  BusyState().m_BusyProblems.m_setIds.clear();
  ShowBoard(busy->m_pStartBoard, false, true);
  ShowBoard(busy->m_pStartBoard, false, true);
  EXPECT_EQ(TQueenPatternHooks::s_nAsked, 1);
  EXPECT_NE(busy->m_pStartBoard->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE, 0u);
}

TEST_F(ShownPosition, APositionChangeReleasesThePreviousPin) {
  ScopedRegister rook(PosTypeOf(kRookOnA2));
  ASSERT_EQ(PosTypeOf(kRookOnA2), PosTypeOf(kRookOnB2));
  ASSERT_NE(PosTypeOf(kRookOnA2), PosTypeOf(kQueenOnA2));

  Show(MakeFenProblem(1, kRookOnA2, 2));
  EXPECT_EQ(ShownPositionRegister(), &rook.Get());
  EXPECT_EQ(rook.Use().m_nUseCount, 1);
  // Refreshing an unchanged position takes no second pin.
  RefreshShownPosition();
  RefreshControls();
  EXPECT_EQ(rook.Use().m_nUseCount, 1);

  // Another position of the same type: the old pin goes, the new one comes.
  Show(MakeFenProblem(2, kRookOnB2, 2));
  EXPECT_EQ(ShownPositionRegister(), &rook.Get());
  EXPECT_EQ(rook.Use().m_nUseCount, 1);

  // A changed square of the shown board itself is a change too.
  g_ShownBoard->m_ucSquares[9] = EMPTY;
  g_ShownBoard->m_ucSquares[10] = WHITE_ROOK;
  rook.ClearStamp();
  RefreshShownPosition();
  EXPECT_EQ(rook.Use().m_nUseCount, 1);
  EXPECT_NE(rook.Use().m_nLastUseTick, 0u);

  // A position of a type without a register: nothing pinned any more.
  Show(MakeFenProblem(3, kQueenOnA2, 2));
  EXPECT_EQ(ShownPositionRegister(), nullptr);
  EXPECT_EQ(rook.Use().m_nUseCount, 0);

  // No board shown: nothing pinned either.
  Show(MakeFenProblem(4, kRookOnA2, 2));
  EXPECT_EQ(rook.Use().m_nUseCount, 1);
  g_ShownBoard = nullptr;
  RefreshShownPosition();
  EXPECT_EQ(ShownPositionRegister(), nullptr);
  EXPECT_EQ(rook.Use().m_nUseCount, 0);
}

TEST_F(ShownPosition, ABoardWithADamagedSummaryPinsNoRegister) {
  ScopedRegister rook(PosTypeOf(kRookOnA2));
  TChessProblem* problem = MakeFenProblem(1, kRookOnA2, 2);
  problem->m_pStartBoard->m_cBlackKingChecker = 65;
  Show(problem);
  EXPECT_EQ(ShownPositionRegister(), nullptr);
  EXPECT_EQ(rook.Use().m_nUseCount, 0);
}

// The window painted: paint reads what showing the position left.
class PaintedShownPosition : public ShownPosition {
 protected:
  // The window first: the state the fixture and the tests set is the
  // window's.
  void SetUp() override {
    m_pWindow = std::make_unique<TMainWindow>();
    m_pWindow->show();
    QApplication::processEvents();
    ShownPosition::SetUp();
  }
  void TearDown() override {
    ShownPosition::TearDown();
    m_pWindow.reset();
  }
  // Paints the whole window the given number of times; true when every
  // paint drew the board and its buttons.
  bool Paint(int times) {
    bool painted = true;
    for (int i = 0; i < times; ++i) {
      WindowState().m_StartButtonBox = TRect{};
      (void)m_pWindow->Canvas()->grab();
      painted = painted && WindowState().m_StartButtonBox.right > 0;
    }
    return painted;
  }
  std::unique_ptr<TMainWindow> m_pWindow;
};

TEST_F(PaintedShownPosition, PaintingLeavesTheSwitchAndTheHeuristicWordAlone) {
  TChessProblem* problem = Show(MakeFenProblem(1, kQueenAndPawns, 3));
  TChessboard* board = problem->m_pStartBoard;
  ASSERT_EQ(TQueenPatternHooks::s_nAsked, 1);
  // Whatever the word and the variant hold when paint comes, they stay.
  board->m_uiSpecialHeuristics = 0;
  board->m_pSearchContext->m_State->m_HeuristicLine.m_SingleQueenMate.m_cSingleQueenMateVariant = -1;
  const std::int32_t key = board->m_iHeuristicsKey;
  ASSERT_TRUE(Paint(3));
  EXPECT_EQ(TQueenPatternHooks::s_nAsked, 1);
  EXPECT_EQ(board->m_uiSpecialHeuristics, 0u);
  EXPECT_EQ(board->m_pSearchContext->m_State->m_HeuristicLine.m_SingleQueenMate.m_cSingleQueenMateVariant, -1);
  EXPECT_EQ(board->m_iHeuristicsKey, key);
}

TEST_F(PaintedShownPosition, PaintingTakesNoRegister) {
  ScopedRegister rook(PosTypeOf(kRookOnA2));
  Show(MakeFenProblem(1, kRookOnA2, 2));
  ASSERT_EQ(rook.Use().m_nUseCount, 1);
  rook.ClearStamp();
  ASSERT_TRUE(Paint(3));
  // Not even a pin taken and handed back: the hand-back would stamp it.
  EXPECT_EQ(rook.Use().m_nUseCount, 1);
  EXPECT_EQ(rook.Use().m_nLastUseTick, 0u);
  EXPECT_EQ(ShownPositionRegister(), &rook.Get());
}

}  // namespace
