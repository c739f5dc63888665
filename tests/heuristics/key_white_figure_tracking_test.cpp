// Where the key White figure stands now, on small positions: the walk from
// the Black king along the pin line, the modes and the king's step off the
// rook's line.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/search_context.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/key_white_figure_tracking.h"
#include "move_test_helpers.h"
#include "random_positions.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// One row of the walk table: the board, what the settings record before the call, and the square
// the call must give back.
struct TKeyCase {
  const char* fen;
  // Goes into the settings as it stands and need not be occupied: one row records e3 while the
  // rook is on e1, and the walk still finds e1.
  const char* recorded;
  bool rook;
  const char* found;  // null: none
  const char* why;
};

// Records the square and the mode in the heuristic settings, runs the search once, then returns
// the found square and hands the second output byte back through flag.
std::uint8_t FoundSquare(TChessboard* board, const char* recorded, bool rook, std::uint8_t* flag) {
  THeuristicSettings& h = WritableHeuristicSettings(StateOf(board));
  h.m_ucKeyWhiteFigureSquare = static_cast<std::uint8_t>(Sq(recorded));
  h.m_bKeyWhiteFigureIsRook = rook;
  // The second byte starts at 7, so the 0 that callers expect must have been written by the call.
  std::uint8_t out[2] = {0, 7};
  EXPECT_EQ(FindKeyWhiteFigure(board, out), out);
  *flag = out[1];
  // Both settings are reset, so neither the recorded square nor the mode outlasts this call.
  h.m_ucKeyWhiteFigureSquare = NO_SQUARE;
  h.m_bKeyWhiteFigureIsRook = false;
  return out[0];
}

TEST(KeyWhiteFigureTracking, WalkAlongThePinLine) {
  const TKeyCase cases[] = {
      {"4k3/8/4n3/8/8/8/4R3/K7 w", "e2", true, "e2", "the rook pins the knight on the file"},
      {"4k3/4p3/4n3/8/8/8/4R3/K7 w", "e2", true, nullptr, "a Black pawn before the knight ends the walk"},
      {"4k3/4B3/4n3/8/4p3/8/4R3/K7 w", "e2", true, "e2", "men of either colour on the way are passed"},
      {"4k3/8/4n3/8/8/8/8/K3R3 w", "e3", true, "e1", "the rook slid further out along the file"},
      {"k1n4R/8/8/8/8/8/8/K7 w", "h8", true, "h8", "the pin along the rank"},
      {"k7/8/2r5/8/4B3/8/8/K7 w", "e4", false, "e4", "the bishop pins the rook on the diagonal"},
      {"k7/8/2b5/8/4B3/8/8/K7 w", "e4", false, nullptr, "a bishop on the diagonal is not pinnable"},
      {"4k3/8/4n3/8/8/8/4R3/K7 w", "e2", false, nullptr, "bishop mode with the figure on the king's file"},
      {"k7/8/2r5/8/4R3/8/8/K7 w", "e4", true, nullptr, "rook mode with the figure on a diagonal"},
      {"4k3/8/8/8/8/8/3R4/K7 w", "d2", true, nullptr, "off the king's lines on a board without parent"}};
  for (const TKeyCase& c : cases) {
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    UseSearchLayerHooks(root.get());
    std::uint8_t flag = 9;
    // A row with no expected square stands for NO_SQUARE, the value the search gives when it finds
    // nothing.
    const int expected = c.found != nullptr ? Sq(c.found) : NO_SQUARE;
    EXPECT_EQ(FoundSquare(root.get(), c.recorded, c.rook, &flag), expected) << c.why << ": " << c.fen;
    EXPECT_EQ(flag, 0) << c.why;
  }
}

// The Black king has just stepped off the rook's rank: the rook stays the
// key figure only while White's checks force mate.
TEST(KeyWhiteFigureTracking, KingSteppedOffTheRooksLine) {
  TRootBoard root("8/8/8/8/8/8/3k3R/K7 b", 10);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  // The king leaves d2, on the rook's rank, for c3, which shares no line with h2. Unlike the last
  // row of the table, this board has a parent, so the previous king square can be looked up.
  TChessboard* after = movetest::PlayLine(root.get(), {"d2c3"});
  ASSERT_NE(after, nullptr);
  std::uint8_t flag = 9;
  EXPECT_EQ(FoundSquare(after, "h2", true, &flag), NO_SQUARE) << "a lone rook forces no mate";
  EXPECT_EQ(flag, 0);
}

TEST(KeyWhiteFigureTracking, LeavesTheBoardAsItFoundIt) {
  TRandomPositions positions(4170);
  TRandomPositionOptions options;
  options.minMen = 2;
  options.maxMen = 12;
  for (int i = 0; i < 120; ++i) {
    TRootBoard root;
    const std::string fen = positions.Next(*root.get(), i % 2 == 0, options);
    // The plies follow the flag given to Next, 7 for true and 6 for false, just as the fixed
    // boards pair 9 with White to move and 10 with Black.
    root->m_usPliesLeft = static_cast<std::uint16_t>(i % 2 == 0 ? 7 : 6);
    UseSearchLayerHooks(root.get());
    // The snapshot comes after the plies and hooks are set, so that only changes left by the
    // search can show up in the byte comparison.
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, root.get(), sizeof before);
    const char squares[][3] = {"a1", "e4", "h8", "d5"};
    std::uint8_t flag = 0;
    // The result is ignored. Square and mode cycle together: a1 and e4 are tried in rook mode, h8
    // and d5 in bishop mode, whatever stands there.
    FoundSquare(root.get(), squares[i % 4], (i / 2) % 2 == 0, &flag);
    EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << fen;
  }
}

}  // namespace
