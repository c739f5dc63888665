// Capture safety tests and the line-exposure tests they use: fixed cases,
// then random positions in which every "true" must be a chess fact: a legal
// capture after which Black has no legal move taking the capturer.

#include "predicates/capture_safety.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "brute_force_checks.h"
#include "double_step_positions.h"
#include "move_test_helpers.h"
#include "predicates/check_geometry.h"
#include "predicates/line_exposure.h"
#include "random_positions.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

bool CanCapture(TChessboard* board, const char* square) {
  const int t = Sq(square);
  return CanWhiteCaptureOnSquare(board, FileOf(t), RankOf(t));
}

// The board's squares are unchanged by a call.
struct TSquaresKept {
  explicit TSquaresKept(const TChessboard* board) : m_pBoard(board) { std::memcpy(m_Saved, board->m_ucSquares, 64); }
  bool Kept() const { return std::memcmp(m_Saved, m_pBoard->m_ucSquares, 64) == 0; }
  const TChessboard* m_pBoard;
  std::uint8_t m_Saved[64];
};

TEST(LineExposure, EnPassantDiscoveredChecks) {
  struct {
    const char* fen;    // Black to move: the double step is played first
    const char* step;   // Black's double step
    const char* taker;  // the White pawn's square
    bool expected;
  } cases[] = {
      // The taken pawn's square opens a diagonal to a bishop.
      {"8/4p3/8/3P4/8/8/1B6/K6k b", "e7e5", "d5", false},
      {"7k/4p3/8/3P4/8/2B5/8/K7 b", "e7e5", "d5", true},
      // Both pawns leave the rank between the king and a rook.
      {"8/4p3/8/k2P3R/8/8/8/K7 b", "e7e5", "d5", true},
      {"8/4p3/8/k2P2nR/8/8/8/K7 b", "e7e5", "d5", false},
      // The capturing pawn leaves the king's file.
      {"3k4/4p3/8/3P4/8/8/8/K2R4 b", "e7e5", "d5", true},
      // It leaves a diagonal whose landing square lies on another diagonal of the king.
      {"8/4p3/8/3P4/2B5/8/8/K5k1 b", "e7e5", "d5", false},
      {"7k/4p3/8/3P4/8/1B6/8/K7 b", "e7e5", "d5", false},
  };
  for (const auto& c : cases) {
    TRootBoard root(c.fen);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    TChessboard* board = PlayLineByHand(root.get(), {c.step});
    const TMove step = movetest::ParseMove(c.step);
    const int taker = Sq(c.taker);
    const TSquaresKept kept(board);
    EXPECT_EQ(IsMoveOnLineWithBlackKing(board, MakeMove(taker, step.m_ucTo + 8)), c.expected) << c.fen;
    EXPECT_TRUE(kept.Kept());
  }
}

TEST(LineExposure, PinnedMenLeavingTheirLine) {
  // White king a5, White pawn d5, Black pawn e5, Black rook h5.
  TRootBoard white("7k/8/8/K2Pp2r/8/8/8/8 w");
  ASSERT_TRUE(white.IsSetUp());
  const TSquaresKept kept(white.get());
  EXPECT_FALSE(ExposesWhiteKingOnLine(white.get(), 3, 4, 4, 5, -1));
  // With the Black pawn taken off (en passant), the pawn is pinned.
  EXPECT_TRUE(ExposesWhiteKingOnLine(white.get(), 3, 4, 4, 5, Sq("e5")));
  EXPECT_TRUE(kept.Kept());
  // A rook pinned on a file may move along it.
  TRootBoard rook("4r2k/8/8/8/8/8/4R3/4K3 w");
  EXPECT_FALSE(ExposesWhiteKingOnLine(rook.get(), 4, 1, 4, 5, -1));
  EXPECT_TRUE(ExposesWhiteKingOnLine(rook.get(), 4, 1, 0, 1, -1));
  // The Black twin.
  TRootBoard black("4k3/4n3/8/8/8/8/8/K3R3 b");
  EXPECT_TRUE(ExposesBlackKingOnLine(black.get(), 4, 6, 3, 4, -1));
  TRootBoard blackFree("4k3/4n3/8/8/8/8/8/K2R4 b");
  EXPECT_FALSE(ExposesBlackKingOnLine(blackFree.get(), 4, 6, 3, 4, -1));
}

TEST(CanWhiteCaptureOnSquare, KingAndSingleCandidates) {
  struct {
    const char* fen;
    const char* target;
    bool expected;
  } cases[] = {
      // The king takes an undefended knight; a defended one it cannot.
      {"7k/8/8/8/8/3n4/3K4/8 w", "d3", true},
      {"7k/8/8/5b2/8/3n4/3K4/8 w", "d3", false},
      // A rook and a bishop against a knight guarded by the king only.
      {"8/8/4k3/3n4/8/1B6/8/K2R4 w", "d5", true},
      // The rook alone: the king takes back.
      {"8/8/4k3/3n4/8/8/8/K2R4 w", "d5", false},
      // ... unless a second rook behind it guards the square.
      {"3R4/8/4k3/3n4/8/8/8/K2R4 w", "d5", true},
      // A pawn guard of Black's makes a capture by the rook lose the rook.
      {"7k/8/2p5/3n4/8/8/8/K2R4 w", "d5", false},
      // A pinned Black guard does not count.
      {"7k/8/2p5/1B1n4/8/8/8/K2R4 w", "d5", false},
      {"4k3/8/4p3/3n4/8/8/8/K2RR3 w", "d5", true},
      // White in check by another man: no capture counts.
      {"7k/8/8/3n4/8/8/8/K2R3r w", "d5", false},
      // Double check: only the king, by step 1.
      {"7k/8/8/8/8/1n6/r7/K7 w", "b3", false},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    const TSquaresKept kept(board.get());
    EXPECT_EQ(CanCapture(board.get(), c.target), c.expected) << c.fen;
    EXPECT_TRUE(kept.Kept()) << c.fen;
  }
}

TEST(CanWhiteCaptureOnSquare, EnPassant) {
  // After d7-d5 the pawn on e5 takes en passant; the knight on c7... none guards d6.
  TRootBoard root("7k/3p4/8/4P3/8/8/8/K7 b");
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* board = PlayLineByHand(root.get(), {"d7d5"});
  EXPECT_TRUE(CanCapture(board, "d5"));
  // A Black bishop on f8 would take back on d6.
  TRootBoard guarded("5b1k/3p4/8/4P3/8/8/8/K7 b");
  board = PlayLineByHand(guarded.get(), {"d7d5"});
  EXPECT_FALSE(CanCapture(board, "d5"));
  // The king next to d6 takes back unless White guards d6.
  TRootBoard king("8/3p4/2k5/4P3/8/8/8/K7 b");
  board = PlayLineByHand(king.get(), {"d7d5"});
  EXPECT_FALSE(CanCapture(board, "d5"));
  TRootBoard kingGuarded("8/3p4/2k5/4P3/8/8/8/K2R4 b");
  board = PlayLineByHand(kingGuarded.get(), {"d7d5"});
  EXPECT_TRUE(CanCapture(board, "d5"));
  // The capture that would expose the White king is not a candidate.
  TRootBoard pinned("7k/3p4/8/K3P2r/8/8/8/8 b");
  board = PlayLineByHand(pinned.get(), {"d7d5"});
  EXPECT_FALSE(CanCapture(board, "d5"));
}

TEST(IsLastMovedFigureCapturableForFree, WhiteToMove) {
  struct {
    const char* fen;  // Black to move; the move is played by hand
    const char* move;
    bool expected;
  } cases[] = {
      // A knight moved next to an unguarded rook's file: free.
      {"7k/8/8/8/4n3/8/8/K2R4 b", "e4d6", true},
      // Guarded by a pawn: not free.
      {"7k/8/2p5/8/4n3/8/8/K2R4 b", "e4d5", false},
      // A capture is never counted.
      {"7k/8/8/8/4n3/8/3P4/K2R4 b", "e4d2", false},
      // A king move is never counted.
      {"8/8/8/8/8/4k3/8/K2R4 b", "e3e4", false},
      // Only the White king attacks: free when no Black man guards, also not
      // a slider behind the king on the line.
      {"7k/8/8/8/8/5n2/1K6/8 b", "f3d2", false},
      {"7k/8/8/8/8/4n3/1K6/8 b", "e3c2", true},
      {"7k/8/8/8/8/4n3/1K6/7r b", "e3c2", true},
      {"7k/8/8/8/8/4n3/2K5/r7 b", "e3d1", false},
      // The only Black guard is the king: free only when a second White man
      // still guards the square after the capture.
      {"8/8/3k4/8/8/2n5/8/K2R4 b", "c3d5", false},
      {"3R4/8/3k4/8/8/2n5/8/K2R4 b", "c3d5", true},
      // A discovered check: the checking rook is the man to take.
      {"r6R/8/8/8/n7/6k1/8/K7 b", "a4c5", true},
      {"r6R/1b6/8/8/n7/6k1/8/K7 b", "a4c5", false},
  };
  for (const auto& c : cases) {
    TRootBoard root(c.fen);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    TChessboard* board = PlayLineByHand(root.get(), {c.move});
    const TSquaresKept kept(board);
    EXPECT_EQ(IsLastMovedFigureCapturableForFree(board), c.expected) << c.fen << " " << c.move;
    EXPECT_TRUE(kept.Kept()) << c.fen;
  }
}

TEST(IsLastMovedFigureCapturableForFree, BlackToMoveLooksOnlyAtAttacks) {
  struct {
    const char* fen;  // White to move; the move is played by hand
    const char* move;
    bool expected;
  } cases[] = {
      {"3r3k/8/8/8/8/8/8/K5N1 w", "g1f3", false},
      {"3r3k/8/8/8/8/8/8/K5N1 w", "g1e2", false},
      {"7k/8/8/8/3r4/8/8/K5N1 w", "g1e2", false},
      {"7k/8/8/8/5r2/8/8/K5N1 w", "g1f3", true},
      // Guarded by White: never.
      {"7k/8/8/8/5r2/8/6P1/K5N1 w", "g1f3", false},
      // A capture: never.
      {"7k/8/8/8/5r2/5p2/8/K5N1 w", "g1f3", false},
  };
  for (const auto& c : cases) {
    TRootBoard root(c.fen);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    TChessboard* board = PlayLineByHand(root.get(), {c.move});
    EXPECT_EQ(IsLastMovedFigureCapturableForFree(board), c.expected) << c.fen << " " << c.move;
  }
}

TEST(IsLastMovedFigureCapturableForFree, DoubleCheckOnlyTheKingTakes) {
  // The bishop leaves the a-file: the rook and the bishop both check.
  struct {
    const char* fen;
    const char* move;
    bool expected;
  } cases[] = {
      {"r6k/8/8/8/8/b7/8/K7 b", "a3b2", true},
      {"r6k/8/8/8/8/b1p5/8/K7 b", "a3b2", false},
      // Two squares from the White king.
      {"r6k/8/8/b7/8/8/8/K7 b", "a5c3", false},
  };
  for (const auto& c : cases) {
    TRootBoard root(c.fen);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    TChessboard* board = PlayLineByHand(root.get(), {c.move});
    ASSERT_EQ(board->m_cWhiteKingChecker, CHECKER_DOUBLE) << c.fen;
    EXPECT_EQ(IsLastMovedFigureCapturableForFree(board), c.expected) << c.fen;
  }
}

TEST(IsWhitePromotionSquareSafe, PinsChecksAndGuards) {
  struct {
    const char* fen;
    const char* from;
    const char* to;
    bool expected;
  } cases[] = {
      // The pawn pinned on the diagonal e5-h8 may not push...
      {"k6b/6P1/8/4K3/8/8/8/8 w", "g7", "g8", false},
      // ...but may take the pinner; nothing takes back.
      {"k6b/6P1/8/4K3/8/8/8/8 w", "g7", "h8", true},
      // A Black rook on the last rank takes the new figure.
      {"r6k/8/8/8/8/8/1P6/K7 w", "b2", "b1", false},
      {"r3k3/6P1/8/8/8/8/8/K7 w", "g7", "g8", false},
      // The Black king next to the square takes unless White guards it.
      {"8/4Pk2/8/8/8/8/8/K7 w", "e7", "e8", false},
      {"8/4Pk2/8/8/8/8/8/K3R3 w", "e7", "e8", true},
      {"8/4P3/8/8/8/8/8/K5k1 w", "e7", "e8", true},
      // In check by another man: no.
      {"7k/4P3/8/8/8/8/8/K6r w", "e7", "e8", false},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    const int from = Sq(c.from), to = Sq(c.to);
    const TSquaresKept kept(board.get());
    EXPECT_EQ(IsWhitePromotionSquareSafe(board.get(), FileOf(from), RankOf(from), FileOf(to), RankOf(to)), c.expected)
        << c.fen << " " << c.from << c.to;
    EXPECT_TRUE(kept.Kept());
  }
}

// The White moves onto `to` (a capture, or en passant when `to` is the square
// behind a pawn that has just made its double step) after which no legal
// Black move lands on the capturer's square.
bool HasFreeCaptureOnto(const TChessboard& board, int to, bool enPassant) {
  for (const brute::TRefMove& m : brute::PseudoLegalMoves(board, true)) {
    const bool ep = enPassant && (board.m_ucSquares[m.from] == WHITE_PAWN) && m.to == to &&
                    board.m_ucSquares[m.to] == EMPTY && FileOf(m.from) != FileOf(m.to);
    if (!ep && (m.to != to || board.m_ucSquares[to] == EMPTY)) continue;
    if (!brute::LeavesKingSafe(board, m, true)) continue;
    TChessboard after = brute::PlayOnSquares(board, m);
    after.m_pParent = nullptr;  // no en passant for Black after a capture
    bool retaken = false;
    for (const brute::TRefMove& reply : brute::PseudoLegalMoves(after, false))
      if (reply.to == to && brute::LeavesKingSafe(after, reply, false)) retaken = true;
    if (!retaken) return true;
  }
  return false;
}

TEST(CaptureSafetyProperty, TrueAnswersAreChessFacts) {
  TRandomPositions random(424242);
  int trueCapture = 0, trueLastMoved = 0, truePromotion = 0;
  for (int i = 0; i < 3000; ++i) {
    TRootBoard root;
    const std::string fen = random.Next(*root.get(), true);
    TChessboard* board = movetest::WithDoubleStepWhenPossible(root, fen, true, random.Engine(), i % 3 == 0);
    const bool epPossible = board->m_pParent != nullptr;
    for (int t = 0; t < 64; ++t) {
      const TFigureCode c = board->m_ucSquares[t];
      const bool epTarget = epPossible && t == board->m_LastMove.m_ucTo + 8;
      if (!(IsBlack(c) && c != BLACK_KING) && !epTarget) continue;
      const bool ep = epPossible && t == board->m_LastMove.m_ucTo;
      if (!CanWhiteCaptureOnSquare(board, FileOf(t), RankOf(t))) continue;
      ++trueCapture;
      const bool fact = ep ? HasFreeCaptureOnto(*board, t + 8, true) || HasFreeCaptureOnto(*board, t, false)
                           : HasFreeCaptureOnto(*board, t, epTarget);
      EXPECT_TRUE(fact) << "capture on " << t << " " << brute::BoardText(*board);
    }
    for (int s = 48; s < 56; ++s) {
      if (board->m_ucSquares[s] != WHITE_PAWN) continue;
      for (const int to : {s + 7, s + 8, s + 9}) {
        if (FileOf(to) - FileOf(s) > 1 || FileOf(s) - FileOf(to) > 1) continue;
        const bool push = to == s + 8;
        if (push ? board->m_ucSquares[to] != EMPTY
                 : !IsBlack(board->m_ucSquares[to]) || board->m_ucSquares[to] == BLACK_KING)
          continue;
        if (!IsWhitePromotionSquareSafe(board, FileOf(s), RankOf(s), FileOf(to), RankOf(to))) continue;
        ++truePromotion;
        const brute::TRefMove m{s, to, KIND_QUEEN};
        ASSERT_TRUE(brute::IsLegalMove(*board, m, true)) << fen;
        const TChessboard after = brute::PlayOnSquares(*board, m);
        for (const brute::TRefMove& reply : brute::PseudoLegalMoves(after, false))
          EXPECT_FALSE(reply.to == to && brute::LeavesKingSafe(after, reply, false)) << "promotion " << s << to << fen;
      }
    }
  }
  // The last-moved man: a random legal Black move that takes nothing.
  for (int i = 0; i < 3000; ++i) {
    TRootBoard root;
    const std::string fen = random.Next(*root.get(), false);
    std::vector<brute::TRefMove> quiet;
    for (const brute::TRefMove& m : brute::PseudoLegalMoves(*root.get(), false))
      if (root->m_ucSquares[m.to] == EMPTY && root->m_ucSquares[m.from] != BLACK_KING && !m.promotion &&
          brute::LeavesKingSafe(*root.get(), m, false))
        quiet.push_back(m);
    if (quiet.empty()) continue;
    const brute::TRefMove m =
        quiet[std::uniform_int_distribution<int>(0, static_cast<int>(quiet.size()) - 1)(random.Engine())];
    const std::string text = movetest::MoveText(MakeMove(m.from, m.to));
    // En passant and castling are left out: the hand-played line keeps them apart.
    if ((root->m_ucSquares[m.from] & KIND_MASK) == KIND_PAWN && FileOf(m.from) != FileOf(m.to)) continue;
    TChessboard* board = PlayLineByHand(root.get(), {text.c_str()});
    if (!IsLastMovedFigureCapturableForFree(board)) continue;
    ++trueLastMoved;
    const int target = board->m_cWhiteKingChecker >= 0 && board->m_cWhiteKingChecker != CHECKER_DOUBLE &&
                               board->m_cWhiteKingChecker != m.to
                           ? board->m_cWhiteKingChecker
                           : m.to;
    TChessboard plain = *board;
    plain.m_pParent = nullptr;
    EXPECT_TRUE(HasFreeCaptureOnto(plain, target, false)) << fen << " " << text;
  }
  EXPECT_GT(trueCapture, 300);
  EXPECT_GT(trueLastMoved, 300);
  EXPECT_GT(truePromotion, 20);
}

}  // namespace
