// The frame of the per-reply checks: the exact search is never judged, the
// check gate, the closing material checks, the deciding value of the logged
// instance and the pruning-nesting counter.

#include <gtest/gtest.h>

#include <random>

#include "board/special_heuristic_bits.h"
#include "heuristics/reply_checks/closing_material_checks.h"
#include "heuristics/reply_checks/three_moves_to_mate_block.h"
#include "mate_positions.h"
#include "reply_check_test_helpers.h"

namespace {

using replytest::TReplyLine;

std::int32_t& DecidingField(TChessboard* b) { return StateOf(b).m_MovesLog.m_iDecidingHeuristic; }
std::uint8_t Nesting(TChessboard* b) { return StateOf(b).m_Counters.m_ucDoubtfulCheckNesting; }

// With no SH_ bit the answer is 0 for every reply, whatever the position:
// the exact search takes no verdict of the heuristics.
TEST(ReplyCheckFrame, AnEmptyWordAnswersZeroForEveryReply) {
  matepos::TMatePositionSource source(4711, matepos::kLightMaterial);
  movetest::TRootBoard root;
  UseSearchLayerHooks(root.get());
  int asked = 0;
  for (int i = 0; i < 60; ++i) {
    TChessboard* b = source.Next(root, 3 + 2 * (i % 4));
    TMove moves[MAX_MOVES];
    const int n = GenerateAllMoves(b, moves, MAX_MOVES);
    for (int m = 0; m < n && m < 6; ++m) {
      TChessboard* child = movetest::ChildOf(b);
      TMove white = moves[m];
      if (MakeWhiteMove(child, white) != 1) continue;
      TMove replies[MAX_MOVES];
      const int r = GenerateAllMoves(child, replies, MAX_MOVES);
      for (int k = 0; k < r; ++k) {
        TChessboard* after = movetest::ChildOf(child);
        TMove reply = replies[k];
        if (MakeBlackMove(after, reply, false) != 1) continue;
        ASSERT_EQ(after->m_uiSpecialHeuristics, 0u);
        ASSERT_EQ(IsMateDoubtfulAfterBlackMove(after, &reply), 0) << matepos::Describe(after);
        ASSERT_EQ(IsMateDoubtfulAfterBlackMoveLogged(after, &reply), 0) << matepos::Describe(after);
        ++asked;
      }
    }
  }
  EXPECT_GT(asked, 500);
}

// The same reply that mates White is lost under any heuristic, and not
// judged without one.
TEST(ReplyCheckFrame, CheckGate) {
  struct TRow {
    const char* fen;
    const char* white;
    const char* black;
    std::uint8_t result;
    const char* what;
  };
  // Two White rooks keep the closing checks out of it.
  const TRow rows[] = {
      {"k7/1r5R/7R/8/8/8/P4PPP/6K1 w", "a2a3", "b7b1", 2, "back-rank mate"},
      {"k7/1r5R/7R/8/8/8/P2N1PPP/6K1 w", "a2a3", "b7b1", 0, "the knight takes the rook"},
      {"k7/1r5R/B6R/8/8/8/P4PPP/6K1 w", "a2a3", "b7b1", 0, "the bishop interposes on f1"},
      {"k7/5R2/7R/8/8/8/P5PP/r2n3K w", "a2a3", "d1f2", 2, "double check, the knight's taker ignored"},
      {"k7/1r5R/7R/8/8/8/P5PP/6K1 w", "a2a3", "b7b1", 0, "the king has f2"},
  };
  for (const TRow& row : rows) {
    TReplyLine line(row.fen, 7, SH_KEYLINE, {row.white, row.black});
    ASSERT_TRUE(line.IsSetUp()) << row.what;
    EXPECT_EQ(line.Check(), row.result) << row.what;
    line.Board()->m_uiSpecialHeuristics = 0;
    EXPECT_EQ(line.Check(), 0) << row.what << " without heuristics";
  }
}

TEST(ReplyCheckFrame, ClosingMaterialChecks) {
  struct TRow {
    const char* fen;
    int plies;  // at the root
    const char* white;
    const char* black;
    std::uint8_t result;
    std::int8_t code;
  };
  const TRow rows[] = {
      // King and rook, the Black king on the edge six away, three moves left.
      {"7k/8/8/8/8/8/1R6/1K6 w", 7, "b2b3", "h8h7", 2, -2},
      // A White pawn within reach (fifth to seventh rank) keeps it open.
      {"7k/8/8/P7/8/8/1R6/1K6 w", 7, "b2b3", "h8h7", 0, 0},
      // Two bishops, the king two from the edge, two moves left: no mate.
      {"8/8/2k5/8/8/8/8/BB4K1 w", 5, "g1g2", "c6d6", 2, -6},
      // The same with a Black pawn beside the king: only doubtful.
      {"8/8/2k5/4p3/8/8/8/BB4K1 w", 5, "g1g2", "c6d6", 1, -11},
  };
  for (const TRow& row : rows) {
    TReplyLine line(row.fen, row.plies, SH_KEYLINE, {row.white, row.black});
    ASSERT_TRUE(line.IsSetUp()) << row.fen;
    const reply_checks::TMaterialVerdict v = reply_checks::RunClosingMaterialChecks(line.Board());
    EXPECT_EQ(v.m_ucResult, row.result) << row.fen;
    EXPECT_EQ(v.m_cCode, row.code) << row.fen;
    DecidingField(line.Board()) = 77;
    EXPECT_EQ(line.CheckLogged(), row.result) << row.fen;
    EXPECT_EQ(DecidingField(line.Board()), row.code != 0 ? row.code : 77) << row.fen;
  }
}

TEST(ReplyCheckFrame, ThreeMovesToMate) {
  struct TRow {
    const char* fen;
    int plies;
    std::uint8_t result;
    const char* what;
  };
  const TRow rows[] = {
      {"8/8/8/8/2k5/8/8/KQ6 w", 7, 1, "five plies, a lone queen, a free king before and after"},
      {"8/8/8/8/2k5/8/8/KQ6 w", 11, 0, "nine plies: the king is near enough"},
      {"8/8/8/8/2k5/8/8/KQ6 w", 9, 1, "seven plies: the distance test decides"},
      {"8/7P/8/8/2k5/8/8/KQ6 w", 7, 1, "a pawn on the seventh: only the distance test, which decides"},
      {"8/8/8/8/2k5/8/7Q/KQ6 w", 7, 0, "two queens"},
  };
  for (const TRow& row : rows) {
    TReplyLine line(row.fen, row.plies, SH_3MOVESTOMATE, {"b1h1", "c4c5"});
    ASSERT_TRUE(line.IsSetUp()) << row.what;
    DecidingField(line.Board()) = 0;
    EXPECT_EQ(line.CheckLogged(), row.result) << row.what;
    EXPECT_EQ(DecidingField(line.Board()), row.result == 1 ? static_cast<std::int32_t>(SH_3MOVESTOMATE) : 0)
        << row.what;
  }
}

TEST(ReplyCheckFrame, MinWhitePawnMovesToPromote) {
  struct TRow {
    const char* fen;
    std::uint16_t moves;
  };
  const TRow rows[] = {
      {"4k3/8/8/8/8/8/8/4K3 w", 65535},
      {"4k3/8/8/4p3/8/8/4P3/4K3 w", 8},    // blocked on its file
      {"4k3/8/3p4/4p3/8/8/4P3/4K3 w", 6},  // a Black pawn beside to take
      {"4k3/8/8/8/8/P7/4P3/4K3 w", 5},     // the nearer of two
  };
  for (const TRow& row : rows) {
    movetest::TRootBoard board(row.fen, 7);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    EXPECT_EQ(reply_checks::MinWhitePawnMovesToPromote(board.get()), row.moves) << row.fen;
  }
}

// A board with no plies left goes to the closing checks at once (a copy a
// caller made; a line never ends so after Black's move).
TEST(ReplyCheckFrame, NoPliesLeftOnlyTheClosingChecks) {
  TReplyLine line("7k/8/8/8/8/8/1R6/K7 w", 3, SH_AREKINGSNEAR, {"b2b3", "h8h7"});
  ASSERT_TRUE(line.IsSetUp());
  line.Board()->m_usPliesLeft = 0;
  EXPECT_EQ(line.Check(), 2);
}

TEST(ReplyCheckFrame, TheNestingCounterComesBack) {
  TReplyLine line("k7/1r5R/7R/8/8/8/P4PPP/6K1 w", 7, SH_KEYLINE | SH_3MOVESTOMATE, {"a2a3", "b7b1"});
  ASSERT_TRUE(line.IsSetUp());
  StateOf(line.Board()).m_Counters.m_ucDoubtfulCheckNesting = 3;
  EXPECT_EQ(line.Check(), 2);
  EXPECT_EQ(Nesting(line.Board()), 3);
}

// A null reply is accepted everywhere.
TEST(ReplyCheckFrame, ANullReplyIsAccepted) {
  TReplyLine line("8/8/8/8/2k5/8/8/KQ6 w", 7, SH_3MOVESTOMATE, {"b1h1", "c4c5"});
  ASSERT_TRUE(line.IsSetUp());
  EXPECT_EQ(IsMateDoubtfulAfterBlackMove(line.Board(), nullptr), 1);
}

}  // namespace
