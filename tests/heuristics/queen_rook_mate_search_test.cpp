// The queen-against-rook searches of the move scoring, their leaf rules and
// their reply scoring, on positions whose answer shows on the board.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/filter/queen_rook_leaf_rules.h"
#include "heuristics/filter/queen_rook_mate_search.h"
#include "heuristics/filter/queen_rook_reply_scoring.h"
#include "move_test_helpers.h"
#include "predicates/side_move_lists.h"
#include "random_positions.h"

namespace {

using movetest::MoveText;
using movetest::ParseMove;
using movetest::Sq;
using movetest::TRootBoard;

constexpr int kQueenRookMatePlies = 9;

TEST(QueenRookLeafRules, PositionWonAfterWhitesMove) {
  const struct {
    const char* fen;
    bool won;
    const char* why;
  } rows[] = {
      {"7k/8/6K1/8/8/8/8/3Q4 b", true, "no rook, the queen safe"},
      {"7k/6Q1/8/8/8/8/8/4K3 b", false, "no rook, the checking queen taken by the king"},
      {"7k/8/6K1/8/8/3Q4/p7/8 b", false, "no rook, but a pawn about to promote"},
      {"6Qk/8/6K1/8/8/8/8/8 b", false, "Kxg8: the single checker taken"},
      {"7k/6Q1/6K1/8/8/8/8/r7 b", true, "mate"},
      {"1r5k/8/6K1/4Q3/8/8/8/8 b", true, "cornered king, Kg8 meets Qg7#"},
      {"r6k/8/6K1/4Q3/8/8/8/8 b", true, "cornered king, Kg8 Qg7# whatever the a8 rook does"},
      {"7k/r7/6K1/4Q3/8/8/8/8 b", true, "cornered king, Kg8 Qe8# whatever the a7 rook does"},
      {"6k1/5Q2/8/r7/8/8/8/4K3 b", false, "the checking queen taken by the king"},
      {"1r5k/8/8/8/8/8/8/4K2Q b", false, "the rook not in play and no check"},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, kQueenRookMatePlies - 1);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(IsQueenRookPositionWon(b.get()), row.won) << row.why;
  }
}

TEST(QueenRookLeafRules, ManTakenWhateverBlackPlays) {
  // After Qe5+ only Kg8 is legal, and the queen then takes the b8 rook.
  TRootBoard fork("1r5k/8/6K1/4Q3/8/8/8/8 b", kQueenRookMatePlies - 1);
  EXPECT_TRUE(CanWhiteTakeManWhateverBlackPlays(fork.get(), Sq("b8")));
  TRootBoard safe("r6k/8/6K1/4Q3/8/8/8/8 b", kQueenRookMatePlies - 1);
  EXPECT_FALSE(CanWhiteTakeManWhateverBlackPlays(safe.get(), Sq("a8")));
  // Without a legal move: whether Black is in check.
  TRootBoard mate("7k/6Q1/6K1/8/8/8/8/r7 b", kQueenRookMatePlies - 1);
  EXPECT_TRUE(CanWhiteTakeManWhateverBlackPlays(mate.get(), Sq("a1")));
  TRootBoard stalemate("7k/5Q2/6K1/8/8/8/8/8 b", kQueenRookMatePlies - 1);
  EXPECT_FALSE(CanWhiteTakeManWhateverBlackPlays(stalemate.get(), Sq("h8")));
}

TEST(QueenRookLeafRules, BlackPawnReachesSquare) {
  const struct {
    const char* fen;
    const char* square;
    bool reaches;
  } rows[] = {
      {"4k3/8/4p3/8/3Q4/8/8/4K3 w", "d4", true},     // e6-e5, then takes on d4
      {"4k3/4p3/8/8/3Q4/8/8/4K3 w", "d4", true},     // the double step, then takes
      {"4k3/4p3/8/4P3/3Q4/8/8/4K3 w", "d4", false},  // the double step blocked
      {"4k3/8/4p3/4P3/3Q4/8/8/4K3 w", "d4", false},  // the step blocked
      {"4k3/8/8/8/8/8/8/4K3 w", "d4", false},
      {"4k3/8/8/8/4p3/8/8/4K3 w", "d6", false},  // above the fifth rank: never
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, kQueenRookMatePlies);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CanBlackPawnReachSquare(b.get(), Sq(row.square)), row.reaches) << row.fen << " " << row.square;
  }
}

TEST(QueenRookReplyScoring, ScoresSortAndRefutations) {
  // Kg7 leaves the edge (-8); Rd7 lands where the queen and king cover it
  // (+1); Re7+ checks (-1) onto a square the king covers (+1).
  TRootBoard b("7k/r7/p3K3/8/8/8/8/3Q4 b", kQueenRookMatePlies - 1);
  ASSERT_TRUE(b.IsSetUp());
  TMove replies[MAX_MOVES];
  const std::uint8_t n = ListBlackRepliesOfSide(b.get(), replies);
  const std::uint8_t legal = ScoreBlackRepliesQueenRook(b.get(), n, replies);
  ASSERT_NE(legal, 255);
  ASSERT_GT(legal, 0);
  int previous = -129;
  for (int i = 0; i < n; ++i) {
    const int score = static_cast<std::int8_t>(replies[i].m_ucExtra);
    EXPECT_GE(score, previous) << "sorted ascending";
    previous = score;
    const std::string text = MoveText(replies[i]);
    if (text == "h8g7") {
      EXPECT_EQ(score, -8);
    }
    if (text == "a7d7") {
      EXPECT_EQ(score, 1);
    }
    if (text == "a7e7") {
      EXPECT_EQ(score, 0);
    }
    if (text == "h8g8") {
      EXPECT_EQ(score, 0);
    }
    if (i >= legal) {
      EXPECT_EQ(score, 127) << "refused replies last";
    }
  }
  EXPECT_EQ(MoveText(replies[0]), "h8g7");
  // Rxd1 leaves White without a queen: doubtful, 255 at once.
  TRootBoard takes("7k/8/8/4K3/8/8/8/1r1Q4 b", kQueenRookMatePlies - 1);
  const std::uint8_t m = ListBlackRepliesOfSide(takes.get(), replies);
  EXPECT_EQ(ScoreBlackRepliesQueenRook(takes.get(), m, replies), 255);
}

TEST(QueenRookReplyScoring, DoubtfulReplies) {
  // Far kings and two Black rooks.
  TRootBoard farRooks("r6k/r7/8/8/8/8/8/K2Q4 b", kQueenRookMatePlies - 1);
  EXPECT_TRUE(IsBlackReplyDoubtfulQueenRook(movetest::PlayLine(farRooks.get(), {"h8g8"})));
  // Near kings, one rook: a quiet king step is not doubtful.
  TRootBoard near("r6k/8/6K1/8/8/8/8/3Q4 b", kQueenRookMatePlies - 1);
  EXPECT_FALSE(IsBlackReplyDoubtfulQueenRook(movetest::PlayLine(near.get(), {"h8g8"})));
  // The recorded pawn's move without a mate in one.
  TRootBoard pawn("r6k/4p3/6K1/8/8/8/8/3Q4 b", kQueenRookMatePlies - 1);
  SetQueenRookReplyOrigin(pawn.get(), static_cast<std::uint8_t>(Sq("e7")));
  EXPECT_TRUE(IsBlackReplyDoubtfulQueenRook(movetest::PlayLine(pawn.get(), {"e7e6"})));
  EXPECT_FALSE(IsBlackReplyDoubtfulQueenRook(movetest::PlayLine(pawn.get(), {"h8g8"})));
  SetQueenRookReplyOrigin(pawn.get(), 0);
  // The edge rule's strict form: a king step without mate in one.
  TRootBoard edge("r6k/8/6K1/8/8/8/8/3Q4 b", kQueenRookMatePlies - 1);
  edge->m_uiSpecialHeuristics |= SH_KEEPKINGONTHEEDGE;
  StateOf(edge.get()).m_Line.m_KingMoveStrictness = TKingMoveStrictness::Strict;
  EXPECT_TRUE(IsBlackReplyDoubtfulQueenRook(movetest::PlayLine(edge.get(), {"h8g8"})));
  // Four quiet plies back to the same position.
  TRootBoard shuffle("r6k/8/6K1/8/8/8/8/3Q4 b", kQueenRookMatePlies - 1);
  TChessboard* line = movetest::PlayLine(shuffle.get(), {"a8b8", "d1d2", "b8a8", "d2d1", "a8b8"});
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(IsBlackReplyDoubtfulQueenRook(line));
  EXPECT_FALSE(IsBlackReplyDoubtfulQueenRook(line->m_pParent->m_pParent)) << "only three plies back";
}

// The repetition rule looks past four plies, two at a time, while the moves
// stay quiet: the rook's and the queen's triangles repeat the position six
// plies back, the one four plies back differs.
TEST(SimpleReplyScoring, RepetitionSixPliesBackIsDoubtful) {
  TRootBoard b("r6k/8/6K1/8/8/8/8/3Q4 b", kQueenRookMatePlies - 1);
  ASSERT_TRUE(b.IsSetUp());
  TChessboard* line = movetest::PlayLine(b.get(), {"a8b8", "d1d2", "b8c8", "d2d3", "c8a8", "d3d1", "a8b8"});
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(IsBlackMoveDoubtfulSimple(line));
  EXPECT_TRUE(IsBlackReplyDoubtfulQueenRook(line));
  // One ply earlier the line holds no repetition yet.
  EXPECT_FALSE(IsBlackMoveDoubtfulSimple(line->m_pParent->m_pParent));
}

// The simple scorer scores as the queen-against-rook one; its doubt test
// knows no recorded pawn.
TEST(SimpleReplyScoring, ScoresAndDoubts) {
  TRootBoard b("7k/r7/p3K3/8/8/8/8/3Q4 b", kQueenRookMatePlies - 1);
  ASSERT_TRUE(b.IsSetUp());
  TMove simple[MAX_MOVES], queenRook[MAX_MOVES];
  const std::uint8_t n = ListBlackRepliesOfSide(b.get(), simple);
  std::memcpy(queenRook, simple, sizeof simple);
  const std::uint8_t kept = ScoreBlackRepliesSimple(b.get(), n, simple);
  ASSERT_EQ(kept, ScoreBlackRepliesQueenRook(b.get(), n, queenRook));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (MovesEqual(simple[i], queenRook[j])) {
        EXPECT_EQ(simple[i].m_ucExtra, queenRook[j].m_ucExtra) << MoveText(simple[i]);
      }
    }
  EXPECT_EQ(MoveText(simple[0]), "h8g7") << "the king leaving the edge first (-8)";

  // Only refused replies: none kept, each scored 127.
  TRootBoard boxed("7k/8/6K1/8/8/8/8/3Q4 b", kQueenRookMatePlies - 1);
  TMove refused[2] = {ParseMove("h8h7"), ParseMove("h8g7")};
  EXPECT_EQ(ScoreBlackRepliesSimple(boxed.get(), 2, refused), 0);
  EXPECT_EQ(refused[0].m_ucExtra, 127);
  EXPECT_EQ(refused[1].m_ucExtra, 127);

  // A reply that leaves White without a queen ends the scoring at once.
  TRootBoard takes("7k/8/8/4K3/8/8/8/1r1Q4 b", kQueenRookMatePlies - 1);
  const std::uint8_t m = ListBlackRepliesOfSide(takes.get(), simple);
  EXPECT_EQ(ScoreBlackRepliesSimple(takes.get(), m, simple), 255);

  TRootBoard pawn("r6k/4p3/6K1/8/8/8/8/3Q4 b", kQueenRookMatePlies - 1);
  SetQueenRookReplyOrigin(pawn.get(), static_cast<std::uint8_t>(Sq("e7")));
  TChessboard* after = movetest::PlayLine(pawn.get(), {"e7e6"});
  EXPECT_TRUE(IsBlackReplyDoubtfulQueenRook(after));
  EXPECT_FALSE(IsBlackMoveDoubtfulSimple(after));
  SetQueenRookReplyOrigin(pawn.get(), 0);
  TRootBoard farRooks("r6k/r7/8/8/8/8/8/K2Q4 b", kQueenRookMatePlies - 1);
  EXPECT_TRUE(IsBlackMoveDoubtfulSimple(movetest::PlayLine(farRooks.get(), {"h8g8"})));
  TRootBoard near("r6k/8/6K1/8/8/8/8/3Q4 b", kQueenRookMatePlies - 1);
  EXPECT_FALSE(IsBlackMoveDoubtfulSimple(movetest::PlayLine(near.get(), {"h8g8"})));
}

TEST(QueenRookMateSearch, NeedsATargetAndFindsTheFork) {
  // Qe5+ Kg8 Qxb8+ wins the rook; the leaf rules see it after Qe5+.
  TRootBoard b("1r5k/8/6K1/8/8/2Q5/8/8 w", kQueenRookMatePlies);
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_FALSE(FindQueenRookMate(b.get(), 2)) << "no target square: no search";
  SetQueenRookTargetSquare(b.get(), static_cast<std::int8_t>(Sq("e5")));
  for (auto* search : {FindQueenRookMate, FindQueenRookMateScored, FindQueenRookMateWithPawnRule}) {
    ASSERT_TRUE(search(b.get(), 1));
    TChessboard* after = movetest::PlayLine(b.get(), {MoveText(QueenRookResultMove(b.get())).c_str()});
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(IsQueenRookPositionWon(after) || DoesTargetMoveLeaveNoEscape(after) ||
                IsQueenRookPawnPositionWon(after))
        << MoveText(QueenRookResultMove(b.get()));
  }
  // With no depth left the leaf rules still judge White's moves.
  for (auto* search : {FindQueenRookMate, FindQueenRookMateScored, FindQueenRookMateWithPawnRule,
                       FindQueenRookMateInner, FindQueenRookMateScoredInner})
    EXPECT_TRUE(search(b.get(), 0));
  SetQueenRookTargetSquare(b.get(), -1);
  EXPECT_EQ(QueenRookTargetSquare(b.get()), -1);
}

TEST(QueenRookMateSearch, RoutinesLeaveTheBoardAsTheyFoundIt) {
  TRandomPositions positions(2026);
  TRandomPositionOptions options;
  options.minMen = 1;
  options.maxMen = 8;
  for (int i = 0; i < 60; ++i) {
    TRootBoard root;
    const bool white = i % 2 == 0;
    const std::string fen = positions.Next(*root.get(), white, options);
    root->m_usPliesLeft = static_cast<std::uint16_t>(white ? 5 : 4);
    SetQueenRookTargetSquare(root.get(), static_cast<std::int8_t>(i % 40));
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, root.get(), sizeof before);
    if (white) {
      FindQueenRookMateInner(root.get(), 2);
      FindQueenRookMateScoredInner(root.get(), 2);
      FindQueenRookMate(root.get(), 2);
      CanBlackPawnReachSquare(root.get(), i % 40);
    } else {
      IsQueenRookPositionWon(root.get());
      DoesTargetMoveLeaveNoEscape(root.get());
      IsQueenRookPawnPositionWon(root.get());
      CanWhiteTakeManWhateverBlackPlays(root.get(), i % 64);
      TMove replies[MAX_MOVES];
      std::uint8_t n = ListBlackRepliesOfSide(root.get(), replies);
      ScoreBlackRepliesQueenRook(root.get(), n, replies);
      ScoreBlackRepliesSimple(root.get(), n, replies);
    }
    EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << fen;
  }
}

}  // namespace
