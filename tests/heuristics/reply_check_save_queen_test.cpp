// SH_SAVEQUEEN/ROOK: the block in its untimed and timed forms, its
// deadline, and the tests and promotion estimates behind it.

#include <gtest/gtest.h>

#include "board/attacker_lists.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/reply_check_call.h"
#include "heuristics/reply_checks/promotion_estimates.h"
#include "heuristics/reply_checks/save_queen_tests.h"
#include "reply_check_test_helpers.h"

namespace {

using replytest::TReplyLine;
using namespace reply_checks;

using replytest::Settings;

// Each row plays one White move and one Black reply from 9 plies, then asks for the verdict: 0
// accepts the reply, 1 calls the mate doubtful. The last two rows differ only in Black's pawns on
// g7 and h7. They shut the king in, so Rb8 mates along the eighth rank and the queen's loss does
// not matter; without them the king gets out and the same capture is doubtful.
TEST(SaveQueenBlock, UntimedForm) {
  struct TRow {
    const char* fen;
    const char* white;
    const char* black;
    std::uint8_t result;
    const char* what;
  };
  const TRow rows[] = {
      {"7k/r7/8/8/3Q4/8/R6R/6K1 w", "g1f1", "a7a2", 0, "a rook taken while White keeps its queen is not judged"},
      {"7k/r7/8/8/8/8/QR6/6K1 w", "g1f1", "a7a2", 1, "the queen taken, no quick mate"},
      {"7k/r5pp/8/8/8/8/QR6/6K1 w", "g1f1", "a7a2", 0, "the queen taken, Rb8 mates"},
  };
  for (const TRow& row : rows) {
    TReplyLine line(row.fen, 9, SH_SAVEQUEENROOK, {row.white, row.black});
    ASSERT_TRUE(line.IsSetUp()) << row.what;
    // The mode must be set after the line is built, since it goes through the last board's state,
    // and before Check reads it. The timed tests below leave it alone and run with the mode the
    // state starts with.
    Settings(line.Board()).m_ucSaveQueenRookMode = 0;
    EXPECT_EQ(line.Check(), row.result) << row.what;
  }
}

// Both lines lose the queen on a2, and the difference is whether White has a pawn that could
// replace it in time. Without one the answer is 1 at once; with the e6 pawn the reply is accepted
// for now and a ply count is stored by which the loss must be made good.
TEST(SaveQueenBlock, TimedFormGivesADeadlineOrDoubts) {
  // No pawn to promote: the loss is doubtful at once.
  TReplyLine lost("7k/r7/8/8/8/8/QR6/6K1 w", 9, SH_SAVEQUEENROOK, {"g1f1", "a7a2"});
  ASSERT_TRUE(lost.IsSetUp());
  EXPECT_EQ(lost.Check(), 1);
  // A pawn two moves from promotion: the reply is marked, the deadline 9 - 4.
  TReplyLine deadline("8/8/4P3/7k/8/1p6/Q7/6K1 w", 11, SH_SAVEQUEENROOK, {"g1h1", "b3a2"});
  ASSERT_TRUE(deadline.IsSetUp());
  // Cleared first, so that the 5 read below can only have been written by this check. The root has
  // 11 plies and two are played, which leaves 9; two pawn moves with Black's answers take 4.
  Settings(deadline.Board()).m_usSaveFigureMark = 0;
  EXPECT_EQ(deadline.Check(), 0);
  // Check passes the line's own copy of the reply, so the mark appears in Reply() and not in the
  // board's m_LastMove.
  EXPECT_NE(deadline.Reply().m_ucPromotion & MOVE_MARK_REPLY_CHECKED, 0);
  EXPECT_EQ(HeuristicSettingsOf(deadline.Board()).m_usSaveFigureMark, 5);
  EXPECT_FALSE(ReplyCheckStateOf(deadline.Board()).m_bSaveQueenLostRook);
}

// Plies count down, so a deadline is compared with the 9 plies left: 8 lies ahead, 10 and 11 are
// due by one or two plies, and 12 is three plies old and no longer counts. While it is due, the
// material on the board decides. A queen clears the debt, a rook only if a rook was what was lost.
TEST(SaveQueenBlock, APendingDeadline) {
  struct TRow {
    int deadline;  // against the board's 9 plies
    const char* fen;
    bool lostRook;
    std::uint8_t result;
    const char* what;
  };
  const TRow rows[] = {
      {8, "8/8/4P3/7k/8/8/8/6K1 w", false, 0, "not due yet"},
      {10, "8/8/4P3/7k/8/8/8/6K1 w", false, 1, "due, nothing regained"},
      {11, "8/8/4P3/7k/8/8/8/6K1 w", false, 1, "due, nothing regained"},
      {10, "8/8/4P3/7k/8/8/Q7/6K1 w", false, 0, "a queen regained"},
      {10, "8/8/4P3/7k/8/8/R7/6K1 w", true, 0, "a lost rook regained by a rook"},
      {10, "8/8/4P3/7k/8/8/R7/6K1 w", false, 1, "a lost queen is not regained by a rook"},
      {12, "8/8/4P3/7k/8/8/8/6K1 w", false, 0, "past the deadline: judged afresh"},
  };
  for (const TRow& row : rows) {
    // Two quiet king moves take the 11 plies to 9 and capture nothing, so the verdict comes from
    // the deadline set by hand below and not from a fresh loss.
    TReplyLine line(row.fen, 11, SH_SAVEQUEENROOK, {"g1h1", "h5h6"});
    ASSERT_TRUE(line.IsSetUp()) << row.what;
    TChessboard* b = line.Board();
    // The flag is raised on the board and on its parent because an expired deadline has to clear
    // it on both; with only one raised, half of the check at the end of the loop would prove
    // nothing.
    b->m_usStateFlags |= SF_SAVED_ROOK_CAPTURED;
    b->m_pParent->m_usStateFlags |= SF_SAVED_ROOK_CAPTURED;
    Settings(b).m_usSaveFigureMark = static_cast<std::uint16_t>(row.deadline);
    ReplyCheckStateOf(b).m_bSaveQueenLostRook = row.lostRook;
    EXPECT_EQ(line.Check(), row.result) << row.what;
    // Of these rows only the deadline 12 gets here, as 12 - 9 = 3. For the others the flags are
    // not examined.
    if (row.deadline - b->m_usPliesLeft >= 3) {
      EXPECT_EQ(b->m_usStateFlags & SF_SAVED_ROOK_CAPTURED, 0) << row.what;
      EXPECT_EQ(b->m_pParent->m_usStateFlags & SF_SAVED_ROOK_CAPTURED, 0) << row.what;
    }
  }
}

// The answer has three values, not two. Stalemate gives 0 although Black has no move, mate gives
// 1, and otherwise the count of pawn moves is returned when the king has no step: h5-h4 alone
// gives 1, h5-h4 and g4-g3 give 2. With the queen on c5 the king can reach b7 or b8, so the answer
// falls to 0.
TEST(SaveQueenTests, BlackNearZugzwang) {
  struct TRow {
    const char* fen;
    std::uint8_t result;
    const char* what;
  };
  const TRow rows[] = {
      {"k7/8/1Q6/8/8/8/8/6K1 b", 0, "stalemate"},
      {"k7/1Q6/1K6/8/8/8/8/8 b", 1, "mate"},
      {"k7/8/1Q6/7p/8/8/8/4K3 b", 1, "one pawn move"},
      {"k7/8/1Q6/7p/6p1/8/8/4K3 b", 2, "two pawn moves, the king on the edge without a flight"},
      {"k7/8/8/2Q4p/8/8/8/4K3 b", 0, "king moves besides the pawn move"},
  };
  for (const TRow& row : rows) {
    movetest::TRootBoard board(row.fen, 8);
    ASSERT_TRUE(board.IsSetUp()) << row.what;
    UseSearchLayerHooks(board.get());
    EXPECT_EQ(IsBlackNearZugzwang(board.get()), row.result) << row.what;
  }
}

TEST(SaveQueenTests, LegalWhiteMovesToSquare) {
  // In check from elsewhere only the king may go; a pawn retakes as a knight.
  TReplyLine check("r3k3/8/8/8/8/8/7R/4K2n w", 9, SH_SAVEQUEENROOK, {"h2h3", "a8a1"});
  ASSERT_TRUE(check.IsSetUp());
  TMove moves[ATTACKER_LIST_CAPACITY];
  // The rook on h3 could take the knight on h1, but that would leave the king on e1 in check from
  // a1, so the capture is not listed.
  EXPECT_EQ(GenerateLegalWhiteMovesToSquare(check.Board(), movetest::Sq("h1"), moves), 0);
  ASSERT_EQ(GenerateLegalWhiteMovesToSquare(check.Board(), movetest::Sq("d2"), moves), 1);
  EXPECT_EQ(movetest::MoveText(moves[0]), "e1d2");
  movetest::TRootBoard promote("3rk3/4P3/8/8/8/8/8/4K3 w", 9);
  ASSERT_TRUE(promote.IsSetUp());
  // The pawn's capture on d8 counts once, as a knight promotion, and not once for each piece it
  // could become.
  ASSERT_EQ(GenerateLegalWhiteMovesToSquare(promote.get(), movetest::Sq("d8"), moves), 1);
  EXPECT_EQ(movetest::MoveText(moves[0]), "e7d8n");
}

// The result is the number of White pawn moves needed, or -1 when no pawn is far enough advanced.
// With pawns on b6 and a5 the counts are 2 and 3, and 2 is returned. The last row shows that mate
// comes first: the a2 pawn would not count by itself, yet the answer is 1.
TEST(PromotionEstimates, MovesToPromotion) {
  struct TRow {
    const char* fen;
    int plies;
    bool captures;
    std::int8_t moves;
    const char* what;
  };
  const TRow rows[] = {
      {"7k/8/8/8/P7/8/1P6/4K3 w", 9, true, -1, "pawns on the second to fourth ranks only"},
      {"7k/P7/8/8/8/8/8/4K3 w", 9, false, 1, "the seventh rank, the square in front free"},
      {"7k/8/1P6/P7/8/8/8/4K3 w", 9, false, 2, "the smaller count wins"},
      {"k1r5/1P6/1K6/8/8/8/8/8 w", 9, true, 1, "the capture onto the eighth rank"},
      {"k7/1Q6/1K6/8/8/8/P7/8 b", 8, false, 1, "Black mated"},
  };
  for (const TRow& row : rows) {
    movetest::TRootBoard board(row.fen, row.plies);
    ASSERT_TRUE(board.IsSetUp()) << row.what;
    UseSearchLayerHooks(board.get());
    EXPECT_EQ(CountWhiteMovesToPromotion(board.get(), row.captures), row.moves) << row.what;
  }
}

// The same three pawns are tried twice with Black to move. Against a bare king on h8 the d7 pawn
// cannot be stopped; a knight on d8, standing on its promotion square, is enough to turn the
// answer round.
TEST(PromotionEstimates, PawnsSideBySideCannotBeStopped) {
  movetest::TRootBoard board("7k/2PPP3/8/8/8/8/8/4K3 b", 8);
  ASSERT_TRUE(board.IsSetUp());
  UseSearchLayerHooks(board.get());
  EXPECT_FALSE(CanBlackStopSeventhRankPawn(board.get(), movetest::Sq("d7")));
  movetest::TRootBoard blocked("3n3k/2PPP3/8/8/8/8/8/4K3 b", 8);
  ASSERT_TRUE(blocked.IsSetUp());
  EXPECT_TRUE(CanBlackStopSeventhRankPawn(blocked.get(), movetest::Sq("d7")));
}

}  // namespace
