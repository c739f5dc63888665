// Checks and batteries of one White man, White mobility by the pin rule, and
// the pin freeze of White men: fixed cases, then random positions against
// the legal moves found by the rules.

#include "predicates/battery_unmasking.h"

#include <gtest/gtest.h>

#include <cstring>

#include "board/board_geometry.h"
#include "brute_force_checks.h"
#include "move_test_helpers.h"
#include "predicates/white_pin_freeze.h"
#include "random_positions.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(CanFigureGiveCheckOrUnmaskBattery, Cases) {
  struct {
    const char* fen;
    const char* square;
    bool expected;
  } cases[] = {
      // The knight in front of the rook can jump off the file.
      {"k7/8/8/N7/8/8/8/R6K w", "a1", true},
      {"k7/8/8/N7/8/P7/8/R6K w", "a1", false},
      // A pawn on the king's file only unmasks by a capture, which a pin forbids.
      {"1k6/8/8/1P6/8/8/8/1R4K1 w", "b1", false},
      {"1k6/8/n7/1P6/8/8/8/1R4K1 w", "b1", true},
      {"1k6/8/n7/rP2K3/8/8/8/1R6 w", "b1", false},
      // The king in front steps off the line, not along it.
      {"k7/8/8/8/K7/8/8/R7 w", "a1", true},
      {"kr6/8/8/8/K7/8/8/R7 w", "a1", false},
      // The queen's own checks do not matter: the knight has a jump.
      {"8/8/6k1/8/4N3/8/2Q5/K7 w", "c2", true},
      // A man that checks by itself.
      {"k7/8/8/8/8/8/8/1R5K w", "b1", true},
      // A piece of the wrong kind for its line is no rear man.
      {"k7/8/8/N7/8/8/8/B6K w", "a1", false},
      // Black to move: asked after a pass.
      {"k7/8/8/N7/8/8/8/R6K b", "a1", true},
      {"k7/8/8/N7/8/P7/8/R6K b", "a1", false},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    std::uint8_t before[64];
    std::memcpy(before, board->m_ucSquares, 64);
    EXPECT_EQ(CanFigureGiveCheckOrUnmaskBattery(board.get(), Sq(c.square)), c.expected) << c.fen;
    EXPECT_EQ(std::memcmp(before, board->m_ucSquares, 64), 0) << c.fen;
  }
}

TEST(CanWhiteFigureMove, Cases) {
  struct {
    const char* fen;
    const char* square;
    bool expected;
  } cases[] = {
      // A rook whose four neighbours hold White men.
      {"7k/8/8/3P4/2PRP3/3P4/8/K7 w", "d4", false},
      {"7k/8/8/3P4/2PR4/3P4/8/K7 w", "d4", true},
      // A knight pinned to its king, and one free.
      {"7k/8/8/8/8/2b5/1N6/K7 w", "b2", false},
      {"7k/8/8/8/8/8/1N6/K7 w", "b2", true},
      // A bishop pinned on its diagonal slides along it; a rook there cannot.
      {"7k/8/8/8/8/2b5/1B6/K7 w", "b2", true},
      {"7k/8/8/8/8/2b5/1R6/K7 w", "b2", false},
      // A pawn pinned on its file pushes; one on a rank cannot move.
      {"k3r3/8/8/8/8/8/4P3/4K3 w", "e2", true},
      {"7k/8/8/8/r2PK3/8/8/8 w", "d4", false},
      // A pawn pinned on a diagonal may take its pinner.
      {"7k/8/8/8/8/2b5/1P6/K7 w", "b2", true},
      {"7k/8/8/8/3b4/8/1P6/K7 w", "b2", false},
      // A blocked pawn.
      {"7k/8/8/8/8/1n6/1P6/K7 w", "b2", false},
      // The king: a free unattacked neighbour.
      {"7k/8/8/8/8/8/1r6/K7 w", "a1", true},
      {"7k/8/8/8/8/8/1r6/Kq6 w", "a1", false},
      // Other codes.
      {"7k/8/8/8/8/8/1n6/K7 w", "b2", false},
      {"7k/8/8/8/8/8/8/K7 w", "b2", false},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(CanWhiteFigureMove(board.get(), Sq(c.square)), c.expected) << c.fen;
    EXPECT_EQ(board->m_ucSquares[board->WhiteKingSquare()], WHITE_KING);
  }
}

// Pawns count as frozen on every line: the callers that let a pinned pawn
// push along its king's file or take its pinner make that exception.
TEST(IsWhiteFigureFrozenByPin, ByKindAndLine) {
  struct {
    const char* fen;
    const char* square;
    bool expected;
  } cases[] = {
      {"7k/8/8/8/8/2b5/1N6/K7 w", "b2", true},  {"7k/8/8/8/8/2b5/1B6/K7 w", "b2", false},
      {"7k/8/8/8/8/2b5/1R6/K7 w", "b2", true},  {"7k/8/8/8/8/2q5/1Q6/K7 w", "b2", false},
      {"7k/8/8/8/8/2r5/1N6/K7 w", "b2", false}, {"7k/8/8/8/r2RK3/8/8/8 w", "d4", false},
      {"7k/8/8/8/r2BK3/8/8/8 w", "d4", true},   {"k3r3/8/8/8/8/8/4P3/4K3 w", "e2", true},
      {"7k/8/8/8/3b4/8/1P6/K7 w", "b2", true},  {"7k/8/8/8/8/2b5/1P6/K7 w", "b2", true},
      {"7k/8/8/8/8/8/1N6/K7 w", "b2", false},   {"7k/8/8/8/8/2b5/1n6/K7 w", "b2", false},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    const int s = Sq(c.square);
    EXPECT_EQ(IsWhiteFigureFrozenByPin(board.get(), FileOf(s), RankOf(s)), c.expected) << c.fen;
  }
}

// White not in check: a man can move by the pin rule exactly when it has a
// legal move other than castling, en passant and the double step; a true
// battery answer is a legal checking move of the man or of the man in front.
TEST(BatteryProperty, AgreesWithLegalMoves) {
  TRandomPositions random(31337);
  int batteries = 0;
  for (int i = 0; i < 3000; ++i) {
    TRootBoard root;
    random.Next(*root.get(), true);
    TChessboard* board = root.get();
    if (board->m_cWhiteKingChecker != CHECKER_NONE) continue;
    const auto moves = brute::PseudoLegalMoves(*board, true);
    const auto checks = brute::CheckingMoves(*board, true);
    for (int s = 0; s < 64; ++s) {
      if (!IsWhite(board->m_ucSquares[s])) continue;
      bool legal = false;
      for (const brute::TRefMove& m : moves) {
        const TFigureCode c = board->m_ucSquares[s];
        const bool castling = c == WHITE_KING && (m.to - m.from == 2 || m.from - m.to == 2);
        const bool doubleStep = c == WHITE_PAWN && m.to - m.from == 16;
        if (m.from == s && !castling && !doubleStep && brute::LeavesKingSafe(*board, m, true)) legal = true;
      }
      EXPECT_EQ(CanWhiteFigureMove(board, s), legal) << "square " << s << " " << brute::BoardText(*board);
      if (!CanFigureGiveCheckOrUnmaskBattery(board, s)) continue;
      // The man itself, or the one between it and the Black king.
      const int k = board->BlackKingSquare();
      int front = -1;
      if (s != k && board_geometry::AreAligned(s, k)) {
        const int fs = (FileOf(k) > FileOf(s)) - (FileOf(k) < FileOf(s));
        const int rs = (RankOf(k) > RankOf(s)) - (RankOf(k) < RankOf(s));
        for (int q = s + 8 * rs + fs; q != k; q += 8 * rs + fs)
          if (board->m_ucSquares[q] != EMPTY) front = q;
      }
      bool fact = false;
      for (const brute::TRefMove& m : checks)
        if (m.from == s || m.from == front) fact = true;
      if (front >= 0) ++batteries;
      EXPECT_TRUE(fact) << "square " << s << " " << brute::BoardText(*board);
    }
  }
  EXPECT_GT(batteries, 100);
}

}  // namespace
