#include <gtest/gtest.h>

#include <initializer_list>

#include "move_test_helpers.h"
#include "predicates/kept_blocked_release.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// Lists the figures on the squares; in the effective mode their current
// squares are given separately.
void List(TChessboard* board, std::initializer_list<const char*> listed, bool effective = false,
          std::initializer_list<const char*> current = {}) {
  TSearchStatePlain& state = board->m_pSearchContext->m_State.m_Plain;
  state.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount = 0;
  for (const char* s : listed)
    state.m_HeuristicLine.m_KeptBlocked
        .m_ucKeptBlockedListedSquares[state.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount++] = Sq(s);
  state.m_HeuristicLine.m_Unwritten.m_bKeptBlockedEffective = effective;
  int i = 0;
  for (const char* s : current) board->m_ucKeptBlockedSquares[i++] = Sq(s);
}

std::uint8_t Grade(TChessboard* board, const char* from, const char* to) {
  return DoesMoveUnblockListedFigure(board, Sq(from), Sq(to));
}

TEST(KeptBlockedRelease, NothingListedOrTheFigureItselfMoves) {
  TRootBoard b("rn2k3/p7/8/8/8/8/8/4K3 b");
  ASSERT_TRUE(b.IsSetUp());
  List(b.get(), {});
  EXPECT_EQ(Grade(b.get(), "a7", "a6"), RELEASE_NONE);
  List(b.get(), {"a8"});
  EXPECT_EQ(Grade(b.get(), "a8", "a6"), RELEASE_NONE);
}

TEST(KeptBlockedRelease, RookNextToTheVacatedSquare) {
  // a7-a6 opens a7 with a6 empty behind it.
  TRootBoard b("rn2k3/p7/8/8/8/8/8/4K3 b");
  List(b.get(), {"a8"});
  EXPECT_EQ(Grade(b.get(), "a7", "a6"), RELEASE_FREE);
  // The knight leaves a7 but a Black pawn on a6 still stops the rook.
  TRootBoard blocked("rn2k3/n7/p7/8/8/8/8/4K3 b");
  List(blocked.get(), {"a8"});
  EXPECT_EQ(Grade(blocked.get(), "a7", "c6"), RELEASE_BLOCKED);
  // A White man beyond can be taken: free.
  TRootBoard capture("rn2k3/n7/P7/8/8/8/8/4K3 b");
  List(capture.get(), {"a8"});
  EXPECT_EQ(Grade(capture.get(), "a7", "c6"), RELEASE_FREE);
  // b8 is beside the rook on its rank: beyond it is c8.
  TRootBoard beside("rn2k3/p7/8/8/8/8/8/4K3 b");
  List(beside.get(), {"a8"});
  EXPECT_EQ(Grade(beside.get(), "b8", "c6"), RELEASE_FREE);
  // A rook does not care about its diagonal neighbour.
  TRootBoard diagonal("rn2k3/pp6/8/8/8/8/8/4K3 b");
  List(diagonal.get(), {"a8"});
  EXPECT_EQ(Grade(diagonal.get(), "b7", "b6"), RELEASE_NONE);
}

TEST(KeptBlockedRelease, KnightOnAJump) {
  TRootBoard b("n3k3/2p5/1p6/8/8/8/8/4K3 b");
  List(b.get(), {"a8"});
  EXPECT_EQ(Grade(b.get(), "c7", "c6"), RELEASE_FREE);
  EXPECT_EQ(Grade(b.get(), "b6", "b5"), RELEASE_FREE);
}

TEST(KeptBlockedRelease, FreeFiguresAreNeverReported) {
  // The d4 bishop has two free two-square diagonals.
  TRootBoard b("4k3/8/8/4p3/3b4/2p5/8/4K3 b");
  List(b.get(), {"d4"});
  EXPECT_EQ(Grade(b.get(), "e5", "e4"), RELEASE_NONE);
}

TEST(KeptBlockedRelease, EffectiveModeTwoSquaresAway) {
  // The a8 rook, a7 empty: a man leaving a6 opens the file unless it goes
  // to a7.
  TRootBoard b("rn2k3/8/n7/8/8/8/8/4K3 b");
  List(b.get(), {"a8"}, true, {"a8"});
  EXPECT_EQ(Grade(b.get(), "a6", "c5"), RELEASE_FREE);
  EXPECT_EQ(Grade(b.get(), "a6", "a7"), RELEASE_NONE);
  // Not in the effective mode the square two away is not looked at.
  List(b.get(), {"a8"}, false);
  EXPECT_EQ(Grade(b.get(), "a6", "c5"), RELEASE_NONE);
  // A cleared slot is skipped.
  List(b.get(), {"a8"}, true, {});
  b->m_ucKeptBlockedSquares[0] = 0xFF;
  EXPECT_EQ(Grade(b.get(), "a6", "c5"), RELEASE_NONE);
}

TEST(KeptBlockedRelease, MovedFigureGetsALine) {
  // Listed on a8, the rook now stands on a7 behind the a6 knight.
  TRootBoard b("1n2k3/rp6/n7/8/8/8/8/4K3 b");
  List(b.get(), {"a8"}, true, {"a7"});
  EXPECT_EQ(Grade(b.get(), "a6", "c5"), RELEASE_FREE);
  // Three squares from the listed square: not looked at.
  TRootBoard far("1n2k3/r7/p7/n7/8/8/8/4K3 b");
  List(far.get(), {"a8"}, true, {"a7"});
  EXPECT_EQ(Grade(far.get(), "a5", "c4"), RELEASE_NONE);
}

}  // namespace
