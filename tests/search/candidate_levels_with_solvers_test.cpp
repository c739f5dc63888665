// The level ladder of White's candidates with the search layer's solvers:
// a quiet rook move enters the list at the first level whose threat test
// reaches the mate it threatens, and stays at every level above. Each
// fixture's threat is first confirmed by the minimax reference.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "candidates/candidate_generation.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

// The position after the move with Black to move, let pass: White mates
// within `plies` (the reference's twin with White to move).
bool ThreatAfterPass(const char* fen, const char* move, int plies, bool byCheckOnly) {
  TRootBoard root(fen, 9);
  TChessboard* after = movetest::PlayLine(root.get(), {move});
  if (after == nullptr || materef::InCheck(after)) return false;
  std::string twin = matepos::Describe(after);
  twin = twin.substr(0, twin.find(' ')) + " w";
  TRootBoard white(twin.c_str(), 7);
  if (!white.IsSetUp()) return false;
  return byCheckOnly ? materef::WhiteMatesByCheckWithin(white.get(), plies)
                     : materef::WhiteMatesWithin(white.get(), plies);
}

bool Lists(const char* fen, int level, bool verify, const char* move) {
  TRootBoard board(fen, 9);
  UseSearchLayerHooks(board.get());
  TMove list[MAX_MOVES];
  const auto l = static_cast<std::uint8_t>(level);
  const int n = verify ? GenerateWhiteCandidatesForLevel<true>(board.get(), l, list, false)
                       : GenerateWhiteCandidatesForLevel<false>(board.get(), l, list, false);
  const std::vector<std::string> texts = movetest::Texts(list, n);
  return std::find(texts.begin(), texts.end(), move) != texts.end();
}

TEST(CandidateLevels, AQuietMoveEntersAtTheLevelWhoseThreatTestReachesItsMate) {
  const struct {
    const char* fen;
    const char* move;
    int firstLevel;  // plain series
  } rows[] = {
      // Ra7 threatens Ra8 mate: every collector keeps it (level 3 on).
      {"7k/8/6K1/8/8/8/8/R7 w", "a1a7", 3},
      // Rc8 threatens mate in two, not in one and not by a first check:
      // level 4 (mate in two by checks) passes it over, level 5 (mate in
      // two) keeps it.
      {"R7/8/3K4/8/3Q4/p7/3b4/1k6 w", "a8c8", 5},
  };
  // The threats as chess has them.
  ASSERT_TRUE(ThreatAfterPass(rows[0].fen, rows[0].move, 1, false));
  ASSERT_FALSE(ThreatAfterPass(rows[1].fen, rows[1].move, 1, false));
  ASSERT_TRUE(ThreatAfterPass(rows[1].fen, rows[1].move, 3, false));
  ASSERT_FALSE(ThreatAfterPass(rows[1].fen, rows[1].move, 3, true));
  for (const auto& row : rows) {
    for (int level = 0; level <= 9; ++level) {
      EXPECT_EQ(Lists(row.fen, level, false, row.move), level >= row.firstLevel) << row.fen << " level " << level;
      if (level >= row.firstLevel) {
        EXPECT_TRUE(Lists(row.fen, level, true, row.move)) << row.fen << " verify level " << level;
      }
    }
  }
}

}  // namespace
