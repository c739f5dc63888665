// The small tests every search node shares around the register: checking
// cycles, whether a position may be looked up or stored (castling and en
// passant), and the other promotion kinds.

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <utility>

#include "board/register_comparability.h"
#include "board/search_context.h"
#include "register_test_support.h"
#include "search/position_repetition.h"
#include "search/promotion_kinds.h"

namespace {

using namespace register_test;

// A line of boards from a root with its own search context. Each ply copies
// the last board, moves a man and sets the checker of the Black king.
class TLine {
 public:
  TLine(std::initializer_list<std::pair<int, TFigureCode>> men, std::uint16_t rootPlies) : m_Root(true) {
    for (const auto& [square, code] : men) m_Root.m_ucSquares[square] = code;
    m_Root.m_usRootPlies = m_Root.m_usPliesLeft = rootPlies;
    m_Root.m_cWhiteKingChecker = m_Root.m_cBlackKingChecker = CHECKER_NONE;
    Count(m_Root);
  }
  ~TLine() { FreeSearchContext(&m_Root); }
  TLine(const TLine&) = delete;
  TLine& operator=(const TLine&) = delete;

  // Plays from-to; checkSquare is the man now checking the Black king (or
  // none) and the White king's checker is none.
  TChessboard& Play(int from, int to, std::int8_t blackChecker = CHECKER_NONE,
                    std::int8_t whiteChecker = CHECKER_NONE) {
    const TChessboard& last = Last();
    m_Boards.push_back(last);
    TChessboard& board = m_Boards.back();
    board.m_pParent = const_cast<TChessboard*>(&last);
    board.m_ucSquares[to] = board.m_ucSquares[from];
    if (from != to) board.m_ucSquares[from] = EMPTY;
    board.m_LastMove = MakeMove(from, to);
    board.m_usPliesLeft = static_cast<std::uint16_t>(last.m_usPliesLeft - 1);
    board.m_cBlackKingChecker = blackChecker;
    board.m_cWhiteKingChecker = whiteChecker;
    Count(board);
    return board;
  }
  TChessboard& Last() { return m_Boards.empty() ? m_Root : m_Boards.back(); }
  TChessboard& Root() { return m_Root; }

 private:
  static void Count(TChessboard& board) {
    int knights = 0;
    for (const TFigureCode code : board.m_ucSquares) knights += code == WHITE_KNIGHT;
    board.m_ucFigureCounts[FC_WHITE_KNIGHTS] = static_cast<std::uint8_t>(knights);
  }
  TChessboard m_Root;
  std::deque<TChessboard> m_Boards;  // stable addresses for the parent links
};

// Squares of the cycle: the White knight shuttles d4-f5 and back, each move
// a check; the Black king shuttles h8-g8; one knight move takes a Black pawn
// on f5 (its first arrival).

struct TCycleCase {
  const char* m_pName;
  int m_iPairs;               // move pairs played
  bool m_bPawnOnF5;           // the knight's first arrival captures
  bool m_bOneQuietWhiteMove;  // one White move gives no check
  bool m_bBlackCaptures;      // the Black king takes a White pawn on g8 once
  bool m_bKnightIsRook;       // the shuttling man is a rook (a knight stands idle)
  bool m_bRepeated;
};

void PlayCycle(TLine& line, const TCycleCase& row) {
  for (int pair = 0; pair < row.m_iPairs; ++pair) {
    const bool out = pair % 2 == 0;
    const bool quiet = row.m_bOneQuietWhiteMove && pair == 3;
    line.Play(out ? D4 : F5, out ? F5 : D4, quiet ? CHECKER_NONE : static_cast<std::int8_t>(out ? F5 : D4));
    line.Play(out ? H8 : G8, out ? G8 : H8);
  }
}

TEST(PositionRepetition, CheckingCyclesWithACaptureAndAKnightMove) {
  const TCycleCase cases[] = {
      {"eight pairs back to the start minus the pawn", 8, true, false, false, false, true},
      {"nothing captured", 8, false, false, false, false, false},
      {"one White move without check", 8, true, true, false, false, false},
      {"Black captured on the way", 8, true, false, true, false, false},
      {"no knight moved", 8, true, false, false, true, false},
      {"seven pairs are too few", 7, true, false, false, false, false},
  };
  for (const TCycleCase& row : cases) {
    SCOPED_TRACE(row.m_pName);
    const TFigureCode shuttle = row.m_bKnightIsRook ? WHITE_ROOK : WHITE_KNIGHT;
    std::initializer_list<std::pair<int, TFigureCode>> men = {
        {E1, WHITE_KING}, {H8, BLACK_KING}, {D4, shuttle}, {B1, WHITE_KNIGHT}, {F7, BLACK_PAWN}};
    TLine line(men, 41);
    if (row.m_bPawnOnF5) line.Root().m_ucSquares[F5] = BLACK_PAWN;
    if (row.m_bBlackCaptures) line.Root().m_ucSquares[G8] = WHITE_PAWN;
    PlayCycle(line, row);
    EXPECT_EQ(IsPositionRepeated(&line.Last(), REPETITION_PAIRS), row.m_bRepeated);
  }
}

TEST(PositionRepetition, ComparesSquareBySquareUpToCapturedBlackMen) {
  const TCycleCase cycle = {"", 8, true, false, false, false, true};
  TLine line({{E1, WHITE_KING}, {H8, BLACK_KING}, {D4, WHITE_KNIGHT}, {F7, BLACK_PAWN}, {20, WHITE_PAWN}}, 41);
  line.Root().m_ucSquares[F5] = BLACK_PAWN;
  PlayCycle(line, cycle);
  TChessboard& last = line.Last();
  ASSERT_TRUE(IsPositionRepeated(&last, REPETITION_PAIRS));
  last.m_ucSquares[F7] = EMPTY;  // held a Black pawn then: still the same
  EXPECT_TRUE(IsPositionRepeated(&last, REPETITION_PAIRS));
  last.m_ucSquares[20] = EMPTY;  // held a White pawn then: not the same
  EXPECT_FALSE(IsPositionRepeated(&last, REPETITION_PAIRS));
}

TEST(PositionRepetition, FalseAtOnceWithoutEnoughLineOrKnight) {
  TLine line({{E1, WHITE_KING}, {H8, BLACK_KING}}, 41);
  EXPECT_FALSE(IsPositionRepeated(&line.Root(), REPETITION_PAIRS)) << "no parent";
  TLine shortLine({{E1, WHITE_KING}, {H8, BLACK_KING}, {D4, WHITE_KNIGHT}}, 15);
  shortLine.Play(D4, F5, F5);
  shortLine.Play(H8, G8);
  EXPECT_FALSE(IsPositionRepeated(&shortLine.Last(), REPETITION_PAIRS)) << "fewer plies played than asked";
  TLine noKnight({{E1, WHITE_KING}, {H8, BLACK_KING}, {D4, WHITE_ROOK}}, 41);
  for (int pair = 0; pair < 8; ++pair) {
    noKnight.Play(pair % 2 == 0 ? D4 : F5, pair % 2 == 0 ? F5 : D4, pair % 2 == 0 ? F5 : D4);
    noKnight.Play(pair % 2 == 0 ? H8 : G8, pair % 2 == 0 ? G8 : H8);
  }
  EXPECT_FALSE(IsPositionRepeated(&noKnight.Last(), REPETITION_PAIRS)) << "White has no knight";
}

// Castling rights as the squares show them against those the line has.
struct TCastlingCase {
  const char* m_pName;
  std::initializer_list<std::pair<int, int>> m_Moves;  // played from the root, each one ply
  bool m_bComparable;
};

TEST(RegisterComparability, CastlingRightsMustBeWhatTheSquaresShow) {
  const TCastlingCase cases[] = {
      {"nothing moved", {}, true},
      {"White king away and back", {{E1, 12}, {E8, 52}, {12, E1}, {52, E8}}, false},
      {"White rook h1 away and back", {{H1, 15}, {E8, 52}, {15, H1}, {52, E8}}, false},
      {"Black rook a8 away and back", {{E1, 12}, {A8, 48}, {12, 11}, {48, A8}}, false},
      {"other men moved", {{E1, 12}, {E8, 52}, {12, 11}, {52, 51}}, true},
  };
  for (const TCastlingCase& row : cases) {
    SCOPED_TRACE(row.m_pName);
    TLine line({{E1, WHITE_KING}, {A1, WHITE_ROOK}, {H1, WHITE_ROOK}, {E8, BLACK_KING}, {A8, BLACK_ROOK}}, 9);
    for (const auto& [from, to] : row.m_Moves) line.Play(from, to);
    EXPECT_EQ(IsRegisterComparable(&line.Last()), row.m_bComparable);
  }
}

TEST(RegisterComparability, OneRookAtHomeAndNothingMoved) {
  TLine line({{E1, WHITE_KING}, {A1, WHITE_ROOK}, {E8, BLACK_KING}}, 9);
  EXPECT_TRUE(IsRegisterComparable(&line.Root()));
  line.Play(20, 28);
  EXPECT_TRUE(IsRegisterComparable(&line.Last()));
  // A rook that came to a1 from elsewhere during the line has no right.
  TLine arrived({{E1, WHITE_KING}, {8, WHITE_ROOK}, {E8, BLACK_KING}}, 9);
  arrived.Play(8, A1);
  EXPECT_FALSE(IsRegisterComparable(&arrived.Last()));
}

struct TEnPassantCase {
  const char* m_pName;
  std::initializer_list<std::pair<int, TFigureCode>> m_Men;
  int m_iFrom, m_iTo;
  std::int8_t m_cWhiteChecker, m_cBlackChecker;
  bool m_bComparable;
};

constexpr int F5S = 37, D4S = 27;

TEST(RegisterComparability, EnPassantCapturesArePositionsOfTheirOwn) {
  const TEnPassantCase cases[] = {
      {"Black double step beside a White pawn", {{D5, WHITE_PAWN}}, E7, E5, CHECKER_NONE, CHECKER_NONE, false},
      {"the pawn on the other side", {{F5S, WHITE_PAWN}}, E7, E5, CHECKER_NONE, CHECKER_NONE, false},
      {"no White pawn beside", {{20, WHITE_PAWN}}, E7, E5, CHECKER_NONE, CHECKER_NONE, true},
      {"single step", {{D5, WHITE_PAWN}}, 44, E5, CHECKER_NONE, CHECKER_NONE, true},
      {"the double step gives check", {{D5, WHITE_PAWN}}, E7, E5, E5, CHECKER_NONE, false},
      {"White in check from another man", {{D5, WHITE_PAWN}, {30, BLACK_BISHOP}}, E7, E5, 30, CHECKER_NONE, true},
      {"a-file pawn, neighbour on b5", {{B5, WHITE_PAWN}}, A7, A5, CHECKER_NONE, CHECKER_NONE, false},
      {"a-file pawn, nothing wraps to the h-file", {{31, WHITE_PAWN}}, A7, A5, CHECKER_NONE, CHECKER_NONE, true},
  };
  for (const TEnPassantCase& row : cases) {
    SCOPED_TRACE(row.m_pName);
    TLine line({{6, WHITE_KING}, {62, BLACK_KING}, {row.m_iFrom, BLACK_PAWN}}, 10);
    for (const auto& [square, code] : row.m_Men) line.Root().m_ucSquares[square] = code;
    line.Play(row.m_iFrom, row.m_iTo, row.m_cBlackChecker, row.m_cWhiteChecker);
    EXPECT_EQ(IsRegisterComparable(&line.Last()), row.m_bComparable);
  }
}

TEST(RegisterComparability, WhiteDoubleStepBesideABlackPawn) {
  const TFigureCode capturers[] = {BLACK_PAWN, BLACK_CAPTURE_ONLY_PAWN};
  for (const TFigureCode capturer : capturers) {
    TLine line({{6, WHITE_KING}, {62, BLACK_KING}, {E2, WHITE_PAWN}, {D4S, capturer}}, 9);
    line.Play(E2, E4);
    EXPECT_FALSE(IsRegisterComparable(&line.Last()));
  }
  TLine checked({{6, WHITE_KING}, {51, BLACK_KING}, {E2, WHITE_PAWN}, {D4S, BLACK_PAWN}, {43, WHITE_BISHOP}}, 9);
  checked.Play(E2, E4, 43);
  EXPECT_TRUE(IsRegisterComparable(&checked.Last())) << "Black in check from another man";
  // The same squares without the double step behind them.
  TChessboard alone = MakeBoard({{6, WHITE_KING}, {62, BLACK_KING}, {E4, WHITE_PAWN}, {D4S, BLACK_PAWN}});
  alone.m_usPliesLeft = 8;
  alone.m_LastMove = MakeMove(E2, E4);
  EXPECT_TRUE(IsRegisterComparable(&alone)) << "no parent: no last move to judge";
}

TEST(PromotionKinds, TheOtherThreeInAscendingOrder) {
  struct TRow {
    std::uint8_t m_ucByte;
    std::vector<std::uint8_t> m_Others;
  };
  const TRow rows[] = {
      {KIND_BISHOP, {8, 12, 16}},
      {KIND_ROOK, {4, 12, 16}},
      {KIND_QUEEN, {4, 8, 16}},
      {KIND_KNIGHT, {4, 8, 12}},
      {0x20 | KIND_QUEEN, {4, 8, 16}},
      {0x80 | KIND_KNIGHT, {4, 8, 12}},
      {0, {}},
      {KIND_PAWN, {}},
      {KIND_KING, {}},
  };
  for (const TRow& row : rows) {
    TShortSquareList list;
    list.m_ucCount = 5;
    ListOtherPromotionTypes(row.m_ucByte, list);
    EXPECT_EQ(std::vector<std::uint8_t>(list.begin(), list.end()), row.m_Others) << int(row.m_ucByte);
  }
}

}  // namespace
