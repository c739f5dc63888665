// Generation of the global register's mate data, checked against the facts
// of chess: the longest mates of king and queen (10 moves) and king and
// rook (16) against the king, the whole king-and-queen table solved apart
// from the rules, and the brute-force mate search on sampled positions.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>

#include "board/board_summary.h"
#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "generated_classes.h"
#include "kqk_distances.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "precalc/register_generation.h"
#include "temp_folder.h"

namespace {

// A board of the placement with White to move and the plies given.
bool SetBoard(movetest::TRootBoard& board, const std::uint8_t* squares, int plies) {
  std::memcpy(board->m_ucSquares, squares, 64);
  board->m_usPliesLeft = board->m_usRootPlies = static_cast<std::uint16_t>(plies);
  return RecomputeChessboardSummary(board.get(), true) && board->m_cBlackKingChecker == CHECKER_NONE;
}

TEST(RegisterGeneration, LongestMatesOfTheBasicEndings) {
  struct TRow {
    const char* letters;
    int longest;
  };
  for (const TRow row : {TRow{"Q", 10}, TRow{"R", 16}}) {
    const TGenerationResult& result = Generated(row.letters);
    ASSERT_TRUE(result.m_bSuccess) << result.m_sError;
    EXPECT_EQ(result.m_nPositions, 40960u) << row.letters;  // 10 king squares x 64 x 64
    EXPECT_EQ(result.m_nLongest, row.longest) << row.letters;
    EXPECT_GT(result.m_nMates, 0u);
    // Nothing is left undecided: no value holds "no data".
    const std::vector<std::uint8_t>& data = result.m_pRegister->m_aData;
    ASSERT_EQ(data.size(), result.m_nPositions);
    for (std::size_t i = 1; i < data.size(); ++i) ASSERT_NE(data[i], GLOBAL_REGISTER_NO_DATA) << i;
  }
}

// Every king-and-queen position agrees with the table built from the rules
// alone by a solver of its own.
TEST(RegisterGeneration, KingAndQueenAgreeWithTheTableOfTheRules) {
  const TGenerationResult& result = Generated("Q");
  ASSERT_TRUE(result.m_bSuccess) << result.m_sError;
  const TGlobalRegister& reg = *result.m_pRegister;
  const kqk::TTable& table = kqk::Table();
  int checked = 0;
  for (int wk = 0; wk < 64; ++wk)
    for (int wq = 0; wq < 64; ++wq)
      for (int bk = 0; bk < 64; ++bk) {
        if (wk == wq || wq == bk || wk == bk || kqk::Adjacent(wk, bk)) continue;
        const kqk::TPosition p{wk, wq, bk};
        if (kqk::TTable::BlackInCheck(p)) continue;
        std::uint8_t squares[64] = {};
        squares[wk] = WHITE_KING;
        squares[wq] = WHITE_QUEEN;
        squares[bk] = BLACK_KING;
        const TGlobalRegisterAnswer answer =
            ReadGlobalRegisterPlies(reg.GetMateAtIndex(reg.GetIndexOfSquares(squares)));
        ASSERT_TRUE(answer.IsKnown());
        const int expected = table.WhiteMatesIn(p);
        if (expected == kqk::kUnknown)
          ASSERT_EQ(answer.m_Verdict, TGlobalRegisterVerdict::NoMate) << kqk::Placement(p);
        else
          ASSERT_EQ(answer.Moves(), expected) << kqk::Placement(p);
        ++checked;
      }
  EXPECT_GT(checked, 100000);
}

// Short mates of sampled positions agree with the brute-force search: a
// stored mate in m is found in m moves and not in fewer, a stored no mate
// is not found within three.
TEST(RegisterGeneration, SampledShortMatesAgreeWithTheReference) {
  std::mt19937 random(11);
  for (const char* letters : {"Q", "R"}) {
    const TGenerationResult& result = Generated(letters);
    ASSERT_TRUE(result.m_bSuccess) << result.m_sError;
    const TGlobalRegister& reg = *result.m_pRegister;
    int mates = 0, others = 0;
    for (int n = 0; n < 4000 && (mates < 60 || others < 30); ++n) {
      const std::uint64_t d = std::uniform_int_distribution<std::uint64_t>(1, reg.GetEntryCount() - 1)(random);
      std::uint8_t squares[64];
      int wk = 0, bk = 0;
      if (!reg.SquaresOfIndex(d, squares, wk, bk)) continue;
      movetest::TRootBoard board;
      if (!SetBoard(board, squares, 5)) continue;
      const TGlobalRegisterAnswer answer = ReadGlobalRegisterPlies(reg.GetMateAtIndex(d));
      ASSERT_TRUE(answer.IsKnown());
      const bool shortMate = answer.m_Verdict == TGlobalRegisterVerdict::Mate && answer.Moves() <= 3;
      if (shortMate ? mates >= 60 : others >= 30) continue;
      (shortMate ? mates : others)++;
      for (int moves = 1; moves <= 3; ++moves)
        ASSERT_EQ(materef::WhiteMatesWithin(board.get(), 2 * moves - 1), answer.MatesWithin(2 * moves - 1))
            << letters << " index " << d << " in " << moves;
    }
    EXPECT_EQ(mates, 60) << letters;
    EXPECT_EQ(others, 30) << letters;
  }
}

TEST(RegisterGeneration, RefusesWhatItCannotGenerate) {
  for (const char* letters : {"", "q", "RQ", "QQQQQQ", "P", "Qp"}) {
    const TGenerationResult result = GenerateMaterialClass(letters, {});
    EXPECT_FALSE(result.m_bSuccess) << letters;
    EXPECT_FALSE(result.m_sError.empty()) << letters;
    EXPECT_EQ(result.m_pRegister, nullptr);
  }
  // A class whose captures lead to a class without data.
  const TGenerationResult missing = GenerateMaterialClass("Qr", {});
  EXPECT_FALSE(missing.m_bSuccess);
  EXPECT_NE(missing.m_sError.find("No global register found for position type Q"), std::string::npos)
      << missing.m_sError;
  EXPECT_FALSE(IsPrecalcJobRunning());
}

// The work of a class is weighed against the memory allowed before any of
// it is allocated or a successor is asked for: a byte and a mark per index,
// or two bits in the two-bit form. King, queen and rook against the king:
// 2,621,440 indexes.
TEST(RegisterGeneration, AClassWhoseWorkDoesNotFitTheMemoryAllowedIsRefusedWithTheFigures) {
  TTempFolder folder;
  struct TCase {
    bool twoBit;
    std::uint64_t allowed;
    const char* error;  // empty: the work fits, and Q's missing data end it
  };
  const TCase cases[] = {
      {false, 1u << 20, "class QR needs 5.0 MB, more than the 1.0 MB allowed"},
      {false, 5u << 20, ""},
      {true, 512u << 10, "class QR needs 0.6 MB, more than the 0.5 MB allowed"},
      {true, 2621440 / 4, ""},
  };
  for (const TCase& c : cases) {
    TGenerationOptions options;
    options.m_nMemoryAllowed = c.allowed;
    if (c.twoBit) options.m_sTwoBitDetailsPath = folder.File("QR.precalc.details");
    const TGenerationResult result = GenerateMaterialClass("QR", options);
    EXPECT_FALSE(result.m_bSuccess);
    if (*c.error != 0) {
      EXPECT_EQ(result.m_sError, c.error);
      EXPECT_TRUE(result.m_sMissingClass.empty());
    } else {
      EXPECT_EQ(result.m_sMissingClass, "Q") << result.m_sError;
    }
  }
  EXPECT_FALSE(IsPrecalcJobRunning());
}

}  // namespace
