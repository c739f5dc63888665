// Can a Black bishop get out? Bishops shut in by their own men, by guarded
// White men, by a pin and by the three-square rule, a position White mates
// at once, and boards handed back as they were found.

#include "heuristics/choice/black_bishop_route.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/special_heuristic_bits.h"
#include "move_test_helpers.h"
#include "random_positions.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

TShortSquareList ListOf(std::initializer_list<int> squares) {
  TShortSquareList list{};
  list.Clear();
  for (const int s : squares) list.Add(static_cast<std::uint8_t>(s));
  return list;
}

std::vector<int> Squares(const TShortSquareList& list) { return {list.begin(), list.end()}; }

struct TRouteCase {
  const char* fen;
  int bishop;
  std::vector<int> committed;
  std::vector<int> excluded;
  bool closed;
  std::vector<int> visited;  // checked when the route is closed
  std::vector<int> guards;
  const char* why;
};

TEST(IsBlackBishopRouteClosed, BishopsThatCannotGetOut) {
  const TRouteCase cases[] = {
      {"k7/8/8/3b4/8/8/8/K7 w", D5, {}, {}, false, {}, {}, "an open board: the bishop is free"},
      // The White king in check from the bishop: each try must ask for the
      // check the bishop gives from its new square, not from c5.
      {"8/K3k3/6P1/2b5/1P6/8/8/3Q4 w", C5, {}, {}, false, {}, {}, "the checking bishop is free"},
      {"k6b/6p1/8/8/8/8/8/K7 w", H8, {}, {}, true, {H8}, {}, "its own pawn shuts the corner"},
      {"k6b/8/5p2/8/8/8/8/K7 w", H8, {}, {}, true, {H8, G7}, {}, "one square besides its own is not enough"},
      {"k6b/8/8/4p3/8/8/8/K7 w", H8, {}, {}, false, {}, {}, "g7 and f6: three squares set it free"},
      {"k6b/8/8/4p3/8/8/8/K7 w", H8, {}, {G7}, true, {H8, F6}, {}, "g7 left out of the walk"},
      {"7b/6P1/5P2/8/3k4/8/8/K7 w", H8, {}, {}, true, {H8}, {F6}, "the pawn on g7 is guarded by f6"},
      {"7b/6P1/5P2/8/3k4/8/8/K7 w", H8, {F6}, {}, true, {H8, G7}, {}, "f6 is busy elsewhere: g7 can be taken"},
      {"1k6/1b6/8/8/8/8/8/KR6 w", B7, {}, {}, true, {B7}, {B1}, "pinned on the b-file; the rook guards h1"},
      {"k6b/2K3p1/8/8/8/8/8/7R w", H8, {}, {}, false, {}, {}, "White mates at once: Ra1"},
  };
  for (const TRouteCase& c : cases) {
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    UseSearchLayerHooks(root.get());
    TShortSquareList visited = ListOf({});
    TShortSquareList committed = ListOf({});
    for (const int s : c.committed) committed.Add(static_cast<std::uint8_t>(s));
    TShortSquareList guards = ListOf({});
    TShortSquareList excluded = ListOf({});
    for (const int s : c.excluded) excluded.Add(static_cast<std::uint8_t>(s));
    TCommittedSquares second{};
    second.Clear();
    const TChessboard before = *root.get();
    EXPECT_EQ(IsBlackBishopRouteClosed(root.get(), FileOf(c.bishop), RankOf(c.bishop), &visited, &committed, &guards,
                                       &excluded, &second),
              c.closed)
        << c.why;
    if (c.closed) {
      EXPECT_EQ(Squares(visited), c.visited) << c.why;
      EXPECT_EQ(Squares(guards), c.guards) << c.why;
    }
    EXPECT_EQ(std::memcmp(&before, root.get(), sizeof before), 0) << c.why;
  }
}

TEST(IsBlackBishopRouteClosed, BishopCheckingWhiteWithBlackToMove) {
  // From b2 or d2 the bishop checks the White king while Black is to move:
  // White's answers after Black's pass are still answers to that check. The
  // bishop is free (b2, a3, d2 and more).
  TRootBoard root("7q/p7/1p3bk1/1P1qn3/q5bq/2K2Np1/8/2b5 b", 4);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  const TChessboard before = *root.get();
  TShortSquareList visited = ListOf({});
  EXPECT_FALSE(
      IsBlackBishopRouteClosed(root.get(), FileOf(C1), RankOf(C1), &visited, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(std::memcmp(&before, root.get(), sizeof before), 0);
}

TEST(IsBlackBishopRouteClosed, VisitedListCarriesOverBetweenBishops) {
  // Each bishop alone has one square besides its own; the list shared by
  // both holds three, which frees the second.
  TRootBoard root("k6b/8/5p2/8/8/p1p5/1b6/2n4K w", 9);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  TShortSquareList visited = ListOf({});
  EXPECT_TRUE(
      IsBlackBishopRouteClosed(root.get(), FileOf(H8), RankOf(H8), &visited, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(
      IsBlackBishopRouteClosed(root.get(), FileOf(B2), RankOf(B2), &visited, nullptr, nullptr, nullptr, nullptr));
  TShortSquareList fresh = ListOf({});
  EXPECT_TRUE(IsBlackBishopRouteClosed(root.get(), FileOf(B2), RankOf(B2), &fresh, nullptr, nullptr, nullptr, nullptr));
}

TEST(IsBlackBishopRouteClosed, MatingManOnceTheBishopLeavesIsCommitted) {
  // The bishop on d5 keeps Rxa8 from mating; from c4 or b3 it no longer
  // watches a8, so the rook is tied to that task. On a2 it stands in the
  // rook's way, and with c6, where it still watches a8, it is free.
  TRootBoard root("n6k/6pp/4P3/3b4/8/8/8/R5K1 w", 9);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  TShortSquareList visited = ListOf({});
  TShortSquareList committed = ListOf({});
  TShortSquareList guards = ListOf({});
  EXPECT_FALSE(
      IsBlackBishopRouteClosed(root.get(), FileOf(D5), RankOf(D5), &visited, &committed, &guards, nullptr, nullptr));
  EXPECT_EQ(Squares(committed), std::vector<int>{A1});
  EXPECT_EQ(Squares(visited), (std::vector<int>{D5, A2, C6}));
  // The rook attacks a2, but it is committed by then and free to leave the
  // a-file: no guard is recorded.
  EXPECT_TRUE(Squares(guards).empty());
}

TEST(IsBlackBishopRouteClosed, RookBehindThePawnHoldsTheSquareAbove) {
  // The bishop on f5 can use g4 and h3. On g4 it would stand above the g3
  // pawn, and the rook shut in on g1 would, on g4 instead, mate against any
  // defence (Kh7 Rh4, g5 Rxg5 and Rh5): g4 is no way out, and h3 alone
  // does not free the bishop. With a bishop on g1 nothing holds g4.
  const struct {
    const char* fen;
    bool closed;
    const char* why;
  } cases[] = {
      {"7k/5K2/4p1p1/5b2/4p3/6P1/8/5NRN w", true, "the rook behind the pawn"},
      {"7k/5K2/4p1p1/5b2/4p3/6P1/8/5NBN w", false, "a bishop behind the pawn"},
  };
  for (const auto& c : cases) {
    TRootBoard root(c.fen, 5);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    UseSearchLayerHooks(root.get());
    TShortSquareList visited = ListOf({});
    EXPECT_EQ(
        IsBlackBishopRouteClosed(root.get(), FileOf(F5), RankOf(F5), &visited, nullptr, nullptr, nullptr, nullptr),
        c.closed)
        << c.why;
    if (c.closed) {
      EXPECT_EQ(Squares(visited), (std::vector<int>{F5, H3})) << c.why;
    }
  }
}

TEST(IsBlackBishopRouteClosed, BoardsHandedBackUnchanged) {
  TRandomPositions positions(20261230);
  TRandomPositionOptions options;
  options.minMen = 2;
  options.maxMen = 16;
  int closed = 0, free = 0;
  for (int i = 0; i < 300; ++i) {
    TRootBoard root;
    // Both sides to move; every third board keeps its Black figures blocked.
    const bool whiteToMove = i % 2 == 0;
    const std::string fen = positions.Next(*root.get(), whiteToMove, options);
    ASSERT_TRUE(root.Set(fen.c_str(), whiteToMove ? 5 : 4)) << fen;
    UseSearchLayerHooks(root.get());
    if (i % 3 == 0) {
      root->m_uiSpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
      for (int s = 0, n = 0; s < 64 && n < 8; ++s)
        if (root->m_ucSquares[s] == BLACK_BISHOP) root->m_ucKeptBlockedSquares[n++] = static_cast<std::uint8_t>(s);
    }
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, root.get(), sizeof before);
    TShortSquareList committed = ListOf({});
    TShortSquareList guards = ListOf({});
    TShortSquareList excluded = ListOf({});
    TCommittedSquares second{};
    second.Clear();
    for (int s = 0; s < 64; ++s) {
      if (root->m_ucSquares[s] != BLACK_BISHOP) continue;
      TShortSquareList visited = ListOf({});
      if (IsBlackBishopRouteClosed(root.get(), FileOf(s), RankOf(s), &visited, &committed, &guards, &excluded, &second))
        ++closed;
      else
        ++free;
    }
    EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << fen;
  }
  // The positions reach both answers.
  EXPECT_GT(closed, 0);
  EXPECT_GT(free, 0);
}

}  // namespace
