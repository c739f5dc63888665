// The one-move reach of a square by a Black man, on positions whose answer
// the board shows.

#include "predicates/square_reach_services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "move_test_helpers.h"

namespace {

using movetest::Sorted;
using movetest::Sq;
using movetest::Texts;
using movetest::TRootBoard;

// Each row is compared as a sorted list of move texts, so the order in which moves are generated
// stays free, but a missing or extra move fails. An empty list demands a count of zero. In the
// bishop row the target e4 holds a White pawn, so c6e4 counts as a take, while a8 and b7 count
// because c6 is empty once the bishop has left it.
TEST(CanManReachSquare, MovesAfterWhichTheManStrikesTheSquare) {
  const struct {
    const char* fen;
    const char* man;
    const char* target;
    std::vector<std::string> expected;
    const char* why;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 b", "e8", "e6", {"e8d7", "e8e7", "e8f7"}, "the king steps beside the square"},
      {"4k3/R7/8/8/8/8/8/4K3 b", "e8", "e6", {}, "the rook on a7 covers every square between"},
      {"4k3/8/8/8/8/8/8/4K3 b", "e8", "e7", {}, "a king beside the square has nothing to reach"},
      {"4k2r/8/8/8/8/8/8/4K3 b", "e8", "f3", {"e8g8"}, "castling puts the rook on the f-file"},
      {"4k2r/8/8/8/8/5P2/8/4K3 b", "e8", "f2", {}, "the pawn on f3 shuts the file"},
      {"4k3/8/8/8/8/8/4n3/5K1R b", "e2", "d5", {"e2c3", "e2f4"}, "the knight jumps a knight's distance from d5"},
      {"4k3/8/8/8/8/8/4n3/4RK2 b", "e2", "d5", {}, "the knight is pinned to its king"},
      {"4k3/8/2b5/8/4P3/8/8/K7 b", "c6", "e4", {"c6a8", "c6b7", "c6d5", "c6e4"}, "along the diagonal, or takes"},
      {"4k3/8/8/8/3p4/8/8/K7 b", "d4", "e2", {"d4d3"}, "the pawn pushes to bear on e2"},
      {"4k3/8/8/8/8/8/8/K7 b", "a1", "e2", {}, "a White man is not asked"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    TMove out[MAX_MOVES];
    // The last argument, the room in the buffer, is left at its default here, so the buffer has
    // the full MAX_MOVES entries.
    const int n = CanManReachSquare(board.get(), Sq(c.man), Sq(c.target), out);
    EXPECT_EQ(Sorted(Texts(out, n)), Sorted(c.expected)) << c.fen << ": " << c.why;
  }
}

TEST(CanManReachSquare, KeepsToTheRoomGiven) {
  // The queen on d4 has many ways to bear on a7; two fit.
  TRootBoard board("4k3/8/8/8/3q4/8/8/K7 b");
  ASSERT_TRUE(board.IsSetUp());
  TMove all[MAX_MOVES];
  const int every = CanManReachSquare(board.get(), Sq("d4"), Sq("a7"), all);
  // Without more than two moves in the full list, the limit of 2 below would cut nothing off and
  // the test would prove nothing.
  ASSERT_GT(every, 2);
  // One entry more than the room granted. It is filled with 0xAB, which is 171 and so no square
  // from 0 to 63, and any write of a move into the third entry shows up in its from-square.
  TMove out[3];
  std::memset(out, 0xAB, sizeof out);
  EXPECT_EQ(CanManReachSquare(board.get(), Sq("d4"), Sq("a7"), out, 2), 2);
  EXPECT_EQ(out[2].m_ucFrom, 0xAB) << "nothing written beyond the room";
  // Compared unsorted on purpose: the short list must be the first two moves of the full one, in
  // the same order.
  EXPECT_EQ(Texts(out, 2), Texts(all, 2));
}

TEST(ListBlackMenReachingSquare, EveryUnfrozenManButTheExcludedOne) {
  // Target d5: the knight on c2 comes by b4 or e3, the rook on h6 by d6 or
  // h5; the bishop on e7 is pinned by the rook on e1 and the king is too far.
  TRootBoard board("4k3/4b3/7r/8/8/8/2n5/4R2K b");
  ASSERT_TRUE(board.IsSetUp());
  TMove out[MAX_MOVES];
  // File and rank count from zero, so 3, 4 is d5. NO_SQUARE excludes nobody.
  const int n = ListBlackMenReachingSquare(board.get(), 3, 4, out, NO_SQUARE);
  EXPECT_EQ(Sorted(Texts(out, n)), Sorted({"c2b4", "c2e3", "h6d6", "h6h5"}));
  // Leaving out c2 drops both knight moves and must not touch those of the rook.
  const int m = ListBlackMenReachingSquare(board.get(), 3, 4, out, Sq("c2"));
  EXPECT_EQ(Sorted(Texts(out, m)), Sorted({"h6d6", "h6h5"}));
}

TEST(ListBlackMenReachingSquare, APawnPinnedDiagonallyStillTakesItsPinner) {
  // d7xc6 takes the bishop that pins the pawn to e8, and the pawn then
  // strikes b5; the king is too far to help.
  TRootBoard board("4k3/3p4/2B5/8/8/8/8/K7 b");
  ASSERT_TRUE(board.IsSetUp());
  TMove out[MAX_MOVES];
  // File 1, rank 4 is b5. The pawn reaches c6 without leaving the line from e8 to its pinner, so
  // the pin does not forbid the capture.
  const int n = ListBlackMenReachingSquare(board.get(), 1, 4, out, NO_SQUARE);
  EXPECT_EQ(Texts(out, n), (std::vector<std::string>{"d7c6"}));
}

TEST(RemoveMovesNearSquare, DropsTheMansMovesBesideTheSquare) {
  TMove moves[] = {MakeMove(Sq("e8"), Sq("d7")), MakeMove(Sq("e8"), Sq("e7")), MakeMove(Sq("h6"), Sq("h5")),
                   MakeMove(Sq("e8"), Sq("f8")), MakeMove(Sq("e8"), Sq("d8"))};
  // Only d7 and e7 touch e6; f8 and d8 are two ranks away. The survivors close up to the front of
  // the same array in their old order, so h6h5 goes from index 2 to index 0, and only the first n
  // entries count afterwards.
  const int n = RemoveMovesNearSquare(moves, 5, Sq("e8"), Sq("e6"));
  EXPECT_EQ(Texts(moves, n), (std::vector<std::string>{"h6h5", "e8f8", "e8d8"}));
}

// In the second row the White rook on e1 has its own pawn on e7 in the way, yet it must count,
// since the file opens behind the pawn when it advances.
TEST(IsPromotionSquareGuardedOnce, OneBlackGuardAndNoWhiteHelp) {
  const struct {
    const char* fen;
    const char* square;
    bool expected;
    const char* why;
  } cases[] = {
      {"3r3k/4P3/8/8/8/8/8/K7 w", "e8", true, "the rook on d8 alone guards e8"},
      {"3r3k/4P3/8/8/8/8/8/K3R3 w", "e8", false, "the White rook on e1 backs the pawn through it"},
      {"3rr2k/4P3/8/8/8/8/8/K7 w", "e8", false, "e8 is taken"},
      {"3r1r1k/4P3/8/8/8/8/8/K7 w", "e8", false, "two Black rooks guard e8"},
      {"7k/4P3/8/8/8/8/8/K7 w", "e8", false, "nobody guards e8"},
      {"3r3k/8/4P3/8/8/8/8/K7 w", "e7", false, "the seventh rank is no promotion square"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(IsPromotionSquareGuardedOnce(board.get(), Sq(c.square)), c.expected) << c.fen << ": " << c.why;
  }
}

// The last argument is the square of the White pawn, e7, not the promotion square e8. After d8c8
// the rook sees e8 only because d8, the square it left, is now empty. A knight changes square
// colour with each jump, so it can never guard the same square before and after a move.
TEST(DoesBlackMoveAbandonPromotionGuard, TheOnlyGuardLeavesTheSquare) {
  const struct {
    const char* fen;
    const char* move;
    bool expected;
    const char* why;
  } cases[] = {
      {"3r3k/4P3/8/8/8/8/8/K7 b", "d8d1", true, "the rook leaves the eighth rank"},
      {"3r3k/4P3/8/8/8/8/8/K7 b", "d8c8", false, "the rook still sees e8"},
      {"3r3k/4P3/8/8/8/8/8/K7 b", "d8e8", false, "the rook goes onto the square itself"},
      {"3r1r1k/4P3/8/8/8/8/8/K7 b", "d8d1", false, "the rook on f8 still guards e8"},
      {"7k/4P3/2b5/8/8/8/8/K7 b", "c6b7", true, "the bishop leaves the diagonal"},
      {"7k/4P3/2b5/8/8/8/8/K7 b", "c6a4", false, "along the diagonal it still sees e8"},
      {"7k/4P3/3n4/8/8/8/8/K7 b", "d6b5", true, "a knight always leaves"},
      {"3r4/3kP3/8/8/8/8/8/K7 b", "d8d1", false, "the king on d7 still guards e8"},
      {"3r3R/3kP3/8/8/8/8/8/K7 b", "d8d1", true, "the rook on h8 keeps the king off e8"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    // The move is handed over but not played on the board, so the answer has to come from the
    // position before it.
    EXPECT_EQ(DoesBlackMoveAbandonPromotionGuard(board.get(), movetest::ParseMove(c.move), Sq("e7")), c.expected)
        << c.fen << " " << c.move << ": " << c.why;
  }
}

}  // namespace
