// Uncapturable checks and the repetition step of the line: fixed cases, then
// random positions in which every listed check must be legal, must check,
// and must leave Black no legal move that takes the checking man.

#include "predicates/uncapturable_checks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/solve_control.h"
#include "brute_force_checks.h"
#include "double_step_positions.h"
#include "move_test_helpers.h"
#include "predicates/line_repetition.h"
#include "predicates/white_checking_moves.h"
#include "problem/chess_problem.h"
#include "random_positions.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

std::set<std::string> Listed(TChessboard* board) {
  TMove moves[MAX_MOVES];
  const int n = ListWhiteUncapturableChecks(board, moves);
  const auto texts = movetest::Texts(moves, n);
  return {texts.begin(), texts.end()};
}

TEST(UncapturableChecks, KingCaptureAndGuards) {
  // Rh1-h8+: the king on g8 takes unless the bishop on b2 guards h8 (the
  // knight on g4 closes the g-file to the rook's other check).
  TRootBoard guarded("6k1/8/8/8/6n1/8/1B6/K6R w");
  ASSERT_TRUE(guarded.IsSetUp());
  EXPECT_TRUE(CanFigureGiveUncapturableCheck(guarded.get(), Sq("h1")));
  EXPECT_EQ(CountFigureUncapturableChecks(guarded.get(), Sq("h1")), 1);
  EXPECT_EQ(Listed(guarded.get()), std::set<std::string>{"h1h8"});
  TRootBoard bare("6k1/8/8/8/6n1/8/8/K6R w");
  ASSERT_TRUE(bare.IsSetUp());
  EXPECT_FALSE(CanFigureGiveUncapturableCheck(bare.get(), Sq("h1")));
  EXPECT_EQ(CountFigureUncapturableChecks(bare.get(), Sq("h1")), 0);
  EXPECT_FALSE(CanWhiteGiveUncapturableCheck(bare.get()));
  EXPECT_FALSE(HasWhiteMoveGivingCheck(bare.get()));
}

TEST(UncapturableChecks, APinnedTakerDoesNotCount) {
  // Ne4-d6+ (f6 holds a White pawn): the bishop on f8 takes, unless the rook
  // on h8 pins it to its king.
  TRootBoard free("4kb2/8/5P2/8/4N3/8/8/K7 w");
  ASSERT_TRUE(free.IsSetUp());
  EXPECT_FALSE(CanFigureGiveUncapturableCheck(free.get(), Sq("e4")));
  TRootBoard pinned("4kb1R/8/5P2/8/4N3/8/8/K7 w");
  ASSERT_TRUE(pinned.IsSetUp());
  EXPECT_TRUE(CanFigureGiveUncapturableCheck(pinned.get(), Sq("e4")));
  EXPECT_TRUE(HasSafeMoveForWhitePiece(pinned.get(), Sq("e4")));
}

TEST(UncapturableChecks, DiscoveredChecksAskOnlyWhetherTheKingTakes) {
  // The bishop in front of the rook: next to the king on d7 or f7 (double
  // check, unguarded) the king takes; anywhere else the check stands, even
  // on c4, where the knight could take.
  TRootBoard board("4k3/8/4B3/8/8/8/1n6/K3R3 w");
  ASSERT_TRUE(board.IsSetUp());
  const std::set<std::string> expected = {"e6d5", "e6c4", "e6b3", "e6a2", "e6f5", "e6g4", "e6h3", "e6c8", "e6g8"};
  EXPECT_EQ(Listed(board.get()), expected);
  EXPECT_EQ(CountFigureUncapturableChecks(board.get(), Sq("e6")), expected.size());
}

TEST(UncapturableChecks, DoubleStepTakenEnPassant) {
  // e2-e4+ against the king on d5, e4 guarded by the knight: a Black pawn on
  // f4 takes en passant.
  TRootBoard taken("8/8/8/3k4/5p2/8/4PN2/K7 w");
  ASSERT_TRUE(taken.IsSetUp());
  EXPECT_FALSE(CanFigureGiveUncapturableCheck(taken.get(), Sq("e2")));
  TRootBoard free("8/8/8/3k4/8/8/4PN2/K7 w");
  ASSERT_TRUE(free.IsSetUp());
  EXPECT_TRUE(CanFigureGiveUncapturableCheck(free.get(), Sq("e2")));
}

TEST(UncapturableChecks, PromotionsCountedSeparately) {
  TRootBoard board("6k1/4P3/8/8/8/8/8/K7 w");
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_EQ(CountFigureUncapturableChecks(board.get(), Sq("e7")), 2);
  EXPECT_EQ(Listed(board.get()), (std::set<std::string>{"e7e8q", "e7e8r"}));
}

TEST(UncapturableChecks, ListedMovesCarryTheEnPassantMark) {
  // d5xe6 en passant opens the fifth rank to the queen.
  TRootBoard root("8/4p3/8/k2P2Q1/8/8/8/7K b");
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* board = PlayLineByHand(root.get(), {"e7e5"});
  TMove moves[MAX_MOVES];
  const int n = ListWhiteUncapturableChecks(board, moves);
  bool found = false;
  for (int i = 0; i < n; ++i)
    if (movetest::MoveText(moves[i]) == "d5e6") {
      found = true;
      EXPECT_EQ(moves[i].m_ucExtra, 1);
    }
  EXPECT_TRUE(found);
}

TEST(UncapturableChecks, BlackToMoveAsksAfterAPass) {
  TRootBoard board("6k1/8/8/8/6n1/8/1B6/K6R b");
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_TRUE(CanFigureGiveUncapturableCheck(board.get(), Sq("h1")));
  EXPECT_EQ(CountFigureUncapturableChecks(board.get(), Sq("h1")), 1);
  EXPECT_TRUE(CanWhiteGiveUncapturableCheck(board.get()));
  EXPECT_EQ(Listed(board.get()), std::set<std::string>{"h1h8"});
  // In check Black cannot pass: no answer.
  TRootBoard check("6k1/8/8/8/8/8/1B6/K5R1 b");
  ASSERT_TRUE(check.IsSetUp());
  EXPECT_FALSE(CanWhiteGiveUncapturableCheck(check.get()));
  EXPECT_EQ(Listed(check.get()), std::set<std::string>{});
}

// Black in check from the rook on a8: Kh8-h7, Ra8-a1, Kh7-h8, and Ra1-a8+
// brings the first position back (the pawn on h5 closes the h-file).
TEST(Repetition, ACheckThatRepeatsThePositionIsPassedOver) {
  TRootBoard root("R6k/8/8/7p/8/2K5/8/8 b", 10);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* board = PlayLineByHand(root.get(), {"h8h7", "a8a1", "h7h8"});
  EXPECT_FALSE(CanFigureGiveUncapturableCheck(board, Sq("a1")));
  EXPECT_FALSE(CanWhiteGiveUncapturableCheck(board));
  EXPECT_EQ(CountFigureUncapturableChecks(board, Sq("a1")), 1);
  EXPECT_TRUE(HasSafeMoveForWhitePiece(board, Sq("a1")));
  EXPECT_TRUE(HasWhiteMoveGivingCheck(board));
  EXPECT_EQ(Listed(board), std::set<std::string>{"a1a8"});
  // After a different first move nothing repeats.
  TChessboard* other = PlayLineByHand(root.get(), {"h8g7", "a8a1", "g7g8"});
  EXPECT_TRUE(CanFigureGiveUncapturableCheck(other, Sq("a1")));
}

TEST(Repetition, TwoPliesAtATimeUpTheLine) {
  // Kh8-h7, Ra8-a1, Kh7-h8, Ra1-a2, a Black pass, Ra2-a8+: six plies up.
  TRootBoard root("R6k/8/8/7p/8/2K5/8/8 b", 10);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* blackToMove = PlayLineByHand(root.get(), {"h8h7", "a8a1", "h7h8", "a1a2"});
  // Asked with Black to move, the pass board is judged without the step.
  EXPECT_TRUE(CanFigureGiveUncapturableCheck(blackToMove, Sq("a2")));
  EXPECT_TRUE(CanWhiteGiveUncapturableCheck(blackToMove));
  // Asked on the pass board itself, the step finds the repetition.
  TChessboard* pass = MakeBlackPassOnChildSlot(blackToMove);
  ASSERT_NE(pass, nullptr);
  EXPECT_FALSE(CanFigureGiveUncapturableCheck(pass, Sq("a2")));
  EXPECT_EQ(CountFigureUncapturableChecks(pass, Sq("a2")), 1);
}

TEST(Repetition, BoundedByTheLineAndTheStipulation) {
  TRootBoard root("R6k/8/8/7p/8/2K5/8/8 b", 10);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* board = PlayLineByHand(root.get(), {"h8h7", "a8a1", "h7h8"});
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  child->m_ucSquares[Sq("a1")] = EMPTY;
  child->m_ucSquares[Sq("a8")] = WHITE_ROOK;
  child->m_LastMove = MakeMove(Sq("a1"), Sq("a8"));
  child->m_usPliesLeft = static_cast<std::uint16_t>(board->m_usPliesLeft - 1);
  EXPECT_TRUE(RepeatsEarlierPosition(child));
  // A stipulation shorter than the plies of the earlier board.
  TSolveControl solve;
  solve.m_nPlies = 9;
  AttachSolveControl(child, &solve);
  EXPECT_FALSE(RepeatsEarlierPosition(child));
  solve.m_nPlies = 11;
  EXPECT_TRUE(RepeatsEarlierPosition(child));
  AttachSolveControl(child, nullptr);
  // Only three moves on the line: nothing to compare with.
  EXPECT_FALSE(RepeatsEarlierPosition(board));
}

TEST(Repetition, BlackCastlingRights) {
  TRootBoard root("r3k2r/8/8/8/8/8/8/K7 b");
  ASSERT_TRUE(root.IsSetUp());
  EXPECT_EQ(BlackCastlingRightsOfLine(root.get()), 3);
  TChessboard* rookMoved = PlayLineByHand(root.get(), {"h8h7", "a1a2", "h7h8"});
  EXPECT_EQ(BlackCastlingRightsOfLine(rookMoved), 2);
  TChessboard* kingMoved = PlayLineByHand(root.get(), {"e8e7", "a1a2", "e7e8"});
  EXPECT_EQ(BlackCastlingRightsOfLine(kingMoved), 0);
}

TEST(UncapturableChecksProperty, ListedChecksCannotBeTaken) {
  TRandomPositions random(5150);
  int listed = 0;
  for (int i = 0; i < 2500; ++i) {
    TRootBoard root;
    const std::string fen = random.Next(*root.get(), true);
    TChessboard* board = movetest::WithDoubleStepWhenPossible(root, fen, true, random.Engine(), i % 4 == 0);
    TMove moves[MAX_MOVES];
    const int n = ListWhiteUncapturableChecks(board, moves);
    int perMan = 0;
    for (int s = 0; s < 64; ++s)
      if (IsWhite(board->m_ucSquares[s])) {
        const int c = CountFigureUncapturableChecks(board, s);
        perMan += c;
        EXPECT_EQ(HasSafeMoveForWhitePiece(board, s), c > 0);
      }
    EXPECT_EQ(perMan, n) << brute::BoardText(*board);
    EXPECT_EQ(HasWhiteMoveGivingCheck(board), n > 0);
    for (int j = 0; j < n; ++j) {
      ++listed;
      const brute::TRefMove m{moves[j].m_ucFrom, moves[j].m_ucTo, moves[j].PromotionKind()};
      ASSERT_TRUE(brute::IsLegalMove(*board, m, true))
          << movetest::MoveText(moves[j]) << " " << brute::BoardText(*board);
      EXPECT_TRUE(brute::GivesCheck(*board, m, true));
      TChessboard after = brute::PlayOnSquares(*board, m);
      // En passant of a double step: the reply generator needs the line.
      TChessboard line = *board;
      after.m_pParent = &line;
      after.m_LastMove = MakeMove(m.from, m.to);
      for (const brute::TRefMove& reply : brute::PseudoLegalMoves(after, false)) {
        const bool takes =
            reply.to == m.to || (board->m_ucSquares[m.from] == WHITE_PAWN && m.to - m.from == 16 &&
                                 reply.to == m.to - 8 && (after.m_ucSquares[reply.from] & KIND_MASK) == KIND_PAWN);
        EXPECT_FALSE(takes && brute::LeavesKingSafe(after, reply, false))
            << movetest::MoveText(moves[j]) << " answered by " << movetest::MoveText(MakeMove(reply.from, reply.to))
            << " " << brute::BoardText(*board);
      }
    }
  }
  EXPECT_GT(listed, 1000);
}

}  // namespace
