/*
 * Feeds short positions to the trapped-figure predicates and compares each answer with the one in
 * the table row. In every test but the last, a row goes through Check, which sets up a board, has
 * Ask pick the predicate and then makes sure the board's bytes are unchanged. The last test calls
 * its predicate directly and skips that comparison.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "board/chessboard.h"
#include "board/trapped_white_figures.h"
#include "test_positions.h"

namespace {

// Selects the predicate to call, not the piece on the square: Bishop and BishopShutIn ask
// different questions about the same bishop, and Queen leads to a test that is handed a bare
// square.
enum class TFigure { Bishop, Knight, Rook, BishopShutIn, RookShutIn, Queen };

struct TCase {
  const char* fen;
  const char* square;
  TFigure figure;
  bool expected;
  const char* why;
};

bool Ask(TChessboard* board, TFigure figure, int file, int rank) {
  switch (figure) {
    case TFigure::Bishop:
      return IsWhiteBishopTrapped(board, file, rank);
    case TFigure::Knight:
      return IsWhiteKnightTrapped(board, file, rank);
    case TFigure::Rook:
      return IsWhiteRookTrapped(board, file, rank);
    case TFigure::BishopShutIn:
      return IsWhiteBishopShutInByOwnPawns(board, file, rank);
    case TFigure::RookShutIn:
      return IsWhiteRookShutInByOwnPawns(board, file, rank);
    case TFigure::Queen:
      return IsSquareSealedByPawns(board, SquareAt(file, rank));
  }
  // Reached only by a value without a case above. A new enumerator left out of the switch would
  // land here, and its rows that expect false would pass unnoticed.
  return false;
}

// Asks the member and checks that the board comes back byte for byte.
void Check(const TCase& row) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.fen;
  // The snapshot has to come after the set-up and before Ask. The memcmp then covers the members
  // themselves, pointer values included, but not what the pointers lead to.
  const TChessboard before = board;
  const int file = row.square[0] - 'a';
  const int rank = row.square[1] - '1';
  EXPECT_EQ(Ask(&board, row.figure, file, rank), row.expected) << row.fen << ": " << row.why;
  EXPECT_EQ(0, std::memcmp(&before, &board, sizeof board)) << row.fen << ": the board was not restored";
}

}  // namespace

TEST(TrappedWhiteFigures, Knight) {
  // From a1 a knight has just b3 and c2, so each row settles those two squares. In the first row
  // c4 guards b3 and d3 guards c2; in the last c2 is still guarded, but the knight can take on b3.
  const TCase rows[] = {
      {"7k/8/8/8/2p5/3p4/8/N6K w", "a1", TFigure::Knight, true, "b3 and c2 both guarded by Black pawns"},
      {"7k/8/8/8/2p5/8/2R5/N6K w", "a1", TFigure::Knight, false, "c2 is free, though a White rook stands there"},
      {"7k/8/8/8/8/8/8/N6K w", "a1", TFigure::Knight, false, "no Black pawn at all"},
      {"7k/8/8/8/2p5/1P1p4/8/N6K w", "a1", TFigure::Knight, true, "b3 holds a White pawn the c4 pawn can take"},
      {"7k/8/8/8/8/1p1p4/8/N6K w", "a1", TFigure::Knight, false, "b3 holds a Black pawn nobody guards"},
  };
  for (const auto& row : rows) Check(row);
}

TEST(TrappedWhiteFigures, Bishop) {
  // The first and fourth rows share one position but expect opposite answers: guarded squares can
  // close a diagonal for the trapped test, while the shut-in test wants blocked pawns. In the d4
  // rows a White pawn stands on each of the four diagonals, and a knight on b6 gives the c5 pawn a
  // capture, which turns both answers to false.
  const TCase rows[] = {
      {"7k/8/8/8/1pp5/2P5/1B1p4/7K w", "b2", TFigure::Bishop, true,
       "a1 is an unfrozen corner, a3 and c1 lead off the board, c3 is a frozen pawn"},
      {"7k/8/8/8/1pp5/2P5/1B6/7K w", "b2", TFigure::Bishop, false, "c1 reflects to d2, which is free"},
      {"7k/8/8/8/2p5/2P5/1B1p4/7K w", "b2", TFigure::Bishop, false, "a3 reflects to b4, which is free"},
      {"7k/8/8/8/1pp5/2P5/1B1p4/7K w", "b2", TFigure::BishopShutIn, false,
       "frozen squares are no blocked pawns: a3 reflects to b4, a Black pawn"},
      {"7k/8/2p1p3/2P1P3/2pBp3/2P1P3/8/K7 w", "d4", TFigure::BishopShutIn, true, "four blocked pawns around it"},
      {"7k/8/2p1p3/2P1P3/2pBp3/2P1P3/8/K7 w", "d4", TFigure::Bishop, true, "blocked pawns are frozen too"},
      {"7k/8/1np1p3/2P1P3/2pBp3/2P1P3/8/K7 w", "d4", TFigure::BishopShutIn, false, "the c5 pawn can take on b6"},
      {"7k/8/1np1p3/2P1P3/2pBp3/2P1P3/8/K7 w", "d4", TFigure::Bishop, false, "the c5 pawn can take on b6"},
  };
  for (const auto& row : rows) Check(row);
}

// A bishop on c2 whose b1 and a2 are not frozen is tried on b1, where the way
// back to c2 is its only chance.
TEST(TrappedWhiteFigures, BishopTriedOnEdgeSquare) {
  // In the first row d1 is guarded by e2, and b3 and d3 by c4. Taking c4 away frees b3, and
  // pinning d3 frees c2; either is enough to turn the answer to false.
  const TCase rows[] = {
      {"7k/8/8/1p6/2p5/3p4/2B1p3/7K w", "c2", TFigure::Bishop, true, "from b1 only a2 and c2, both stuck"},
      {"3k4/8/8/1p6/2p5/3p4/2B1p3/3R3K w", "c2", TFigure::Bishop, false,
       "the d3 pawn is pinned on the d-file, so c2 is free again"},
      {"7k/8/8/1p6/8/3p4/2B1p3/7K w", "c2", TFigure::Bishop, false, "b3 is no longer guarded"},
      // Valid White lists with a second bishop listed after the tried one.
      {"7k/8/8/1p6/2p5/3p2B1/2B1p3/7K w", "c2", TFigure::Bishop, true, "a second bishop changes nothing"},
  };
  for (const auto& row : rows) Check(row);
}

TEST(TrappedWhiteFigures, Rook) {
  // A rook on a1 has two lines, up the a-file and along the first rank, and both must be closed
  // for true. The first and fourth rows differ only in the side to move.
  const TCase rows[] = {
      {"7k/8/8/8/1n6/8/p7/RN5K w", "a1", TFigure::Rook, true,
       "a2 protected by the knight and attacked by the rook alone; b1 a frozen knight"},
      {"7k/8/8/8/1n6/2N5/p7/RN5K w", "a1", TFigure::Rook, false, "a second White attacker of a2"},
      {"7k/8/8/8/8/8/p7/RN5K w", "a1", TFigure::Rook, false, "a2 is not protected"},
      {"7k/8/8/8/1n6/8/p7/RN5K b", "a1", TFigure::Rook, true, "Black to move, not in check"},
      {"7k/8/8/4B3/1n6/8/p7/RN5K b", "a1", TFigure::Rook, false,
       "Black in check: only a king next to a2 could protect it"},
      {"7k/8/8/8/1n6/7K/p1pp4/RrB5 w", "a1", TFigure::Rook, true,
       "the rook on b1, guarded by a2 and c2 side by side, is looked past to the frozen bishop on c1"},
      {"7k/8/8/8/1n6/7K/p2p4/RrB5 w", "a1", TFigure::Rook, false, "b1 is guarded by one pawn only"},
      {"7k/8/8/8/1n6/1p5K/p2p4/RrB5 w", "a1", TFigure::Rook, true,
       "the one pawn guarding b1 is backed by b3 and no White pawn or knight attacks it"},
      {"7k/8/8/8/1n6/7K/p1p5/RrB5 w", "a1", TFigure::Rook, false, "c1 is not frozen"},
      {"7k/8/8/8/8/1pp5/Np6/RK6 w", "a1", TFigure::Rook, true,
       "the king on b1 is stuck behind a guarded pawn nobody can take"},
      {"7k/8/8/8/8/1pb5/Np6/RK6 w", "a1", TFigure::Rook, true, "the pawn in front of the king is guarded by a bishop"},
      {"7k/8/8/8/8/Bpp5/Np6/RK6 w", "a1", TFigure::Rook, false, "the bishop on a3 can take on b2"},
      {"7k/8/8/8/8/1p6/Np6/RK6 w", "a1", TFigure::Rook, false, "b2 is not guarded"},
      {"7k/8/8/8/8/1pp5/Np6/R2K4 w", "a1", TFigure::Rook, false, "b1 is empty"},
  };
  for (const auto& row : rows) Check(row);
}

TEST(TrappedWhiteFigures, RookShutInByOwnPawns) {
  // In the last row the knight on c3 attacks a2 a second time, as in the second row of the Rook
  // test. There a2 was protected by a knight; here the b3 pawn guards it, and for the shut-in
  // predicate that closes the line.
  const TCase rows[] = {
      {"k7/8/8/8/8/7p/6pP/6KR w", "h1", TFigure::RookShutIn, true,
       "h2 a blocked pawn, g1 the king behind a guarded pawn"},
      {"k7/8/8/8/8/7p/6pP/6KR w", "h1", TFigure::Rook, true, "the same answer for the trapped test"},
      {"k7/8/8/8/8/6pp/6pP/6KR w", "h1", TFigure::RookShutIn, false, "h2 may take on g3"},
      {"7k/8/8/8/8/1p6/N1p5/RB5K w", "a1", TFigure::Rook, true, "a2 and b1 hold frozen White figures"},
      {"7k/8/8/8/8/1p6/N1p5/RB5K w", "a1", TFigure::RookShutIn, false, "frozen figures are no blocked pawns"},
      {"7k/8/8/8/8/p7/P7/RbN4K w", "a1", TFigure::RookShutIn, false, "the Black bishop on b1 is not pawn-guarded"},
      {"7k/8/8/8/8/p7/P1p5/RbN4K w", "a1", TFigure::RookShutIn, true,
       "a pawn-guarded Black bishop on b1 closes that line"},
      {"7k/8/8/8/8/1pN5/p7/Rn5K w", "a1", TFigure::RookShutIn, true,
       "a pawn-guarded Black pawn on a2 closes the line before its second White attacker counts"},
  };
  for (const auto& row : rows) Check(row);
}

TEST(TrappedWhiteFigures, QueenSealedByPawns) {
  // b1 is unguarded in both of the first two rows. They differ only in the d2 pawn, which guards
  // c1, so the square two steps along the edge decides the answer. In the last row c2 is empty:
  // the predicate judges a square, and no queen has to stand there.
  const TCase rows[] = {
      {"7k/8/8/8/1p6/pp6/1P1p4/Q6K w", "a1", TFigure::Queen, true,
       "b2 a blocked pawn, a2 guarded with a guarded Black pawn beyond, c1 along the edge guarded"},
      {"7k/8/8/8/1p6/pp6/1P6/Q6K w", "a1", TFigure::Queen, false, "b1 is free and c1 along the edge too"},
      {"7k/8/8/8/8/pp6/1P1p4/Q6K w", "a1", TFigure::Queen, false, "the ray beyond a2 reaches an unguarded a3"},
      {"7k/8/8/8/8/8/8/Q6K w", "a1", TFigure::Queen, false, "no Black pawn at all"},
      {"7k/8/8/8/3p4/2p5/8/7K w", "c2", TFigure::Queen, false, "away from the edge an unfrozen neighbour is an escape"},
  };
  for (const auto& row : rows) Check(row);
}

TEST(TrappedWhiteFigures, BlackPawnCapturesSafely) {
  // The last four rows all keep c5 backed by d6, so the White attacker alone decides: a pawn or a
  // free knight makes the answer false, a pinned knight or a rook does not.
  const struct {
    const char* fen;
    const char* pawn;
    bool safe;
    const char* why;
  } rows[] = {
      {"4k3/8/3p4/2p5/8/8/8/4K3 w", "c5", true, "backed by the pawn on d6"},
      {"4k3/8/1p6/2p5/8/8/8/4K3 w", "c5", true, "backed by the pawn on b6"},
      {"4k3/8/8/2p5/8/8/8/4K3 w", "c5", false, "nothing backs it"},
      {"4k3/8/8/2p5/1b6/8/8/4K3 w", "c5", true, "backed by the bishop on b4"},
      {"4k3/8/8/2p5/3b4/8/8/4K3 w", "c5", true, "backed by the bishop on d4"},
      {"4k3/8/8/2p5/8/1b6/8/4K3 w", "c5", false, "a bishop further down does not count"},
      {"4k3/8/3p4/2p5/1P6/8/8/4K3 w", "c5", false, "the White pawn on b4 attacks it"},
      {"4k3/8/3p4/2p5/4N3/8/8/4K3 w", "c5", false, "the White knight on e4 attacks it"},
      {"4r1k1/8/3p4/2p5/4N3/8/8/4K3 w", "c5", true, "the knight on e4 is pinned to its king"},
      {"4k3/8/3p4/2p5/8/8/8/2R1K3 w", "c5", true, "a rook's attack does not count"},
  };
  for (const auto& row : rows) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.fen;
    EXPECT_EQ(CanBlackPawnCaptureOnSquareSafely(&board, row.pawn[0] - 'a', row.pawn[1] - '1'), row.safe)
        << row.fen << ": " << row.why;
  }
}
