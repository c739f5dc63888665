#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "board/solve_control.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "reference_check.h"
#include "reference_keys.h"
#include "search/search_layer_hooks.h"
#include "search/two_move_mate_searches.h"

namespace {

using movetest::TRootBoard;

bool ReferenceMateWithinThreePlies(TChessboard* b) { return materef::WhiteMatesWithin(b, 3); }

// Every White first move and every Black reply: exactly the mates in two.
TEST(IsWhiteMateInTwoFullWidth, AgreesWithTheReferenceOnRandomPositions) {
  const int mates =
      refcheck::Run({IsWhiteMateInTwoFullWidth, ReferenceMateWithinThreePlies, {3, 5, 7}, 1500, 2718, {}});
  EXPECT_GT(mates, 1500 / refcheck::kScale / 3);
}

// The narrow second move may miss a mate in three, never a mate in two,
// and never claims one that is not there: every mate it reports is a mate
// within five plies (three with three plies left), and its first move is a
// key of the reference within them (the first move that mates in three may
// come before one that mates in two). The board is left as it was.
TEST(SearchMateAfterWhiteCaptures, NeverAFalseMateAndEveryMateInTwo) {
  matepos::TMatePositionSource source(3141, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  const int count = 360 / refcheck::kScale;
  int deeper = 0;
  for (int i = 0; i < count; ++i) {
    const int plies = (i % 4 == 0) ? 3 : 5;
    const int wanted = i % 3;  // 0: no mate within 5 plies, 1: mate in two, 2: a mate in three only
    TChessboard* b = nullptr;
    bool inTwo = false, inThree = false;
    for (int tries = 0; tries < 300; ++tries) {
      b = source.Next(root, plies);
      inTwo = materef::WhiteMatesWithin(b, 3);
      inThree = inTwo || (plies >= 5 && materef::WhiteMatesWithin(b, 5));
      if ((wanted == 0 && !inThree) || (wanted == 1 && inTwo) || (wanted == 2 && inThree && !inTwo)) break;
    }
    const TChessboard before = *b;
    const bool answer = SearchMateAfterWhiteCaptures(b);
    EXPECT_EQ(std::memcmp(&before, b, sizeof before), 0) << "board changed: " << matepos::Describe(b);
    if (inTwo) {
      EXPECT_TRUE(answer) << "missed mate in two: " << matepos::Describe(b) << ", plies " << plies;
    }
    if (answer) {
      ASSERT_TRUE(inThree) << "false mate: " << matepos::Describe(b) << ", plies " << plies;
      const std::vector<std::string> keys = materef::ReferenceKeys(b, std::min(plies, 5));
      const std::string found = movetest::MoveText(StateOf(b).m_Line.m_FoundWhiteMove);
      EXPECT_NE(std::find(keys.begin(), keys.end(), found), keys.end())
          << found << " is no key of " << matepos::Describe(b) << ", plies " << plies;
      deeper += !inTwo;
    }
  }
  // The second move is looked for: some mates in three are found.
  EXPECT_GT(deeper, 0);
}

// A problem deep enough for the register, with its control.
struct TRegisterBoard {
  TChessProblem m_Problem;
  TRootBoard m_Board;
  TRegisterBoard(const char* fen, int plies) : m_Board(fen, plies) {
    GetTemporaryRegister(&m_Problem).SetSlotCount(1024);
    m_Board->m_pProblem = &m_Problem;
    AttachSolveControl(m_Board.get(), &m_Problem);
    UseSearchLayerHooks(m_Board.get());
  }
  ~TRegisterBoard() {
    AttachSolveControl(m_Board.get(), nullptr);
    m_Board->m_pProblem = nullptr;
  }
  std::uint8_t Lookup(std::uint16_t plies) { return m_Problem.m_TemporaryRegister->Lookup(plies, m_Board.get(), 0, 0); }
};

// What the searches leave in the register: a mate at 3 plies when every
// reply is mated at once, at 5 when a second move was needed, a failure as
// no mate in 3 plies only; nothing below a root of 10 plies.
TEST(SearchMateAfterWhiteCaptures, StoresItsVerdictByTheMovesItNeeded) {
  struct TCase {
    const char* m_pFen;
    int m_iRootPlies;
    bool m_bMate;
    std::uint16_t m_usStoredPlies;  // 0: nothing stored
    std::uint8_t m_ucVerdict;
  };
  const TCase cases[] = {
      {"k7/8/2K5/8/8/8/8/7R w", 11, true, 3, REGISTER_MATE},          // Kb6 or Kc7, then Rh8
      {"k7/1n2P3/7R/8/1K1B4/8/3p4/8 w", 11, true, 5, REGISTER_MATE},  // a mate in three by checks
      {"8/8/P2P3K/1k6/3Q4/8/8/8 w", 11, false, 3, REGISTER_NO_MATE},  // a quiet mate in three
      {"k7/8/2K5/8/8/8/8/7R w", 9, true, 0, REGISTER_UNKNOWN},        // a short problem keeps nothing
  };
  for (const TCase& c : cases) {
    TRegisterBoard r(c.m_pFen, c.m_iRootPlies);
    ASSERT_TRUE(r.m_Board.IsSetUp()) << c.m_pFen;
    EXPECT_EQ(SearchMateAfterWhiteCaptures(r.m_Board.get()), c.m_bMate) << c.m_pFen;
    if (c.m_usStoredPlies == 0) {
      EXPECT_EQ(r.Lookup(3), REGISTER_UNKNOWN) << c.m_pFen;
      EXPECT_EQ(r.Lookup(5), REGISTER_UNKNOWN) << c.m_pFen;
      continue;
    }
    EXPECT_EQ(r.Lookup(c.m_usStoredPlies), c.m_ucVerdict) << c.m_pFen;
    if (c.m_usStoredPlies == 5) {
      EXPECT_NE(r.Lookup(3), REGISTER_MATE) << c.m_pFen;
    }
    if (c.m_ucVerdict == REGISTER_NO_MATE) {
      EXPECT_NE(r.Lookup(5), REGISTER_NO_MATE) << c.m_pFen;
    }
  }
}

}  // namespace
