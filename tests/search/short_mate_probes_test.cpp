// The short-mate probes over the temporary register: their searches agree
// with the minimax reference, and the register answers and stores them as
// the store rule allows.

#include <gtest/gtest.h>

#include <cstring>

#include "board/solve_control.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "reference_check.h"
#include "register/register_caller_protocol.h"
#include "register/temporary_register_hash.h"
#include "search/mate_in_three_by_check.h"
#include "search/search_layer_hooks.h"
#include "search/short_mate_probes.h"

namespace {

using movetest::TRootBoard;

using materef::Capped;
bool ReferenceByCheck(TChessboard* b) { return materef::WhiteMatesByCheckWithin(b, Capped(b, 3)); }

TEST(IsWhiteMateInTwoByCheck, AgreesWithTheReferenceOnRandomPositions) {
  const int mates = refcheck::Run({IsWhiteMateInTwoByCheck, ReferenceByCheck, {3, 1, 5}, 3000, 1234, {}});
  EXPECT_GT(mates, 3000 / refcheck::kScale / 4);
}

// Forcing first moves only: never a mate the reference denies.
TEST(IsWhiteMateInThreeByForcingMoves, NeverClaimsAMateTheReferenceDenies) {
  matepos::TMatePositionSource source(77, matepos::kLightMaterial);
  TRootBoard root;
  int found = 0;
  for (int i = 0; i < 600 / refcheck::kScale; ++i) {
    TChessboard* b = source.Next(root, i % 2 == 0 ? 5 : 3);
    const TChessboard before = *b;
    if (IsWhiteMateInThreeByForcingMoves(b)) {
      ++found;
      ASSERT_TRUE(materef::WhiteMatesWithin(b, Capped(b, 5))) << matepos::Describe(b);
    }
    ASSERT_EQ(std::memcmp(&before, b, sizeof before), 0) << matepos::Describe(b);
  }
  EXPECT_GT(found, 0);
}

// A mate found is a mate within the plies left; without a register and
// with a limit below 6 nothing is searched.
TEST(ProbeRegisterOrShortMate, AMateFoundIsAMateAndASmallLimitSearchesNothing) {
  matepos::TMatePositionSource source(4242, matepos::kLightMaterial);
  TRootBoard root;
  int found = 0;
  for (int i = 0; i < 600 / refcheck::kScale; ++i) {
    TChessboard* b = source.Next(root, 1 + 2 * (i % 4));
    const TChessboard before = *b;
    const std::uint8_t answer = ProbeRegisterOrShortMate(b, 6);
    ASSERT_TRUE(answer == 1 || answer == 254) << int(answer);
    if (answer == 1) {
      ++found;
      ASSERT_TRUE(materef::WhiteMatesWithin(b, b->m_usPliesLeft)) << matepos::Describe(b);
    } else if (b->m_usPliesLeft <= 3) {
      ASSERT_FALSE(materef::WhiteMatesWithin(b, b->m_usPliesLeft)) << matepos::Describe(b);
    } else {
      ASSERT_FALSE(materef::WhiteMatesWithin(b, 3)) << matepos::Describe(b);
    }
    ASSERT_EQ(ProbeRegisterOrShortMate(b, 5), 254);
    ASSERT_EQ(std::memcmp(&before, b, sizeof before), 0) << matepos::Describe(b);
  }
  EXPECT_GT(found, 0);
}

// Kb6 then Rh8: a mate in two whose first move does not check; Rh8 at
// once with the king on b6.
constexpr const char* kQuietMateInTwo = "k7/8/2K5/8/8/8/8/7R w";
constexpr const char* kMateInOne = "k7/8/1K6/8/8/8/8/7R w";
// Bare kings: no mate (two placements, for two verdicts of one register).
constexpr const char* kNoMate = "k7/8/8/3K4/8/8/8/8 w";
constexpr const char* kOtherNoMate = "k7/8/8/8/3K4/8/8/8 w";

class ShortMateProbesRegister : public ::testing::Test {
 protected:
  void SetUp() override { GetTemporaryRegister(&m_Problem).SetSlotCount(1024); }
  void TearDown() override {
    m_Root->m_pProblem = nullptr;
    AttachSolveControl(m_Root.get(), nullptr);
  }

  TChessboard* Board(const char* fen, int plies) {
    EXPECT_TRUE(m_Root.Set(fen, plies)) << fen;
    m_Root->m_pProblem = &m_Problem;
    AttachSolveControl(m_Root.get(), &m_Problem);
    UseSearchLayerHooks(m_Root.get());
    return m_Root.get();
  }
  // A result planted for the board (true or false as chess has it or not):
  // an answer that matches the plant can only come from the register.
  void Plant(TChessboard* b, std::uint16_t plies, bool mate) {
    StoreInTemporaryRegister(*m_Problem.m_TemporaryRegister, b, plies, mate);
  }
  std::uint8_t Stored(TChessboard* b, std::uint16_t plies) {
    return m_Problem.m_TemporaryRegister->Probe(plies, b->m_ucSquares, TemporaryRegisterHash(b->m_ucSquares));
  }

  TChessProblem m_Problem;
  TRootBoard m_Root;
};

TEST_F(ShortMateProbesRegister, StoredLengthsAnswerEachProbeAsFarAsTheyReach) {
  TChessboard* b = Board(kNoMate, 11);
  Plant(b, 3, true);
  EXPECT_TRUE(IsWhiteMateInTwoByCheck(b)) << "a mate stored under 3 plies answers";
  EXPECT_EQ(ProbeRegisterOrShortMate(b, 0), 1);

  b = Board(kOtherNoMate, 11);
  Plant(b, 5, true);
  EXPECT_FALSE(IsWhiteMateInTwoByCheck(b)) << "a mate in 5 plies is no mate in two: searched";
  EXPECT_TRUE(IsWhiteMateInThreeByForcingMoves(b)) << "but answers the mate-in-three probe";

  b = Board(kMateInOne, 11);
  Plant(b, 11, false);
  EXPECT_FALSE(IsWhiteMateInTwoByCheck(b)) << "a no-mate stored under 11 plies answers";
  EXPECT_EQ(ProbeRegisterOrShortMate(b, 0), 0);
}

TEST_F(ShortMateProbesRegister, ShallowRootsAndShortBoardsAreNeitherProbedNorStored) {
  TChessboard* b = Board(kNoMate, 9);
  Plant(b, 3, true);
  EXPECT_FALSE(IsWhiteMateInTwoByCheck(b)) << "root of 9 plies: not probed";
  b = Board(kMateInOne, 9);
  EXPECT_TRUE(IsWhiteMateInTwoByCheck(b));
  EXPECT_EQ(Stored(b, 3), REGISTER_UNKNOWN) << "root of 9 plies: not stored";
}

TEST_F(ShortMateProbesRegister, OnlyAMateByCheckIsStored) {
  TChessboard* b = Board(kMateInOne, 11);
  EXPECT_TRUE(IsWhiteMateInTwoByCheck(b));
  EXPECT_EQ(Stored(b, 3), REGISTER_MATE);
  b = Board(kQuietMateInTwo, 11);
  EXPECT_FALSE(IsWhiteMateInTwoByCheck(b)) << "the mating line starts quietly";
  EXPECT_EQ(Stored(b, 3), REGISTER_UNKNOWN) << "a failed check-only search proves nothing";
  b = Board(kNoMate, 11);
  EXPECT_FALSE(IsWhiteMateInThreeByForcingMoves(b));
  EXPECT_EQ(Stored(b, 5), REGISTER_UNKNOWN);
}

TEST_F(ShortMateProbesRegister, ALongBoardIsSearchedOnACopyOfThreePlies) {
  TChessboard* b = Board(kQuietMateInTwo, 11);
  const TChessboard before = *b;
  EXPECT_EQ(ProbeRegisterOrShortMate(b, 6), 1);
  EXPECT_EQ(std::memcmp(&before, b, sizeof before), 0);
  EXPECT_EQ(Stored(b, 3), REGISTER_MATE) << "the copy's verdict is the board's";
  b = Board(kNoMate, 11);
  EXPECT_EQ(ProbeRegisterOrShortMate(b, 6), 254) << "no mate in two is not no mate";
  EXPECT_EQ(Stored(b, 3), REGISTER_NO_MATE) << "but the copy stored its no-mate in two";
}

}  // namespace
