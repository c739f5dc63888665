// The store rule and the register hits of the mate-in-three and -four
// solvers: a verdict is stored only below roots of more than 9 plies, with
// no stop or request aimed at the thread, for boards whose en-passant and
// castling rights the squares show; a stored verdict answers at once.

#include <gtest/gtest.h>

#include "board/solve_control.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "register/register_caller_protocol.h"
#include "register/temporary_register_hash.h"
#include "search/mate_in_three_four.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::PlayLineByHand;
using movetest::TRootBoard;

// Kc6, Kb8, Kb6, Ka8, Rh8: a mate in three and no shorter.
constexpr const char* kMateInThree = "k7/8/8/3K4/8/8/8/7R w";
// Bare kings: no mate at all.
constexpr const char* kKingsOnlyFen = "k7/8/8/3K4/8/8/8/8 w";

class ShortMateRegister : public ::testing::Test {
 protected:
  void SetUp() override { GetTemporaryRegister(&m_Problem).SetSlotCount(1024); }

  TChessboard* Board(const char* fen, int plies) {
    EXPECT_TRUE(m_Root.Set(fen, plies)) << fen;
    m_Root->m_pProblem = &m_Problem;
    AttachSolveControl(m_Root.get(), &m_Problem);
    UseSearchLayerHooks(m_Root.get());
    return m_Root.get();
  }
  void TearDown() override {
    m_Root->m_pProblem = nullptr;
    AttachSolveControl(m_Root.get(), nullptr);
  }

  // The main table's answer for the board within the plies.
  std::uint8_t Stored(TChessboard* b, std::uint16_t plies) {
    return m_Problem.m_TemporaryRegister->Probe(plies, b->m_ucSquares, TemporaryRegisterHash(b->m_ucSquares));
  }

  TChessProblem m_Problem;
  TRootBoard m_Root;
};

// A problem with no temporary register (an idle one) is solved all the same,
// and none is made on the search's path.
TEST_F(ShortMateRegister, ProblemWithoutRegisterIsSolvedWithoutOne) {
  m_Problem.m_TemporaryRegister.reset();
  EXPECT_TRUE(IsWhiteMateInThree(Board(kMateInThree, 11)));
  EXPECT_FALSE(IsWhiteMateInFour(Board(kKingsOnlyFen, 11)));
  EXPECT_EQ(m_Problem.m_TemporaryRegister, nullptr);
}

TEST_F(ShortMateRegister, DeepRootsStoreBothVerdicts) {
  TChessboard* mate = Board(kMateInThree, 11);
  EXPECT_TRUE(IsWhiteMateInThree(mate));
  EXPECT_EQ(Stored(mate, 5), REGISTER_MATE);
  TChessboard* none = Board(kKingsOnlyFen, 11);
  EXPECT_FALSE(IsWhiteMateInThree(none));
  EXPECT_EQ(Stored(none, 5), REGISTER_NO_MATE);
  EXPECT_FALSE(IsWhiteMateInFour(none));
  EXPECT_EQ(Stored(none, 7), REGISTER_NO_MATE);
}

TEST_F(ShortMateRegister, ShallowRootsNeitherReadNorWrite) {
  TChessboard* mate = Board(kMateInThree, 9);
  EXPECT_TRUE(IsWhiteMateInThree(mate));
  EXPECT_EQ(Stored(mate, 5), REGISTER_UNKNOWN);
}

TEST_F(ShortMateRegister, NothingIsStoredWhileAStopIsPending) {
  TChessboard* mate = Board(kMateInThree, 11);
  m_Problem.ForceState(TSolveState::Stop, TARGET_ALL_THREADS);
  EXPECT_TRUE(IsWhiteMateInThree(mate)) << "the verdict is returned";
  EXPECT_EQ(Stored(mate, 5), REGISTER_UNKNOWN) << "but not stored";
  // A stop aimed at another worker does not hold the store back.
  m_Problem.ForceState(TSolveState::Stop, 3);
  EXPECT_TRUE(IsWhiteMateInThree(mate));
  EXPECT_EQ(Stored(mate, 5), REGISTER_MATE);
  m_Problem.ForceState(TSolveState::Run, m_Problem.Target());
}

TEST_F(ShortMateRegister, EnPassantAndCastlingPositionsAreNotComparable) {
  // After d7-d5 beside the e5 pawn, en passant is possible: the squares do
  // not tell it, so nothing is stored.
  TChessboard* root = Board("k7/3p4/8/4P3/8/8/8/K6R b", 12);
  TChessboard* passant = PlayLineByHand(root, {"d7d5"});
  IsWhiteMateInThree(passant);
  EXPECT_EQ(Stored(passant, 5), REGISTER_UNKNOWN);
  // The h1 rook went away and came back: the squares show a castling right
  // the line does not have.
  root = Board("k7/8/8/8/8/8/8/4K2R w", 15);
  TChessboard* back = PlayLineByHand(root, {"h1h2", "a8b8", "h2h1", "b8a8"});
  IsWhiteMateInThree(back);
  EXPECT_EQ(Stored(back, 5), REGISTER_UNKNOWN);
}

TEST_F(ShortMateRegister, AStoredVerdictAnswersAtOnce) {
  // A mate of 5 plies stored for bare kings answers the mate in three (so
  // no search ran); one of 7 does not, but answers the mate in four.
  TChessboard* none = Board(kKingsOnlyFen, 11);
  StoreInTemporaryRegister(*m_Problem.m_TemporaryRegister, none, 7, true);
  EXPECT_FALSE(IsWhiteMateInThree(none));
  EXPECT_TRUE(IsWhiteMateInFour(none));
  m_Problem.m_TemporaryRegister->Clear(1, true);
  StoreInTemporaryRegister(*m_Problem.m_TemporaryRegister, none, 5, true);
  EXPECT_TRUE(IsWhiteMateInThree(none));
  // A no-mate of 4 plies does not answer the mate in three; 5 does.
  m_Problem.m_TemporaryRegister->Clear(1, true);
  TChessboard* mate = Board(kMateInThree, 11);
  StoreInTemporaryRegister(*m_Problem.m_TemporaryRegister, mate, 4, false);
  EXPECT_TRUE(IsWhiteMateInThree(mate));
  m_Problem.m_TemporaryRegister->Clear(1, true);
  StoreInTemporaryRegister(*m_Problem.m_TemporaryRegister, mate, 5, false);
  EXPECT_FALSE(IsWhiteMateInThree(mate));
}

}  // namespace
