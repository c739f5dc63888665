/*
 * Checks the life of a problem object: how it is built from settings and machine size, copied and
 * assigned, driven through its run, pause, request and stop states, and given and relieved of the
 * memory a solve needs. Tests whose results depend on thread counts fix the processor counts
 * before they build a problem, because the constructor reads them. The memory tests follow one
 * order: an idle problem gains its solve memory from an acquire or a first move, and a release
 * takes it back once no solve runs and no current or shown board lies in it.
 */
#include "problem/chess_problem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "board/engine_settings.h"
#include "board/search_context.h"
#include "board/text_error.h"
#include "platform/memory_status.h"
#include "platform/processors.h"
#include "problem/fen.h"
#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"
#include "problem/shown_board_moves.h"
#include "problem/solve_bookkeeping.h"
#include "register/solved_positions_files.h"
#include "test_positions.h"

namespace {

// Plays a machine of the given size for the problems built in its scope.
class TMachine {
 public:
  // Has to be made before the problem it is meant for: the counts are read while a problem is
  // built, so a machine made later would leave that problem's thread numbers as they are.
  TMachine(unsigned physical, unsigned logical) { SetCachedProcessorCounts(physical, logical); }
  // Zeros replace the pretended counts at the end of the scope, so that the next test does not
  // inherit them.
  ~TMachine() { SetCachedProcessorCounts(0, 0); }
};

// A direct mate in n moves has 2n - 1 plies, so 3 plies read as #2. The 5 plies on the board are
// its own starting value and do not follow the problem's number; tests that play or solve from a
// position set the board's plies themselves.
TEST(ChessProblem, NewProblemIsAMateInTwoWhoseBoardSaysFivePlies) {
  TChessProblem problem;
  EXPECT_EQ(problem.m_nType, PROBLEM_DIRECT_MATE);
  EXPECT_EQ(problem.m_nPlies, 3);
  EXPECT_EQ(problem.m_nCurrentPlies, 3);
  EXPECT_EQ(GetStipulationText(&problem), "#2");
  TChessboard* board = problem.m_pStartBoard;
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->m_usPliesLeft, 5);
  EXPECT_EQ(board->m_usRootPlies, 5);
  EXPECT_EQ(board->m_pProblem, &problem);
  EXPECT_EQ(board->m_pParent, nullptr);
  ASSERT_NE(board->m_pSearchContext, nullptr);
  // No move has been played yet, so the line kept in the context has the start board both as its
  // root and as its owner.
  EXPECT_EQ(board->m_pSearchContext->m_State->m_Line.m_pRootNode, board);
  EXPECT_EQ(board->m_pSearchContext->m_State->m_Line.m_pOwnerNode, board);
  EXPECT_EQ(board->m_usStateFlags, SF_ROOT_UNFILTERED);
  for (int square = 0; square < 64; ++square) EXPECT_EQ(board->m_ucSquares[square], EMPTY);
  EXPECT_EQ(GetCurrentBoard(&problem), board);
  EXPECT_EQ(problem.State(), TSolveState::Run);
  EXPECT_EQ(problem.Target(), TARGET_ALL_THREADS);
  EXPECT_EQ(problem.m_bFinished, 1);
  EXPECT_EQ(problem.m_nKeyLine, 255);
  EXPECT_EQ(problem.m_shKeyDiagonal, 65535);
  EXPECT_EQ(problem.m_nThreadPriority, THREAD_PRIORITY_BELOW_NORMAL);
  EXPECT_EQ(problem.m_nThreadsOption, 255);
  EXPECT_EQ(problem.m_shSchedulerLevelsOption, -1);
  ASSERT_NE(problem.m_pRootMoves, nullptr);
  EXPECT_TRUE(problem.m_pRootMoves->empty());
}

// The thread count is the number of physical cores, capped at 255: 300 cores give 255 threads,
// while the root board still records 300. Logical processors play no part, as one core with two of
// them gives one thread. With a single thread the MODE_THREADS bit stays off and the start board
// is a plain one.
TEST(ChessProblem, ThreadsFollowThePhysicalCores) {
  {
    TMachine machine(300, 600);
    TChessProblem problem;
    EXPECT_EQ(problem.m_nThreads, 255);
    EXPECT_EQ(problem.m_nThreadsAvailable, 255);
    EXPECT_EQ(problem.m_nModeBits, MODE_KEY_MOVE | MODE_THREADS);
    // The lookup returns the start board if that is of the root type, which carries the thread
    // data. For a plain start board, as in the one-core case below and in a copied problem, it
    // returns null, so callers have to test the result.
    TRootBoard* root = GetRootBoard(&problem);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_usProcessorCores, 300);
    EXPECT_EQ(root->m_usThreadCount, 255);
    EXPECT_EQ(root->m_csRootTable.SpinCount(), 64000u);
    EXPECT_EQ(root->m_pProblem, &problem);
    // A change of the count moves the old value into the previous count: 255 goes there and 4
    // takes its place.
    SetRootThreadCount(root, 4);
    EXPECT_EQ(root->m_usThreadCount, 4);
    EXPECT_EQ(root->m_iPreviousThreadCount, 255);
  }
  {
    TMachine machine(1, 2);
    TChessProblem problem;
    EXPECT_EQ(problem.m_nThreads, 1);
    EXPECT_EQ(problem.m_nThreadsAvailable, 1);
    EXPECT_EQ(problem.m_nModeBits, MODE_KEY_MOVE);
    EXPECT_EQ(GetRootBoard(&problem), nullptr);
    EXPECT_EQ(problem.m_pStartBoard->m_usPliesLeft, 5);
  }
}

// Two values are not taken over as they stand. Safe mode is the opposite of quick mode, and the
// scheduler levels are stored one higher than the setting: 7 becomes 8, and the default of 5
// becomes 6. A setting of 1000 ends at 255.
TEST(ChessProblem, SettingsShapeANewProblem) {
  TEngineSettings s;
  s.m_nQuickMode = 0;
  s.m_nSchedulerLevels = 7;
  s.m_nCustomScheduler = 0;
  s.m_nMultithreadingLevels = 2;
  s.m_nUseMainVariantAsSortIndications = 2;
  {
    TChessProblem problem(s);
    EXPECT_EQ(problem.m_bSafeMode, 1);
    EXPECT_EQ(problem.m_nSchedulerLevels, 8);
    EXPECT_EQ(problem.m_bCustomScheduler, 0);
    EXPECT_EQ(problem.m_nMultithreadingLevels, 2);
    EXPECT_EQ(problem.m_nMainVariantAsSortIndications, 2);
  }
  s.m_nSchedulerLevels = 1000;  // cannot overflow the byte
  {
    TChessProblem problem(s);
    EXPECT_EQ(problem.m_nSchedulerLevels, 255);
  }
  TChessProblem problem;
  EXPECT_EQ(problem.m_bSafeMode, 0);
  EXPECT_EQ(problem.m_nSchedulerLevels, 6);
  EXPECT_EQ(problem.m_bCustomScheduler, 1);
}

// Each problem keeps the copy it was built with: another problem's
// settings, a change to the settings it was built from, or a refresh of a
// third one reach neither; a copy takes its source's.
TEST(ChessProblem, SettingsSnapshotsStayApart) {
  // The two settings objects depart from the defaults in different members, so a value leaking
  // from one problem into the other would show up as a non-default where a default is expected.
  TEngineSettings quick;
  quick.m_nSchedulerLevels = 3;
  quick.m_uiMaxMemRatioForPrecalculatedData = 0;
  quick.m_bCheckTempRegCoherency = false;
  TEngineSettings safe;
  safe.m_nQuickMode = 0;
  safe.m_uiAutoSaveMinutes = 7;
  safe.m_DescriptionLinkHosts.m_sAlbrecht = "db.example.org";
  TChessProblem first(quick);
  TChessProblem second(IDLE_PROBLEM, safe);
  // Both originals change only after their problems were built. The checks below therefore expect
  // the old 3 and 7, and a problem that kept a reference to its settings would show 9 and 8.
  quick.m_nSchedulerLevels = 9;
  safe.m_uiAutoSaveMinutes = 8;
  TChessProblem third;
  // A refresh copies the settings as they are now, so the third problem gets the 9 and not the 3
  // the first was built with.
  RefreshEngineSettings(&third, quick);

  EXPECT_EQ(first.m_Settings.m_nSchedulerLevels, 3);
  // The derived member keeps its own value as well: 3 + 1 = 4.
  EXPECT_EQ(first.m_nSchedulerLevels, 4);
  EXPECT_EQ(first.m_Settings.m_uiMaxMemRatioForPrecalculatedData, 0u);
  EXPECT_FALSE(first.m_Settings.m_bCheckTempRegCoherency);
  // A member that was not set in the quick settings keeps its default, here 240 minutes; the 7
  // belongs to the second problem alone.
  EXPECT_EQ(first.m_Settings.m_uiAutoSaveMinutes, 240u);
  EXPECT_TRUE(first.m_Settings.m_DescriptionLinkHosts.m_sAlbrecht.empty());
  EXPECT_EQ(first.m_bSafeMode, 0);

  EXPECT_EQ(second.m_Settings.m_uiAutoSaveMinutes, 7u);
  EXPECT_EQ(second.m_Settings.m_nSchedulerLevels, 5);
  EXPECT_EQ(second.m_Settings.m_uiMaxMemRatioForPrecalculatedData, 20u);
  EXPECT_TRUE(second.m_Settings.m_bCheckTempRegCoherency);
  EXPECT_EQ(second.m_Settings.m_DescriptionLinkHosts.m_sAlbrecht, "db.example.org");
  EXPECT_EQ(second.m_bSafeMode, 1);

  EXPECT_EQ(third.m_Settings.m_nSchedulerLevels, 9);
  // The board of each problem reads its own problem's copy.
  EXPECT_EQ(EngineSettingsOf(first.m_pStartBoard).m_uiMaxMemRatioForPrecalculatedData, 0u);
  EXPECT_EQ(EngineSettingsOf(third.m_pStartBoard).m_nSchedulerLevels, 9);

  TChessProblem copy(second);
  EXPECT_EQ(copy.m_Settings.m_uiAutoSaveMinutes, 7u);
  EXPECT_EQ(copy.m_Settings.m_DescriptionLinkHosts.m_sAlbrecht, "db.example.org");
  // The settings are looked up through the problem the board points at, so the copied board has to
  // lead to the copy. The value is the second problem's 7, not the 8 its original settings hold by
  // now.
  EXPECT_EQ(EngineSettingsOf(copy.m_pStartBoard).m_uiAutoSaveMinutes, 7u);
}

// The same number of plies reads differently by type. A direct mate counts (plies + 1) / 2 moves
// and a selfmate plies / 2, so 5 plies are #3 for the one and s#2 for the other. The setters run
// the other way: 12 moves of a direct mate make 2 * 12 - 1 = 23 plies, 2 moves of a selfmate make
// 2 * 2 + 1 = 5.
TEST(ChessProblem, Stipulations) {
  TChessProblem problem;
  const struct {
    std::uint8_t m_ucType;
    std::uint16_t m_usPlies;
    const char* m_sText;
  } cases[] = {{1, 5, "#3"}, {1, 1, "#1"}, {1, 31, "#16"}, {2, 5, "s#2"}, {2, 3, "s#1"}, {4, 255, ""}};
  for (const auto& c : cases) {
    problem.m_nType = c.m_ucType;
    problem.m_nPlies = c.m_usPlies;
    EXPECT_EQ(GetStipulationText(&problem), c.m_sText);
  }
  SetProblemType(&problem, PROBLEM_DIRECT_MATE);
  SetDirectMateMoves(&problem, 12);
  EXPECT_EQ(problem.m_nPlies, 23);
  EXPECT_EQ(problem.m_nCurrentPlies, 23);
  EXPECT_EQ(GetStipulationText(&problem), "#12");
  SetProblemType(&problem, PROBLEM_SELFMATE);
  SetSelfmateMoves(&problem, 2);
  EXPECT_EQ(problem.m_nPlies, 5);
  EXPECT_EQ(GetStipulationText(&problem), "s#2");
  // The current plies can depart from the stipulation; the reset brings them back to the problem's
  // own 5.
  problem.m_nCurrentPlies = 9;
  ResetCurrentPlies(&problem);
  EXPECT_EQ(problem.m_nCurrentPlies, 5);
  // A move task has no length of its own: both ply counts go to 255 and the text is empty,
  // whatever the selfmate before it had set.
  SetProblemType(&problem, PROBLEM_MOVE_TASK);
  EXPECT_EQ(problem.m_nPlies, 255);
  EXPECT_EQ(problem.m_nCurrentPlies, 255);
  EXPECT_EQ(GetStipulationText(&problem), "");
  SetProblemType(&problem, 3);
  // FAIL is reached only when the call returns instead of throwing. By default it leaves the test
  // with a return, so the handler below cannot swallow it, and an exception of another type would
  // fail the test too.
  try {
    GetStipulationText(&problem);
    FAIL() << "type 3 has no stipulation text";
  } catch (const TTextError& e) {
    EXPECT_STREQ(e.what(), "Only mate problems (type=1) supported currently.");
  }
}

// Options may go up to the logical processors, 4 here, although a new problem takes its thread
// count from the physical cores. The value 255, which a new problem starts with, passes the clamp
// unchanged, and so does an override of 0.
TEST(ChessProblem, OptionsAreClampedToTheMachine) {
  TMachine machine(2, 4);
  TChessProblem problem;
  SetThreadsOption(&problem, 64);
  EXPECT_EQ(problem.m_nThreadsOption, 4);
  SetThreadsOption(&problem, 3);
  EXPECT_EQ(problem.m_nThreadsOption, 3);
  SetThreadsOption(&problem, 255);
  EXPECT_EQ(problem.m_nThreadsOption, 255);
  SetThreadsOverride(&problem, 100);
  EXPECT_EQ(problem.m_nThreadsOverride, 4);
  SetThreadsOverride(&problem, 0);
  EXPECT_EQ(problem.m_nThreadsOverride, 0);
  // Shifting by 20 turns bytes into megabytes, the unit of the option.
  const auto physicalMB = static_cast<std::int32_t>(GetPhysicalMemoryBytes() >> 20);
  // A request of 2^40 does not fit in 32 bits and would be cut to 0 there, so it has to be
  // compared with the physical memory before it is narrowed.
  SetGlobRegMBOption(&problem, std::int64_t{1} << 40);
  EXPECT_EQ(problem.m_nGlobRegMBOption, physicalMB);
  SetGlobRegMBOption(&problem, 100);
  EXPECT_EQ(problem.m_nGlobRegMBOption, 100);
  // Negative requests all become one value: -7 is stored as -1.
  SetGlobRegMBOption(&problem, -7);
  EXPECT_EQ(problem.m_nGlobRegMBOption, -1);
}

// The rows stand on both sides of each step: 14 and 15 plies, 22 and 23 plies, and at 23 plies the
// limits 8192 and 8193 MB. A mate in 12, which has 23 plies, thus gets 0x400000 slots above 8192
// MB and stays at 0x80000 at or below it.
TEST(ChessProblem, CopiedRegisterSlotCount) {
  const struct {
    std::uint16_t m_usPlies;
    std::uint64_t m_uLimitMB;
    std::uint32_t m_uSlots;
  } cases[] = {
      {5, 100000, 0x4000}, {14, 100000, 0x4000}, {15, 100000, 0x80000},  {22, 100000, 0x80000},
      {23, 8192, 0x80000}, {23, 8193, 0x400000}, {101, 65536, 0x400000},
  };
  for (const auto& c : cases) EXPECT_EQ(CopiedRegisterSlotCount(c.m_usPlies, c.m_uLimitMB), c.m_uSlots);
}

// The copy's temporary register is its own: owned by the copy, accepting
// short results, empty of the source's entries and without slots until the
// start of the copy's solve sizes it; a problem assigned over keeps what its
// register held, at its size.
TEST(ChessProblem, CopyHasItsOwnTemporaryRegister) {
  TEngineSettings settings;
  settings.m_ullTempRegMemLimitMB = 4096;
  TChessProblem source(settings);
  ASSERT_TRUE(SetUpPosition(*source.m_pStartBoard, "4k3/8/8/8/8/8/8/R3K3 w", 15));
  TAggregatedTemporaryChessboardRegister& sourceReg = GetTemporaryRegister(&source);
  // The source needs slots and an entry before it is copied; with an empty source, an empty
  // register in the copy would prove nothing.
  sourceReg.SetSlotCount(0x4000);
  sourceReg.Insert(3, source.m_pStartBoard, true);
  ASSERT_EQ(sourceReg.GetElementsIn(), 1u);

  TChessProblem copy(source);
  const TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(&copy);
  ASSERT_NE(reg, nullptr);
  EXPECT_NE(reg, &sourceReg);
  EXPECT_EQ(reg->m_pProblem, &copy);
  EXPECT_EQ(reg->m_bStoreShortResults.load(), 1);
  EXPECT_EQ(reg->m_uiSlotCount, 0u);
  EXPECT_EQ(reg->GetElementsIn(), 0u);
  // Copying must not move the contents out of the source either: it keeps its slots and its entry.
  EXPECT_EQ(sourceReg.m_uiSlotCount, 0x4000u);
  EXPECT_EQ(sourceReg.GetElementsIn(), 1u);

  TChessProblem target(settings);
  ASSERT_TRUE(SetUpPosition(*target.m_pStartBoard, "4k3/8/8/8/8/8/8/R3K3 w", 5));
  TAggregatedTemporaryChessboardRegister& kept = GetTemporaryRegister(&target);
  // The size differs from the source's 0x4000, so a slot count taken over by the assignment would
  // be noticed.
  kept.SetSlotCount(0x1000);
  kept.Insert(5, target.m_pStartBoard, true);
  // Switched off beforehand, so that the 1 expected below can come only from the assignment.
  kept.m_bStoreShortResults.store(0);
  target = source;
  EXPECT_EQ(FindTemporaryRegister(&target), &kept);
  EXPECT_EQ(kept.m_pProblem, &target);
  EXPECT_EQ(kept.m_bStoreShortResults.load(), 1);
  EXPECT_EQ(kept.m_uiSlotCount, 0x1000u);
  EXPECT_EQ(kept.GetElementsIn(), 1u);
}

TEST(ChessProblem, KnownProblemIsFoundByItsStartPlacement) {
  TChessProblem problem;
  ASSERT_TRUE(SetUpPosition(*problem.m_pStartBoard, "8/4p2k/3pB2p/3p1K1p/2pB3P/2P5/8/7n w"));
  EXPECT_TRUE(IsKnownProblem(&problem));
  // One man on another square: another key.
  problem.m_pStartBoard->m_ucSquares[SquareAt(7, 0)] = EMPTY;
  problem.m_pStartBoard->m_ucSquares[SquareAt(6, 0)] = BLACK_KNIGHT;
  // The lookup reads the squares when it is called. Moving the knight from h1 to g1 directly on
  // the board is enough to change the answer, although the same problem was found a moment ago.
  EXPECT_FALSE(IsKnownProblem(&problem));
  // The key is the placement alone: side to move and stipulation do not count.
  TChessProblem other;
  ASSERT_TRUE(SetUpPosition(*other.m_pStartBoard, "8/4p2k/3pB2p/3p1K1p/2pB3P/2P5/8/7n b"));
  // A selfmate in 4 changes the problem's plies to 9, which the lookup must ignore along with the
  // side to move.
  SetSelfmateMoves(&other, 4);
  EXPECT_TRUE(IsKnownProblem(&other));
}

// Two moves are equal when they agree in both squares and in the promotion piece. Marks and the
// last argument of MakeMove are left out of the comparison by the flagged Add, by Contains and by
// MoveKey alike.
TEST(MoveList, UniqueFlagSkipsEqualMoves) {
  TMoveList list;
  EXPECT_TRUE(list.Add(MakeMove(12, 28)));
  EXPECT_TRUE(list.Add(MakeMove(12, 28, 0, 7)));  // duplicates allowed without the flag
  list.Clear();
  // The flag goes on while the list is empty, because the check takes place when a move is added;
  // duplicates already in the list would stay.
  list.m_bUnique = 1;
  EXPECT_TRUE(list.Add(MakeMove(52, 60, KIND_QUEEN)));
  EXPECT_FALSE(list.Add(MakeMove(52, 60, KIND_QUEEN | MOVE_MARK_FILTERED, 3)));  // marks do not count
  EXPECT_TRUE(list.Add(MakeMove(52, 60, KIND_KNIGHT)));                          // another promotion does
  EXPECT_EQ(list.Size(), 2u);
  EXPECT_TRUE(list.Contains(MakeMove(52, 60, KIND_KNIGHT | MOVE_MARK_REPLY_CHECKED)));
  const TMoveList copy = list;
  EXPECT_EQ(copy.m_bUnique, 1);
  // The key has to ignore what the comparison ignores, since the root moves are filed under it: a
  // marked move must find the entry of the unmarked one.
  EXPECT_EQ(MoveKey(MakeMove(52, 60, KIND_QUEEN | MOVE_MARK_FILTERED, 9)), MoveKey(MakeMove(52, 60, KIND_QUEEN)));
}

TEST(ChessProblem, CopyHasItsOwnBoardAndLeavesTextsBehind) {
  // Several cores give the source a start board of the root type. The copy's plain board further
  // down is a real difference only because of this.
  TMachine machine(4, 8);
  TChessProblem source;
  ASSERT_TRUE(SetUpPosition(*source.m_pStartBoard, "4k3/8/8/8/8/8/8/R3K3 w", 5));
  // The members set from here on get values unlike those of a new problem, so the checks can tell
  // what the copy carried over, what it cleared and what it worked out anew.
  source.m_nId = 17;
  SetDirectMateMoves(&source, 3);
  source.m_wsDescription = "P1234567";
  source.m_mapVariants["Main variant"] = TVariant{"Main variant", {}};
  source.m_vPreferredFirstMoves.push_back(MakeMove(0, 56));
  source.m_vPreferredFirstMoveEnabled.push_back(true);
  source.m_lExpectedAnswers.m_bUnique = 1;
  source.m_lExpectedAnswers.Add(MakeMove(0, 56));
  source.m_nRunOptions = 0x8001;
  source.m_nSchedulerLevels = 9;
  source.m_nNodeCount = 1234;
  source.m_nNodeCount2 = 99;
  source.m_nProgressCount = 5;
  source.m_fProgressPercent = 12.5f;
  source.ForceState(TSolveState::Pause, 4);
  source.m_bFinished = 0;
  source.m_setTags.insert("Miniature");
  source.m_pSolveState->m_sStatusText = "initial position check pending...";
  source.m_setIndicatedMoves2->insert(MakeMove(1, 2));
  TRootMoveEntry entry{*source.m_pStartBoard, TRootMoveData{}};
  // A root-move entry holds a whole board by value, with pointers to its problem, parent and
  // context. Copied as they are, these would go on pointing into the source.
  entry.m_Board.m_pParent = source.m_pStartBoard;
  (*source.m_pRootMoves)[MoveKey(MakeMove(0, 56))] = entry;

  TChessProblem copy(source);
  EXPECT_EQ(copy.m_nId, 17);
  EXPECT_EQ(copy.m_nPlies, 5);
  EXPECT_TRUE(copy.m_wsDescription.empty());
  EXPECT_TRUE(copy.m_mapVariants.empty());
  EXPECT_TRUE(copy.m_vPreferredFirstMoves.empty());
  EXPECT_TRUE(copy.m_setIndicatedMoves2->empty());
  ASSERT_NE(copy.m_pSolveState, nullptr);
  EXPECT_TRUE(copy.m_pSolveState->m_sStatusText.empty());
  EXPECT_EQ(copy.m_lExpectedAnswers.Size(), 1u);
  EXPECT_EQ(copy.m_lExpectedAnswers.m_bUnique, 1);
  EXPECT_EQ(copy.m_nRunOptions, 0x8001u);
  // The levels in force in the source become the option of the copy: 9 moves from one member to
  // the other.
  EXPECT_EQ(copy.m_shSchedulerLevelsOption, 9);
  // Both node counters start again at 0, while the progress figures below go along with the copy.
  EXPECT_EQ(copy.m_nNodeCount, 0u);
  EXPECT_EQ(copy.m_nNodeCount2, 0u);
  EXPECT_EQ(copy.m_nProgressCount, 5u);
  EXPECT_EQ(copy.m_fProgressPercent, 12.5f);
  // State and target are carried over, yet the copy counts as finished although the source does
  // not: no solve is running on the copy.
  EXPECT_EQ(copy.State(), TSolveState::Pause);
  EXPECT_EQ(copy.Target(), 4);
  EXPECT_EQ(copy.m_bFinished, 1);
  EXPECT_EQ(copy.m_setTags.count("Miniature"), 1u);

  // Its own plain start board, with its own context and the same position.
  ASSERT_NE(copy.m_pStartBoard, source.m_pStartBoard);
  EXPECT_EQ(GetRootBoard(&copy), nullptr);
  EXPECT_NE(GetRootBoard(&source), nullptr);
  EXPECT_EQ(copy.m_pStartBoard->m_pProblem, &copy);
  EXPECT_EQ(copy.m_pStartBoard->m_pParent, nullptr);
  EXPECT_NE(copy.m_pStartBoard->m_pSearchContext, source.m_pStartBoard->m_pSearchContext);
  EXPECT_EQ(copy.m_pCurrentBoard, copy.m_pStartBoard);
  EXPECT_EQ(std::memcmp(copy.m_pStartBoard->m_ucSquares, source.m_pStartBoard->m_ucSquares, 64), 0);

  // Root-move boards point into the copy, not into the source.
  ASSERT_EQ(copy.m_pRootMoves->size(), 1u);
  const TChessboard& copied = copy.m_pRootMoves->begin()->second.m_Board;
  EXPECT_EQ(copied.m_pProblem, &copy);
  EXPECT_EQ(copied.m_pParent, copy.m_pStartBoard);
  EXPECT_EQ(copied.m_pSearchContext, copy.m_pStartBoard->m_pSearchContext);

  // Assignment to a problem that already has a board replaces it; to itself, changes nothing.
  TChessProblem other;
  other = copy;
  EXPECT_EQ(other.m_pStartBoard->m_pProblem, &other);
  other.m_wsDescription = "kept";
  // The alias makes this an assignment to itself at run time. Without a test for it, the problem
  // would free or clear the very data it is about to copy.
  TChessProblem& alias = other;
  other = alias;
  EXPECT_EQ(other.m_wsDescription, "kept");
  EXPECT_EQ(other.m_pStartBoard->m_pProblem, &other);
  // A missing map has to be copied as missing; the target must neither keep its former map nor
  // follow the null pointer.
  source.m_pRootMoves.reset();
  other = source;
  EXPECT_EQ(other.m_pRootMoves, nullptr);
}

// One row of the control block's state machine.
enum class TOp { SetStatus, SetIfHigher, Stop, ClearRequest };

// States rank by number, and a stop is the highest one reached here. SetIfHigher accepts a higher
// state, and an equal one only if it covers the present target: a pause of thread 7 is not
// replaced by a pause of thread 4, but it is by one of all threads (-1) or of 7 itself.
// ClearRequest turns state 2 into 0 and leaves the other states and the target alone.
TEST(ControlBlock, StateMachine) {
  const struct {
    std::uint8_t m_ucState;
    std::int16_t m_shTarget;
    TOp m_Op;
    std::uint8_t m_ucArgState;
    std::int16_t m_shArgTarget;
    bool m_bResult;
    std::uint8_t m_ucNewState;
    std::int16_t m_shNewTarget;
  } cases[] = {
      {0, -1, TOp::SetStatus, 1, -1, true, 1, -1},
      {2, 5, TOp::SetStatus, 0, -1, true, 0, -1},
      {3, -1, TOp::SetStatus, 1, -1, false, 3, -1},  // a stop is final
      {3, 6, TOp::SetStatus, 0, -1, false, 3, 6},
      {1, 7, TOp::SetIfHigher, 1, 4, false, 1, 7},
      {1, 7, TOp::SetIfHigher, 1, -1, true, 1, -1},
      {1, 7, TOp::SetIfHigher, 1, 7, true, 1, 7},
      {1, -1, TOp::SetIfHigher, 0, -1, false, 1, -1},  // paused: running is lower
      {1, -1, TOp::SetIfHigher, 3, 2, true, 3, 2},
      {3, 2, TOp::SetIfHigher, 3, 5, false, 3, 2},
      {200, 0, TOp::SetIfHigher, 3, -1, false, 200, 0},  // compared unsigned
      {0, 9, TOp::Stop, 0, 0, true, 3, -1},
      {2, 4, TOp::ClearRequest, 0, 0, true, 0, 4},
      {1, 4, TOp::ClearRequest, 0, 0, true, 1, 4},
      {3, -1, TOp::ClearRequest, 0, 0, true, 3, -1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    TMachine machine(1, 1);
    // Each row gets a new problem, because a stop left behind by one row could not be undone by
    // the ordinary operations of the next.
    TChessProblem problem;
    // Forcing skips the rules under test, so a row can begin in a stop or even with the value 200,
    // which none of the other operations would produce here.
    problem.ForceState(static_cast<TSolveState>(c.m_ucState), c.m_shTarget);
    // StopAll and ClearRequest return nothing; their rows expect the true set here.
    bool result = true;
    switch (c.m_Op) {
      case TOp::SetStatus:
        result = problem.SetState(static_cast<TSolveState>(c.m_ucArgState), c.m_shArgTarget);
        break;
      case TOp::SetIfHigher:
        result = problem.SetStateIfHigher(static_cast<TSolveState>(c.m_ucArgState), c.m_shArgTarget);
        break;
      case TOp::Stop:
        problem.StopAll();
        break;
      case TOp::ClearRequest:
        problem.ClearRequest();
        break;
    }
    EXPECT_EQ(result, c.m_bResult) << "row " << i;
    EXPECT_EQ(problem.State(), static_cast<TSolveState>(c.m_ucNewState)) << "row " << i;
    EXPECT_EQ(problem.Target(), c.m_shNewTarget) << "row " << i;
    // Refused operations have to give the lock back as well, or the next one on this problem would
    // be held up.
    EXPECT_TRUE(problem.IsUnlocked()) << "row " << i;
  }
}

// A request interrupts whatever state is in force, so posting it has to save that state and its
// target. Here the pause of thread 3 is saved, a request for thread 5 takes its place, and taking
// the request brings the pause back.
TEST(ControlBlock, ManualRequestKeepsTheStateToRestore) {
  TMachine machine(1, 1);
  TChessProblem problem;
  SetDirectMateMoves(&problem, 7);
  problem.ForceState(TSolveState::Pause, 3);
  problem.PostRequest(5, FIRST_MOVE_REQUEST, 1, 2, MakeMove(8, 16));
  EXPECT_EQ(problem.State(), TSolveState::Request);
  EXPECT_EQ(problem.Target(), 5);
  TManualRequest request;
  // The taker passes its thread, 5, and a depth of 7; both fit the posted request, so it is taken
  // and its details are written to the last argument.
  ASSERT_EQ(problem.TakeRequest(5, 7, request), TRequestTake::Taken);
  EXPECT_EQ(request.m_NextState, TSolveState::Pause);
  EXPECT_EQ(request.m_shNextTarget, 3);
  EXPECT_EQ(request.m_shPlies, 7);  // the first move: (13 + 1) / 2
  EXPECT_EQ(request.m_nReorder, 1);
  EXPECT_EQ(request.m_nJump, 2);
  EXPECT_TRUE(MovesEqual(request.m_Move, MakeMove(8, 16)));
  // The serving node restores the saved state.
  EXPECT_EQ(problem.State(), TSolveState::Pause);
  // A request that names its depth is reported with that number, without the conversion made for
  // the first move.
  problem.PostRequest(2, 4, 0, 0, MakeMove(0, 0));
  EXPECT_EQ(problem.RequestPlies(), 4);
  // The cancel arrives while this second request is still waiting. It must win over the request
  // and reach all threads, not just thread 2.
  CancelSearch(&problem);
  EXPECT_EQ(problem.m_bCancelled, 1);
  EXPECT_EQ(problem.State(), TSolveState::Stop);
  EXPECT_EQ(problem.Target(), TARGET_ALL_THREADS);
}

// The counter is a plain long, so two threads inside the section together could lose increments,
// and the sum would fall short of 8 * 20000 = 160000. The read at the end needs no flag because
// all threads have been joined by then.
TEST(ControlBlock, SpinFlagExcludesOtherThreads) {
  TMachine machine(1, 1);
  std::atomic<std::uint8_t> flag{0};
  long counter = 0;  // guarded by the spin flag only
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        AcquireSpinFlag(flag);
        ++counter;
        ReleaseSpinFlag(flag);
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, 160000);
  EXPECT_EQ(flag.load(), 0);
}

TEST(ControlBlock, StopOfEveryThreadIsFinalUnderContention) {
  TMachine machine(1, 1);
  TChessProblem problem;
  std::atomic<bool> stopped{false};
  std::atomic<int> acceptedAfterStop{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      const auto slot = static_cast<std::int16_t>(t);
      for (int i = 0; i < 20000; ++i) {
        // Read before the operation, not after it: an operation accepted just before the stop
        // could otherwise be counted as accepted afterwards. The flag is set only once StopAll has
        // returned, so seeing it means the stop was already in force.
        const bool stopSeen = stopped.load();
        // Workers stop themselves, pause and resume, and clear requests.
        bool accepted = false;
        switch (i % 4) {
          case 0:
            // Before the general stop this may be accepted; afterwards it must be refused, as it
            // would narrow a stop of all threads to one of a single slot.
            accepted = problem.SetStateIfHigher(TSolveState::Stop, slot);
            break;
          case 1:
            accepted = problem.SetState(TSolveState::Pause, slot);
            break;
          case 2:
            accepted = problem.SetState(TSolveState::Run, TARGET_ALL_THREADS);
            break;
          default:
            problem.ClearRequest();
            break;
        }
        if (accepted && stopSeen) acceptedAfterStop++;
        // Thread 0 has tried to stop itself in its first pass, so some stop is already in force at
        // this point. StopAll still has to widen its target from a single slot to all threads.
        if (t == 0 && i == 10000) {
          problem.StopAll();
          stopped.store(true);
        }
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(acceptedAfterStop.load(), 0);
  EXPECT_EQ(problem.State(), TSolveState::Stop);
  EXPECT_EQ(problem.Target(), TARGET_ALL_THREADS);
  EXPECT_TRUE(problem.IsUnlocked());
}

// What a problem that is neither shown nor solved holds: no search context,
// register, root moves, solve state or search indexes.
void ExpectIdle(const TChessProblem& problem) {
  // An idle problem keeps its start board with the position on it, so the board can be followed
  // without a test; what is gone is the context attached to it.
  EXPECT_EQ(problem.m_pStartBoard->m_pSearchContext, nullptr);
  EXPECT_EQ(problem.m_TemporaryRegister, nullptr);
  EXPECT_EQ(problem.m_pRootMoves, nullptr);
  EXPECT_EQ(problem.m_pSolveState, nullptr);
  EXPECT_EQ(problem.m_mapSquareProbes, nullptr);
  EXPECT_EQ(problem.m_SearchSortIndications, nullptr);
}

TEST(SolveMemory, ProblemsOfACollectionAreIdleUntilShownOrSolved) {
  TMachine machine(8, 16);
  TChessProblemFile collection;
  // The text holds one mate problem and one move sequence, as the reader treats them differently:
  // the first is left idle, the second needs a context for the line it plays.
  ReadProblemTextInto(
      "1 #2 { W: Ke1, Qd1 B: Ke8 }\n"
      "2 { W: Ke1 B: Ke8 Moves: e2-e4 e7-e5 }",
      collection);
  TChessProblem& mate = *collection.m_mapProblems.at(1);
  ExpectIdle(mate);
  EXPECT_EQ(mate.m_SolvedPositions, nullptr) << "made when the problem is first shown or solved";
  // The flag records that the files of solved positions still have to be read.
  EXPECT_EQ(mate.m_bSolvedPositionsToRead, 1);
  // As a new problem of the machine would be, but for the solve memory.
  EXPECT_EQ(mate.m_nThreads, 8);
  EXPECT_EQ(mate.m_nModeBits, MODE_KEY_MOVE | MODE_THREADS);
  EXPECT_EQ(mate.m_pCurrentBoard, mate.m_pStartBoard);
  EXPECT_EQ(mate.m_pStartBoard->m_pProblem, &mate);
  // A move sequence keeps its line in the start board's context.
  const TChessProblem& task = *collection.m_mapProblems.at(2);
  ASSERT_NE(task.m_pStartBoard->m_pSearchContext, nullptr);
  EXPECT_EQ(task.m_pCurrentBoard->m_pSearchContext, task.m_pStartBoard->m_pSearchContext);
  // The sequence starts at 255 plies and two moves have been played, e2-e4 and e7-e5, which leaves
  // 253.
  EXPECT_EQ(task.m_pCurrentBoard->m_usPliesLeft, 253);

  // The store made later is the one the reader would have tied to the start
  // position: its files named by the position, not read until the problem
  // is shown, and none of its lock's reader counters made.
  const TChessboardRegister<bool>& store = SolvedPositionsOf(&mate);
  EXPECT_EQ(std::memcmp(store.m_ucStartPosition, mate.m_pStartBoard->m_ucSquares, 64), 0);
  EXPECT_EQ(store.m_sStoreFilePath, SolvedPositionsFilePath(TChessboardId(mate.m_pStartBoard->m_ucSquares)));
  EXPECT_EQ(store.m_bStoreFileRead, 0);
  EXPECT_EQ(store.m_bInfoFileRead, 0);
  EXPECT_EQ(mate.m_bSolvedPositionsToRead, 1);
  EXPECT_FALSE(store.m_RegisterLock.HasReaderSlots());
  EXPECT_EQ(&SolvedPositionsOf(&mate), &store) << "made once";
}

// Boards reached by a move live in the search context, which an idle problem lacks. Playing the
// first move therefore has to make the context before it can fill the child slot, and the solve
// state comes with it.
TEST(SolveMemory, FirstMoveOnAnIdleProblemMakesItsContext) {
  TChessProblem problem(IDLE_PROBLEM);
  bool castling = false, enPassant = false;
  ASSERT_TRUE(ParseFen(problem.m_pStartBoard, "4k3/8/8/8/8/8/8/3QK3", castling, enPassant));
  TChessboard* start = problem.m_pStartBoard;
  // Both ply counts are set by hand and to the same value, as nothing has been played from this
  // root yet: 3 plies, a mate in two.
  start->m_usPliesLeft = start->m_usRootPlies = 3;
  ASSERT_TRUE(TryMakeMoveOnBoard(start, MakeMove(3, 59)));  // Qd1-d8+
  ASSERT_NE(start->m_pSearchContext, nullptr);
  EXPECT_EQ(start->m_pSearchContext->m_State->m_Line.m_pRootNode, start);
  // Squares count from a1 = 0 in rows of eight, so d1 is 3 and d8 is 59. The queen must stand on
  // d8 in the child slot.
  EXPECT_EQ(ChildSlotOf(start)->m_ucSquares[59], WHITE_QUEEN);
  // A copy of an idle problem is a problem in use, with its own context.
  TChessProblem idle(IDLE_PROBLEM);
  TChessProblem copy(idle);
  ASSERT_NE(copy.m_pStartBoard->m_pSearchContext, nullptr);
  EXPECT_EQ(copy.m_pStartBoard->m_pSearchContext->m_State->m_Line.m_pRootNode, copy.m_pStartBoard);
  EXPECT_NE(copy.m_pSolveState, nullptr);
  EXPECT_NE(copy.m_HeuristicSnapshot, nullptr);
  EXPECT_NE(copy.m_SolvedPositions, nullptr);
  EXPECT_NE(problem.m_pSolveState, nullptr) << "a board with a context can be searched";
  // So is an idle problem a copy is assigned to.
  TChessProblem assigned(IDLE_PROBLEM);
  assigned = copy;
  EXPECT_NE(assigned.m_pStartBoard->m_pSearchContext, nullptr);
  EXPECT_NE(assigned.m_pSolveState, nullptr);
  EXPECT_NE(assigned.m_HeuristicSnapshot, nullptr);
  // A board of no problem gets none.
  TChessboard loose;
  // Without a problem there is nothing the context could belong to, so the call reports failure
  // instead of making one.
  EXPECT_FALSE(EnsureSearchContext(&loose));
}

TEST(SolveMemory, MadeWhenASolveStartsAndReleasedAfterIt) {
  TChessProblem problem(IDLE_PROBLEM);
  // One call has to fill in all that the checks below look at, since the workers of a solve use it
  // without making it themselves.
  AcquireSolveMemory(&problem);
  ASSERT_NE(problem.m_pStartBoard->m_pSearchContext, nullptr);
  ASSERT_NE(problem.m_TemporaryRegister, nullptr);
  EXPECT_EQ(problem.m_TemporaryRegister->m_pProblem, &problem);
  ASSERT_NE(problem.m_pRootMoves, nullptr);
  ASSERT_NE(problem.m_pSolveState, nullptr);
  // The last sample is checked because it would be the one left out if the array were cleared too
  // short.
  EXPECT_EQ(problem.m_pSolveState->m_aNodesAtEntry[NODE_SAMPLE_COUNT - 1], 0u);
  ASSERT_NE(problem.m_aSolveStatistics, nullptr);
  ASSERT_NE(problem.m_SolvedPositions, nullptr);
  EXPECT_TRUE(problem.m_SolvedPositions->m_RegisterLock.HasReaderSlots()) << "no search thread allocates them";
  // A recognisable value, to tell an array that was kept from one that was released and made
  // again.
  problem.m_aSolveStatistics[3] = 42;
  ASSERT_NE(problem.m_HeuristicSnapshot, nullptr);
  problem.m_HeuristicSnapshot->m_cLevel = 1;
  ASSERT_NE(problem.m_setIndicatedMoves2, nullptr);
  // The second argument is the board being shown. Null means that none is, so nothing of the
  // context has to be kept for the display.
  ReleaseSolveMemory(&problem, nullptr);
  ExpectIdle(problem);
  EXPECT_EQ(problem.m_aSolveStatistics[3], 42u) << "the statistics outlive the solve";
  ASSERT_NE(problem.m_HeuristicSnapshot, nullptr) << "a later analysis starts from it";
  EXPECT_EQ(problem.m_HeuristicSnapshot->m_cLevel, 1);

  // A register that holds results stays, to be saved or solved on.
  AcquireSolveMemory(&problem);
  TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(&problem);
  // Slots and quota are set by hand, as no solve has started that would size this register. The
  // element count asserted below shows that the insertion really took place.
  reg.SetSlotCount(64);
  reg.m_Quota.m_uiCapacity = 100;
  reg.m_Quota.m_ullUsableBytes = std::uint64_t{1} << 30;
  TChessboard board(false);
  board.m_ucSquares[4] = WHITE_KING;
  board.m_ucSquares[60] = BLACK_KING;
  reg.Insert(3, &board, true);
  ASSERT_EQ(reg.GetElementsIn(), 1u);
  // The two parts are judged separately: the register stays for its one entry, while the context,
  // which no board in use needs, goes.
  ReleaseSolveMemory(&problem, nullptr);
  ASSERT_NE(problem.m_TemporaryRegister, nullptr);
  EXPECT_EQ(problem.m_TemporaryRegister->GetElementsIn(), 1u);
  EXPECT_EQ(problem.m_pStartBoard->m_pSearchContext, nullptr);

  // A line played on the board lives in the context: the context stays.
  bool castling = false, enPassant = false;
  ASSERT_TRUE(ParseFen(problem.m_pStartBoard, "4k3/8/8/8/8/8/8/3QK3", castling, enPassant));
  problem.m_pStartBoard->m_usPliesLeft = problem.m_pStartBoard->m_usRootPlies = 3;
  ASSERT_TRUE(TryMakeMoveOnBoard(problem.m_pStartBoard, MakeMove(3, 59)));
  // The current board now lies inside the context, and releasing the context would leave this
  // pointer dangling.
  problem.m_pCurrentBoard = ChildSlotOf(problem.m_pStartBoard);
  ReleaseSolveMemory(&problem, nullptr);
  EXPECT_NE(problem.m_pStartBoard->m_pSearchContext, nullptr);
  EXPECT_NE(problem.m_pSolveState, nullptr) << "the state goes with the context";
  problem.m_pCurrentBoard = problem.m_pStartBoard;
  // The current board is back at the start, so this time the shown board alone has to hold the
  // context. The next call names no shown board, and the release goes through.
  ReleaseSolveMemory(&problem, ChildSlotOf(problem.m_pStartBoard));
  EXPECT_NE(problem.m_pStartBoard->m_pSearchContext, nullptr) << "the shown board is in it";
  ReleaseSolveMemory(&problem, nullptr);
  EXPECT_EQ(problem.m_pStartBoard->m_pSearchContext, nullptr);
}

// While a solve of the problem runs its workers read the solve state and the
// rest of the solve memory: a release asked meanwhile (the window leaving
// the problem) frees nothing; once the solve has ended it frees it all.
TEST(SolveMemory, NothingIsReleasedWhileASolveRuns) {
  TChessProblem problem(IDLE_PROBLEM);
  AcquireSolveMemory(&problem);
  // This flag is what a release goes by. It is cleared before the worker starts, so none of the
  // releases below can find the problem finished.
  problem.m_bFinished.store(0);
  std::atomic<bool> done{false};
  std::thread worker([&] {
    TProblemSolveState* solve = FindSolveState(&problem);
    // At least 16 passes are made even if the releases are over first, so that each of the 16
    // different pairs is inserted and the size checked below is certain.
    for (std::uint32_t i = 0; i < 16 || !done.load(); ++i) {
      solve->m_aNodesAtEntry[i % NODE_SAMPLE_COUNT] = i;
      InsertPairLocked(&problem, i % 16, 0);
    }
  });
  // Repeated so that releases and the worker's writes overlap. A single release that freed the
  // solve state would leave the worker writing to freed memory.
  for (int i = 0; i < 100; ++i) ReleaseSolveMemory(&problem, nullptr);
  done.store(true);
  // The set and the pointers are plain members, so they are inspected only after the worker has
  // ended.
  worker.join();
  ASSERT_NE(problem.m_pSolveState, nullptr);
  EXPECT_EQ(problem.m_pSolveState->m_setHeuristicPairs.size(), 16u);
  EXPECT_NE(problem.m_pStartBoard->m_pSearchContext, nullptr);
  EXPECT_NE(problem.m_mapSquareProbes, nullptr);
  // Same problem, same call: only the flag has changed, and now everything is released.
  problem.m_bFinished.store(1);
  ReleaseSolveMemory(&problem, nullptr);
  ExpectIdle(problem);
}

// The key-move board is the start position after the first key, on the
// start board's child slot, for as long as that slot holds it and the start
// board and its context live: a pointer the problem holds never outlives
// the board it points at, whatever the window or a solve does meanwhile.
TEST(KeyMoveBoard, HoldsThePositionAfterTheKeyWhileItsSlotAndBoardLive) {
  TMachine machine(1, 1);
  TChessProblem problem;
  bool castling = false, enPassant = false;
  ASSERT_TRUE(ParseFen(problem.m_pStartBoard, "4k3/8/8/8/8/8/8/3QK3", castling, enPassant));
  SetDirectMateMoves(&problem, 2);
  TChessboard* start = problem.m_pStartBoard;
  start->m_usPliesLeft = start->m_usRootPlies = problem.m_nPlies;
  const TMove key = MakeMove(3, 51);  // Qd1-d7+
  // The getter compares the position's key with the first move found, so this list has to hold the
  // key before a board is asked for.
  problem.m_lFoundKeyMoves.m_vMoves = {key};
  // Makes the board and reads it back through the getter, which returns null whenever the
  // remembered board is no longer the position after the key.
  const auto make = [&] {
    MakeKeyMoveBoard(&problem, key);
    return GetKeyMoveBoard(&problem);
  };

  const TChessboard* board = make();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->m_pParent, start);
  // One ply has been played, so 2 of the 3 remain.
  EXPECT_EQ(board->m_usPliesLeft, problem.m_nPlies - 1);
  for (int s = 0; s < 64; ++s) {
    // The whole placement follows from the start: d1 is empty, the queen stands on d7 and the
    // other 62 squares are unchanged.
    const TFigureCode expected = s == 3 ? EMPTY : s == 51 ? WHITE_QUEEN : start->m_ucSquares[s];
    EXPECT_EQ(board->m_ucSquares[s], expected) << s;
  }

  // The window plays another move on the slot: it no longer holds the key.
  ASSERT_TRUE(TryMakeMoveOnBoard(start, MakeMove(4, 5)));
  EXPECT_EQ(GetKeyMoveBoard(&problem), nullptr);
  // A last result whose first key is another move.
  ASSERT_NE(make(), nullptr);
  // Here the slot is right and the result has changed: it holds the position after Qd1-d7, but the
  // first key is now Qd1-d8.
  problem.m_lFoundKeyMoves.m_vMoves = {MakeMove(3, 59)};
  EXPECT_EQ(GetKeyMoveBoard(&problem), nullptr);
  problem.m_lFoundKeyMoves.m_vMoves = {key};

  // The start board's context goes when the window leaves the problem.
  ASSERT_NE(make(), nullptr);
  ReleaseSolveMemory(&problem, nullptr);
  ASSERT_EQ(problem.m_pStartBoard->m_pSearchContext, nullptr);
  // The slot was freed with the context, so the pointer itself has to be cleared; looking through
  // it, as the getter does, would already be too late.
  EXPECT_EQ(problem.m_pKeyMoveBoard, nullptr);
  MakeKeyMoveBoard(&problem, key);
  EXPECT_EQ(problem.m_pKeyMoveBoard, nullptr) << "no context, no slot";

  // A new start board, and the problem's end.
  AcquireSolveMemory(&problem);
  ASSERT_NE(make(), nullptr);
  // The problem has another start board from here on, without the position. The local pointer no
  // longer names it, so the lines below go through the problem, parse the position again and set
  // the plies anew.
  MakeStartBoard(&problem, 1, 1);
  EXPECT_EQ(problem.m_pKeyMoveBoard, nullptr);
  ASSERT_TRUE(ParseFen(problem.m_pStartBoard, "4k3/8/8/8/8/8/8/3QK3", castling, enPassant));
  problem.m_pStartBoard->m_usPliesLeft = problem.m_pStartBoard->m_usRootPlies = problem.m_nPlies;
  ASSERT_NE(make(), nullptr);
  // Freeing the board takes the child slot along, so the pointer has to be cleared here as well.
  FreeStartBoard(&problem);
  EXPECT_EQ(problem.m_pKeyMoveBoard, nullptr);
}

}  // namespace
