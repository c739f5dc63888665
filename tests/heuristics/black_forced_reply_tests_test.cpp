// The yes/no questions about Black's replies, on small positions whose
// answers the chess shows, and the board left as it was found.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "heuristics/common/black_forced_reply_tests.h"
#include "move_test_helpers.h"
#include "predicates/side_move_lists.h"
#include "random_positions.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// One row for ExpectCases: a position with Black to move, the answer the predicate must give, and
// the chess reason, printed with the FEN when the two differ.
struct TCase {
  const char* fen;
  bool expected;
  const char* why;
};

// Each row gets a fresh root board with the hooks installed before the predicate runs, so no row
// sees what another left behind. A FEN that cannot be set up fails the ASSERT, which leaves only
// this helper: later rows are skipped, but the calling test goes on.
void ExpectCases(const std::vector<TCase>& cases, const std::function<bool(TChessboard*)>& predicate, int plies) {
  for (const TCase& c : cases) {
    TRootBoard root(c.fen, plies);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    UseSearchLayerHooks(root.get());
    EXPECT_EQ(predicate(root.get()), c.expected) << c.why << ": " << c.fen;
  }
}

// Queen a1 checks the king on h8 along the long diagonal; the rooks on a7
// and g1 take every flight, so Black can only put the rook on d4.
constexpr const char* kRookInterposes = "3r3k/R7/8/8/8/8/8/Q1K3R1 b";
// The same check with a Black pawn added on c5. It attacks d4, so after Rd4 the capture Qxd4 is
// answered by cxd4.
constexpr const char* kGuardedInterposition = "3r3k/R7/8/2p5/8/8/8/Q1K3R1 b";
// The same check with a Black pawn added on b3. The step to b2 also closes the diagonal, so the
// rook is no longer forced to go to d4.
constexpr const char* kPawnInterposes = "3r3k/R7/8/8/8/1p6/8/Q1K3R1 b";

TEST(BlackForcedReplyTests, SingleEscapeFromQuickMate) {
  // After Ra8+ Bxa8 escapes, Be8 is met by Rxe8 mate. The knight b1 keeps
  // White able to mate: a reply that leaves White too little is doubtful.
  TRootBoard check("R6k/6pp/2b5/8/8/8/8/KN6 b", 8);
  ASSERT_TRUE(check.IsSetUp());
  UseSearchLayerHooks(check.get());
  TMove escape{};
  ASSERT_TRUE(FindSingleBlackEscapeFromQuickMate(check.get(), &escape));
  EXPECT_EQ(escape.m_ucFrom, Sq("c6"));
  EXPECT_EQ(escape.m_ucTo, Sq("a8"));
  ExpectCases(
      {{"R6k/6pp/2b5/8/r7/8/8/1N4K1 b", false, "Bxa8 and Rxa8 both escape"},
       {"R6k/6pp/2b5/8/8/8/8/K7 b", false, "Bxa8 leaves White a bare king: doubtful"},
       {"R6k/6pp/8/8/8/8/8/K7 b", false, "mated: nothing escapes"},
       {"7k/6pp/8/8/8/8/8/K3R3 b", false, "many quiet moves escape"}},
      [](TChessboard* b) {
        // The finder also writes the move it found. Here that goes into a throwaway, so the call
        // fits the one-argument predicate and only yes or no is compared.
        TMove m{};
        return FindSingleBlackEscapeFromQuickMate(b, &m);
      },
      8);
}

TEST(BlackForcedReplyTests, SingleDefenceWithFewFlights) {
  // Out of check every legal reply defends: a lone pawn step is the one.
  TRootBoard blocked("k7/P7/1K6/7p/8/8/8/8 b", 8);
  ASSERT_TRUE(blocked.IsSetUp());
  UseSearchLayerHooks(blocked.get());
  TMove defence{};
  // The king on a8 has no square: the White king holds a7 and b7, and the a7 pawn hits b8. That
  // leaves h5-h4 as the one legal move.
  ASSERT_TRUE(FindSingleBlackDefenceWithFewFlights(blocked.get(), &defence));
  EXPECT_EQ(defence.m_ucFrom, Sq("h5"));
  EXPECT_EQ(defence.m_ucTo, Sq("h4"));
  // In check only Bxa8 holds: Be8 is met by Rxe8 mate.
  TRootBoard check("R6k/6pp/2b5/8/8/8/8/KN6 b", 8);
  ASSERT_TRUE(check.IsSetUp());
  UseSearchLayerHooks(check.get());
  ASSERT_TRUE(FindSingleBlackDefenceWithFewFlights(check.get(), &defence));
  EXPECT_EQ(defence.m_ucFrom, Sq("c6"));
  EXPECT_EQ(defence.m_ucTo, Sq("a8"));
  // These rows miss "exactly one defence" from both sides. With none, Black is stalemated (g5
  // stopped by g4) or mated. With two, g4 and h4 are both open, or both Bxa8 and Rxa8 take the
  // checking rook.
  ExpectCases(
      {{"k7/P7/1K6/6pp/8/8/8/8 b", false, "two pawn steps, out of check"},
       {"k7/P7/1K6/6p1/6P1/8/8/8 b", false, "no move at all"},
       {"8/8/8/4k3/8/8/8/K7 b", false, "more than one flight square"},
       {"R6k/6pp/8/8/8/8/8/K7 b", false, "mated: no reply at all"},
       {"R6k/6pp/2b5/8/r7/8/8/1N4K1 b", false, "two captures of the rook"},
       {"R6k/6pp/2b5/8/8/8/8/K7 b", false, "Bxa8 leaves White a bare king: doubtful"}},
      [](TChessboard* b) {
        TMove m{};
        return FindSingleBlackDefenceWithFewFlights(b, &m);
      },
      8);
}

TEST(BlackForcedReplyTests, HeavyPieceMovesThatLoseTheMan) {
  ExpectCases({{kRookInterposes, true, "Rd4 stands unguarded"},
               {kGuardedInterposition, false, "the c5 pawn guards d4"},
               {kPawnInterposes, false, "b2 blocks with a pawn"}},
              AllBlackMovesHangHeavyPiece, 8);
  // The three interposition boards keep their answers under this wider question. The king rows
  // then test it without a heavy piece: from h8 only g8 is open, since Kg6 holds g7 and h7, and
  // Ra8 mates there.
  ExpectCases({{kRookInterposes, true, "Qxd4 wins the rook"},
               {kGuardedInterposition, false, "Qxd4 is taken back"},
               {kPawnInterposes, false, "a pawn move loses nothing"},
               {"7k/8/6K1/8/8/8/8/R7 b", true, "Kg8 is met by Ra8 mate"},
               {"8/8/8/4k3/8/8/8/K7 b", false, "a free king"}},
              AllBlackRepliesLoseKingOrHeavyPiece, 8);
}

TEST(BlackForcedReplyTests, TakingTheMovedWhiteFigure) {
  struct {
    const char* fen;
    const char* move;
    bool expected;
    const char* why;
  } const cases[] = {{"4k3/8/8/8/8/8/8/K2R4 w", "d1d7", true, "the king takes the rook"},
                     {"4k3/3n4/8/8/8/8/8/K2R4 w", "d1d7", false, "the rook took a knight"},
                     {"4k3/3p4/8/8/8/8/8/K2R4 w", "d1d7", false, "the rook took a pawn beside the king"},
                     {"4k3/8/2K5/8/8/8/8/3R4 w", "d1d7", false, "the White king guards d7"},
                     {"4k3/8/8/8/8/8/8/KQRRB3 w", "d1d7", false, "White has figures to spare"},
                     {"4k3/8/8/8/8/8/3P4/K7 w", "d2d4", false, "a pawn is never asked about"},
                     {"4k3/8/8/2n5/8/8/8/K6B w", "h1e4", true, "the knight takes the bishop"}};
  // The first five rows play the same d1d7 and vary one thing at a time: what stood on d7, whether
  // the White king guards it, and how much White has left. The answer is about the board after the
  // move, so the move is played first.
  for (const auto& c : cases) {
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    UseSearchLayerHooks(root.get());
    TChessboard* after = movetest::PlayLine(root.get(), {c.move});
    // Stops before a null board could be passed to the predicate.
    ASSERT_NE(after, nullptr) << c.fen;
    EXPECT_EQ(CanBlackTakeMovedWhiteFigure(after), c.expected) << c.why << ": " << c.fen;
  }
}

TEST(BlackForcedReplyTests, MovingOrGuardingTheManOnASquare) {
  struct {
    const char* fen;
    const char* square;
    bool expected;
    const char* why;
  } const cases[] = {{"7k/8/8/8/8/p7/8/4K3 b", "a3", false, "a pawn that can step does not count"},
                     {"7k/8/8/8/8/n7/8/4K3 b", "a3", true, "the knight can move away"},
                     {"8/8/8/1k6/8/p7/8/4K3 b", "a3", true, "the king steps to b4 and guards it"},
                     {"7k/6n1/8/8/8/p7/8/B3K3 b", "a3", false, "the knight pinned on the long diagonal"}};
  for (const auto& c : cases) {
    TRootBoard root(c.fen, 8);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    UseSearchLayerHooks(root.get());
    EXPECT_EQ(CanBlackMoveOrGuardManOnSquare(root.get(), FileOf(Sq(c.square)), RankOf(Sq(c.square))), c.expected)
        << c.why << ": " << c.fen;
  }
}

// The first four rows ask about a1 to d2, which no rook plays in one move. Their answers therefore
// turn on who attacks and who guards d2, not on whether the man can get there. In the last two the
// rook on e5 is pinned by the rook on e1, so leaving the e-file is refused and e6 is allowed.
TEST(BlackForcedReplyTests, SafeSquareForABlackMan) {
  struct {
    const char* fen;
    const char* from;
    const char* to;
    bool expected;
    const char* why;
  } const cases[] = {{"k7/8/8/8/8/8/8/r3K3 b", "a1", "d2", true, "only the White king attacks d2"},
                     {"k7/8/8/8/8/8/7K/r2R4 b", "a1", "d2", false, "the rook d1 takes on d2"},
                     {"k7/8/8/8/8/8/8/r2RK3 b", "a1", "d2", true, "the rook d1 is pinned to its king"},
                     {"k7/8/8/8/8/1n6/7K/r2R4 b", "a1", "d2", true, "the knight guards d2"},
                     {"4k3/8/8/4r3/8/8/8/K3R3 b", "e5", "c5", false, "the pinned rook leaves its line"},
                     {"4k3/8/8/4r3/8/8/8/K3R3 b", "e5", "e6", true, "along the pin line, unattacked"}};
  for (const auto& c : cases) {
    TRootBoard root(c.fen, 8);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    UseSearchLayerHooks(root.get());
    EXPECT_EQ(IsSquareSafeForBlackMan(root.get(), Sq(c.from), Sq(c.to)), c.expected) << c.why << ": " << c.fen;
  }
}

TEST(BlackForcedReplyTests, RoutinesLeaveTheBoardAsTheyFoundIt) {
  // The fixed seed gives the same sequence of positions on each run, and a failure prints the FEN
  // it happened on.
  TRandomPositions positions(4172);
  TRandomPositionOptions options;
  options.minMen = 2;
  options.maxMen = 10;
  for (int i = 0; i < 80; ++i) {
    TRootBoard root;
    const std::string fen = positions.Next(*root.get(), false, options);
    // Gives 4, 6 or 8 plies in turn: even, like the other Black-to-move boards here.
    root->m_usPliesLeft = static_cast<std::uint16_t>(4 + 2 * (i % 3));
    UseSearchLayerHooks(root.get());
    // The copy is taken after the plies and hooks are set, so the test's own writes do not count
    // as a change.
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, root.get(), sizeof before);
    TMove m{};
    FindSingleBlackEscapeFromQuickMate(root.get(), &m);
    FindSingleBlackDefenceWithFewFlights(root.get(), &m);
    AllBlackMovesHangHeavyPiece(root.get());
    AllBlackRepliesLoseKingOrHeavyPiece(root.get());
    // File and rank are the two base-8 digits of i, so the first 64 rounds ask about each square
    // once: i = 10 gives file 2, rank 1.
    CanBlackMoveOrGuardManOnSquare(root.get(), i % 8, (i / 8) % 8);
    IsSquareSafeForBlackMan(root.get(), root->BlackKingSquare(), i % 64);
    EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << fen;
  }
  // After a White move: the question about the moved figure.
  for (int i = 0; i < 40; ++i) {
    TRootBoard root;
    const std::string fen = positions.Next(*root.get(), true, options);
    root->m_usPliesLeft = 5;
    UseSearchLayerHooks(root.get());
    TMove moves[MAX_MOVES];
    const int n = ListWhiteMovesOfSide(root.get(), moves);
    // Every third listed move is enough here: with ten moves, those at 0, 3, 6 and 9 are played.
    for (int k = 0; k < n; k += 3) {
      TChessboard* child = movetest::ChildOf(root.get());
      // Works on a copy, so moves[k] still holds the listed move for the failure text.
      TMove move = moves[k];
      // A refused move gives no position to ask about, so the child is dropped before the
      // snapshot.
      if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
      unsigned char before[sizeof(TChessboard)];
      std::memcpy(before, child, sizeof before);
      CanBlackTakeMovedWhiteFigure(child);
      EXPECT_EQ(std::memcmp(before, child, sizeof before), 0) << fen << " " << movetest::MoveText(moves[k]);
    }
  }
}

}  // namespace
