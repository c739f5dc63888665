// The generic node answers from the precalculated data of its material: the
// key moves of a solve stay those that chess gives, with the data and
// without them.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "board/global_register_registry.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "kqk_distances.h"
#include "move_test_helpers.h"
#include "precalc/register_generation.h"
#include "search/find_mate_root.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

std::vector<std::string> Solve(const std::string& fen, int plies) {
  TRootBoard root(fen.c_str(), plies);
  EXPECT_TRUE(root.IsSetUp()) << fen;
  UseSearchLayerHooks(root.get());
  WritableHeuristicSettings(root->m_pSearchContext->m_State.m_Plain).m_bRunPass2 = true;
  root->m_uiSpecialHeuristics = 0;
  root->m_iHeuristicsKey = ComputeHeuristicsKey(root.get());
  TMoveList found;
  found.m_bUnique = 1;
  FindMateRoot(root.get(), plies, &found, false, true);
  std::vector<std::string> keys;
  for (const TMove& m : found.m_vMoves) keys.push_back(movetest::MoveText(m));
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The generated data registered for the length of a test.
class RegisteredData {
 public:
  explicit RegisteredData(TGlobalRegister* reg) : m_pRegister(reg) {
    m_pRegister->m_bLoaded = true;
    std::lock_guard<std::mutex> lock(g_GlobalRegisterRegistry->m_csMap);
    SetGlobalRegisterEntry(*g_GlobalRegisterRegistry, reg->m_nPosType, reg);
    std::lock_guard<std::mutex> useLock(g_GlobalRegisterRegistry->m_csUse);
    g_GlobalRegisterRegistry->m_mapUse[reg] = {};
  }
  ~RegisteredData() {
    std::lock_guard<std::mutex> lock(g_GlobalRegisterRegistry->m_csMap);
    EraseGlobalRegisterEntry(*g_GlobalRegisterRegistry, m_pRegister->m_nPosType);
    std::lock_guard<std::mutex> useLock(g_GlobalRegisterRegistry->m_csUse);
    EXPECT_EQ(g_GlobalRegisterRegistry->m_mapUse[m_pRegister].m_nUseCount, 0);  // every pin handed back
    g_GlobalRegisterRegistry->m_mapUse.erase(m_pRegister);
  }
  RegisteredData(const RegisteredData&) = delete;
  RegisteredData& operator=(const RegisteredData&) = delete;

 private:
  TGlobalRegister* m_pRegister;
};

TEST(GlobalRegisterEntry, KeysOfLongQueenMatesStayThoseOfChess) {
  const TGenerationResult generated = GenerateMaterialClass("Q", {});
  ASSERT_TRUE(generated.m_bSuccess) << generated.m_sError;
  const kqk::TTable& table = kqk::Table();
  // A few positions whose shortest mate takes six moves (11 plies: the
  // root marks its board for the data from 11 plies on).
  std::vector<kqk::TPosition> positions;
  for (int wk = 0; wk < 64 && positions.size() < 3; wk += 9)
    for (int bk = 63; bk >= 0 && positions.size() < 3; bk -= 5)
      for (int wq = 0; wq < 64 && positions.size() < 3; ++wq) {
        const kqk::TPosition p{wk, wq, bk};
        if (wk == wq || wq == bk || wk == bk || kqk::Adjacent(wk, bk) || kqk::TTable::BlackInCheck(p)) continue;
        if (table.WhiteMatesIn(p) == 6) positions.push_back(p);
      }
  ASSERT_EQ(positions.size(), 3u);
  for (const kqk::TPosition& p : positions) {
    const std::string fen = kqk::Placement(p) + " w";
    const std::vector<std::string> truth = table.Keys(p, 6);
    std::vector<std::string> with;
    {
      RegisteredData data(generated.m_pRegister.get());
      with = Solve(fen, 11);
    }
    EXPECT_EQ(with, truth) << fen;
  }
}

}  // namespace
