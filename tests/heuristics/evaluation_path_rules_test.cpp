// The evaluation path's own arithmetic where a plain reading goes wrong: a
// best score never wraps to the worst, the queen pair at the head of a list
// of two, the deeper look after a free capture two plies below the root, and
// the key figure's line by its rook mode.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/move_evaluation.h"
#include "board/search_context.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/filter/evaluate_white_move.h"
#include "heuristics/filter/evaluation_path.h"
#include "heuristics/filter/evaluation_path_predicates.h"
#include "heuristics/filter/evaluation_path_state.h"
#include "heuristics/filter/filter_call.h"
#include "heuristics/filter/filter_flags.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::MoveText;
using movetest::ParseMove;
using movetest::TRootBoard;

TEST(EvaluationPathScore, TheStoredByteStaysWithinItsRangeAndNeverWraps) {
  struct TCase {
    int w;
    std::uint8_t hint;
    bool tablebase;
    std::uint8_t tablebaseByte;
    std::uint8_t expected;
  };
  const TCase cases[] = {
      {7, 0, false, 255, 7},     {7, 2, false, 255, 9},     {-1, 0, false, 255, 0},  {-300, 3, false, 255, 0},
      {400, 0, false, 255, 253}, {253, 1, false, 255, 253}, {9, 0, true, 2, 0},      {9, 0, true, 7, 18},
      {9, 0, true, 255, 9},      {-5, 0, true, 11, 0},      {100, 0, true, 11, 253},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(StoreEvaluationScore(c.w, c.hint, c.tablebase, c.tablebaseByte), c.expected)
        << c.w << " + " << int{c.hint} << " tablebase " << c.tablebase << " " << int{c.tablebaseByte};
}

TEST(EvaluationPathScore, TakingBackTheHintOffsetKeepsTheBestFirst) {
  TMove moves[4] = {ParseMove("a1a2"), ParseMove("b1b2"), ParseMove("c1c2"), ParseMove("d1d2")};
  const std::uint8_t before[4] = {0, 1, 200, 255};
  for (int i = 0; i < 4; ++i) moves[i].m_ucExtra = before[i];
  TakeBackHintOffset(moves, 4);
  EXPECT_EQ(moves[0].m_ucExtra, 0);
  EXPECT_EQ(moves[1].m_ucExtra, 0);
  EXPECT_EQ(moves[2].m_ucExtra, 199);
  EXPECT_EQ(moves[3].m_ucExtra, 254);
}

// The Black king on b7, near two sides but not in a corner; the White
// queen's two moves with one score at the head of the list.
std::vector<TMove> QueenPair(const char* first, const char* second, std::uint8_t score) {
  std::vector<TMove> list = {ParseMove(first), ParseMove(second), ParseMove("e1f1")};
  list[0].m_ucExtra = list[1].m_ucExtra = score;
  return list;
}

TEST(EvaluationPathQueenPair, AListOfTwoCountsTheMissingEntryAsWorse) {
  TRootBoard b("8/1k6/8/8/3Q4/8/8/4K3 w", 7);
  ASSERT_TRUE(b.IsSetUp());
  // One of the two orders is changed by the rule (the rays differ).
  const std::pair<const char*, const char*> pairs[] = {{"d4d6", "d4c4"}, {"d4c4", "d4d6"}};
  int swapped = 0;
  for (const auto& [first, second] : pairs) {
    // Exactly two candidates in the list: nothing behind them to read.
    std::vector<TMove> two = QueenPair(first, second, 4);
    two.resize(2);
    OrderQueenPair(b.get(), two.data(), 2, 2);
    // Two kept and a worse third: the rule applies alike.
    std::vector<TMove> worse = QueenPair(first, second, 4);
    worse[2].m_ucExtra = 5;
    OrderQueenPair(b.get(), worse.data(), 3, 2);
    EXPECT_EQ(MoveText(two[0]), MoveText(worse[0])) << first;
    swapped += MoveText(two[0]) != first;
    // Two kept and a third as good: the pair keeps its order.
    std::vector<TMove> tie = QueenPair(first, second, 4);
    tie[2].m_ucExtra = 4;
    OrderQueenPair(b.get(), tie.data(), 3, 2);
    EXPECT_EQ(MoveText(tie[0]), first);
  }
  EXPECT_EQ(swapped, 1);
}

// A node two plies below the root; its candidate takes a Black man that no
// Black man defends. The evaluation's depth word reads the depth chosen for
// the replies.
struct TDepthCase {
  const char* name;
  const char* candidate;
  int plies, rootPlies;
  bool quick;
  std::uint16_t depth;
};

TEST(EvaluateWhiteMoveDepth, AFreeCaptureLooksTwoPliesDeeper) {
  const TDepthCase cases[] = {
      {"capture two plies below the root", "d1d5", 15, 17, false, 5},
      {"capture deeper in the line", "d1d5", 15, 19, false, 5},
      {"capture with few plies left", "d1d5", 11, 13, false, 3},
      {"quiet move", "d1e1", 15, 17, false, 3},
      {"quick capture two plies below the root", "d1d5", 15, 17, true, 5},
      {"quick capture deeper in the line", "d1d5", 15, 19, true, 3},
      {"quick quiet move", "d1e1", 15, 17, true, 1},
  };
  for (const TDepthCase& c : cases) {
    TRootBoard root("7k/8/8/3n4/8/8/8/K2R4 w", c.rootPlies);
    ASSERT_TRUE(root.IsSetUp());
    UseSearchLayerHooks(root.get());
    UseHeuristicsLayerHooks(root.get());
    root->m_ucSearchMode = 1;
    // Two quiet moves of the kings lead to the node.
    TChessboard* node = movetest::PlayLineByHand(root.get(), {"a1b1", "h8g8"});
    TChessboard* n = movetest::PlayLineByHand(node, {"b1a1", "g8h8"});
    TChessboard* at = c.rootPlies - c.plies == 2 ? node : n;
    ASSERT_EQ(at->m_usPliesLeft, c.plies) << c.name;
    TMoveEvaluation e;
    PrepareMoveEvaluation(e, ParseMove(c.candidate));
    e.m_cPawnSquare = 255;
    StateOf(at).m_HeuristicLine.m_EvaluationProbes.m_usEvaluationProbeDepth = 0;
    EvaluateWhiteMove<TEvaluationNode::Plain, TEvaluationPass::First, TEvaluationMoves::Node>(at, e, c.quick, false,
                                                                                              false);
    EXPECT_EQ(StateOf(at).m_HeuristicLine.m_EvaluationProbes.m_usEvaluationProbeDepth, c.depth) << c.name;
  }
}

// The key figure keeps its line to the Black king: a rook's file or rank,
// another figure's diagonal, as the choice marks the rook. At the root a
// move off the line is pruned (byte 127); one along it is scored.
TEST(EvaluationPathKeyLine, TheKeyFigureKeepsItsLineByItsRookMode) {
  struct TCase {
    const char* name;
    const char* fen;
    std::uint8_t key;
    bool rook;
    const char* move;
    bool pruned;
  };
  const TCase cases[] = {
      {"rook leaves its file", "8/8/8/4k3/4n3/8/8/K3R3 w", 4, true, "e1d1", true},
      {"rook stays on its file", "8/8/8/4k3/4n3/8/8/K3R3 w", 4, true, "e1e3", false},
      {"a rook's file is no diagonal", "8/8/8/4k3/4n3/8/8/K3R3 w", 4, false, "e1d1", false},
      {"bishop leaves its diagonal", "8/8/8/4k3/3p4/2B5/8/K7 w", 18, false, "c3b4", true},
      {"bishop stays on its diagonal", "8/8/8/4k3/3p4/2B5/8/K7 w", 18, false, "c3d4", false},
      {"a diagonal is no rook's line", "8/8/8/4k3/3p4/2B5/8/K7 w", 18, true, "c3b4", false},
  };
  for (const TCase& c : cases) {
    TRootBoard b(c.fen, 5);
    ASSERT_TRUE(b.IsSetUp()) << c.name;
    UseSearchLayerHooks(b.get());
    UseHeuristicsLayerHooks(b.get());
    b->m_ucSearchMode = 1;
    WritableHeuristicSettings(StateOf(b.get())).m_bKeyWhiteFigureIsRook = c.rook;
    TMove moves[materef::kMoveRoom];
    const int count = materef::LegalMoves(b.get(), moves);
    TFilterCall call;
    call.m_pBoard = b.get();
    call.m_iCount = count;
    call.m_pMoves = moves;
    call.m_ucKeyFigureSquare = c.key;
    RunEvaluationPath(call);
    int found = 0;
    for (int i = 0; i < count; ++i) {
      if (MoveText(moves[i]) != c.move) continue;
      ++found;
      EXPECT_EQ(moves[i].m_ucExtra == 127, c.pruned) << c.name << ": byte " << int{moves[i].m_ucExtra};
    }
    EXPECT_EQ(found, 1) << c.name;
  }
}

// A quiet candidate of the board with the working score w, its child
// played by hand.
TCandidateScore QuietCandidate(TChessboard* board, const char* move, int w) {
  TCandidateScore score;
  score.m_Move = ParseMove(move);
  score.m_iFrom = score.m_Move.m_ucFrom;
  score.m_iTo = score.m_Move.m_ucTo;
  score.m_Moved = board->m_ucSquares[score.m_iFrom];
  score.W = w;
  score.C = movetest::PlayByHand(board, move);
  return score;
}

// A lone rook's quiet move against a Black figure that is not kept blocked
// switches the problem to quick mode and marks the line with node flag
// 0x200; with a White pawn on the board neither happens.
TEST(EvaluationPathQuickModeRule, TheLoneRookMarksTheLineAndTheProblem) {
  struct TCase {
    const char* name;
    const char* fen;
    bool fires;
  };
  const TCase cases[] = {
      {"lone rook against a free knight", "7k/8/8/8/8/2n5/6p1/K5R1 w", true},
      {"a White pawn beside the rook", "7k/8/8/8/8/2n5/P5p1/K5R1 w", false},
  };
  for (const TCase& c : cases) {
    TChessProblem problem;
    problem.m_bSafeMode = 1;
    problem.m_aStartCounts[FC_WHITE_ROOKS] = 1;
    TRootBoard b(c.fen, 5);
    ASSERT_TRUE(b.IsSetUp()) << c.name;
    b->m_pProblem = &problem;
    TFilterCall call;
    call.m_pBoard = b.get();
    call.m_bQuick = false;
    TEvaluationFacts facts;
    TCandidateScore score = QuietCandidate(b.get(), "g1g4", 3);
    score.m_iMovedValue = 5;
    score.E.m_nPawnReplies = 1;
    ApplyMaterialRules(call, facts, score);
    EXPECT_EQ((b->m_usNodeFlags & NF_QUICK_MODE_RULE) != 0, c.fires) << c.name;
    EXPECT_EQ(problem.m_bSafeMode == 0, c.fires) << c.name;
    b->m_pProblem = nullptr;
  }
}

// The free-diagonal rule with the line's length kept: a rook landing beside
// the root piece on the Black king's side scores 8; with the king on the
// root piece's own file no side is the king's, and the score rises by 9.
TEST(EvaluationPathFreeLine, TheRookBesideTheRootPieceNeedsTheKingsSide) {
  struct TCase {
    const char* name;
    const char* fen;
    const char* move;
    int expected;
  };
  const TCase cases[] = {
      {"king along the diagonal, rook on its side", "8/8/8/1k6/8/8/4Q3/K2R4 w", "d1d7", 8},
      {"king along the diagonal, rook on the far side", "8/8/8/1k6/8/8/4Q3/K4R2 w", "f1f7", 12},
      {"king on the root piece's file", "4k3/8/8/8/8/8/4Q3/K2R4 w", "d1d4", 12},
  };
  for (const TCase& c : cases) {
    TRootBoard b(c.fen, 5);
    ASSERT_TRUE(b.IsSetUp()) << c.name;
    TFilterCall call;
    call.m_pBoard = b.get();
    TCandidateScore score = QuietCandidate(b.get(), c.move, 3);
    TEvaluationFacts facts;
    facts.m_ucRootPieceSquare = static_cast<std::uint8_t>(movetest::Sq("e2"));
    facts.m_iDiagonalLength = CountEmptySquaresOnBlackKingLine(score.C, facts.m_ucRootPieceSquare);
    ApplyRookAndLineRules(call, facts, score);
    EXPECT_EQ(score.W, c.expected) << c.name;
  }
}

// The rook at the Black king: next to it, or with a free walk to a square
// next to it along its rank (two or more files away, at most one rank) or
// its file (at most one file away); a man on the way ends the walk.
TEST(EvaluationPathPredicates, TheRookAtOrOpenToTheBlackKing) {
  struct TCase {
    const char* name;
    const char* fen;
    const char* rook;
    bool open;
  };
  const TCase cases[] = {
      {"next to the king", "8/8/8/4k3/3R4/8/8/K7 w", "d4", true},
      {"free walk along the rank", "8/8/8/4k3/R7/8/8/K7 w", "a4", true},
      {"a man on the rank", "8/8/8/4k3/Rp6/8/8/K7 w", "a4", false},
      {"free walk along the file", "8/8/8/4k3/8/8/8/K2R4 w", "d1", true},
      {"a man on the file", "8/8/8/4k3/8/3p4/8/K2R4 w", "d1", false},
      {"two files and two ranks away", "8/8/8/4k3/8/2R5/8/K7 w", "c3", false},
      {"far along the king's own rank", "8/8/8/R3k3/8/8/8/K7 w", "a5", true},
  };
  for (const TCase& c : cases) {
    TRootBoard b(c.fen, 5);
    ASSERT_TRUE(b.IsSetUp()) << c.name;
    EXPECT_EQ(IsRookAtOrOpenToBlackKing(b.get(), movetest::Sq(c.rook)), c.open) << c.name;
  }
}

}  // namespace
