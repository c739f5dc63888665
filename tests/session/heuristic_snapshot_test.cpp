// The records a solve hands to a later part of it: the heuristic snapshot,
// the kept positions and the solved-position costs.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "problem/chess_problem.h"
#include "problem/heuristic_snapshot.h"
#include "register_test_support.h"
#include "session/heuristic_restore.h"

namespace {

using namespace register_test;

// A problem whose start position has both kings, a White rook on a1 and a
// Black rook on a8.
void SetStart(TChessProblem& problem) {
  TChessboard* start = problem.m_pStartBoard;
  // Emptying all the squares first leaves just the four men set below, whatever the board held
  // before. Squares count from a1 along each rank, eight to a rank: 0 is a1, 4 is e1, 56 is a8 and
  // 60 is e8.
  std::memset(start->m_ucSquares, EMPTY, sizeof start->m_ucSquares);
  start->m_ucSquares[4] = WHITE_KING;
  start->m_ucSquares[0] = WHITE_ROOK;
  start->m_ucSquares[60] = BLACK_KING;
  start->m_ucSquares[56] = BLACK_ROOK;
}

TSearchStatePlain& ContextOf(TChessboard* board) { return board->m_pSearchContext->m_State.m_Plain; }

// Settings that differ from every default.
void SetDistinctSettings(TChessProblem& problem, TChessboard* board) {
  // The flag bit goes together with the key square 0 set further down: the White rook stands
  // there, so a restore can work out again that the key figure is a rook. The bits 0x11 are there
  // to be compared as a whole.
  board->m_uiSpecialHeuristics = SH_KEYWHITEFIGURE | 0x11;
  board->m_iHeuristicsKey = 0x12345;
  TSearchStatePlain& c = ContextOf(board);
  WritableHeuristicSettings(c).m_bDontLetKingMoveStrict = true;
  WritableHeuristicSettings(c).m_bDontLetKingMoveAllowExceptions = true;
  WritableHeuristicSettings(c).m_cKeepNearCornerDistance = 3;
  // The count covers the first slot alone. The second is filled with 33 on purpose, so that a
  // snapshot copying the arrays without regard to the count would show 33 where 255 is expected.
  c.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount = 1;
  c.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[0] = 56;
  c.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedRootSquares[0] = 56;
  c.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[1] = 33;  // beyond the count
  c.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedRootSquares[1] = 33;
  WritableHeuristicSettings(c).m_ucKeyWhiteFigureSquare = 0;
  WritableHeuristicSettings(c).m_usDeferCheckMoves = 7;
  HeuristicParameters(c).m_usDeferCheckMark = 9;
  WritableHeuristicSettings(c).m_ucRelaxOnCapturedFigures = 2;
  WritableHeuristicSettings(c).m_bEdgeInclCorner = true;
  WritableHeuristicSettings(c).m_bLetRelaxHeuristics = true;
  WritableHeuristicSettings(c).m_bRunPass2 = true;
  WritableForcedMateSettings(c).m_cForcedMateLevel = 4;
  WritableForcedMateSettings(c).m_ucForcedMateRelaxCount = 2;
  WritableForcedMateSettings(c).m_bForcedMateKingZoneCaptures = true;
  HeuristicParameters(c).m_uForcedMateSavedHeuristics = 0x77;
  WritableHeuristicSettings(c).m_ucMainDiagonalBlackPiece = 18;
  // These four values sit on the problem, not in a board's context. The tests tell them apart: the
  // safe mode and the mate depth come back even when the start position was edited, the key line
  // does not.
  problem.m_nKeyLine = 3;
  problem.m_shKeyDiagonal = 5;
  problem.m_bSafeMode = 1;
  problem.m_shQuickerMateDepth = 6;
}

// GoogleTest builds a new fixture for each test, so m_Problem starts afresh every time. The
// register globals are reset on both sides of the test body, so nothing left in them passes from
// one test to the next. TearDown runs while m_Problem still exists, since members are destroyed
// after it.
class HeuristicSnapshot : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRegisterGlobals();
    SetStart(m_Problem);
  }
  void TearDown() override { ResetRegisterGlobals(); }
  TChessProblem m_Problem;
};

// One row describes two calls of KeepHeuristicState on the same problem: whether each is made
// during analysis, whether the squares change in between, and whether the second call is expected
// to displace the first snapshot.
struct TKeepCase {
  const char* m_pName;
  bool m_bFirstAnalysis;
  bool m_bSecondAnalysis;
  bool m_bSecondOtherSquares;
  bool m_bReplaced;
};

// The rows fix the rule for displacing a snapshot. A solve has level 1 and an analysis level -1.
// The higher level wins even on the same squares, a lower level loses even on other squares, and
// at equal level a changed position replaces the old snapshot. A second solve of the same position
// leaves the first one standing.
TEST_F(HeuristicSnapshot, KeepTakesTheSnapshotByLevelAndPosition) {
  const TKeepCase cases[] = {
      {"solve after analysis", true, false, false, true},
      {"analysis after solve", false, true, true, false},
      {"solve of another position", false, false, true, true},
      {"solve of the same position", false, false, false, false},
      {"analysis of another position", true, true, true, true},
  };
  for (const TKeepCase& row : cases) {
    SCOPED_TRACE(row.m_pName);
    // Each row needs a problem without a snapshot, because one kept by an earlier row would take
    // part in the comparison.
    TChessProblem problem;
    SetStart(problem);
    TChessboard* board = problem.m_pStartBoard;
    problem.m_bPositionAnalysis = row.m_bFirstAnalysis;
    // The values 0x1 and 0x2 mark which of the two calls the stored snapshot came from.
    board->m_uiSpecialHeuristics = 0x1;
    KeepHeuristicState(&problem, board);
    EXPECT_EQ(problem.m_HeuristicSnapshot->m_cLevel, row.m_bFirstAnalysis ? -1 : 1);

    problem.m_bPositionAnalysis = row.m_bSecondAnalysis;
    board->m_uiSpecialHeuristics = 0x2;
    if (row.m_bSecondOtherSquares) board->m_ucSquares[20] = WHITE_PAWN;
    KeepHeuristicState(&problem, board);
    EXPECT_EQ(problem.m_HeuristicSnapshot->m_uHeuristics, row.m_bReplaced ? 0x2u : 0x1u);
    // The level must belong to the same call as the heuristics. For "solve after analysis" the
    // first call stores -1 and 0x1, and the second leaves 1 and 0x2; for "analysis after solve"
    // both stay at 1 and 0x1.
    EXPECT_EQ(problem.m_HeuristicSnapshot->m_cLevel,
              row.m_bReplaced ? (row.m_bSecondAnalysis ? -1 : 1) : (row.m_bFirstAnalysis ? -1 : 1));
  }
}

TEST_F(HeuristicSnapshot, AnalysisStartsFromTheSolvesSettings) {
  TChessboard* root = m_Problem.m_pStartBoard;
  SetDistinctSettings(m_Problem, root);
  KeepHeuristicState(&m_Problem, root);
  const THeuristicSnapshot& s = *m_Problem.m_HeuristicSnapshot;
  EXPECT_EQ(s.m_ucUnblockSquares[1], 255) << "entries beyond the count are emptied";
  EXPECT_EQ(s.m_ucUnblockRootSquares[1], 255);

  // The analysis runs on a board of its own whose settings were reset, on
  // the start position with the Black rook moved on since (a8 to a5).
  TChessboard analysis(true);
  std::memcpy(analysis.m_ucSquares, root->m_ucSquares, 64);
  analysis.m_pProblem = &m_Problem;
  TChessboard moved = analysis;
  // The parent link leads back to a board with the squares of the snapshot, and the last move
  // agrees with the two squares changed here. The blocked man was kept with root square 56, and
  // the check further down expects it on 32.
  moved.m_pParent = &analysis;
  moved.m_ucSquares[56] = EMPTY;
  moved.m_ucSquares[32] = BLACK_ROOK;
  moved.m_LastMove = MakeMove(56, 32);
  // The problem still holds the values that were captured, so they are overwritten first.
  // Otherwise the checks at the end would pass without any restore.
  m_Problem.m_bSafeMode = 0;
  m_Problem.m_shQuickerMateDepth = -1;
  m_Problem.m_nKeyLine = 255;
  ASSERT_TRUE(ApplyKeptHeuristicState(&m_Problem, &moved));

  EXPECT_EQ(moved.m_uiSpecialHeuristics, SH_KEYWHITEFIGURE | 0x11u);
  EXPECT_EQ(moved.m_iHeuristicsKey, 0x12345);
  const TSearchStatePlain& c = ContextOf(&moved);
  EXPECT_TRUE(c.m_Heuristics->m_bDontLetKingMoveStrict);
  EXPECT_TRUE(c.m_Heuristics->m_bDontLetKingMoveAllowExceptions);
  EXPECT_EQ(c.m_Heuristics->m_cKeepNearCornerDistance, 3);
  EXPECT_EQ(c.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 1);
  EXPECT_EQ(c.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[1], 255);
  EXPECT_EQ(c.m_Heuristics->m_usDeferCheckMoves, 7);
  EXPECT_EQ(HeuristicParameters(c).m_usDeferCheckMark, 9);
  EXPECT_EQ(c.m_Heuristics->m_ucRelaxOnCapturedFigures, 2);
  EXPECT_TRUE(c.m_Heuristics->m_bEdgeInclCorner);
  EXPECT_TRUE(c.m_Heuristics->m_bLetRelaxHeuristics);
  EXPECT_TRUE(c.m_Heuristics->m_bRunPass2);
  EXPECT_EQ(c.m_ForcedMate->m_cForcedMateLevel, 4);
  EXPECT_EQ(c.m_ForcedMate->m_ucForcedMateRelaxCount, 2);
  EXPECT_TRUE(c.m_ForcedMate->m_bForcedMateKingZoneCaptures);
  EXPECT_EQ(HeuristicParameters(c).m_uForcedMateSavedHeuristics, 0x77u);
  EXPECT_EQ(c.m_Heuristics->m_ucMainDiagonalBlackPiece, 18);
  // The kept man is found where it stands now.
  EXPECT_EQ(moved.m_ucKeptBlockedSquares[0], 32);
  // The unused slot reads 255 on the board as well, not the 33 that was written beyond the count.
  EXPECT_EQ(moved.m_ucKeptBlockedSquares[1], 255);
  EXPECT_EQ(m_Problem.m_nKeyLine, 3);
  EXPECT_EQ(m_Problem.m_shKeyDiagonal, 5);
  EXPECT_EQ(m_Problem.m_bSafeMode, 1);
  EXPECT_EQ(m_Problem.m_shQuickerMateDepth, 6);
  // SH_KEYWHITEFIGURE: the key figure on a1 is a rook.
  EXPECT_TRUE(c.m_Heuristics->m_bKeyWhiteFigureIsRook);
  // The one release goes through the board that was constructed with its own context; moved began
  // as a copy of that board and gets no release of its own.
  FreeSearchContext(&analysis);
}

TEST_F(HeuristicSnapshot, KeyFigureFlagFollowsThePieceOnItsSquare) {
  TChessboard* board = m_Problem.m_pStartBoard;
  SetDistinctSettings(m_Problem, board);
  KeepHeuristicState(&m_Problem, board);
  board->m_ucSquares[0] = WHITE_QUEEN;
  // The snapshot's squares are changed along with the board's, so that the two still agree on the
  // position and differ from the capture just in the man on square 0.
  std::memcpy(m_Problem.m_HeuristicSnapshot->m_ucSquares, board->m_ucSquares, 64);
  // The flag starts out true, so the false expected below has to come from the restore looking at
  // the queen.
  WritableHeuristicSettings(ContextOf(board)).m_bKeyWhiteFigureIsRook = true;
  ASSERT_TRUE(RestoreHeuristicState(m_Problem.m_HeuristicSnapshot.get(), board));
  EXPECT_FALSE(ContextOf(board).m_Heuristics->m_bKeyWhiteFigureIsRook);
}

// A false result does not mean that nothing happened: the safe mode and the mate depth are put
// back before the caller learns that the position no longer fits. The board's heuristics and the
// key line keep the values they had at the call.
TEST_F(HeuristicSnapshot, EditedStartPositionRestoresOnlyTheProblemBytes) {
  TChessboard* board = m_Problem.m_pStartBoard;
  SetDistinctSettings(m_Problem, board);
  KeepHeuristicState(&m_Problem, board);
  board->m_ucSquares[27] = WHITE_KNIGHT;  // the user edits the start position
  board->m_uiSpecialHeuristics = 0;
  m_Problem.m_bSafeMode = 0;
  m_Problem.m_shQuickerMateDepth = -1;
  m_Problem.m_nKeyLine = 255;
  EXPECT_FALSE(ApplyKeptHeuristicState(&m_Problem, board));
  EXPECT_EQ(m_Problem.m_bSafeMode, 1);
  EXPECT_EQ(m_Problem.m_shQuickerMateDepth, 6);
  EXPECT_EQ(board->m_uiSpecialHeuristics, 0u);
  EXPECT_EQ(m_Problem.m_nKeyLine, 255);
}

// The heuristics dialog keeps what the user set at one root and puts it on
// the next root, whose context may be new and whose own choice found other
// squares: squares entered by hand stand, squares the choice worked out do
// not travel.
TEST_F(HeuristicSnapshot, HandEnteredSeaSnakeSquaresReachAFreshContext) {
  for (const bool byHand : {true, false}) {
    SCOPED_TRACE(byHand ? "by hand" : "worked out");
    TChessboard* root = m_Problem.m_pStartBoard;
    root->m_uiSpecialHeuristics = SH_SEASNAKE;
    TSearchStatePlain& c = ContextOf(root);
    WritableHeuristicSettings(c).m_bSeaSnakeManualSquares = byHand;
    TSeaSnakeData& entered = WritableSeaSnake(c).m_SeaSnake;
    entered.m_cPendulumSquare2 = 10;
    entered.m_cPendulumSquare1 = 11;
    entered.m_cApproachSquare = 12;
    entered.m_ucTurnBackSquare = 13;
    // The capture goes straight into a local snapshot, so the rule by level and position that
    // KeepHeuristicState applies plays no part here.
    THeuristicSnapshot kept;
    CaptureHeuristicState(&kept, root, false);

    TChessboard next(true);
    std::memcpy(next.m_ucSquares, root->m_ucSquares, 64);
    next.m_pProblem = &m_Problem;
    // The reference is taken before the restore and read after it, so the restore has to write
    // into this same record for the values entered by hand to show up. The numbers 40 to 43 stand
    // for the squares the next root found itself.
    TSeaSnakeData& own = WritableSeaSnake(ContextOf(&next)).m_SeaSnake;
    own.m_cPendulumSquare2 = 40;
    own.m_cPendulumSquare1 = 41;
    own.m_cApproachSquare = 42;
    own.m_ucTurnBackSquare = 43;
    ASSERT_TRUE(RestoreHeuristicState(&kept, &next));
    EXPECT_EQ(next.m_uiSpecialHeuristics, SH_SEASNAKE);
    // The flag travels in both rounds, even when the squares stay behind.
    EXPECT_EQ(ContextOf(&next).m_Heuristics->m_bSeaSnakeManualSquares, byHand);
    EXPECT_EQ(own.m_cPendulumSquare2, byHand ? 10 : 40);
    EXPECT_EQ(own.m_cPendulumSquare1, byHand ? 11 : 41);
    EXPECT_EQ(own.m_cApproachSquare, byHand ? 12 : 42);
    EXPECT_EQ(own.m_ucTurnBackSquare, byHand ? 13 : 43);
    FreeSearchContext(&next);
  }
}

// Two ways of having nothing: a problem for which no state was kept, and a snapshot that was
// constructed but not filled. Both give false and leave the board's heuristics at 0x3.
TEST_F(HeuristicSnapshot, NothingToRestoreWithoutASnapshot) {
  TChessboard* board = m_Problem.m_pStartBoard;
  board->m_uiSpecialHeuristics = 0x3;
  EXPECT_FALSE(ApplyKeptHeuristicState(&m_Problem, board));
  THeuristicSnapshot empty;
  EXPECT_FALSE(RestoreHeuristicState(&empty, board));
  EXPECT_EQ(board->m_uiSpecialHeuristics, 0x3u);
}

TEST_F(HeuristicSnapshot, KeptPositionsGoBackIntoTheRegisterAsMates) {
  TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(&m_Problem);
  reg.SetSlotCount(64);
  SetEntryQuota(reg, 1000);
  const TChessboard a = NumberedBoard(1), b = NumberedBoard(2);
  KeepPositionForRestore(&m_Problem, a.m_ucSquares, 9);
  KeepPositionForRestore(&m_Problem, a.m_ucSquares, 9);
  KeepPositionForRestore(&m_Problem, a.m_ucSquares, 7);
  KeepPositionForRestore(&m_Problem, b.m_ucSquares, 5);
  // Position and mate length together make an entry. The repeated 9 for the first board collapses,
  // while its 7 counts separately, which leaves 9 and 7 for one board and 5 for the other.
  EXPECT_EQ(m_Problem.m_pSolveState->m_setKeptPositions.size(), 3u);
  RestorePositionsToTempRegister(&m_Problem, m_Problem.m_pStartBoard);
  EXPECT_EQ(EntryOf<0>(reg, a), (TEntry{7, 0})) << "the shortest mate wins";
  EXPECT_EQ(EntryOf<0>(reg, b), (TEntry{5, 0}));

  TChessProblem closed;
  // The slots are set up as in the first half, so the entry quota of 0 is what keeps the position
  // out.
  GetTemporaryRegister(&closed).SetSlotCount(64);
  SetEntryQuota(GetTemporaryRegister(&closed), 0);
  KeepPositionForRestore(&closed, a.m_ucSquares, 9);
  RestorePositionsToTempRegister(&closed, closed.m_pStartBoard);
  EXPECT_EQ(GetTemporaryRegister(&closed).GetElementsIn(), 0u) << "capacity 0 stores nothing";
}

TEST_F(HeuristicSnapshot, SolvedPositionCosts) {
  const TChessboard a = NumberedBoard(1), b = NumberedBoard(2);
  std::int64_t nodes = -1;
  // The 9 is handed over when recording but is not part of a lookup, which goes by the position
  // and the pair of heuristics and key, here 0x5 and 7.
  RecordSolvedPositionCost(&m_Problem, 9, &a, 0x5, 7, 0);
  EXPECT_EQ(m_Problem.m_pSolveState->m_mapSolvedPositionCosts.PairCount(), 0u) << "a cost of 0 is not recorded";
  RecordSolvedPositionCost(&m_Problem, 9, &a, 0x5, 7, 100);
  RecordSolvedPositionCost(&m_Problem, 9, &a, 0x5, 7, 40);
  ASSERT_TRUE(FindSolvedPositionCost(&m_Problem, &a, 0x5, 7, nodes));
  EXPECT_EQ(nodes, 40) << "the later record replaces the earlier";
  // Lookups of other pairs or positions find nothing and add nothing.
  EXPECT_FALSE(FindSolvedPositionCost(&m_Problem, &a, 0x5, 8, nodes));
  EXPECT_FALSE(FindSolvedPositionCost(&m_Problem, &a, 0x6, 7, nodes));
  EXPECT_FALSE(FindSolvedPositionCost(&m_Problem, &b, 0x5, 7, nodes));
  EXPECT_EQ(m_Problem.m_pSolveState->m_mapSolvedPositionCosts.PairCount(), 1u);
  EXPECT_EQ(m_Problem.m_pSolveState->m_mapSolvedPositionCosts.PositionCount(), 1u);
  ClearSolvedPositionCosts(&m_Problem);
  EXPECT_FALSE(FindSolvedPositionCost(&m_Problem, &a, 0x5, 7, nodes));
  // The heuristics fill the low 32 bits and the key the high 32. A key of -1 turns into FFFFFFFF
  // in the high half and must not spill into the 5 below it.
  EXPECT_EQ(HeuristicPairKey(0x5, -1), 0xFFFFFFFF00000005ull);
}

// Four threads write to and read from the same problem without any locking in the test, so the
// cost functions have to cope with that themselves. Threads 0 and 2 record identical entries, as
// do 1 and 3, which makes the final contents independent of timing.
TEST_F(HeuristicSnapshot, WorkersRecordAndLookUpCostsAtOnce) {
  constexpr int THREADS = 4;
  constexpr int POSITIONS = 300;
  std::vector<std::thread> workers;
  for (int t = 0; t < THREADS; ++t) {
    // The thread number is captured by value because the loop goes on changing t while the workers
    // run.
    workers.emplace_back([this, t] {
      std::int64_t nodes = 0;
      for (int i = 0; i < POSITIONS; ++i) {
        const TChessboard board = NumberedBoard(static_cast<std::uint32_t>(i));
        // The cost is i + 1 because a cost of 0 is not recorded, and position 0 would then be
        // missing from the count.
        RecordSolvedPositionCost(&m_Problem, 5, &board, static_cast<std::uint32_t>(t % 2), i % 3, i + 1);
        // The lookup asks for the pair that the threads of the other parity write. Whether it is
        // there yet depends on timing, so the result is ignored.
        FindSolvedPositionCost(&m_Problem, &board, static_cast<std::uint32_t>((t + 1) % 2), i % 3, nodes);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  // Two heuristics values times three keys give 6 pairs. Positions are counted per pair: each of
  // the 300 boards is recorded under both heuristics values with its one key, which makes 600.
  EXPECT_EQ(m_Problem.m_pSolveState->m_mapSolvedPositionCosts.PairCount(), 6u);
  EXPECT_EQ(m_Problem.m_pSolveState->m_mapSolvedPositionCosts.PositionCount(), 2u * POSITIONS);
  std::int64_t nodes = 0;
  const TChessboard board = NumberedBoard(17);
  // Board 17 has the key 17 % 3 = 2, and the odd threads recorded it under heuristics 1 with the
  // cost 17 + 1 = 18.
  ASSERT_TRUE(FindSolvedPositionCost(&m_Problem, &board, 1, 17 % 3, nodes));
  EXPECT_EQ(nodes, 18);
}

}  // namespace
