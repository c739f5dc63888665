// The move tests of the list of White moves that stop a Black pawn.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "move_test_helpers.h"
#include "predicates/pawn_stop_move_tests.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::ParseMove;
using movetest::Sq;
using movetest::TRootBoard;

std::vector<std::string> CheckAnswers(const char* fen, const char* pawn, const char* target) {
  TRootBoard board(fen, 7);
  EXPECT_TRUE(board.IsSetUp()) << fen;
  UseSearchLayerHooks(board.get());
  const TChessboard before = *board.get();
  TMove list[MAX_MOVES];
  const int p = Sq(pawn), t = Sq(target);
  const int n = ListCheckAnswersAgainstBlackPawn(board.get(), FileOf(p), RankOf(p), FileOf(t), RankOf(t), list);
  EXPECT_EQ(std::memcmp(&before, board.get(), sizeof before), 0) << fen;
  for (int i = 0; i < n; ++i) EXPECT_EQ(list[i].m_ucExtra, 0);
  return movetest::Texts(list, n);
}

TEST(PawnStopMoveTests, CheckAnswersThatStopThePawn) {
  using V = std::vector<std::string>;
  // The rook on e4 checks and shares a diagonal with b1: the bishop that
  // takes it guards b1 from there, the knight would not.
  EXPECT_EQ(CheckAnswers("k7/7B/8/8/4r3/8/1p3N2/4K3 w", "b2", "b1"), V{"h7e4"});
  // A double check: no capture answers it.
  EXPECT_EQ(CheckAnswers("k7/7B/8/8/4r3/3n4/1p3N2/4K3 w", "b2", "b1"), V{});
  // The king beside the pawn takes it; stepping onto b1 would let the rook
  // check again.
  EXPECT_EQ(CheckAnswers("k1r5/8/8/8/8/8/1pK5/8 w", "b2", "b1"), V{"c2b2"});
}

TEST(PawnStopMoveTests, KingStepsThatUnmaskTheTarget) {
  using V = std::vector<std::string>;
  const auto steps = [](const char* fen, const char* target) {
    TRootBoard board(fen, 7);
    EXPECT_TRUE(board.IsSetUp()) << fen;
    TMove list[MAX_MOVES];
    const int t = Sq(target);
    const int n = AppendKingMovesUnmaskingSquare(board.get(), FileOf(t), RankOf(t), list);
    return movetest::Texts(list, n);
  };
  // The rook behind the king on the d-file: every step off the file; the
  // Black rook on c8 covers the c-file.
  EXPECT_EQ(steps("2r4k/8/8/8/3K4/8/8/3R4 w", "d8"), (V{"d4e3", "d4e4", "d4e5"}));
  // A bishop behind the king does not guard along a file.
  EXPECT_EQ(steps("2r4k/8/8/8/3K4/8/8/3B4 w", "d8"), V{});
  // A man between the king and the target.
  EXPECT_EQ(steps("2r4k/8/3n4/8/3K4/8/8/3R4 w", "d8"), V{});
}

TEST(PawnStopMoveTests, QuickLegalityVerdicts) {
  struct TRow {
    const char* fen;
    const char* move;
    std::uint8_t verdict;
  };
  const TRow rows[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w", "e1g1", WHITE_MOVE_UNDECIDED},
      {"r3k2r/8/8/8/8/8/8/R3K2R w", "e1c1", WHITE_MOVE_UNDECIDED},
      {"4k3/8/8/3pP3/8/8/8/4K3 w", "e5d6", WHITE_MOVE_UNDECIDED},
      {"4k3/8/8/8/8/3p4/8/4K3 w", "e1e2", WHITE_MOVE_ILLEGAL},  // the d3 pawn guards e2
      {"4k3/8/8/8/8/3p4/8/4K3 w", "e1f1", WHITE_MOVE_LEGAL},
      {"4k3/4r3/8/8/8/8/4N3/4K3 w", "e2c3", WHITE_MOVE_ILLEGAL},  // pinned by the rook
      {"4k3/4r3/8/8/8/8/4R3/4K3 w", "e2e5", WHITE_MOVE_LEGAL},    // along the pin
      {"4k3/8/8/8/8/8/4N3/4K3 w", "e2c3", WHITE_MOVE_LEGAL},
  };
  for (const TRow& row : rows) {
    TRootBoard board(row.fen, 7);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    EXPECT_EQ(ClassifyWhiteMoveLegality(board.get(), ParseMove(row.move)), row.verdict) << row.fen << ' ' << row.move;
  }
}

TEST(PawnStopMoveTests, BlackTakesTheMovedMan) {
  struct TRow {
    const char* what;
    const char* fen;
    const char* move;
    bool takes;
  };
  const TRow rows[] = {
      {"away from the king, unguarded", "8/8/8/4k3/8/8/4N3/K7 w", "e2c3", false},
      {"beside the king, unguarded", "8/8/8/4k3/8/8/4N3/K7 w", "e2f4", true},
      {"beside the king, a rook guards", "8/8/8/4k3/8/8/4N3/K4R2 w", "e2f4", false},
      {"a bishop guards", "8/8/8/4k3/7b/8/4N3/K7 w", "e2g3", true},
      {"the move uncovers a check", "4k3/8/8/b7/4N3/8/8/K3R3 w", "e4d2", false},
      {"no slider behind", "4k3/8/8/b7/4N3/8/8/K4R2 w", "e4d2", true},
  };
  for (const TRow& row : rows) {
    TRootBoard board(row.fen, 7);
    ASSERT_TRUE(board.IsSetUp()) << row.what;
    const TChessboard before = *board.get();
    EXPECT_EQ(CanBlackTakeMovedMan(board.get(), ParseMove(row.move)), row.takes) << row.what;
    EXPECT_EQ(std::memcmp(&before, board.get(), sizeof before), 0) << row.what;
  }
}

}  // namespace
