// Position types, the combination index of equal men, and the position
// index of the global register with its symmetries and its board set-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>

#include "board/board_summary.h"
#include "board/combination_mapping.h"
#include "board/fen_placement.h"
#include "board/global_register.h"
#include "board/position_type.h"

namespace {

using TSquares = std::array<std::uint8_t, 64>;

// Failure is checked with EXPECT because ASSERT only works in functions that return void, and this
// one returns the squares. The copy counts on a figure code being one byte, 64 bytes for 64
// squares.
TSquares Placement(const char* fen) {
  TFigureCode squares[64];
  EXPECT_TRUE(ReadFenPlacement(fen, squares)) << fen;
  TSquares out;
  std::memcpy(out.data(), squares, 64);
  return out;
}

// One of the eight symmetries of the square (mask 1 mirror files, 2 mirror
// ranks, 4 transpose) applied to every man.
TSquares Transformed(const TSquares& in, int symmetry) {
  // Squares are numbered rank * 8 + file from a1 = 0, so XOR 7 flips the file, XOR 56 flips the
  // rank, and the last step swaps the two. The mirrors come before the transposition: symmetry 5
  // takes b1 (1) to g1 (6) and then to a7 (48).
  TSquares out{};
  for (int s = 0; s < 64; ++s) {
    int t = s;
    if (symmetry & 1) t ^= 7;
    if (symmetry & 2) t ^= 56;
    if (symmetry & 4) t = (FileOf(t) << 3) | RankOf(t);
    out[t] = in[s];
  }
  return out;
}

// A type code holds one hex digit per man, the first letter in the highest digit: R = 4, P = A and
// q = C give 0x4AC. Code 0 means no class and decodes to an empty string.
TEST(PositionType, CodesAndLetters) {
  EXPECT_EQ(DecodePosTypeLetters(0x4AC), "RPq");
  EXPECT_EQ(DecodePosTypeLetters(2), "Q");
  EXPECT_EQ(DecodePosTypeLetters(0), "");
  struct TRow {
    const char* letters;
    std::uint64_t code;
  };
  // The letters with code 0 are refused: a lone Black man, men out of order (qQ, RQ), six men, a
  // king, an unknown letter.
  const TRow rows[] = {{"Q", 2}, {"RPq", 0x4AC}, {"BN", 0x68}, {"QQQQQ", 0x22222}, {"Qr", 0x2E}, {"", 0},
                       {"q", 0}, {"qQ", 0},      {"RQ", 0},    {"QQQQQQ", 0},      {"K", 0},     {"QX", 0}};
  for (const TRow& row : rows) {
    EXPECT_EQ(PosTypeFromLetters(row.letters), row.code) << row.letters;
    // Refused letters all share code 0, so only a real code can be decoded back to its letters.
    if (row.code != 0) {
      EXPECT_EQ(DecodePosTypeLetters(row.code), row.letters);
    }
  }
  // Eight men besides the kings have no class.
  TChessboard board;
  std::memcpy(board.m_ucSquares, Placement("4k3/pppppp2/8/8/8/8/3R4/Q3K3").data(), 64);
  // The copy above fills nothing but the squares, so the summary has to be rebuilt before the type
  // is asked for.
  ASSERT_TRUE(RecomputeChessboardSummary(&board, true));
  EXPECT_EQ(GetPosType(&board), 0u);
  EXPECT_EQ(GetPosTypeForRegister(&board), 0u);
}

TEST(CombinationMapping, KnownRanks) {
  struct TRow {
    int k;
    bool pawns;
    std::vector<std::uint8_t> squares;
    std::uint64_t rank;
  };
  // Ranks count the sets in lexicographic order. The pairs {0,1} to {0,63} take ranks 0 to 62, so
  // {1,2} is 63; the triples holding square 0 number C(63,2) = 1953, which is the rank of {1,2,3}.
  // Pawns use only the 48 squares 8 to 55, so their last pair is C(48,2) - 1 = 1127.
  const TRow rows[] = {
      {2, false, {0, 1}, 0},
      {2, false, {0, 63}, 62},
      {2, false, {1, 2}, 63},
      {2, false, {62, 63}, 2015},
      {2, true, {8, 9}, 0},
      {2, true, {54, 55}, 1127},
      {3, false, {0, 1, 63}, 61},
      {3, false, {1, 2, 3}, 1953},
      {3, true, {8, 9, 10}, 0},
      {3, true, {53, 54, 55}, SmallBinomial(48, 3) - 1},
      {5, false, {0, 1, 2, 3, 4}, 0},
      {5, false, {59, 60, 61, 62, 63}, SmallBinomial(64, 5) - 1},
      {5, true, {51, 52, 53, 54, 55}, SmallBinomial(48, 5) - 1},
  };
  for (const TRow& row : rows) {
    const auto mapping = MakeCombinationMapping(row.k, row.pawns);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->GetIndex(row.squares.data()), row.rank) << row.k << " " << row.pawns;
  }
  EXPECT_EQ(MakeCombinationMapping(2, false)->GetCombinationCount(), 2016u);
  EXPECT_EQ(MakeCombinationMapping(4, true)->GetCombinationCount(), 194580u);
  EXPECT_EQ(MakeCombinationMapping(5, false)->GetCombinationCount(), 7624512u);
}

// Every set of the table ranks as its own index, in ascending order.
TEST(CombinationMapping, SetsAndIndexesAreInverse) {
  for (const int k : {2, 3, 4, 5})
    for (const bool pawns : {true, false}) {
      if (k >= 4 && !pawns) continue;  // the large piece tables: sampled below
      const auto mapping = MakeCombinationMapping(k, pawns);
      // GetSet numbers pawn squares from 0, while GetIndex expects board squares from a2 = 8.
      // Without the offset the pawn sets would not index back to themselves.
      const int offset = pawns ? 8 : 0;
      const std::uint8_t* first = mapping->GetSet(0);
      for (int i = 0; i < k; ++i) EXPECT_EQ(first[i], i);
      for (std::uint64_t i = 0; i < mapping->GetCombinationCount(); ++i) {
        std::uint8_t squares[5];
        const std::uint8_t* set = mapping->GetSet(i);
        for (int j = 0; j < k; ++j) squares[j] = static_cast<std::uint8_t>(set[j] + offset);
        for (int j = 1; j < k; ++j) ASSERT_LT(squares[j - 1], squares[j]);
        ASSERT_EQ(mapping->GetIndex(squares), i) << k << " " << pawns;
      }
    }
  // Piece sets need no offset, so a set goes straight back into GetIndex. The fixed seed draws the
  // same 100000 samples on each run.
  const auto five = MakeCombinationMapping(5, false);
  std::mt19937 random(5);
  for (int n = 0; n < 100000; ++n) {
    const std::uint64_t i = random() % five->GetCombinationCount();
    ASSERT_EQ(five->GetIndex(five->GetSet(i)), i);
  }
}

TEST(GlobalRegisterIndex, KnownIndexes) {
  TGlobalRegister pawn(PosTypeFromLetters("P"));
  // The White king is the lowest digit, with 32 values because mirroring keeps it on files a to d:
  // c1 is 0 * 4 + 2 = 2. Then come the Black king e8 = 60 and the pawn d2, counted from a2, as 3.
  // The second placement is the first with its files mirrored.
  const std::uint64_t pawnIndex = 2 + 32 * (60 + 64 * 3);
  EXPECT_EQ(pawn.GetIndexOfSquares(Placement("4k3/8/8/8/8/8/3P4/2K5").data()), pawnIndex);
  EXPECT_EQ(pawn.GetIndexOfSquares(Placement("3k4/8/8/8/8/8/4P3/5K2").data()), pawnIndex);
  // A White king on e2 is mirrored to d2.
  EXPECT_EQ(pawn.GetIndexOfSquares(Placement("4k3/8/8/8/8/8/4K3/8").data()), GLOBAL_REGISTER_NO_INDEX);
  // The remainder modulo 32 isolates the White king's digit: d2 is rank 1, file 3, so 1 * 4 + 3 =
  // 7.
  EXPECT_EQ(pawn.GetIndexOfSquares(Placement("4k3/8/8/8/8/1P6/4K3/8").data()) % 32, 1u * 4 + 3);

  TGlobalRegister queen(PosTypeFromLetters("Q"));
  // Without pawns all eight symmetries apply and leave the White king ten squares, so there are 10
  // * 64 * 64 = 40960 entries. The multipliers belong to the queen (640), the Black king (10) and
  // the White king (1).
  EXPECT_EQ(queen.GetEntryCount(), 40960u);
  EXPECT_EQ(queen.m_anMultipliers[0], 640u);
  EXPECT_EQ(queen.m_anMultipliers[1], 10u);
  EXPECT_EQ(queen.m_anMultipliers[2], 1u);
  // White king b1 has digit 1, Black king h8 is 63 and queen a8 is 56. The next placement but one
  // is this one turned by 180 degrees, so it must share the index.
  const std::uint64_t queenIndex = 1 + 10 * (63 + 64 * 56);
  EXPECT_EQ(queen.GetIndexOfSquares(Placement("Q6k/8/8/8/8/8/8/1K6").data()), queenIndex);
  EXPECT_EQ(queen.GetIndexOfSquares(Placement("6K1/8/8/8/8/8/8/k6Q").data()), queenIndex);
  // The king on b3 is transposed to c2, digit 5 of the ten; queen a1 adds 0 and Black king h8 adds
  // 63 * 10, in all 635.
  EXPECT_EQ(queen.GetIndexOfSquares(Placement("7k/8/8/8/8/1K6/8/Q7").data()), 635u);
  // Men of another class have no index.
  EXPECT_EQ(queen.GetIndexOfSquares(Placement("7k/8/8/8/8/1K6/8/R7").data()), GLOBAL_REGISTER_NO_INDEX);
  EXPECT_EQ(queen.GetIndexOfSquares(Placement("7k/8/8/8/8/1K6/8/QQ6").data()), GLOBAL_REGISTER_NO_INDEX);
}

TEST(GlobalRegisterIndex, MappingsOfRuns) {
  TGlobalRegister three(PosTypeFromLetters("QQR"));
  // A refused request must leave the register in plain mode, hence the check of the flag after it.
  EXPECT_FALSE(three.EnableCombinations());
  EXPECT_FALSE(three.m_bCombinations);
  TGlobalRegister pairs(PosTypeFromLetters("QQrr"));
  const std::uint64_t plain = pairs.GetEntryCount();
  EXPECT_TRUE(pairs.EnableCombinations());
  // A run's mapping sits at the index of its first man: 0 for the queens, 2 for the rooks.
  EXPECT_TRUE(pairs.m_apMappings[0] && pairs.m_apMappings[2]);
  EXPECT_EQ(pairs.m_anRunLength[0], 2);
  // Each of the four men loses its factor of 64, and each pair brings C(64,2) = 2016 instead.
  EXPECT_EQ(pairs.GetEntryCount(), plain / 64 / 64 / 64 / 64 * 2016 * 2016);
  TGlobalRegister five(PosTypeFromLetters("QQQQQ"));
  EXPECT_TRUE(five.EnableCombinations());
  EXPECT_EQ(five.m_anRunLength[0], 5);
  // The product is 4879687680, more than 32 bits hold, so the first factor is made 64 bits wide.
  EXPECT_EQ(five.GetEntryCount(), std::uint64_t{10} * 64 * 7624512);
}

// Index -> placement -> index over whole classes: the placement of an index
// indexes back to an index of the same placement, and with no two equal men
// to the index itself.
TEST(GlobalRegisterIndex, RoundTripsOverWholeClasses) {
  for (const char* letters : {"Q", "P", "RR", "Qp", "PP"}) {
    TGlobalRegister reg(PosTypeFromLetters(letters));
    // Two equal men can swap squares, which gives one placement two plain indexes. For these
    // classes the placements are compared instead of the indexes.
    const bool equalMen = std::string(letters) == "RR" || std::string(letters) == "PP";
    std::uint64_t positions = 0;
    for (std::uint64_t d = 0; d < reg.GetEntryCount(); ++d) {
      TSquares squares;
      int wk = 0, bk = 0;
      // Some indexes set up no position, and they are passed over.
      if (!reg.SquaresOfIndex(d, squares.data(), wk, bk)) continue;
      ++positions;
      const std::uint64_t back = reg.GetIndexOfSquares(squares.data());
      if (!equalMen) {
        ASSERT_EQ(back, d) << letters;
        continue;
      }
      TSquares again;
      ASSERT_TRUE(reg.SquaresOfIndex(back, again.data(), wk, bk)) << letters << " " << d;
      ASSERT_EQ(squares, again) << letters << " " << d;
    }
    // Guards against a loop that passes because nearly every index was skipped.
    EXPECT_GT(positions, reg.GetEntryCount() / 2) << letters;
  }
}

// Every symmetry of a placement has one index: eight without pawns, the
// mirror of files with them; runs of equal men in combination mode too.
TEST(GlobalRegisterIndex, SymmetriesShareTheIndex) {
  struct TRow {
    const char* letters;
    bool combinations;
  };
  const TRow rows[] = {{"BN", false}, {"Qr", false}, {"RPp", false}, {"QQrr", true}, {"PPPp", true}, {"BNNNN", true}};
  std::mt19937 random(7);
  for (const TRow& row : rows) {
    TGlobalRegister reg(PosTypeFromLetters(row.letters));
    if (row.combinations) {
      ASSERT_TRUE(reg.EnableCombinations()) << row.letters;
    }
    // Pawns have a direction, so only the mirror of files, symmetry 1, keeps the position
    // equivalent.
    const int symmetries = reg.m_bHasPawns ? 2 : 8;
    for (int n = 0; n < 20000; ++n) {
      // The draw starts at 1 because index 0 holds flags. A 64-bit distribution is needed since
      // BNNNN has more entries than one 32-bit random number can reach.
      const std::uint64_t d = std::uniform_int_distribution<std::uint64_t>(1, reg.GetEntryCount() - 1)(random);
      TSquares squares;
      int wk = 0, bk = 0;
      if (!reg.SquaresOfIndex(d, squares.data(), wk, bk)) continue;
      const std::uint64_t index = reg.GetIndexOfSquares(squares.data());
      ASSERT_NE(index, GLOBAL_REGISTER_NO_INDEX) << row.letters;
      // Combination mode stores a run as a set, so swapping equal men cannot produce a second
      // index and d itself must come back.
      if (row.combinations) {
        ASSERT_EQ(index, d) << row.letters;
      }
      for (int sym = 1; sym < symmetries; ++sym) {
        const TSquares moved = Transformed(squares, sym);
        const std::uint64_t other = reg.GetIndexOfSquares(moved.data());
        // A king on the diagonal a1-h8 has two indexes, a placement and its
        // mirror across that diagonal: both set up the same position.
        TSquares a, b;
        ASSERT_TRUE(reg.SquaresOfIndex(other, a.data(), wk, bk)) << row.letters;
        // This call must come second: it leaves in wk the king of index, which the diagonal test
        // below reads.
        ASSERT_TRUE(reg.SquaresOfIndex(index, b.data(), wk, bk));
        bool same = a == b;
        // With pawns this loop never runs, so the two placements must already be equal.
        for (int t = 1; t < 8 && !same && !reg.m_bHasPawns; ++t) same = Transformed(a, t) == b;
        ASSERT_TRUE(same) << row.letters << " " << d << " symmetry " << sym;
        if (FileOf(wk) != RankOf(wk) || reg.m_bHasPawns) {
          ASSERT_EQ(other, index) << row.letters << " " << sym;
        }
      }
    }
  }
}

TEST(GlobalRegisterValues, StoredValuesReadAsPlies) {
  TGlobalRegister reg(PosTypeFromLetters("Q"));
  reg.m_aData.assign(reg.GetEntryCount(), 0);
  struct TRow {
    std::uint8_t stored;
    std::uint16_t plies;
  };
  // A stored value n > 0 is a mate in n moves, read as 2n - 1 plies: 3 gives 5 and 10 gives 19. 0
  // stays 0, and 255 marks a missing entry.
  for (const TRow row : {TRow{255, GLOBAL_REGISTER_NO_ENTRY}, TRow{0, 0}, TRow{3, 5}, TRow{10, 19}}) {
    reg.SetMateByIndex(635, row.stored);
    EXPECT_EQ(reg.GetMateAtIndex(635), row.plies);
  }
  // Index 0 holds the flags, an index beyond the class holds nothing, nor
  // does a register whose data are not there.
  reg.m_aData[0] = 3;
  EXPECT_EQ(reg.GetMateAtIndex(0), GLOBAL_REGISTER_NO_ENTRY);
  EXPECT_EQ(reg.GetMateAtIndex(reg.GetEntryCount()), GLOBAL_REGISTER_NO_ENTRY);
  EXPECT_EQ(reg.GetMateAtIndex(GLOBAL_REGISTER_NO_INDEX), GLOBAL_REGISTER_NO_ENTRY);
  // With only 100 bytes left, index 635 is still inside the class but past the data.
  reg.m_aData.resize(100);
  EXPECT_EQ(reg.GetMateAtIndex(635), GLOBAL_REGISTER_NO_ENTRY);

  TGlobalRegister wide(PosTypeFromLetters("QRBN"));
  // Two bytes per entry allow values above 254: 300 reads as 599 plies, and 0xFFFF takes over as
  // the marker for no entry. The 2000 bytes hold 1000 entries, enough for index 7.
  wide.m_nValueBytes = 2;
  wide.m_aData.assign(2000, 0);
  wide.SetMateByIndex(7, 300);
  EXPECT_EQ(wide.GetMateAtIndex(7), 599);
  wide.SetMateByIndex(7, 0xFFFF);
  EXPECT_EQ(wide.GetMateAtIndex(7), GLOBAL_REGISTER_NO_ENTRY);

  // The one reading: no data is no verdict.
  EXPECT_FALSE(ReadGlobalRegisterPlies(GLOBAL_REGISTER_NO_ENTRY).IsKnown());
  EXPECT_FALSE(ReadGlobalRegisterPlies(GLOBAL_REGISTER_NO_ENTRY).MatesWithin(0xFFFF));
  EXPECT_FALSE(ReadGlobalRegisterPlies(GLOBAL_REGISTER_NO_ENTRY).RefutesWithin(0));
  // A reading of 0 plies is a known absence of mate, so it refutes at any length. A mate in 5
  // plies also refutes within 3, being longer than that.
  EXPECT_TRUE(ReadGlobalRegisterPlies(0).RefutesWithin(99));
  EXPECT_TRUE(ReadGlobalRegisterPlies(5).MatesWithin(5));
  EXPECT_TRUE(ReadGlobalRegisterPlies(5).RefutesWithin(3));
  // 19 plies are 10 White moves and the 9 Black replies between them.
  EXPECT_EQ(ReadGlobalRegisterPlies(19).Moves(), 10);
}

}  // namespace
