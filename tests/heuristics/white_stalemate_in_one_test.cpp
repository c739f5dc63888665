// White's stalemate in one, against the rules of chess: the brute-force
// legal moves say whether some White move stalemates.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "brute_force_checks.h"
#include "brute_force_moves.h"
#include "heuristics/common/white_stalemate_in_one.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::TRootBoard;

// Some legal White move leaves Black out of check and without a legal move.
bool HasStalematingMove(const TChessboard& b) {
  for (const brute::TRefMove& m : brute::PseudoLegalMoves(b, true)) {
    if (!brute::LeavesKingSafe(b, m, true)) continue;
    TChessboard after = brute::PlayOnSquares(b, m);
    // Black's en-passant answer to a double step needs the move on record.
    after.m_pParent = const_cast<TChessboard*>(&b);
    after.m_LastMove = MakeMove(m.from, m.to, m.promotion);
    if (brute::IsAttackedBy(after, brute::KingSquareOf(after, false), true)) continue;
    if (brute::LegalMoveTexts(after, false).empty()) return true;
  }
  return false;
}

int BlackFigures(const TChessboard* b) {
  const std::uint8_t* c = b->m_ucFigureCounts;
  return c[FC_BLACK_KNIGHTS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_QUEENS];
}

TEST(CanWhiteStalemateInOne, TableOfPositions) {
  const struct {
    const char* fen;
    bool stalemate;  // what the routine answers
    bool chess;      // whether some White move stalemates
  } rows[] = {
      // Black has a king and a blocked pawn only: the quiet Kf7 is found.
      {"7k/7p/5K1P/8/8/8/8/8 w", true, true},
      {"7k/8/8/8/8/8/P7/K7 w", false, false},
      // Black's only piece, the c8 bishop, is frozen by the a8 rook: every
      // move is tried, and Kf7 stalemates.
      {"R1b4k/7p/5K1P/8/8/8/8/8 w", true, true},
      // Rxa1 takes the last mobile figure: with one Black figure only the
      // moves onto its square, with two (the h7 bishop frozen) every capture.
      {"7k/5K1p/7P/8/8/8/R7/n7 w", true, true},
      {"7k/5K1b/8/8/8/8/R7/n6R w", true, true},
      // Be1-c3 pins the d4 knight to the h8 king: stalemate.
      {"7k/5K1p/7P/8/3n4/8/8/4B3 w", true, true},
      // A bishop there moves along the pin line: no stalemate.
      {"7k/5K1p/7P/8/3b4/8/8/4B3 w", false, false},
      // Bf4-d2 pins the c3 knight to the a5 king and takes the g5 pawn's
      // only capture away. Of the pinning moves only those of the last man
      // a slider could pin are tried, here the g5 pawn's on the king's rank
      // (none: the c5 knight stands between), so the stalemate is missed.
      {"8/8/2K5/k1N3p1/5BP1/2n5/1R6/8 w", false, true},
      // Without the pawn the knight is the last such man: Bd2 is found.
      {"8/8/2K5/k1N5/5BP1/2n5/1R6/8 w", true, true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(HasStalematingMove(*b.get()), row.chess) << row.fen;
    const TChessboard before = *b.get();
    EXPECT_EQ(CanWhiteStalemateInOne(b.get()), row.stalemate) << row.fen;
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << row.fen;
  }
}

TEST(CanWhiteStalemateInOne, PassInOneColourPlayIsAMove) {
  // Kf7 ends on a square White may use; Black still has its pass.
  TRootBoard b("7k/7p/5K1P/8/8/8/8/8 w");
  ASSERT_TRUE(b.IsSetUp());
  b->m_ucPlayFlags = static_cast<std::uint8_t>(b->m_ucPlayFlags | 1);
  EXPECT_FALSE(CanWhiteStalemateInOne(b.get()));
}

TEST(CanWhiteStalemateInOne, NoPlyLeftNoStalemate) {
  TRootBoard b("7k/7p/5K1P/8/8/8/8/8 w", 1);
  ASSERT_TRUE(b.IsSetUp());
  b->m_usPliesLeft = 0;
  EXPECT_FALSE(CanWhiteStalemateInOne(b.get()));
}

// A stalemate it reports is one in chess; with no Black figure left to
// move it tries every move, so then it agrees with chess both ways. The
// board is handed back unchanged.
TEST(CanWhiteStalemateInOne, AgreesWithChessOnRandomPositions) {
  TRandomPositions positions(0x18175);
  TRandomPositionOptions options;
  options.minMen = 1;
  options.maxMen = 10;
  int stalemates = 0;
  for (int i = 0; i < 3000; ++i) {
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), true, options);
    const TChessboard before = *b.get();
    const bool found = CanWhiteStalemateInOne(b.get());
    ASSERT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << fen;
    const bool chess = HasStalematingMove(*b.get());
    if (found) {
      ASSERT_TRUE(chess) << fen;
      ++stalemates;
    }
    if (BlackFigures(b.get()) == 0) {
      ASSERT_EQ(found, chess) << fen;
    }
  }
  EXPECT_GT(stalemates, 5);
}

}  // namespace
