// The short mate search that decides whether the rule against a Black
// queen's repeated checks stays: what it counts as a defence, what it
// decides on real positions, and that it leaves the root, the problem's
// register and the line as it found them.

#include "heuristics/choice/queen_check_sub_solve.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "attached_problem.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "heuristics/choice/choice_material.h"
#include "heuristics/common/queen_check_patterns.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "random_positions.h"
#include "register/register_caller_protocol.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

// A root of a long problem with its problem attached, as the choice sees it.
class QueenCheckSubSolve : public ::testing::Test {
 protected:
  void SetRoot(const char* fen, int plies) {
    m_pProblem.reset();
    ASSERT_TRUE(m_Root.Set(fen, plies)) << fen;
    UseSearchLayerHooks(m_Root.get());
    m_pProblem = std::make_unique<TAttachedProblem>(m_Root.get(), 0);
  }
  void TearDown() override { m_pProblem.reset(); }

  TRootBoard m_Root;
  std::unique_ptr<TAttachedProblem> m_pProblem;
};

TEST_F(QueenCheckSubSolve, SearchesUnderTheEdgeRuleAloneWithNoUnnamedBit) {
  // The unnamed bit 0x20000000 has no reader: the sub-search's word is the
  // edge rule alone, with the key that word gives.
  struct TCase {
    const char* fen;
    std::uint16_t plies;
  };
  const TCase cases[] = {
      {"k7/2B5/1K6/8/8/8/8/q7 w", 15},       // four men
      {"1k5K/4R3/Q7/p7/8/8/3q4/8 w", 15},    // six men
      {"1k5K/4R3/Q7/p7/8/2P5/3q4/8 w", 13},  // seven men
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 13},
  };
  for (const TCase& c : cases) {
    SetRoot(c.fen, 21);
    m_Root->m_uiSpecialHeuristics = SH_DONTLETBLACKQUEENCHECKTWICE | SH_FINDFORCEDMATE;
    const TChessboard before = *m_Root.get();
    const TChessboard* board = PrepareQueenCheckSubSolveBoard(m_Root.get());
    EXPECT_EQ(board->m_uiSpecialHeuristics, SH_KEEPKINGONTHEEDGE) << c.fen;
    EXPECT_EQ(board->m_uiSpecialHeuristics & 0x20000000u, 0u) << c.fen;
    EXPECT_EQ(board->m_iHeuristicsKey, ComputeHeuristicsKey(board)) << c.fen;
    EXPECT_EQ(board->m_usPliesLeft, c.plies) << c.fen;
    EXPECT_EQ(board->m_usRootPlies, c.plies) << c.fen;
    EXPECT_EQ(board->m_pParent, nullptr) << c.fen;
    EXPECT_EQ(std::memcmp(board->m_ucSquares, m_Root->m_ucSquares, 64), 0) << c.fen;
    EXPECT_NE(board, m_Root.get()) << c.fen;
    EXPECT_EQ(std::memcmp(&before, m_Root.get(), sizeof before), 0) << c.fen;
  }
}

TEST_F(QueenCheckSubSolve, ABlackSideWithoutAMoveCountsAsMated) {
  // Rxb1 takes the queen and leaves the Black king on a8 without a move and
  // not in check: stalemate by the rules, a loss in the sub-search, which
  // asks only whether Black can hold out.
  const char* fen = "k7/6Q1/8/8/8/8/5K2/1q4R1 w";
  TRootBoard reference(fen, 3);
  ASSERT_TRUE(reference.IsSetUp());
  EXPECT_FALSE(materef::WhiteMatesWithin(reference.get(), 3));
  SetRoot(fen, 3);
  m_Root->m_uiSpecialHeuristics = 0;
  m_Root->m_iHeuristicsKey = 0;
  EXPECT_TRUE(FindMateWithQueenCheckRule(m_Root.get()));
}

TEST_F(QueenCheckSubSolve, ARepeatedQueenCheckIsNoDefence) {
  // 1.Re6+ Qc6+ 2.Kb3: by the rules Black holds the mate in one off, but
  // only by checking again with the queen; with a check that repeats the
  // queen's last one cut, every reply left allows the mate.
  SetRoot("4R3/5R2/1k6/6R1/K7/8/8/7q w", 5);
  m_Root->m_uiSpecialHeuristics = 0;
  m_Root->m_iHeuristicsKey = 0;
  TChessboard* node = movetest::PlayLineByHand(m_Root.get(), {"e8e6", "h1c6", "a4b3"});
  ASSERT_EQ(node->m_usPliesLeft, 2);
  TMove replies[materef::kMoveRoom];
  const int n = materef::LegalMoves(node, replies);
  ASSERT_GT(n, 0);
  int holding = 0;
  for (int i = 0; i < n; ++i) {
    TChessboard* after = materef::PlayOnChild(node, replies[i]);
    if (materef::WhiteMatesWithin(after, 1)) continue;
    ++holding;
    EXPECT_EQ(node->m_ucSquares[replies[i].m_ucFrom], BLACK_QUEEN) << static_cast<int>(replies[i].m_ucTo);
    EXPECT_TRUE(materef::InCheck(after)) << static_cast<int>(replies[i].m_ucTo);
  }
  EXPECT_GT(holding, 0);
  EXPECT_TRUE(FindMateWithQueenCheckRule(node));
}

TEST_F(QueenCheckSubSolve, ARepeatedQueenCheckThatWhiteCanWinStaysADefence) {
  // 1.a7 Qc5+ 2.Kd7: Black's one reply that holds the mate in one off is a
  // further queen check, and White can win the queen for it: the sub-search
  // plays it as a defence, and it holds.
  SetRoot("k1K1R3/8/Pq6/7p/8/8/8/R7 w", 5);
  m_Root->m_uiSpecialHeuristics = 0;
  m_Root->m_iHeuristicsKey = 0;
  TChessboard* node = movetest::PlayLineByHand(m_Root.get(), {"a6a7", "b6c5", "c8d7"});
  TMove replies[materef::kMoveRoom];
  const int n = materef::LegalMoves(node, replies);
  int holding = 0;
  for (int i = 0; i < n; ++i) {
    TChessboard* after = materef::PlayOnChild(node, replies[i]);
    if (materef::WhiteMatesWithin(after, 1)) continue;
    ++holding;
    EXPECT_EQ(node->m_ucSquares[replies[i].m_ucFrom], BLACK_QUEEN);
    EXPECT_TRUE(materef::InCheck(after));
    EXPECT_TRUE(CanWhiteWinMovedPiece(after));
  }
  EXPECT_EQ(holding, 1);
  EXPECT_FALSE(FindMateWithQueenCheckRule(node));
}

TEST_F(QueenCheckSubSolve, DecidesTheRuleWherePositionAndMaterialDoNot) {
  struct TCase {
    const char* fen;
    bool whiteMates;
  };
  const TCase cases[] = {
      // Qb7 mates at once, guarded by the rook: the rule is dropped.
      {"1k5K/4R3/Q7/p7/8/8/3q4/8 w", true},
      // A lone bishop cannot mate: the rule stays.
      {"k7/2B5/1K6/8/8/8/8/q7 w", false},
      {"k7/2K5/8/2B5/8/8/8/4q3 w", false},
  };
  for (const TCase& c : cases) {
    TRootBoard reference(c.fen, 7);
    ASSERT_TRUE(reference.IsSetUp()) << c.fen;
    EXPECT_EQ(materef::WhiteMatesWithin(reference.get(), 7), c.whiteMates) << c.fen;
    SetRoot(c.fen, 21);
    EXPECT_EQ(RunQueenCheckSubSolve(m_Root.get()), c.whiteMates) << c.fen;
    EXPECT_EQ(NeedsBlackQueenCheckHeuristic(m_Root.get()), !c.whiteMates) << c.fen;
  }
}

TEST_F(QueenCheckSubSolve, GivesBackTheProblemsRegisterAndTheLine) {
  SetRoot("1k5K/4R3/Q7/p7/8/8/3q4/8 w", 21);
  TAggregatedTemporaryChessboardRegister& own = GetTemporaryRegister(m_pProblem->get());
  own.SetSlotCount(0x4000);
  // A certain result of the solve's own, for a position the sub-search meets.
  TChessboard known = *m_Root.get();
  known.m_usPliesLeft = 13;
  known.m_uiSpecialHeuristics = 0;
  known.m_iHeuristicsKey = 0;
  StoreInTemporaryRegister(own, &known, 13, false);
  const std::uint32_t entries = own.GetElementsIn();
  ASSERT_EQ(entries, 1u);
  TSearchLine& line = StateOf(m_Root.get()).m_Line;
  line.m_KingMoveStrictness = TKingMoveStrictness::NotStrict;
  TChessboard* const lineRoot = line.m_pRootNode;
  const TChessboard before = *m_Root.get();

  EXPECT_TRUE(RunQueenCheckSubSolve(m_Root.get()));

  // None of the sub-search's results, which rest on its own rules, is left.
  EXPECT_EQ(&GetTemporaryRegister(m_pProblem->get()), &own);
  EXPECT_EQ(own.GetElementsIn(), entries);
  EXPECT_EQ(own.GetDoubtfulElementsIn(), 0u);
  EXPECT_EQ(LookupTemporaryRegister(own, &known, 13), REGISTER_NO_MATE);
  EXPECT_EQ(line.m_KingMoveStrictness, TKingMoveStrictness::NotStrict);
  EXPECT_EQ(line.m_pRootNode, lineRoot);
  EXPECT_EQ(std::memcmp(&before, m_Root.get(), sizeof before), 0);
}

TEST_F(QueenCheckSubSolve, LeavesRandomRootsAsItFoundThem) {
  TRandomPositions positions(4821);
  TRandomPositionOptions options;
  options.minMen = 1;
  options.maxMen = 3;
  int asked = 0;
  for (int i = 0; i < 4000 && asked < 40; ++i) {
    TChessboard scratch;
    const std::string fen = positions.Next(scratch, true, options);
    if (fen.find('q') == std::string::npos) continue;
    SetRoot(fen.c_str(), 21);
    ++asked;
    const TChessboard before = *m_Root.get();
    NeedsBlackQueenCheckHeuristic(m_Root.get());
    EXPECT_EQ(std::memcmp(&before, m_Root.get(), sizeof before), 0) << fen;
    // The search itself, wherever the position would have settled it.
    RunQueenCheckSubSolve(m_Root.get());
    EXPECT_EQ(std::memcmp(&before, m_Root.get(), sizeof before), 0) << fen;
    EXPECT_EQ(GetTemporaryRegister(m_pProblem->get()).GetElementsIn(), 0u) << fen;
  }
  EXPECT_EQ(asked, 40);
}

}  // namespace
