// The net around the Black king: the White men on its neighbour squares, the
// pawn wall below it, the squares by which it breaks out, and whether Black
// can take one of the men of the net.

#include "predicates/black_king_net.h"

#include <gtest/gtest.h>

#include <cstring>

#include "brute_force_attacks.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::TRootBoard;

// The braces start the list empty, so it holds just the squares named by the caller.
TShortSquareList Listed(std::initializer_list<int> squares) {
  TShortSquareList list{};
  for (const int s : squares) list.Add(static_cast<std::uint8_t>(s));
  return list;
}

// A flight counts only if the king can go on from it to a new square. With the rook on g1 the king
// on h8 has h7 alone, and h6 follows, so the count is 1. Add the bishop on f8 and h7 is still a
// legal step, but g8, g7, g6 and h6 are all covered; the way back to h8 does not count, which
// gives 0.
TEST(CollectBlackKingEscapeSquares, FlightsThatLeadOn) {
  struct {
    const char* fen;
    int count;
    int square;  // one listed square, or -1
    const char* why;
  } cases[] = {
      {"8/8/8/3k4/8/8/8/K7 w", 8, E5, "a free king in the middle escapes everywhere"},
      {"7k/8/8/8/8/8/8/K5R1 w", 1, H7, "h7 leads on to h6"},
      {"5B1k/8/8/8/8/8/8/K5R1 w", 0, -1, "from h7 the bishop holds h6 and the rook g6"},
      {"rnb5/pkp5/ppp1N3/8/8/8/8/4K3 w", 0, -1, "no flight at all"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    const TChessboard before = *board.get();
    TShortSquareList out{};
    EXPECT_EQ(CollectBlackKingEscapeSquares(board.get(), &out), c.count) << c.fen << ": " << c.why;
    if (c.square >= 0) {
      EXPECT_TRUE(out.Contains(static_cast<std::uint8_t>(c.square))) << c.fen;
    }
    // The whole board is compared, not just its squares, so anything the search for flights
    // changes must be put back.
    EXPECT_EQ(std::memcmp(&before, board.get(), sizeof before), 0) << c.fen;
  }
}

// Both counts are of men, not of squares reached: the rook on g1 covers g7 and g8 yet counts once.
// The second count leaves out the knight and the king, which is why those rows differ by one.
TEST(CollectWhiteAttackersAroundBlackKing, MenOnTheKingsNeighbours) {
  struct {
    const char* fen;
    int attackers;
    int linePieces;
    const char* why;
  } cases[] = {
      {"5B1k/8/8/8/8/8/8/K5R1 w", 2, 2, "the bishop on g7, the rook on g8 and g7"},
      {"5B1k/8/5N2/8/8/8/8/K5R1 w", 3, 2, "the knight on g8 and h7 besides"},
      {"7k/8/6K1/8/8/8/8/8 w", 1, 0, "the White king on g7 and h7"},
      {"7k/8/6P1/8/8/8/8/K7 w", 0, 0, "a pawn is not listed"},
      {"7k/8/8/8/8/8/8/R3K3 w", 0, 0, "nothing reaches the king's neighbours"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    TShortSquareList attackers{}, lines{};
    EXPECT_EQ(CollectWhiteAttackersAroundBlackKing(board.get(), &attackers), c.attackers) << c.fen << ": " << c.why;
    EXPECT_EQ(CollectWhiteLinePiecesAroundBlackKing(board.get(), &lines), c.linePieces) << c.fen << ": " << c.why;
  }
}

// On random positions the list is exactly the set of White men other than
// pawns whose attacks, by the rules alone, reach a square next to the king.
TEST(CollectWhiteAttackersAroundBlackKing, AgreesWithTheRules) {
  TRandomPositions random(2718);
  for (int i = 0; i < 2000; ++i) {
    TRootBoard root;
    random.Next(*root.get(), true);
    const TChessboard& b = *root.get();
    const int k = b.BlackKingSquare();
    // One bit for each square at distance 1 from the king, 3 bits for a king in a corner and 8
    // away from the edge.
    std::uint64_t ring = 0;
    for (int s = 0; s < 64; ++s)
      if (KingDistance(s, k) == 1) ring |= std::uint64_t{1} << s;
    TShortSquareList listed{};
    CollectWhiteAttackersAroundBlackKing(root.get(), &listed);
    // Going over all 64 squares catches a man listed wrongly as well as one left out.
    for (int s = 0; s < 64; ++s) {
      const TFigureCode c = b.m_ucSquares[s];
      const bool expected = brute::IsWhiteMan(c) && c != WHITE_PAWN && (brute::AttacksFrom(b, s) & ring) != 0;
      EXPECT_EQ(listed.Contains(static_cast<std::uint8_t>(s)), expected) << "square " << s << " of position " << i;
    }
  }
}

// Two pairs of rows differ in one respect each: a guard for the rook on g7, and the bishop on a1
// that pins g7 to h8. White is to move in every row, though the captures asked about are Black's.
TEST(IsSomeListedWhiteManCapturable, TakenByTheKingOrAnUnpinnedMan) {
  struct {
    const char* fen;
    int square;
    bool expected;
    const char* why;
  } cases[] = {
      {"7k/6R1/8/8/8/8/8/K7 w", G7, true, "the king takes the unguarded rook"},
      {"7k/6R1/5K2/8/8/8/8/8 w", G7, false, "the rook next to the king is guarded"},
      {"7k/8/8/8/8/2b5/8/4N2K w", E1, true, "the bishop takes the knight"},
      {"5N1k/6b1/8/8/8/8/8/B3K3 w", F8, false, "the bishop on g7 is pinned"},
      {"5N1k/6b1/8/8/8/8/8/4K3 w", F8, true, "the bishop on g7 is free"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    // With a single square in the list the answer cannot come from another White man, such as the
    // pinning bishop on a1.
    EXPECT_EQ(IsSomeListedWhiteManCapturable(board.get(), Listed({c.square})), c.expected) << c.fen << ": " << c.why;
  }
}

// Pawns on d4 and e4 cover d5, e5 and f5, the three squares below a king on e6; with d4 and f4
// instead, d5 and f5 stay open and the count is 0. One unguarded pawn in a pair also brings it to
// 0, even when its neighbour is guarded. The last row moves everything up a rank, so the wall is
// measured from the king.
TEST(CountWhitePawnWallBelowBlackKing, GuardedPawnsTwoRanksBelow) {
  struct {
    const char* fen;
    int count;
    const char* why;
  } cases[] = {
      {"8/8/4k3/8/3PP3/2PP4/8/K7 w", 2, "d4 and e4, guarded by c3 and d3"},
      {"8/8/4k3/8/3PPP2/2PPP3/8/K7 w", 3, "d4, e4 and f4, each guarded"},
      {"8/8/4k3/8/3PP3/8/8/K7 w", 0, "no pawn of the pair is guarded"},
      {"8/8/4k3/8/3PP3/3P4/8/K7 w", 0, "d4 is not guarded"},
      {"8/8/4k3/8/3P1P2/2P1P3/8/K7 w", 0, "no pawn on the king's file"},
      {"8/4k3/8/3PP3/2PP4/8/8/K7 w", 2, "the king on e7 above d5 and e5"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(CountWhitePawnWallBelowBlackKing(board.get()), c.count) << c.fen << ": " << c.why;
  }
}

}  // namespace
