#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "brute_force_moves.h"
#include "predicates/black_king_flight_map.h"
#include "random_positions.h"
#include "test_positions.h"

namespace {

struct TMapResult {
  int count;
  int diagonalPair;  // -1 when not written
  int fullRank;      // -1 when not written
};

TMapResult Map(const char* fen) {
  TChessboard board;
  EXPECT_TRUE(SetUpPosition(board, fen)) << fen;
  std::uint8_t diagonal = 0xEE, fullRank = 0xEE;
  const int count = ComputeBlackKingFlightMap(&board, &diagonal, &fullRank);
  return {count, diagonal == 0xEE ? -1 : diagonal, fullRank == 0xEE ? -1 : fullRank};
}

TEST(BlackKingFlightMap, CountsAndShapes) {
  const struct {
    const char* fen;
    int count, diagonalPair, fullRank;
  } rows[] = {
      // The White king on e3 takes d4, e4 and f4.
      {"8/8/8/4k3/8/4K3/8/8 w", 5, -1, -1},
      // With a rook on a6 the sixth rank goes too: d5 and f5 are left, on the
      // king's rank, not a diagonal pair.
      {"8/8/R7/4k3/8/4K3/8/8 w", 2, 0, -1},
      // A pawn on e3 covers d4 and f4.
      {"8/8/8/4k3/8/4P3/8/K7 w", 6, -1, -1},
      // A knight on e3 covers d5 and f5; one on h5 covers f4 and f6.
      {"8/8/8/4k3/8/4N3/8/K7 w", 6, -1, -1},
      {"8/8/8/4k2N/8/8/8/K7 w", 6, -1, -1},
      // A rook on d6 next to the king: d5, e6, f6 and d4 go; d6 itself may
      // be taken.
      {"8/8/3R4/4k3/8/8/8/K7 w", 4, -1, -1},
      // Defended, the rook's own square goes too (a pawn on c5).
      {"8/8/3R4/2P1k3/8/8/8/K7 w", 3, -1, 0},
      // A rook on the rank below the king, from the side, adds nothing to
      // the king on e3.
      {"8/8/8/4k3/7R/4K3/8/8 w", 5, -1, -1},
      // Black men on d5 and f5, White king e3: d6, e6, f6 free (a full rank).
      {"8/8/8/3pkp2/8/4K3/8/8 w", 3, -1, 1},
      // Black men on the sixth rank and f5, the White king on e3: d5 alone.
      {"8/8/3ppp2/4kp2/8/4K3/8/8 w", 1, -1, -1},
      // d5 and e6 are diagonal neighbours; d5 and d6 are not on a diagonal.
      {"8/8/3p1p2/4kp2/3ppp2/8/8/K7 w", 2, 1, -1},
      {"8/8/4pp2/4kp2/3ppp2/8/8/K7 w", 2, 0, -1},
      // The two ends of a diagonal through the king: d4 and f6.
      {"8/8/3pp3/3pkp2/4pp2/8/8/K7 w", 2, 1, -1},
  };
  for (const auto& row : rows) {
    const TMapResult r = Map(row.fen);
    EXPECT_EQ(r.count, row.count) << row.fen;
    EXPECT_EQ(r.diagonalPair, row.diagonalPair) << row.fen;
    EXPECT_EQ(r.fullRank, row.fullRank) << row.fen;
  }
}

// Within its preconditions the map agrees with the king moves that the rules
// allow: no attack test, yet the same squares.
TEST(BlackKingFlightMap, AgreesWithLegalKingMoves) {
  TRandomPositions positions(20241217);
  TRandomPositionOptions options;
  options.extraWhitePieces = false;
  options.maxMen = 12;
  int tested = 0;
  for (int i = 0; i < 60000 && tested < 3000; ++i) {
    TChessboard board;
    const std::string fen = positions.Next(board, true, options);
    const int kf = board.m_cBlackKingFile, kr = board.m_cBlackKingRank;
    if (kf < 1 || kf > 6 || kr < 1 || kr > 6 || board.m_ucFigureCounts[FC_WHITE_QUEENS] != 0) continue;
    if (!board.m_bWhiteListsValid) continue;
    ++tested;
    const int king = board.BlackKingSquare();
    std::vector<int> free;
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        if (df == 0 && dr == 0) continue;
        const int s = SquareAt(kf + df, kr + dr);
        if (brute::IsBlackMan(board.m_ucSquares[s])) continue;
        if (brute::LeavesKingSafe(board, {king, s, 0}, false)) free.push_back(FlightMapIndex(df, dr));
      }
    std::uint8_t diagonal = 0xEE, fullRank = 0xEE;
    const int count = ComputeBlackKingFlightMap(&board, &diagonal, &fullRank);
    ASSERT_EQ(count, static_cast<int>(free.size())) << fen;
    if (count == 2) {
      const int a = free[0], b = free[1];
      const int fa = a / 3 - 1, ra = a % 3 - 1, fb = b / 3 - 1, rb = b % 3 - 1;
      // On one diagonal line: next to each other diagonally, or the two ends
      // of a diagonal through the king.
      const bool neighbours = std::abs(fa - fb) == 1 && std::abs(ra - rb) == 1;
      const bool ends = fa == -fb && ra == -rb && fa != 0 && ra != 0;
      const bool diagonalLine = neighbours || ends;
      EXPECT_EQ(diagonal, diagonalLine ? 1 : 0) << fen;
    }
    if (count == 3) {
      const bool above = free[0] % 3 == 2 && free[1] % 3 == 2 && free[2] % 3 == 2;
      const bool below = free[0] % 3 == 0 && free[1] % 3 == 0 && free[2] % 3 == 0;
      EXPECT_EQ(fullRank, (above || below) ? 1 : 0) << fen;
    }
  }
  EXPECT_GE(tested, 2000);
}

}  // namespace
