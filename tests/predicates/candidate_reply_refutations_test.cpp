#include <gtest/gtest.h>

#include <vector>

#include "board/make_white_move.h"
#include "brute_force_moves.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "move_test_helpers.h"
#include "predicates/candidate_reply_refutations.h"
#include "random_positions.h"

namespace {

using movetest::ParseMove;
using movetest::Sq;
using movetest::TRootBoard;

TEST(CandidateReplyTests, MaterialRepliesMateAndStalemate) {
  TRootBoard stalemate("7k/5Q2/6K1/8/8/8/8/8 b");
  ASSERT_TRUE(stalemate.IsSetUp());
  EXPECT_FALSE(AllBlackRepliesLoseMaterial(stalemate.get(), 3, -1));
  EXPECT_FALSE(AllBlackRepliesLoseFigureOrPawnRace(stalemate.get()));
  TRootBoard mate("7k/6Q1/6K1/8/8/8/8/8 b");
  ASSERT_TRUE(mate.IsSetUp());
  EXPECT_TRUE(AllBlackRepliesLoseMaterial(mate.get(), 3, -1));
  EXPECT_TRUE(AllBlackRepliesLoseFigureOrPawnRace(mate.get()));
}

TEST(CandidateReplyTests, TakingAWhiteFigureIsNeverAnswered) {
  // The only legal reply to the knight's check takes the knight.
  TRootBoard b("4b1rk/5Npp/8/8/8/8/8/7K b");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_FALSE(AllBlackRepliesLoseFigureOrPawnRace(b.get()));
}

TEST(CandidateReplyTests, RepliesToASquareAllowPromotion) {
  // No Black man can reach a4: nothing to examine.
  TRootBoard none("4n2k/K2P4/8/8/8/8/8/6b1 b");
  ASSERT_TRUE(none.IsSetUp());
  EXPECT_TRUE(AllBlackRepliesToSquareAllowPromotion(none.get(), static_cast<std::int8_t>(Sq("a4"))));
  // After Bg1-h2 the d7 pawn promotes on d8, which Black cannot take.
  EXPECT_TRUE(AllBlackRepliesToSquareAllowPromotion(none.get(), static_cast<std::int8_t>(Sq("h2"))));
  // Pinned along the seventh rank by the h7 rook it can neither push nor
  // take the e8 knight.
  TRootBoard rank("4n2k/K2P3r/8/8/8/8/8/6b1 b");
  ASSERT_TRUE(rank.IsSetUp());
  EXPECT_FALSE(AllBlackRepliesToSquareAllowPromotion(rank.get(), static_cast<std::int8_t>(Sq("h2"))));
  // Pinned along the diagonal by the e8 bishop it cannot push, but it takes
  // the pinning bishop.
  TRootBoard diagonal("4b2k/3P4/8/1K6/8/8/8/7r b");
  ASSERT_TRUE(diagonal.IsSetUp());
  EXPECT_TRUE(AllBlackRepliesToSquareAllowPromotion(diagonal.get(), static_cast<std::int8_t>(Sq("h2"))));
  // The same capture when the h8 rook takes back: nothing is answered.
  TRootBoard guarded("4b2r/3P4/8/1K6/8/8/7k/8 b");
  ASSERT_TRUE(guarded.IsSetUp());
  EXPECT_FALSE(AllBlackRepliesToSquareAllowPromotion(guarded.get(), static_cast<std::int8_t>(Sq("h1"))));
}

TEST(CandidateReplyTests, KingEscapesAllowMateInFour) {
  // Not in check.
  TRootBoard quiet("8/8/8/3k4/8/8/8/7K b");
  ASSERT_TRUE(quiet.IsSetUp());
  EXPECT_FALSE(AllBlackKingEscapesAllowMateInFour(quiet.get()));
  // The b2 rook can interpose on d2.
  TRootBoard interpose("8/8/8/3k4/8/8/1r6/3R3K b");
  ASSERT_TRUE(interpose.IsSetUp());
  EXPECT_FALSE(AllBlackKingEscapesAllowMateInFour(interpose.get()));
  // The checking rook can be taken.
  TRootBoard take("8/8/8/8/8/8/1k6/1R5K b");
  ASSERT_TRUE(take.IsSetUp());
  EXPECT_FALSE(AllBlackKingEscapesAllowMateInFour(take.get()));
  // Every escape goes to the edge: none is tested.
  TRootBoard edge("1RR5/8/8/8/8/8/1k6/7K b");
  ASSERT_TRUE(edge.IsSetUp());
  EXPECT_TRUE(AllBlackKingEscapesAllowMateInFour(edge.get()));
}

class TStoredMoves {
 public:
  TStoredMoves(TChessboard* board, std::vector<TMove> moves) : m_Moves(std::move(moves)), m_pBoard(board) {
    THeuristicLineState& line = board->m_pSearchContext->m_State.m_Plain.m_HeuristicLine;
    WritableStoredWhiteMoves(line).m_ucStoredWhiteMoveCount = static_cast<std::uint8_t>(m_Moves.size());
    WritableStoredWhiteMoves(line).m_pStoredWhiteMoves = m_Moves.data();
    WritableStoredWhiteMoves(line).m_pStoredWhiteMovesOwner = board;
  }
  ~TStoredMoves() {
    THeuristicLineState& line = m_pBoard->m_pSearchContext->m_State.m_Plain.m_HeuristicLine;
    WritableStoredWhiteMoves(line).m_ucStoredWhiteMoveCount = 0;
    WritableStoredWhiteMoves(line).m_pStoredWhiteMoves = nullptr;
    WritableStoredWhiteMoves(line).m_pStoredWhiteMovesOwner = nullptr;
  }
  TStoredMoves(const TStoredMoves&) = delete;
  TStoredMoves& operator=(const TStoredMoves&) = delete;

 private:
  std::vector<TMove> m_Moves;
  TChessboard* m_pBoard;
};

TEST(CandidateReplyTests, UncapturableStoredChecks) {
  TRootBoard b("4k3/8/8/8/8/8/8/R3K2R w", 7);
  ASSERT_TRUE(b.IsSetUp());
  {
    TStoredMoves stored(b.get(), {});
    EXPECT_FALSE(HasUncapturableCheckAmongStoredMoves(b.get()));
  }
  {
    // a1-a2 gives no check; a1-a8 checks and cannot be taken.
    TStoredMoves stored(b.get(), {ParseMove("a1a2"), ParseMove("a1a8")});
    EXPECT_TRUE(HasUncapturableCheckAmongStoredMoves(b.get()));
  }
  TRootBoard guarded("3rk3/8/8/8/8/8/8/R3K3 w", 7);
  {
    TStoredMoves stored(guarded.get(), {ParseMove("a1a8")});
    EXPECT_FALSE(HasUncapturableCheckAmongStoredMoves(guarded.get()));
  }
  // Black to move: asked after a Black pass; in check there is no answer.
  TRootBoard black("4k3/8/8/8/8/8/8/R3K3 b", 6);
  {
    TStoredMoves stored(black.get(), {ParseMove("a1a8")});
    EXPECT_TRUE(HasUncapturableCheckAmongStoredMoves(black.get()));
  }
  TRootBoard checked("4k3/8/8/8/8/8/8/4R1K1 b", 6);
  {
    TStoredMoves stored(checked.get(), {ParseMove("e1e2")});
    EXPECT_FALSE(HasUncapturableCheckAmongStoredMoves(checked.get()));
  }
}

// With every legal White move stored, the test agrees with the replies the
// rules allow: a direct check whose checker no legal reply takes, or a check
// by another man where the moved man stands away from the king or guarded.
TEST(CandidateReplyTests, StoredChecksAgreeWithLegalReplies) {
  TRandomPositions positions(4242);
  int checks = 0;
  for (int i = 0; i < 2500; ++i) {
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), true);
    std::vector<TMove> legal;
    bool expected = false;
    for (const brute::TRefMove& m : brute::PseudoLegalMoves(*b.get(), true)) {
      if (!brute::LeavesKingSafe(*b.get(), m, true)) continue;
      TMove move = MakeMove(m.from, m.to, m.promotion);
      TChessboard copy = *b.get();
      copy.m_pParent = b.get();
      if (MakeWhiteMove(&copy, move) == MAKE_MOVE_REFUSED) continue;
      legal.push_back(MakeMove(m.from, m.to, m.promotion));
      TChessboard after = brute::PlayOnSquares(*b.get(), m);
      after.m_pParent = b.get();
      after.m_LastMove = MakeMove(m.from, m.to, m.promotion);
      const int king = brute::KingSquareOf(after, false);
      std::vector<int> checkers;
      for (int s = 0; s < 64; ++s)
        if (brute::IsWhiteMan(after.m_ucSquares[s]) && brute::Attacks(after, s, king)) checkers.push_back(s);
      if (checkers.empty()) continue;
      ++checks;
      if (checkers.size() == 1 && checkers[0] == m.to) {
        bool taken = false;
        for (const brute::TRefMove& r : brute::PseudoLegalMoves(after, false)) {
          const bool enPassant =
              (after.m_ucSquares[r.from] & 0x1f) == 2 && after.m_ucSquares[r.to] == 0 && FileOf(r.from) != FileOf(r.to);
          const bool takesChecker = r.to == m.to || (enPassant && SquareAt(FileOf(r.to), RankOf(r.from)) == m.to);
          if (takesChecker && brute::LeavesKingSafe(after, r, false)) taken = true;
        }
        if (!taken) expected = true;
      } else {
        TChessboard withoutKing = after;
        withoutKing.m_ucSquares[king] = 0;
        if (KingDistance(m.to, king) != 1 || brute::IsAttackedBy(withoutKing, m.to, true)) expected = true;
      }
    }
    TStoredMoves stored(b.get(), legal);
    ASSERT_EQ(HasUncapturableCheckAmongStoredMoves(b.get()), expected) << fen;
  }
  EXPECT_GT(checks, 2000);
}

}  // namespace
