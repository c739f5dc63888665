// The no-move probe reads its data through a register of the asking
// board's own type, vouched for by the data file's check record; a load
// that failed is tried again in the next solve, not before.

#include "heuristics/filter/no_move_precalc_probe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "board/global_register.h"
#include "board/position_type.h"
#include "heuristics/filter/no_move_register.h"
#include "move_test_helpers.h"
#include "precalc/precalc_copies.h"
#include "scoped_global_register.h"
#include "temp_folder.h"

namespace {

using movetest::TRootBoard;

class NoMovePrecalcProbe : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(m_Folder.Path() / "CustomPrecalc");
    SetNoMovePrecalcFolder(m_Folder.Path().string());
  }
  void TearDown() override { SetNoMovePrecalcFolder(""); }

  // A data file of the class holding `stored` for every position, with its
  // check record; under the letters `recordAs` when given (a foreign file).
  void WriteData(const char* letters, std::uint8_t stored, const char* recordAs = nullptr) {
    TGlobalRegister reg(PosTypeFromLetters(recordAs != nullptr ? recordAs : letters));
    reg.m_aData.assign(reg.GetEntryCount() * reg.m_nValueBytes, stored);
    std::string error;
    ASSERT_TRUE(WriteLz4DataFile(reg, (m_Folder.Path() / NO_MOVE_PRECALC_FILE).string(), error)) << error;
  }

  TTempFolder m_Folder;
};

// Black to move against king, queen and rook: the rook is lifted, so the
// replies are asked of the queen class.
constexpr const char* kQueenAndRook = "8/8/8/3k4/8/8/8/RQ2K3 b";

TEST_F(NoMovePrecalcProbe, LongestStoredMateOverTheReplies) {
  const ScopedRegister queenClass(PosTypeFromLetters("Q"));
  WriteData("Q", 3);  // 5 plies for every position
  TRootBoard b(kQueenAndRook, 4);
  ASSERT_TRUE(b.IsSetUp());
  unsigned char before[sizeof(TChessboard)];
  std::memcpy(before, b.get(), sizeof before);
  EXPECT_EQ(ProbeNoMovePrecalc(b.get()), 5);
  EXPECT_EQ(std::memcmp(before, b.get(), sizeof before), 0);
  // Five plies exceed two plies left plus 2: the data cannot vouch.
  TRootBoard shallow(kQueenAndRook, 2);
  EXPECT_EQ(ProbeNoMovePrecalc(shallow.get()), 0);
}

TEST_F(NoMovePrecalcProbe, AForeignFileAnswersNothing) {
  // Data of the rook class under the queen class's name: the same entry
  // count, refused by its check record.
  const ScopedRegister queenClass(PosTypeFromLetters("Q"));
  WriteData("Q", 3, "R");
  TRootBoard b(kQueenAndRook, 4);
  EXPECT_EQ(ProbeNoMovePrecalc(b.get()), 0);
  EXPECT_EQ(GetNoMoveRegister(b.get()), nullptr);
}

TEST_F(NoMovePrecalcProbe, ARegisterAnswersOnlyBoardsOfItsOwnType) {
  WriteData("Q", 3);
  TRootBoard queen("8/8/8/3k4/8/8/8/1Q2K3 b", 4);
  TRootBoard rook("8/8/8/3k4/8/8/8/1R2K3 b", 4);
  const TGlobalRegister* forQueen = GetNoMoveRegister(queen.get());
  ASSERT_NE(forQueen, nullptr);
  EXPECT_EQ(GetNoMoveRegister(rook.get()), nullptr);
  // Asked about a board of another class, the queen class's register reads
  // nothing of its data.
  EXPECT_EQ(forQueen->IsMateByIndex(rook.get()), GLOBAL_REGISTER_NO_ENTRY);
  EXPECT_EQ(forQueen->IsMateByIndex(queen.get()), 5);
}

TEST_F(NoMovePrecalcProbe, AFailedLoadIsTriedAgainInTheNextSolve) {
  const ScopedRegister queenClass(PosTypeFromLetters("Q"));
  TRootBoard b(kQueenAndRook, 4);
  EXPECT_EQ(ProbeNoMovePrecalc(b.get()), 0);  // no file yet
  WriteData("Q", 3);
  EXPECT_EQ(ProbeNoMovePrecalc(b.get()), 0);  // the same solve does not look again
  ForgetNoMoveLoadFailures();                 // a new solve
  EXPECT_EQ(ProbeNoMovePrecalc(b.get()), 5);
}

TEST(NoMovePrecalc, PassedPawnBelowASquare) {
  TRootBoard b("k7/8/8/3p4/8/4P3/8/K7 w", 5);
  EXPECT_FALSE(HasWhitePassedPawnBelowSquare(b.get(), movetest::Sq("e6")));
  TRootBoard free("k7/8/8/8/8/4P3/8/K7 w", 5);
  EXPECT_TRUE(HasWhitePassedPawnBelowSquare(free.get(), movetest::Sq("e6")));
}

}  // namespace
