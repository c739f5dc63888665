// The verdicts the window lists for the moves of a position from the
// precalculated data: mates in one and stalemates as chess has them, the
// shortest mate of the position itself, and "no verdict" (never a mate or
// a draw) where the data are missing.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/global_register_registry.h"
#include "board/perft.h"
#include "gui/register_verdicts.h"
#include "precalc/precalc_files.h"
#include "precalc/register_generation.h"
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

}  // namespace
