#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/make_white_move.h"
#include "board/white_pass.h"
#include "brute_force_moves.h"
#include "move_test_helpers.h"
#include "predicates/lookahead_predicates.h"
#include "random_positions.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

int BlackMenWithLegalMoves(const TChessboard& board, bool piecesOnly) {
  bool mobile[64] = {};
  for (const brute::TRefMove& m : brute::PseudoLegalMoves(board, false))
    if (brute::LeavesKingSafe(board, m, false)) mobile[m.from] = true;
  int n = 0;
  for (int s = 0; s < 64; ++s)
    if (mobile[s] && !(piecesOnly && board.m_ucSquares[s] == BLACK_PAWN)) ++n;
  return n;
}

TEST(LookAheadCounts, WithNoMateKnownMenCountByTheirLegalMoves) {
  // The mate tests answer "none" here: a man avoids mate exactly when it has
  // a legal move. White to move: asked after a White pass.
  TRandomPositions positions(0x2131);
  TRootBoard board;
  for (int i = 0; i < 1500; ++i) {
    const bool whiteToMove = i % 2 == 1;
    TRandomPositionOptions options;
    options.maxMen = 12;
    const std::string fen = positions.Next(*board.get(), whiteToMove, options);
    if (whiteToMove && board->m_cWhiteKingChecker >= 0) continue;
    TChessboard asBlack = *board.get();
    asBlack.m_usPliesLeft = static_cast<std::uint16_t>(asBlack.m_usPliesLeft & ~1);
    const int all = BlackMenWithLegalMoves(asBlack, false);
    const int pieces = BlackMenWithLegalMoves(asBlack, true);
    TShortSquareList squares;
    squares.Clear();
    ASSERT_EQ(CountBlackMenAvoidingMateInOne(board.get(), &squares), all) << fen;
    ASSERT_EQ(squares.m_ucCount, all) << fen;
    ASSERT_EQ(CountBlackPiecesAvoidingMateInOne(board.get()), pieces) << fen;
  }
}

TEST(LookAheadCounts, PassUnderCheckRelaxesTheCount) {
  // White passes while in check by the d4 knight: the checking man counts
  // at once, every other Black man by plain legality.
  TRootBoard b("8/8/8/8/r2n3k/8/4K3/8 w", 7);
  ASSERT_TRUE(b.IsSetUp());
  ASSERT_EQ(b->m_cWhiteKingChecker, Sq("d4"));
  TChessboard* pass = MakeWhitePassOnChildSlot(b.get());
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(CountBlackMenAvoidingMateInOne(pass, nullptr), 3);
  EXPECT_EQ(CountBlackPiecesAvoidingMateInOne(pass), 3);
}

TEST(HasBlackPieceWithSafeMove, FirstWeakPieceIsLetOff) {
  // The a8 knight loses itself on b6 (a5 pawn) or c7 (d6 pawn): weak, and
  // the first weak piece does not count.
  TRootBoard one("n6k/8/3P4/P7/8/8/8/K7 b");
  ASSERT_TRUE(one.IsSetUp());
  EXPECT_EQ(HasBlackPieceWithSafeMove(one.get()), 0);
  // A second such piece (the a1 knight: b3 to the a2 pawn, c2 to the king) counts.
  TRootBoard two("n6k/8/3P4/P7/8/8/P7/nK6 b");
  ASSERT_TRUE(two.IsSetUp());
  EXPECT_EQ(HasBlackPieceWithSafeMove(two.get()), 1);
  // A piece with a safe move counts at once.
  TRootBoard safe("7k/8/8/8/8/8/8/K3r3 b");
  ASSERT_TRUE(safe.IsSetUp());
  EXPECT_EQ(HasBlackPieceWithSafeMove(safe.get()), 1);
}

TEST(CountBlackPiecesWithSafeMove, StopsAtThree) {
  TRootBoard b("r3k2r/8/8/8/3K4/8/8/r6r b");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_EQ(CountBlackPiecesWithSafeMove(b.get()), 3);
  EXPECT_EQ(HasBlackPieceAvoidingMateInFour(b.get()), 1);
  TRootBoard bare("7k/8/8/8/8/8/8/K7 b");
  ASSERT_TRUE(bare.IsSetUp());
  EXPECT_EQ(HasBlackPieceAvoidingMateInFour(bare.get()), 0);
}

TEST(HasMateInTwoByCheckOrThreat, MatingCheckCountsOnePlyDoesNot) {
  // Rd8 mates at once: a check without an evasion.
  TRootBoard b("6k1/5ppp/8/8/8/8/8/3R2K1 w", 3);
  ASSERT_TRUE(b.IsSetUp());
  const TChessboard before = *b.get();
  EXPECT_TRUE(HasMateInTwoByCheckOrThreat(b.get()));
  EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0);
  TRootBoard one("6k1/5ppp/8/8/8/8/8/3R2K1 w", 1);
  ASSERT_TRUE(one.IsSetUp());
  EXPECT_FALSE(HasMateInTwoByCheckOrThreat(one.get()));
  // A check with an evasion and no mate known after it: not enough.
  TRootBoard escape("6k1/5pp1/8/8/8/8/8/3R2K1 w", 3);
  ASSERT_TRUE(escape.IsSetUp());
  EXPECT_FALSE(HasMateInTwoByCheckOrThreat(escape.get()));
}

TEST(HasQuietWhiteMoveThreateningMate, ChecksArePassedOver) {
  // Only the check Ra8 takes g8 from the king; every quiet move leaves it.
  TRootBoard b("7k/8/6K1/8/8/8/8/R7 w", 5);
  ASSERT_TRUE(b.IsSetUp());
  const TChessboard before = *b.get();
  EXPECT_FALSE(HasQuietWhiteMoveThreateningMate(b.get()));
  EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0);
}

TEST(HasQuietWhiteMoveThreateningMate, QuietMovesThatTakeTheLastFlight) {
  struct {
    const char* fen;
    int plies;
    bool expected;
    const char* why;
  } cases[] = {
      // Bc4 takes g8; then Ra8 mates.
      {"7k/6pp/8/8/8/3B4/8/R3K3 w", 5, true, "Bd3-c4 threatens Ra8"},
      // The knight on e5 guards c4, and no other quiet move takes g8.
      {"7k/6pp/8/4n3/8/3B4/8/R3K3 w", 5, false, "c4 is attacked"},
      // Without the bishop nothing quiet takes g8 from the king.
      {"7k/6pp/8/8/8/8/8/R3K3 w", 5, false, "the king keeps g8"},
      {"7k/6pp/8/8/8/3B4/8/R3K3 w", 2, false, "no room for the move, the pass and the mate"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen, c.plies);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    UseSearchLayerHooks(board.get());
    const TChessboard before = *board.get();
    EXPECT_EQ(HasQuietWhiteMoveThreateningMate(board.get()), c.expected) << c.fen << ": " << c.why;
    EXPECT_EQ(std::memcmp(&before, board.get(), sizeof before), 0) << c.fen;
  }
}

TEST(HasWhiteFigureMoveWithUnflaggedReplies, FiguresOnly) {
  TRootBoard figure("7k/8/8/8/8/8/8/KN6 w", 5);
  ASSERT_TRUE(figure.IsSetUp());
  EXPECT_EQ(HasWhiteFigureMoveWithUnflaggedReplies(figure.get()), 1);
  TRootBoard pawns("7k/8/8/8/8/8/P7/K7 w", 5);
  ASSERT_TRUE(pawns.IsSetUp());
  EXPECT_EQ(HasWhiteFigureMoveWithUnflaggedReplies(pawns.get()), 0);
}

}  // namespace
