#include <gtest/gtest.h>

#include <utility>

#include <cstdint>
#include <cstring>
#include <random>
#include <utility>

#include "board/square_attacks.h"
#include "brute_force_attacks.h"
#include "move_test_helpers.h"
#include "random_positions.h"
#include "test_positions.h"

namespace {

using movetest::Sq;

bool White(const TChessboard& b, const char* s) { return IsSquareAttackedByWhite(&b, s[0] - 'a', s[1] - '1'); }
bool WhiteScan(const TChessboard& b, const char* s) {
  return IsSquareAttackedByWhiteScanning(&b, s[0] - 'a', s[1] - '1');
}
// Kings and sliders count their own square; pawns and knights do not.
bool AttacksOwnSquare(const TChessboard& b, int target, int from) {
  const int kind = b.m_ucSquares[from] & 0x1f;
  return from == target && (kind == KIND_KING || kind == KIND_BISHOP || kind == KIND_ROOK || kind == KIND_QUEEN);
}

bool Black(const TChessboard& b, const char* s) { return IsSquareAttackedByBlack(&b, s[0] - 'a', s[1] - '1'); }

TEST(AttackTests, KnownAttacks) {
  const struct {
    const char* fen;
    const char* square;
    bool byWhite;
    bool attacked;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/4K3 w", "e1", true, true},   // a king's own square
      {"4k3/8/8/8/8/8/8/4K3 w", "e8", false, true},  // the Black king's own square
      {"4k3/8/8/8/8/8/8/4K3 w", "e3", true, false},
      {"4k3/8/8/8/8/8/3P4/K7 w", "e3", true, true},   // pawn on rank index 1 takes onto rank index 2
      {"4k3/8/8/8/8/8/3P4/K7 w", "d3", true, false},  // never straight ahead
      {"4k3/8/8/8/8/8/3P4/K7 w", "c1", true, false},  // nor backwards
      {"4k3/3p4/8/8/8/8/8/K7 w", "e6", false, true},
      {"4k3/3p4/8/8/8/8/8/K7 w", "c8", false, false},
      {"4k3/8/8/8/3x4/8/8/K7 w", "c3", false, true},  // capture-only pawn takes like a pawn
      {"4k3/8/8/8/3x4/8/8/K7 w", "d4", false, false},
      {"4k3/8/8/8/3x4/8/8/K7 w", "d3", false, false},  // but never pushes
      {"4k3/8/8/8/8/8/8/N3K3 w", "b3", true, true},    // knight in a corner class
      {"4k3/8/8/8/8/8/8/N3K3 w", "c2", true, true},
      {"4k3/8/8/8/8/8/8/N3K3 w", "b2", true, false},
      {"n3k3/8/8/8/8/8/8/4K3 w", "c7", false, true},
      {"4k3/8/8/8/8/8/8/R3K3 w", "a8", true, true},
      {"4k3/8/8/8/8/8/p7/R3K3 w", "a8", true, false},  // blocked file
      {"4k3/8/8/8/8/8/8/R3K3 w", "a1", true, false},   // a rook does not attack its own square
      {"4k3/8/8/8/8/8/8/B3K3 w", "h8", true, true},
      {"4k3/8/8/8/8/8/8/B3K3 w", "a1", true, false},
      {"4k3/8/8/8/8/8/8/Q3K3 w", "a1", true, false},
      {"4k3/8/8/8/8/8/8/Q3K3 w", "d4", true, true},
      {"4k3/8/8/8/8/8/8/Q3K3 w", "b3", true, false},
      {"4k3/8/8/8/8/8/1P6/Q3K3 w", "c3", true, true},  // pawn, not the queen behind it
      {"4k3/8/8/8/8/8/1P6/Q3K3 w", "d4", true, false},
      {"4k3/8/8/8/8/8/8/q3K3 w", "h8", false, true},
      {"4k3/8/8/8/8/8/8/r3K3 w", "d1", false, true},
  };
  for (const auto& row : rows) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.fen;
    if (row.byWhite) {
      EXPECT_EQ(White(board, row.square), row.attacked) << row.fen << " " << row.square;
      EXPECT_EQ(WhiteScan(board, row.square), row.attacked) << row.fen << " " << row.square;
    } else {
      EXPECT_EQ(Black(board, row.square), row.attacked) << row.fen << " " << row.square;
    }
  }
}

TEST(AttackTests, NoPawnAttacksOnTheirOwnBackRanks) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w"));
  for (int file = 0; file < 8; ++file) {
    // The kings stand on e1 and e8: only squares away from them are asked.
    if (file >= 3 && file <= 5) continue;
    EXPECT_FALSE(IsSquareAttackedByWhite(&board, file, 0));
    EXPECT_FALSE(IsSquareAttackedByWhite(&board, file, 1));
    EXPECT_FALSE(IsSquareAttackedByBlack(&board, file, 6));
    EXPECT_FALSE(IsSquareAttackedByBlack(&board, file, 7));
    EXPECT_TRUE(IsSquareAttackedByWhite(&board, file, 2));
    EXPECT_TRUE(IsSquareAttackedByBlack(&board, file, 5));
  }
}

TEST(AttackTests, WithoutKingLeavesOutTheBlackKing) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/8/4K3 w"));
  EXPECT_TRUE(IsSquareAttackedByBlack(&board, 3, 6));
  EXPECT_FALSE(IsSquareAttackedByBlackWithoutKing(&board, 3, 6));
}

TEST(AttackTests, VacatingFormsEmptyTheSquareForTheCallOnly) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/8/R3K3 w"));
  ASSERT_TRUE(board.m_bWhiteListsValid);
  EXPECT_FALSE(IsSquareAttackedByWhiteVacating(&board, 0, 7, Sq("a1")));
  EXPECT_EQ(board.m_ucSquares[Sq("a1")], WHITE_ROOK);
  // Emptying a blocker opens the file.
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/p7/8/8/R3K3 w"));
  EXPECT_FALSE(White(board, "a8"));
  EXPECT_TRUE(IsSquareAttackedByWhiteVacating(&board, 0, 7, Sq("a4")));
  EXPECT_EQ(board.m_ucSquares[Sq("a4")], BLACK_PAWN);

  ASSERT_TRUE(SetUpPosition(board, "r3k3/8/8/8/P7/8/8/4K3 w"));
  EXPECT_FALSE(Black(board, "a1"));
  EXPECT_TRUE(IsSquareAttackedByBlackOrKingVacating(&board, 0, 0, Sq("a4")));
  EXPECT_EQ(board.m_ucSquares[Sq("a4")], WHITE_PAWN);
  EXPECT_TRUE(IsSquareAttackedByBlackOrKingVacating(&board, 3, 7, Sq("a8")));  // the king still counts
}

TEST(AttackTests, ListRoadIgnoresAListedManOnTheTarget) {
  // The lists name the rook on a1; asked about a1 itself it is not counted.
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/8/R2QK3 w"));
  ASSERT_TRUE(board.m_bWhiteListsValid);
  EXPECT_TRUE(White(board, "a1")) << "the queen on d1 attacks a1";
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/8/R3K3 w"));
  EXPECT_FALSE(White(board, "a1"));
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/8/Q3K3 w"));
  EXPECT_FALSE(White(board, "a1"));
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/8/B3K3 w"));
  EXPECT_FALSE(White(board, "a1"));
}

TEST(AttackTests, KnightRowsArePaddedAndSharedByTheirClass) {
  const std::int8_t a1Row[8] = {10, 17, 17, 17, 17, 17, 17, 17};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(KnightMoveOffsetsByClass[KnightMoveClassBySquare[0]][i], a1Row[i]);
  for (int s = 0; s < 64; ++s) {
    const int cls = KnightMoveClassBySquare[s];
    int expected = 0;
    for (int t = 0; t < 64; ++t) expected += IsKnightJump(s, t);
    ASSERT_EQ(KnightMoveCountByClass[cls], expected) << s;
    for (int i = 0; i < 8; ++i) {
      const int t = s + KnightMoveOffsetsByClass[cls][i];
      ASSERT_TRUE(t >= 0 && t < 64 && IsKnightJump(s, t)) << s << " entry " << i;
      if (i > 0 && i < expected) {
        ASSERT_LT(KnightMoveOffsetsByClass[cls][i - 1], KnightMoveOffsetsByClass[cls][i]);
      }
    }
  }
}

TEST(AttackTests, DoesFigureAttackSquare) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/2p5/8/3N4/1B6/8/4P1R1/Q3K3 w"));
  const struct {
    const char* from;
    const char* target;
    bool attacks;
  } rows[] = {
      {"e1", "d2", true},  {"e1", "e3", false}, {"e2", "d3", true},  {"e2", "f3", true},  {"e2", "e3", false},
      {"e2", "d1", false}, {"c7", "b6", true},  {"c7", "d8", false}, {"c7", "c6", false}, {"b4", "e7", true},
      {"b4", "f8", true},  {"b4", "a5", true},  {"b4", "b5", false}, {"g2", "g8", true},  {"g2", "b2", false},
      {"g2", "f2", true},  {"g2", "e2", true},  {"a1", "h8", true},  {"a1", "a8", true},  {"a1", "e1", true},
      {"a1", "f1", false}, {"a1", "b3", false}, {"d5", "c7", true},  {"d5", "e3", true},  {"d5", "d6", false},
      {"d4", "d5", false},  // empty square
      {"g2", "g2", true},   // a slider on its own square
  };
  for (const auto& row : rows)
    EXPECT_EQ(DoesFigureAttackSquare(&board, Sq(row.target), Sq(row.from)), row.attacks) << row.from << row.target;
}

TEST(AttackTests, BlackSlidersOnRays) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/1q6/8/3r4/8/5N2/K3b3 w"));
  EXPECT_TRUE(HasBlackRookOrQueenOnRay(&board, 3, 0, 0, 1));     // d1 up to the rook on d4
  EXPECT_FALSE(HasBlackBishopOrQueenOnRay(&board, 3, 0, 0, 1));  // a rook is no bishop
  EXPECT_TRUE(HasBlackBishopOrQueenOnRay(&board, 3, 3, -1, 1));  // d4 up-left to the queen on b6
  EXPECT_TRUE(HasBlackRookOrQueenOnRay(&board, 3, 3, -1, 1)) << "a queen is both";
  EXPECT_FALSE(HasBlackBishopOrQueenOnRay(&board, 6, 2, -1, -1));  // the White knight on f2 comes first
  EXPECT_FALSE(HasBlackRookOrQueenOnRay(&board, 7, 7, 1, 0));      // off the board at once
  EXPECT_TRUE(HasBlackRookOrQueenOnRay(&board, 3, 3, 0, 0)) << "zero steps look at the square itself";
  EXPECT_FALSE(HasBlackBishopOrQueenOnRay(&board, 3, 3, 0, 0));
}

TEST(AttackTests, IsOnDiagonalOfMoveFollowsTheBoard) {
  // Index differences of 7 or 9 that wrap round the board edge are no diagonal.
  EXPECT_FALSE(IsOnDiagonalOfMove(Sq("h1"), MakeMove(Sq("a1"), Sq("h8"))));
  EXPECT_FALSE(IsOnDiagonalOfMove(Sq("a8"), MakeMove(Sq("c1"), Sq("h6"))));
  EXPECT_FALSE(IsOnDiagonalOfMove(Sq("h2"), MakeMove(Sq("b1"), Sq("a2"))));
  EXPECT_FALSE(IsOnDiagonalOfMove(Sq("b2"), MakeMove(Sq("a1"), Sq("h1"))));  // the ends share no diagonal
  EXPECT_TRUE(IsOnDiagonalOfMove(Sq("a3"), MakeMove(Sq("c1"), Sq("c1"))));   // one square: both its diagonals
  EXPECT_TRUE(IsOnDiagonalOfMove(Sq("e3"), MakeMove(Sq("c1"), Sq("c1"))));
  EXPECT_TRUE(IsOnDiagonalOfMove(Sq("d4"), MakeMove(Sq("a1"), Sq("h8"))));
  EXPECT_TRUE(IsOnDiagonalOfMove(Sq("a1"), MakeMove(Sq("a1"), Sq("h8"))));  // an end counts
  EXPECT_TRUE(IsOnDiagonalOfMove(Sq("e3"), MakeMove(Sq("g1"), Sq("d4"))));
  EXPECT_FALSE(IsOnDiagonalOfMove(Sq("c2"), MakeMove(Sq("a1"), Sq("h8"))));
  EXPECT_FALSE(IsOnDiagonalOfMove(Sq("d4"), MakeMove(Sq("a1"), Sq("a8"))));
}

TEST(AttackTests, IsSquareBetween) {
  const struct {
    const char* s;
    const char* a;
    const char* b;
    bool between;
  } rows[] = {
      {"d1", "a1", "h1", true},  {"a1", "a1", "h1", false}, {"d2", "a1", "h1", false}, {"d4", "d1", "d8", true},
      {"d8", "d1", "d8", false}, {"e5", "h8", "a1", true},  {"e4", "h8", "a1", false}, {"c6", "a8", "h1", true},
      {"c6", "h1", "a8", true},  {"b2", "c3", "e1", false}, {"d4", "c2", "e6", false},  // knight-like ends
      {"b3", "a1", "c5", false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(IsSquareBetween(Sq(row.s), Sq(row.a), Sq(row.b)), row.between) << row.s << row.a << row.b;
}

// The list road, the scanning road and the Black test agree with the rules
// for every square of a few hundred random positions.
TEST(AttackTests, AgreeWithBruteForceOnRandomPositions) {
  TRandomPositions positions(109);
  int withListsValid = 0, withListsInvalid = 0;
  for (int i = 0; i < 400; ++i) {
    TChessboard board;
    const std::string fen = positions.Next(board, i % 2 == 0, {.captureOnlyPawns = i % 3 == 0});
    (board.m_bWhiteListsValid ? withListsValid : withListsInvalid)++;
    for (int s = 0; s < 64; ++s) {
      const int f = FileOf(s), r = RankOf(s);
      const bool white = brute::IsAttackedBy(board, s, true);
      const bool black = brute::IsAttackedBy(board, s, false);
      ASSERT_EQ(IsSquareAttackedByWhite(&board, f, r), white) << fen << " square " << s;
      ASSERT_EQ(IsSquareAttackedByWhiteScanning(&board, f, r), white) << fen << " square " << s;
      ASSERT_EQ(IsSquareAttackedByBlack(&board, f, r), black) << fen << " square " << s;
      ASSERT_EQ(IsSquareAttackedByBlackWithoutKing(&board, f, r), brute::IsAttackedBy(board, s, false, false))
          << fen << " square " << s;
      for (int from = 0; from < 64; ++from)
        ASSERT_EQ(DoesFigureAttackSquare(&board, s, from),
                  brute::Attacks(board, from, s) || AttacksOwnSquare(board, s, from))
            << fen << " from " << from << " to " << s;
    }
  }
  EXPECT_GT(withListsValid, 50);
  EXPECT_GT(withListsInvalid, 50);
}

TEST(AttackTests, VacatingAgreesWithBruteForceAndRestores) {
  TRandomPositions positions(1090);
  for (int i = 0; i < 150; ++i) {
    TChessboard board;
    const std::string fen = positions.Next(board, true);
    const TChessboard before = board;
    for (int e = 0; e < 64; ++e) {
      if (board.m_ucSquares[e] == EMPTY || e == board.WhiteKingSquare() || e == board.BlackKingSquare()) continue;
      TChessboard emptied = board;
      emptied.m_ucSquares[e] = EMPTY;
      for (int s = 0; s < 64; ++s) {
        ASSERT_EQ(IsSquareAttackedByWhiteVacating(&board, FileOf(s), RankOf(s), e),
                  brute::IsAttackedBy(emptied, s, true))
            << fen << " vacating " << e << " square " << s;
        ASSERT_EQ(IsSquareAttackedByBlackOrKingVacating(&board, FileOf(s), RankOf(s), e),
                  brute::IsAttackedBy(emptied, s, false))
            << fen << " vacating " << e << " square " << s;
      }
    }
    ASSERT_EQ(std::memcmp(&before, &board, sizeof board), 0) << fen;
  }
}

// The set-based tests read the men from the squares: dense random positions
// (many sliders on every line, extra Black queens and rooks, capture-only
// pawns) against a walk over every man by the rules, for both colours, the
// White test with its lists valid and with them marked invalid, and the
// one-read test of several squares.
TEST(AttackTests, SetReadsAgreeWithAWalkOverEveryManOnDenseRandomPositions) {
  TRandomPositions positions(20261219);
  std::mt19937 pick(7);
  int listsValid = 0, listsInvalid = 0, captureOnly = 0, manyBlackSliders = 0;
  for (int i = 0; i < 600; ++i) {
    TChessboard board;
    const TRandomPositionOptions options{
        .minMen = 4 + i % 20, .maxMen = 30, .captureOnlyPawns = i % 2 == 0, .extraWhitePieces = i % 3 != 0};
    const std::string fen = positions.Next(board, i % 2 == 0, options);
    (board.m_bWhiteListsValid ? listsValid : listsInvalid)++;
    int blackSliders = 0;
    for (const TFigureCode c : board.m_ucSquares) {
      captureOnly += c == BLACK_CAPTURE_ONLY_PAWN;
      blackSliders += IsBlack(c) && (c & (KIND_ROOK | KIND_BISHOP)) != 0;
    }
    manyBlackSliders += blackSliders >= 5;
    TChessboard unlisted = board;
    unlisted.m_bWhiteListsValid = false;

    std::uint64_t attackedByBlack = 0;
    for (int s = 0; s < 64; ++s) {
      const int f = FileOf(s), r = RankOf(s);
      const bool white = brute::IsAttackedBy(board, s, true);
      const bool black = brute::IsAttackedBy(board, s, false);
      if (black) attackedByBlack |= std::uint64_t{1} << s;
      ASSERT_EQ(IsSquareAttackedByWhite(&board, f, r), white) << fen << " square " << s;
      ASSERT_EQ(IsSquareAttackedByWhite(&unlisted, f, r), white) << fen << " square " << s << ", lists invalid";
      ASSERT_EQ(IsSquareAttackedByWhiteScanning(&board, f, r), white) << fen << " square " << s;
      ASSERT_EQ(IsSquareAttackedByBlack(&board, f, r), black) << fen << " square " << s;
      ASSERT_EQ(IsSquareAttackedByBlackWithoutKing(&board, f, r), brute::IsAttackedBy(board, s, false, false))
          << fen << " square " << s;
    }
    ASSERT_EQ(SquaresAttackedByBlack(&board, ~std::uint64_t{0}), attackedByBlack) << fen;
    const std::uint64_t some = std::uniform_int_distribution<std::uint64_t>()(pick);
    ASSERT_EQ(SquaresAttackedByBlack(&board, some), attackedByBlack & some) << fen;
    ASSERT_EQ(SquaresAttackedByBlack(&board, 0), 0U) << fen;
  }
  EXPECT_GT(listsValid, 100);
  EXPECT_GT(listsInvalid, 100);
  EXPECT_GT(captureOnly, 100);
  EXPECT_GT(manyBlackSliders, 100);
}

// Squares off the board walk the rays from outside by file and rank: the
// first square on the board along a ray is its first step.
TEST(AttackTests, SquaresOffTheBoardWalkTheRaysFromOutside) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/7r/8/8/4K2R w"));
  EXPECT_TRUE(IsSquareAttackedByBlack(&board, -1, 3)) << "the rook on h4 sees along the empty fourth rank";
  EXPECT_FALSE(IsSquareAttackedByBlack(&board, -1, 2));
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/8/4K2R w"));
  EXPECT_TRUE(IsSquareAttackedByWhiteScanning(&board, 7, 8)) << "the rook on h1 sees up the file to h8";
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/P6r/8/8/4K2R w"));
  EXPECT_FALSE(IsSquareAttackedByBlack(&board, -1, 3)) << "the pawn on a4 blocks the rank";
  ASSERT_TRUE(SetUpPosition(board, "4k3/7p/8/8/8/8/8/4K2R w"));
  EXPECT_FALSE(IsSquareAttackedByWhiteScanning(&board, 7, 8)) << "the pawn on h7 blocks the file";
}

// A square off the board is never taken for the square its number would
// name on the next or previous rank, and nothing off the board is read.
TEST(AttackTests, SquaresOffTheBoardAreNotTheSquaresTheirNumbersWrapTo) {
  TChessboard board;
  // File -1 of the fourth rank has the number of h3 (23).
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/5N2/4K2R w"));
  ASSERT_TRUE(board.m_bWhiteListsValid);
  EXPECT_FALSE(IsSquareAttackedByWhite(&board, -1, 3)) << "the rook on h1 and the knight on f2 both reach h3 only";
  EXPECT_FALSE(IsSquareAttackedByWhiteScanning(&board, -1, 3));
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/1N6/8/4K3 w"));
  EXPECT_TRUE(IsSquareAttackedByWhite(&board, -1, 3)) << "a knight on b3 is a jump from the square left of a4";
  EXPECT_TRUE(IsSquareAttackedByWhiteScanning(&board, -1, 3));
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/1n6/8/4K3 w"));
  EXPECT_TRUE(IsSquareAttackedByBlack(&board, -1, 3));
  EXPECT_TRUE(IsSquareAttackedByBlackWithoutKing(&board, -1, 3));
  // Pawns take toward the other side from their own squares.
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/p7/8/P7/4K3 w"));
  EXPECT_TRUE(IsSquareAttackedByBlack(&board, -1, 2)) << "the pawn on a4 takes toward the third rank";
  EXPECT_TRUE(IsSquareAttackedByWhite(&board, -1, 2)) << "the pawn on a2 takes toward the third rank";
  EXPECT_FALSE(IsSquareAttackedByBlack(&board, -1, 4));
  EXPECT_FALSE(IsSquareAttackedByWhite(&board, -1, 1));
  // Squares far off the board: no man reaches them, and nothing beyond the
  // board's bytes is read (the sanitizers watch that).
  for (const auto& [file, rank] : {std::pair{-3, 3}, {3, -3}, {10, 5}, {5, 10}, {-8, -8}, {20, 20}}) {
    EXPECT_FALSE(IsSquareAttackedByWhite(&board, file, rank)) << file << "," << rank;
    EXPECT_FALSE(IsSquareAttackedByWhiteScanning(&board, file, rank)) << file << "," << rank;
    EXPECT_FALSE(IsSquareAttackedByBlack(&board, file, rank)) << file << "," << rank;
    EXPECT_FALSE(IsSquareAttackedByBlackWithoutKing(&board, file, rank)) << file << "," << rank;
  }
}

}  // namespace
