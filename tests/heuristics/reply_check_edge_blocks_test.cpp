// The blocks that watch the Black king's room and White's material: the
// no-loss block, the promoted queen and figure blocks, the edge block's
// relaxed form, the extended-edge block in both forms and the surrounded
// king; the only-move test and the sweeping-rook pattern.

#include <gtest/gtest.h>

#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/reply_check_call.h"
#include "heuristics/reply_checks/king_zone_counters.h"
#include "heuristics/reply_checks/only_safe_move_mate.h"
#include "heuristics/reply_checks/safe_checking_moves.h"
#include "heuristics/reply_checks/sweeping_rook_pattern.h"
#include "reply_check_test_helpers.h"

namespace {

using replytest::kPass;
using replytest::TReplyLine;
using TRow = replytest::TBlockRow;
using TSetUp = replytest::TBlockSetUp;
using namespace reply_checks;

constexpr std::uint8_t kAttackKeptMark = 0x80;
constexpr std::uint8_t kDeferMark = 0x20;

using replytest::Settings;

TEST(NoLossBlock, CapturesOfWhiteMen) {
  const char* twoPieces = "8/8/8/4k3/2n4b/8/1R6/Q5K1 w";
  const char* pawnTaken = "8/8/8/4k3/2n4b/8/1P6/Q5K1 w";
  replytest::RunBlockRows(
      SH_DONTLOSEANYFIGURES,
      {
          {"7k/6pp/8/8/2n5/8/1R6/R5K1 w", 9, {"g1f1", "c4b2"}, 0, "the rook is lost, but Ra8 mates"},
          {twoPieces, 9, {"g1h1", "c4b2"}, 1, "the rook is lost, the king has flights"},
          {pawnTaken, 9, {"g1h1", "c4b2"}, kPass, "a pawn does not count without the pawn option"},
          {"8/Q7/8/3nk3/8/8/8/3R2K1 w", 9, {"d1d5", "e5d5"}, kPass, "Black only recaptures on the exchange square"},
      });
  // One lost piece is tolerated.
  replytest::RunBlockRows(SH_DONTLOSEANYFIGURES, {{twoPieces, 9, {"g1h1", "c4b2"}, kPass, "one loss allowed"}},
                          [](TChessboard* b) { ReplyCheckStateOf(b).m_ucAllowedFigureLosses = 1; });
  // Pawns count with option 1, and with option 2 only from the sixth rank.
  replytest::RunBlockRows(SH_DONTLOSEANYFIGURES, {{pawnTaken, 9, {"g1h1", "c4b2"}, 1, "pawns count"}},
                          [](TChessboard* b) { Settings(b).m_ucDontLoseFiguresPawns = 1; });
  replytest::RunBlockRows(SH_DONTLOSEANYFIGURES, {{pawnTaken, 9, {"g1h1", "c4b2"}, kPass, "a pawn on the second rank"}},
                          [](TChessboard* b) { Settings(b).m_ucDontLoseFiguresPawns = 2; });
}

TEST(NoLossBlock, AHemmedKingOnlyMarksTheReply) {
  TReplyLine line("6rk/6pp/8/8/2n5/8/1R6/Q5K1 w", 9, SH_DONTLOSEANYFIGURES, {"g1h1", "c4b2"});
  ASSERT_TRUE(line.IsSetUp());
  EXPECT_NE(line.Check(), 1);
  EXPECT_TRUE(line.Reply().m_ucPromotion & kAttackKeptMark);
}

// Black's pawn promotes on b1; White's queen on c5 mates on c8 once the
// rook stands on g7.
TEST(PromotedQueenBlock, StrictForm) {
  const char* fen = "4k3/8/8/2Q5/8/6R1/1p5K/8 w";
  replytest::RunBlockRows(SH_DONTLETPROMOTEDQUEENMOVE,
                          {
                              {fen, 11, {"g3g4", "b2b1q"}, kPass, "the promotion itself"},
                              {fen, 11, {"g3g4", "b2b1q", "g4g5", "b1a1"}, 1, "the queen moves, the king has flights"},
                              {fen, 11, {"g3g4", "b2b1q", "g4g7", "b1a1"}, kPass, "the queen moves, Qc8 mates"},
                              {fen, 11, {"g3g4", "b2b1q", "g4g5", "b1c2"}, kPass, "the queen moves en prise"},
                          },
                          [](TChessboard* b) { Settings(b).m_bDontLetPromotedStrict = true; });
  TReplyLine enPrise(fen, 11, SH_DONTLETPROMOTEDQUEENMOVE, {"g3g4", "b2b1q", "g4g5", "b1c2"});
  ASSERT_TRUE(enPrise.IsSetUp());
  Settings(enPrise.Board()).m_bDontLetPromotedStrict = true;
  enPrise.Check();
  EXPECT_TRUE(enPrise.Reply().m_ucPromotion & kAttackKeptMark);
}

TEST(PromotedFigureBlock, APromotedKnight) {
  const char* fen = "4k3/8/8/2Q5/8/6R1/1p5K/8 w";
  replytest::RunBlockRows(SH_DONTLETPROMOTEDFIGUREMOVE,
                          {
                              {fen, 11, {"g3g4", "b2b1n", "g4g5", "b1d2"}, 1, "the knight moves, no mate in one"},
                              {fen, 11, {"g3g4", "b2b1n", "g4g7", "b1d2"}, 0, "the knight moves, Qc8 mates"},
                              {fen, 11, {"g3g4", "b2b1n", "g4g5", "b1c3"}, kPass, "the knight moves en prise"},
                          });
}

// The edge heuristic with the king allowed to move (its relaxed form).
TEST(RelaxedEdgeBlock, KingLeavesTheEdge) {
  const TSetUp relaxed = [](TChessboard* b) { Settings(b).m_bDontLetKingMoveStrict = false; };
  const char* captureFen = "4k3/8/8/8/8/2n5/1B6/4K2R w";
  replytest::RunBlockRows(SH_KEEPKINGONTHEEDGE,
                          {
                              {"4k3/8/8/8/8/8/8/4K2R w", 11, {"h1h2", "e8d8"}, kPass, "the king stays on the edge"},
                              {"4k3/8/8/8/8/8/8/4K2R w", 11, {"h1h2", "e8e7"}, 1, "the king leaves it"},
                          },
                          relaxed);
  // One piece ahead of the start relaxes the heuristic.
  const TSetUp byCapture = [&](TChessboard* b) {
    relaxed(b);
    Settings(b).m_ucRelaxOnCapturedFigures = 1;
  };
  replytest::RunBlockRows(SH_KEEPKINGONTHEEDGE,
                          {
                              {captureFen, 11, {"b2c3", "e8e7"}, kPass, "White took the knight"},
                              {captureFen, 11, {"e1f1", "e8e7"}, 1, "no piece won"},
                          },
                          byCapture);
}

TEST(RelaxedEdgeBlock, DeferralMarksTheReplyAndSetsTheDeadline) {
  struct {
    int plies;
    int deadline;
  } rows[] = {{11, 5}, {5, 1}};
  for (const auto& row : rows) {
    TReplyLine line("4k3/8/8/8/8/2n5/1B6/4K2R w", row.plies, SH_KEEPKINGONTHEEDGE, {"e1f1", "e8e7"});
    ASSERT_TRUE(line.IsSetUp());
    THeuristicSettings& s = Settings(line.Board());
    s.m_bDontLetKingMoveStrict = false;
    s.m_ucRelaxOnCapturedFigures = 1;
    s.m_usDeferCheckMoves = 2;
    EXPECT_NE(line.Check(), 1) << row.plies;
    EXPECT_TRUE(line.Reply().m_ucPromotion & kDeferMark) << row.plies;
    EXPECT_EQ(StateOf(line.Board()).m_HeuristicLine.m_EdgeChecks.m_usDeferCheckFromPly, row.deadline) << row.plies;
  }
}

// Rh5 and Rg7 hold the Black king on the sixth rank; Rb1 mates on b6.
constexpr const char* kLadder = "8/6R1/5k2/7R/8/8/8/1R5K w";
constexpr const char* kLadderNoMate = "8/6R1/5k2/7R/8/8/8/7K w";

TEST(ExtEdgeBlock, StrictForm) {
  replytest::RunBlockRows(
      SH_KEEPKINGWITHINEXTEDGE,
      {
          {kLadder, 11, {"h1g1", "f6e6", "g1f1", "e6d6"}, 0, "the king steps into Rb6 mate"},
          {kLadderNoMate, 11, {"h1g1", "f6e6", "g1f1", "e6d6"}, 1, "the king steps off the edge, no mate"},
          {kLadderNoMate, 11, {"h1g1", "f6e6"}, kPass, "the king leaves its root square"},
          {"8/8/8/8/8/6k1/8/R6K w", 11, {"a1a2", "g3g4", "a2a3", "g4h4"}, kPass, "the king steps onto the edge"},
          {"8/p5R1/5k2/7R/8/8/8/7K w", 11, {"h1g1", "f6e6", "g1f1", "a7a6"}, 1, "a pawn moves, the king off the edge"},
          {"8/p5R1/5k2/7R/8/8/8/1R5K w", 11, {"h1g1", "f6e6", "g1f1", "a7a6"}, 0, "a pawn moves, Rb6 mates"},
      },
      [](TChessboard* b) { Settings(b).m_bExtEdgeStrict = true; });
}

TEST(ExtEdgeBlock, RelaxedForm) {
  replytest::RunBlockRows(SH_KEEPKINGWITHINEXTEDGE,
                          {
                              {kLadder, 11, {"h1g1", "f6e6", "g1f1", "e6d6"}, 0, "Rb6 mates"},
                              {kLadderNoMate, 11, {"h1g1", "f6e6", "g1f1", "e6d6"}, 1, "no mate, f6 reachable"},
                              {"8/8/5k2/8/8/8/8/R6K w", 11, {"a1a2", "f6f7"}, kPass, "one square from the edge"},
                          });
  TReplyLine line(kLadderNoMate, 11, SH_KEEPKINGWITHINEXTEDGE, {"h1g1", "f6e6", "g1f1", "e6d6"});
  ASSERT_TRUE(line.IsSetUp());
  THeuristicSettings& s = Settings(line.Board());
  s.m_ucRelaxOnCapturedFigures = 1;
  s.m_usDeferCheckMoves = 2;
  EXPECT_NE(line.Check(), 1) << "deferred";
  EXPECT_TRUE(line.Reply().m_ucPromotion & kDeferMark);
  EXPECT_EQ(StateOf(line.Board()).m_HeuristicLine.m_EdgeChecks.m_usDeferCheckFromPly, 3);
}

TEST(SurroundedKingBlock, StrictAndNormalForms) {
  const std::initializer_list<TRow> rows = {
      {"K7/8/8/4k3/8/8/8/7R w", 9, {"h1h2", "e5e4"}, 1, "the king in the open"},
      {kLadderNoMate, 11, {"h1g1", "f6e6", "g1f1", "e6d6"}, kPass, "the king held by two rooks"},
  };
  replytest::RunBlockRows(SH_ASSERTBLACKKINGSURROUNDED, rows,
                          [](TChessboard* b) { Settings(b).m_bAssertSurroundedStrict = true; });
  replytest::RunBlockRows(SH_ASSERTBLACKKINGSURROUNDED, rows);
}

// The queen's capture of an unguarded shield man next to the king passes
// the reply also where White has no second figure: the shield test has a
// condition of its own.
TEST(SurroundedKingBlock, TheQueenTakesAShieldManTheKingCannotRetake) {
  replytest::RunBlockRows(SH_ASSERTBLACKKINGSURROUNDED,
                          {
                              {"8/1K6/8/Q2p1k2/8/8/8/8 w", 9, {"b7c6", "f5e5"}, kPass, "Qxd5, and Kxd5 is barred"},
                              {"8/8/8/Q2p1k2/8/8/8/2K5 w", 9, {"c1c2", "f5e5"}, 1, "the king retakes on d5"},
                          });
}

TEST(OnlyBlackMove, Rows) {
  struct {
    const char* fen;
    const char* move;
    bool only;
    const char* what;
  } rows[] = {
      {"k7/2r5/1Q6/8/8/8/8/2R1K3 b", "c7c1", true, "the rook's capture is the only counted move"},
      {"k7/2r5/1Q6/8/8/8/8/2R1K3 b", "c7c2", false, "the capture is another move"},
      {"k7/8/1Q6/8/8/7p/8/4K3 b", "h3h2", true, "the pawn's step"},
      {"k6n/8/1Q6/8/8/7p/8/4K3 b", "h3h2", false, "a knight jump besides"},
      {"k7/ppK5/8/3B4/8/8/8/8 b", "a7a6", true, "the other pawn is pinned off its step"},
      {"k7/ppK5/8/8/8/8/8/8 b", "a7a6", false, "the other pawn may step"},
  };
  for (const auto& row : rows) {
    movetest::TRootBoard board(row.fen, 8);
    ASSERT_TRUE(board.IsSetUp()) << row.what;
    EXPECT_EQ(IsOnlyBlackMove(board.get(), movetest::ParseMove(row.move)), row.only) << row.what;
  }
}

// White's safe checks, and the line after the only one: Ra8+ Bf8 Rxf8 mate.
TEST(OnlySafeCheck, Rows) {
  struct {
    const char* fen;
    int safe;
    const char* first;
    bool forced;
    const char* what;
  } rows[] = {
      {"7k/8/8/8/8/8/8/RR1Q1K2 w", 2, nullptr, false, "three safe checks: counting stops at two"},
      {"7k/7p/8/4N3/8/8/8/K7 w", 1, "e5f7", false, "Ng6 is taken by the pawn"},
      {"7k/6pp/8/2b5/8/8/8/R6K w", 1, "a1a8", true, "one check, one interposition, then mate"},
      {"7k/3n2pp/8/2b5/8/8/8/R6K w", 1, "a1a8", false, "two interpositions"},
  };
  for (const auto& row : rows) {
    TReplyLine line(row.fen, 9, 0, {});
    ASSERT_TRUE(line.IsSetUp()) << row.what;
    TMove safe[2]{};
    EXPECT_EQ(CountSafeWhiteMoves(line.Board(), safe), row.safe) << row.what;
    if (row.first != nullptr) {
      EXPECT_TRUE(MovesEqual(safe[0], movetest::ParseMove(row.first))) << row.what;
    }
    EXPECT_EQ(IsMateForcedByOnlySafeMove(line.Board()), row.forced) << row.what;
  }
}

// The White king walks from a1 to the Black king over squares the boxed
// rook on h8 does not reach; Rb8 checks. The line leaves plies enough for
// the walk (a king route has no more steps than White has moves).
TEST(SweepingRookPattern, Rows) {
  struct {
    const char* fen;
    std::uint32_t word;
    std::initializer_list<const char*> kept;
    bool requireKept;
    bool expected;
    const char* what;
  } rows[] = {
      {"4k2r/6pp/8/8/8/8/8/KR6 w", 0, {}, false, true, "the pattern"},
      {"4k2r/6pp/8/8/8/8/8/KR6 w", 0, {}, true, false, "kept figures required"},
      {"4k2r/6pp/8/8/8/8/8/KR6 w", 0, {"h8"}, true, true, "the kept rook can move"},
      {"4k1br/6pp/8/8/8/8/8/KR6 w", 0, {"h8"}, true, false, "the kept rook is shut in"},
      {"4k2r/6pp/8/4K3/8/8/8/1R6 w", 0, {}, false, false, "the kings three apart"},
      {"4k3/6pp/8/8/8/8/8/KR6 w", 0, {}, false, false, "no Black rook or queen"},
      {"4k2r/6p1/8/8/8/8/8/1R4K1 w", 0, {}, false, false, "Black checks on h1"},
  };
  for (const auto& row : rows) {
    TReplyLine line(row.fen, 15, row.word, row.kept, true, {});
    ASSERT_TRUE(line.IsSetUp()) << row.what;
    EXPECT_EQ(IsSweepingWhiteRookPosition(line.Board(), row.requireKept), row.expected) << row.what;
  }
  TReplyLine shortLine("4k2r/6pp/8/8/8/8/8/KR6 w", 3, 0, {});
  ASSERT_TRUE(shortLine.IsSetUp());
  EXPECT_FALSE(CanForceSweepingRookPosition(shortLine.Board(), 1)) << "three plies";
}

}  // namespace
