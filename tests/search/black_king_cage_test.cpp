/*
 * Checks the routines that judge how tightly the Black king is caged: its flight squares, counted
 * plainly or with a discount for edge squares, undefended men beside it, and a Black pawn that
 * came through to a square. Answers are compared with tables counted by hand and, for the flight
 * counts, with a slow recount or with another mode on random positions. Where a TBoardUnchanged
 * stands in a test, it copies the board once the position is set up and compares the bytes when
 * its scope ends. It therefore has to be declared after the position is in place, and its board
 * must outlive it.
 */
#include "search/black_king_cage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "search/king_cage_predicates.h"

namespace {

using movetest::TRootBoard;

// Plies that agree with the side to move of the FEN.
int PliesFor(const char* fen) {
  // The side to move is the letter after the first space of the FEN. Black to move gets an even
  // number of plies and White an odd one, so White has the last move either way; a FEN without a
  // space counts as White to move.
  const char* side = std::strchr(fen, ' ');
  return side != nullptr && side[1] == 'b' ? 4 : 5;
}

// Every cage routine leaves the board exactly as it found it.
class TBoardUnchanged {
 public:
  // Holds a pointer to the live board and a full copy of it, so a later position set up on the
  // same board within the guard's scope would be reported as a change.
  explicit TBoardUnchanged(const TChessboard* b) : m_Board(b), m_Saved(*b) {}
  // The comparison also runs when an ASSERT leaves the test early. It is an EXPECT because the
  // fatal macros return from the function, which gtest does not allow in a destructor.
  ~TBoardUnchanged() { EXPECT_EQ(std::memcmp(m_Board, &m_Saved, sizeof m_Saved), 0) << "board changed"; }

 private:
  const TChessboard* m_Board;
  TChessboard m_Saved;
};

// Both counts start from the same flights: edgeOnce is the inner flights plus one if there is at
// least one on the edge. For the king on a7 that is 5 plain, but b7 and b6 plus one for a8, b8 and
// a6 together, so 3.
struct TFlightCase {
  const char* fen;
  int plain;     // flight squares
  int edgeOnce;  // with the edge ones counting once together
  const char* why;
};

// Counts by hand: a flight is a square next to the king without a Black
// man that White does not attack with the king lifted.
const TFlightCase kFlightCases[] = {
    {"k7/8/8/8/8/8/8/7K w", 3, 2, "corner king: a7 b7 b8, two of them on the edge"},
    {"8/k7/8/8/8/8/8/7K w", 5, 3, "a8 b8 a6 on the edge, b7 b6 inside"},
    {"4k3/3N1p2/8/8/8/8/8/K7 w", 3, 3,
     "d8 d7 e7 (the knight on d7 undefended); f8 attacked by the knight, f7 holds a Black pawn"},
    {"4k3/3N1p2/8/8/8/8/8/K2R4 w", 2, 2, "the rook defends the knight; d8 lies behind it"},
    {"4k3/7R/8/8/8/8/8/K7 w", 2, 1, "the rook takes the whole seventh rank: d8 and f8, both on the edge"},
    {"7k/6pp/8/8/8/8/8/K7 w", 1, 1, "g8 only: g7 and h7 hold Black pawns"},
};

TEST(BlackKingFlightCounts, MoreThanAndEdgeOnceAgreeWithHandCounts) {
  for (const TFlightCase& c : kFlightCases) {
    TRootBoard board(c.fen, PliesFor(c.fen));
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    TBoardUnchanged unchanged(board.get());
    // The routines only say whether the count exceeds a limit, so running through every limit from
    // 0 to 8 fixes the count itself: with 3 flights the answer must be true for 0, 1 and 2 and
    // false from 3 on. Eight is the most neighbours a king can have.
    for (int limit = 0; limit <= 8; ++limit) {
      EXPECT_EQ(BlackKingHasMoreFlightSquaresThan(board.get(), static_cast<std::uint8_t>(limit)), c.plain > limit)
          << c.fen << " limit " << limit << ": " << c.why;
      EXPECT_EQ(BlackKingHasMoreFlightSquaresEdgeOnce(board.get(), static_cast<std::uint8_t>(limit)),
                c.edgeOnce > limit)
          << c.fen << " limit " << limit << ": " << c.why;
    }
  }
}

// The rules' count on random positions: the king lifted, each neighbour
// without a Black man that no White man attacks.
TEST(BlackKingFlightCounts, AgreeWithTheRulesOnRandomPositions) {
  matepos::TMatePositionSource source(1789);
  TRootBoard root;
  for (int i = 0; i < 400; ++i) {
    TChessboard* b = source.Next(root, 5);
    TFigureCode squares[64];
    std::memcpy(squares, b->m_ucSquares, 64);
    const int king = b->BlackKingSquare();
    // The king is lifted from the copy, not from the board. Left in place it would shield the
    // square behind it: with a rook on a8 and the king on e8, f8 would look free although the king
    // cannot step back there.
    squares[king] = EMPTY;
    int plain = 0, inner = 0, edge = 0;
    bool central = false;
    for (int s = 0; s < 64; ++s) {
      if (KingDistance(s, king) != 1) continue;
      const bool attacked = materef::IsAttackedByWhite(squares, s);
      const int f = FileOf(s), r = RankOf(s);
      // Taken before the next line drops squares with Black men, because the central test asks
      // only whether White attacks the square. Files and ranks run from 0, so 2 to 5 means c to f
      // and 3 to 6.
      central = central || (!attacked && f >= 2 && f <= 5 && r >= 2 && r <= 5);
      if (IsBlack(squares[s]) || attacked) continue;
      ++plain;
      // A corner king on a8 with all its neighbours free gives edge 2 (a7, b8) and inner 1 (b7),
      // which makes 3 plain and 2 with the edge counted once.
      ++(f == 0 || f == 7 || r == 0 || r == 7 ? edge : inner);
    }
    const int edgeOnce = inner + (edge > 0 ? 1 : 0);
    TBoardUnchanged unchanged(b);
    for (int limit = 0; limit <= 8; ++limit) {
      const auto l = static_cast<std::uint8_t>(limit);
      ASSERT_EQ(BlackKingHasMoreFlightSquaresThan(b, l), plain > limit) << matepos::Describe(b) << " " << limit;
      ASSERT_EQ(BlackKingHasMoreFlightSquaresEdgeOnce(b, l), edgeOnce > limit) << matepos::Describe(b) << " " << limit;
    }
    ASSERT_EQ(BlackKingHasCentralFlightSquare(b), central) << matepos::Describe(b);
  }
}

// Whatever the mode, the answer is the count of mode 0 or the settled 0;
// the recount never finds more flights than the first count; and the board
// comes back unchanged from every path.
TEST(BlackKingFlightSquaresWithinLimit, ModesOnlySettleTheCountOfModeZero) {
  matepos::TMatePositionSource source(4711);
  TRootBoard root;
  for (int i = 0; i < 400; ++i) {
    TChessboard* b = source.Next(root, 5);
    TBoardUnchanged unchanged(b);
    // No king has more than eight flights, so a limit of 8 is never exceeded and these two are the
    // first counts, before any recount can lower them.
    const int all = BlackKingFlightSquaresWithinLimit(b, 8, 0);
    const int allHalf = BlackKingFlightSquaresWithinLimitEdgeHalf(b, 8, 0);
    for (int limit = 0; limit <= 4; ++limit) {
      const auto l = static_cast<std::uint8_t>(limit);
      const int counted = BlackKingFlightSquaresWithinLimit(b, l, 0);
      const int half = BlackKingFlightSquaresWithinLimitEdgeHalf(b, l, 0);
      ASSERT_LE(counted, all) << matepos::Describe(b);
      ASSERT_LE(half, allHalf) << matepos::Describe(b);
      // Both modes are held against mode 0 at the same limit, and the only other answer allowed is
      // 0, meaning that every flight is settled.
      for (const std::uint8_t mode : {std::uint8_t{1}, std::uint8_t{254}}) {
        const int r = BlackKingFlightSquaresWithinLimit(b, l, mode);
        // The braces turn the mode into an int, since a std::uint8_t would be streamed as a
        // character.
        ASSERT_TRUE(r == counted || r == 0) << matepos::Describe(b) << " limit " << limit << " mode " << int{mode};
        const int h = BlackKingFlightSquaresWithinLimitEdgeHalf(b, l, mode);
        ASSERT_TRUE(h == half || h == 0) << matepos::Describe(b) << " limit " << limit << " mode " << int{mode};
      }
    }
  }
}

// From g6 only f5 and f6 are central, as f7 lies on the seventh rank. The second and third rows
// therefore differ only in the rook that also attacks f6, and that alone turns the answer.
TEST(BlackKingHasCentralFlightSquare, LooksOnlyAtC3ToF6AndNotAtWhatStandsThere) {
  const struct {
    const char* fen;
    bool expected;
    const char* why;
  } cases[] = {
      {"8/8/7k/8/8/8/8/K7 w", false, "no neighbour of h6 lies inside c3-f6"},
      {"8/8/5pk1/R7/8/8/8/K7 w", true, "f5 attacked by the rook, f6 holds a Black pawn but is free of attack"},
      {"8/8/R4pk1/R7/8/8/8/K7 w", false, "both f5 and f6 attacked"},
      {"8/8/8/3k4/8/8/8/K7 w", true, "a lone king in the centre"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen, PliesFor(c.fen));
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    TBoardUnchanged unchanged(board.get());
    EXPECT_EQ(BlackKingHasCentralFlightSquare(board.get()), c.expected) << c.fen << ": " << c.why;
  }
}

// Most rows change one thing in the first: without the rook nothing backs up the queen, and with a
// bishop on c8 the knight has a defender besides the king. In the pinned row the queen may not
// leave the b4-e1 diagonal and also blocks her own rook.
TEST(CanWhiteCaptureUndefendedPieceNextToBlackKing, WinsTheManOnlyWhereTheKingCannotRetake) {
  const struct {
    const char* fen;
    bool expected;
    const char* why;
  } cases[] = {
      {"4k3/3n4/8/8/8/8/3Q4/K2R4 w", true, "Qxd7 with the rook behind: the king cannot retake"},
      {"4k3/3n4/8/8/8/8/3Q4/K7 w", false, "one attacker: Qxd7 Kxd7"},
      {"2b1k3/3n4/8/8/8/8/3Q4/K2R4 w", false, "the bishop on c8 defends the knight"},
      {"4k3/3n4/2K5/8/8/8/8/3R4 w", true, "the White king guards d7, so one capture wins"},
      {"4k3/3n4/8/8/1b6/8/3Q4/3RK3 w", false, "the queen is pinned and the rook stands behind it"},
      {"4k3/8/8/8/8/8/8/K2R4 w", false, "nothing next to the king"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen, PliesFor(c.fen));
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(CanWhiteCaptureUndefendedPieceNextToBlackKing(board.get()), c.expected) << c.fen << ": " << c.why;
  }
}

// The expected value is the exact number returned, which may lie above the limit, not a yes or no
// against it.
struct TLimitCase {
  const char* fen;
  int limit;
  int mode;
  int expected;
  const char* why;
};

// Neighbouring rows often share a position or differ in one man, so that a single condition
// decides. The queen on f6 with limit 1 gives 2, 0 and 2 for modes 0, 1 and 254; moving the rook
// from c1 to a1 turns 3 into 4.
const TLimitCase kLimitCases[] = {
    {"k7/8/8/8/8/8/8/7K w", 3, 1, 3, "three flights within a limit of 3: the count, whatever the mode"},
    {"8/8/8/8/3N4/8/1k2N3/7K w", 3, 0, 4,
     "a1 a2 a3 b1 free, no White queen or rook: no exception, the recount keeps 4"},
    {"2R5/8/8/8/3N4/8/1k6/7K w", 3, 0, 3,
     "a1 a2 a3 b1 all on the edge, the middle of the a-file line on the edge, and a White rook: 3"},
    {"8/8/8/4k3/8/3P4/8/2R2R1K w", 3, 0, 3, "d4 d5 d6 e6 free; the rook on c1 holds the c-file beyond the line: 3"},
    {"8/8/8/4k3/8/3P4/8/R4R1K w", 3, 0, 4, "the same flights without a rook on the c-file: 4"},
    {"4k3/R2b4/1N6/8/8/8/8/7K w", 3, 0, 2,
     "d8 f8 e7 f7 free; the bishop on d7 is attacked twice and undefended: without it the rook takes e7 and "
     "f7, so 2"},
    {"4k3/R2b4/1N6/8/8/8/8/7K w", 1, 0, 2, "the same recount against a limit of 1"},
    {"4kn2/R2b4/1N6/8/8/8/8/7K w", 2, 0, 3, "the knight on f8 defends the bishop: it stays, d8 e7 f7 stay"},
    {"7k/8/5Q2/8/8/8/8/K7 b", 1, 0, 2, "g8 and h7 free; mode 0 stops at the count"},
    {"7k/8/5Q2/8/8/8/8/K7 b", 1, 1, 0, "from g8 only h7 is free and from h7 only g8: every flight settled"},
    {"7k/8/5Q2/8/8/8/8/K7 b", 1, 254, 2, "one above the limit but a lone queen: the count"},
    {"4k3/R2b4/1N6/8/8/8/8/7K w", 1, 1, 2,
     "from d8 the king would find e7 and e8, one more than the limit, and White has no answer"},
    {"8/8/8/4k3/8/8/8/K5RR w", 3, 254, 8, "eight flights, five above the limit: the count"},
};

TEST(FindThreeFlightLine, TheFileElseTheRankHoldingThreeOfFourFlights) {
  struct TCase {
    const char* fen;
    const char* flights[4];
    int fileStep, rankStep;
    bool allOnEdge;
  };
  // The flight off the line stands last, second, third and first in the first four rows, so the
  // answer cannot depend on the order of the list. The steps lead from the king to the line, and
  // 0, 0 means that no line holds three. A file and a rank share only one square, so four flights
  // can never fill both.
  const TCase cases[] = {
      {"8/8/8/4k3/8/8/8/K7 b", {"f4", "f5", "f6", "d5"}, 1, 0, false},
      {"8/8/8/4k3/8/8/8/K7 b", {"d6", "d4", "e6", "f6"}, 0, 1, false},
      {"8/8/8/7k/8/8/8/K7 b", {"g6", "g4", "h6", "g5"}, -1, 0, false},
      {"8/8/8/8/8/8/1k6/7K b", {"b1", "a1", "a2", "a3"}, -1, 0, true},
      {"8/8/8/4k3/8/8/8/K7 b", {"d4", "f6", "d6", "f4"}, 0, 0, false},
  };
  for (const TCase& c : cases) {
    TRootBoard board(c.fen, 4);
    std::uint8_t flights[4];
    // The flights are handed over as listed, not worked out from the position.
    for (int i = 0; i < 4; ++i) flights[i] = static_cast<std::uint8_t>(movetest::Sq(c.flights[i]));
    const TThreeFlightLine line = FindThreeFlightLine(board.get(), flights);
    EXPECT_EQ(line.m_iFileStep, c.fileStep) << c.fen << " " << c.flights[0];
    EXPECT_EQ(line.m_iRankStep, c.rankStep) << c.fen << " " << c.flights[0];
    EXPECT_EQ(line.m_bAllOnEdge, c.allOnEdge) << c.fen << " " << c.flights[0];
  }
}

TEST(BlackKingFlightSquaresWithinLimit, HandCountedCases) {
  for (const TLimitCase& c : kLimitCases) {
    TRootBoard board(c.fen, PliesFor(c.fen));
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    TBoardUnchanged unchanged(board.get());
    EXPECT_EQ(BlackKingFlightSquaresWithinLimit(board.get(), static_cast<std::uint8_t>(c.limit),
                                                static_cast<std::uint8_t>(c.mode)),
              c.expected)
        << c.fen << " limit " << c.limit << " mode " << c.mode << ": " << c.why;
  }
}

TEST(BlackKingFlightSquaresWithinLimitEdgeHalf, EdgeFlightsCountHalf) {
  // a8 b8 a6 on the edge, b7 b6 inside: 5 - 3 / 2 = 4.
  TRootBoard board("8/k7/8/8/8/8/8/7K w", 5);
  ASSERT_TRUE(board.IsSetUp());
  TBoardUnchanged unchanged(board.get());
  EXPECT_EQ(BlackKingFlightSquaresWithinLimitEdgeHalf(board.get(), 4, 0), 4);
  // Four now exceeds the limit, but a bare White king offers the recount nothing to remove, so the
  // answer stays the same. The halving rounds down: three edge flights take off one, not two.
  EXPECT_EQ(BlackKingFlightSquaresWithinLimitEdgeHalf(board.get(), 3, 0), 4);
  EXPECT_EQ(BlackKingFlightSquaresWithinLimit(board.get(), 3, 0), 5);
  // A corner king: a7 b8 on the edge, b7 inside: 3 - 1 = 2.
  TRootBoard corner("k7/8/8/8/8/8/8/7K w", 5);
  ASSERT_TRUE(corner.IsSetUp());
  EXPECT_EQ(BlackKingFlightSquaresWithinLimitEdgeHalf(corner.get(), 1, 0), 2);
}

// The line of boards: a quiet White move, a Black queen move (quiet or a
// capture), White takes the queen, the Black pawn promotes on g1.
TChessboard* PlayPromotionLine(TRootBoard& root, const char* fen, const char* blackQueenMove) {
  // Each call sets the same root up again, so a board returned earlier must be checked before the
  // next call.
  if (!root.Set(fen, 9)) return nullptr;
  return movetest::PlayLineByHand(root.get(), {"a2b2", blackQueenMove, "d1d4", "g2g1q"});
}

TEST(BlackPawnReachedSquareWithoutQueenLoss, FollowsTheLineBackToThePawnMove) {
  TRootBoard root;
  // Quiet queen move, then White took the queen: the promotion is what is
  // left of an exchange of queens.
  TChessboard* quiet = PlayPromotionLine(root, "7k/3q4/8/8/7K/8/R5p1/3Q4 w", "d7d4");
  ASSERT_NE(quiet, nullptr);
  EXPECT_FALSE(BlackPawnReachedSquareWithoutQueenLoss(quiet, SquareAt(6, 0)));
  // The Black queen took a pawn on d4 first: true.
  TChessboard* capture = PlayPromotionLine(root, "7k/3q4/8/8/3P3K/8/R5p1/3Q4 w", "d7d4");
  ASSERT_NE(capture, nullptr);
  EXPECT_TRUE(BlackPawnReachedSquareWithoutQueenLoss(capture, SquareAt(6, 0)));
  // No queen taken on the way: true; another square: no pawn came there.
  ASSERT_TRUE(root.Set("7k/3q4/8/8/7K/8/R5p1/3Q4 w", 9));
  TChessboard* plain = movetest::PlayLineByHand(root.get(), {"a2b2", "d7d5", "d1d2", "g2g1q"});
  EXPECT_TRUE(BlackPawnReachedSquareWithoutQueenLoss(plain, SquareAt(6, 0)));
  // The Black queen moved to d5 in this line, so a Black man arriving on the square is not enough;
  // it has to be a pawn.
  EXPECT_FALSE(BlackPawnReachedSquareWithoutQueenLoss(plain, SquareAt(3, 4)));
  // Two plies later the pawn move is found on the grandparent.
  TChessboard* later = movetest::PlayLineByHand(plain, {"b2b3", "h8h7"});
  EXPECT_TRUE(BlackPawnReachedSquareWithoutQueenLoss(later, SquareAt(6, 0)));
}

TEST(BlackPawnReachedSquareWithoutQueenLoss, AtTheRootOfAnOrdinarySolveFalse) {
  // The queen already stands on g1 and no move leads to this board, so there is no pawn move to
  // find.
  TRootBoard root("k7/8/8/8/7K/8/8/6q1 w", 5);
  ASSERT_TRUE(root.IsSetUp());
  EXPECT_FALSE(BlackPawnReachedSquareWithoutQueenLoss(root.get(), SquareAt(6, 0)));
  // A root with a line above it, outside the analysis of a shown position.
  TRootBoard above("k7/8/8/8/7K/8/6p1/8 b", 6);
  ASSERT_TRUE(above.IsSetUp());
  TChessboard* child = movetest::PlayByHand(above.get(), "g2g1q");
  // With root plies equal to the plies left, the child itself counts as the root, and the
  // promotion just played lies above it and is not looked at.
  child->m_usRootPlies = child->m_usPliesLeft;
  EXPECT_FALSE(BlackPawnReachedSquareWithoutQueenLoss(child, SquareAt(6, 0)));
  // One ply more puts the same board one move below the root, so the promotion now belongs to the
  // line and is found.
  child->m_usRootPlies = static_cast<std::uint16_t>(child->m_usPliesLeft + 1);
  EXPECT_TRUE(BlackPawnReachedSquareWithoutQueenLoss(child, SquareAt(6, 0)));
}

}  // namespace
