#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mate_positions.h"
#include "mate_reference.h"
#include "search/mate_in_one.h"
#include "search/mate_in_one_variants.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

struct TMateRow {
  const char* fen;
  bool mate;
  const char* why;
};

// Each row's answer is also confirmed by the reference, so a wrong row
// cannot hide a wrong solver.
const TMateRow kRows[] = {
    {"r1b5/nkn5/1p6/P7/8/8/8/1R5K w", true, "one rook, three free squares: Rxb6 takes all three"},
    {"6k1/5ppp/8/8/8/8/8/R5K1 w", true, "back-rank mate"},
    {"6k1/5ppp/8/8/8/8/5PPP/6K1 w", false, "king and pawns only"},
    {"7k/8/6K1/8/8/8/8/R7 w", true, "rook mate in the corner"},
    {"7k/8/5K2/8/8/8/8/R7 w", false, "the king can step to g8 after Ra8"},
    {"4k3/8/4K3/8/8/8/8/7R w", true, "Rh8 mate on the edge"},
    {"3k4/8/3K4/8/8/8/8/7R w", true, "Rh8 mate"},
    {"8/8/8/8/8/2k5/8/R3K2R w", false, "no mate; castling is no check here"},
    {"8/8/8/8/8/8/1k6/R3K2R w", false, "the Black king on b2 walks away"},
    {"6Q1/8/8/8/8/8/8/k1K5 w", true, "Qa8 or Qg7 and the corner king is mated"},
    {"k7/8/1K6/8/8/8/8/6B1 w", false, "a lone bishop never mates"},
    {"k7/8/K7/8/8/8/8/3B3R w", true, "Rh8 mate, the bishop guards nothing needed"},
    {"kb6/p7/K7/8/8/8/8/6B1 w", false, "Bd4 is no check"},
    {"k7/p7/PK6/8/8/8/8/8 w", false, "stalemate-ish corner, no mate"},
    {"7k/6pp/8/8/8/8/8/1B4KR w", false, "Be4 gives no check (h-file blocked by the pawn)"},
    {"6rk/6pp/8/6N1/8/8/8/6K1 w", true, "smothered mate Nf7"},
    {"k7/2K5/8/8/8/8/1P6/8 w", false, "b4 is no check"},
    {"1k6/8/1K6/8/8/8/8/7Q w", true, "Qh8 or Qb7 mate"},
    {"7k/7p/8/8/3R4/8/1B6/K7 w", true, "Rd8 mate, a double check with the bishop"},
    {"7k/7p/8/8/3R4/8/8/K7 w", false, "after Rd8+ the king steps to g7"},
    // A free square that only the line the checking man leaves takes.
    {"6nk/R3N2n/8/8/8/8/8/K7 w", true, "Ng6 mate: leaving e7 opens the rook's rank to g7"},
    {"6nk/4N2n/8/8/8/8/8/K7 w", false, "after Ng6+ the king steps to g7"},
    {"8/8/8/8/8/1k6/8/1K1Q4 w", false, "Qd3+ and the other checks leave the king a square"},
    {"7k/5K2/8/8/8/8/8/1Q6 w", true, "Qh1 mate: the queen covers h7 on its way up the file"},
};

bool SetRow(TRootBoard& board, const TMateRow& row) { return board.Set(row.fen, 1); }

TEST(IsWhiteMateInOne, KnownPositions) {
  for (const TMateRow& row : kRows) {
    TRootBoard board;
    if (!SetRow(board, row)) {
      EXPECT_FALSE(row.mate) << row.fen;
      continue;
    }
    EXPECT_EQ(materef::WhiteMatesWithin(board.get(), 1), row.mate)
        << "reference: " << row.fen << " (" << row.why << ")";
    EXPECT_EQ(IsWhiteMateInOne(board.get()), row.mate) << row.fen << " (" << row.why << ")";
  }
}

// Lines played by hand, so that castling and en passant rights come from
// the line as the engine sees them.
TEST(IsWhiteMateInOne, CastlingAndEnPassantMates) {
  {
    // O-O: the rook lands on f1 and checks up the open f-file.
    TRootBoard b("4kq2/4p1p1/8/8/8/8/8/4K2R w", 1);
    ASSERT_TRUE(b.IsSetUp());
    EXPECT_FALSE(IsWhiteMateInOne(b.get())) << "the king escapes";
  }
  {
    TRootBoard b("4rkr1/4p1p1/8/8/8/8/8/4K2R w", 1);
    ASSERT_TRUE(b.IsSetUp());
    EXPECT_TRUE(materef::WhiteMatesWithin(b.get(), 1));
    EXPECT_TRUE(IsWhiteMateInOne(b.get())) << "O-O mates";
  }
  {
    // O-O-O checks along the first rank toward a Black king on h1: the only
    // mate (Rd1 is blocked by the king, the king's steps off the rank are
    // covered by the rook on a2).
    TRootBoard b("8/1p6/8/8/8/7B/r5Pp/R3K2k w", 1);
    ASSERT_TRUE(b.IsSetUp());
    EXPECT_TRUE(materef::WhiteMatesWithin(b.get(), 1));
    EXPECT_TRUE(IsWhiteMateInOne(b.get()));
  }
  {
    // The same after the rook left a1 and came back: no castling, no mate.
    TRootBoard b("8/1p6/8/8/8/7B/r5Pp/R3K2k w", 5);
    ASSERT_TRUE(b.IsSetUp());
    TChessboard* after = movetest::PlayLineByHand(b.get(), {"a1b1", "b7b6", "b1a1", "b6b5"});
    EXPECT_FALSE(materef::WhiteMatesWithin(after, 1));
    EXPECT_FALSE(IsWhiteMateInOne(after));
  }
  {
    // d7-d5 blocks the bishop's check; exd6 en passant opens it again.
    TRootBoard b("k7/3p3R/8/4P3/8/8/7K/1R5B b", 2);
    ASSERT_TRUE(b.IsSetUp());
    TChessboard* after = movetest::PlayLineByHand(b.get(), {"d7d5"});
    EXPECT_TRUE(materef::WhiteMatesWithin(after, 1));
    EXPECT_TRUE(IsWhiteMateInOne(after));
  }
}

// The board comes back byte for byte, also after an in-place test that
// mated; the answer is the reference's.
TEST(IsWhiteMateInOne, AgreesWithTheReferenceOnRandomPositions) {
  matepos::TMatePositionSource source(20260101);
  constexpr int kPositions = 20000;
  int mates = 0;
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  for (int i = 0; i < kPositions; ++i) {
    const bool wantMate = (i & 1) == 0;
    TChessboard* b = nullptr;
    bool reference = false;
    for (int tries = 0; tries < 200; ++tries) {
      b = source.Next(root, 1 + 2 * (i % 4));
      reference = materef::WhiteMatesWithin(b, 1);
      if (reference == wantMate) break;
    }
    mates += reference;
    TChessboard before = *b;
    const bool answer = IsWhiteMateInOne(b);
    ASSERT_EQ(answer, reference) << matepos::Describe(b);
    ASSERT_EQ(std::memcmp(&before, b, sizeof before), 0) << "board changed: " << matepos::Describe(b);
    ASSERT_EQ(IsWhiteMateInOneWithoutRefutation(b), reference) << matepos::Describe(b);
  }
  EXPECT_GT(mates, kPositions / 3);
}

}  // namespace
