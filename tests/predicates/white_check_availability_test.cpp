// The geometric White checking-move test against the rules of chess.

#include "predicates/white_check_availability.h"

#include <gtest/gtest.h>

#include <cstring>

#include "brute_force_checks.h"
#include "brute_force_moves.h"
#include "move_test_helpers.h"
#include "predicates/check_answer_predicates.h"
#include "predicates/scorer_predicate_services.h"
#include "random_positions.h"

namespace {

using movetest::PlayLineByHand;
using movetest::TRootBoard;

bool HasCheckByTheRules(const TChessboard& board) { return !brute::CheckingMoves(board, true).empty(); }

TEST(WhiteCheckingMoveTest, AgreesWithTheRules) {
  TRandomPositions random(1631);
  int checks = 0;
  for (int i = 0; i < 6000; ++i) {
    TRootBoard root;
    random.Next(*root.get(), true);
    const TChessboard before = *root.get();
    const bool expected = HasCheckByTheRules(*root.get());
    checks += expected;
    EXPECT_EQ(HasLegalWhiteCheckingMove(root.get()), expected) << brute::BoardText(*root.get());
    EXPECT_EQ(0, std::memcmp(&before, root.get(), sizeof before));
  }
  EXPECT_GT(checks, 300);
}

// In check White meets it exactly when it has a legal move.
TEST(WhiteCheckingMoveTest, MeetingACheckAgreesWithTheRules) {
  TRandomPositions random(1632);
  int checks = 0, mates = 0;
  for (int i = 0; i < 20000 && checks < 800; ++i) {
    TRootBoard root;
    random.Next(*root.get(), true);
    if (root->m_cWhiteKingChecker == CHECKER_NONE) continue;
    ++checks;
    const bool expected = !brute::LegalMoveTexts(*root.get(), true).empty();
    mates += !expected;
    EXPECT_EQ(CanWhiteMeetCheck(root.get()), expected) << brute::BoardText(*root.get());
  }
  EXPECT_GT(checks, 300);
  EXPECT_GT(mates, 5);
}

TEST(WhiteCheckingMoveTest, Positions) {
  const struct {
    const char* fen;
    const char* move;  // played by hand first, "" none
    bool expected;
  } rows[] = {
      // A rook takes the one Black man between it and the king; with a White
      // man between, that man's move off the file uncovers the check.
      {"4k3/8/4n3/8/8/8/8/K3R3 w", "", true},
      {"4k3/8/4N3/8/8/8/8/K3R3 w", "", true},
      // A bishop on the other colour never checks by itself.
      {"4k3/8/8/8/8/8/8/K1B5 w", "", false},
      // A pinned knight does not check; a rook pinned on its line moving along
      // it onto a checking square does.
      {"8/8/8/4k3/3q4/8/1N6/K7 w", "", false},
      {"5k2/8/8/8/8/8/8/K2R2r1 w", "", true},
      // c7-c8=Q checks the king on a8 along the eighth rank.
      {"k7/2P5/8/8/8/8/8/7K w", "", true},
      // Castling: the rook on f1 checks the king on b1 across the vacated e1;
      // with f2 and h2 blocked the rook on h1 has no check at all.
      {"8/8/8/8/8/8/8/1k2K2R w", "", true},
      {"8/8/8/5k2/8/8/5P1P/4K2R w", "", false},
      // After the Black pawn's double step beside the king on the seventh
      // rank, d5xe6 e.p. checks.
      {"8/3kp3/8/3P4/8/8/8/K7 b", "e7e5", true},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    TChessboard* b = *row.move ? PlayLineByHand(root.get(), {row.move}) : root.get();
    EXPECT_EQ(HasLegalWhiteCheckingMove(b), row.expected) << row.fen;
    EXPECT_EQ(HasCheckByTheRules(*b), row.expected) << "reference " << row.fen;
  }
}

}  // namespace
