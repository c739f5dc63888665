/*
 * Tests a mate search in which White's first move must give check: the yes-or-no solver, and the
 * finder that also leaves its move in the line state. Both are compared with a minimax reference
 * on a table, the solver also on random positions. The finder's move is then replayed by the
 * reference, its choice among several winners is pinned, and a failed search must leave the field
 * as it was.
 */
#include <gtest/gtest.h>

#include "mate_positions.h"
#include "mate_reference.h"
#include "reference_check.h"
#include "search/mate_in_two_by_checks.h"

namespace {

using movetest::TRootBoard;

using materef::Capped;
// Three plies are the checking move, the reply and the mating move; a board with one ply is asked
// for a mate at once.
bool ReferenceByChecks(TChessboard* b) { return materef::WhiteMatesByCheckWithin(b, Capped(b, 3)); }

TMove FoundMove(const TChessboard* b) { return b->m_pSearchContext->m_State->m_Line.m_FoundWhiteMove; }

struct TByChecksRow {
  const char* fen;
  int plies;
  bool mate;
  const char* why;
};

const TByChecksRow kByChecksRows[] = {
    // Every winning check here can be taken by Black; the capture still
    // allows a mate in one, so the check wins.
    {"8/K7/8/8/8/Q7/ppQ5/k1q5 w", 3, true, "a capturable check that wins"},
    {"8/1Q3P2/8/3R4/8/2bK4/4R3/k7 w", 3, true, "a capturable check that wins"},
    {"8/1Q3P2/8/3R4/8/2bK4/4R3/k7 w", 1, false, "one ply: only a mate in one counts"},
    {"k7/8/1K6/8/8/8/8/7R w", 1, true, "Rh8 mates at once"},
    {"k7/8/2K5/8/8/8/8/7R w", 3, false, "Rh8+ Ka7 and no mate follows"},
    {"6k1/5ppp/8/8/8/8/8/R5K1 w", 3, true, "back-rank mate at once"},
    {"4k3/8/4K3/8/8/8/8/8 w", 3, false, "bare kings"},
};

TEST(IsWhiteMateInTwoByChecks, KnownPositions) {
  for (const TByChecksRow& row : kByChecksRows) {
    TRootBoard board(row.fen, row.plies);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    EXPECT_EQ(ReferenceByChecks(board.get()), row.mate) << "reference: " << row.fen << " (" << row.why << ")";
    EXPECT_EQ(IsWhiteMateInTwoByChecks(board.get()), row.mate) << row.fen << " (" << row.why << ")";
    EXPECT_EQ(FindMateInTwoByChecksMove(board.get()), row.mate) << row.fen;
  }
}

TEST(IsWhiteMateInTwoByChecks, AgreesWithTheReferenceOnRandomPositions) {
  const int mates = refcheck::Run({IsWhiteMateInTwoByChecks, ReferenceByChecks, {3, 1, 5}, 5000, 424242, {}});
  EXPECT_GT(mates, 5000 / refcheck::kScale / 3);
}

// The move left by the finder is a winning check by the reference: a mate,
// or a check after which every reply allows a mate in one.
TEST(FindMateInTwoByChecksMove, ReportsAWinningCheck) {
  matepos::TMatePositionSource source(777);
  TRootBoard root;
  for (int i = 0; i < 2000 / refcheck::kScale; ++i) {
    TChessboard* b = source.Next(root, 3);
    if (!FindMateInTwoByChecksMove(b)) continue;
    const TMove move = FoundMove(b);
    TMove legal[materef::kMoveRoom];
    const int n = materef::LegalMoves(b, legal);
    bool isLegal = false;
    // A move that is not legal must be stopped here, as PlayOnChild plays what it is given without
    // asking.
    for (int k = 0; k < n; ++k) isLegal |= MovesEqual(legal[k], move);
    ASSERT_TRUE(isLegal) << matepos::Describe(b) << " " << movetest::MoveText(move);
    TChessboard* after = materef::PlayOnChild(b, move);
    ASSERT_TRUE(materef::InCheck(after)) << matepos::Describe(b) << " " << movetest::MoveText(move);
    TMove replies[materef::kMoveRoom];
    // With no reply the loop below does not run: Black is in check, so the move mates at once.
    // Otherwise each reply is played on the slot under after, which leaves after itself intact for
    // the next one.
    const int r = materef::LegalMoves(after, replies);
    for (int j = 0; j < r; ++j)
      ASSERT_TRUE(materef::WhiteMatesWithin(materef::PlayOnChild(after, replies[j]), 1))
          << matepos::Describe(b) << " " << movetest::MoveText(move) << " " << movetest::MoveText(replies[j]);
  }
}

TEST(FindMateInTwoByChecksMove, ReportsTheFirstWinningMoveOfTheWalk) {
  struct TCase {
    const char* fen;
    int plies;
    const char* move;
    const char* why;
  };
  // These positions have more than one winning move, so the expected text fixes the order of the
  // walk and not just its success. In the first, Rg8 and Rh8 both mate, and g1 comes before h1.
  const TCase cases[] = {
      {"k7/8/1K6/8/8/8/8/6RR w", 1, "g1g8", "two rook mates: the man on the lower square first"},
      {"4rkr1/4p1p1/8/8/8/8/8/4K2R w", 1, "e1g1", "castling comes before the rook's own Rf1 mate"},
      {"k7/4P3/1K6/8/8/8/8/8 w", 1, "e7e8q", "queen and rook promotions both mate: the queen"},
      // With three plies a check from a lower square that wins on two moves
      // is reported before a later mate in one.
      {"8/4Q2q/R3N1pN/7k/8/K5p1/8/8 w", 3, "a6a5", "a winning check before the mate in one"},
  };
  for (const TCase& c : cases) {
    TRootBoard board(c.fen, c.plies);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    ASSERT_TRUE(FindMateInTwoByChecksMove(board.get())) << c.fen << " (" << c.why << ")";
    EXPECT_EQ(movetest::MoveText(FoundMove(board.get())), c.move) << c.fen << " (" << c.why << ")";
  }
}

TEST(FindMateInTwoByChecksMove, LeavesTheFieldAloneWhenNothingWins) {
  TRootBoard board("k7/8/2K5/8/8/8/8/7R w", 3);
  ASSERT_TRUE(board.IsSetUp());
  // The planted move shows whether the failed search wrote to the field; comparing the whole word
  // catches a change in any of its parts.
  const TMove sentinel = MakeMove(12, 28, 0, 7);
  board->m_pSearchContext->m_State->m_Line.m_FoundWhiteMove = sentinel;
  EXPECT_FALSE(FindMateInTwoByChecksMove(board.get()));
  EXPECT_EQ(FoundMove(board.get()).AsWord(), sentinel.AsWord());
}

}  // namespace
