// The plain make-moves judge moves by chess alone: published perft counts
// through them, the special moves in detail, and the search's verdicts that
// they leave out.

#include <gtest/gtest.h>

#include <cstring>

#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/perft.h"
#include "board/plain_make_moves.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "move_test_helpers.h"

namespace {

using movetest::ParseMove;
using movetest::Sq;
using movetest::TRootBoard;

using movetest::ChildOf;

bool WhitePlain(TChessboard* board, TMove& move) { return MakeWhiteMovePlain(board, move); }
bool BlackPlain(TChessboard* board, TMove& move) { return MakeBlackMovePlain(board, move); }

// The move on the board's child slot through the plain make-move of the
// side to move; null when it is refused.
TChessboard* PlayPlain(TChessboard* board, const char* text) {
  return movetest::PlayWith(board, text, WhitePlain, BlackPlain);
}

TChessboard* PlayPlainLine(TChessboard* board, std::initializer_list<const char*> moves) {
  for (const char* text : moves) {
    board = PlayPlain(board, text);
    if (board == nullptr) return nullptr;
  }
  return board;
}

bool IsGenerated(TChessboard* board, const char* text) {
  const TMove wanted = ParseMove(text);
  TMove moves[64];
  const int n = board->IsWhiteToMove() ? GenerateWhiteFigureMoves(board, wanted.m_ucFrom, moves)
                                       : GenerateBlackFigureMoves(board, wanted.m_ucFrom, moves);
  for (int i = 0; i < n; ++i)
    if (MovesEqual(moves[i], wanted)) return true;
  return false;
}

std::uint64_t PlainPerft(TChessboard* board, int depth) {
  return movetest::PerftWith(board, depth, WhitePlain, BlackPlain);
}

struct TPerftCase {
  const char* name;
  const char* fen;
  int depth;
  std::uint64_t nodes;
};

TEST(PlainMakeMoves, AgreeWithPublishedPerftCounts) {
  const TPerftCase cases[] = {
      {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281},
      {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
      {"position 3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238},
      {"position 4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467},
      {"position 4 mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 3, 9467},
      {"position 5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
  };
  for (const TPerftCase& c : cases) {
    TPerftRoot root;
    ASSERT_EQ(root.SetUp(c.fen), "") << c.name;
    EXPECT_EQ(PlainPerft(root.Board(), c.depth), c.nodes) << c.name;
  }
}

TEST(PlainMakeMoves, EnPassantTakesThePawnBesideAndIsRefusedWhenItExposesTheKing) {
  // White king a5, pawn b5; Black answers c7-c5.
  TRootBoard free("4k3/2p5/8/KP6/8/8/8/8 b", 6);
  TChessboard* afterDoubleStep = PlayPlain(free.get(), "c7c5");
  ASSERT_NE(afterDoubleStep, nullptr);
  ASSERT_TRUE(IsGenerated(afterDoubleStep, "b5c6"));
  TChessboard* child = ChildOf(afterDoubleStep);
  TMove capture = ParseMove("b5c6");
  ASSERT_TRUE(MakeWhiteMovePlain(child, capture));
  EXPECT_EQ(capture.m_ucExtra, 1) << "the en-passant mark";
  EXPECT_EQ(child->m_ucSquares[Sq("c5")], EMPTY);
  EXPECT_EQ(child->m_ucSquares[Sq("c6")], WHITE_PAWN);
  EXPECT_EQ(child->m_ucFigureCounts[FC_BLACK_PAWNS], 0);
  EXPECT_NE(child->m_usNodeFlags & NF_BLACK_BARE_KING, 0) << "Black has the king alone";

  // A Black rook on h5: both pawns leave the fifth rank, the king stands in check.
  TRootBoard pinned("4k3/2p5/8/KP5r/8/8/8/8 b", 6);
  afterDoubleStep = PlayPlain(pinned.get(), "c7c5");
  ASSERT_NE(afterDoubleStep, nullptr);
  EXPECT_EQ(PlayPlain(afterDoubleStep, "b5c6"), nullptr);
  EXPECT_NE(PlayPlain(afterDoubleStep, "b5b6"), nullptr);
}

TEST(PlainMakeMoves, CastlingMovesTheRookAndNeedsAnUntouchedCornerInTheLine) {
  TRootBoard root("r3k2r/8/8/8/8/8/8/R3K2R w", 9);
  TChessboard* shortCastled = PlayPlain(root.get(), "e1g1");
  ASSERT_NE(shortCastled, nullptr);
  EXPECT_EQ(shortCastled->m_ucSquares[Sq("f1")], WHITE_ROOK);
  EXPECT_EQ(shortCastled->m_ucSquares[Sq("h1")], EMPTY);
  EXPECT_EQ(shortCastled->WhiteKingSquare(), Sq("g1"));
  EXPECT_TRUE(shortCastled->m_ucWhiteRooks[0] == Sq("f1") || shortCastled->m_ucWhiteRooks[1] == Sq("f1"));
  TChessboard* blackLong = PlayPlain(shortCastled, "e8c8");
  ASSERT_NE(blackLong, nullptr);
  EXPECT_EQ(blackLong->m_ucSquares[Sq("d8")], BLACK_ROOK);
  EXPECT_EQ(blackLong->m_ucSquares[Sq("a8")], EMPTY);

  // The rook went h1-h2-h1: it stands at home again but may not castle.
  TChessboard* back = PlayPlainLine(root.get(), {"h1h2", "a8b8", "h2h1", "b8a8"});
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(PlayPlain(back, "e1g1"), nullptr);
  EXPECT_NE(PlayPlain(back, "e1c1"), nullptr);
  // The same for Black on h8.
  TChessboard* blackBack = PlayPlainLine(root.get(), {"a1b1", "h8h7", "b1a1", "h7h8", "a1b1"});
  ASSERT_NE(blackBack, nullptr);
  EXPECT_EQ(PlayPlain(blackBack, "e8g8"), nullptr);
  EXPECT_NE(PlayPlain(blackBack, "e8c8"), nullptr);
}

TEST(PlainMakeMoves, PromotionsChangeTheCounts) {
  const struct {
    const char* fen;
    const char* move;
    TFigureCode code;
    int countIndex;
    int pawnIndex;
  } rows[] = {
      {"4k3/1P6/8/8/8/8/8/4K3 w", "b7b8q", WHITE_QUEEN, FC_WHITE_QUEENS, FC_WHITE_PAWNS},
      {"4k3/1P6/8/8/8/8/8/4K3 w", "b7b8n", WHITE_KNIGHT, FC_WHITE_KNIGHTS, FC_WHITE_PAWNS},
      {"r3k3/1P6/8/8/8/8/8/4K3 w", "b7a8r", WHITE_ROOK, FC_WHITE_ROOKS, FC_WHITE_PAWNS},
      {"4k3/8/8/8/8/8/6p1/K7 b", "g2g1b", BLACK_BISHOP, FC_BLACK_BISHOPS, FC_BLACK_PAWNS},
      {"4k3/8/8/8/8/8/6p1/K6R b", "g2h1q", BLACK_QUEEN, FC_BLACK_QUEENS, FC_BLACK_PAWNS},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    TChessboard* after = PlayPlain(root.get(), row.move);
    ASSERT_NE(after, nullptr) << row.move;
    const TMove m = ParseMove(row.move);
    EXPECT_EQ(after->m_ucSquares[m.m_ucTo], row.code) << row.move;
    EXPECT_EQ(after->m_ucSquares[m.m_ucFrom], EMPTY) << row.move;
    EXPECT_EQ(after->m_ucFigureCounts[row.countIndex], root->m_ucFigureCounts[row.countIndex] + 1) << row.move;
    EXPECT_EQ(after->m_ucFigureCounts[row.pawnIndex], 0) << row.move;
  }
  // Black's promotions in the line are counted.
  TRootBoard black("4k3/8/8/8/8/8/6p1/K7 b");
  TChessboard* after = PlayPlain(black.get(), "g2g1q");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->m_usStateFlags & SF_BLACK_PROMOTIONS, 1);
}

TEST(PlainMakeMoves, RefuseOnlyWhatChessRefuses) {
  const struct {
    const char* fen;
    const char* move;
    bool legal;
  } rows[] = {
      {"4k3/8/8/8/8/8/4r3/4K3 w", "e1d1", true},     // out of check
      {"4k3/8/8/8/8/8/4r3/4K3 w", "e1e2", true},     // takes the checker
      {"4k3/8/8/8/8/8/3r4/4K3 w", "e1e2", false},    // into check
      {"4k3/4r3/8/8/8/8/4B3/4K3 w", "e2d3", false},  // pinned bishop
      {"4k3/4r3/8/8/8/8/4R3/4K3 w", "e2e5", true},   // moves along the pin
      {"4k3/8/8/8/8/8/4r3/R3K3 w", "a1a2", false},   // ignores the check
      {"4K3/8/8/8/8/8/4R3/4k3 b", "e1d1", true},    {"4K3/8/8/8/8/8/3R4/4k3 b", "e1e2", false},
      {"4K3/4R3/8/8/8/8/4b3/4k3 b", "e2d3", false},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    EXPECT_EQ(PlayPlain(root.get(), row.move) != nullptr, row.legal) << row.fen << " " << row.move;
  }
}

// Where the search refuses a move or calls the line doubtful by its
// material rules, the plain make-moves play the move.
TEST(PlainMakeMoves, MakeWhatTheSearchRefusesOrDoubts) {
  // The bishop takes the last Black man: a bare king against one bishop.
  TRootBoard bishop("4k3/8/8/8/8/8/1n6/K1B5 w", 7);
  TChessboard* child = ChildOf(bishop.get());
  TMove take = ParseMove("c1b2");
  EXPECT_EQ(MakeWhiteMove(child, take), MAKE_MOVE_REFUSED);
  TChessboard* plain = PlayPlain(bishop.get(), "c1b2");
  ASSERT_NE(plain, nullptr);
  EXPECT_NE(plain->m_usNodeFlags & NF_BLACK_BARE_KING, 0);

  // The queen takes White's last man: White cannot mate any more.
  TRootBoard queen("4k3/8/8/8/8/1q6/8/KR6 b", 8);
  child = ChildOf(queen.get());
  TMove queenTakes = ParseMove("b3b1");
  EXPECT_EQ(MakeBlackMove(child, queenTakes, false), MAKE_MOVE_DOUBTFUL);
  EXPECT_NE(PlayPlain(queen.get(), "b3b1"), nullptr);

  // The legality flag of the search's Black make-move is ignored: an
  // illegal king step stays refused.
  TRootBoard kings("4k3/8/8/8/8/8/8/3RK3 b", 8);
  child = ChildOf(kings.get());
  TMove step = ParseMove("e8d8");
  EXPECT_FALSE(MakeBlackMovePlain(child, step, true));
}

TEST(PlainMakeMoves, ABlackPassChangesOnlyPliesLastMoveAndChecker) {
  TRootBoard root("4k3/8/8/8/8/8/8/R3K3 b", 8);
  TChessboard* child = ChildOf(root.get());
  child->m_cWhiteKingChecker = 12;
  TMove pass = MakeMove(Sq("e8"), Sq("e8"));
  ASSERT_TRUE(MakeBlackMovePlain(child, pass));
  EXPECT_EQ(child->m_usPliesLeft, root->m_usPliesLeft - 1);
  EXPECT_EQ(child->m_cWhiteKingChecker, CHECKER_NONE);
  EXPECT_TRUE(MovesEqual(child->m_LastMove, pass));
  EXPECT_EQ(std::memcmp(child->m_ucSquares, root->m_ucSquares, sizeof child->m_ucSquares), 0);
  EXPECT_EQ(std::memcmp(child->m_ucFigureCounts, root->m_ucFigureCounts, sizeof child->m_ucFigureCounts), 0);
  EXPECT_EQ(child->m_cBlackKingChecker, root->m_cBlackKingChecker);
}

TEST(PlainMakeMoves, KeepTheHeuristicBookkeeping) {
  // A blocked Black pawn (0xA2) may capture but not advance.
  TRootBoard blocked("4k3/8/8/8/8/2x5/1P6/4K3 b", 8);
  EXPECT_EQ(PlayPlain(blocked.get(), "c3c2"), nullptr);
  EXPECT_NE(PlayPlain(blocked.get(), "c3b2"), nullptr);

  // Under SH_USEBLOCKBLACKPAWNSLEVEL every Black pawn move is refused at
  // exactly the blocked depth.
  TRootBoard level("4k3/6p1/8/8/8/8/8/4K3 b", 8);
  level->m_uiSpecialHeuristics = SH_USEBLOCKBLACKPAWNSLEVEL;
  level->m_pSearchContext->m_State->m_HeuristicLine.m_QueenLine.m_shBlockBlackPawnsPly = 8;
  EXPECT_EQ(PlayPlain(level.get(), "g7g6"), nullptr);
  EXPECT_NE(PlayPlain(level.get(), "e8d8"), nullptr);
  level->m_pSearchContext->m_State->m_HeuristicLine.m_QueenLine.m_shBlockBlackPawnsPly = 6;
  EXPECT_NE(PlayPlain(level.get(), "g7g6"), nullptr);

  // A kept-blocked man carries its slot along.
  TRootBoard kept("4k3/8/3n4/8/8/8/8/4K3 b", 8);
  kept->m_uiSpecialHeuristics = SH_DONTLETFIGUREUNBLOCK;
  kept->m_ucKeptBlockedSquares[0] = static_cast<std::uint8_t>(Sq("d6"));
  TChessboard* after = PlayPlain(kept.get(), "d6f5");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->m_ucKeptBlockedSquares[0], Sq("f5"));
}

}  // namespace
