#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "move_test_helpers.h"
#include "predicates/material_judgements.h"
#include "predicates/rook_line_cover.h"
#include "search/material_search.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

TEST(MaterialTests, EnPriseWhitePiece) {
  const struct {
    const char* fen;
    const char* expected;  // "" for none
  } rows[] = {
      // A queen attacked only by the Black queen and guarded by the king alone:
      // safe against one attacker, lost against two.
      {"3q3k/8/8/8/3Q4/4K3/8/8 w", ""},
      {"3q3k/8/8/8/3Q3q/4K3/8/8 w", "d4"},
      // A cheaper attacker wins at once.
      {"3q3k/8/8/8/r2Q4/4K3/8/8 w", "d4"},
      // A bishop attacked by a pawn, guarded or not; by a capture-only pawn
      // only when unguarded.
      {"7k/8/8/4p3/3B4/2P5/8/K7 w", "d4"},
      {"7k/8/8/4x3/3B4/2P5/8/K7 w", ""},
      {"7k/8/8/4x3/3B4/8/8/K7 w", "d4"},
      // A rook attacked only by the king: lost only when unguarded.
      {"8/8/8/4k3/3R4/2P5/8/K7 w", ""},
      {"8/8/8/4k3/3R4/8/8/K7 w", "d4"},
      // Queens before rooks before bishops before knights.
      {"7k/8/8/1p3p2/2N1B3/8/8/K7 w", "e4"},
      // Nothing but pawns.
      {"7k/8/8/3p4/4P3/8/8/K7 w", ""},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const std::uint8_t expected = row.expected[0] ? static_cast<std::uint8_t>(Sq(row.expected)) : NO_SQUARE;
    EXPECT_EQ(FindEnPriseWhitePiece(b.get()), expected) << row.fen;
  }
}

TEST(MaterialTests, QueenAwareWaitsForTheQueen) {
  // The rook moves where the Black queen attacks it: only her own attack
  // now makes a minor piece en prise, not the pawn's.
  TRootBoard root("q6k/8/8/4p3/3B4/1P6/8/R3K3 w");
  ASSERT_TRUE(root.IsSetUp());
  const TChessboard* b = PlayLineByHand(root.get(), {"a1a4"});
  EXPECT_EQ(FindEnPriseWhitePiece(b), Sq("d4"));
  EXPECT_EQ(FindEnPriseWhitePieceQueenAware(b), NO_SQUARE);
}

TEST(MaterialTests, AttackedBlackPieces) {
  TRootBoard b("7k/8/4p2p/n1pq2r1/4N3/8/8/R2R3K w");
  ASSERT_TRUE(b.IsSetUp());
  std::uint8_t squares[64], flags[64];
  const int n = ListAttackedBlackPieces(b.get(), squares, flags);
  // The unguarded knight attacked only by a dearer rook (flag 0), the
  // guarded queen attacked by a rook (flag 1); the guarded rook attacked by
  // a knight is not listed.
  ASSERT_EQ(n, 2);
  EXPECT_EQ(squares[0], Sq("a5"));
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(squares[1], Sq("d5"));
  EXPECT_EQ(flags[1], 1);
  EXPECT_TRUE(CanWhiteWinAnyBlackPiece(b.get()));
  TRootBoard guardedRook("7k/8/7p/6r1/4N3/8/8/7K w");
  EXPECT_FALSE(CanWhiteWinAnyBlackPiece(guardedRook.get()));
  EXPECT_EQ(ListAttackedBlackPieces(guardedRook.get(), squares, flags), 0);
}

TEST(MaterialTests, WinningWhiteCapture) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // (White keeps a rook besides, so that make-move's material rules
      // never refuse the capture.)
      {"7k/8/8/6r1/4N3/8/1R6/K7 w", true},
      // The knight would hang to the pawn afterwards.
      {"7k/8/7p/6r1/4N3/8/1R6/K7 w", false},
      // In check: the king takes the unguarded checker, not a guarded one.
      {"7k/8/8/8/8/2R5/r7/K7 w", true},
      {"r6k/8/8/8/8/2R5/r7/K7 w", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    std::uint8_t before[64];
    std::memcpy(before, b->m_ucSquares, 64);
    EXPECT_EQ(HasWinningWhiteCapture(b.get()), row.expected) << row.fen;
    EXPECT_EQ(std::memcmp(before, b->m_ucSquares, 64), 0) << row.fen;
  }
}

TEST(MaterialSearch, CapturesAndPromotions) {
  // The rook takes a rook (5); Black's best answer takes a knight (3): 2 left.
  TRootBoard b("3r4/8/k7/6p1/7N/8/8/K2R4 w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_TRUE(CanWhiteWinMaterial(b.get(), 3, 2, 0, -1));
  EXPECT_TRUE(CanWhiteWinMaterial(b.get(), 1, 2, 0, -1));
  EXPECT_FALSE(CanWhiteWinMaterial(b.get(), 1, 3, 0, -1));
  // A queen promotion counts 6.
  TRootBoard promotion("7k/P7/8/8/8/8/8/K7 w");
  EXPECT_TRUE(CanWhiteWinMaterial(promotion.get(), 1, 6, 0, -1));
  EXPECT_FALSE(CanWhiteWinMaterial(promotion.get(), 1, 7, 0, -1));
}

TEST(MaterialSearch, RealGainNeedsMoreThanAPawnAtOnce) {
  // Rxb3 takes a pawn (1) or a knight (3); nothing takes back.
  TRootBoard pawn("k7/8/8/8/8/1p6/8/1R5K w");
  TRootBoard knight("k7/8/8/8/8/1n6/8/1R5K w");
  ASSERT_TRUE(pawn.IsSetUp());
  ASSERT_TRUE(knight.IsSetUp());
  EXPECT_TRUE(CanWhiteWinMaterial(pawn.get(), 1, 1, 0, -1));
  EXPECT_FALSE(CanWhiteWinMaterialWithCapture(pawn.get(), 1, 1, 0, -1));
  EXPECT_TRUE(CanWhiteWinMaterialWithCapture(knight.get(), 1, 1, 0, -1));
  EXPECT_FALSE(CanWhiteWinMaterialWithCapture(knight.get(), 1, 4, 0, -1));
}

TEST(MaterialSearch, BlackPly) {
  // Taking the pawn on the seventh rank costs White 3.
  TRootBoard seventh("k7/1P6/8/8/8/8/7R/7K b");
  ASSERT_TRUE(seventh.IsSetUp());
  EXPECT_FALSE(CanWhiteWinMaterial(seventh.get(), 2, -2, 0, -1));
  EXPECT_TRUE(CanWhiteWinMaterial(seventh.get(), 2, -3, 0, -1));
  // Stalemate inside the search: false; mate: true.
  TRootBoard stalemate("7k/5Q2/8/8/8/8/8/K7 b");
  EXPECT_FALSE(CanWhiteWinMaterial(stalemate.get(), 2, 0, 0, -1));
  TRootBoard mate("R5k1/5ppp/8/8/8/8/8/6K1 b");
  EXPECT_TRUE(CanWhiteWinMaterial(mate.get(), 2, 0, 0, -1));
  // With the edge limit 3 the king's capture on b2 (next to the edge) is not considered.
  TRootBoard edge("7K/8/8/8/8/2k5/1R6/7R b");
  ASSERT_TRUE(edge.IsSetUp());
  EXPECT_FALSE(CanWhiteWinMaterial(edge.get(), 2, 0, 0, -1));
  EXPECT_TRUE(CanWhiteWinMaterial(edge.get(), 2, 0, 0, 3));
}

TEST(RookLineCover, CheapestWhiteAttackerIsRecordedOnce) {
  // The Black rook on e5 is the man that would move (Q).
  TRootBoard b("7k/8/8/4r3/4P3/2N5/8/K7 w");
  ASSERT_TRUE(b.IsSetUp());
  TShortSquareList list{};
  bool flag = false;
  // No White attacker on h4: nothing to win there.
  EXPECT_TRUE(RecordCheapestWhiteAttacker(b.get(), 7, 3, 4, 4, &flag, &list));
  EXPECT_EQ(list.m_ucCount, 0);
  // e2 is attacked by the knight alone and not guarded: recorded once.
  for (int i = 0; i < 2; ++i) {
    flag = false;
    EXPECT_FALSE(RecordCheapestWhiteAttacker(b.get(), 4, 1, 4, 4, &flag, &list));
    EXPECT_TRUE(flag);
  }
  ASSERT_EQ(list.m_ucCount, 1);
  EXPECT_EQ(list.m_ucSquares[0], Sq("c3"));
  // d5 is attacked by the pawn: recorded, flag cleared, whatever guards it.
  EXPECT_FALSE(RecordCheapestWhiteAttacker(b.get(), 3, 4, 4, 4, &flag, &list));
  EXPECT_FALSE(flag);
  ASSERT_EQ(list.m_ucCount, 2);
  EXPECT_EQ(list.m_ucSquares[1], Sq("e4"));
  // b5 is guarded only by the rook: won when the rook is the man that
  // moves, held when another man moves.
  TShortSquareList other{};
  EXPECT_FALSE(RecordCheapestWhiteAttacker(b.get(), 1, 4, 4, 4, &flag, &other));
  EXPECT_TRUE(RecordCheapestWhiteAttacker(b.get(), 1, 4, 7, 7, &flag, &other));
  EXPECT_EQ(other.m_ucCount, 0);
}

TEST(RookLineCover, UncoveredSquareOnRookLines) {
  // a1's lines end at Black men on c1 and a3; b1 and a2 are covered by the knight.
  const char* covered = "7K/8/8/6r1/8/p1N5/8/2b4k w";
  TRootBoard b(covered);
  ASSERT_TRUE(b.IsSetUp());
  TShortSquareList list{};
  EXPECT_FALSE(HasUncoveredSquareOnRookLines(b.get(), 0, 0, 6, 4, 0, &list));
  ASSERT_EQ(list.m_ucCount, 1);
  EXPECT_EQ(list.m_ucSquares[0], Sq("c3"));
  // A Black bishop on b3 guards a2: uncovered, and the list is restored.
  TRootBoard guarded("7K/8/8/6r1/8/pbN5/8/2b4k w");
  ASSERT_TRUE(guarded.IsSetUp());
  TShortSquareList kept{};
  kept.Add(Sq("h2"));
  EXPECT_TRUE(HasUncoveredSquareOnRookLines(guarded.get(), 0, 0, 6, 4, 0, &kept));
  ASSERT_EQ(kept.m_ucCount, 1);
  EXPECT_EQ(kept.m_ucSquares[0], Sq("h2"));
  // A White bishop on b1: mode 0 tests its square and ends that walk; other
  // modes stop at it.
  TRootBoard bishop("7K/8/8/6r1/8/p1N5/8/1Bb4k w");
  ASSERT_TRUE(bishop.IsSetUp());
  TShortSquareList fromBishop{};
  EXPECT_FALSE(HasUncoveredSquareOnRookLines(bishop.get(), 0, 0, 6, 4, 0, &fromBishop));
  EXPECT_TRUE(HasUncoveredSquareOnRookLines(bishop.get(), 0, 0, 6, 4, 1, &fromBishop));
  // A White rook stops mode 0 at once.
  TRootBoard rook("7K/8/8/6r1/8/p1N5/8/1Rb4k w");
  ASSERT_TRUE(rook.IsSetUp());
  EXPECT_TRUE(HasUncoveredSquareOnRookLines(rook.get(), 0, 0, 6, 4, 0, &fromBishop));
}

}  // namespace
