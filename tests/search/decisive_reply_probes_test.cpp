#include "search/decisive_reply_probes.h"

#include <gtest/gtest.h>

#include <cstring>

#include "mate_positions.h"
#include "mate_reference.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

TEST(HasBlackDefence, TheReverseOfTheSkippedMoveIsNotTried) {
  // Kh7 is Black's only move, and it escapes: the rook's check from h1
  // leaves g8 free.
  TRootBoard b("7k/8/5K2/8/8/8/8/6R1 b", 4);
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_TRUE(HasBlackDefence(b.get(), MakeMove(Sq("g8"), Sq("h8"))));
  // When the king has just come from h7, going back is not a defence.
  EXPECT_FALSE(HasBlackDefence(b.get(), MakeMove(Sq("h7"), Sq("h8"))));
}

TEST(HasBlackDefence, StalemateAndQuietMovesDefend) {
  struct {
    const char* what;
    const char* fen;
    bool defends;
  } cases[] = {
      {"stalemate is no loss", "7k/5Q2/6K1/8/8/8/8/8 b", true},
      {"a quiet move that White cannot mate in one", "k7/8/8/8/8/8/6p1/K6R b", true},
      {"mated at once: no reply at all", "R6k/6pp/8/8/8/8/8/K7 b", false},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen, 4);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    EXPECT_EQ(HasBlackDefence(b.get(), MakeMove(Sq("a2"), Sq("a3"))), c.defends) << c.what;
  }
}

TEST(HasWhiteDecisiveReply, MatesAndCaptures) {
  // Ra8 mates at once.
  TRootBoard mate("6k1/5ppp/8/8/8/8/8/R5K1 w", 3);
  ASSERT_TRUE(mate.IsSetUp());
  EXPECT_TRUE(HasWhiteDecisiveReply(mate.get(), MakeMove(Sq("g8"), Sq("g8")), nullptr, nullptr));
  // After the Black rook took on a1 White has no mate within two, and a
  // Black capture lets nothing else count.
  TRootBoard root("r5k1/5ppp/8/8/8/8/8/R5K1 b", 6);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* taken = PlayLineByHand(root.get(), {"a8a1"});
  EXPECT_FALSE(HasWhiteDecisiveReply(taken, taken->m_LastMove, nullptr, nullptr));
}

// What the probe claims is a win within the plies left, by minimax; the
// boards given are left as they were.
TEST(HasWhiteDecisiveReply, ClaimsOnlyWinsOnRandomPositions) {
  matepos::TMatePositionSource source(0xdec15e, matepos::kLightMaterial);
  TRootBoard root;
  int wins = 0;
  for (int i = 0; i < 1200; ++i) {
    TChessboard* b = source.Next(root, 5);
    const TChessboard before = *b;
    const TMove none = MakeMove(b->WhiteKingSquare(), b->WhiteKingSquare());
    TShortSquareList kings{};
    if (HasWhiteDecisiveReply(b, none, &kings, nullptr)) {
      ++wins;
      ASSERT_TRUE(materef::WhiteMatesWithin(b, 5)) << matepos::Describe(b);
    }
    for (const std::uint8_t s : kings) EXPECT_LE(KingDistance(s, b->WhiteKingSquare()), 2);
    ASSERT_EQ(std::memcmp(&before, b, sizeof before), 0) << matepos::Describe(b);
  }
  EXPECT_GT(wins, 0);
}

}  // namespace
