// Pins that hold a Black man, White sliders tied to their lines, the first
// usable White guard of a square and the seventh-rank pawn beside a square,
// on small positions whose answer the board shows; boards handed back as
// they were found.

#include "predicates/escape_probes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::TRootBoard;

// Shared by the two pair tests below. The squares are plain numbers that each loop splits into
// file and rank, and each table says which man or target `first` and `second` stand for.
struct TPairCase {
  const char* fen;
  int first, second;
  bool expected;
  const char* why;
};

// The answer turns on which moves the pin leaves, not on the pin alone. A pawn on g7 before its
// king on h8, with a bishop on e5, may not push to g6, so the row is true. Put a White pawn on g6
// and there is no push to lose and nothing to take, so it is false. With the bishop on f6 the pawn
// can take it along the diagonal, and that gives false although g6 stays forbidden.
TEST(IsBlackManPinnedBySlider, PinsThatTakeAMoveAway) {
  // first: the Black man, second: the White slider.
  const TPairCase cases[] = {
      {"7k/6n1/8/8/3B4/8/8/K7 w", G7, D4, true, "knight on the bishop's diagonal to its king"},
      {"7k/6r1/8/8/3B4/8/8/K7 w", G7, D4, true, "rook on a diagonal cannot move along it"},
      {"7k/6b1/8/8/3B4/8/8/K7 w", G7, D4, false, "a bishop keeps its moves along the pin"},
      {"7k/6q1/8/8/3B4/8/8/K7 w", G7, D4, false, "a queen keeps its moves along the pin"},
      {"7k/6n1/5p2/8/3B4/8/8/K7 w", G7, D4, false, "a man between"},
      {"7r/6n1/8/8/3B4/8/8/K6k w", G7, D4, false, "a rook, not the king, behind the knight"},
      {"7k/6n1/8/8/3N4/8/8/K7 w", G7, D4, false, "a knight pins nothing"},
      {"7k/6n1/8/8/3Q4/8/8/K7 w", G7, D4, true, "a queen pins like a bishop"},
      {"7k/6b1/8/8/3Q4/8/8/K7 w", G7, D4, false, "a queen on the diagonal: the bishop still moves"},
      {"4k3/4b3/8/8/8/8/8/K3Q3 w", E7, E1, true, "a queen on the file holds a bishop"},
      {"4k3/4n3/8/8/8/8/8/K3R3 w", E7, E1, true, "knight on the rook's file"},
      {"4k3/4n3/8/8/8/8/8/K3B3 w", E7, E1, false, "a bishop pins nothing on a file"},
      {"4k3/4r3/8/8/8/8/8/K3R3 w", E7, E1, false, "a rook keeps its moves along the file"},
      {"8/8/8/8/R2nk3/8/8/K7 w", D4, A4, true, "knight on the rook's rank"},
      // Pawns: only the moves the pin takes away count.
      {"4k3/4p3/8/8/8/8/8/K3R3 w", E7, E1, false, "a pawn on the file can still push"},
      {"4k3/4p3/5B2/8/8/8/8/K3R3 w", E7, E1, true, "the pawn's capture of f6 is held"},
      {"7k/6p1/5B2/8/8/8/8/K7 w", G7, F6, false, "the pawn takes the bishop"},
      {"7k/6p1/8/4B3/8/8/8/K7 w", G7, E5, true, "the pawn's push is held"},
      {"7k/6p1/6P1/4B3/8/8/8/K7 w", G7, E5, false, "a blocked pawn with nothing to take has no move anyway"},
      {"8/8/8/8/R2pk3/3N4/8/K7 w", D4, A4, false, "a blocked pawn on the rank, nothing to take"},
      {"8/8/8/8/R2pk3/3NB3/8/K7 w", D4, A4, true, "the pawn's capture of e3 is held"},
  };
  for (const TPairCase& c : cases) {
    TRootBoard root(c.fen);
    // A position that fails to set up ends the whole test here, so later rows do not run; a wrong
    // answer below only marks its own row and the loop goes on.
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    EXPECT_EQ(
        IsBlackManPinnedBySlider(root.get(), FileOf(c.first), RankOf(c.first), FileOf(c.second), RankOf(c.second)),
        c.expected)
        << c.why << ": " << c.fen;
  }
}

// Tied means the slider stands on a line with the target and both neighbouring squares on its
// crossing line are closed: by a White man, by a Black man that Black defends, or by the board's
// edge. The target square may be empty. Two rows differ only in the Black king's square: with the
// rook on c4 and the knight on b4, a king on a5 closes the side, while one on a4, behind the
// knight on the rook's rank, does not.
TEST(IsWhiteSliderTiedToLine, BothSidesOfTheLineClosed) {
  // first: the White slider, second: the target.
  const TPairCase cases[] = {
      {"k7/8/8/P7/R6p/P7/8/7K w", A4, H4, true, "rook on the rank, pawns above and below"},
      {"k7/8/8/8/R6p/P7/8/7K w", A4, H4, false, "the square above is open"},
      {"k7/8/8/8/8/8/P7/R6K w", A1, G1, true, "on the first rank only the square above counts"},
      {"k7/8/8/8/8/8/8/R6K w", A1, G1, false, "on the first rank with the square above open"},
      {"R7/P7/8/8/8/8/8/K6k w", A8, E8, true, "on the last rank only the square below counts"},
      {"k7/8/8/8/1PRP4/8/8/7K w", C4, C8, true, "rook on the file, pawns left and right"},
      {"k7/8/8/p7/1nRP4/8/8/7K w", C4, C8, true, "a Black knight that Black defends closes a side"},
      {"k7/8/8/8/1nRP4/8/8/7K w", C4, C8, false, "an undefended Black knight does not"},
      {"8/8/8/8/knRP4/8/8/7K w", C4, C8, false, "nor does a knight the rook itself pins"},
      {"8/8/8/k7/1nRP4/8/8/7K w", C4, C8, true, "the same knight unpinned, defended by its king"},
      {"k7/8/8/8/R7/8/8/7K w", A4, H5, false, "not on a line with the target"},
      {"k7/8/8/2P5/3B4/4P3/8/7K w", D4, G7, true, "bishop, both squares of the other diagonal closed"},
      {"k7/8/8/8/3B4/4P3/8/7K w", D4, G7, false, "bishop, c5 open"},
      {"k7/8/8/8/8/8/8/B6K w", A1, H8, true, "a corner bishop: the other diagonal is off the board"},
      {"k7/8/8/P7/Q6p/P7/8/7K w", A4, H4, false, "a queen is not tied this way"},
  };
  for (const TPairCase& c : cases) {
    TRootBoard root(c.fen);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    // The slider goes in first here and the target second, the reverse of the pin probe, which
    // takes the slider last. All four arguments are plain numbers, so a swap would still compile.
    EXPECT_EQ(IsWhiteSliderTiedToLine(root.get(), FileOf(c.first), RankOf(c.first), FileOf(c.second), RankOf(c.second)),
              c.expected)
        << c.why << ": " << c.fen;
  }
}

TShortSquareList ListOf(std::initializer_list<int> squares) {
  TShortSquareList list{};
  list.Clear();
  for (const int s : squares) list.Add(static_cast<std::uint8_t>(s));
  return list;
}

// Keeps the stored order, so expectations compare the sequence and not just the set. Widening to
// int makes a failure print square numbers instead of characters.
std::vector<int> Squares(const TShortSquareList& list) { return {list.begin(), list.end()}; }

// The result is inverted: true means no usable guard. Every row asks about d4. Knights on c6 and
// e6 both attack it, and two free attackers give true although the d1 rook guards the square; with
// c6 committed only one attacker counts, so the rook is recorded and the answer is false.
TEST(RecordWhiteGuardOfSquare, FirstUsableGuardRecorded) {
  const struct {
    const char* fen;
    // May name men of either colour: a White man on such a square is passed over as guard unless
    // he is tied to his line, and a Black man there is not counted as an attacker.
    std::vector<int> committed;
    bool noGuard;
    // Exact contents after the call, at most one entry even when two men guard d4, and empty in
    // each row that expects `noGuard`.
    std::vector<int> guards;
    const char* why;
  } cases[] = {
      {"4k3/8/2n1n3/8/8/8/8/K2R4 w", {}, true, {}, "two Black knights win d4 whatever guards it"},
      {"4k3/8/2n5/8/8/8/8/K2R4 w", {}, false, {D1}, "one Black knight: the rook guards d4"},
      {"4k3/8/8/8/8/3K4/8/8 w", {}, true, {}, "the White king is never the guard"},
      {"4k3/8/8/8/8/5N2/8/K2R4 w", {}, false, {F3}, "the knight comes first in the list"},
      {"4k3/8/8/8/8/5N2/8/K2R4 w", {F3}, false, {D1}, "the committed knight is passed over"},
      {"4k3/8/8/8/8/8/8/K1BR4 w", {D1}, true, {}, "a committed rook free to leave its file"},
      {"4k3/8/8/8/8/8/8/K1BRN3 w", {D1}, false, {D1}, "a committed rook tied to its file still guards"},
      {"4k3/8/2n1n3/8/8/8/8/K2R4 w", {C6}, false, {D1}, "a knight on a committed square does not count"},
  };
  for (const auto& c : cases) {
    TRootBoard root(c.fen);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    TShortSquareList committed{};
    committed.Clear();
    for (const int s : c.committed) committed.Add(static_cast<std::uint8_t>(s));
    TShortSquareList guards = ListOf({});
    // Left empty throughout this table, so the first committed list alone decides; the second list
    // has its own test further down.
    TCommittedSquares second{};
    second.Clear();
    EXPECT_EQ(RecordWhiteGuardOfSquare(root.get(), FileOf(D4), RankOf(D4), &committed, &guards, &second), c.noGuard)
        << c.why;
    EXPECT_EQ(Squares(guards), c.guards) << c.why;
  }
}

TEST(RecordWhiteGuardOfSquare, GuardListKeepsEachSquareOnce) {
  TRootBoard root("4k3/8/8/8/8/8/8/K2R4 w");
  ASSERT_TRUE(root.IsSetUp());
  // A typed null, because the last argument is passed as either of two list types in these tests
  // and a bare nullptr would not say which one is meant.
  const TCommittedSquares* noSecond = nullptr;
  TShortSquareList guards = ListOf({A2, D1});
  EXPECT_FALSE(RecordWhiteGuardOfSquare(root.get(), FileOf(D4), RankOf(D4), nullptr, &guards, noSecond));
  EXPECT_EQ(Squares(guards), (std::vector<int>{A2, D1}));
  // A full list takes no further square, and the answer stands.
  TShortSquareList full{};
  full.Clear();
  // The fillers must not include D1, or the last check would fail without the probe having added
  // anything.
  for (int s = 40; full.m_ucCount < TShortSquareList::kCapacity; ++s) full.Add(static_cast<std::uint8_t>(s));
  EXPECT_FALSE(RecordWhiteGuardOfSquare(root.get(), FileOf(D4), RankOf(D4), nullptr, &full, noSecond));
  EXPECT_FALSE(full.Contains(D1));
}

TEST(RecordWhiteGuardOfSquare, SecondCommittedListOfEitherSize) {
  // Two Black knights attack d4; one standing on a square of the second
  // list leaves a single free attacker, and the rook's guard counts.
  TRootBoard root("4k3/8/2n1n3/8/8/8/8/K2R4 w");
  ASSERT_TRUE(root.IsSetUp());
  TCommittedSquares large{};
  large.Clear();
  TShortSquareList small = ListOf({});
  TShortSquareList guards = ListOf({});
  // With both lists still empty the two knights win the square, whichever list type is passed.
  // This is the baseline for the two calls after the lists are filled.
  EXPECT_TRUE(RecordWhiteGuardOfSquare(root.get(), FileOf(D4), RankOf(D4), nullptr, &guards, &large));
  EXPECT_TRUE(RecordWhiteGuardOfSquare(root.get(), FileOf(D4), RankOf(D4), nullptr, &guards, &small));
  large.Add(E6);
  small.Add(C6);
  EXPECT_FALSE(RecordWhiteGuardOfSquare(root.get(), FileOf(D4), RankOf(D4), nullptr, &guards, &large));
  EXPECT_FALSE(RecordWhiteGuardOfSquare(root.get(), FileOf(D4), RankOf(D4), nullptr, &guards, &small));
  // All four calls share `guards`: the first two record nothing, the third adds D1, and the fourth
  // finds it there already, so one entry remains.
  EXPECT_EQ(Squares(guards), std::vector<int>{D1});
}

// Returns the pawn's square, or 0 for none. Only the squares in front and to either side count. A
// Black rook diagonally in front rules the pawn out whichever square is asked for, while a man
// directly in front does so only if his square is not the one asked for.
TEST(FindWhiteSeventhRankPawnNextToSquare, PawnBesideTheSquare) {
  const struct {
    const char* fen;
    int square;
    int pawn;
    const char* why;
  } cases[] = {
      {"k7/6P1/8/8/8/8/8/K7 w", G8, G7, "the square in front"},
      {"k7/6P1/8/8/8/8/8/K7 w", F7, G7, "the square to the left"},
      {"k7/6P1/8/8/8/8/8/K7 w", H7, G7, "the square to the right"},
      {"k7/6P1/8/8/8/8/8/K7 w", G6, 0, "the square behind lies below the seventh rank"},
      {"k7/6P1/8/8/8/8/8/K7 w", H8, 0, "a diagonal neighbour"},
      {"k7/6P1/8/8/8/8/8/K7 w", E7, 0, "two files away"},
      {"k6r/6P1/8/8/8/8/8/K7 w", F7, 0, "a Black rook diagonally in front"},
      {"k6r/6P1/8/8/8/8/8/K7 w", G8, 0, "the same rook, asked for the square in front"},
      {"k5n1/6P1/8/8/8/8/8/K7 w", F7, 0, "a knight in front blocks the pawn"},
      {"k5n1/6P1/8/8/8/8/8/K7 w", G8, G7, "the knight stands on the square asked for"},
      {"k7/4P1P1/8/8/8/8/8/K7 w", F7, E7, "two pawns: the first from a7 up"},
  };
  for (const auto& c : cases) {
    TRootBoard root(c.fen);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    EXPECT_EQ(FindWhiteSeventhRankPawnNextToSquare(root.get(), c.square), c.pawn) << c.why << ": " << c.fen;
  }
}

TEST(EscapeProbes, BoardsHandedBackUnchanged) {
  TRandomPositions positions(20261229);
  TRandomPositionOptions options;
  options.minMen = 2;
  options.maxMen = 24;
  for (int i = 0; i < 120; ++i) {
    TRootBoard root;
    const std::string fen = positions.Next(*root.get(), true, options);
    unsigned char before[sizeof(TChessboard)];
    // Copies raw bytes rather than assigning the struct, since an assignment need not carry
    // padding over and memcmp would then report a difference on an untouched board.
    std::memcpy(before, root.get(), sizeof before);
    TShortSquareList committed = ListOf({});
    TShortSquareList guards = ListOf({});
    TCommittedSquares second{};
    second.Clear();
    for (int s = 0; s < 64; ++s) {
      const int f = FileOf(s), r = RankOf(s);
      RecordWhiteGuardOfSquare(root.get(), f, r, &committed, &guards, &second);
      // `guards` is not cleared between squares, so its first entry is the first guard found on
      // this board. Committing it makes later calls run with a filled list too; the capacity test
      // stops adding once that list is full.
      if (guards.m_ucCount > 0 && committed.m_ucCount < TShortSquareList::kCapacity)
        committed.Add(guards.m_ucSquares[0]);
      FindWhiteSeventhRankPawnNextToSquare(root.get(), s);
      // The two probes above run for all 64 squares, so this filter has to stay below them. It
      // lets through any White man, not just sliders.
      if (!IsWhite(root->m_ucSquares[s])) continue;
      for (int t = 0; t < 64; ++t) {
        IsBlackManPinnedBySlider(root.get(), FileOf(t), RankOf(t), f, r);
        IsWhiteSliderTiedToLine(root.get(), f, r, FileOf(t), RankOf(t));
      }
    }
    // Compared once after all calls on a position, so a failure names the position but not the
    // probe that changed the board.
    EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << fen;
  }
}

}  // namespace
