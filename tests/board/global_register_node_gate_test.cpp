// The load gate of a search node: a node with few plies left never starts
// the load of its type's data, but uses a register already loaded.

#include <gtest/gtest.h>

#include <atomic>

#include "board/global_register_registry.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "move_test_helpers.h"

namespace {

using movetest::TRootBoard;

std::atomic<int> g_Loads{0};

std::unique_ptr<TGlobalRegister> FakeLoader(const std::string&, std::uint64_t posType, std::string&) {
  ++g_Loads;
  auto reg = std::make_unique<TGlobalRegister>(posType);
  reg->m_aData.assign(reg->GetEntryCount(), GLOBAL_REGISTER_NO_DATA);
  return reg;
}

class NodeGate : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Loads = 0;
    InstallGlobalRegisterLoader(FakeLoader, "");
  }
  void TearDown() override {
    UnloadGlobalRegisters(false);
    InstallGlobalRegisterLoader(nullptr, "");
  }
  // Whether the node gets a register (handed back at once).
  static bool Gets(TChessboard* board) {
    TGlobalRegisterPin reg(GetGlobalRegisterForNode(board));
    return static_cast<bool>(reg);
  }
};

TEST_F(NodeGate, PliesMaterialAndHeuristicsDecideTheLoad) {
  struct TRow {
    const char* fen;
    int plies;
    bool allSolutions;
    std::uint32_t heuristics;
    bool loads;
  };
  const TRow rows[] = {
      // Queen, rook and knight (three men): one solution loads from 19 plies.
      {"4k3/8/8/8/8/8/8/RN1QK3 w", 13, false, 0, false},
      {"4k3/8/8/8/8/8/8/RN1QK3 w", 17, false, 0, false},
      {"4k3/8/8/8/8/8/8/RN1QK3 w", 19, false, 0, true},
      // All solutions: from 13 plies.
      {"4k3/8/8/8/8/8/8/RN1QK3 w", 13, true, 0, true},
      {"4k3/8/8/8/8/8/8/RN1QK3 w", 11, true, 0, false},
      // Two men: from 15 plies (one solution), 9 (all solutions).
      {"4k3/8/8/8/8/8/8/R2QK3 w", 15, false, 0, true},
      {"4k3/8/8/8/8/8/8/R2QK3 w", 9, true, 0, true},
      {"4k3/8/8/8/8/8/8/R2QK3 w", 7, true, 0, false},
      // No White queen is strict: two men need 19 plies, 17 are not enough.
      {"4k3/8/8/8/8/8/8/RR2K3 w", 17, false, 0, false},
      {"4k3/8/8/8/8/8/8/RR2K3 w", 19, false, 0, true},
      // A strict heuristic with a queen: two men load from 17 plies.
      {"4k3/8/8/8/8/8/8/R2QK3 w", 17, false, SH_KEEPKINGONTHEEDGE, true},
      {"4k3/8/8/8/8/8/8/R2QK3 w", 15, false, SH_KEEPKINGONTHEEDGE, false},
  };
  for (const TRow& row : rows) {
    UnloadGlobalRegisters(false);
    g_Loads = 0;
    TRootBoard board(row.fen, row.plies);
    TSolveControl control;
    control.m_bAllSolutionsSought = row.allSolutions ? 1 : 0;
    AttachSolveControl(board.get(), &control);
    board->m_uiSpecialHeuristics = row.heuristics;
    EXPECT_EQ(Gets(board.get()), row.loads) << row.fen << " " << row.plies;
    EXPECT_EQ(g_Loads.load(), row.loads ? 1 : 0) << row.fen << " " << row.plies;
  }
}

// Once loaded by anyone, the register serves the short node too.
TEST_F(NodeGate, LoadedRegisterServesEveryNode) {
  TRootBoard shortNode("4k3/8/8/8/8/8/8/RN1QK3 w", 14);
  EXPECT_FALSE(Gets(shortNode.get()));
  TGlobalRegister* loaded = GetGlobalRegister(shortNode.get());
  ASSERT_NE(loaded, nullptr);
  TouchGlobalRegister(loaded, false);
  EXPECT_TRUE(Gets(shortNode.get()));
  EXPECT_EQ(g_Loads.load(), 1);
  // A type found unavailable is not tried again.
  InstallGlobalRegisterLoader(
      [](const std::string&, std::uint64_t, std::string&) -> std::unique_ptr<TGlobalRegister> {
        ++g_Loads;
        return nullptr;
      },
      "");
  TRootBoard other("4k3/8/8/8/8/8/8/R3K3 w", 21);
  EXPECT_EQ(GetGlobalRegister(other.get()), nullptr);
  EXPECT_EQ(GetGlobalRegister(other.get()), nullptr);
  EXPECT_EQ(g_Loads.load(), 2);
}

}  // namespace
