// The surrounded-king probe of the forced-mate refusal: it finds short
// mates over the filter's moves, answers at the top only when the filter
// applied its kept-blocked list by itself, and leaves the board and the
// register's certain results as it found them.

#include "heuristics/choice/assert_surrounded_probe.h"

#include <gtest/gtest.h>

#include <cstring>

#include "attached_problem.h"
#include "board/search_context.h"
#include "heuristics/common/heuristic_parameters.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "register/aggregated_temporary_register.h"
#include "register_test_support.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

constexpr int kLongProblem = 25;

bool& AppliedByFilter(TChessboard* b) {
  return HeuristicParameters(StateOf(b)).m_Relaxation.m_bFiguresNotToUnblockAppliedByFilter;
}

class AssertSurroundedProbe : public ::testing::Test {
 protected:
  TChessboard* Set(const char* fen) {
    EXPECT_TRUE(m_Root.Set(fen, kLongProblem)) << fen;
    UseSearchLayerHooks(m_Root.get());
    m_pProblem = std::make_unique<TAttachedProblem>(m_Root.get(), 0);
    HeuristicParameters(StateOf(m_Root.get())) = THeuristicParameters{};
    return m_Root.get();
  }
  TRootBoard m_Root;
  std::unique_ptr<TAttachedProblem> m_pProblem;
};

// Known mates: Ra8 mates at once; after Kg6 the king has only g8 and Ra8
// mates; bare kings never mate.
TEST_F(AssertSurroundedProbe, InnerLevelFindsTheMatesWithinItsMoves) {
  struct TCase {
    const char* fen;
    int moves;
    std::uint8_t expected;
  };
  const TCase rows[] = {
      {"7k/8/6K1/8/8/8/8/R7 w", 1, 1},
      {"7k/8/5K2/8/8/8/8/R7 w", 2, 1},
      {"7k/8/5K2/8/8/8/8/R7 w", 1, 0},
      {"7k/8/5K2/8/8/8/8/8 w", 3, 0},
  };
  for (const auto& row : rows) {
    TChessboard* b = Set(row.fen);
    EXPECT_EQ(FindMateWithAssertSurrounded(b, row.moves, false), row.expected) << row.fen << " in " << row.moves;
  }
}

TEST_F(AssertSurroundedProbe, TopLevelAnswersOnlyForAMateInOneOrTheFiltersOwnList) {
  EXPECT_EQ(FindMateWithAssertSurrounded(Set("7k/8/6K1/8/8/8/8/R7 w"), 1, true), 1);
  // A mate in two, but no kept-blocked list was applied on the way.
  TChessboard* b = Set("7k/8/5K2/8/8/8/8/R7 w");
  EXPECT_EQ(FindMateWithAssertSurrounded(b, 2, true), 0);
  EXPECT_FALSE(AppliedByFilter(b));
}

// The probe proves nothing: the board, the filter's mark and the register's
// certain results are as before.
TEST_F(AssertSurroundedProbe, LeavesBoardMarkAndCertainResultsAlone) {
  TChessboard* b = Set("7k/8/5K2/8/8/8/8/R7 w");
  AppliedByFilter(b) = true;
  TAggregatedTemporaryChessboardRegister* reg = &GetTemporaryRegister(m_pProblem->get());
  reg->SetSlotCount(1u << 12);
  register_test::SetEntryQuota(*reg, 1u << 14);
  const std::uint32_t certain = reg->GetElementsIn() - reg->GetDoubtfulElementsIn();
  unsigned char before[sizeof(TChessboard)];
  std::memcpy(before, b, sizeof before);
  FindMateWithAssertSurrounded(b, 3, true);
  EXPECT_EQ(std::memcmp(before, b, sizeof before), 0);
  EXPECT_TRUE(AppliedByFilter(b));
  EXPECT_EQ(reg->GetElementsIn() - reg->GetDoubtfulElementsIn(), certain);
}

}  // namespace
