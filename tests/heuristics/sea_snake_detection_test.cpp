#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "heuristics/sea_snake/pattern_analyses.h"
#include "heuristics/sea_snake/pattern_detection.h"
#include "heuristics/sea_snake/root_square_map.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "random_positions.h"
#include "search/square_probe_map.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

bool SameBoard(const TChessboard& a, const TChessboard& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Positions without the pattern: too few plies, White in check, no minor
// piece or pawn, an open Black king. The detection finds nothing and leaves
// the board as it was (the kings close together included, where the White
// king is moved off for the analysis).
TEST(DetectSeaSnake, PositionsWithoutThePattern) {
  struct TRow {
    const char* fen;
    int plies;
    const char* what;
  } rows[] = {
      {"4n1rk/6p1/1P4Pp/4P2P/8/3p4/8/3K4 w", 13, "fourteen plies or fewer"},
      {"4n1rk/6p1/1P4Pp/4P2P/8/8/3p4/4K3 w", 21, "White in check"},
      {"7k/8/8/8/8/8/8/K6R w", 21, "no minor piece or pawn"},
      {"8/8/3k4/8/8/2N5/8/K7 w", 21, "the Black king in the open"},
      {"4n1rk/5Kp1/1P4Pp/4P2P/8/3p4/8/8 w", 21, "the kings close together"},
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen, row.plies);
    ASSERT_TRUE(b.IsSetUp()) << row.what;
    const TChessboard before = *b.get();
    sea_snake::TSeaSnakeAnalysis analysis;
    EXPECT_FALSE(sea_snake::DetectSeaSnake(b.get(), &analysis).Found()) << row.what;
    EXPECT_TRUE(SameBoard(before, *b.get())) << row.what;
  }
  TRootBoard few("4n1rk/6p1/1P4Pp/4P2P/8/3p4/8/3K4 w", 13);
  ASSERT_TRUE(few.IsSetUp());
  EXPECT_FALSE(sea_snake::IsSeaSnakeCandidate(few.get()));
  TRootBoard enough("4n1rk/6p1/1P4Pp/4P2P/8/3p4/8/3K4 w", 21);
  ASSERT_TRUE(enough.IsSetUp());
  EXPECT_TRUE(sea_snake::IsSeaSnakeCandidate(enough.get()));
}

// The Black rook on d6 can only shuttle to b6: the king on d1 is shut in,
// the rook on b1 is held by the rook on b3, the pawns on c7 and e7 and the
// queens keep the rest, and every White man has a duty. With the b3 rook
// gone, the d6 rook on d5 or the e4 pawn gone (the queen on c4 then has no
// duty and is no escort) the shape is lost.
constexpr const char* kShuttlingRook = "3r4/2P1P3/3r4/1K6/2Q1P3/1R6/Q5P1/1r1kbB2";

TEST(DetectSeaSnake, ATrackedRookShuttlesBetweenTwoSquares) {
  for (const char* side : {" w", " b"}) {
    const std::string fen = std::string(kShuttlingRook) + side;
    TRootBoard b(fen.c_str(), side[1] == 'w' ? 21 : 20);
    ASSERT_TRUE(b.IsSetUp()) << fen;
    const TChessboard before = *b.get();
    sea_snake::TSeaSnakeAnalysis analysis;
    const sea_snake::TTrackedPiece record = sea_snake::DetectSeaSnake(b.get(), &analysis);
    ASSERT_TRUE(record.Found()) << fen;
    EXPECT_EQ(record.m_ucCode, BLACK_ROOK) << fen;
    EXPECT_EQ(std::min(record.m_ucSquareA, record.m_ucSquareB), Sq("b6")) << fen;
    EXPECT_EQ(std::max(record.m_ucSquareA, record.m_ucSquareB), Sq("d6")) << fen;
    EXPECT_LT(record.m_ucTarget, 64) << fen;
    EXPECT_LT(record.m_cEscortRook, 0) << fen;
    EXPECT_FALSE(analysis.m_Duties.empty()) << fen;
    EXPECT_EQ(analysis.m_FreeBlackMen.m_ucCount, 0) << fen;
    EXPECT_TRUE(SameBoard(before, *b.get())) << fen;
  }
  const char* lost[] = {
      "3r4/2P1P3/3r4/1K6/2Q1P3/8/Q5P1/1r1kbB2 w",    // no rook on b3
      "3r4/2P1P3/8/1K1r4/2Q1P3/1R6/Q5P1/1r1kbB2 w",  // the rook on d5
      "3r4/2P1P3/3r4/1K6/2Q5/1R6/Q5P1/1r1kbB2 w",    // no pawn on e4
  };
  for (const char* fen : lost) {
    TRootBoard b(fen, 21);
    ASSERT_TRUE(b.IsSetUp()) << fen;
    sea_snake::TSeaSnakeAnalysis analysis;
    EXPECT_FALSE(sea_snake::DetectSeaSnake(b.get(), &analysis).Found()) << fen;
  }
  // The safe-mode decision's own run of the confinement and escort steps.
  TRootBoard holds((std::string(kShuttlingRook) + " w").c_str(), 21);
  EXPECT_TRUE(sea_snake::IsSeaSnakeEscortFound(holds.get()));
  TRootBoard noEscort(lost[2], 21);
  EXPECT_FALSE(sea_snake::IsSeaSnakeEscortFound(noEscort.get()));
}

// What the choice keeps of a found pattern: the shuttle's squares and the
// target for the search, the guard duties as the problem's indication
// squares.
TEST(DetectAndRecordSeaSnake, KeepsThePatternForTheSearch) {
  TRootBoard b((std::string(kShuttlingRook) + " w").c_str(), 21);
  ASSERT_TRUE(b.IsSetUp());
  TChessProblem problem;
  problem.m_mapIndicationSquares = std::make_unique<TIndicationSquares>();
  (*problem.m_mapIndicationSquares)[63] = {{1, {2, 3}}};
  b->m_pProblem = &problem;
  ASSERT_TRUE(sea_snake::DetectAndRecordSeaSnake(b.get()));
  const THeuristicLineState& line = StateOf(b.get()).m_HeuristicLine;
  EXPECT_EQ(
      std::min(line.m_SeaSnakeLine->m_SeaSnake.m_cPendulumSquare1, line.m_SeaSnakeLine->m_SeaSnake.m_cPendulumSquare2),
      Sq("b6"));
  EXPECT_EQ(
      std::max(line.m_SeaSnakeLine->m_SeaSnake.m_cPendulumSquare1, line.m_SeaSnakeLine->m_SeaSnake.m_cPendulumSquare2),
      Sq("d6"));
  EXPECT_EQ(line.m_SeaSnakeLine->m_SeaSnake.m_ucPendulumPiece, BLACK_ROOK);
  EXPECT_EQ(line.m_Tracking.m_ucTrackedPiece[4], BLACK_ROOK);
  EXPECT_FALSE(problem.m_mapIndicationSquares->empty());
  EXPECT_EQ(problem.m_mapIndicationSquares->count(63), 0u);
  // Each duty names a White man, the Black figures it watches and what it
  // keeps from each.
  for (const auto& [man, watched] : *problem.m_mapIndicationSquares) {
    ASSERT_LT(man, 64u);
    EXPECT_TRUE(IsWhite(b->m_ucSquares[man])) << man;
    EXPECT_FALSE(watched.empty()) << man;
    for (const auto& [black, kept] : watched) {
      EXPECT_TRUE(IsBlack(b->m_ucSquares[black])) << man << " watches " << int(black);
      EXPECT_FALSE(kept.empty()) << man << " watches " << int(black);
    }
  }
  // The facts of the detection the king's walk reads go with the squares.
  sea_snake::TSeaSnakeAnalysis analysis;
  const sea_snake::TTrackedPiece record = sea_snake::DetectSeaSnake(b.get(), &analysis);
  EXPECT_EQ(line.m_SeaSnakeLine->m_SeaSnake.m_bParityFromSquare, record.m_bWideBishopRegion);
  ASSERT_EQ(line.m_SeaSnakeLine->m_SeaSnake.m_DetectionSquares.m_ucCount, analysis.m_ParalysedPieces.m_ucCount);
  EXPECT_GT(analysis.m_ParalysedPieces.m_ucCount, 0);
  EXPECT_TRUE(std::equal(analysis.m_ParalysedPieces.begin(), analysis.m_ParalysedPieces.end(),
                         line.m_SeaSnakeLine->m_SeaSnake.m_DetectionSquares.begin()));
  b->m_pProblem = nullptr;
  // Without the pattern nothing is kept.
  TRootBoard none("3r4/2P1P3/3r4/1K6/2Q1P3/8/Q5P1/1r1kbB2 w", 21);
  EXPECT_FALSE(sea_snake::DetectAndRecordSeaSnake(none.get()));
  EXPECT_EQ(StateOf(none.get()).m_HeuristicLine.m_Tracking.m_ucTrackedPiece[0], NO_SQUARE);
}

TEST(FindWhiteKingRetreatSquare, FarSafeSquareBesideTwoTouchingNeighbours) {
  TRootBoard close("7k/8/5K2/8/8/8/8/8 w", 21);
  ASSERT_TRUE(close.IsSetUp());
  EXPECT_EQ(sea_snake::FindWhiteKingRetreatSquare(close.get()), Sq("a1"));
  // The rook covers the a-file and the second rank: b1 has no two touching
  // safe neighbours, b2 is covered, b3 is the first.
  TRootBoard covered("7k/8/5K2/8/8/8/r7/8 w", 21);
  ASSERT_TRUE(covered.IsSetUp());
  EXPECT_EQ(sea_snake::FindWhiteKingRetreatSquare(covered.get()), Sq("b3"));
  TRootBoard far("7k/8/8/8/8/8/8/K7 w", 21);
  ASSERT_TRUE(far.IsSetUp());
  EXPECT_EQ(sea_snake::FindWhiteKingRetreatSquare(far.get()), NO_SQUARE);
}

TEST(IsMateWithoutMan, MatesAndOpenedLines) {
  struct TRow {
    const char* fen;
    int plies;
    const char* square;
    std::uint8_t expected;
  } rows[] = {
      {"4r2k/6pp/8/8/8/8/8/R5K1 w", 3, "e8", 1},        // without the rook Ra8 mates
      {"4r2k/6pp/8/8/8/8/8/R5K1 w", 3, "g7", 0},        // the rook still guards the eighth rank
      {"k7/1p6/8/8/8/8/6Q1/K7 w", 3, "b7", NO_SQUARE},  // it would open the queen's diagonal
      {"k7/8/8/8/8/8/1p6/K7 w", 3, "b2", NO_SQUARE},    // White in check
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen, row.plies);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    EXPECT_EQ(sea_snake::IsMateWithoutMan(b.get(), Sq(row.square)), row.expected) << row.fen << " " << row.square;
    EXPECT_TRUE(SameBoard(before, *b.get())) << row.fen;
  }
}

TEST(SeaSnakeAnalyses, MobileFiguresFreeStepsAndActivePawns) {
  TRootBoard two("4n1rk/6p1/1P4Pp/4P2P/8/3p4/8/3K4 w", 21);
  ASSERT_TRUE(two.IsSetUp());
  EXPECT_EQ(sea_snake::CountMobileBlackFigures(two.get()), 2);
  TRootBoard none("7k/7p/8/8/8/8/8/K6R w", 21);
  ASSERT_TRUE(none.IsSetUp());
  EXPECT_EQ(sea_snake::CountMobileBlackFigures(none.get()), 0);
  // White in check passes: the checking knight counts without a test, the
  // rook pinned on the long diagonal has no legal move and does not.
  TRootBoard checked("7k/6r1/8/8/8/3n4/8/B3K3 w", 21);
  ASSERT_TRUE(checked.IsSetUp());
  std::uint8_t last = NO_SQUARE;
  EXPECT_EQ(sea_snake::CountMobileBlackFigures(checked.get(), &last), 1);
  EXPECT_EQ(last, Sq("d3"));

  struct TStep {
    const char* fen;
    const char* square;
    bool free;
  } steps[] = {
      {"n6k/2p5/1p6/8/8/8/8/K7 w", "a8", false},  // both jumps onto Black men
      {"n6k/2P5/1p6/8/8/8/8/K7 w", "a8", true},   // a White man to take
      {"b6k/1p6/8/8/8/8/8/K7 w", "a8", false},    // a bishop walled in by its pawn
      {"r6k/p7/8/8/8/8/8/K7 w", "a8", true},      // a rook with b8 free
  };
  for (const TStep& row : steps) {
    TRootBoard b(row.fen, 21);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(sea_snake::HasBlackFigureFreeStep(b.get(), Sq(row.square)), row.free) << row.fen;
  }

  struct TPawn {
    const char* fen;
    bool active;
    std::uint8_t nearKing;
  } pawns[] = {
      {"7k/8/8/3p4/8/8/3P4/K7 w", false, 0},  // a Black pawn ahead, nothing to take
      {"7k/8/8/8/8/4n3/3P4/K7 w", true, 0},   // a Black man to take
      {"7k/8/8/8/8/8/3P4/K7 w", true, 0},     // a free file
  };
  for (const TPawn& row : pawns) {
    TRootBoard b(row.fen, 21);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    std::uint8_t nearKing = 7;
    EXPECT_EQ(sea_snake::IsWhitePawnActive(b.get(), Sq("d2"), &nearKing), row.active) << row.fen;
    EXPECT_EQ(nearKing, row.nearKing) << row.fen;
  }
}

// The detection and the steps the safe-mode decision runs on their own
// leave every board as they found it, with either side to move, the kings
// close or far, and the pattern found or not.
TEST(DetectSeaSnake, LeavesRandomBoardsAsTheyWere) {
  TRandomPositions positions(20261229);
  TRandomPositionOptions options;
  options.minMen = 3;
  options.maxMen = 12;
  for (int i = 0; i < 60; ++i) {
    const bool white = i % 3 != 0;
    TRootBoard root;
    const std::string fen = positions.Next(*root.get(), white, options);
    root->m_usPliesLeft = root->m_usRootPlies = static_cast<std::uint16_t>(white ? 21 : 20);
    const TChessboard before = *root.get();
    sea_snake::TSeaSnakeAnalysis analysis;
    sea_snake::DetectSeaSnake(root.get(), &analysis);
    EXPECT_TRUE(SameBoard(before, *root.get())) << fen;
    sea_snake::IsSeaSnakeEscortFound(root.get());
    EXPECT_TRUE(SameBoard(before, *root.get())) << fen;
  }
}

// The root's probe map of a recorded pattern: made when the cache lacks
// it, the same map the detection made, the recorded squares left as they
// were; nothing without both squares, nothing new over a cached map.
TEST(BuildSeaSnakeSquareMap, MakesTheMissingMapOfTheTrackedPiece) {
  TRootBoard b((std::string(kShuttlingRook) + " w").c_str(), 21);
  ASSERT_TRUE(b.IsSetUp());
  TChessProblem problem;
  b->m_pProblem = &problem;
  ASSERT_TRUE(sea_snake::DetectAndRecordSeaSnake(b.get()));
  TSquareProbeCache& cache = *problem.m_mapSquareProbes;
  THeuristicLineState& line = StateOf(b.get()).m_HeuristicLine;
  const std::uint8_t a = line.m_Tracking.m_ucTrackedPiece[0];
  const std::uint8_t s = line.m_Tracking.m_ucTrackedPiece[1];
  const std::shared_ptr<TSquareProbeMap> detected = FindSquareProbeMapInCache(cache, b.get(), a, s);
  ASSERT_NE(detected, nullptr);
  // A cached map stays the one entry.
  sea_snake::BuildSeaSnakeSquareMap(b.get());
  EXPECT_EQ(FindSquareProbeMapInCache(cache, b.get(), a, s), detected);
  cache.clear();
  std::uint8_t recorded[sizeof line.m_Tracking.m_ucTrackedPiece];
  std::memcpy(recorded, line.m_Tracking.m_ucTrackedPiece, sizeof recorded);
  line.m_Tracking.m_ucTrackedPiece[1] = NO_SQUARE;
  sea_snake::BuildSeaSnakeSquareMap(b.get());
  EXPECT_TRUE(cache.empty());
  line.m_Tracking.m_ucTrackedPiece[1] = s;
  sea_snake::BuildSeaSnakeSquareMap(b.get());
  const std::shared_ptr<TSquareProbeMap> built = FindSquareProbeMapInCache(cache, b.get(), a, s);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(std::memcmp(built->m_cMap, detected->m_cMap, sizeof built->m_cMap), 0);
  EXPECT_EQ(std::memcmp(recorded, line.m_Tracking.m_ucTrackedPiece, sizeof recorded), 0);
  b->m_pProblem = nullptr;
}

// The escort's way to the queen shuttling between a8 and b8: a7, b7 and c8
// are held by the queen from both squares, so the king may not count on
// them. With c7 blocked by a White pawn no other way is left; with c7 free
// the king goes round by c7 and b8.
TEST(FindBishopEscortRoute, SkipsSquaresTheShuttleHoldsFromBothItsSquares) {
  sea_snake::TTrackedPiece record;
  record.m_ucSquareA = Sq("a8");
  record.m_ucSquareB = Sq("b8");
  record.m_ucCode = BLACK_QUEEN;
  TRootBoard blocked("q5nk/2P3rp/8/1K6/8/2B5/8/8 w", 21);
  ASSERT_TRUE(blocked.IsSetUp());
  const TChessboard before = *blocked.get();
  std::vector<sea_snake::TRouteEntry> route;
  EXPECT_FALSE(sea_snake::FindBishopEscortRoute(blocked.get(), Sq("c3"), Sq("g7"), record, &route));
  EXPECT_TRUE(SameBoard(before, *blocked.get()));
  TRootBoard open("q5nk/5prp/8/1K6/8/2B5/8/8 w", 21);
  ASSERT_TRUE(open.IsSetUp());
  ASSERT_TRUE(sea_snake::FindBishopEscortRoute(open.get(), Sq("c3"), Sq("g7"), record, &route));
  for (const sea_snake::TRouteEntry& entry : route)
    for (const char* held : {"a7", "b7", "c8"}) EXPECT_NE(entry.m_ucSquare, Sq(held)) << held;
  EXPECT_EQ(route.back().m_ucSquare, Sq("a8"));
}

}  // namespace
