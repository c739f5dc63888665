// The strong White continuations the safe-move count passes over, on
// positions whose answer shows on the board.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "heuristics/common/white_strong_continuation.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::TRootBoard;

// The same knight-on-e5 position appears with 5 plies and with 1, and again with a rook on a8 or a
// bishop on c7 added, so one changed factor turns the answer from true to false.
TEST(WhiteStrongContinuation, ThreatsOnTheBoard) {
  const struct {
    const char* fen;
    int plies;
    bool strong;
    const char* why;
  } rows[] = {
      {"7k/6pp/8/4n3/8/8/4R3/6K1 w", 5, true, "Rxe5 opens the e-file for Re8 mate"},
      {"r6k/6pp/8/4n3/8/8/4R3/6K1 w", 5, false, "the rook on a8 guards the back rank"},
      {"7k/2b3pp/8/4n3/8/8/4R3/6K1 w", 5, false, "the bishop on c7 takes the rook back"},
      {"7k/6pp/8/4n3/8/8/4R3/6K1 w", 1, false, "no plies for a threat"},
      {"7k/6pp/8/8/4n3/8/8/4R1K1 w", 5, true, "Rxe4 clears the e-file for Re8 mate"},
      {"4n2k/6pp/8/8/8/8/8/4R1K1 w", 5, false, "Rxe8 is a check, not a quiet capture"},
      {"7k/8/P7/8/8/8/8/K7 w", 5, true, "a7 prepares a8=Q with check along the rank"},
      {"7k/8/P7/8/8/8/8/K7 w", 2, false, "no plies for a threat, Black to move"},
      {"2r4k/8/P7/8/8/8/8/K7 w", 5, false, "the rook on c8 covers a8"},
      {"1r5k/8/P7/8/8/8/8/K7 w", 5, true, "a7 threatens axb8=Q with check"},
      {"7k/6pp/8/8/8/8/8/R5K1 w", 5, false, "Ra8 mates at once: no capture, no pawn"},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, row.plies);
    // A position that fails to set up ends the whole test here, while a wrong answer below is
    // reported and the next row still runs.
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(HasWhiteStrongContinuation(b.get()), row.strong) << row.fen << ": " << row.why;
  }
}

TEST(WhiteStrongContinuation, LeavesTheBoardAsItFoundIt) {
  TRandomPositions positions(3740);
  TRandomPositionOptions options;
  options.minMen = 2;
  options.maxMen = 20;
  for (int i = 0; i < 60; ++i) {
    TRootBoard root;
    const std::string fen = positions.Next(*root.get(), true, options);
    // Set before the snapshot, or this write itself would count as a change; 5 is also the depth
    // at which the rows above find continuations.
    root->m_usPliesLeft = 5;
    unsigned char before[sizeof(TChessboard)];
    // The raw copy takes padding bytes too, so an untouched board compares equal byte for byte.
    std::memcpy(before, root.get(), sizeof before);
    HasWhiteStrongContinuation(root.get());
    EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << fen;
  }
}

}  // namespace
