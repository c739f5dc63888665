// The forced-mate root loop: a key it proves is a key by the brute-force
// reference at every level, in every series and depth mode; the level 7
// to 9 root child proves a root move only through a line that starts with
// it; the root drivers analyse a move it does not prove with the generic
// search; the selectors map the settings to the instances; a stop stores
// and reports nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "board/chess_exception.h"
#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "candidates/candidate_generation.h"
#include "forced_mate_test_support.h"
#include "forcedmate/forced_mate_layer_hooks.h"
#include "forcedmate/forced_mate_node.h"
#include "forcedmate/forced_mate_root.h"
#include "forcedmate/forced_mate_root_search.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "platform/engine_host.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "reference_check.h"
#include "register/register_caller_protocol.h"
#include "search/root_move_analysis.h"
#include "search/search_layer_hooks.h"
#include "session/forced_mate_solve.h"

namespace {

using movetest::TRootBoard;

using fmtest::kVerifyValues;

std::vector<TMove> LegalWhiteMoves(TChessboard* b) {
  TMove moves[MAX_MOVES];
  std::uint8_t n = ListWhiteMovesOfSide(b, moves);
  if (n > 0) n = DropIllegalWhiteMoves(b, moves, n);
  return {moves, moves + n};
}

bool IsReferenceKey(const std::vector<std::string>& keys, TMove move) {
  return std::find(keys.begin(), keys.end(), movetest::MoveText(move)) != keys.end();
}

// One move against every reply by the reference, for boards too deep to
// ask for all of White's keys.
bool ReferenceMatesWith(TChessboard* b, TMove move) {
  materef::detail::TMemo memo;
  TChessboard* after = materef::PlayOnChild(b, move);
  TMove replies[materef::kMoveRoom];
  const int n = materef::LegalMoves(after, replies);
  if (n == 0) return materef::InCheck(after);
  for (int j = 0; j < n; ++j)
    if (!materef::detail::WhiteMatesWithin(materef::PlayOnChild(after, replies[j]), b->m_usPliesLeft - 2, memo))
      return false;
  return true;
}

// Mates in one to three on seeded random positions: every root move that
// any instance proves is a key of the reference, and the board is as it
// was. Half of them under the forced-mate switch, as a solve runs them.
TEST(FindForcedMateRoot, EveryKeyProvenIsAReferenceKeyAtEveryLevel) {
  matepos::TMatePositionSource source(1913, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  int proven = 0;
  for (int i = 0; i < 6 / refcheck::kScale + 1; ++i) {
    // Positions with a key, so that even the sanitizers' short sample
    // proves some.
    TChessboard* b = nullptr;
    std::vector<std::string> keys;
    for (int tries = 0; tries < 400 && keys.empty(); ++tries) {
      b = source.Next(root, 1 + 2 * (i % 3));
      keys = materef::ReferenceKeys(b, b->m_usPliesLeft);
    }
    b->m_ucSearchMode = i % 2 == 0 ? 2 : 1;
    b->m_uiSpecialHeuristics = i % 2 == 0 ? 0 : SH_FINDFORCEDMATE;
    const TChessboard before = *b;
    for (const TMove move : LegalWhiteMoves(b)) {
      for (int level = 0; level < CANDIDATE_LEVELS; ++level) {
        WritableForcedMateSettings(StateOf(b)).m_cForcedMateLevel = static_cast<std::int8_t>(level);
        b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
        for (const std::uint8_t verify : kVerifyValues) {
          for (const bool custom : {false, true}) {
            // The log twin only now and then: it decides as its twin does.
            const bool log = (i + level) % 7 == 0;
            if (ForcedMateRootLoopOf(level, verify, log, custom)(b, move) == 0) continue;
            ++proven;
            ASSERT_TRUE(IsReferenceKey(keys, move))
                << matepos::Describe(b) << ", plies " << b->m_usPliesLeft << ", " << movetest::MoveText(move)
                << ", level " << level << ", VerifyHeuristics " << int{verify} << ", custom " << custom;
          }
        }
      }
      WritableForcedMateSettings(StateOf(b)).m_cForcedMateLevel = 0;
      b->m_iHeuristicsKey = before.m_iHeuristicsKey;
      ASSERT_EQ(std::memcmp(&before, b, sizeof before), 0) << matepos::Describe(b);
    }
  }
  EXPECT_GT(proven, 0);
}

// Root moves that take the Black queen, where a reply the forced-mate
// child cannot mate goes to the generic search: a key still needs every
// reply mated, the fallback answering only the reply it searched.
TEST(FindForcedMateRoot, KeysAfterTakingTheBlackQueenAreReferenceKeys) {
  matepos::TMatePositionSource source(6007, matepos::TMaterial{2, 4});
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  int tried = 0;
  for (int i = 0; i < 4000 / refcheck::kScale && tried < 20 / refcheck::kScale; ++i) {
    TChessboard* b = source.Next(root, 7);
    if (b->m_ucFigureCounts[FC_BLACK_QUEENS] == 0) continue;
    b->m_ucSearchMode = 2;
    std::vector<std::string> keys;
    bool asked = false;
    for (const TMove move : LegalWhiteMoves(b)) {
      if (b->m_ucSquares[move.m_ucTo] != BLACK_QUEEN) continue;
      ++tried;
      for (const int level : {0, 1, 3}) {
        WritableForcedMateSettings(StateOf(b)).m_cForcedMateLevel = static_cast<std::int8_t>(level);
        for (const bool custom : {false, true}) {
          if (ForcedMateRootLoopOf(level, 0, false, custom)(b, move) == 0) continue;
          if (!asked) keys = materef::ReferenceKeys(b, b->m_usPliesLeft);
          asked = true;
          ASSERT_TRUE(IsReferenceKey(keys, move))
              << matepos::Describe(b) << ", " << movetest::MoveText(move) << ", level " << level;
        }
      }
    }
  }
  EXPECT_GT(tried, 0);
}

// White's Rd1 has just taken the queen on d5 and Black's king went to b8:
// the level-2 root child mates on this board (Rd8 mates at once). A root
// move that is no key must not take the child's mate for its own.
TEST(FindForcedMateRoot, TheRootChildProvesOnlyTheMoveItsLineStartsWith) {
  TRootBoard root("k7/8/1K6/3q4/8/8/8/3R4 w", 7);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  root->m_ucSearchMode = 1;
  TChessboard* b = movetest::PlayLineByHand(root.get(), {"d1d5", "a8b8"});
  TSearchStatePlain& st = StateOf(b);
  WritableHeuristicSettings(st).m_bHeuristicsFallback = true;
  ASSERT_EQ((FindForcedMate<2, 0, false, 1, false, -11>(b, FM_UNBOUNDED_LIMIT)), TNodeResult::Mate);
  const std::vector<std::string> keys = materef::ReferenceKeys(b, b->m_usPliesLeft);
  int others = 0;
  for (int level = 7; level <= 9; ++level) {
    WritableForcedMateSettings(st).m_cForcedMateLevel = static_cast<std::int8_t>(level);
    for (const std::uint8_t verify : kVerifyValues) {
      for (const TMove move : LegalWhiteMoves(b)) {
        const std::uint8_t answer = ForcedMateRootLoopOf(level, verify, false, false)(b, move);
        if (!IsReferenceKey(keys, move)) {
          ++others;
          EXPECT_EQ(answer, 0) << movetest::MoveText(move) << ", level " << level << ", VH " << int{verify};
        }
      }
      // The child's own mate proves its first move.
      EXPECT_EQ(ForcedMateRootLoopOf(level, verify, false, false)(b, movetest::ParseMove("d5d8")), 1);
    }
  }
  EXPECT_GT(others, 0);
}

TEST(ForcedMateRootVerifyHeuristics, FollowsTheForcedMateSettings) {
  struct TRow {
    std::int8_t withOther;
    bool edgePass;
    bool cycleTwice;
    std::uint8_t verify;
  };
  const TRow rows[] = {
      {1, false, false, 1}, {0, false, false, 0}, {-1, false, false, 255}, {5, false, false, 255},
      {-1, false, true, 1}, {0, true, false, 1},  {0, false, true, 1},
  };
  TRootBoard board("k7/8/8/8/8/8/8/KR6 w", 1);
  for (const TRow& row : rows) {
    TSearchStatePlain& st = StateOf(board.get());
    WritableForcedMateSettings(st).m_cForcedMateWithOtherHeuristics = row.withOther;
    WritableForcedMateSettings(st).m_bForcedMateInitialEdgePass = row.edgePass;
    WritableForcedMateSettings(st).m_bForcedMateCycleTwice = row.cycleTwice;
    EXPECT_EQ(ForcedMateRootVerifyHeuristics(st), row.verify) << int{row.withOther};
  }
}

// Ra1-a8 mates at once: every level from 0 to 9 proves it, a level
// outside runs no loop; the problem's depth sign picks the other set.
TEST(SelectFindForcedMateRoot, ALevelOutsideZeroToNineRunsNoLoop) {
  TChessProblem problem;
  TRootBoard board("6k1/5ppp/8/8/8/8/8/R5K1 w", 3);
  ASSERT_TRUE(board.IsSetUp());
  board->m_pProblem = &problem;
  UseSearchLayerHooks(board.get());
  board->m_ucSearchMode = 1;
  const TMove mate = movetest::ParseMove("a1a8");
  for (const std::int16_t depth : {std::int16_t{-1}, std::int16_t{0}, std::int16_t{5}}) {
    problem.m_shQuickerMateDepth = depth;
    for (int level = 0; level <= 12; ++level) {
      WritableForcedMateSettings(StateOf(board.get())).m_cForcedMateLevel = static_cast<std::int8_t>(level);
      EXPECT_EQ(RunFindForcedMateRoot<false>(board.get(), mate), level <= 9 ? 1 : 0) << level;
      EXPECT_EQ(SelectFindForcedMateRoot<true>(board.get(), mate, 255), level <= 9 ? 1 : 0) << level;
    }
  }
  EXPECT_THROW(SelectFindForcedMateRoot<false>(board.get(), mate, 2), std::logic_error);
  EXPECT_EQ(ForcedMateRootInstanceCount(), 120);
  EXPECT_NE(ForcedMateRootLoopOf(3, 1, false, false), ForcedMateRootLoopOf(3, 1, false, true));
  EXPECT_EQ(ForcedMateRootLoopOf(10, 1, false, false), nullptr);
  EXPECT_EQ(ForcedMateRootLoopOf(3, 2, false, false), nullptr);
  board->m_pProblem = nullptr;
}

// A proven root move offers the root to the register as a mate, except
// in a search of 9 plies or fewer at the root; an unproven one stores
// nothing.
TEST(FindForcedMateRoot, StoresTheRootsMateOnlyBeyondNinePlies) {
  const struct {
    int plies;
    const char* move;
    std::uint8_t answer;
    std::uint8_t stored;
  } rows[] = {
      {11, "a1a8", 1, REGISTER_MATE},
      {9, "a1a8", 1, REGISTER_UNKNOWN},
      {11, "g1h1", 0, REGISTER_UNKNOWN},
  };
  for (const auto& row : rows) {
    TChessProblem problem;
    GetTemporaryRegister(&problem).SetSlotCount(1024);
    TRootBoard board("6k1/5ppp/8/8/8/8/8/R5K1 w", row.plies);
    ASSERT_TRUE(board.IsSetUp());
    board->m_pProblem = &problem;
    AttachSolveControl(board.get(), &problem);
    UseSearchLayerHooks(board.get());
    board->m_ucSearchMode = 2;
    WritableForcedMateSettings(StateOf(board.get())).m_cForcedMateLevel = 0;
    EXPECT_EQ(RunFindForcedMateRoot<false>(board.get(), movetest::ParseMove(row.move)), row.answer) << row.plies;
    EXPECT_EQ(LookupTemporaryRegister(*problem.m_TemporaryRegister, board.get(), row.plies), row.stored) << row.plies;
    board->m_pProblem = nullptr;
    AttachSolveControl(board.get(), nullptr);
  }
}

// The root drivers' one analysis of a root move: under SH_FINDFORCEDMATE
// a key the forced-mate root proves is a key; a key its level does not
// list (Kc6 is no check, level 0 tries checks only) and a move that is no
// key wait, open, for the next pass, which runs a higher level; once the
// relaxation gave the forced-mate search up, the generic search finds the
// key and refutes the other move.
TEST(AnalyseRootMove, AMoveTheForcedMateRootDoesNotProveWaitsForTheNextPass) {
  struct TRow {
    bool forcedMate;
    int level;
    const char* move;
    TRootMoveOutcome outcome;
  };
  const TRow rows[] = {
      {true, 5, "d5c6", TRootMoveOutcome::Key},       {true, 0, "d5c6", TRootMoveOutcome::Rejected},
      {true, 0, "h1h8", TRootMoveOutcome::Rejected},  {false, 0, "d5c6", TRootMoveOutcome::Key},
      {false, 0, "h1h8", TRootMoveOutcome::Searched},
  };
  for (const TRow& row : rows) {
    for (const TRootKind kind : {TRootKind::Serial, TRootKind::Threaded}) {
      TChessProblem problem;
      TRootBoard board("k7/8/8/3K4/8/8/8/7R w", 5);
      ASSERT_TRUE(board.IsSetUp());
      board->m_pProblem = &problem;
      AttachSolveControl(board.get(), &problem);
      UseSearchLayerHooks(board.get());
      UseForcedMateLayerHooks(board.get());
      board->m_ucSearchMode = row.forcedMate ? 1 : 2;
      board->m_uiSpecialHeuristics = row.forcedMate ? SH_FINDFORCEDMATE : 0;
      WritableForcedMateSettings(StateOf(board.get())).m_cForcedMateLevel = static_cast<std::int8_t>(row.level);
      board->m_iHeuristicsKey = ComputeHeuristicsKey(board.get());
      const TRootMoveAnalysis analysis =
          AnalyseRootMove<false>(board.get(), kind, movetest::ParseMove(row.move), 0, false, nullptr);
      EXPECT_EQ(analysis.m_Outcome, row.outcome)
          << row.move << ", level " << row.level << ", forced mate " << row.forcedMate;
      board->m_pProblem = nullptr;
      AttachSolveControl(board.get(), nullptr);
    }
  }
}

// A host that stops the solve at the first progress report: the depth-9
// children report at 11 plies, so the stop comes in the middle of the
// root move's search.
using fmtest::TStoppingHost;

// Kd5, Rh1 against Ka8 in seven moves (Kc6 mates in three).
void SetUpKingAndRook(TChessProblem& problem) {
  SetDirectMateMoves(&problem, 7);
  ASSERT_TRUE(SetUpPosition(*problem.m_pStartBoard, "k7/8/8/3K4/8/8/8/7R w", 13));
  EnsureSearchContext(problem.m_pStartBoard);
  UseSearchLayerHooks(problem.m_pStartBoard);
}

TEST(SearchForcedMateRootMoves, AStopMidSearchReportsNoKeyAndStoresNothing) {
  TChessProblem problem;
  SetUpKingAndRook(problem);
  TStoppingHost host(problem);
  problem.m_pHost = &host;
  TForcedMateRootSearchSettings settings;
  settings.m_iLevel = 4;
  const TForcedMateRootSearchResult stopped = SolveWithForcedMateRoot(&problem, settings);
  EXPECT_GE(host.m_iReports, 1);
  EXPECT_TRUE(stopped.m_bStopped);
  EXPECT_TRUE(stopped.m_vKeys.empty());
  EXPECT_EQ(LookupTemporaryRegister(*problem.m_TemporaryRegister, problem.m_pStartBoard, 13), REGISTER_UNKNOWN);
  // Without the stop the same search proves a key and stores the root's mate.
  problem.m_pHost = nullptr;
  problem.StartRun();
  const TForcedMateRootSearchResult found = SolveWithForcedMateRoot(&problem, settings);
  EXPECT_FALSE(found.m_bStopped);
  ASSERT_EQ(found.m_vKeys.size(), 1u);
  EXPECT_TRUE(ReferenceMatesWith(problem.m_pStartBoard, found.m_vKeys[0])) << movetest::MoveText(found.m_vKeys[0]);
  EXPECT_EQ(LookupTemporaryRegister(*problem.m_TemporaryRegister, problem.m_pStartBoard, 13), REGISTER_MATE);
}

// One thread or four: the same keys, each a key of the reference.
TEST(SearchForcedMateRootMoves, FindsTheSameKeysWithOneOrFourThreads) {
  std::vector<std::string> byThreads[2];
  for (const unsigned threads : {1u, 4u}) {
    TChessProblem problem;
    SetDirectMateMoves(&problem, 3);
    ASSERT_TRUE(SetUpPosition(*problem.m_pStartBoard, "k7/8/8/3K4/8/8/8/7R w", 5));
    EnsureSearchContext(problem.m_pStartBoard);
    UseSearchLayerHooks(problem.m_pStartBoard);
    TForcedMateRootSearchSettings settings;
    settings.m_iLevel = 3;
    settings.m_iRelaxCount = 2;
    settings.m_uThreads = threads;
    settings.m_bAllSolutions = true;
    const TForcedMateRootSearchResult result = SolveWithForcedMateRoot(&problem, settings);
    std::vector<std::string>& keys = byThreads[threads == 1 ? 0 : 1];
    for (const TMove key : result.m_vKeys) keys.push_back(movetest::MoveText(key));
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, materef::ReferenceKeys(problem.m_pStartBoard, 5)) << threads;
  }
  EXPECT_EQ(byThreads[0], byThreads[1]);
}

// A first-solution search on eight threads reports one key, a key of the
// reference, however many moves mate.
TEST(SearchForcedMateRootMoves, AFirstSolutionSearchOnEightThreadsReportsOneKey) {
  for (int run = 0; run < 8; ++run) {
    TChessProblem problem;
    SetDirectMateMoves(&problem, 2);
    ASSERT_TRUE(SetUpPosition(*problem.m_pStartBoard, "7k/8/6K1/8/8/8/8/R7 w", 3));
    EnsureSearchContext(problem.m_pStartBoard);
    UseSearchLayerHooks(problem.m_pStartBoard);
    TForcedMateRootSearchSettings settings;
    settings.m_iLevel = 2;
    settings.m_uThreads = 8;
    settings.m_bAllSolutions = false;
    const TForcedMateRootSearchResult result = SolveWithForcedMateRoot(&problem, settings);
    ASSERT_EQ(result.m_vKeys.size(), 1u) << run;
    const std::vector<std::string> reference = materef::ReferenceKeys(problem.m_pStartBoard, 3);
    EXPECT_NE(std::find(reference.begin(), reference.end(), movetest::MoveText(result.m_vKeys[0])), reference.end());
  }
}

// The deepest stipulation the node stacks hold, 300 moves, is searched to
// its end; one more move, or a start position where White could take the
// Black king (its assert in the capture bookkeeping), is refused before
// any move is made. Two rooks and a knight mate the bare king from
// anywhere in far fewer than 299 moves, so every move proven is a key.
TEST(SearchForcedMateRootMoves, SearchesTheDeepestStipulationAndRefusesWhatCannotBeSearched) {
  const struct {
    const char* fen;
    std::uint16_t moves;
    int level;
    bool refused;
  } rows[] = {
      {"6k1/8/8/8/8/8/3N4/R3K2R w", 299, 0, false},  // 597 plies
      {"6k1/8/8/8/8/8/3N4/R3K2R w", 300, 0, false},  // 599, the most
      {"6k1/8/8/8/8/8/3N4/R3K2R w", 300, 5, false},  // at a level with quiet moves
      {"6k1/8/8/8/8/8/3N4/R3K2R w", 301, 0, true},   // 601
      {"7k/8/8/8/8/8/3N4/R3K2R w", 299, 0, true},    // Rh1 gives check
      {"7k/8/8/8/8/8/3N4/R3K2R w", 2, 0, true},      // at any depth
  };
  for (const auto& row : rows) {
    TChessProblem problem;
    SetDirectMateMoves(&problem, row.moves);
    ASSERT_TRUE(SetUpPosition(*problem.m_pStartBoard, row.fen, 1)) << row.fen;
    EnsureSearchContext(problem.m_pStartBoard);
    UseSearchLayerHooks(problem.m_pStartBoard);
    TForcedMateRootSearchSettings settings;
    settings.m_iLevel = row.level;
    if (row.refused) {
      EXPECT_THROW(SolveWithForcedMateRoot(&problem, settings), ChessException) << row.fen << ", " << row.moves;
      continue;
    }
    const TForcedMateRootSearchResult result = SolveWithForcedMateRoot(&problem, settings);
    EXPECT_FALSE(result.m_bStopped);
    EXPECT_FALSE(result.m_vKeys.empty()) << row.fen << ", " << row.moves;
    const std::vector<TMove> legal = LegalWhiteMoves(problem.m_pStartBoard);
    for (const TMove key : result.m_vKeys)
      EXPECT_TRUE(std::any_of(legal.begin(), legal.end(), [&](TMove m) { return MovesEqual(m, key); }))
          << movetest::MoveText(key);
  }
}

TEST(SearchForcedMateRootMoves, RefusesSettingsOutsideTheirRanges) {
  TChessProblem problem;
  SetDirectMateMoves(&problem, 1);
  ASSERT_TRUE(SetUpPosition(*problem.m_pStartBoard, "k7/8/8/8/8/8/8/KR6 w", 1));
  for (const auto& [level, relax, threads] : {std::tuple{10, 0, 1u}, {-1, 0, 1u}, {7, 3, 1u}, {3, 0, 0u}}) {
    TForcedMateRootSearchSettings settings;
    settings.m_iLevel = level;
    settings.m_iRelaxCount = relax;
    settings.m_uThreads = threads;
    EXPECT_THROW(SolveWithForcedMateRoot(&problem, settings), std::invalid_argument) << level << "/" << relax;
  }
}

}  // namespace
