// The sound-move tests and mobility counts of the heuristic choice, on
// positions whose answer shows on the board.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/search_context.h"
#include "heuristics/common/sound_move_counts.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

constexpr int kSoundCountPlies = 8;  // Black to move

TEST(SoundMoveTests, PawnStepOntoASquareAWhitePawnCovers) {
  // d5-d4 meets the e3 pawn; the c5 pawn defends d4 but a second White
  // attacker (the b3 knight) makes the step unsound only without it.
  const struct {
    const char* fen;
    bool sound;
  } rows[] = {
      {"7k/8/8/2pp4/8/4P3/8/K7 b", true},    // one attacker, a defender: sound
      {"7k/8/8/2pp4/8/1N2P3/8/K7 b", true},  // two attackers, the c5 pawn defends
      {"7k/8/8/3p4/8/1N2P3/8/K7 b", false},  // two attackers, no defender
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, kSoundCountPlies);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(HasSoundBlackMove(b.get(), Sq("d5"), false), row.sound) << row.fen;
  }
}

TEST(SoundMoveTests, VariantsOfTheMoveTest) {
  // The knight's only moves run into the rooks' files: taken for free.
  TRootBoard lost("n6k/8/8/8/8/8/8/1RR2K2 b", kSoundCountPlies);
  EXPECT_FALSE(HasSoundBlackMove(lost.get(), Sq("a8"), false));
  EXPECT_FALSE(HasSoundBlackMoveStrict(lost.get(), Sq("a8"), false));
  EXPECT_EQ(CountSoundMovesOfBlackMan(lost.get(), Sq("a8")), 0);
  // A free knight in the middle: sound by all tests.
  TRootBoard free("7k/8/8/4n3/8/8/8/K7 b", kSoundCountPlies);
  EXPECT_TRUE(HasSoundBlackMove(free.get(), Sq("e5"), false));
  EXPECT_TRUE(HasSoundBlackMoveStrict(free.get(), Sq("e5"), false));
  EXPECT_TRUE(HasSoundBlackMoveOrSafeSacrifice(free.get(), Sq("e5"), false));
  EXPECT_EQ(CountSoundMovesOfBlackMan(free.get(), Sq("e5")), 8);
  // Captures only: the knight has none.
  EXPECT_FALSE(HasSoundBlackMove(free.get(), Sq("e5"), true));
}

TEST(SoundMoveTests, AnySideAfterAWhiteEvasion) {
  // White in check from e5: Qxe5 takes the rook, so it keeps no move.
  TRootBoard check("7k/8/8/1Q2r3/8/8/8/4K3 w", kSoundCountPlies + 1);
  EXPECT_EQ(CountSoundMovesOfBlackManAnySide(check.get(), Sq("e5")), 0);
  // Out of check: counted after a White pass.
  TRootBoard quiet("7k/8/8/4n3/8/8/8/K7 w", kSoundCountPlies + 1);
  EXPECT_EQ(CountSoundMovesOfBlackManAnySide(quiet.get(), Sq("e5")), 8);
}

TEST(MobilityCounts, FiguresWithASafeMove) {
  // One knight whose moves all lose it does not count; of two, one does.
  TRootBoard one("n6k/8/8/8/8/8/8/1RR2K2 b", kSoundCountPlies);
  EXPECT_EQ(sound_move_counts::CountBlackFiguresWithSafeMove(one.get()), 0);
  TRootBoard two("n6k/8/8/8/8/8/8/nRR2K2 b", kSoundCountPlies);
  EXPECT_EQ(sound_move_counts::CountBlackFiguresWithSafeMove(two.get()), 1);
  // A free figure counts; pawns and the king never do.
  TRootBoard free("7k/7p/8/4n3/8/8/8/K7 b", kSoundCountPlies);
  EXPECT_EQ(sound_move_counts::CountBlackFiguresWithSafeMove(free.get()), 1);
}

TEST(MobilityCounts, MovableFiguresUpToTwo) {
  TRootBoard three("b6k/8/8/4n3/8/8/3r4/K7 b", kSoundCountPlies);
  EXPECT_EQ(CountMovableBlackFiguresUpToTwo(three.get()), 2);
  // Square order: d2 then e5; the third (a8) is never looked at.
  EXPECT_EQ(StateOf(three.get()).m_HeuristicLine.m_Mobility.m_ucMovableBlackFigureSquare, Sq("e5"));
  TRootBoard one("7k/8/8/4n3/8/8/8/K7 w", kSoundCountPlies + 1);
  EXPECT_EQ(CountMovableBlackFiguresUpToTwo(one.get()), 1);
  TRootBoard none("7k/7p/8/8/8/8/8/K7 b", kSoundCountPlies);
  EXPECT_EQ(CountMovableBlackFiguresUpToTwo(none.get()), 0);
}

TEST(MobilityCounts, MenWithASoundMove) {
  // The king and the knight move soundly; the blocked pawn does not.
  TRootBoard b("7k/8/8/4n3/8/8/7p/K6B b", kSoundCountPlies);
  EXPECT_EQ(CountBlackMenWithSoundMove(b.get()), 2);
}

TEST(MobilityCounts, WhiteMenWithAWaitingMove) {
  // The rook and the king can wait; the bishop boxed in the corner cannot.
  TRootBoard b("k7/8/8/8/8/8/1P6/B3K2R w", kSoundCountPlies + 1);
  std::uint8_t list[65] = {};
  EXPECT_EQ(CountWhiteMenWithWaitingMove(b.get(), list), 2);
  EXPECT_EQ(list[64], 2);
  EXPECT_EQ(list[0], Sq("e1"));
  EXPECT_EQ(list[1], Sq("h1"));
}

TEST(MobilityCounts, RoutinesLeaveTheBoardAsTheyFoundIt) {
  TRandomPositions positions(3130);
  TRandomPositionOptions options;
  options.minMen = 1;
  options.maxMen = 10;
  for (int i = 0; i < 60; ++i) {
    TRootBoard root;
    const bool white = i % 2 == 0;
    const std::string fen = positions.Next(*root.get(), white, options);
    root->m_usPliesLeft = static_cast<std::uint16_t>(white ? 5 : 4);
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, root.get(), sizeof before);
    CountBlackMenWithSoundMove(root.get());
    CountMovableBlackFiguresUpToTwo(root.get());
    sound_move_counts::CountBlackFiguresWithSafeMove(root.get());
    std::uint8_t list[65] = {};
    CountWhiteMenWithWaitingMove(root.get(), list);
    for (int s = 0; s < 64; ++s) {
      if (!IsBlack(root->m_ucSquares[s])) continue;
      CountSoundMovesOfBlackManAnySide(root.get(), s);
      if (!white) {
        HasSoundBlackMove(root.get(), s, false);
        HasSoundBlackMoveStrict(root.get(), s, false);
        HasSoundBlackMoveOrSafeSacrifice(root.get(), s, true);
      }
    }
    if (white) AllWhiteMovesLeaveBlackKingFree(root.get());
    // The mobility count records its last figure in the context only.
    EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << fen;
  }
}

}  // namespace
