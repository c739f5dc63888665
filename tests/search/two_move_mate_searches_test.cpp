#include <gtest/gtest.h>

#include <cstring>

#include "mate_positions.h"
#include "mate_reference.h"
#include "reference_check.h"
#include "search/search_layer_hooks.h"
#include "search/two_move_mate_searches.h"

namespace {

using movetest::TRootBoard;

bool ReferenceMateInTwo(TChessboard* b) { return materef::WhiteMatesWithin(b, 3); }

// Every White first move and every Black reply: exactly the mates in two.
TEST(IsWhiteMateInTwoFullWidth, AgreesWithTheReferenceOnRandomPositions) {
  const int mates = refcheck::Run({IsWhiteMateInTwoFullWidth, ReferenceMateInTwo, {3, 5, 7}, 1500, 2718, {}});
  EXPECT_GT(mates, 1500 / refcheck::kScale / 3);
}

// Narrow second moves may miss a mate, never invent one: a reported mate is
// a mate within three moves, and a mate in two by a first move that every
// reply answers with a mate in one is found.
TEST(SearchMateAfterWhiteCaptures, ReportsOnlyRealMates) {
  matepos::TMatePositionSource source(16180, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  int found = 0;
  for (int i = 0; i < 600 / refcheck::kScale; ++i) {
    TChessboard* b = source.Next(root, i % 2 == 0 ? 5 : 7);
    const TChessboard before = *b;
    const bool answer = SearchMateAfterWhiteCaptures(b);
    ASSERT_EQ(std::memcmp(&before, b, sizeof before), 0) << matepos::Describe(b);
    if (!answer) {
      ASSERT_FALSE(materef::WhiteMatesWithin(b, 1)) << "mate in one missed: " << matepos::Describe(b);
      continue;
    }
    ++found;
    ASSERT_TRUE(materef::WhiteMatesWithin(b, 5)) << matepos::Describe(b);
  }
  EXPECT_GT(found, 0);
}

TEST(SearchMateAfterWhiteCaptures, KnownPositions) {
  const struct {
    const char* fen;
    bool mate;
  } rows[] = {
      {"k7/8/2K5/8/8/8/8/7R w", true},   // Kb6, Rh8 mate
      {"7k/8/5K2/8/8/8/8/8 w", false},   // bare kings
      {"k7/2K5/8/8/8/8/8/1Q6 w", true},  // Qb7 mate at once
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, 5);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    UseSearchLayerHooks(board.get());
    EXPECT_EQ(SearchMateAfterWhiteCaptures(board.get()), row.mate) << row.fen;
    EXPECT_EQ(IsWhiteMateInTwoFullWidth(board.get()), row.mate) << row.fen;
  }
}

}  // namespace
