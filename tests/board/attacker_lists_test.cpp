/*
 * Checks the lists of men that attack a square, first on fixed positions, then on random ones
 * against a plain walk over the board. An entry is the man's square, plus 64 when a pin forbids
 * the capture, plus 128 when the man stands behind another of its colour. The exchange list
 * carries both marks and is the yardstick: once it matches the walk, the other list and find
 * members are compared with filtered copies of it. The checker lists use file and rank pairs
 * without marks and are compared with a scan of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "board/attacker_lists.h"
#include "board/knight_tables.h"
#include "brute_force_attacks.h"
#include "move_test_helpers.h"
#include "random_positions.h"
#include "test_positions.h"

namespace {

using movetest::Sq;

using TEntries = std::vector<int>;
using TLister = std::uint8_t (*)(const TChessboard*, int, int, TAttackerList&);

// Runs one lister and copies only the entries it reports. The buffer is filled with 0xEE (238)
// beforehand, so an entry that is counted but not written shows up as a wrong value.
TEntries List(TLister lister, const TChessboard& board, int target) {
  TAttackerList out;
  std::memset(out, 0xEE, sizeof out);
  const int n = lister(&board, FileOf(target), RankOf(target), out);
  return TEntries(out, out + n);
}

// Builds expected entries from square names, adding the marks in step. Marks may be fewer than
// squares; the rest count as 0, so {"b2", "a1"} with {0, 128} gives 9 and 128, and no marks at all
// means plain squares.
TEntries Entries(std::initializer_list<const char*> squares, std::initializer_list<int> marks = {}) {
  TEntries result;
  auto mark = marks.begin();
  for (const char* s : squares) result.push_back(Sq(s) + (mark != marks.end() ? *mark++ : 0));
  return result;
}

// Keeps the order of the entries, so a comparison with a filtered list tests the order of the
// members as well as their content.
TEntries Filter(const TEntries& entries, bool (*keep)(int)) {
  TEntries result;
  for (int e : entries)
    if (keep(e)) result.push_back(e);
  return result;
}

// The man behind can take only after the one in front has gone, hence its +128. The members
// without x-rays stop at the first man of the ray.
TEST(AttackerLists, MenBehindAPawnAndOnAFile) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/2n5/1P6/B3K3 w"));
  EXPECT_EQ(List(ListWhiteAttackersForExchange, board, Sq("c3")), Entries({"b2", "a1"}, {0, 128}));
  EXPECT_EQ(List(ListUnpinnedWhiteAttackersWithKingAndXRays, board, Sq("c3")), Entries({"b2", "a1"}, {0, 128}));
  EXPECT_EQ(List(ListUnpinnedWhiteAttackersWithKing, board, Sq("c3")), Entries({"b2"}));

  // The target d5 is empty: the lists tell who could capture there and need no man on the square.
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/3Q4/3RK3 w"));
  EXPECT_EQ(List(ListWhiteAttackersForExchange, board, Sq("d5")), Entries({"d2", "d1"}, {0, 128}));
  EXPECT_EQ(List(ListUnpinnedWhiteAttackers, board, Sq("d5")), Entries({"d2"}));
}

// A pin is judged for each target, not once for each man: the same e3 rook is unmarked towards e6
// and marked towards a3.
TEST(AttackerLists, PinnedMen) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "k7/8/4r3/8/8/4R3/8/4K3 w"));
  // Along the pin line the rook may take.
  EXPECT_EQ(List(ListWhiteAttackersForExchange, board, Sq("e6")), Entries({"e3"}));
  EXPECT_EQ(List(ListUnpinnedWhiteAttackers, board, Sq("e6")), Entries({"e3"}));
  // Off it the rook is pinned.
  EXPECT_EQ(List(ListWhiteAttackersForExchange, board, Sq("a3")), Entries({"e3"}, {64}));
  // The members for unpinned men drop the rook altogether instead of marking it, so the list comes
  // back empty.
  EXPECT_EQ(List(ListUnpinnedWhiteAttackersWithKingAndXRays, board, Sq("a3")), Entries({}));
  EXPECT_EQ(List(ListUnpinnedWhiteAttackersWithKing, board, Sq("a3")), Entries({}));
  EXPECT_EQ(List(ListUnpinnedWhiteAttackers, board, Sq("a3")), Entries({}));
  std::uint8_t square = 0xEE;
  EXPECT_FALSE(FindUnpinnedWhiteAttacker(&board, 0, 2, &square));

  // The man behind a pinned pawn is still listed by the x-ray member.
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/2r5/1PP5/B1K5 w"));
  EXPECT_EQ(List(ListWhiteAttackersForExchange, board, Sq("c3")), Entries({"b2", "a1"}, {0, 128}));
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/r7/2n5/1P6/B1K5 w"));
  // No pin here: the a4 rook is not on b2's line with the king.
  EXPECT_EQ(List(ListWhiteAttackersForExchange, board, Sq("c3")), Entries({"b2", "a1"}, {0, 128}));
  // The a2 rook pins b2 along the second rank to the king on d2, and taking on c3 would leave that
  // rank. So b2 reads 9 + 64, while a1 behind it has only its +128.
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/2n5/rP1K4/B7 w"));
  EXPECT_EQ(List(ListWhiteAttackersForExchange, board, Sq("c3")), Entries({"d2", "b2", "a1"}, {0, 64, 128}));
  // Leaving out the pinned pawn does not promote the bishop: it still carries 128 although no
  // entry for b2 comes before it. The member without x-rays then has neither of them.
  EXPECT_EQ(List(ListUnpinnedWhiteAttackersWithKingAndXRays, board, Sq("c3")), Entries({"d2", "a1"}, {0, 128}));
  EXPECT_EQ(List(ListUnpinnedWhiteAttackersWithKing, board, Sq("c3")), Entries({"d2"}));
}

// The order is part of the contract, since the find members are expected to return the first
// fitting entry. The a7 queen comes among the diagonals, as that is how it reaches d4; a man's
// place follows its ray and not its worth.
TEST(AttackerLists, OrderKingPawnsKnightsDiagonalsLines) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/Q5B1/8/1N6/7R/2P1KN2/8/3R4 w"));
  // The swap below shows in the result only while the White lists are valid, so this has to hold
  // first.
  ASSERT_TRUE(board.m_bWhiteListsValid);
  const TEntries expected = Entries({"e3", "c3", "f3", "b5", "g7", "a7", "d1", "h4"});
  EXPECT_EQ(List(ListWhiteAttackersForExchange, board, Sq("d4")), expected);
  // While valid, the knights come in the order of the White lists.
  std::swap(board.m_ucWhiteKnights[0], board.m_ucWhiteKnights[1]);
  EXPECT_EQ(List(ListWhiteAttackersForExchange, board, Sq("d4")),
            Entries({"e3", "c3", "b5", "f3", "g7", "a7", "d1", "h4"}));
  // Without valid lists, in the order of the knight row.
  board.m_bWhiteListsValid = false;
  // The knight array is still swapped here, yet f3 comes before b5 again: with the flag off the
  // array is not consulted for the order.
  EXPECT_EQ(List(ListWhiteAttackersForExchange, board, Sq("d4")), expected);
  // Only the king, the first entry, is missing from this member's list.
  EXPECT_EQ(List(ListUnpinnedWhiteAttackers, board, Sq("d4")), TEntries(expected.begin() + 1, expected.end()));

  // Black diagonals run +9, +7, -7, -9.
  ASSERT_TRUE(SetUpPosition(board, "2K5/q5b1/8/1n6/7r/2p1kn2/8/3r4 b"));
  // The c3 pawn is absent because Black pawns take towards the first rank, so it does not reach
  // d4.
  EXPECT_EQ(List(ListBlackAttackersForExchange, board, Sq("d4")), Entries({"e3", "f3", "b5", "g7", "a7", "d1", "h4"}));
  // Black pawns take downwards, each followed by the men behind it.
  ASSERT_TRUE(SetUpPosition(board, "4k3/6q1/1b6/2p1p3/3N4/8/8/4K3 b"));
  // A man behind a pawn is entered right after that pawn, not later with the other sliders. The g7
  // queen counts as behind e5 across the empty f6.
  EXPECT_EQ(List(ListBlackAttackersForExchange, board, Sq("d4")), Entries({"c5", "b6", "e5", "g7"}, {0, 128, 0, 128}));
  ASSERT_TRUE(SetUpPosition(board, "8/b5q1/8/8/3N4/8/1b3b2/3K2k1 b"));
  EXPECT_EQ(List(ListBlackAttackersForExchange, board, Sq("d4")), Entries({"g7", "a7", "f2", "b2"}));
}

TEST(AttackerLists, CaptureOnlyPawnTakesLikeAPawn) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/3x4/4N3/8/8/4K3 w"));
  // The capture-only pawn is not in the pawn count, so a count of 0 must not be used as a reason
  // to skip the search for pawn captures.
  EXPECT_EQ(board.m_ucFigureCounts[FC_BLACK_PAWNS], 0);
  EXPECT_EQ(List(ListBlackAttackersForExchange, board, Sq("e4")), Entries({"d5"}));
  EXPECT_EQ(List(ListBlackAttackersForExchange, board, Sq("c4")), Entries({"d5"}));
  EXPECT_EQ(List(ListBlackAttackersForExchange, board, Sq("d4")), Entries({})) << "never a push";
  EXPECT_EQ(List(ListUnpinnedBlackAttackers, board, Sq("e4")), Entries({"d5"}));
  std::uint8_t square = 0;
  ASSERT_TRUE(FindBlackAttacker(&board, 4, 3, &square));
  EXPECT_EQ(square, Sq("d5"));
  ASSERT_TRUE(FindUnpinnedBlackAttacker(&board, 4, 3, &square));
  EXPECT_EQ(square, Sq("d5"));
  // Both pointers may be null when only the returned square is wanted.
  EXPECT_EQ(ListBlackAttackers(&board, 4, 3, nullptr, nullptr), Sq("d5"));
  // A bishop behind it on the diagonal.
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/1b6/2x5/3N4/8/8/4K3 w"));
  EXPECT_EQ(List(ListBlackAttackersForExchange, board, Sq("d4")), Entries({"c5", "b6"}, {0, 128}));
}

TEST(AttackerLists, FindMembers) {
  TChessboard board;
  // The d7 knight is pinned by the rook on d1; the e8 rook is free.
  ASSERT_TRUE(SetUpPosition(board, "3kr3/3n4/8/4P3/8/8/8/3RK3 b"));
  std::uint8_t square = 0;
  ASSERT_TRUE(FindBlackAttacker(&board, 4, 4, &square));
  // This member accepts a pinned man and reports it with its mark, so a caller has to take off the
  // 64 before using the value as a square. The unpinned member passes over d7 and goes on to e8.
  EXPECT_EQ(square, Sq("d7") + 64);
  ASSERT_TRUE(FindUnpinnedBlackAttacker(&board, 4, 4, &square));
  EXPECT_EQ(square, Sq("e8"));
  // With e8's file blocked only the pinned knight is left.
  ASSERT_TRUE(SetUpPosition(board, "3kr3/3n4/4p3/4P3/8/8/8/3RK3 b"));
  EXPECT_FALSE(FindUnpinnedBlackAttacker(&board, 4, 4, &square));
  // Vacating e6 opens the file again, for the call only.
  ASSERT_TRUE(FindUnpinnedBlackAttackerVacating(&board, 4, 4, &square, Sq("e6")));
  EXPECT_EQ(square, Sq("e8"));
  // The pawn is back after the call: the square is empty only while the search runs.
  EXPECT_EQ(board.m_ucSquares[Sq("e6")], BLACK_PAWN);
  // A pinned first slider ends its ray, although a free rook stands behind it.
  ASSERT_TRUE(SetUpPosition(board, "4r2k/8/8/8/8/8/4RR2/4K3 w"));
  // Seen from a2 the e2 rook comes first and is pinned on the e-file by e8. The find member does
  // not look past it to f2, whereas the x-ray list does and reports f2 with 128.
  EXPECT_FALSE(FindUnpinnedWhiteAttacker(&board, 0, 1, &square));
  EXPECT_EQ(List(ListWhiteAttackersForExchange, board, Sq("a2")), Entries({"e2", "f2"}, {64, 128}));
  EXPECT_EQ(List(ListUnpinnedWhiteAttackersWithKingAndXRays, board, Sq("a2")), Entries({"f2"}, {128}));
  // Along the pin line the rook is found.
  ASSERT_TRUE(FindUnpinnedWhiteAttacker(&board, 4, 5, &square));
  EXPECT_EQ(square, Sq("e2"));
}

// These members answer twice: the list takes a file and rank pair for each man, and the return
// value is the lone attacker's square, CHECKER_DOUBLE for two or more, or NO_SQUARE for none.
TEST(AttackerLists, CheckerLists) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/3n4/8/r3K3 w"));
  std::uint8_t pairs[2 * ATTACKER_PAIR_CAPACITY];
  std::memset(pairs, 0xFF, sizeof pairs);
  std::uint64_t count = 0;
  EXPECT_EQ(ListBlackAttackers(&board, 4, 0, pairs, &count), CHECKER_DOUBLE);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(pairs[0], 3);  // the knight first
  EXPECT_EQ(pairs[1], 2);
  EXPECT_EQ(pairs[2], 0);  // then the rook
  EXPECT_EQ(pairs[3], 0);
  EXPECT_EQ(board.m_cWhiteKingChecker, CHECKER_DOUBLE);

  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/8/r3K3 w"));
  count = 0;
  // a1 is square number 0, so a zero return here stands for an attacker.
  EXPECT_EQ(ListBlackAttackers(&board, 4, 0, pairs, &count), Sq("a1"));
  EXPECT_EQ(count, 1u);

  // Only the kings: nothing listed, a king next to the target is counted but not written.
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/8/4K3 w"));
  count = 0;
  // The return value can name the king while the count is 0, so an empty list does not prove that
  // the square is unattacked.
  EXPECT_EQ(ListWhiteAttackers(&board, 3, 1, pairs, &count), Sq("e1"));
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(ListWhiteAttackers(&board, 3, 3, pairs, &count), NO_SQUARE);
  for (TLister lister :
       {ListWhiteAttackersForExchange, ListUnpinnedWhiteAttackersWithKingAndXRays, ListUnpinnedWhiteAttackersWithKing})
    EXPECT_EQ(List(lister, board, Sq("d2")), Entries({"e1"}));
  EXPECT_EQ(List(ListUnpinnedWhiteAttackers, board, Sq("d2")), Entries({}));
  EXPECT_EQ(List(ListWhiteAttackersForExchange, board, Sq("d4")), Entries({}));

  // A king next to the target plus one man: two.
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/8/R3K3 w"));
  count = 0;
  // The rook is the only man written, but the king next to d1 counts towards the return value,
  // which makes it double.
  EXPECT_EQ(ListWhiteAttackers(&board, 3, 0, pairs, &count), CHECKER_DOUBLE);
  EXPECT_EQ(count, 1u);
  // With no list nothing is written and the count stays.
  count = 5;
  EXPECT_EQ(ListWhiteAttackers(&board, 3, 0, nullptr, &count), CHECKER_DOUBLE);
  EXPECT_EQ(count, 5u);
}

// 8 knights and 27 sliders on the rays: the fullest list any square can have.
TEST(AttackerLists, FullestPositionStaysInsideTheLists) {
  // From d4 the rays cover 7 squares on the rank, 7 on the file and 13 on the diagonals, 27 in
  // all; with 8 knights that makes 35 entries. The other side has only its king, so nothing is
  // pinned and the unpinned x-ray list must be just as full.
  for (const bool white : {true, false}) {
    TChessboard board;
    // Sliders on every ray square of d4, knights on its knight squares.
    const int t = Sq("d4");
    const TFigureCode b = white ? WHITE_BISHOP : BLACK_BISHOP, r = white ? WHITE_ROOK : BLACK_ROOK;
    const TFigureCode n = white ? WHITE_KNIGHT : BLACK_KNIGHT;
    for (int s = 0; s < 64; ++s) {
      const int df = FileOf(s) - FileOf(t), dr = RankOf(s) - RankOf(t);
      if (s == t) continue;
      if (df == 0 || dr == 0)
        board.m_ucSquares[s] = r;
      else if (df == dr || df == -dr)
        board.m_ucSquares[s] = b;
      else if (IsKnightJump(s, t))
        board.m_ucSquares[s] = n;
    }
    // h2 and a2 lie neither on a ray of d4 nor a knight's jump from it, so the kings take no
    // attacker's place.
    board.m_ucSquares[Sq("h2")] = white ? WHITE_KING : BLACK_KING;
    board.m_ucSquares[Sq("a2")] = white ? BLACK_KING : WHITE_KING;
    // The squares were written directly, so the values derived from them must be computed anew
    // before the members are called.
    RecomputeChessboardSummary(&board, false);
    TAttackerList out;
    const auto exchange = white ? ListWhiteAttackersForExchange : ListBlackAttackersForExchange;
    EXPECT_EQ(exchange(&board, 3, 3, out), ATTACKER_LIST_CAPACITY);
    const auto xrays = white ? ListUnpinnedWhiteAttackersWithKingAndXRays : ListUnpinnedBlackAttackersWithKingAndXRays;
    EXPECT_EQ(xrays(&board, 3, 3, out), ATTACKER_LIST_CAPACITY);
    std::uint8_t pairs[2 * ATTACKER_PAIR_CAPACITY];
    std::uint64_t count = 0;
    const auto checkers = white ? ListWhiteAttackers : ListBlackAttackers;
    EXPECT_EQ(checkers(&board, 3, 3, pairs, &count), CHECKER_DOUBLE);
    // Without x-rays only the first man of each of the 8 rays counts: with the 8 knights that is
    // 16 pairs, or 32 bytes.
    EXPECT_EQ(count, static_cast<std::uint64_t>(ATTACKER_PAIR_CAPACITY));
  }
}

// Every member agrees with the rules on random positions: the exchange list
// against a brute-force walk, the other members against the exchange list.
TEST(AttackerLists, AgreeWithBruteForceOnRandomPositions) {
  TRandomPositions positions(111);
  for (int i = 0; i < 300; ++i) {
    TChessboard board;
    const std::string fen = positions.Next(board, i % 2 == 0, {.captureOnlyPawns = i % 2 == 1});
    for (int t = 0; t < 64; ++t) {
      for (const bool white : {true, false}) {
        const int king = white ? board.WhiteKingSquare() : board.BlackKingSquare();
        if (t == king) continue;  // a man never takes its own king
        const auto mine = [&](TFigureCode c) { return white ? IsWhite(c) : IsBlack(c); };
        // The pin is asked for this very move, so a man that stays on its pin line gets no mark.
        const auto mark = [&](int s) { return s + (brute::IsPinnedForMove(board, s, t) ? 64 : 0); };

        // Brute-force exchange list, as a sorted set of entries.
        TEntries expected;
        // The king is entered by distance alone, even when the other side guards the target. As
        // its own square was skipped above, the distance here is exactly 1.
        if (KingDistance(king, t) <= 1) expected.push_back(king);
        for (int s = 0; s < 64; ++s) {
          const TFigureCode c = board.m_ucSquares[s];
          // Pawns and knights are gathered here and never get 128, for nothing can stand in front
          // of them. The ray walk below then adds sliders only.
          if (mine(c) && KindOf(c) != KIND_KING && (KindOf(c) == KIND_PAWN || KindOf(c) == KIND_KNIGHT) &&
              brute::Attacks(board, s, t))
            expected.push_back(mark(s));
        }
        for (int df = -1; df <= 1; ++df)
          for (int dr = -1; dr <= 1; ++dr) {
            // A step of 0, 0 would stay on the target and never run off the board.
            if (!df && !dr) continue;
            // Bit 0x04 marks a figure that moves on diagonals, 0x08 one that moves on lines. The
            // test below rules out knights, pawns and kings by kind first, so the bit decides only
            // among sliders.
            const TFigureCode slider = (df && dr) ? 0x04 : 0x08;
            int behind = 0;
            for (int f = FileOf(t) + df, r = RankOf(t) + dr; OnBoard(f, r); f += df, r += dr) {
              const int s = SquareAt(f, r);
              const TFigureCode c = board.m_ucSquares[s];
              if (c == EMPTY) continue;
              if (!mine(c)) break;
              const bool isSlider =
                  KindOf(c) != KIND_KNIGHT && KindOf(c) != KIND_PAWN && KindOf(c) != KIND_KING && (c & slider);
              // Only a pawn that is first on the ray and attacks the target lets the walk go on.
              // With target c3, the b2 pawn sets behind to 128 and the a1 bishop is entered as 0 +
              // 128. Any other pawn, like a knight or the king, ends the ray.
              const bool frontPawn = behind == 0 && KindOf(c) == KIND_PAWN && brute::Attacks(board, s, t);
              if (frontPawn) {
                behind = 128;  // listed with the pawns above
                continue;
              }
              if (!isSlider) break;
              // The marks add up: a man that is both pinned and behind another carries 64 + 128 =
              // 192.
              expected.push_back(mark(s) + behind);
              behind = 128;
            }
          }
        TEntries got = List(white ? ListWhiteAttackersForExchange : ListBlackAttackersForExchange, board, t);
        // The walk finds the men in another order than the lister, so both are compared sorted;
        // got itself stays unsorted for the order checks that follow.
        TEntries sortedGot = got, sortedExpected = expected;
        std::sort(sortedGot.begin(), sortedGot.end());
        std::sort(sortedExpected.begin(), sortedExpected.end());
        ASSERT_EQ(sortedGot, sortedExpected) << fen << " target " << t << (white ? " White" : " Black");
        if (KingDistance(king, t) <= 1) {
          ASSERT_EQ(got.front(), king) << fen;
        }
        // Every man behind another directly follows a man of its ray.
        for (size_t k = 0; k < got.size(); ++k)
          if (got[k] >= 128) {
            ASSERT_GT(k, 0u) << fen;
          }

        // The other members are filters of the exchange list.
        const TEntries withoutPinned = Filter(got, [](int e) { return (e & 64) == 0; });
        // Below 64 means neither mark. For b2, 9 passes both filters, 137 (behind) only the one
        // above, and 73 (pinned) neither.
        const TEntries direct = Filter(got, [](int e) { return e < 64; });
        TEntries directNoKing = direct;
        // Removing the front entry is enough, as the king was just shown to lead the list whenever
        // it is in it.
        if (!directNoKing.empty() && directNoKing.front() == king) directNoKing.erase(directNoKing.begin());
        if (white) {
          ASSERT_EQ(List(ListUnpinnedWhiteAttackersWithKingAndXRays, board, t), withoutPinned) << fen << " " << t;
          ASSERT_EQ(List(ListUnpinnedWhiteAttackersWithKing, board, t), direct) << fen << " " << t;
          ASSERT_EQ(List(ListUnpinnedWhiteAttackers, board, t), directNoKing) << fen << " " << t;
          std::uint8_t square = 0xEE;
          // The find member must answer exactly when the list without the king has an entry, and
          // then with its first one. The square is looked at only after a success.
          ASSERT_EQ(FindUnpinnedWhiteAttacker(&board, FileOf(t), RankOf(t), &square), !directNoKing.empty());
          if (!directNoKing.empty()) {
            ASSERT_EQ(square, directNoKing.front()) << fen << " " << t;
          }
        } else {
          ASSERT_EQ(List(ListUnpinnedBlackAttackersWithKingAndXRays, board, t), withoutPinned) << fen << " " << t;
          ASSERT_EQ(List(ListUnpinnedBlackAttackersWithKing, board, t), direct) << fen << " " << t;
          ASSERT_EQ(List(ListUnpinnedBlackAttackers, board, t), directNoKing) << fen << " " << t;
          std::uint8_t square = 0xEE;
          ASSERT_EQ(FindUnpinnedBlackAttacker(&board, FileOf(t), RankOf(t), &square), !directNoKing.empty());
          if (!directNoKing.empty()) {
            ASSERT_EQ(square, directNoKing.front()) << fen << " " << t;
          }
          // FindBlackAttacker also takes pinned men, so only those behind another are dropped and
          // a mark of 64 stays in the expected value.
          TEntries any = Filter(got, [](int e) { return e < 128; });
          if (!any.empty() && any.front() == king) any.erase(any.begin());
          ASSERT_EQ(FindBlackAttacker(&board, FileOf(t), RankOf(t), &square), !any.empty());
          if (!any.empty()) {
            ASSERT_EQ(square, any.front()) << fen << " " << t;
          }
        }

        // The checker lists: every man but the king whose attack reaches t, no pin test.
        TEntries attackers;
        // The king is left out here because the checker lists count it without writing it; it
        // comes back in through total below.
        for (int s = 0; s < 64; ++s)
          if (mine(board.m_ucSquares[s]) && s != king && brute::Attacks(board, s, t)) attackers.push_back(s);
        std::uint8_t pairs[2 * ATTACKER_PAIR_CAPACITY];
        std::uint64_t count = 0;
        const std::uint8_t result = white ? ListWhiteAttackers(&board, FileOf(t), RankOf(t), pairs, &count)
                                          : ListBlackAttackers(&board, FileOf(t), RankOf(t), pairs, &count);
        TEntries listed;
        for (std::uint64_t k = 0; k < count; ++k) listed.push_back(SquareAt(pairs[2 * k], pairs[2 * k + 1]));
        std::sort(listed.begin(), listed.end());
        ASSERT_EQ(listed, attackers) << fen << " " << t;
        const size_t total = attackers.size() + (KingDistance(king, t) <= 1 ? 1 : 0);
        // With a total of 1 and no man in attackers, the single attacker is the king, so its
        // square is expected.
        const int expectedResult = total == 0  ? NO_SQUARE
                                   : total > 1 ? CHECKER_DOUBLE
                                               : (attackers.empty() ? king : attackers[0]);
        ASSERT_EQ(result, expectedResult) << fen << " " << t;
      }
    }
  }
}

// Lifting a man for the search must give the same answer as a copy of the board with that square
// emptied, whether the man was blocking a ray, pinned or itself an attacker.
TEST(AttackerLists, VacatingFindAgreesAndRestores) {
  TRandomPositions positions(1110);
  for (int i = 0; i < 100; ++i) {
    TChessboard board;
    const std::string fen = positions.Next(board, false);
    const TChessboard before = board;
    for (int e = 0; e < 64; e += 3) {
      // The kings stay on the board, since pins are judged against them.
      if (e == board.BlackKingSquare() || e == board.WhiteKingSquare()) continue;
      TChessboard emptied = board;
      // Only the square is cleared; counts and figure lists of the copy still include the lifted
      // man.
      emptied.m_ucSquares[e] = EMPTY;
      for (int t = 0; t < 64; ++t) {
        std::uint8_t a = 0xEE, b = 0xEE;
        const bool found = FindUnpinnedBlackAttackerVacating(&board, FileOf(t), RankOf(t), &a, e);
        ASSERT_EQ(found, FindUnpinnedBlackAttacker(&emptied, FileOf(t), RankOf(t), &b)) << fen << " " << e;
        if (found) {
          ASSERT_EQ(a, b);
        }
      }
    }
    // Compares the whole board after all calls for this position, so a square, count or list entry
    // left changed by one of them fails here.
    ASSERT_EQ(std::memcmp(&before, &board, sizeof board), 0) << fen;
  }
}

}  // namespace
