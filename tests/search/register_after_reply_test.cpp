// The Black half of the generic node takes the precalculated data's answer
// for the position after each reply: exact within the plies, and "no data"
// sends the reply to the White node's search instead. The truth is the
// table of king and queen against king solved from the rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/global_register_probe.h"
#include "board/global_register_registry.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "kqk_distances.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "precalc/precalc_files.h"
#include "precalc/precalc_loader.h"
#include "precalc/register_generation.h"
#include "problem/chess_problem.h"
#include "search/find_mate.h"
#include "search/search_layer_hooks.h"
#include "temp_folder.h"

namespace {

using movetest::TRootBoard;

class RegisterAfterReply : public ::testing::Test {
 protected:
  void SetUp() override {
    const TGenerationResult queen = GenerateMaterialClass("Q", {});
    ASSERT_TRUE(queen.m_bSuccess) << queen.m_sError;
    std::string error;
    ASSERT_TRUE(WritePlainDataFile(*queen.m_pRegister, PlainDataFilePath(m_Data.Path().string(), "Q"), error)) << error;
    InstallPrecalcLoader(m_Data.Path().string());
    GetTemporaryRegister(&m_Problem).SetSlotCount(4096);
    // Loaded before the search asks: a node never waits for a file.
    TRootBoard sample("7k/8/5K2/6Q1/8/8/8/8 w", 1);
    const TGlobalRegisterPin reg(GetGlobalRegister(sample.get()));
    ASSERT_TRUE(reg);
  }
  void TearDown() override {
    m_Root->m_pProblem = nullptr;
    AttachSolveControl(m_Root.get(), nullptr);
    UnloadGlobalRegisters(false);
    InstallGlobalRegisterLoader(nullptr, "");
  }

  // Black to move with the plies, marked for the data as the root marks it.
  TChessboard* Board(const kqk::TPosition& p, int plies) {
    const std::string fen = kqk::Placement(p) + " b";
    EXPECT_TRUE(m_Root.Set(fen.c_str(), plies)) << fen;
    UseSearchLayerHooks(m_Root.get());
    m_Root->m_pProblem = &m_Problem;
    AttachSolveControl(m_Root.get(), &m_Problem);
    m_Root->m_usRootPlies = static_cast<std::uint16_t>(plies + 1);
    MarkGlobalRegisterProbe(m_Root.get(), true);
    EXPECT_NE(m_Root->m_usNodeFlags & NF_GLOBAL_REGISTER, 0) << fen;
    return m_Root.get();
  }

  // The positions White nodes searched and stored.
  std::uint32_t Stored() { return m_Problem.m_TemporaryRegister->GetElementsIn(); }

  TTempFolder m_Data;
  TChessProblem m_Problem;
  TRootBoard m_Root;
};

// Black to move, mated in `moves` White moves by the table.
std::vector<kqk::TPosition> MatedIn(int moves, std::size_t count) {
  const kqk::TTable& table = kqk::Table();
  std::vector<kqk::TPosition> found;
  for (int i = 0; i < kqk::TTable::kPositions && found.size() < count; i += 7) {
    const kqk::TPosition p = kqk::TTable::PositionAt(i);
    if (kqk::TTable::IsLegal(p, false) && table.BlackMatedIn(p) == moves) found.push_back(p);
  }
  return found;
}

TEST_F(RegisterAfterReply, DataAnswerEveryReplyWithinThePlies) {
  for (const kqk::TPosition& p : MatedIn(7, 4)) {
    // Every reply mated within 13 plies: the data say so for each reply,
    // and no White node searches.
    EXPECT_EQ((FindMateBlackToMove<0, false>(Board(p, 14))), TNodeResult::Mate) << kqk::Placement(p);
    EXPECT_EQ(Stored(), 0u) << kqk::Placement(p);
    // Within 11 plies some reply holds: the data's longer mate refutes.
    EXPECT_EQ((FindMateBlackToMove<0, false>(Board(p, 12))), TNodeResult::NoMate) << kqk::Placement(p);
  }
}

TEST_F(RegisterAfterReply, NoDataIsSearched) {
  const std::vector<kqk::TPosition> positions = MatedIn(6, 1);
  ASSERT_EQ(positions.size(), 1u);
  TChessboard* b = Board(positions[0], 12);
  // The first reply's value made "no data".
  TMove replies[materef::kMoveRoom];
  ASSERT_GT(materef::LegalMoves(b, replies), 0);
  TChessboard* after = materef::PlayOnChild(b, replies[0]);
  const TGlobalRegisterPin reg(GetGlobalRegister(after));
  ASSERT_TRUE(reg);
  reg->SetMateByIndex(reg->GetIndexOfSquares(after->m_ucSquares), GLOBAL_REGISTER_NO_DATA);
  // That reply is searched by the White node, whose own children the data
  // answer again: still the truth, and the searched position stored.
  EXPECT_EQ((FindMateBlackToMove<0, false>(Board(positions[0], 12))), TNodeResult::Mate);
  EXPECT_EQ(Stored(), 1u);
  EXPECT_EQ((FindMateBlackToMove<0, false>(Board(positions[0], 10))), TNodeResult::NoMate);
}

}  // namespace
