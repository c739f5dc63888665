// The squares a Black bishop can still use, as the confinement analysis of
// the sea-snake pattern reads them, and the seventh-rank pawn a free bishop
// may be bound to.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "heuristics/sea_snake/bishop_region_scan.h"
#include "heuristics/sea_snake/pattern_analyses.h"
#include "move_test_helpers.h"
#include "predicates/white_pawn_before_promotion.h"
#include "random_positions.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

std::vector<int> Sorted(const TShortSquareList& list) {
  std::vector<int> squares(list.begin(), list.end());
  std::sort(squares.begin(), squares.end());
  return squares;
}

std::vector<int> Squares(std::initializer_list<const char*> names) {
  std::vector<int> squares;
  for (const char* n : names) squares.push_back(Sq(n));
  std::sort(squares.begin(), squares.end());
  return squares;
}

// Walls of Black men and of squares White pawns cover; the region is what
// is left inside them, the bishop's square first.
TEST(ScanBishopRegion, TheSquaresInsideTheWalls) {
  struct TRow {
    const char* fen;
    const char* bishop;
    bool narrow;
    std::vector<int> region;
    const char* what;
  } rows[] = {
      {"6rb/6p1/8/8/8/8/8/K5k1 w", "h8", true, Squares({"h8"}), "walled in by its own pawn"},
      {"5r1b/8/8/6P1/8/8/8/K5k1 w", "h8", true, Squares({"h8", "g7"}), "g7 free, f6 and h6 covered by the g5 pawn"},
      {"5r1b/8/8/4P3/7P/8/8/K5k1 w", "h8", true, Squares({"h8", "g7", "h6"}),
       "three squares on two files are still narrow"},
      {"7b/8/8/8/8/8/8/K5k1 w", "h8", false, {}, "the open long diagonal"},
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen, 21);
    ASSERT_TRUE(b.IsSetUp()) << row.what;
    const TChessboard before = *b.get();
    TShortSquareList region{};
    EXPECT_EQ(sea_snake::ScanBishopRegion(b.get(), Sq(row.bishop), &region), row.narrow) << row.what;
    ASSERT_GT(region.m_ucCount, 0) << row.what;
    EXPECT_EQ(region.m_ucSquares[0], Sq(row.bishop)) << row.what;
    if (row.narrow) {
      EXPECT_EQ(Sorted(region), row.region) << row.what;
    }
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << row.what;
  }
}

// A wide region is walked to its end, so that the squares watching a
// promotion square are all in it; a square that holds no Black bishop
// gives nothing.
TEST(ScanBishopRegion, WideRegionsAndOtherMen) {
  TRootBoard open("8/8/8/8/3b4/8/8/K5k1 w", 21);
  ASSERT_TRUE(open.IsSetUp());
  TShortSquareList region{};
  EXPECT_FALSE(sea_snake::ScanBishopRegion(open.get(), Sq("d4"), &region));
  // Every dark square but the Black king's g1 counts (a White man may be
  // taken): more than the list holds, so it is full, of dark squares only.
  EXPECT_EQ(region.m_ucCount, TShortSquareList::kCapacity);
  for (const std::uint8_t s : region) EXPECT_EQ((FileOf(s) + RankOf(s)) % 2, 0) << int(s);

  for (const char* square : {"a1", "e5", "g1"}) {
    region.m_ucCount = 3;
    EXPECT_FALSE(sea_snake::ScanBishopRegion(open.get(), Sq(square), &region)) << square;
    EXPECT_EQ(region.m_ucCount, 0) << square;
  }
  TRootBoard white("8/8/8/8/3B4/8/8/K5k1 w", 21);
  ASSERT_TRUE(white.IsSetUp());
  EXPECT_FALSE(sea_snake::ScanBishopRegion(white.get(), Sq("d4"), &region));
  EXPECT_EQ(region.m_ucCount, 0);
}

// The watched square of a tracked bishop: a square beside it joins only
// while Black defends it without the bishop.
TEST(WalkBlackBishopRegion, SquaresBesideTheWatchedSquareNeedADefender) {
  // The h8 bishop may use g7 and h6 (f6 and g5 covered, f8 held); g7 and
  // h6 lie beside the watched h7.
  const char* fen = "5r1b/8/8/4P3/7P/8/8/K5k1 w";
  TRootBoard b(fen, 21);
  ASSERT_TRUE(b.IsSetUp());
  const TChessboard before = *b.get();
  TSquareList<64> region;
  EXPECT_TRUE(sea_snake::WalkBlackBishopRegion(b.get(), Sq("h8"), NO_SQUARE, NO_SQUARE, &region));
  EXPECT_EQ(region.m_ucCount, 3);
  EXPECT_TRUE(sea_snake::WalkBlackBishopRegion(b.get(), Sq("h8"), NO_SQUARE, Sq("h7"), &region));
  EXPECT_EQ(region.m_ucCount, 1);
  // A rook on g8 defends g7; h6 stays out.
  TRootBoard rook("5nrb/8/8/4P3/7P/8/8/K5k1 w", 21);
  ASSERT_TRUE(rook.IsSetUp());
  EXPECT_TRUE(sea_snake::WalkBlackBishopRegion(rook.get(), Sq("h8"), NO_SQUARE, Sq("h7"), &region));
  EXPECT_EQ(region.m_ucCount, 2);
  EXPECT_TRUE(region.Contains(static_cast<std::uint8_t>(Sq("g7"))));
  // Both squares of a shuttle seed the walk, whichever the bishop is on.
  EXPECT_TRUE(sea_snake::WalkBlackBishopRegion(b.get(), Sq("g7"), Sq("h8"), NO_SQUARE, &region));
  EXPECT_EQ(region.m_ucCount, 3);
  EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0);
}

TEST(ScanBishopRegion, LeavesRandomBoardsAsTheyWere) {
  TRandomPositions positions(0xb15);
  for (int i = 0; i < 300; ++i) {
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), i % 2 == 0);
    const TChessboard before = *b.get();
    for (int s = 0; s < 64; ++s) {
      TShortSquareList region{};
      const bool narrow = sea_snake::ScanBishopRegion(b.get(), s, &region);
      if (b->m_ucSquares[s] != BLACK_BISHOP) {
        ASSERT_FALSE(narrow) << fen;
      }
      TSquareList<64> walked;
      sea_snake::WalkBlackBishopRegion(b.get(), s, NO_SQUARE, static_cast<std::uint8_t>((s * 7) % 64), &walked);
    }
    ASSERT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << fen;
  }
}

// The Black king on e8 has no flight and its pawns are blocked; the h8
// bishop can only go to g7 and back (f6 and h6 its own pawns, f8 covered by
// the e7 pawn), and no step loses at once: it is the piece that shuttles.
// Without the h6 pawn the bishop gets out by h6 and g5; with no White pawn
// free to promote (the king stands on e8) the confinement then fails.
TEST(AnalyseBlackConfinement, ABishopShutInToTwoSquaresIsTracked) {
  struct TRow {
    const char* fen;
    bool narrow;
    bool tracked;
  } rows[] = {
      {"4k2b/4P3/3P1pPp/2N2P1P/8/8/8/K7 w", true, true},
      {"4k2b/4P3/3P1pP1/2N2P1P/8/8/8/K7 w", false, false},
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen, 21);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    TShortSquareList holders{}, region{};
    EXPECT_FALSE(sea_snake::IsBlackManParalysed(b.get(), Sq("h8"), &holders, nullptr, nullptr)) << row.fen;
    EXPECT_EQ(sea_snake::ScanBishopRegion(b.get(), Sq("h8"), &region), row.narrow) << row.fen;
    sea_snake::TSeaSnakeAnalysis analysis;
    const sea_snake::TTrackedPiece record = sea_snake::AnalyseBlackConfinement(b.get(), &analysis);
    EXPECT_EQ(record.Found(), row.tracked) << row.fen;
    if (row.tracked) {
      EXPECT_EQ(record.m_ucSquareA, Sq("h8"));
      EXPECT_EQ(record.m_ucSquareB, Sq("g7"));
    }
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << row.fen;
  }
}

TEST(FindWhitePawnBeforePromotion, TheFirstSeventhRankPawnWithAFreeSquare) {
  struct TRow {
    const char* fen;
    const char* pawn;  // nullptr: none
    const char* what;
  } rows[] = {
      {"7k/8/8/8/8/8/8/K7 w", nullptr, "no pawn at all"},
      {"7k/8/2P5/8/8/8/8/K7 w", nullptr, "a pawn on the sixth rank"},
      {"2n4k/2P5/8/8/8/8/8/K7 w", nullptr, "the square ahead held by a Black man"},
      {"2N4k/2P5/8/8/8/8/8/K7 w", nullptr, "the square ahead held by a White man"},
      {"2n4k/2P2P2/8/8/8/8/8/K7 w", "f7", "the blocked c7 passed over"},
      {"8/1P4P1/8/4k3/8/8/8/K7 b", "b7", "the first from a7 on, either side to move"},
      {"7k/1p6/8/8/8/8/8/K7 w", nullptr, "a Black pawn is not counted"},
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen, 21);
    ASSERT_TRUE(b.IsSetUp()) << row.what;
    const std::uint8_t expected = row.pawn == nullptr ? NO_SQUARE : static_cast<std::uint8_t>(Sq(row.pawn));
    EXPECT_EQ(FindWhitePawnBeforePromotion(b.get()), expected) << row.what;
  }
}

}  // namespace
