// The verdicts the window lists for the moves of a position from the
// precalculated data: mates in one and stalemates as chess has them, the
// shortest mate of the position itself, and "no verdict" (never a mate or
// a draw) where the data are missing.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/global_register_registry.h"
#include "board/perft.h"
#include "gui/register_verdicts.h"
#include "kqk_distances.h"
#include "mate_reference.h"
#include "precalc/precalc_files.h"
#include "precalc/register_generation.h"
#include "search/search_layer_hooks.h"
#include "temp_folder.h"

namespace {

class RegisterVerdicts : public ::testing::Test {
 protected:
  void SetUp() override {
    const TGenerationResult queen = GenerateMaterialClass("Q", {});
    ASSERT_TRUE(queen.m_bSuccess) << queen.m_sError;
    std::string error;
    ASSERT_TRUE(WritePlainDataFile(*queen.m_pRegister, m_Data.File("Q.precalc"), error)) << error;
    InstallPrecalcLoader(m_Data.Path().string());
  }
  void TearDown() override {
    UnloadGlobalRegisters(false);
    InstallGlobalRegisterLoader(nullptr, "");
  }
  using TVerdicts = std::map<std::int16_t, std::vector<TGroupedMove>>;
  static std::vector<std::string> Moves(const TVerdicts& verdicts, std::int16_t key) {
    std::vector<std::string> moves;
    const auto it = verdicts.find(key);
    if (it != verdicts.end())
      for (const TGroupedMove& m : it->second) moves.push_back(PerftMoveText(m.m_Move));
    std::sort(moves.begin(), moves.end());
    return moves;
  }
  TTempFolder m_Data;
};

TEST_F(RegisterVerdicts, WhiteMovesOfKingAndQueen) {
  TPerftRoot root;
  ASSERT_EQ(root.SetUp("7k/8/5K2/6Q1/8/8/8/8 w - - 0 1"), "");
  TVerdicts verdicts;
  EXPECT_TRUE(EvaluateMovesWithGlobalRegister(root.Board(), nullptr, verdicts));
  EXPECT_EQ(Moves(verdicts, 1), std::vector<std::string>{"g5g7"});  // Qg7#
  // Qg6 stalemates; Qg8+ Kxg8 leaves the bare kings.
  EXPECT_EQ(Moves(verdicts, REGISTER_NO_WHITE_MATE), (std::vector<std::string>{"g5g6", "g5g8"}));
  EXPECT_EQ(verdicts.count(REGISTER_NO_VERDICT), 0u);
  // Every other move mates later; the position itself mates in one.
  EXPECT_EQ(ReadGlobalRegisterPlies(RegisterMateLookup(root.Board())).Moves(), verdicts.begin()->first);
  std::size_t listed = 0;
  for (const auto& [key, moves] : verdicts) listed += moves.size();
  EXPECT_EQ(listed, PerftDivide(root.Board(), 1).size());
}

TEST_F(RegisterVerdicts, BlackMovesAndMissingData) {
  {
    // Kh7 is Black's only move, and Qg7 mates.
    TPerftRoot root;
    ASSERT_EQ(root.SetUp("7k/8/5K2/6Q1/8/8/8/8 b - - 0 1"), "");
    TVerdicts verdicts;
    EXPECT_TRUE(EvaluateMovesWithGlobalRegister(root.Board(), nullptr, verdicts));
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(Moves(verdicts, 1), std::vector<std::string>{"h8h7"});
  }
  {
    // No data for king and rook: no move gets a mate or a draw from them.
    TPerftRoot root;
    ASSERT_EQ(root.SetUp("k7/8/2K5/8/8/8/8/7R w - - 0 1"), "");
    TVerdicts verdicts;
    EXPECT_FALSE(EvaluateMovesWithGlobalRegister(root.Board(), nullptr, verdicts));
    EXPECT_EQ(RegisterMateLookup(root.Board()), GLOBAL_REGISTER_NO_ENTRY);
    for (const auto& [key, moves] : verdicts) EXPECT_EQ(key, REGISTER_NO_VERDICT) << PerftMoveText(moves[0].m_Move);
  }
  // Castling still possible: the data (made without it) do not answer.
  TPerftRoot castling;
  ASSERT_EQ(castling.SetUp("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1"), "");
  EXPECT_FALSE(IsFreeOfCastlingAndEnPassant(castling.Board()));
}

// The square of the colour-swapped board: the same file, the rank turned.
int Mirrored(int square) { return (7 - square / 8) * 8 + square % 8; }

// The placement of the White king against the Black king and queen.
std::string KingAgainstQueen(int whiteKing, int blackQueen, int blackKing) {
  std::string fen = kqk::Placement({whiteKing, blackQueen, blackKing});
  for (char& c : fen) {
    if (c == 'Q') c = 'q';
  }
  return fen;
}

// King against king and queen: whatever White does, the data of king and
// queen against king, read with the colours swapped, tell in how many
// moves Black mates; the table of that ending is the truth.
TEST_F(RegisterVerdicts, BlackMatesAfterEveryWhiteMove) {
  const kqk::TTable& table = kqk::Table();
  int blackMates = 0;
  // White king, Black queen, Black king (a1 = 0).
  for (const kqk::TPosition p :
       {kqk::TPosition{7, 17, 35}, kqk::TPosition{0, 42, 27}, kqk::TPosition{28, 50, 63}, kqk::TPosition{4, 13, 30}}) {
    const std::string fen = KingAgainstQueen(p.whiteKing, p.whiteQueen, p.blackKing);
    TPerftRoot root;
    ASSERT_EQ(root.SetUp(fen + " w - - 0 1"), "") << fen;
    UseSearchLayerHooks(root.Board());
    TVerdicts verdicts;
    EXPECT_TRUE(EvaluateMovesWithGlobalRegister(root.Board(), nullptr, verdicts)) << fen;
    for (const auto& [key, moves] : verdicts)
      for (const TGroupedMove& m : moves) {
        // After the White king's move, Black to move: the swapped board
        // has White (Black's queen) to move.
        const int to = m.m_Move.m_ucTo;
        const kqk::TPosition after{Mirrored(p.blackKing), Mirrored(p.whiteQueen), Mirrored(to)};
        if (to == p.whiteQueen) {
          EXPECT_EQ(key, REGISTER_NO_WHITE_MATE) << fen << " " << PerftMoveText(m.m_Move);  // the queen taken
          continue;
        }
        const int mate = table.WhiteMatesIn(after);
        EXPECT_EQ(key, mate == kqk::kUnknown ? REGISTER_NO_WHITE_MATE : -mate) << fen << " " << PerftMoveText(m.m_Move);
        blackMates += key < 0 ? 1 : 0;
      }
  }
  EXPECT_GT(blackMates, 5);
  // No data for king and rook: nothing tells whether Black mates, so no
  // move gets Black's mate and the verdicts are incomplete.
  TPerftRoot rook;
  ASSERT_EQ(rook.SetUp("8/8/8/3k4/8/1r6/8/7K w - - 0 1"), "");
  UseSearchLayerHooks(rook.Board());
  TVerdicts verdicts;
  EXPECT_FALSE(EvaluateMovesWithGlobalRegister(rook.Board(), nullptr, verdicts));
  ASSERT_EQ(verdicts.size(), 1u);
  EXPECT_EQ(Moves(verdicts, REGISTER_NO_WHITE_MATE), (std::vector<std::string>{"h1g1", "h1g2", "h1h2"}));
}

// Black to move with king and queen: a Black move that mates gets -1, one
// after which Black mates in m more moves -(m + 1), by the same table.
TEST_F(RegisterVerdicts, BlackMovesThatMate) {
  const kqk::TTable& table = kqk::Table();
  // Ka1 against Kc2 and Qe4: Qa4 and Qa8 mate.
  TPerftRoot root;
  ASSERT_EQ(root.SetUp("8/8/8/8/4q3/8/2k5/K7 b - - 0 1"), "");
  UseSearchLayerHooks(root.Board());
  TVerdicts verdicts;
  EXPECT_TRUE(EvaluateMovesWithGlobalRegister(root.Board(), nullptr, verdicts));
  EXPECT_EQ(Moves(verdicts, -1), (std::vector<std::string>{"e4a4", "e4a8"}));
  for (const auto& [key, moves] : verdicts)
    for (const TGroupedMove& m : moves) {
      // The swapped board after the Black move: Black (the real White
      // king on a1) to move.
      const bool kingMoved = m.m_Move.m_ucFrom == 10;
      const int queen = kingMoved ? 28 : m.m_Move.m_ucTo;
      const int king = kingMoved ? m.m_Move.m_ucTo : 10;
      const int mated = table.BlackMatedIn({Mirrored(king), Mirrored(queen), Mirrored(0)});
      EXPECT_EQ(key, mated == kqk::kUnknown ? REGISTER_NO_WHITE_MATE : -(mated + 1)) << PerftMoveText(m.m_Move);
    }
}

TEST(LowMaterial, WhatCannotMateAtAll) {
  struct TCase {
    const char* fen;
    int expected;
  };
  for (const TCase c : {TCase{"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0}, TCase{"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", 0},
                        TCase{"4k3/8/8/8/8/8/8/2N1K3 w - - 0 1", 0}, TCase{"4k3/8/8/8/8/8/8/2R1K3 w - - 0 1", 255},
                        TCase{"4k3/4p3/8/8/8/8/8/4K3 w - - 0 1", 0}}) {
    TPerftRoot root;
    ASSERT_EQ(root.SetUp(c.fen), "");
    EXPECT_EQ(EvaluateLowMaterialPosition(root.Board()), c.expected) << c.fen;
  }
}

// Material whose answer a short mate test gives: the result is what chess
// says of a mate within that test's reach (plain minimax), and material
// that may mate later is left to the data.
TEST(LowMaterial, ShortMateTestsDecideWhatTheyCan) {
  struct TCase {
    const char* fen;
    int expected;  // 0, 1, 255; -1: a mate within the plies says 1, else 0
    int plies;     // the reach of the test that decides
  };
  for (const TCase c : {
           // Two knights against the bare king: only a mate in one.
           TCase{"7k/8/3N1NK1/8/8/8/8/8 w - - 0 1", 1, 1},
           TCase{"7k/8/8/8/8/8/8/KNN5 w - - 0 1", 0, 1},
           // A minor piece against one Black man: a mate in one at most;
           // against a queen none, and a knight against a pawn may win.
           TCase{"5K1k/B6p/8/8/8/8/8/8 w - - 0 1", 1, 1},
           TCase{"7k/7p/8/8/8/8/8/1B2K3 w - - 0 1", -1, 1},
           TCase{"7k/8/8/8/8/8/8/1B2K2q w - - 0 1", 0, 1},
           TCase{"7k/7p/8/8/8/8/8/N3K3 w - - 0 1", 255, 1},
           TCase{"7k/8/8/8/8/8/8/1BN1K3 w - - 0 1", 255, 1},
           // A minor piece against two men: off the edge nothing, on it a
           // mate in one; a bishop against a pawn and a rook, mate in two.
           TCase{"8/8/8/8/3rk3/4r3/8/B3K3 w - - 0 1", 0, 1},
           TCase{"7k/6rr/8/8/8/8/8/B3K3 w - - 0 1", -1, 1},
           TCase{"6rk/7p/8/4K3/8/8/8/B7 w - - 0 1", -1, 3},
           TCase{"6rk/7p/8/4K3/8/8/8/N7 w - - 0 1", 255, 3},
           // Two knights against one man: a queen, a mate in one; a rook,
           // mate in two; a bishop is left to the data.
           TCase{"k7/8/8/8/8/8/8/NN2K2q w - - 0 1", -1, 1},
           TCase{"k7/8/8/8/8/8/8/NN2K2r w - - 0 1", -1, 3},
           TCase{"k7/8/8/8/8/8/8/NN2K2b w - - 0 1", 255, 3},
           // Two knights against several queens and rooks: a mate in one.
           TCase{"k7/8/8/8/8/8/8/NN2K1rr w - - 0 1", -1, 1},
           TCase{"k7/8/8/8/8/8/7p/NN2K1rr w - - 0 1", 255, 1},
           TCase{"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 255, 1},
       }) {
    TPerftRoot root;
    ASSERT_EQ(root.SetUp(c.fen), "") << c.fen;
    UseSearchLayerHooks(root.Board());
    int expected = c.expected;
    if (expected == -1) {
      TChessboard copy = *root.Board();
      copy.m_usPliesLeft = static_cast<std::uint16_t>(c.plies);
      expected = materef::WhiteMatesWithin(&copy, c.plies) ? 1 : 0;
    } else if (expected == 1) {
      TChessboard copy = *root.Board();
      copy.m_usPliesLeft = static_cast<std::uint16_t>(c.plies);
      ASSERT_TRUE(materef::WhiteMatesWithin(&copy, c.plies)) << c.fen;
    }
    EXPECT_EQ(EvaluateLowMaterialPosition(root.Board()), expected) << c.fen;
  }
}

}  // namespace
