// Move ordering toward known pictures: the zugzwang-triangle suggestions,
// the root-move map's indications and the target-position tests. Ordering
// puts moves first and never changes an answer: the root's key sets stay
// those of the reference with the suggestions on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "board/heuristics_key.h"
#include "board/make_white_move.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "predicates/generic_node_predicates.h"
#include "problem/chess_problem.h"
#include "reference_check.h"
#include "search/find_mate.h"
#include "search/find_mate_root.h"
#include "search/move_ordering.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// Writes the four squares Q0 to Q3 straight into the pattern of the board's line state. The
// narrowing to a byte keeps 255 as it is, the value these tests use for an unset square.
void SetQueenSquares(TChessboard* b, int q0, int q1, int q2, int q3) {
  std::uint8_t* q = StateOf(b).m_HeuristicLine.m_QueenLine.m_ZugzwangTriangles.m_ucQueenSquares;
  q[0] = static_cast<std::uint8_t>(q0);
  q[1] = static_cast<std::uint8_t>(q1);
  q[2] = static_cast<std::uint8_t>(q2);
  q[3] = static_cast<std::uint8_t>(q3);
}

// The suggestion depends on where the queen stands: in these rows she goes from Q0 to Q3, and from
// a square outside the pattern to Q0. Standing on Q3 she goes to Q2 when that is set, and gets no
// suggestion when both Q1 and Q2 are unset.
TEST(GetSuggestedQueenMoves, FollowsTheQueenSquaresOfThePattern) {
  struct TCase {
    const char* name;
    const char* fen;
    int q0, q1, q2, q3;
    std::vector<std::string> expected;
    bool bitKept;
  };
  const int none = 255;
  const TCase cases[] = {
      {"queen on Q0 goes to Q3", "8/7k/8/3r4/8/8/8/Q6K w", Sq("a1"), Sq("b1"), Sq("c1"), Sq("a4"), {"a1a4"}, true},
      {"queen elsewhere goes to Q0", "8/7k/8/3r4/8/8/8/Q6K w", Sq("b1"), none, none, Sq("a4"), {"a1b1"}, true},
      {"queen on Q3 without Q1 and Q2", "8/7k/8/3r4/8/8/8/Q6K w", Sq("b1"), none, none, Sq("a1"), {}, true},
      {"queen on Q3 with Q2 only", "8/7k/8/3r4/8/8/8/Q6K w", Sq("b1"), none, Sq("a3"), Sq("a1"), {"a1a3"}, true},
      {"two White queens end the pattern", "8/7k/8/3r4/8/8/8/QQ5K w", Sq("a1"), none, none, Sq("a4"), {}, false},
      {"no Black rook ends the pattern", "8/7k/8/2b5/8/8/8/Q6K w", Sq("a1"), none, none, Sq("a4"), {}, false},
  };
  for (const TCase& c : cases) {
    TRootBoard root(c.fen, 5);
    ASSERT_TRUE(root.IsSetUp()) << c.name;
    TChessboard* b = root.get();
    b->m_uiSpecialHeuristics = SH_ZUGZWANGTRIANGLES | SH_KEEPKINGONTHEEDGE;
    b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
    SetQueenSquares(b, c.q0, c.q1, c.q2, c.q3);
    TMove out[2];
    const int n = GetSuggestedQueenMoves(b, out);
    EXPECT_EQ(movetest::Texts(out, n), c.expected) << c.name;
    EXPECT_EQ((b->m_uiSpecialHeuristics & SH_ZUGZWANGTRIANGLES) != 0, c.bitKept) << c.name;
    // When the call drops the bit, the stored key has to follow it; a fresh computation from the
    // board as it now stands must give the same value.
    EXPECT_EQ(b->m_iHeuristicsKey, ComputeHeuristicsKey(b)) << c.name;
  }
}

// The first Black reply that leaves the pattern (here every reply does;
// each position leaves Black one) must still allow a mate once the
// pattern is dropped.
TEST(IsSuggestedQueenMoveSound, AsksForAMateAfterTheReplyThatLeavesThePattern) {
  struct TCase {
    const char* name;
    const char* fen;
    const char* move;
    int plies;
  };
  const TCase cases[] = {
      // Kb8 forced, then Qh8#.
      {"mate after the only reply", "k7/8/1K6/8/8/8/8/7Q w", "h1h3", 3},
      // Kb8 forced; the knight on c8 blocks the eighth rank.
      {"no mate after the only reply", "k1N5/8/2K5/8/8/8/8/7Q w", "h1h3", 3},
      {"mate two moves after the only reply", "k1N5/8/2K5/8/8/8/8/7Q w", "h1h3", 5},
  };
  std::vector<bool> answers;
  for (const TCase& c : cases) {
    TRootBoard root(c.fen, c.plies);
    ASSERT_TRUE(root.IsSetUp()) << c.name;
    UseSearchLayerHooks(root.get());
    TChessboard* b = root.get();
    b->m_ucSearchMode = 2;
    std::memset(&StateOf(b).m_HeuristicLine.m_QueenLine.m_ZugzwangTriangles, 0, sizeof(TZugzwangTrianglePattern));
    TChessboard* after = materef::PlayOnChild(b, movetest::ParseMove(c.move));
    TMove replies[materef::kMoveRoom];
    // The function looks at the first reply that leaves the pattern. With a single legal reply
    // there is no doubt which one that is, so the reference can follow replies[0].
    ASSERT_EQ(materef::LegalMoves(after, replies), 1) << c.name;
    TChessboard* replied = materef::PlayOnChild(after, replies[0]);
    // The queen move and the reply use two plies: 3 leave 1, a mate in one, and 5 leave 3, a mate
    // in two. That is why the same knight position appears with both depths.
    const bool expected = materef::WhiteMatesWithin(replied, c.plies - 2);
    EXPECT_EQ(IsSuggestedQueenMoveSound(b, movetest::ParseMove(c.move)), expected) << c.name;
    answers.push_back(expected);
  }
  // Both answers occur in the table.
  EXPECT_NE(std::count(answers.begin(), answers.end(), true), 0);
  EXPECT_NE(std::count(answers.begin(), answers.end(), false), 0);
}

TEST(MoveSuggestedMovesToFront, PutsTheSuggestionFirstAndKeepsTheRestInOrder) {
  TRootBoard root("8/7k/8/3r4/8/8/8/Q6K w", 5);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = root.get();
  // The queen stands on Q0, so a1a4 is suggested. It is third in the list and moves to index 0;
  // h1g1 and a1b1 each shift back one place and h1h2 stays.
  SetQueenSquares(b, Sq("a1"), 255, 255, Sq("a4"));
  TMove moves[] = {movetest::ParseMove("h1g1"), movetest::ParseMove("a1b1"), movetest::ParseMove("a1a4"),
                   movetest::ParseMove("h1h2")};
  MoveSuggestedMovesToFront(b, 4, moves);
  EXPECT_EQ(movetest::Texts(moves, 4), (std::vector<std::string>{"a1a4", "h1g1", "a1b1", "h1h2"}));
}

TEST(MatchesTargetPosition, ForgivesOnlyPawnDifferences) {
  struct TCase {
    const char* name;
    const char* board;
    const char* target;
    std::vector<int> listed;
    bool expected;
  };
  // The extra b7 pawn beside the king on a8 counts as a difference with no list, yet is forgiven
  // once h7 is listed. A pawn the target expects on h2 is forgiven with an empty list or with h2
  // listed, but not when the list holds h7 alone.
  const TCase cases[] = {
      {"the same position", "k7/8/8/8/8/8/P7/K7 w", "k7/8/8/8/8/8/P7/K7 w", {}, true},
      {"an officer elsewhere", "k7/8/8/8/8/8/N7/K7 w", "k7/8/8/8/8/8/1N6/K7 w", {}, false},
      {"a pawn gone far from the king", "k7/8/8/8/8/8/7P/K7 w", "k7/8/8/8/8/8/8/K7 w", {}, true},
      {"a pawn gone near the king", "k7/1P6/8/8/8/8/8/K7 w", "k7/8/8/8/8/8/8/K7 w", {}, false},
      {"a pawn gone near the king, a list given", "k7/1P6/8/8/8/8/8/K7 w", "k7/8/8/8/8/8/8/K7 w", {Sq("h7")}, true},
      {"a Black pawn expected on a listed square", "k7/8/8/8/8/8/8/K7 w", "k7/8/8/8/8/8/7p/K7 w", {Sq("h2")}, true},
      {"a Black pawn expected on another square", "k7/8/8/8/8/8/8/K7 w", "k7/8/8/8/8/8/7p/K7 w", {Sq("h7")}, false},
      {"a Black pawn expected, no list, far", "k7/8/8/8/8/8/8/K7 w", "k7/8/8/8/8/8/7p/K7 w", {}, true},
  };
  for (const TCase& c : cases) {
    TRootBoard board(c.board, 5), target(c.target, 5);
    ASSERT_TRUE(board.IsSetUp() && target.IsSetUp()) << c.name;
    TRootMoveData squares{};
    for (const int s : c.listed) squares.m_ucSquares[squares.m_ucCount++] = static_cast<std::uint8_t>(s);
    EXPECT_EQ(MatchesTargetPosition(board.get(), *target.get(), squares), c.expected) << c.name;
  }
}

// The pawn White just moved is not forgiven on the square it left.
TEST(MatchesTargetPosition, APawnThatJustLeftItsSquareIsADifference) {
  TRootBoard root("k7/8/8/8/8/8/7P/K7 w", 5);
  TRootBoard target("k7/8/8/8/8/8/7P/K7 w", 5);
  ASSERT_TRUE(root.IsSetUp() && target.IsSetUp());
  TChessboard* after = movetest::PlayByHand(root.get(), "h2h3");
  TRootMoveData squares{};
  squares.m_ucSquares[squares.m_ucCount++] = Sq("h3");
  EXPECT_FALSE(MatchesTargetPosition(after, *target.get(), squares));
}

TEST(CountTargetPositionDifferencesWhite, CountsMissingOfficersBeforeSquares) {
  TRootMoveData none{};
  TRootBoard board("k7/8/8/8/8/8/Q7/K7 w", 5);
  TRootBoard missing("k7/8/8/8/8/8/Q7/KR6 w", 5);
  TRootBoard moved("k7/8/8/8/8/8/8/K1Q5 w", 5);
  ASSERT_TRUE(board.IsSetUp() && missing.IsSetUp() && moved.IsSetUp());
  TShortSquareList out;
  out.Clear();
  // The target has a rook on b1 that the board lacks. That missing officer is counted, and no
  // square is listed: out stays empty.
  EXPECT_EQ(CountTargetPositionDifferencesWhite(board.get(), *missing.get(), none, out), 1);
  EXPECT_EQ(out.m_ucCount, 0);
  // A surplus never counts: the board's queen stands elsewhere.
  EXPECT_EQ(CountTargetPositionDifferencesWhite(board.get(), *moved.get(), none, out), 0);
  // The queen is in both positions, so no officer is missing; what is listed is her square on the
  // board, a2, and not c1, where the target has her.
  EXPECT_EQ(movetest::SquareName(out.m_ucSquares[0]), "a2");
  EXPECT_EQ(out.m_ucCount, 1);
  out.Clear();
  EXPECT_EQ(CountTargetPositionDifferencesBlack(board.get(), *moved.get(), none, out), 0);
  EXPECT_EQ(out.m_ucCount, 0);
}

TEST(CanForceTargetPosition, ReachesTheTargetOrFindsBlackWithoutReply) {
  TRootMoveData none{};
  // Black to move is stalemated: no reply at all.
  TRootBoard stalemate("k7/2Q5/1K6/8/8/8/8/8 b", 2);
  ASSERT_TRUE(stalemate.IsSetUp());
  UseSearchLayerHooks(stalemate.get());
  EXPECT_TRUE(CanForceTargetPosition(stalemate.get(), 2, *stalemate.get(), none, false, false));

  TRootBoard root("k7/8/8/2K5/8/8/8/7R w", 3);
  TRootBoard reached("k7/8/8/2K5/8/8/7R/8 w", 3);
  TRootBoard far("k7/8/8/R1K5/8/8/8/8 w", 3);
  ASSERT_TRUE(root.IsSetUp() && reached.IsSetUp() && far.IsSetUp());
  UseSearchLayerHooks(root.get());
  // One White move, Rh2, gives the first target. The second has the rook on a5, which from h1
  // takes two moves, so one ply cannot reach it.
  EXPECT_TRUE(CanForceTargetPosition(root.get(), 1, *reached.get(), none, false, false));
  EXPECT_FALSE(CanForceTargetPosition(root.get(), 1, *far.get(), none, false, false));
}

TEST(GetSortIndicationMoves, LooksAtNothingWith13PliesOrFewer) {
  TChessProblem problem;
  problem.m_pRootMoves = std::make_unique<TRootMoveMap>();
  // 13 plies is the largest depth at which nothing is looked at. The map does hold an entry, so
  // the zero comes from the depth and not from an empty map.
  TRootBoard root("k7/8/8/2K5/8/8/8/7R w", 13);
  ASSERT_TRUE(root.IsSetUp());
  root->m_pProblem = &problem;
  (*problem.m_pRootMoves)[MoveKey(movetest::ParseMove("h1h2"))].m_Board = *root.get();
  TMove out[MAX_MOVES];
  EXPECT_EQ(GetSortIndicationMoves(root.get(), out), 0);
  root->m_pProblem = nullptr;
}

TEST(IsIndicatedReply, KnowsTheListedMenOfTheRootMove) {
  TChessProblem problem;
  TRootBoard root("k7/3p4/8/8/8/8/4P3/K7 w", 5);
  ASSERT_TRUE(root.IsSetUp());
  root->m_pProblem = &problem;
  TChessboard* afterKey = movetest::PlayByHand(root.get(), "e2e4");
  TChessboard* pawnReply = movetest::PlayByHand(afterKey, "d7d5");
  EXPECT_FALSE(IsIndicatedReply(pawnReply)) << "no map";
  problem.m_pRootMoves = std::make_unique<TRootMoveMap>();
  EXPECT_FALSE(IsIndicatedReply(pawnReply)) << "an empty map";
  TRootMoveEntry& entry = (*problem.m_pRootMoves)[MoveKey(movetest::ParseMove("e2e4"))];
  // The list names the square a man starts from: d7 marks the reply d7d5, while a8b8 starts from a
  // square that is not listed.
  entry.m_Data.m_ucSquares[entry.m_Data.m_ucCount++] = static_cast<std::uint8_t>(Sq("d7"));
  EXPECT_TRUE(IsIndicatedReply(pawnReply));
  TChessboard* kingReply = movetest::PlayByHand(afterKey, "a8b8");
  EXPECT_FALSE(IsIndicatedReply(kingReply));
  root->m_pProblem = nullptr;
}

std::vector<std::string> RootKeys(TChessboard* b, int plies) {
  WritableHeuristicSettings(StateOf(b)).m_bRunPass2 = true;
  // Each run starts with no special heuristics and a matching key, so a bit left by an earlier
  // search cannot change the result.
  b->m_uiSpecialHeuristics = 0;
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
  TMoveList found;
  found.m_bUnique = 1;
  FindMateRoot(b, plies, &found, false, true);
  std::vector<std::string> keys;
  for (const TMove& m : found.m_vMoves) keys.push_back(movetest::MoveText(m));
  // A suggestion may change the order in which keys are found, so they are sorted before the sets
  // are compared.
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The pattern of the position itself, with the queen's last legal move as
// the suggestion: the root puts it first, and the keys stay the same.
bool SetPatternOfPosition(TChessboard* b) {
  if (b->m_ucFigureCounts[FC_WHITE_QUEENS] != 1 || b->m_ucFigureCounts[FC_BLACK_ROOKS] == 0) return false;
  TZugzwangTrianglePattern& pattern = StateOf(b).m_HeuristicLine.m_QueenLine.m_ZugzwangTriangles;
  std::memcpy(pattern.m_ucReference, b->m_ucSquares, 64);
  int queen = 0, rook = 0;
  for (int s = 0; s < 64; ++s) {
    if (b->m_ucSquares[s] == WHITE_QUEEN) queen = s;
    if (b->m_ucSquares[s] == BLACK_ROOK) rook = s;
  }
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, moves);
  // The last queen move in the reference's list is the queen move with the longest way to the
  // front, so suggesting it disturbs that order most; -1 means she has no legal move.
  int last = -1;
  for (int i = 0; i < n; ++i)
    if (moves[i].m_ucFrom == queen) last = i;
  if (last < 0) return false;
  // Q0 is the queen's present square and Q3 the end of the chosen move, so the suggestion is that
  // very move, as in the first row of the queen test.
  SetQueenSquares(b, queen, 255, 255, moves[last].m_ucTo);
  // Each byte gets the same rook square; with several Black rooks it is the highest one, as the
  // scan overwrites earlier finds.
  std::memset(pattern.m_ucRookSquares, rook, sizeof pattern.m_ucRookSquares);
  return MatchesZugzwangTrianglePattern(b, pattern);
}

TEST(FindMateRoot, SuggestedQueenMovesLeaveTheKeysAsTheyAre) {
  matepos::TMatePositionSource source(4455, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  int tried = 0, withKeys = 0;
  for (int attempt = 0; attempt < 20000 && tried < 30; ++attempt) {
    TChessboard* b = source.Next(root, 5);
    // The source may also hand out a position below the root, reached by a double step; those are
    // passed over, and so are positions that do not fit the pattern.
    if (b != root.get() || !SetPatternOfPosition(b)) continue;
    ++tried;
    const std::string where = matepos::Describe(b);
    const std::vector<std::string> expected = refcheck::ReferenceKeys(b, 5);
    StateOf(b).m_HeuristicLine.m_QueenLine.m_bZugzwangTrianglesOn = false;
    const std::vector<std::string> plain = RootKeys(b, 5);
    // The pattern is already in place from SetPatternOfPosition, so this switch is what differs
    // between the two runs. It is turned off again afterwards so that the next position does not
    // start with it on.
    StateOf(b).m_HeuristicLine.m_QueenLine.m_bZugzwangTrianglesOn = true;
    const std::vector<std::string> ordered = RootKeys(b, 5);
    StateOf(b).m_HeuristicLine.m_QueenLine.m_bZugzwangTrianglesOn = false;
    EXPECT_EQ(plain, expected) << where;
    EXPECT_EQ(ordered, expected) << where;
    withKeys += !expected.empty();
  }
  EXPECT_EQ(tried, 30);
  EXPECT_GT(withKeys, 0);
}

}  // namespace
