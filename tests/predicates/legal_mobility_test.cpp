#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"
#include "predicates/legal_mobility.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

struct TSquareRow {
  const char* fen;
  const char* square;
  bool expected;
};

// Runs the predicate on each row and checks that the board comes back as it was.
template <typename Predicate>
void ExpectRows(const TSquareRow* rows, int count, Predicate predicate) {
  for (int i = 0; i < count; ++i) {
    TRootBoard b(rows[i].fen);
    ASSERT_TRUE(b.IsSetUp()) << rows[i].fen;
    const TChessboard before = *b.get();
    EXPECT_EQ(predicate(b.get(), Sq(rows[i].square)), rows[i].expected) << rows[i].fen << " " << rows[i].square;
    EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, 64), 0) << rows[i].fen;
    EXPECT_EQ(std::memcmp(before.m_ucFigureCounts, b->m_ucFigureCounts, 10), 0) << rows[i].fen;
  }
}

TEST(LegalMobility, WhiteFigureHasSoundMove) {
  const TSquareRow rows[] = {
      // Double check: no figure answers it.
      {"4r2k/8/8/8/8/3n4/R7/4K3 w", "a2", false},
      // A rook boxed in but for a Black knight, guarded or not: taken at once.
      {"7k/8/1p6/n7/RP6/P7/8/3K4 w", "a4", true},
      // The same with a bishop there: the pawn guard refuses the square.
      {"7k/8/1p6/b7/RP6/P7/8/3K4 w", "a4", false},
      // A queen boxed in next to a Black rook: unguarded, taken; guarded, refused.
      {"7k/8/8/2PrP3/2PQP3/2PPP3/8/7K w", "d4", true},
      {"3r3k/8/8/2PrP3/2PQP3/2PPP3/8/7K w", "d4", false},
      // A bishop whose first square is covered by a free Black pawn does not look beyond it.
      {"7k/8/8/8/8/2p5/1P6/2B4K w", "c1", false},
      {"7k/8/8/8/8/8/1P6/2B4K w", "c1", true},
      // A pawn that can take has a sound move even onto a guarded square; a blocked one has none.
      {"7k/8/2p5/3pp3/4P3/8/8/7K w", "e4", true},
      {"7k/8/2p5/4p3/4P3/8/8/7K w", "e4", false},
      // A push onto a square attacked once and defended is sound.
      {"7k/8/8/3p4/8/3PP3/8/7K w", "e3", true},
      // ... attacked twice by pawns and defended by a pawn: lost.
      {"7k/8/8/3p1p2/8/3PP3/8/7K w", "e3", false},
      // A pinned knight has no move; a free one with a safe square has.
      {"4k3/4r3/8/8/8/4N3/8/4K3 w", "e3", false},
      {"4k3/8/8/8/8/4N3/8/4K3 w", "e3", true},
      // A knight whose every square is covered by Black pawns.
      {"k7/8/8/8/7p/4p3/8/K6N w", "h1", false},
      // Kings and empty squares have no sound move by this test.
      {"7k/8/8/8/8/8/8/K7 w", "a1", false},
      {"7k/8/8/8/8/8/8/K7 w", "d4", false},
  };
  ExpectRows(rows, static_cast<int>(std::size(rows)), CanWhiteFigureMoveSafely);
}

TEST(LegalMobility, WhitePawnTakesEnPassantUnlessTheRankOpens) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      {"7k/3p4/4n3/4P3/8/8/8/K7 b", true},
      // Both pawns leave the rank: the rook on h5 would see the king.
      {"7k/3p4/4n3/K3P2r/8/8/8/8 b", false},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    TChessboard* b = PlayLineByHand(root.get(), {"d7d5"});
    EXPECT_EQ(CanWhiteFigureMoveSafely(b, Sq("e5")), row.expected) << row.fen;
  }
}

TEST(LegalMobility, WhiteFigureAnswersCheck) {
  const TSquareRow rows[] = {
      // A knight takes a checking rook even when it is guarded.
      {"4k3/8/8/3p4/4r3/2N5/8/4K3 w", "c3", true},
      // A checking knight is taken whatever guards it; a checking pawn only
      // when Black cannot take back.
      {"4k3/8/8/8/8/3n4/8/1B2K3 w", "b1", true},
      {"4k3/8/8/8/1B6/8/3p4/4K3 w", "b4", true},
      {"4k3/8/8/8/1B6/4p3/3p4/4K3 w", "b4", false},
      // A bishop interposes on e2, where the king guards it.
      {"7k/8/8/1B2r3/8/8/8/4K3 w", "b5", true},
      // The queen does not interpose against a rook, only against a queen.
      {"7k/Q7/8/4r3/8/8/8/4K3 w", "a7", false},
      {"7k/8/Q7/4q3/8/8/8/4K3 w", "a6", true},
      // A pawn takes the checking man diagonally in front of it.
      {"7k/8/8/8/8/3n4/2P5/4K3 w", "c2", true},
      {"7k/8/8/8/8/3n4/3P4/4K3 w", "d2", false},
      {"7k/8/8/8/8/3p4/2P1K3/8 w", "c2", true},
      // A pawn interposes by its double step where White can take back.
      {"7k/8/8/8/r6K/5N2/3P4/8 w", "d2", true},
      {"7k/8/8/8/r6K/8/3P4/8 w", "d2", false},
  };
  ExpectRows(rows, static_cast<int>(std::size(rows)), CanWhiteFigureAnswerCheck);
}

TEST(LegalMobility, InterpositionMembersDifferInTheirAttackers) {
  const struct {
    const char* fen;
    const char* from;
    const char* to;
    bool rook, minor, pawn;  // unsafe by each member
  } rows[] = {
      // A Black pawn covers d2, a White knight covers it too.
      {"7k/8/8/8/8/4p3/7R/K4N2 w", "h2", "d2", true, true, false},
      // A Black knight covers d2: only the rook member gives it up at once.
      {"7k/8/8/8/2n5/8/7R/K4N2 w", "h2", "d2", true, false, false},
      // Nothing covers d2.
      {"7k/8/8/8/8/8/7R/K7 w", "h2", "d2", false, false, false},
      // The Black king next to an unguarded square takes; next to a guarded one it cannot.
      {"8/8/8/8/2k5/8/7R/K7 w", "h2", "d3", true, true, true},
      {"8/8/8/8/2k5/8/7R/K2R4 w", "h2", "d3", false, false, false},
      // Leaving f6 uncovers the bishop's check: safe away from the king.
      {"7k/8/1q3R2/4B3/8/8/8/K7 w", "f6", "f2", false, false, false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const int ff = row.from[0] - 'a', fr = row.from[1] - '1', tf = row.to[0] - 'a', tr = row.to[1] - '1';
    EXPECT_EQ(IsRookInterpositionUnsafe(b.get(), ff, fr, tf, tr), row.rook) << row.fen;
    EXPECT_EQ(IsMinorInterpositionUnsafe(b.get(), ff, fr, tf, tr), row.minor) << row.fen;
    EXPECT_EQ(IsPawnInterpositionUnsafe(b.get(), ff, fr, tf, tr), row.pawn) << row.fen;
  }
}

TEST(LegalMobility, WhiteFigureMovesOffLine) {
  const struct {
    const char* fen;
    const char* square;
    int fileStep, rankStep;
    bool expected;
  } rows[] = {
      // A rook on a rank line looks only up and down.
      {"7k/8/8/3P4/3R4/3P4/8/7K w", "d4", 1, 0, false},
      {"7k/8/8/8/3R4/3P4/8/7K w", "d4", 1, 0, true},
      {"7k/8/8/3P4/3R4/3P4/8/7K w", "d4", 0, 1, true},
      // A bishop looks only at the first square of each direction.
      {"7k/8/8/2P1P3/3B4/2P1P3/8/7K w", "d4", 1, 1, false},
      {"7k/8/8/4P3/3B4/2P1P3/8/7K w", "d4", 1, 1, true},
      {"7k/8/8/2P5/3B4/2P1P3/8/7K w", "d4", 1, -1, true},
      // A pinned rook may slide only along its pin line.
      {"4r2k/8/8/8/4R3/8/8/4K3 w", "e4", 0, 1, false},
      {"4r2k/8/8/8/4R3/8/8/4K3 w", "e4", 1, 0, true},
      // The king needs a safe neighbour off the line.
      {"7k/8/8/8/8/8/r7/4K3 w", "e1", 1, 0, false},
      {"7k/8/8/8/8/8/r7/4K3 w", "e1", 0, 1, true},
      // A pawn: no push on a file line; a capture off a diagonal line.
      {"7k/8/8/8/8/3p4/4P3/K7 w", "e2", 0, 1, true},
      {"7k/8/8/8/8/3p4/4P3/K7 w", "e2", 1, -1, true},
      {"7k/8/8/8/8/3pp3/4P3/K7 w", "e2", -1, 1, false},
      // A knight that has a jump.
      {"7k/8/8/8/8/8/8/K5N1 w", "g1", 1, 0, true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const int s = Sq(row.square);
    EXPECT_EQ(CanWhiteFigureMoveOffLine(b.get(), FileOf(s), RankOf(s), row.fileStep, row.rankStep), row.expected)
        << row.fen << " " << row.square << " " << row.fileStep << "," << row.rankStep;
  }
}

TEST(LegalMobility, BlackPawnMovesLegally) {
  const TSquareRow rows[] = {
      {"7k/8/8/4p3/4P3/8/8/K7 b", "e5", false},
      {"7k/8/8/4p3/3PP3/8/8/K7 b", "e5", true},
      // Pinned on a diagonal: only the capture of the pinner is allowed.
      {"7k/6p1/8/4B3/8/8/8/K7 b", "g7", false},
      {"7k/6p1/5B2/8/8/8/8/K7 b", "g7", true},
      // Pinned on its file: it still pushes.
      {"4k3/4p3/8/8/8/8/8/K3R3 b", "e7", true},
  };
  ExpectRows(rows, static_cast<int>(std::size(rows)), CanBlackPawnMoveLegally);
}

TEST(LegalMobility, BlackPawnTakesEnPassant) {
  // d3 is blocked and nothing stands on c3 or e3: only en passant is left.
  TRootBoard doubleStep("4k3/8/8/8/3p4/3P4/4P3/K7 w");
  ASSERT_TRUE(doubleStep.IsSetUp());
  EXPECT_TRUE(CanBlackPawnMoveLegally(PlayLineByHand(doubleStep.get(), {"e2e4"}), Sq("d4")));
  // After a single step onto e4 there is no en passant.
  TRootBoard singleStep("4k3/8/8/8/3p4/3PP3/8/K7 w");
  ASSERT_TRUE(singleStep.IsSetUp());
  EXPECT_FALSE(CanBlackPawnMoveLegally(PlayLineByHand(singleStep.get(), {"e3e4"}), Sq("d4")));
  // En passant that would open the rank to the Black king is refused.
  TRootBoard pinned("8/8/8/8/R2p3k/3P4/4P3/K7 w");
  ASSERT_TRUE(pinned.IsSetUp());
  EXPECT_FALSE(CanBlackPawnMoveLegally(PlayLineByHand(pinned.get(), {"e2e4"}), Sq("d4")));
}

}  // namespace
