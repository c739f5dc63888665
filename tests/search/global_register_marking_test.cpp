// The root loop decides its board's global-register flag afresh, in the
// node's own mode: set only while a usable register for the position's
// material is registered.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "board/global_register_registry.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "move_test_helpers.h"
#include "search/find_mate_root.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

// White queen a1 and king g1 against king g8 and pawns f7 g7 h7: Qa8 mates.
constexpr const char* kBackRank = "6k1/5ppp/8/8/8/8/8/Q5K1 w";

std::vector<std::string> SolveAndMark(TChessboard* b, int plies) {
  WritableHeuristicSettings(b->m_pSearchContext->m_State.m_Plain).m_bRunPass2 = true;
  b->m_uiSpecialHeuristics = 0;
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
  TMoveList found;
  found.m_bUnique = 1;
  FindMateRoot(b, plies, &found, false, true);
  std::vector<std::string> keys;
  for (const TMove& m : found.m_vMoves) keys.push_back(movetest::MoveText(m));
  std::sort(keys.begin(), keys.end());
  return keys;
}

TEST(GlobalRegisterMarking, RootFlagFollowsTheRegistry) {
  std::vector<std::string> keys[2];
  for (const bool registered : {false, true}) {
    TRootBoard root(kBackRank, 3);
    ASSERT_TRUE(root.IsSetUp());
    UseSearchLayerHooks(root.get());
    TGlobalRegister reg;
    reg.m_bLoaded = true;
    const std::uint64_t type = GetPosType(root.get());
    ASSERT_NE(type, 0u);
    if (registered) {
      std::lock_guard<std::mutex> lock(g_GlobalRegisterRegistry->m_csMap);
      SetGlobalRegisterEntry(*g_GlobalRegisterRegistry, type, &reg);
    }
    // Stale the other way: the loop must decide it.
    if (registered)
      root->m_usNodeFlags &= static_cast<std::uint16_t>(~NF_GLOBAL_REGISTER);
    else
      root->m_usNodeFlags |= NF_GLOBAL_REGISTER;
    keys[registered] = SolveAndMark(root.get(), 3);
    EXPECT_EQ(bool(root->m_usNodeFlags & NF_GLOBAL_REGISTER), registered);
    if (registered) {
      std::lock_guard<std::mutex> lock(g_GlobalRegisterRegistry->m_csMap);
      EraseGlobalRegisterEntry(*g_GlobalRegisterRegistry, type);
      std::lock_guard<std::mutex> useLock(g_GlobalRegisterRegistry->m_csUse);
      g_GlobalRegisterRegistry->m_mapUse.erase(&reg);
    }
  }
  // The flag alone decides nothing: the keys stay those of the search.
  EXPECT_EQ(keys[0], keys[1]);
  EXPECT_NE(std::find(keys[0].begin(), keys[0].end(), "a1a8"), keys[0].end());
}

}  // namespace
