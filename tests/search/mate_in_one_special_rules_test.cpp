// The mate finders under the special rules: the reporting and silent mate
// in one and the mate in two agree with the minimax reference, and the
// reported move is a mate.

#include <gtest/gtest.h>

#include "board/search_context.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "reference_check.h"
#include "search/find_mate.h"
#include "search/mate_in_one_special_rules.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

using materef::Capped;
bool ReferenceMateInOne(TChessboard* b) { return materef::WhiteMatesWithin(b, Capped(b, 1)); }
using materef::ReferenceMateInTwo;

// Returned by reference, so a test can plant a value before the call and read the result after it.
TMove& Reported(TChessboard* b) { return b->m_pSearchContext->m_State->m_Line.m_MatingMove; }

// The reporting form: the same verdict, and on a mate the reported move,
// replayed by the reference, mates; on no mate the field is untouched.
bool ReportingAndChecked(TChessboard* b) {
  // A move from a square to itself is never legal, so a finder that writes a real move changes
  // this word and the comparison shows it.
  const TMove sentinel = MakeMove(7, 7, 0, 0xAB);
  Reported(b) = sentinel;
  const bool mate = FindMateInOneMoveSpecialRules<true>(b);
  const TMove move = Reported(b);
  Reported(b) = TMove{};
  if (!mate) {
    EXPECT_EQ(move.AsWord(), sentinel.AsWord()) << "m_MatingMove changed without a mate";
    return false;
  }
  TMove legal[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, legal);
  bool found = false;
  // The move must equal a legal one before it is played, so an illegal report fails here and never
  // reaches the child slot. With no legal move at all, found stays false.
  for (int i = 0; i < n && !found; ++i)
    found = MovesEqual(legal[i], move) && materef::IsCheckmate(materef::PlayOnChild(b, legal[i]));
  EXPECT_TRUE(found) << "reported move " << int(move.m_ucFrom) << "-" << int(move.m_ucTo) << " does not mate";
  // The verdict is returned even when the reported move failed above, so a wrong move and a wrong
  // verdict show as separate failures.
  return mate;
}

TEST(FindMateInOneMoveSpecialRules, AgreesWithTheReferenceOnRandomPositions) {
  const int silent =
      refcheck::Run({FindMateInOneMoveSpecialRules<false>, ReferenceMateInOne, {1, 3, 5}, 4000, 4711, {}});
  // Agreement alone would also hold if neither side found a mate, so the mates need a floor. At a
  // scale of 1 it is 4000 / 3 = 1333, and the count must exceed it.
  EXPECT_GT(silent, 4000 / refcheck::kScale / 3);
  const int reporting = refcheck::Run({ReportingAndChecked, ReferenceMateInOne, {1, 3, 1}, 4000, 815, {}});
  EXPECT_GT(reporting, 4000 / refcheck::kScale / 3);
}

TEST(FindMateInOneMoveSpecialRules, ReportsTheMoveWithItsPromotionKind) {
  struct TRow {
    const char* fen;
    const char* from;
    const char* to;
    int kind;
    const char* why;
  };
  const TRow rows[] = {
      {"k7/2P5/1K6/8/8/8/8/8 w", "c7", "c8", KIND_QUEEN, "c8=Q mates before c8=R"},
      {"4rkr1/4p1p1/8/8/8/8/8/4K2R w K", "e1", "g1", 0, "0-0 mates; the king comes before the rook"},
      {"7k/5K1P/8/8/8/8/8/8 w", "h7", "h8", 0, "no mate: the pawn is blocked"},
  };
  for (const TRow& row : rows) {
    TRootBoard board(row.fen, 1);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    // The rows hold no verdict; it comes from the reference. In the third row that is no mate, so
    // its squares and kind are never compared.
    const bool expected = materef::WhiteMatesWithin(board.get(), 1);
    Reported(board.get()) = TMove{};
    ASSERT_EQ(FindMateInOneMoveSpecialRules<true>(board.get()), expected) << row.why;
    if (!expected) continue;
    const TMove move = Reported(board.get());
    EXPECT_EQ(move.m_ucFrom, Sq(row.from)) << row.why;
    EXPECT_EQ(move.m_ucTo, Sq(row.to)) << row.why;
    // c8=Q and c8=R share both squares, so it takes this comparison to tell them apart; 0 stands
    // for no promotion.
    EXPECT_EQ(move.PromotionKind(), row.kind) << row.why;
  }
}

TEST(FindMateInTwoMovesSpecialRules, AgreesWithTheReferenceOnRandomPositions) {
  const int mates = refcheck::Run({FindMateInTwoMovesSpecialRules, ReferenceMateInTwo, {3, 1, 5}, 1500, 2024, {}});
  EXPECT_GT(mates, 1500 / refcheck::kScale / 3);
}

TEST(FindMateInTwoMovesSpecialRules, StalemateIsNoMateAndMateInOneCounts) {
  struct TRow {
    const char* fen;
    bool mate;
  };
  const TRow rows[] = {
      {"k7/8/2K5/8/8/8/8/7R w", true},   // Kb6 and Rh8
      {"k7/8/8/3K4/8/8/8/8 w", false},   // bare kings
      {"k7/8/1K6/8/8/8/8/7R w", true},   // Rh8 at once
      {"k7/2K5/8/8/8/8/8/1Q6 w", true},  // Qb6 stalemates, but Qb7 mates
  };
  for (const TRow& row : rows) {
    TRootBoard board(row.fen, 3);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    // The row is checked against the reference first, so a wrong row is told apart from a wrong
    // finder.
    EXPECT_EQ(materef::WhiteMatesWithin(board.get(), 3), row.mate) << "reference: " << row.fen;
    EXPECT_EQ(FindMateInTwoMovesSpecialRules(board.get()), row.mate) << row.fen;
  }
}

// The register-free node answers one ply with the reporting finder.
TEST(FindMateWithoutRegisterProbes, OnePlyLeavesTheMatingMove) {
  TRootBoard board("k7/8/1K6/8/8/8/8/7R w", 1);
  ASSERT_TRUE(board.IsSetUp());
  board->m_ucSearchMode = 2;
  Reported(board.get()) = TMove{};
  ASSERT_EQ(FindMateWithoutRegisterProbes(board.get(), true), TNodeResult::Mate);
  EXPECT_EQ(Reported(board.get()).m_ucFrom, Sq("h1"));
  EXPECT_EQ(Reported(board.get()).m_ucTo, Sq("h8"));
  // With the king on d5 the check Rh8 leaves a7 and b7 free, so one ply is not enough.
  TRootBoard none("k7/8/8/3K4/8/8/8/7R w", 1);
  none->m_ucSearchMode = 2;
  EXPECT_EQ(FindMateWithoutRegisterProbes(none.get(), true), TNodeResult::NoMate);
}

}  // namespace
