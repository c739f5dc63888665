#include "problem/position_legality.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/chess_exception.h"
#include "problem/chess_problem.h"
#include "test_positions.h"

namespace {

// Only the squares of the placement: the summary stays for the check to fill.
TChessboard SquaresOf(const char* placement) {
  TChessboard board;
  SetUpPosition(board, placement);  // may refuse: the squares are written all the same
  for (auto& count : board.m_ucFigureCounts) count = 0xEE;
  board.m_cWhiteKingChecker = board.m_cBlackKingChecker = 0x33;
  return board;
}

std::string LegalityMessage(const char* placement, int plies) {
  TChessboard board = SquaresOf(placement);
  try {
    if (plies == 0)
      CheckPositionLegality(&board, true);
    else
      SetupStartPosition(&board, static_cast<std::uint16_t>(plies), true);
  } catch (const ChessException& e) {
    return e.what();
  }
  return "";
}

struct TMessageCase {
  const char* m_pPlacement;
  int m_iPlies;  // 0: CheckPositionLegality alone
  const char* m_pMessage;
};

// Every refusal, each with its exact text, and the positions just inside.
const TMessageCase kMessageCases[] = {
    {"4k3/8/8/8/8/8/8/4K3", 0, ""},
    {"4k2P/8/8/8/8/8/8/4K3", 0, "Pawns cannot occupy 1st nor 8th line of the chessboard."},
    {"4k3/8/8/8/8/8/8/p3K3", 0, "Pawns cannot occupy 1st nor 8th line of the chessboard."},
    {"4k3/8/8/8/8/8/8/x3K3", 0, ""},  // a capture-only pawn is no pawn 0x82
    {"8/8/8/8/8/8/8/4K3", 0, "Illegal number of kings."},
    {"4k3/8/8/8/8/8/8/K3K3", 0, "Illegal number of kings."},
    {"4k2k/8/8/8/8/8/8/4K3", 0, "Illegal number of kings."},
    {"4k3/8/8/8/8/8/8/4K2r", 0, ""},  // White king in check alone
    {"4k2R/8/8/8/8/8/8/4K3", 0, ""},  // Black king in check alone
    {"4k2R/8/8/8/8/8/8/4K2r", 0, "Both kings attacked."},
    {"4k2R/8/8/8/8/8/8/4K3", 5, "Black king cannot be checked in the mate task starting postition."},
    {"4k3/8/8/8/8/8/8/4K2r", 4, "White king cannot be checked in the mate-defence task starting postition."},
    {"4k3/8/8/8/8/8/8/4K2r", 5, ""},  // White may start in check in a mate task
    {"4k2R/8/8/8/8/8/8/4K3", 4, ""},  // and Black in a mate-defence task
    {"4k3/8/8/8/8/8/8/4K3", 599, ""},
    {"4k3/8/8/8/8/8/8/4K3", 600, "Illegal number of plies."},
};

TEST(PositionLegality, EveryRefusalHasItsExactMessage) {
  for (const TMessageCase& c : kMessageCases)
    EXPECT_EQ(LegalityMessage(c.m_pPlacement, c.m_iPlies), c.m_pMessage) << c.m_pPlacement << " plies " << c.m_iPlies;
}

TEST(PositionLegality, BareKingsAreLegalWithNoCheckersAndTheSummaryFilled) {
  TChessboard board = SquaresOf("4k3/8/8/8/8/8/8/4K3");
  board.m_ucPlayFlags = 0xFF;
  EXPECT_TRUE(CheckPositionLegality(&board, true));
  EXPECT_EQ(board.m_cWhiteKingChecker, CHECKER_NONE);
  EXPECT_EQ(board.m_cBlackKingChecker, CHECKER_NONE);
  EXPECT_EQ(board.WhiteKingSquare(), 4);
  EXPECT_EQ(board.BlackKingSquare(), 60);
  EXPECT_EQ(board.EdgeDistanceOfBlackKing(), 0);
  for (const auto count : board.m_ucFigureCounts) EXPECT_EQ(count, 0);
  // The capture counters go, the one-colour mode stays.
  EXPECT_EQ(board.m_ucPlayFlags, 0xFF & ~(PF_BLACK_CAPTURES | PF_WHITE_CAPTURES));
}

TEST(PositionLegality, EdgeDistanceOfTheBlackKing) {
  const struct {
    const char* m_pPlacement;
    int m_iDistance;
  } cases[] = {
      {"8/8/8/8/3k4/8/8/4K3", 3}, {"8/1k6/8/8/8/8/8/4K3", 1}, {"8/8/8/8/8/2k5/8/4K3", 2}, {"8/8/8/8/7k/8/8/4K3", 0}};
  for (const auto& c : cases) {
    TChessboard board = SquaresOf(c.m_pPlacement);
    CheckPositionLegality(&board, false);
    EXPECT_EQ(board.EdgeDistanceOfBlackKing(), c.m_iDistance) << c.m_pPlacement;
  }
}

TEST(PositionLegality, CheckersAreTheSquareOrDoubleCheck) {
  TChessboard board = SquaresOf("4k3/8/8/8/8/8/8/4K2r");
  CheckPositionLegality(&board, false);
  EXPECT_EQ(board.m_cWhiteKingChecker, 7);
  EXPECT_EQ(board.m_cBlackKingChecker, CHECKER_NONE);
  // Rook on e-file and knight on d6 both check the Black king.
  board = SquaresOf("4k3/8/3N4/8/8/8/8/4R1K1");
  CheckPositionLegality(&board, false);
  EXPECT_EQ(board.m_cBlackKingChecker, CHECKER_DOUBLE);
}

TEST(PositionLegality, WhitePieceListsAndCounts) {
  // Light and dark bishop: lists valid and filled in square order.
  TChessboard board = SquaresOf("4k3/8/8/8/8/8/8/R1B1KBNR");
  CheckPositionLegality(&board, false);
  EXPECT_TRUE(board.m_bWhiteListsValid);
  EXPECT_EQ(board.m_ucWhiteRooks[0], 0);
  EXPECT_EQ(board.m_ucWhiteRooks[1], 7);
  EXPECT_EQ(board.m_ucWhiteBishops[0], 2);
  EXPECT_EQ(board.m_ucWhiteBishops[1], 5);
  EXPECT_EQ(board.m_ucWhiteKnights[0], 6);
  EXPECT_EQ(board.m_ucFigureCounts[FC_WHITE_BISHOPS], 2);

  // Bishops on c2 and d1 stand on squares of one colour.
  board = SquaresOf("4k3/8/8/8/8/8/2B5/3BK3");
  CheckPositionLegality(&board, false);
  EXPECT_FALSE(board.m_bWhiteListsValid);
  EXPECT_EQ(board.m_ucFigureCounts[FC_WHITE_BISHOPS], 2);

  // Three rooks: lists invalid, all three counted; Black men counted too.
  board = SquaresOf("r3k3/pp6/8/8/8/8/8/RR2K2R");
  CheckPositionLegality(&board, false);
  EXPECT_FALSE(board.m_bWhiteListsValid);
  EXPECT_EQ(board.m_ucFigureCounts[FC_WHITE_ROOKS], 3);
  EXPECT_EQ(board.m_ucFigureCounts[FC_BLACK_ROOKS], 1);
  EXPECT_EQ(board.m_ucFigureCounts[FC_BLACK_PAWNS], 2);

  // Two queens.
  board = SquaresOf("4k3/8/8/8/8/8/8/QQ2K3");
  CheckPositionLegality(&board, false);
  EXPECT_FALSE(board.m_bWhiteListsValid);
  EXPECT_EQ(board.m_ucFigureCounts[FC_WHITE_QUEENS], 2);

  // The capture-only pawn is never counted.
  board = SquaresOf("4k3/8/8/8/8/8/x7/4K3");
  CheckPositionLegality(&board, false);
  EXPECT_EQ(board.m_ucFigureCounts[FC_BLACK_PAWNS], 0);
}

TEST(PositionLegality, ResetFlagDecidesWhetherTheHeuristicWordSurvives) {
  TChessboard board = SquaresOf("4k3/8/8/8/8/8/8/4K3");
  board.m_uiSpecialHeuristics = 0x1234;
  board.m_usNodeFlags = NF_GLOBAL_REGISTER;
  CheckPositionLegality(&board, false);
  EXPECT_EQ(board.m_uiSpecialHeuristics, 0x1234u);
  EXPECT_EQ(board.m_usNodeFlags, NF_GLOBAL_REGISTER);
  CheckPositionLegality(&board, true);
  EXPECT_EQ(board.m_uiSpecialHeuristics, 0u);
  EXPECT_EQ(board.m_usNodeFlags, 0);
}

TEST(SetupStartPosition, SetsPliesAndResetsTheProblemCounters) {
  TChessProblem problem;
  TChessboard board = SquaresOf("r3k3/pppq4/8/8/8/8/1P1PP3/R1B1K1N1");
  board.m_pProblem = &problem;
  problem.m_fProgressPercent = 42.0f;
  problem.m_nNodeCount = 7;
  problem.m_nNodeCount2 = 9;
  SetupStartPosition(&board, 9, true);
  EXPECT_EQ(board.m_usPliesLeft, 9);
  EXPECT_EQ(board.m_usRootPlies, 9);
  EXPECT_EQ(problem.m_fProgressPercent.load(), 0.0f);
  EXPECT_EQ(problem.m_nNodeCount.load(), 0u);
  EXPECT_EQ(problem.m_nNodeCount2.load(), 0u);
  // Figures 4 White (K R B N) + 3 Black (k r q); pawns 3 White + 3 Black.
  const std::uint8_t expected[10] = {7, 6, 4, 3, 3, 3, 13, 7, 6, 1};
  EXPECT_EQ(0, std::memcmp(problem.m_aStartCounts, expected, sizeof expected));
}

TEST(SetupStartPosition, CountBoardSuppliesTheMenStatistics) {
  TChessProblem problem;
  TChessboard board = SquaresOf("4k3/8/8/8/8/8/8/4K3");
  board.m_pProblem = &problem;
  const TChessboard counted = SquaresOf("4k3/7x/8/8/8/8/P7/4K2Q");
  SetupStartPosition(&board, 3, true, &counted);
  // The capture-only pawn counts as a pawn here; the Black queens come from the board itself.
  const std::uint8_t expected[10] = {3, 2, 2, 1, 1, 1, 5, 3, 2, 0};
  EXPECT_EQ(0, std::memcmp(problem.m_aStartCounts, expected, sizeof expected));
}

TEST(SetupStartPosition, RefusalLeavesTheProblemCountersAlone) {
  TChessProblem problem;
  TChessboard board = SquaresOf("4k2R/8/8/8/8/8/8/4K3");
  board.m_pProblem = &problem;
  problem.m_nNodeCount = 7;
  EXPECT_THROW(SetupStartPosition(&board, 5, true), ChessException);
  EXPECT_EQ(problem.m_nNodeCount.load(), 7u);
  EXPECT_EQ(board.m_usPliesLeft, 5);  // set before the check, as the refusal leaves it
}

TEST(StartPositionRefusal, NamesTheRefusalAndLeavesBoardAndProblemAlone) {
  for (const TMessageCase& c : kMessageCases) {
    if (c.m_iPlies == 0) continue;
    TChessProblem problem;
    problem.m_nNodeCount = 7;
    TChessboard board = SquaresOf(c.m_pPlacement);
    board.m_pProblem = &problem;
    board.m_usPliesLeft = board.m_usRootPlies = 3;
    EXPECT_EQ(StartPositionRefusal(&board, static_cast<std::uint16_t>(c.m_iPlies)), c.m_pMessage) << c.m_pPlacement;
    // Neither the plies nor the summary that SquaresOf spoilt were touched.
    EXPECT_EQ(board.m_usPliesLeft, 3);
    EXPECT_EQ(board.m_usRootPlies, 3);
    EXPECT_EQ(board.m_ucFigureCounts[0], 0xEE);
    EXPECT_EQ(board.m_cWhiteKingChecker, 0x33);
    EXPECT_EQ(problem.m_nNodeCount.load(), 7u);
  }
  const TChessboard kingless = SquaresOf("8/8/8/8/8/8/8/4K3");
  EXPECT_EQ(StartPositionRefusal(&kingless, 3), "Illegal number of kings.");
}

TEST(PlacementRefusal, NoPawnOnAnEdgeRankAndOneKingAColour) {
  const TChessboard board = SquaresOf("4k3/1P6/8/8/8/8/8/4K3");
  const TFigureCode* squares = board.m_ucSquares;
  struct TCase {
    int m_iSquare;
    TFigureCode m_Code;
    int m_iFrom;
    TPlacementRefusal m_Refusal;
  };
  using R = TPlacementRefusal;
  const TCase cases[] = {
      {A8, WHITE_PAWN, -1, R::PAWN_ON_EDGE_RANK},
      {H1, BLACK_PAWN, -1, R::PAWN_ON_EDGE_RANK},
      {B8, WHITE_PAWN, B7, R::PAWN_ON_EDGE_RANK},
      {A2, WHITE_PAWN, -1, R::NONE},
      {A7, BLACK_PAWN, -1, R::NONE},
      {A1, BLACK_CAPTURE_ONLY_PAWN, -1, R::NONE},
      {A4, WHITE_KING, -1, R::SECOND_KING},
      {A4, BLACK_KING, -1, R::SECOND_KING},
      {D1, WHITE_KING, E1, R::NONE},
      {E1, WHITE_KING, -1, R::NONE},  // replaces the king
      {E8, BLACK_KING, -1, R::NONE},
      {A4, WHITE_QUEEN, -1, R::NONE},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(PlacementRefusal(squares, c.m_iSquare, c.m_Code, c.m_iFrom), c.m_Refusal)
        << c.m_iSquare << " " << int(c.m_Code);
}

}  // namespace
