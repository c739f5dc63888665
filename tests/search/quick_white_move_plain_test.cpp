// The quick White make-move for reports and variant checks: chess legality
// by published perft counts, the one-colour rules it keeps, and the search
// rules it leaves out.

#include <gtest/gtest.h>

#include "board/move_generators.h"
#include "board/perft.h"
#include "board/plain_make_moves.h"
#include "board/search_context.h"
#include "move_test_helpers.h"
#include "search/quick_white_move.h"

namespace {

using movetest::ParseMove;
using movetest::Sq;
using movetest::TRootBoard;

using movetest::ChildOf;

bool WhiteQuick(TChessboard* board, TMove& move) { return MakeWhiteMoveQuickPlain(board, move); }
bool BlackPlain(TChessboard* board, TMove& move) { return MakeBlackMovePlain(board, move); }

TChessboard* Play(TChessboard* board, const char* text) {
  return movetest::PlayWith(board, text, WhiteQuick, BlackPlain);
}

std::uint64_t Perft(TChessboard* board, int depth) { return movetest::PerftWith(board, depth, WhiteQuick, BlackPlain); }

TEST(QuickWhiteMovePlain, AgreesWithPublishedPerftCounts) {
  const struct {
    const char* fen;
    int depth;
    std::uint64_t nodes;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238},
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467},
      {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
  };
  for (const auto& c : cases) {
    TPerftRoot root;
    ASSERT_EQ(root.SetUp(c.fen), "") << c.fen;
    EXPECT_EQ(Perft(root.Board(), c.depth), c.nodes) << c.fen;
  }
}

TEST(QuickWhiteMovePlain, MakesTheCaptureThatLeavesABareKingAgainstOneBishop) {
  TRootBoard root("4k3/8/8/8/8/8/1n6/K1B5 w", 7);
  TChessboard* child = ChildOf(root.get());
  TMove take = ParseMove("c1b2");
  EXPECT_FALSE(MakeWhiteMoveQuick(child, take));
  TChessboard* after = Play(root.get(), "c1b2");
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after->m_usNodeFlags & NF_BLACK_BARE_KING, 0);
  EXPECT_EQ(after->m_ucFigureCounts[FC_BLACK_KNIGHTS], 0);
}

TEST(QuickWhiteMovePlain, KeepsTheOneColourRules) {
  const struct {
    std::uint8_t mode;
    const char* move;
    bool made;
  } rows[] = {
      {1, "d1d3", true},   // d3 is light
      {1, "d1e1", false},  // e1 is dark
      {2, "d1e1", true},  {2, "d1d3", false},
      {1, "g2g4", false},  // no double step in one-colour play, not even to a light square
      {2, "h2h4", false}, {0, "g2g4", true},
  };
  for (const auto& row : rows) {
    TRootBoard root("4k3/8/8/8/8/8/6PP/K2R4 w", 7);
    root->m_ucPlayFlags = static_cast<std::uint8_t>((root->m_ucPlayFlags & ~PF_SPECIAL_RULES) | row.mode);
    EXPECT_EQ(Play(root.get(), row.move) != nullptr, row.made) << int{row.mode} << " " << row.move;
  }

  // Square lists: a rook may not cross a barred path square, a knight may jump it.
  TRootBoard root("4k3/8/8/8/8/8/8/K1NR1b2 w", 7);
  root->m_ucPlayFlags = static_cast<std::uint8_t>(root->m_ucPlayFlags | 3);
  TSearchStatePlain& st = root->m_pSearchContext->m_State.m_Plain;
  st.m_Root.m_ucForbiddenPathSquares[0] = static_cast<std::uint8_t>(Sq("d2"));
  st.m_Root.m_ucForbiddenPathCount = 1;
  EXPECT_EQ(Play(root.get(), "d1d4"), nullptr);
  EXPECT_EQ(Play(root.get(), "d1d2"), nullptr) << "nor may it stop there";
  EXPECT_NE(Play(root.get(), "d1e1"), nullptr);
  TChessboard* knight = Play(root.get(), "c1e2");
  ASSERT_NE(knight, nullptr);
  // The Black bishop of the area stays on the board, unlike in the mate tests.
  EXPECT_EQ(knight->m_ucSquares[Sq("f1")], BLACK_BISHOP);
}

TEST(QuickWhiteMovePlain, RefusesCastlingWithARookThatMovedInTheLine) {
  TRootBoard root("4k3/p7/8/8/8/8/8/4K2R w", 9);
  ASSERT_NE(Play(root.get(), "e1g1"), nullptr);
  TChessboard* b = root.get();
  for (const char* move : {"h1h2", "a7a6", "h2h1", "a6a5"}) {
    b = Play(b, move);
    ASSERT_NE(b, nullptr) << move;
  }
  EXPECT_EQ(Play(b, "e1g1"), nullptr);
  EXPECT_NE(Play(b, "e1f1"), nullptr);
}

}  // namespace
