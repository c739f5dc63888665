#include "search/threats.h"

#include <gtest/gtest.h>

#include <set>

#include "mate_positions.h"
#include "mate_reference.h"

namespace {

using movetest::TRootBoard;

std::set<std::string> Texts(const std::vector<TThreatEntry>& entries) {
  std::set<std::string> texts;
  for (const TThreatEntry& entry : entries) texts.insert(entry.m_sText);
  return texts;
}

// After Black's pass Rh8 and Rg8 both mate.
TEST(MakeBlackPassMove, TwoMatesInOneUnderPlyOne) {
  for (int plies : {2, 8}) {
    TRootBoard board("k7/8/1K6/8/8/8/6R1/7R b", plies);
    ASSERT_TRUE(board.IsSetUp());
    TThreatMap threats;
    EXPECT_EQ(MakeBlackPassMove(board.get(), 7, threats), 2) << plies;
    ASSERT_EQ(threats.size(), 1u);
    EXPECT_EQ(Texts(threats[1]), (std::set<std::string>{"Rh1-h8", "Rg2-g8"}));
  }
}

TEST(MakeBlackPassMove, NoThreatWhenBlackIsInCheckOrNoPlyIsLeft) {
  TRootBoard checked("k7/8/1K6/8/8/8/8/R6R b", 8);
  ASSERT_TRUE(checked.IsSetUp());
  TThreatMap threats;
  EXPECT_EQ(MakeBlackPassMove(checked.get(), 7, threats), 0);
  TRootBoard none("k7/8/1K6/8/8/8/6R1/7R b", 8);
  none->m_usPliesLeft = 0;
  EXPECT_EQ(MakeBlackPassMove(none.get(), 7, threats), 0);
  EXPECT_TRUE(threats.empty());
}

// Two plies left: only mates in one are looked for, so a threat of mate in
// two is not found, while with more plies it is.
TEST(MakeBlackPassMove, PliesLeftBoundTheDepth) {
  // White Kc6 (a8 king), rook on h2: Kb6 then Rh8 is two moves; no mate in one.
  TRootBoard shallow("k7/8/2K5/8/8/8/7R/8 b", 2);
  ASSERT_TRUE(shallow.IsSetUp());
  TThreatMap threats;
  EXPECT_EQ(MakeBlackPassMove(shallow.get(), 7, threats), 0);
  TRootBoard deep("k7/8/2K5/8/8/8/7R/8 b", 8);
  EXPECT_GT(MakeBlackPassMove(deep.get(), 7, threats), 0);
  ASSERT_EQ(threats.count(3), 1u);
  EXPECT_EQ(threats.size(), 1u);
}

TEST(FindThreatsAfterMove, AMatingKeyHasNoThreat) {
  TRootBoard board("k7/8/1K6/8/8/8/8/7R w", 5);
  ASSERT_TRUE(board.IsSetUp());
  TThreatMap threats;
  EXPECT_EQ(FindThreatsAfterMove(board.get(), MakeMove(7, 63, 0), threats), 0);
  // A quiet key: Rh1-h2 threatens Rh8 mate.
  EXPECT_EQ(FindThreatsAfterMove(board.get(), MakeMove(7, 15, 0), threats), 1);
  EXPECT_EQ(Texts(threats[1]), (std::set<std::string>{"Rh2-h8"}));
}

// In one-colour play Black may pass: Bg1 stalemates Black in plain chess,
// so it threatens nothing there, while with the pass Black must let Rd8
// mate. Every White move here goes to a dark square.
TEST(FindShortestWhiteMates, TheOneColourPassIsAmongBlacksReplies) {
  for (const std::uint8_t mode : {0, 2}) {
    TRootBoard board("k7/2KR4/8/8/8/8/7B/8 w", 3);
    ASSERT_TRUE(board.IsSetUp());
    board->m_ucPlayFlags = static_cast<std::uint8_t>((board->m_ucPlayFlags & ~PF_SPECIAL_RULES) | mode);
    TThreatMap threats;
    FindShortestWhiteMates(board.get(), 3, threats);
    EXPECT_EQ(threats.count(1), 0u) << int(mode);
    EXPECT_EQ(Texts(threats[3]).count("Bh2-g1"), mode != 0 ? 1u : 0u) << int(mode);
  }
}

// The reference's verdict for one White move: Black, to move after it, is
// mated within plies - 1 (every legal reply answered by a mate in plies - 2).
bool ReferenceMoveMates(TChessboard* board, TMove move, int plies) {
  TChessboard* after = materef::PlayOnChild(board, move);
  TMove replies[materef::kMoveRoom];
  const int count = materef::LegalMoves(after, replies);
  if (count == 0) return plies == 1 && materef::InCheck(after);
  if (plies == 1) return false;
  for (int r = 0; r < count; ++r)
    if (!materef::WhiteMatesWithin(materef::PlayOnChild(after, replies[r]), plies - 2)) return false;
  return true;
}

// On random positions the moves found are exactly the reference's mating
// moves at the smallest ply count that has any.
TEST(FindShortestWhiteMates, AgreesWithTheReference) {
  matepos::TMatePositionSource source(4242, matepos::kLightMaterial);
  TRootBoard root;
  int withMates = 0;
  for (int i = 0; i < 150; ++i) {
    TChessboard* board = source.Next(root, 5);
    TThreatMap threats;
    const int found = FindShortestWhiteMates(board, 5, threats);
    int expectedPlies = 0;
    std::set<std::pair<int, int>> expected;
    for (int plies = 1; plies <= 5 && expectedPlies == 0; plies += 2) {
      TMove moves[materef::kMoveRoom];
      const int count = materef::LegalMoves(board, moves);
      for (int m = 0; m < count; ++m)
        if (ReferenceMoveMates(board, moves[m], plies))
          expected.insert({moves[m].m_ucFrom, moves[m].m_ucTo * 32 + moves[m].PromotionKind()});
      if (!expected.empty()) expectedPlies = plies;
    }
    ASSERT_EQ(found, static_cast<int>(expected.size())) << matepos::Describe(board);
    if (found == 0) {
      EXPECT_TRUE(threats.empty());
      continue;
    }
    ++withMates;
    ASSERT_EQ(threats.size(), 1u);
    ASSERT_EQ(threats.begin()->first, expectedPlies) << matepos::Describe(board);
    std::set<std::pair<int, int>> got;
    for (const TThreatEntry& entry : threats.begin()->second)
      got.insert({entry.m_Move.m_ucFrom, entry.m_Move.m_ucTo * 32 + entry.m_Move.PromotionKind()});
    EXPECT_EQ(got, expected) << matepos::Describe(board);
  }
  EXPECT_GT(withMates, 10);
}

}  // namespace
