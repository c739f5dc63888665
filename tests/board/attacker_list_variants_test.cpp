// The further attacker and defender lists: the cases that tell the members
// apart, then random positions against attacks and pins found square by
// square.

#include "board/attacker_list_variants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "brute_force_attacks.h"
#include "move_test_helpers.h"
#include "random_positions.h"
#include "test_positions.h"

namespace {

using movetest::Sq;

using TEntries = std::vector<int>;
using TLister = std::uint8_t (*)(const TChessboard*, int, int, TAttackerList&);

TEntries List(TLister lister, const TChessboard& board, const char* target) {
  TAttackerList out;
  std::memset(out, 0xEE, sizeof out);
  const int t = Sq(target);
  const int n = lister(&board, FileOf(t), RankOf(t), out);
  return TEntries(out, out + n);
}

TChessboard Board(const char* fen) {
  TChessboard board;
  EXPECT_TRUE(SetUpPosition(board, fen)) << fen;
  return board;
}

TEntries E(std::initializer_list<std::pair<const char*, int>> entries) {
  TEntries result;
  for (const auto& [square, mark] : entries) result.push_back(Sq(square) + mark);
  return result;
}

constexpr int P = ATTACKER_PINNED;
constexpr int X = ATTACKER_BEHIND;

TEST(BlackAttackerLists, KingFirstOnlyInTheWithKingMember) {
  const TChessboard b = Board("4r3/8/8/3k4/8/8/8/K7 w");
  EXPECT_EQ(List(ListBlackAttackersWithKing, b, "e5"), E({{"d5", 0}, {"e8", 0}}));
  EXPECT_EQ(List(ListBlackAttackersWithoutKing, b, "e5"), E({{"e8", 0}}));
  // Two squares away the king is not listed.
  EXPECT_EQ(List(ListBlackAttackersWithKing, b, "f5"), TEntries{});
}

TEST(BlackAttackerLists, PinnedMenAreMarkedUnlessTheyStayOnThePinLine) {
  const TChessboard b = Board("4k3/8/2b5/8/B7/8/8/K7 w");
  EXPECT_EQ(List(ListBlackAttackersWithKing, b, "d5"), E({{"c6", P}}));
  EXPECT_EQ(List(ListBlackAttackersWithKing, b, "b5"), E({{"c6", 0}}));
  EXPECT_EQ(List(ListBlackAttackersWithoutKing, b, "d5"), E({{"c6", P}}));
  // The unpinned list leaves it out.
  EXPECT_EQ(List(ListUnpinnedBlackAttackersWithXRays, b, "d5"), TEntries{});
  EXPECT_EQ(List(ListUnpinnedBlackAttackersWithXRays, b, "b5"), E({{"c6", 0}}));
}

TEST(BlackAttackerLists, MenBehindAnotherOnlyWithXRays) {
  const TChessboard b = Board("3r3k/3q4/8/8/8/8/8/K7 w");
  EXPECT_EQ(List(ListUnpinnedBlackAttackersWithXRays, b, "d4"), E({{"d7", 0}, {"d8", X}}));
  EXPECT_EQ(List(ListBlackAttackersWithoutKing, b, "d4"), E({{"d7", 0}}));
}

TEST(BlackAttackerLists, SliderBehindAPawn) {
  const TChessboard free = Board("7k/b7/8/2p5/8/8/8/K7 w");
  EXPECT_EQ(List(ListUnpinnedBlackAttackersWithXRays, free, "d4"), E({{"c5", 0}, {"a7", X}}));
  EXPECT_EQ(List(ListBlackAttackersWithKing, free, "d4"), E({{"c5", 0}}));
  // The pawn pinned on its file is left out; the bishop behind stays, +128.
  const TChessboard pinned = Board("2k5/b7/8/2p5/8/8/8/K1R5 w");
  EXPECT_EQ(List(ListUnpinnedBlackAttackersWithXRays, pinned, "d4"), E({{"a7", X}}));
  EXPECT_EQ(List(ListBlackAttackersWithKing, pinned, "d4"), E({{"c5", P}}));
}

TEST(BlackAttackerLists, CaptureOnlyPawnIsNeverListedAndClosesTheDiagonal) {
  const TChessboard b = Board("7k/b7/8/2x5/8/8/8/K7 w");
  EXPECT_EQ(List(ListBlackAttackersWithKing, b, "d4"), TEntries{});
  EXPECT_EQ(List(ListUnpinnedBlackAttackersWithXRays, b, "d4"), TEntries{});
  std::uint8_t square = 0xEE;
  EXPECT_EQ(FindBlackDefenderOfSquare(&b, 3, 3, &square), 0);
}

TEST(WhiteAttackerLists, XRaysBehindTheFirstSlider) {
  // Queen d2 and rook d1 on the d-file; the bishop on b2 behind a pawn c3.
  const TChessboard b = Board("7k/8/8/8/8/2P5/1B1Q4/K2R4 w");
  EXPECT_EQ(List(ListUnpinnedWhiteAttackersWithXRays, b, "d4"), E({{"c3", 0}, {"b2", X}, {"d2", 0}, {"d1", X}}));
}

TEST(FindBlackDefenderOfSquare, KingThenPawnThenKnightThenSliders) {
  struct {
    const char* fen;
    const char* target;
    int expected;  // square + mark, or -1
  } cases[] = {
      // The king next to the square comes first.
      {"8/8/8/3k4/4p3/8/8/K7 w", "e5", Sq("d5")},
      // The first pawn ends the search, before a knight.
      {"7k/8/3p4/8/2n5/8/8/K7 w", "e5", Sq("d6")},
      {"7k/8/8/8/2n5/8/8/K7 w", "e5", Sq("c4")},
      // A pinned knight is taken, +64; the king two squares away does not guard.
      {"8/8/3k4/4n3/8/6B1/8/K7 w", "c4", Sq("e5") + P},
      // A slider ray's first man only.
      {"7k/8/8/4r3/8/4N3/8/K7 w", "e1", -1},
      {"7k/8/8/4r3/8/8/8/K7 w", "e1", Sq("e5")},
      {"7k/8/8/8/8/8/8/K7 w", "e1", -1},
  };
  for (const auto& c : cases) {
    const TChessboard b = Board(c.fen);
    std::uint8_t square = 0xEE;
    const int t = Sq(c.target);
    const std::uint8_t found = FindBlackDefenderOfSquare(&b, FileOf(t), RankOf(t), &square);
    EXPECT_EQ(found, c.expected >= 0 ? 1 : 0) << c.fen;
    if (c.expected >= 0) {
      EXPECT_EQ(square, c.expected) << c.fen;
    }
  }
}

TEST(FindWhiteDefenderOfSquare, KingFirstThenTheFirstGuardMarkedWhenPinned) {
  struct {
    const char* fen;
    const char* target;
    int expected;  // square + mark, or -1
  } cases[] = {
      // The king next to the square wins over the pawn that guards it too.
      {"7k/8/8/8/5K2/8/3P4/8 w", "e3", Sq("f4")},
      // A knight pinned by the bishop on e5 is reported, +64.
      {"7k/8/8/4b3/8/2N5/8/K7 w", "e4", Sq("c3") + P},
      // A rook pinned on the file it guards along takes along the pin.
      {"k3r3/8/8/8/8/4R3/8/4K3 w", "e5", Sq("e3")},
      // The queen behind its own pawn is no guard.
      {"7k/8/8/8/8/8/4P3/4Q2K w", "e4", -1},
  };
  for (const auto& c : cases) {
    const TChessboard b = Board(c.fen);
    std::uint8_t square = 0xEE;
    const int t = Sq(c.target);
    EXPECT_EQ(FindWhiteDefenderOfSquare(&b, FileOf(t), RankOf(t), &square), c.expected >= 0) << c.fen;
    // Without a guard the out square is left as it was.
    EXPECT_EQ(square, c.expected >= 0 ? c.expected : 0xEE) << c.fen;
  }
}

TEST(FindUnpinnedWhiteDefenderOfSquare, APinnedSliderEndsItsRay) {
  // The bishop d4, pinned on the fourth rank, is first on the diagonal to f6
  // with the queen behind it: the rook on the f-file is taken instead.
  std::uint8_t square = 0xEE;
  const TChessboard b = Board("k7/8/8/8/r2B3K/8/1Q6/5R2 w");
  EXPECT_TRUE(FindUnpinnedWhiteDefenderOfSquare(&b, 5, 5, &square));
  EXPECT_EQ(square, Sq("f1"));
  const TChessboard noRook = Board("k7/8/8/8/r2B3K/8/1Q6/8 w");
  EXPECT_FALSE(FindUnpinnedWhiteDefenderOfSquare(&noRook, 5, 5, &square));
  // FindWhiteDefenderOfSquare still answers with the pinned bishop, marked.
  EXPECT_TRUE(FindWhiteDefenderOfSquare(&noRook, 5, 5, &square));
  EXPECT_EQ(square, Sq("d4") + P);
  // The king next to the square comes first.
  const TChessboard kingNear = Board("7k/8/8/8/8/8/1Q6/K7 w");
  EXPECT_TRUE(FindUnpinnedWhiteDefenderOfSquare(&kingNear, 1, 0, &square));
  EXPECT_EQ(square, Sq("a1"));
}

TEST(FindUnpinnedBlackDefenderOfSquare, APinnedManIsPassedOver) {
  // The knight on e6, pinned on the e-file, would guard d4 first: the bishop
  // on a7 is taken instead. Without the rook the knight guards.
  std::uint8_t square = 0xEE;
  const TChessboard pinned = Board("4k3/b7/4n3/8/8/8/8/4R2K w");
  EXPECT_TRUE(FindUnpinnedBlackDefenderOfSquare(&pinned, 3, 3, &square));
  EXPECT_EQ(square, Sq("a7"));
  const TChessboard free = Board("4k3/b7/4n3/8/8/8/8/7K w");
  EXPECT_TRUE(FindUnpinnedBlackDefenderOfSquare(&free, 3, 3, &square));
  EXPECT_EQ(square, Sq("e6"));
  // The king next to the square comes first; no guard leaves out as it was.
  EXPECT_TRUE(FindUnpinnedBlackDefenderOfSquare(&free, 3, 6, &square));
  EXPECT_EQ(square, Sq("e8"));
  square = 0xEE;
  EXPECT_FALSE(FindUnpinnedBlackDefenderOfSquare(&free, 7, 1, &square));
  EXPECT_EQ(square, 0xEE);
}

TEST(ListWhiteAttackersOfBlackKingZone, EachFigureOnceNoPawnsNoKing) {
  TChessboard b = Board("7K/8/8/8/8/8/1k1P4/R7 w");
  TShortSquareList list{};
  EXPECT_EQ(ListWhiteAttackersOfBlackKingZone(&b, list), 1);
  EXPECT_EQ(list.m_ucSquares[0], Sq("a1"));
  // Squares already held are kept and not repeated.
  TShortSquareList held{};
  held.Add(Sq("a1"));
  held.Add(Sq("h1"));
  EXPECT_EQ(ListWhiteAttackersOfBlackKingZone(&b, held), 2);
}

// Attackers found square by square: the man attacks the target by its kind
// (sliders through empty squares only); pinned means its move to the target
// would expose its king.
TEST(AttackerListVariantsProperty, AgreeWithTheRules) {
  TRandomPositions random(8128);
  TRandomPositionOptions options;
  options.captureOnlyPawns = true;
  for (int i = 0; i < 3000; ++i) {
    TChessboard b;
    const std::string fen = random.Next(b, i % 2 == 0, options);
    // Any square but a king's.
    int t;
    do t = std::uniform_int_distribution<int>(0, 63)(random.Engine());
    while (t == b.BlackKingSquare() || t == b.WhiteKingSquare());
    const int f = FileOf(t), r = RankOf(t);
    std::set<int> expectWithKing;
    bool blackGuard = false, whiteGuard = false, freeBlackGuard = false;
    for (int s = 0; s < 64; ++s) {
      const TFigureCode c = b.m_ucSquares[s];
      if (c == EMPTY || !brute::Attacks(b, s, t)) continue;
      if (IsBlack(c) && c != BLACK_CAPTURE_ONLY_PAWN) {
        blackGuard = true;
        expectWithKing.insert(c == BLACK_KING ? s : s + (brute::IsPinnedForMove(b, s, t) ? P : 0));
        freeBlackGuard |= c == BLACK_KING || !brute::IsPinnedForMove(b, s, t);
      }
      if (IsWhite(c)) whiteGuard = true;
    }
    TAttackerList out;
    const int n = ListBlackAttackersWithKing(&b, f, r, out);
    EXPECT_EQ(std::set<int>(out, out + n), expectWithKing) << "target " << t << " " << fen;
    EXPECT_EQ(n, static_cast<int>(expectWithKing.size()));
    std::uint8_t square;
    EXPECT_EQ(FindBlackDefenderOfSquare(&b, f, r, &square) == 1, blackGuard) << "target " << t;
    EXPECT_EQ(FindUnpinnedBlackDefenderOfSquare(&b, f, r, &square), freeBlackGuard) << "target " << t << " " << fen;
    if (freeBlackGuard) {
      EXPECT_TRUE(brute::Attacks(b, square, t));
    }
    EXPECT_EQ(FindWhiteDefenderOfSquare(&b, f, r, &square), whiteGuard) << "target " << t;
    if (whiteGuard) {
      // The guard's square, +64 exactly when a pin keeps it from taking.
      const int guard = square & ATTACKER_SQUARE_MASK;
      EXPECT_TRUE(brute::Attacks(b, guard, t));
      const bool pinned = guard != b.WhiteKingSquare() && brute::IsPinnedForMove(b, guard, t);
      EXPECT_EQ((square & P) != 0, pinned) << "target " << t << " " << fen;
    }

    // The zone list: White figures other than the king whose capture onto a
    // square next to the Black king is free of pins.
    const int k = b.BlackKingSquare();
    std::set<int> zone;
    for (int s = 0; s < 64; ++s) {
      const TFigureCode c = b.m_ucSquares[s];
      if (!IsWhite(c) || c == WHITE_KING || c == WHITE_PAWN) continue;
      for (int z = 0; z < 64; ++z)
        if (KingDistance(z, k) == 1 && brute::Attacks(b, s, z) && !brute::IsPinnedForMove(b, s, z)) zone.insert(s);
    }
    TShortSquareList list{};
    const int zn = ListWhiteAttackersOfBlackKingZone(&b, list);
    EXPECT_EQ(std::set<int>(list.begin(), list.end()), zone);
    EXPECT_EQ(zn, static_cast<int>(zone.size()));
  }
}

}  // namespace
