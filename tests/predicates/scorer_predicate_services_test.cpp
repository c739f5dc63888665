// The Black men White wins through a square just vacated (each slider line
// through the square, the ranks of the men, the guard of the target and the
// pins of the slider), the best capture White has at once, the White men
// that can move onto a square, lines closed by a blocker and the free
// neighbours of a square.

#include "predicates/scorer_predicate_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "board/evasions.h"
#include "brute_force_moves.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// "target<slider" texts of the men won through the square.
std::vector<std::string> WonThrough(TChessboard* board, const char* square) {
  std::uint8_t squares[8], sliders[8];
  // The two arrays run in parallel: sliders[i] is the White man that wins the Black man on
  // squares[i], and the return value says how many pairs are filled.
  const std::uint8_t n = ListBlackMenWonThroughVacatedSquare(board, Sq(square), squares, sliders);
  std::vector<std::string> won;
  for (int i = 0; i < n; ++i) won.push_back(movetest::SquareName(squares[i]) + "<" + movetest::SquareName(sliders[i]));
  return won;
}

// The named square must be empty and lie between slider and target. For a4 the a1 rook looks
// through it to a7, which gives "a7<a1". In the pin case the f4 bishop holds the d2 rook to the
// line f4-c1, so the rook cannot go up the d-file to d7.
TEST(ListBlackMenWonThroughVacatedSquare, SlidersThroughTheSquare) {
  const struct {
    const char* fen;
    const char* square;
    std::vector<std::string> expected;
    const char* why;
  } cases[] = {
      {"7k/n7/8/8/8/8/8/R3K3 w", "a4", {"a7<a1"}, "a loose knight behind the square"},
      {"1b5k/n7/8/8/8/8/8/R3K3 w", "a4", {}, "the bishop guards the knight"},
      {"1b5k/q7/8/8/8/8/8/R3K3 w", "a4", {"a7<a1"}, "a queen is worth the rook even when guarded"},
      {"k7/n7/8/8/8/8/8/R3K3 w", "a4", {}, "the Black king stands next to the knight"},
      {"7k/p7/8/8/8/8/8/R3K3 w", "a4", {}, "a plain pawn is no target"},
      {"7k/n7/8/8/R7/8/8/4K3 w", "a4", {}, "the square is not empty"},
      {"7k/3n4/8/8/5b2/8/3R4/2K5 w", "d5", {}, "the rook may not leave the pin line"},
      {"7k/3n4/8/8/8/8/3R4/2K5 w", "d5", {"d7<d2"}, "the same rook unpinned"},
      {"7k/8/5r2/8/3B4/8/8/K7 w", "e5", {"f6<d4"}, "a bishop on the diagonal"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    const TChessboard before = *board.get();
    EXPECT_EQ(WonThrough(board.get(), c.square), c.expected) << c.fen << ": " << c.why;
    // The whole board object is compared, not just its squares, so any field the call changes on
    // the way has to be restored.
    EXPECT_EQ(0, std::memcmp(&before, board.get(), sizeof before)) << c.fen;
  }
}

TEST(ListBlackMenWonThroughVacatedSquare, OnlyRooksInTheDepthVariant) {
  TRootBoard board("7k/n7/8/8/8/8/8/Q3K3 w");
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_EQ(WonThrough(board.get(), "a4"), std::vector<std::string>{"a7<a1"});
  // The flag is set on the same board, so it alone accounts for the queen on a1 dropping out as a
  // slider.
  board->m_usNodeFlags |= NF_DEPTH_VARIANT;
  EXPECT_EQ(WonThrough(board.get(), "a4"), std::vector<std::string>{});
}

// The result is the value of the man taken: 9 for a queen, 5 for a rook, 1 for the pawn written x
// in the FEN, and 0 when nothing can be taken. In the second row the a8 rook would be worth 5, but
// the d3 knight gives check, and the king on e1 is two ranks away from it.
TEST(GetBestImmediateWhiteCaptureValue, WhatWhiteTakesAtOnce) {
  const struct {
    const char* fen;
    int expected;
    const char* why;
  } cases[] = {
      {"r6k/8/8/8/8/8/8/R3K3 w", 5, "Rxa8"},
      {"r6k/8/8/8/8/3n4/8/R3K3 w", 0, "in check from the knight only the king may take, and it reaches nothing"},
      {"7k/8/8/8/8/8/3q4/4K3 w", 9, "the king takes the checking queen"},
      {"7k/8/8/8/8/8/x7/R3K3 w", 1, "a capture-only pawn counts"},
      {"7k/8/8/8/8/8/p7/R3K3 w", 0, "a plain pawn does not"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(GetBestImmediateWhiteCaptureValue(board.get()), c.expected) << c.fen << ": " << c.why;
  }
}

// The White men other than the king that can come to guard a square; the
// king's approaches, castlings and discovering steps are never listed.
TEST(GenerateWhiteNonKingMovesGuardingSquare, MenOtherThanTheKing) {
  // A listed move ends on a square from which the man bears on the target. For f3 the h1 rook can
  // use the f-file from f1 or the third rank from h3. A promotion is judged by the new figure:
  // from b8 a bishop or queen reaches d6 through c7, while a knight reaches d7.
  const struct {
    const char* fen;
    const char* square;
    std::vector<std::string> expected;
    const char* why;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/4K2R w", "f3", {"h1f1", "h1h3"}, "the king's e2, f2 and castling left out"},
      {"4k3/8/8/8/8/8/8/R3K3 w", "h1", {}, "only king steps uncover the a1 rook"},
      {"4k3/1P6/8/8/8/8/8/4K3 w", "d6", {"b7b8b", "b7b8q"}, "the new figure guards the diagonal"},
      {"4k3/1P6/8/8/8/8/8/4K3 w", "d7", {"b7b8n"}, "a knight's jump from b8"},
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, 5);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    const TChessboard before = *board.get();
    TMove moves[MAX_MOVES];
    const int n =
        GenerateWhiteNonKingMovesGuardingSquare(board.get(), FileOf(Sq(row.square)), RankOf(Sq(row.square)), moves);
    // Both sides are compared in sorted order, so the order in which the moves are generated is
    // left open.
    EXPECT_EQ(movetest::Sorted(movetest::Texts(moves, n)), row.expected) << row.fen << ": " << row.why;
    EXPECT_EQ(std::memcmp(&before, board.get(), sizeof before), 0) << row.fen;
  }
}

// The squares of the White men ListWhiteMenMovingOntoSquare lists, sorted.
std::vector<std::string> MenMovingOnto(const TChessboard* board, int square) {
  // Each man takes two neighbouring bytes, which SquareAt joins into a square, so the array is
  // twice the capacity. The man with index 2 sits in bytes 4 and 5.
  std::uint8_t pairs[2 * INTERPOSER_CAPACITY];
  const int n = ListWhiteMenMovingOntoSquare(board, FileOf(square), RankOf(square), pairs);
  std::vector<std::string> men;
  for (int i = 0; i < n; ++i) men.push_back(movetest::SquareName(SquareAt(pairs[2 * i], pairs[2 * i + 1])));
  return movetest::Sorted(men);
}

// The e2 rook stands between its king on e1 and the rook on e8. Moving to e5 keeps the file
// closed, so it is listed there; moving to d2 would open the file, so it is not.
TEST(ListWhiteMenMovingOntoSquare, PinnedMenOnlyAlongThePinLine) {
  const struct {
    const char* fen;
    const char* square;
    std::vector<std::string> men;
    const char* what;
  } rows[] = {
      {"4k3/8/8/8/8/8/4P3/4K3 w", "e4", {"e2"}, "the double step"},
      {"4k3/8/8/8/8/8/4P3/4K3 w", "d3", {}, "a pawn does not step aside"},
      {"4k3/8/8/8/8/8/8/1N2K3 w", "c3", {"b1"}, "a knight's jump"},
      {"4k3/8/8/8/8/8/8/4K3 w", "d2", {}, "the king is never listed"},
      {"4r2k/8/8/8/8/8/4R3/4K3 w", "e5", {"e2"}, "pinned, along the pin line"},
      {"4r2k/8/8/8/8/8/4R3/4K3 w", "d2", {}, "pinned, off the pin line"},
      {"7k/8/8/8/8/8/R2Q4/1B2K3 w", "c2", {"a2", "b1", "d2"}, "the lines of three men"},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.what;
    EXPECT_EQ(MenMovingOnto(b.get(), Sq(row.square)), row.men) << row.what;
  }
}

// Against the rules: the White men other than the king with a move onto the
// empty square (no capture), whose move there opens no line to their king.
TEST(ListWhiteMenMovingOntoSquare, AgreesWithTheRules) {
  TRandomPositions random(7781);
  for (int i = 0; i < 200; ++i) {
    TRootBoard b;
    const std::string fen = random.Next(*b.get(), true);
    // The moves are generated once per position and then filtered for each empty square. They are
    // pseudo-legal, so a man is expected even where its move would leave an existing check
    // unanswered; only the pin test below takes men out.
    const std::vector<brute::TRefMove> moves = brute::PseudoLegalMoves(*b.get(), true);
    for (int s = 0; s < 64; ++s) {
      if (b->m_ucSquares[s] != EMPTY) continue;
      std::vector<std::string> expected;
      for (const brute::TRefMove& m : moves) {
        const std::string from = movetest::SquareName(m.from);
        if (m.to != s || b->m_ucSquares[m.from] == WHITE_KING || brute::IsPinnedForMove(*b.get(), m.from, s)) continue;
        // A man counts once however many moves it has to the square. A pawn on b7 reaches b8 with
        // four different promotions but gives a single entry.
        if (std::find(expected.begin(), expected.end(), from) == expected.end()) expected.push_back(from);
      }
      ASSERT_EQ(MenMovingOnto(b.get(), s), movetest::Sorted(expected)) << fen << " " << movetest::SquareName(s);
    }
  }
}

TEST(IsLineClearWithBlocker, TheBlockerClosesOnlyTheSquaresBetween) {
  TRootBoard b("4k3/8/8/8/8/8/8/R3K3 w");
  ASSERT_TRUE(b.IsSetUp());
  const TChessboard before = *b.get();
  // The blocker matters only strictly between the two ends. On a8 it stands on the end of a1-a8,
  // and on a6 it lies beyond a2-a5, so both lines stay clear. The h1-f1 row runs toward lower
  // files, so the direction of the line must not matter.
  const struct {
    const char* from;
    const char* to;
    const char* blocker;
    bool clear;
  } rows[] = {
      {"a1", "a8", "a4", false}, {"a1", "a8", "b4", true},  {"a1", "a8", "a8", true},  {"b2", "h8", "e5", false},
      {"b2", "h8", "e4", true},  {"a1", "d1", "c1", false}, {"h1", "f1", "g1", false}, {"a2", "a5", "a6", true},
  };
  for (const auto& row : rows) {
    const int from = Sq(row.from), to = Sq(row.to);
    EXPECT_EQ(IsLineClearWithBlocker(b.get(), FileOf(from), RankOf(from), FileOf(to), RankOf(to), BLACK_KNIGHT,
                                     Sq(row.blocker)),
              row.clear)
        << row.from << row.to << " " << row.blocker;
    // The blocker is an assumption for this one question: the board must not keep the knight
    // afterwards.
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << row.blocker;
  }
  // A man already between the ends closes the line whatever the blocker.
  EXPECT_FALSE(IsLineClearWithBlocker(b.get(), 0, 0, 7, 0, BLACK_KNIGHT, Sq("c5")));
}

TEST(CountFreeNeighbours, SquaresWithoutAManOfTheSameColour) {
  // The colour that counts is that of the man on the square itself. The a1 rook with Black men on
  // a2 and b1 still has 2 free orthogonal neighbours, but none with White men there. For the Black
  // bishop on d3 the White pawn on e3 counts as free, while Black's pawns on c3 and d4 do not,
  // which leaves 2. Squares off the board add nothing, so a corner has at most 2 and 1.
  const struct {
    const char* fen;
    const char* square;
    int orthogonal, diagonal;
  } rows[] = {
      {"4k3/8/8/8/3P4/2PRP3/3P4/4K3 w", "d3", 0, 4}, {"4k3/8/8/8/8/8/8/R3K3 w", "a1", 2, 1},
      {"4k3/8/8/8/8/8/p7/Rb2K3 w", "a1", 2, 1},      {"4k3/8/8/8/8/8/PP6/RB2K3 w", "a1", 0, 0},
      {"4k3/8/8/8/3p4/2pbP3/8/4K3 w", "d3", 2, 4},   {"4k3/8/8/8/3p4/2pbP3/2p5/4K3 w", "d3", 2, 3},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CountFreeOrthogonalNeighbours(b.get(), Sq(row.square)), row.orthogonal) << row.fen;
    EXPECT_EQ(CountFreeDiagonalNeighbours(b.get(), Sq(row.square)), row.diagonal) << row.fen;
  }
}

}  // namespace
