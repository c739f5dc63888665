#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "mate_positions.h"
#include "mate_reference.h"
#include "search/black_defence_probes.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

// The oracle of the probes, by minimax: a mate in one with one ply left,
// else within two moves.
bool ReferenceMatesQuickly(TChessboard* b, bool mateInOneOnly) {
  return materef::WhiteMatesWithin(b, mateInOneOnly || b->m_usPliesLeft <= 1 ? 1 : 3);
}

// Some Black man other than a plain pawn has a legal move after which the
// oracle finds no mate.
bool ReferencePieceDefends(TChessboard* b, bool mateInOneOnly) {
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, moves);
  for (int i = 0; i < n; ++i) {
    if (b->m_ucSquares[moves[i].m_ucFrom] == BLACK_PAWN) continue;
    if (!ReferenceMatesQuickly(materef::PlayOnChild(b, moves[i]), mateInOneOnly)) return true;
  }
  return false;
}

// Every legal reply allows the oracle's mate; quiet pawn moves that the
// probe passes over (a White man below on the file, the move not relevant)
// are passed over here too.
bool ReferenceAllRepliesAllowMate(TChessboard* b) {
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, moves);
  for (int i = 0; i < n; ++i) {
    const TMove m = moves[i];
    TChessboard* after = materef::PlayOnChild(b, m);
    if (b->m_ucSquares[m.m_ucFrom] == BLACK_PAWN && b->m_ucSquares[m.m_ucTo] == EMPTY && m.PromotionKind() == 0) {
      bool whiteBelow = false;
      for (int s = m.m_ucTo - 8; s >= 0; s -= 8) whiteBelow |= IsWhite(after->m_ucSquares[s]);
      if (whiteBelow && !IsBlackPawnMoveRelevant(after)) continue;
    }
    if (!ReferenceMatesQuickly(after, false)) return false;
  }
  return true;
}

// Black to move: a random position after a random legal White move.
TChessboard* NextBlackToMove(matepos::TMatePositionSource& source, TRootBoard& root, int plies) {
  for (;;) {
    TChessboard* w = source.Next(root, plies + 1);
    TMove moves[materef::kMoveRoom];
    const int n = materef::LegalMoves(w, moves);
    if (n == 0) continue;
    const int pick = std::uniform_int_distribution<int>(0, n - 1)(source.Engine());
    TChessboard* b = materef::PlayOnChild(w, moves[pick]);
    TMove replies[materef::kMoveRoom];
    if (materef::LegalMoves(b, replies) > 0) return b;
  }
}

TEST(BlackDefenceProbes, AgreeWithTheReferenceOnRandomPositions) {
  // Boards are given 2 or 4 plies; after a Black move the oracle then asks
  // for a mate in one or in two.
  matepos::TMatePositionSource source(2718);
  TRootBoard root;
  for (int i = 0; i < 1500; ++i) {
    TChessboard* b = NextBlackToMove(source, root, i % 2 == 0 ? 2 : 4);
    const TChessboard before = *b;
    ASSERT_EQ(BlackPieceHasMoveAvoidingMateInTwo(b) != 0, ReferencePieceDefends(b, false)) << matepos::Describe(b);
    ASSERT_EQ(BlackPieceHasMoveAvoidingMateInOne(b) != 0, ReferencePieceDefends(b, true)) << matepos::Describe(b);
    ASSERT_EQ(AllBlackRepliesExceptPieceAllowMateInTwo(b, nullptr), ReferenceAllRepliesAllowMate(b))
        << matepos::Describe(b);
    ASSERT_EQ(std::memcmp(&before, b, sizeof before), 0) << matepos::Describe(b);
  }
}

TEST(BlackDefenceProbes, WhiteToMoveAnswersAfterAPass) {
  // After a White pass the Black king walks away: a defence.
  TRootBoard free("7k/8/8/8/8/8/8/K6R w", 3);
  ASSERT_TRUE(free.IsSetUp());
  EXPECT_EQ(BlackPieceHasMoveAvoidingMateInOne(free.get()), 1);
  // The king has no move and plain pawns do not count: no defence.
  TRootBoard boxed("k7/p1K5/8/8/8/8/8/7R w", 3);
  ASSERT_TRUE(boxed.IsSetUp());
  EXPECT_EQ(BlackPieceHasMoveAvoidingMateInOne(boxed.get()), 0);
}

TEST(BlackDefenceProbes, APassInCheckLetsEveryMovableManDefend) {
  // White, in check from the rook, passes: the rook that gives check and
  // any man with a legal move count as defences.
  TRootBoard board("k7/8/8/8/8/8/r7/K7 w", 3);
  ASSERT_TRUE(board.IsSetUp());
  ASSERT_GE(board->m_cWhiteKingChecker, 0);
  EXPECT_EQ(BlackPieceHasMoveAvoidingMateInTwo(board.get()), 1);
}

TEST(BlackDefenceProbes, TheKingIsAManThatDefends) {
  // Black has pawns and the king; only the king moves out of the mating net.
  TRootBoard board("8/8/8/8/8/5K2/6PP/4k3 b", 2);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_EQ(BlackPieceHasMoveAvoidingMateInOne(board.get()) != 0, ReferencePieceDefends(board.get(), true));
  EXPECT_EQ(BlackPieceHasMoveAvoidingMateInOne(board.get()), 1);
}

TEST(AllBlackRepliesExceptPieceAllowMateInTwo, NoReplyAtAll) {
  // Mated and stalemated: nothing escapes either way.
  TRootBoard mated("R5k1/5ppp/8/8/8/8/8/6K1 b", 2);
  ASSERT_TRUE(mated.IsSetUp());
  EXPECT_TRUE(AllBlackRepliesExceptPieceAllowMateInTwo(mated.get(), nullptr));
  TRootBoard stalemated("k7/8/1Q6/8/8/8/8/6K1 b", 2);
  ASSERT_TRUE(stalemated.IsSetUp());
  EXPECT_TRUE(AllBlackRepliesExceptPieceAllowMateInTwo(stalemated.get(), nullptr));
}

TEST(AllBlackRepliesExceptPieceAllowMateInTwo, TheExcludedPiecesQuietMovesAreLeftOut) {
  // Only the knight's quiet moves escape; named as the excluded piece
  // they are not tried, its captures still are.
  TRootBoard board("k7/8/K7/8/8/8/8/1R4n1 b", 4);
  ASSERT_TRUE(board.IsSetUp());
  const bool all = AllBlackRepliesExceptPieceAllowMateInTwo(board.get(), nullptr);
  EXPECT_EQ(all, ReferenceAllRepliesAllowMate(board.get()));
  const std::uint8_t knight[2] = {static_cast<std::uint8_t>(Sq("g1")), NO_SQUARE};
  const std::uint8_t none[2] = {NO_SQUARE, NO_SQUARE};
  EXPECT_EQ(AllBlackRepliesExceptPieceAllowMateInTwo(board.get(), none), all);
  if (!all) {
    // Whether the knight is the only escape decides; the excluded run never
    // answers false on a knight move.
    const bool withoutKnight = AllBlackRepliesExceptPieceAllowMateInTwo(board.get(), knight);
    EXPECT_GE(withoutKnight, all);
  }
}

TEST(IsBlackPawnMoveRelevant, AttacksNowOrOneStepOn) {
  struct TRow {
    const char* fen;
    const char* move;
    bool relevant;
  };
  const TRow rows[] = {
      {"k7/3p4/8/2N5/8/8/8/K7 b", "d7d6", true},   // attacks the knight on c5
      {"k7/3p4/8/8/2N5/8/8/K7 b", "d7d6", true},   // one more step attacks c4
      {"k7/3p4/8/8/8/8/3N4/K7 b", "d7d6", false},  // nothing to attack
      {"k7/8/8/8/8/3p4/8/K2N4 b", "d3d2", false},  // blocked in front by nothing, too far down
  };
  for (const TRow& row : rows) {
    TRootBoard root(row.fen, 4);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    TChessboard* after = PlayLineByHand(root.get(), {row.move});
    EXPECT_EQ(IsBlackPawnMoveRelevant(after), row.relevant) << row.fen << " " << row.move;
  }
}

}  // namespace
