#include <gtest/gtest.h>

#include <cstring>

#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "heuristics/sea_snake/capture_mate_search.h"
#include "heuristics/sea_snake/king_approach_square.h"
#include "heuristics/sea_snake/king_square_probes.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;
using sea_snake::TKingSquareList;

// No pendulum piece: the pendulum squares and the piece unset.
constexpr std::uint8_t kNoPattern[5] = {NO_SQUARE, NO_SQUARE, NO_SQUARE, NO_SQUARE, NO_SQUARE};

bool SameBoard(const TChessboard& a, const TChessboard& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

template <int Level>
bool Probe(TChessboard* b, int square, std::uint8_t* out = nullptr, const std::uint8_t* record = kNoPattern) {
  TKingSquareList list{};
  return sea_snake::ProbeSquareReachRecursive<Level>(b, FileOf(square), RankOf(square), record, &list, out);
}

template <int Level>
bool Capture(TChessboard* b, TKingSquareList* list = nullptr) {
  return sea_snake::FindShortMateOrMateAfterCapture<Level>(b, b->m_LastMove, list, kNoPattern);
}

// Every probe level on every square, and every level of the capture-mate
// search, from boards with few plies left: nothing is made below a board
// with no plies (the child slots stay inside the stack), nothing shown at
// 0 plies, and the board is left as it was.
TEST(SeaSnakeProbes, FewPliesLeftStayInsideTheBoardStack) {
  const char* fens[] = {
      "6k1/5ppp/8/8/8/8/5PPP/R5K1 w",  // Ra8 mates
      "k7/8/1K6/8/8/8/8/7R w",         // Rh8 mates
      "4k3/8/3p1p2/8/3K4/8/8/8 w",     // squares guarded by pawns only
      "7k/5Q2/8/8/8/8/p7/K7 w",        // a Black pawn checks after a promotion run
      "r3k2r/pppq1ppp/8/8/8/8/PPPQ1PPP/R3K2R w",
  };
  for (const char* fen : fens)
    for (int plies = 0; plies <= 4; ++plies) {
      TRootBoard b(fen, plies == 0 ? 1 : plies);
      ASSERT_TRUE(b.IsSetUp()) << fen;
      b->m_usPliesLeft = static_cast<std::uint16_t>(plies);
      const TChessboard before = *b.get();
      for (int s = 0; s < 64; ++s) {
        std::uint8_t out = 0;
        const bool p1 = Probe<1>(b.get(), s, &out);
        const bool p2 = Probe<2>(b.get(), s, &out);
        const bool p3 = Probe<3>(b.get(), s, &out);
        const bool p4 = Probe<4>(b.get(), s, &out);
        if (plies == 0) {
          EXPECT_FALSE(p1 || p2 || p3 || p4) << fen << " square " << s;
        }
        ASSERT_TRUE(SameBoard(before, *b.get())) << fen << " plies " << plies << " square " << s;
      }
      if (b->IsWhiteToMove() || plies == 0) {
        const bool any = Capture<1>(b.get()) || Capture<2>(b.get()) || Capture<3>(b.get()) || Capture<4>(b.get()) ||
                         Capture<5>(b.get());
        if (plies == 0) {
          EXPECT_FALSE(any) << fen;
        }
        ASSERT_TRUE(SameBoard(before, *b.get())) << fen << " plies " << plies;
      }
    }
}

// The short-mate ladder answers by the plies left; a position without
// mating material never wins.
TEST(SeaSnakeCaptureMateSearch, ShortMatesByPliesLeft) {
  struct TRow {
    const char* fen;
    int plies;
    bool win;
  };
  const TRow rows[] = {
      {"k7/8/1K6/8/8/8/8/7R w", 1, true},       // Rh8 mates
      {"k7/8/2K5/8/8/8/8/7R w", 1, false},      // no mate in one ...
      {"k7/8/2K5/8/8/8/8/7R w", 3, true},       // ... but Kb6 and Rh8 mate in two
      {"6k1/5ppp/8/8/8/8/8/R5K1 w", 11, true},  // the 9-ply search on a copy finds Ra8
      {"7k/8/5K2/8/8/8/8/8 w", 7, false},       // bare kings
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen, row.plies);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(Capture<1>(b.get()), row.win) << row.fen << " level 1";
    EXPECT_EQ(Capture<3>(b.get()), row.win) << row.fen << " level 3";
    EXPECT_EQ(Capture<5>(b.get()), row.win) << row.fen << " level 5";
  }
}

// Without a pattern piece and with a Black move no reply can retreat along,
// the two lowest levels claim only what chess confirms: a win within the
// plies left. A White move that stalemates Black is no win.
TEST(SeaSnakeCaptureMateSearch, LowLevelWinsAreMatesOnRandomPositions) {
  matepos::TMatePositionSource source(4711, matepos::kLightMaterial);
  TRootBoard root;
  int wins = 0;
  for (int i = 0; i < 1500; ++i) {
    TChessboard* b = source.Next(root, 5);
    const TMove none = MakeMove(b->WhiteKingSquare(), b->WhiteKingSquare());
    const bool level1 = sea_snake::FindShortMateOrMateAfterCapture<1>(b, none, nullptr, kNoPattern);
    const bool level2 = sea_snake::FindShortMateOrMateAfterCapture<2>(b, none, nullptr, kNoPattern);
    if (level1 || level2) {
      ++wins;
      ASSERT_TRUE(materef::WhiteMatesWithin(b, 5)) << matepos::Describe(b) << " level " << (level2 ? 2 : 1);
    }
  }
  EXPECT_GT(wins, 0);
  // Qc7 leaves the Black king no move and no check: Black escapes.
  TRootBoard stalemate("k7/8/1K6/8/8/8/8/2Q5 w", 3);
  ASSERT_TRUE(stalemate.IsSetUp());
  TChessboard* child = ChildSlotOf(stalemate.get());
  *child = *stalemate.get();
  child->m_pParent = stalemate.get();
  TMove qc7 = movetest::ParseMove("c1c7");
  ASSERT_NE(MakeWhiteMove(child, qc7), MAKE_MOVE_REFUSED);
  EXPECT_TRUE(sea_snake::HasBlackReplyAvoidingShortMate<false>(child, MakeMove(Sq("a1"), Sq("a1"))));
  EXPECT_TRUE(sea_snake::HasBlackReplyAvoidingShortMate<true>(child, MakeMove(Sq("a1"), Sq("a1"))));
}

// Squares the White king cannot use are refused before any search: one
// held by a White man or by a Black man other than a pawn, and one that
// Black guards on the seventh or eighth rank, where no pawn guard can be
// taken first.
TEST(SeaSnakeProbes, UnavailableSquaresAreRefused) {
  TRootBoard b("4k3/1p6/8/8/8/8/3N4/4K3 w", 9);
  ASSERT_TRUE(b.IsSetUp());
  const char* refused[] = {"d2", "e8", "d7", "f8"};
  for (const char* square : refused) {
    std::uint8_t out = 7;
    EXPECT_FALSE(Probe<2>(b.get(), Sq(square), &out)) << square;
    EXPECT_EQ(out, 0) << square;
  }
}

// Neither given square has a Black man or a square beside it to offer: no
// approach square.
TEST(FindWhiteKingApproachSquare, NoneBesideEmptySquares) {
  TRootBoard b("7k/8/8/8/8/8/8/K7 w", 15);
  ASSERT_TRUE(b.IsSetUp());
  const TChessboard before = *b.get();
  EXPECT_EQ(sea_snake::FindWhiteKingApproachSquare(b.get(), Sq("d4"), Sq("d5"), kNoPattern), NO_SQUARE);
  EXPECT_TRUE(SameBoard(before, *b.get()));
}

}  // namespace
