// The rights a FEN states reach the kernel as the line above the start
// board: castling, en passant, the boards of that line and their survival
// when the start board is rebuilt for another thread count.

#include "problem/start_history.h"

#include <gtest/gtest.h>

#include <string>

#include "board/fen_placement.h"
#include "board/line_rights.h"
#include "board/move_generators.h"
#include "board/perft.h"
#include "board/search_context.h"
#include "problem/chess_problem.h"
#include "problem/position_legality.h"
#include "problem/problem_services.h"
#include "problem/shown_board_moves.h"

namespace {

// A FEN set up as the solve sets it up: the squares on a root board with its
// own search context, then the moves the FEN says were just played.
class TFenStart {
 public:
  explicit TFenStart(const std::string& fen, TFenSide side = TFenSide::White) {
    // Any position will do: the FEN's squares replace it.
    EXPECT_EQ(m_Root.SetUp(side == TFenSide::White ? "4k3/8/8/8/8/8/8/4K3 w" : "4k3/8/8/8/8/8/8/4K3 b"), "");
    m_Rights = ReadPositionFen(m_Root.Board(), fen, side);
    InstallStartHistory(m_Root.Board(), m_Rights, m_Root.Board()->m_usRootPlies, m_History);
  }
  TChessboard* Board() { return m_Root.Board(); }
  const TStartHistory& History() const { return m_History; }

 private:
  TStartHistory m_History;  // the root board points into it
  TPerftRoot m_Root;
  TFenRights m_Rights;
};

std::string CastlingField(std::uint8_t rights) {
  std::string field;
  for (const auto& [right, letter] : {std::pair{CASTLE_WHITE_SHORT, 'K'}, std::pair{CASTLE_WHITE_LONG, 'Q'},
                                      std::pair{CASTLE_BLACK_SHORT, 'k'}, std::pair{CASTLE_BLACK_LONG, 'q'}})
    if (rights & right) field += letter;
  return field.empty() ? "-" : field;
}

bool Generates(const TChessboard* board, int from, int to) {
  TMove moves[MAX_MOVES];
  const bool white = board->IsWhiteToMove();
  const int n = white ? GenerateWhiteFigureMoves(board, from, moves) : GenerateBlackFigureMoves(board, from, moves);
  for (int i = 0; i < n; ++i)
    if (moves[i].m_ucTo == to) return true;
  return false;
}

// Plays the move when make-move takes it; the child, or null.
TChessboard* Play(TChessboard* board, int from, int to) {
  return TryMakeMoveOnBoard(board, MakeMove(from, to)) ? ChildSlotOf(board) : nullptr;
}

TEST(StartHistory, EveryCastlingIsOpenExactlyWhenTheFieldGrantsIt) {
  for (std::uint8_t granted = 0; granted < 16; ++granted) {
    const std::string field = CastlingField(granted);
    const std::string fen = "r3k2r/p7/8/8/8/8/P7/R3K2R w " + field + " -";
    TFenStart start(fen);
    TChessboard* board = start.Board();
    EXPECT_EQ(CastlingRightsFromHistory(board), granted) << fen;
    EXPECT_EQ(GetFenString(board, false).rfind(fen + " ", 0), 0u) << GetFenString(board, false);
    // White's castlings are generated and made only where granted.
    EXPECT_EQ(Generates(board, E1, G1), (granted & CASTLE_WHITE_SHORT) != 0) << fen;
    EXPECT_EQ(Generates(board, E1, C1), (granted & CASTLE_WHITE_LONG) != 0) << fen;
    EXPECT_EQ(Play(board, E1, G1) != nullptr, (granted & CASTLE_WHITE_SHORT) != 0) << fen;
    EXPECT_EQ(Play(board, E1, C1) != nullptr, (granted & CASTLE_WHITE_LONG) != 0) << fen;
    // Down the line the rights stay as the field gave them.
    TChessboard* child = Play(board, A2, A3);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(CastlingRightsFromHistory(child), granted) << fen;
    EXPECT_EQ(Generates(child, E8, G8), (granted & CASTLE_BLACK_SHORT) != 0) << fen;
    EXPECT_EQ(Generates(child, E8, C8), (granted & CASTLE_BLACK_LONG) != 0) << fen;
    EXPECT_EQ(Play(child, E8, G8) != nullptr, (granted & CASTLE_BLACK_SHORT) != 0) << fen;
    EXPECT_EQ(Play(child, E8, C8) != nullptr, (granted & CASTLE_BLACK_LONG) != 0) << fen;
    TChessboard* grandchild = Play(child, A7, A6);
    ASSERT_NE(grandchild, nullptr);
    EXPECT_EQ(CastlingRightsFromHistory(grandchild), granted) << fen;
  }
}

// Counts every legal move: 24 without castling, one more for each White
// castling granted; with every right the published counts.
TEST(StartHistory, PerftCountsFollowTheCastlingField) {
  for (std::uint8_t granted = 0; granted < 16; ++granted) {
    TFenStart start("r3k2r/8/8/8/8/8/8/R3K2R w " + CastlingField(granted) + " -");
    const int whiteCastlings = ((granted & CASTLE_WHITE_SHORT) != 0) + ((granted & CASTLE_WHITE_LONG) != 0);
    EXPECT_EQ(PerftThroughMakeMove(start.Board(), 1), 24u + whiteCastlings) << CastlingField(granted);
  }
  TFenStart all("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  EXPECT_EQ(PerftThroughMakeMove(all.Board(), 2), 568u);
  EXPECT_EQ(PerftThroughMakeMove(all.Board(), 3), 13744u);
}

TEST(StartHistory, EnPassantIsOpenOnTheFirstMoveOnlyWhenTheFieldNamesIt) {
  TFenStart named("8/4N3/6Pp/R2pP2k/8/6PP/8/4K3 w - d6 0 1");
  TChessboard* board = named.Board();
  EXPECT_TRUE(CanTakeEnPassantNow(board));
  EXPECT_NE(GetFenString(board, false).find(" w - d6 "), std::string::npos) << GetFenString(board, false);
  EXPECT_TRUE(Generates(board, E5, D6));
  TChessboard* taken = Play(board, E5, D6);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->m_ucSquares[D5], EMPTY);
  EXPECT_EQ(taken->m_ucSquares[D6], WHITE_PAWN);

  TFenStart unnamed("8/4N3/6Pp/R2pP2k/8/6PP/8/4K3 w - - 0 1");
  EXPECT_FALSE(CanTakeEnPassantNow(unnamed.Board()));
  EXPECT_FALSE(Generates(unnamed.Board(), E5, D6));
  EXPECT_EQ(Play(unnamed.Board(), E5, D6), nullptr);
}

// "En passant capture checks opponent" (8/8/1k6/2b5/2pP4/8/5K2/8 b - d3,
// 1440467 at depth 6), with the colours and ranks swapped.
TEST(StartHistory, PublishedEnPassantPerft) {
  TFenStart start("8/5k2/8/2Pp4/2B5/1K6/8/8 w - d6 0 1");
  EXPECT_EQ(PerftThroughMakeMove(start.Board(), 6), 1440467u);
}

// The published position itself, Black to move after White's d2-d4: the
// capture c4xd3 is open on the first move only, and the counts are those of
// the colour-swapped position above, whose published count the kernel
// reproduces. (Past five plies they part: make-move cuts a line in which
// White has nothing left to mate with, and the colours are not alike there.)
TEST(StartHistory, PublishedEnPassantPositionWithBlackToMove) {
  TFenStart start("8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", TFenSide::Black);
  TFenStart swapped("8/5k2/8/2Pp4/2B5/1K6/8/8 w - d6 0 1");
  ASSERT_FALSE(start.Board()->IsWhiteToMove());
  EXPECT_TRUE(CanTakeEnPassantNow(start.Board()));
  EXPECT_TRUE(Generates(start.Board(), C4, D3));
  EXPECT_EQ(PerftThroughMakeMove(swapped.Board(), 6), 1440467u);
  for (int depth = 1; depth <= 5; ++depth)
    EXPECT_EQ(PerftThroughMakeMove(start.Board(), depth), PerftThroughMakeMove(swapped.Board(), depth)) << depth;
  TFenStart unnamed("8/8/1k6/2b5/2pP4/8/5K2/8 b - - 0 1", TFenSide::Black);
  EXPECT_FALSE(CanTakeEnPassantNow(unnamed.Board()));
  EXPECT_FALSE(Generates(unnamed.Board(), C4, D3));
}

// Past boards are positions before their moves: a man stands on the move's
// from-square and none on its to-square (no past move took anything), the
// rest is alike. Black's and White's moves take turns, latest first, as far
// as each side has any.
TEST(StartHistory, PastBoardsHoldThePositionBeforeEachMove) {
  const struct {
    const char* m_pFen;
    const char* m_pMovers;  // b or w for each move, latest first
  } cases[] = {
      {"r3k2r/8/8/3pP3/8/8/8/R3K2R w - d6", "bwbwb"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Kk -", "bw"},
      // Both rooks' neighbours are taken: they come back along their files.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Qkq -", "w"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", ""},
      // With Black to move White moved last.
      {"r3k2r/8/8/8/3pP3/8/8/R3K2R b - e3", "wbwbw"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b Kk -", "wb"},
  };
  for (const auto& c : cases) {
    const bool black = std::string(c.m_pFen).find(" b ") != std::string::npos;
    TFenStart start(c.m_pFen, black ? TFenSide::Black : TFenSide::White);
    std::string movers;
    for (const TChessboard* b = start.Board(); b->m_pParent != nullptr; b = b->m_pParent) {
      const TChessboard* before = b->m_pParent;
      const TMove move = b->m_LastMove;
      ASSERT_NE(move.m_ucFrom, move.m_ucTo) << c.m_pFen;
      EXPECT_EQ(before->m_ucSquares[move.m_ucTo], EMPTY) << c.m_pFen;
      EXPECT_EQ(before->m_ucSquares[move.m_ucFrom], b->m_ucSquares[move.m_ucTo]) << c.m_pFen;
      for (int square = 0; square < 64; ++square) {
        if (square == move.m_ucFrom || square == move.m_ucTo) continue;
        EXPECT_EQ(before->m_ucSquares[square], b->m_ucSquares[square]) << c.m_pFen << " square " << square;
      }
      EXPECT_EQ(before->m_pSearchContext, nullptr);
      EXPECT_GT(before->m_usPliesLeft, b->m_usPliesLeft) << c.m_pFen;
      movers += IsBlack(b->m_ucSquares[move.m_ucTo]) ? 'b' : 'w';
    }
    EXPECT_EQ(movers, c.m_pMovers) << c.m_pFen;
    EXPECT_EQ(movers.size(), start.History().m_ucCount) << c.m_pFen;
  }
}

TEST(StartHistory, ANewStartBoardForAnotherThreadCountKeepsTheLine) {
  TStartHistory history;
  TChessProblem problem;
  SetDirectMateMoves(&problem, 1);
  const TFenRights rights = ReadStartPositionFen(problem.m_pStartBoard, "r3k2r/8/8/3pP3/8/8/8/R3K2R w Kq d6");
  InstallStartHistory(problem.m_pStartBoard, rights, problem.m_nPlies, history);
  for (const std::uint8_t threads : {2, 1}) {
    SetThreadCount(&problem, threads);
    TChessboard* start = problem.m_pStartBoard;
    ASSERT_EQ(problem.m_nThreads, threads);
    EXPECT_EQ(start->m_pParent, &history.m_Boards[0]);
    EnsureSearchContext(start);
    start->m_pSearchContext->m_State->m_Line.m_pRootNode = start;
    CheckPositionLegality(start, true);
    EXPECT_EQ(CastlingRightsFromHistory(start), CASTLE_WHITE_SHORT | CASTLE_BLACK_LONG);
    EXPECT_TRUE(CanTakeEnPassantNow(start));
  }
}

}  // namespace
