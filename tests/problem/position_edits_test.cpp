// Edits of a problem's start position: colour swap, rotation, shifts and the
// stipulation, with the descriptions they leave.

#include "problem/position_edits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "problem/chess_problem.h"
#include "problem/fen.h"

namespace {

// Builds a problem from a FEN placement, applies one edit to it and compares the result with
// literal text. ProblemAt gives each case its own problem, so the edits of one case cannot leak
// into the next; a FEN that fails to parse is reported, but the problem is still returned.
// Placement reads the board back as text, which lets the tests compare whole positions. Where an
// edit can be refused, the query for the refusal runs first, then the edit, and both must give the
// same answer. The mirror test works on a bare board, because it looks at single fields that the
// text does not show.
std::unique_ptr<TChessProblem> ProblemAt(const std::string& fen, const std::string& description = "Loyd") {
  auto problem = std::make_unique<TChessProblem>();
  bool castling = false, enPassant = false;
  EXPECT_TRUE(ParseFen(problem->m_pStartBoard, fen, castling, enPassant)) << fen;
  problem->m_wsDescription = description;
  return problem;
}

std::string Placement(const TChessProblem& problem) { return GetFenString(problem.m_pStartBoard, true); }

// Rank r becomes rank 9 - r and the colours change: the White king on a1 becomes a Black king on
// a8, and the Black king on c3 a White king on c6, which is file 2 and rank 5 counted from zero.
// The squares come back after two swaps, but the description does not, since each swap puts
// another prefix in front.
TEST(PositionEdits, SwapColoursTwiceRestoresThePosition) {
  auto problem = ProblemAt("8/8/8/8/8/2k5/1p6/K2Q4");
  SwapProblemColours(problem.get());
  EXPECT_EQ(Placement(*problem), "k2q4/1P6/2K5/8/8/8/8/8");
  EXPECT_EQ(problem->m_wsDescription, "B&Wh.swapped: Loyd");
  // The summary follows the new squares.
  EXPECT_EQ(problem->m_pStartBoard->m_cWhiteKingFile, 2);
  EXPECT_EQ(problem->m_pStartBoard->m_cWhiteKingRank, 5);
  SwapProblemColours(problem.get());
  EXPECT_EQ(Placement(*problem), "8/8/8/8/8/2k5/1p6/K2Q4");
  EXPECT_EQ(problem->m_wsDescription, "B&Wh.swapped: B&Wh.swapped: Loyd");
}

TEST(PositionEdits, MirrorSwapsTheSquaresOnly) {
  TChessboard board;
  board.m_ucSquares[SquareAt(0, 0)] = WHITE_KING;
  board.m_ucSquares[SquareAt(4, 6)] = BLACK_KING;
  board.m_ucSquares[SquareAt(3, 3)] = 0xA2;  // a capture-only pawn keeps its kind bits
  board.m_cWhiteKingFile = 0;
  board.m_cWhiteKingRank = 0;
  board.m_ucFigureCounts[FC_BLACK_PAWNS] = 1;
  // Taken after the summary fields are set, so that the comparison at the end covers them as well
  // as the squares.
  const TChessboard before = board;
  MirrorBoardSwapColours(&board);
  EXPECT_EQ(board.m_ucSquares[SquareAt(0, 7)], BLACK_KING);
  EXPECT_EQ(board.m_ucSquares[SquareAt(4, 1)], WHITE_KING);
  // d4 goes to d5 and only the two top bits trade places: 0xA2 is 10 100010 and 0x62 is 01 100010.
  EXPECT_EQ(board.m_ucSquares[SquareAt(3, 4)], 0x62);
  EXPECT_EQ(board.m_ucSquares[SquareAt(0, 0)], EMPTY);
  // The summary is the caller's to recompute.
  EXPECT_EQ(board.m_cWhiteKingRank, 0);
  EXPECT_EQ(board.m_ucFigureCounts[FC_BLACK_PAWNS], 1);
  MirrorBoardSwapColours(&board);
  // Compares the whole object, so a change to a field other than the squares fails too.
  EXPECT_EQ(std::memcmp(&before, &board, sizeof board), 0);
}

TEST(PositionEdits, FourRotationsRestorePositionAndDescription) {
  auto problem = ProblemAt("7k/8/8/8/8/8/8/K6R");
  // The turn is clockwise: with file and rank counted from zero, (f, r) goes to (r, 7 - f). For h1
  // that is (7, 0) to (0, 0), which is a1.
  RotateProblemPosition(problem.get());
  // a1 goes to a8, h1 to a1, h8 to h1.
  EXPECT_EQ(Placement(*problem), "K7/8/8/8/8/8/8/R6k");
  EXPECT_EQ(problem->m_wsDescription, "Rotated 90\xC2\xB0: Loyd");
  RotateProblemPosition(problem.get());
  EXPECT_EQ(problem->m_wsDescription, "Rotated 180\xC2\xB0: Loyd");
  RotateProblemPosition(problem.get());
  EXPECT_EQ(problem->m_wsDescription, "Rotated 270\xC2\xB0: Loyd");
  // The fourth turn takes the prefix away instead of writing 360.
  RotateProblemPosition(problem.get());
  EXPECT_EQ(Placement(*problem), "7k/8/8/8/8/8/8/K6R");
  EXPECT_EQ(problem->m_wsDescription, "Loyd");
}

TEST(PositionEdits, RotationDescriptions) {
  struct TCase {
    const char* m_szBefore;
    const char* m_szAfter;
  };
  // Only a prefix for a quarter turn is counted on; 45 degrees or free text is kept as ordinary
  // description behind a new prefix. The bytes C2 B0 are the degree sign in UTF-8.
  const TCase cases[] = {
      {"Rotated 45\xC2\xB0: Loyd", "Rotated 90\xC2\xB0: Rotated 45\xC2\xB0: Loyd"},
      {"Rotated by hand", "Rotated 90\xC2\xB0: Rotated by hand"},
      {"Rotated 90\xC2\xB0 without colon", "Rotated 90\xC2\xB0 without colon"},
      {"", "Rotated 90\xC2\xB0: "},
  };
  for (const TCase& c : cases) {
    auto problem = ProblemAt("7k/8/8/8/8/8/8/K7", c.m_szBefore);
    RotateProblemPosition(problem.get());
    EXPECT_EQ(problem->m_wsDescription, c.m_szAfter);
  }
}

TEST(PositionEdits, ShiftsMoveEveryManOrNone) {
  struct TCase {
    const char* m_szBefore;
    // An offset in square numbers: 1 is one file towards h, 8 is one rank up, and negative values
    // go the other way.
    int m_iStep;
    TPositionEditRefusal m_Refusal;
    const char* m_szAfter;  // the position as it stands after the shift or its refusal
  };
  using R = TPositionEditRefusal;
  // NONE alone does not prove that the men moved: step 9 returns it and leaves the position as it
  // was. When one shift would both lose a man and put a pawn on an edge rank, the lost man is
  // reported, as with the king on a1 and the pawn on b2 at step -8.
  const TCase cases[] = {
      {"8/7k/8/8/8/8/1K6/6R1", -1, R::NONE, "8/6k1/8/8/8/8/K7/5R2"},
      {"8/7k/8/8/8/8/1K6/6R1", 1, R::MAN_OFF_BOARD, "8/7k/8/8/8/8/1K6/6R1"},  // the king on h7
      {"8/7k/8/8/8/8/1K6/6R1", 8, R::NONE, "7k/8/8/8/8/1K6/6R1/8"},
      {"8/7k/8/8/8/8/1K6/6R1", -8, R::MAN_OFF_BOARD, "8/7k/8/8/8/8/1K6/6R1"},  // the rook on g1
      {"8/7k/8/8/8/8/1K6/6R1", -1 * 2, R::MAN_OFF_BOARD, "8/7k/8/8/8/8/1K6/6R1"},
      {"8/7k/8/8/8/8/1K6/6R1", 9, R::NONE, "8/7k/8/8/8/8/1K6/6R1"},  // no such step
      {"8/1P5k/8/8/8/8/1K6/8", 8, R::PAWN_ON_EDGE_RANK, "8/1P5k/8/8/8/8/1K6/8"},
      {"7k/8/8/8/8/8/1p6/K7", -8, R::MAN_OFF_BOARD, "7k/8/8/8/8/8/1p6/K7"},  // a lost man comes first
      {"8/7k/8/8/8/1K6/1p6/8", -8, R::PAWN_ON_EDGE_RANK, "8/7k/8/8/8/1K6/1p6/8"},
      {"8/7k/8/8/8/1K6/1p6/8", 8, R::NONE, "7k/8/8/8/1K6/1p6/8/8"},
  };
  for (const TCase& c : cases) {
    auto problem = ProblemAt(c.m_szBefore, "Loyd");
    // Must come before the shift, because it has to judge the position that the shift is about to
    // change.
    EXPECT_EQ(ShiftRefusal(problem->m_pStartBoard, c.m_iStep), c.m_Refusal) << c.m_szBefore << " " << c.m_iStep;
    EXPECT_EQ(ShiftProblemPosition(problem.get(), c.m_iStep), c.m_Refusal) << c.m_szBefore << " " << c.m_iStep;
    EXPECT_EQ(Placement(*problem), c.m_szAfter) << c.m_szBefore << " " << c.m_iStep;
    // Unlike a swap or a rotation, a shift leaves no prefix.
    EXPECT_EQ(problem->m_wsDescription, "Loyd");
  }
}

TEST(PositionEdits, RotationThatWouldPutAPawnOnAnEdgeRankIsRefused) {
  // A rook's pawn turns onto the eighth or the first rank; a pawn on b2 onto b7.
  const struct {
    const char* m_szBefore;
    TPositionEditRefusal m_Refusal;
  } cases[] = {
      {"4k3/8/8/8/8/8/P7/4K3", TPositionEditRefusal::PAWN_ON_EDGE_RANK},
      {"4k3/7p/8/8/8/8/8/4K3", TPositionEditRefusal::PAWN_ON_EDGE_RANK},
      {"4k3/8/8/8/8/8/1P6/4K3", TPositionEditRefusal::NONE},
  };
  // By the clockwise turn a2 goes to b8 and h7 to g1, both edge ranks, while b2 goes to b7 and is
  // accepted.
  for (const auto& c : cases) {
    auto problem = ProblemAt(c.m_szBefore);
    EXPECT_EQ(RotationRefusal(problem->m_pStartBoard), c.m_Refusal) << c.m_szBefore;
    EXPECT_EQ(RotateProblemPosition(problem.get()), c.m_Refusal) << c.m_szBefore;
    const bool refused = c.m_Refusal != TPositionEditRefusal::NONE;
    // Checks both directions: a refused turn leaves the placement alone, and an accepted one must
    // change it.
    EXPECT_EQ(Placement(*problem) == c.m_szBefore, refused) << c.m_szBefore;
    EXPECT_EQ(problem->m_wsDescription, refused ? "Loyd" : "Rotated 90\xC2\xB0: Loyd") << c.m_szBefore;
  }
}

TEST(PositionEdits, StipulationStaysWithinRange) {
  struct TCase {
    std::uint16_t m_usPlies;
    int m_iMoves;
    std::uint16_t m_usAfter;
  };
  // One move is two plies, and the result is held between 1 and 599: 595 + 20 = 615 becomes 599,
  // and 5 - 20 = -15 becomes 1. The last case needs signed arithmetic wider than 16 bits, since 1
  // - 60000 would wrap to 5537 and end at 599 instead of 1.
  const TCase cases[] = {{595, 10, 599}, {5, -10, 1}, {3, 10, 23}, {23, -10, 3}, {599, 30000, 599}, {1, -30000, 1}};
  for (const TCase& c : cases) {
    auto problem = ProblemAt("7k/8/8/8/8/8/8/K6R");
    problem->m_nPlies = c.m_usPlies;
    ChangeStipulation(problem.get(), c.m_iMoves);
    EXPECT_EQ(problem->m_nPlies, c.m_usAfter);
    // The ply count is kept in four places, two in the problem and two on its start board, and
    // they have to agree after the change.
    EXPECT_EQ(problem->m_nCurrentPlies, c.m_usAfter);
    EXPECT_EQ(problem->m_pStartBoard->m_usPliesLeft, c.m_usAfter);
    EXPECT_EQ(problem->m_pStartBoard->m_usRootPlies, c.m_usAfter);
  }
}

}  // namespace
