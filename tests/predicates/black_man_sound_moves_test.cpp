// One Black man's useful moves, and a White checking capture that keeps a
// square covered.

#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"
#include "predicates/black_man_sound_moves.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::ParseMove;
using movetest::Sq;
using movetest::TRootBoard;

struct TManRow {
  const char* what;
  const char* fen;
  const char* square;
  bool expected;
};

TEST(BlackManSoundMoveTests, TheManKeepsAUsefulMove) {
  const TManRow rows[] = {
      // A pawn may step en prise; a knight whose every jump is taken for free
      // may not.
      {"pawn en prise", "7k/8/4p3/8/3P4/8/8/K7 b", "e6", true},
      {"knight with lost jumps", "n2B3k/8/8/P7/8/8/8/K7 b", "a8", false},
      {"rook with a free file", "7k/8/8/2r5/8/8/8/K5Q1 b", "c5", true},
  };
  for (const TManRow& row : rows) {
    TRootBoard board(row.fen, 6);
    ASSERT_TRUE(board.IsSetUp()) << row.what;
    UseSearchLayerHooks(board.get());
    EXPECT_EQ(HasBlackManSoundMove(board.get(), Sq(row.square)), row.expected) << row.what;
  }
}

// The safe move lets the man stand en prise but never lose itself for
// nothing, pawns included; with the captures-only flag only captures count.
TEST(BlackManSoundMoveTests, SafeMoveOfTheMan) {
  struct TRow {
    const char* what;
    const char* fen;
    const char* square;
    bool capturesOnly;
    bool safe;
    bool sound;
  };
  const TRow rows[] = {
      // e6-e5 hangs the pawn to d4xe5: sound for a pawn, not safe.
      {"pawn lost for nothing", "7k/8/4p3/8/3P4/8/8/K7 b", "e6", false, false, true},
      // Ng6 stands en prise to h5xg6 but f7xg6 wins the pawn back.
      {"knight en prise, guarded", "k6n/5p2/8/7P/8/8/8/K7 b", "h8", false, true, false},
      {"knight with lost jumps", "n2B3k/8/8/P7/8/8/8/K7 b", "a8", false, false, false},
      {"rook with a free file", "7k/8/8/2r5/8/8/8/K5Q1 b", "c5", false, true, true},
      {"rook without a capture", "7k/8/8/2r5/8/8/8/K5Q1 b", "c5", true, false, true},
      // Rxc3 takes the unguarded knight and stands out of reach.
      {"rook with a safe capture", "7k/8/8/2r5/8/2N5/8/K5Q1 b", "c5", true, true, true},
  };
  for (const TRow& row : rows) {
    TRootBoard board(row.fen, 6);
    ASSERT_TRUE(board.IsSetUp()) << row.what;
    UseSearchLayerHooks(board.get());
    const TChessboard before = *board.get();
    EXPECT_EQ(HasBlackManSafeMove(board.get(), Sq(row.square), row.capturesOnly), row.safe) << row.what;
    EXPECT_EQ(HasBlackManSoundMove(board.get(), Sq(row.square)), row.sound) << row.what;
    EXPECT_EQ(std::memcmp(before.m_ucSquares, board.get()->m_ucSquares, sizeof before.m_ucSquares), 0) << row.what;
  }
}

// An en-passant capture is a capture for the captures-only flag.
TEST(BlackManSoundMoveTests, EnPassantCountsAsCapture) {
  TRootBoard root("4k3/8/8/8/3p4/8/4P3/7K w", 7);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  TChessboard* board = movetest::PlayByHand(root.get(), "e2e4");
  EXPECT_TRUE(HasBlackManSafeMove(board, Sq("d4"), true));
  TRootBoard blocked("4k3/8/8/8/3p4/8/8/7K b", 6);
  UseSearchLayerHooks(blocked.get());
  EXPECT_FALSE(HasBlackManSafeMove(blocked.get(), Sq("d4"), true));
  EXPECT_TRUE(HasBlackManSafeMove(blocked.get(), Sq("d4"), false));
}

TEST(BlackManSoundMoveTests, WhateverWhitePlays) {
  const TManRow rows[] = {
      // Out of check White passes; in check the queen's evasion takes the rook.
      {"after a pass", "7k/8/8/2r5/8/8/8/K5Q1 w", "c5", true},
      {"an evasion takes the man", "r5k1/8/8/8/8/8/8/K6Q w", "a8", false},
      {"Black to move", "n2B3k/8/8/P7/8/8/8/K7 b", "a8", false},
  };
  for (const TManRow& row : rows) {
    TRootBoard board(row.fen, 7);
    ASSERT_TRUE(board.IsSetUp()) << row.what;
    UseSearchLayerHooks(board.get());
    EXPECT_EQ(CanBlackManMoveWhateverWhitePlays(board.get(), Sq(row.square)), row.expected) << row.what;
  }
}

TEST(BlackManSoundMoveTests, CheckingCaptureHoldsTheSquare) {
  struct TRow {
    const char* what;
    const char* fen;
    const char* move;
    const char* square;
    bool holds;
  };
  const TRow rows[] = {
      // Rxe7+ guarded by the d6 pawn keeps f7 covered whatever the king does.
      {"guarded capture", "4k3/4n3/3P4/8/8/8/4R3/4K3 w", "e2e7", "f7", true},
      // Unguarded, the king takes the rook.
      {"unguarded capture", "4k3/4n3/8/8/8/8/4R3/4K3 w", "e2e7", "f7", false},
      // The square the rook does not reach.
      {"square not covered", "4k3/4n3/3P4/8/8/8/4R3/4K3 w", "e2e7", "a1", false},
  };
  for (const TRow& row : rows) {
    TRootBoard board(row.fen, 7);
    ASSERT_TRUE(board.IsSetUp()) << row.what;
    EXPECT_EQ(DoesCheckingCaptureHoldSquare(board.get(), Sq(row.square), ParseMove(row.move)), row.holds) << row.what;
  }
}

}  // namespace
