#include <gtest/gtest.h>

#include "move_test_helpers.h"
#include "predicates/pawn_race_analyses.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(PawnRaceAnalyses, MostAdvancedFreeWhitePawn) {
  const struct {
    const char* fen;
    std::uint8_t expected;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/4K3 w", NO_SQUARE},
      {"4k3/8/1P6/8/8/6P1/8/4K3 w", Sq("b6")},    // the only pawn on the highest rank
      {"4k3/8/1P4P1/8/8/8/8/4K3 w", Sq("g6")},    // equal: the higher file is kept
      {"4k3/6n1/1P4P1/8/8/8/8/4K3 w", Sq("b6")},  // a Black man in front of g6
      {"4k3/1n6/1P4P1/8/8/8/8/4K3 w", Sq("g6")},
      {"6k1/8/1P4P1/8/8/8/8/4K3 w", Sq("b6")},  // g7 next to the king, g8 holds it
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(FindMostAdvancedFreeWhitePawn(b.get()), row.expected) << row.fen;
  }
}

struct TBreakthrough {
  bool stopped;
  std::vector<std::uint8_t> stoppers;
  std::uint8_t rook;
};

TBreakthrough Analyse(const char* fen, const char* pawn) {
  TRootBoard b(fen);
  EXPECT_TRUE(b.IsSetUp()) << fen;
  TShortSquareList known{}, stoppers{};
  std::uint8_t rook = 0;
  const bool stopped =
      AnalyseBlackPawnBreakthrough(b.get(), pawn[0] - 'a', pawn[1] - '1', &known, &stoppers, &rook, 0, 0);
  return {stopped, std::vector<std::uint8_t>(stoppers.begin(), stoppers.end()), rook};
}

TEST(PawnRaceAnalyses, BlackPawnBreakthrough) {
  // Nothing below a2 and no rook to meet it on a1.
  TBreakthrough r = Analyse("4k3/8/8/8/8/8/p7/4K3 w", "a2");
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(r.rook, NO_SQUARE);
  // A White pawn right below: stopped, that pawn listed.
  r = Analyse("4k3/8/8/3p4/3P4/8/8/4K3 w", "d5");
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.stoppers, std::vector<std::uint8_t>{Sq("d4")});
  // A White knight on the capture square, guarded or not: the pawn takes it.
  EXPECT_FALSE(Analyse("k7/8/8/3p4/2N5/8/3P4/7K w", "d5").stopped);
  EXPECT_FALSE(Analyse("k7/8/8/3p4/2N5/1P6/3P4/7K w", "d5").stopped);
  // Pinned on the a8-h1 diagonal the pawn may not take: the d2 pawn stops it.
  r = Analyse("k7/8/8/3p4/2N5/5B2/3P4/7K w", "d5");
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.stoppers, std::vector<std::uint8_t>{Sq("d2")});
  // A pawn on the first rank has no way to go: not stopped.
  EXPECT_FALSE(Analyse("4k3/8/8/8/8/8/8/4K3 w", "a1").stopped);
}

TEST(PawnRaceAnalyses, RunningBlackPawnsListed) {
  TRootBoard b("4k3/8/8/8/8/p7/8/4K3 w");
  TShortSquareList runners{}, flagged{};
  ListRunningBlackPawns(b.get(), &runners, &flagged);
  // The a3 pawn is outside the square of the White king: it runs.
  ASSERT_EQ(runners.m_ucCount, 1);
  EXPECT_EQ(runners.m_ucSquares[0], Sq("a3"));
  EXPECT_EQ(flagged.m_ucCount, 0);
}

}  // namespace
