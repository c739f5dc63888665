// The global-register probe of make-move: node flag 0x0800 after a move
// that changes the material.

#include <gtest/gtest.h>

#include "board/global_register_probe.h"
#include "board/global_register_registry.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "move_test_helpers.h"
#include "scoped_global_register.h"

namespace {

using movetest::TRootBoard;

// White king e1, queen d1 against king e8 and a rook h8: material class Qr.
constexpr const char* kQueenAgainstRook = "4k2r/8/8/8/8/8/8/3QK3 w";

// The probe after a quiet move, on a board of the given solve (none: a
// board outside a solve).
TChessboard* ProbedAfterQuietMove(TRootBoard& root, int plies, TSolveControl* control = nullptr) {
  root.Set(kQueenAgainstRook, plies + 1);
  if (control != nullptr) AttachSolveControl(root.get(), control);
  TChessboard* child = movetest::PlayByHand(root.get(), "d1d2");
  child->m_usNodeFlags |= NF_GLOBAL_REGISTER;  // stale: the probe must decide afresh
  ProbeGlobalRegister(child);
  return child;
}

TEST(GlobalRegisterProbe, PositionTypeCodes) {
  TRootBoard bare("4k3/8/8/8/8/8/8/4K3 w");
  EXPECT_EQ(GetPosType(bare.get()), 0u);
  TRootBoard queen("4k3/8/8/8/8/8/8/3QK3 w");
  EXPECT_EQ(GetPosType(queen.get()), 2u);
  TRootBoard rookPawnQueen("4k3/8/8/8/q7/8/P7/R3K3 w");
  EXPECT_EQ(GetPosType(rookPawnQueen.get()), 0x4ACu);
  TRootBoard six("4k3/pppppp2/8/8/8/8/8/4K3 w");
  EXPECT_EQ(GetPosType(six.get()), 0u);
}

// The count of registers lets the probe answer without the lock while none
// is registered; it must follow every edit of the entries, or a registered
// register would go unseen.
TEST(GlobalRegisterProbe, ReadinessFollowsTheEntries) {
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  TGlobalRegister first, second;
  first.m_bLoaded = second.m_bLoaded = true;
  constexpr std::uint64_t kType = 0x2C, kOther = 0x4A;
  const auto edit = [&](auto&& change) {
    std::lock_guard<std::mutex> lock(registry.m_csMap);
    change();
  };
  const auto count = [&] { return registry.m_uiRegisterCount.load(); };
  ASSERT_EQ(count(), 0u);
  EXPECT_FALSE(IsGlobalRegisterReadyForType(kType));

  edit([&] { SetGlobalRegisterEntry(registry, kOther, nullptr); });  // unavailable: no register
  EXPECT_EQ(count(), 0u);
  edit([&] { SetGlobalRegisterEntry(registry, kType, &first); });
  EXPECT_EQ(count(), 1u);
  EXPECT_TRUE(IsGlobalRegisterReadyForType(kType));
  EXPECT_FALSE(IsGlobalRegisterReadyForType(kOther));
  edit([&] { SetGlobalRegisterEntry(registry, kType, &second); });  // replaced, still one
  EXPECT_EQ(count(), 1u);
  EXPECT_TRUE(IsGlobalRegisterReadyForType(kType));
  edit([&] { SetGlobalRegisterEntry(registry, kType, nullptr); });
  EXPECT_EQ(count(), 0u);
  EXPECT_FALSE(IsGlobalRegisterReadyForType(kType));
  edit([&] { SetGlobalRegisterEntry(registry, kType, &first); });
  edit([&] { SetGlobalRegisterEntry(registry, kOther, &second); });
  EXPECT_EQ(count(), 2u);
  edit([&] { EraseGlobalRegisterEntry(registry, kType); });
  edit([&] { EraseGlobalRegisterEntry(registry, kType); });  // absent: nothing
  EXPECT_EQ(count(), 1u);
  EXPECT_FALSE(IsGlobalRegisterReadyForType(kType));
  EXPECT_TRUE(IsGlobalRegisterReadyForType(kOther));
  edit([&] { EraseGlobalRegisterEntry(registry, kOther); });
  EXPECT_EQ(count(), 0u);
  EXPECT_TRUE(registry.m_mapRegisters.empty());
}

TEST(GlobalRegisterProbe, EmptyRegistryClearsTheFlag) {
  for (int plies : {2, 6, 10, 14}) {
    TRootBoard root;
    EXPECT_FALSE(ProbedAfterQuietMove(root, plies)->m_usNodeFlags & NF_GLOBAL_REGISTER) << plies;
  }
  TSolveControl off;
  off.m_Settings.m_uiMaxMemRatioForPrecalculatedData = 0;
  TRootBoard root;
  EXPECT_FALSE(ProbedAfterQuietMove(root, 14, &off)->m_usNodeFlags & NF_GLOBAL_REGISTER);
}

TEST(GlobalRegisterProbe, BareKingsClear) {
  TRootBoard root("4k3/8/8/8/8/8/8/r3K3 w", 15);
  ScopedRegister any(0);
  TChessboard* child = movetest::PlayByHand(root.get(), "e1e2");
  child->m_ucFigureCounts[FC_BLACK_ROOKS] = 0;  // as after a capture of the rook
  child->m_usNodeFlags |= NF_GLOBAL_REGISTER;
  ProbeGlobalRegister(child);
  EXPECT_FALSE(child->m_usNodeFlags & NF_GLOBAL_REGISTER);
}

TEST(GlobalRegisterProbe, LoadedRegisterSetsTheFlagAndIsHandedBack) {
  TRootBoard probe("4k2r/8/8/8/8/8/8/3QK3 w");
  ScopedRegister reg(GetPosType(probe.get()));
  for (int plies : {14, 12, 10, 4, 2}) {
    TRootBoard root;
    const bool set = ProbedAfterQuietMove(root, plies)->m_usNodeFlags & NF_GLOBAL_REGISTER;
    // From 11 plies the node getter answers; below, the plain lookup does
    // (down to 3 plies with a White queen on the board).
    EXPECT_EQ(set, plies >= 3) << plies;
    EXPECT_EQ(reg.Pins(), 0) << plies;
  }
}

// Each solve's own settings decide: with precalculated data switched off
// (share 0) only the plain lookup answers, and it never takes a register
// read from disk; a solve beside it with the default share does.
TEST(GlobalRegisterProbe, PrecalculatedShareIsTheSolvesOwn) {
  TRootBoard probe(kQueenAgainstRook);
  ScopedRegister reg(GetPosType(probe.get()));
  reg.Get().m_pDiskFile = stdout;  // stands for an open data file; never read
  TSolveControl on;
  TSolveControl off;
  off.m_Settings.m_uiMaxMemRatioForPrecalculatedData = 0;
  TRootBoard first, second, third;
  EXPECT_FALSE(ProbedAfterQuietMove(first, 13, &off)->m_usNodeFlags & NF_GLOBAL_REGISTER);
  EXPECT_TRUE(ProbedAfterQuietMove(second, 13, &on)->m_usNodeFlags & NF_GLOBAL_REGISTER);
  EXPECT_TRUE(ProbedAfterQuietMove(third, 13)->m_usNodeFlags & NF_GLOBAL_REGISTER);
  EXPECT_EQ(off.m_Settings.m_uiMaxMemRatioForPrecalculatedData, 0u);
  EXPECT_EQ(reg.Pins(), 0);
  reg.Get().m_pDiskFile = nullptr;
}

TEST(GlobalRegisterProbe, RegisterReadFromDiskNeedsThirteenPlies) {
  TRootBoard probe("4k2r/8/8/8/8/8/8/3QK3 w");
  ScopedRegister reg(GetPosType(probe.get()));
  reg.Get().m_pDiskFile = stdout;  // stands for an open data file; never read
  TRootBoard twelve, thirteen;
  EXPECT_FALSE(ProbedAfterQuietMove(twelve, 12)->m_usNodeFlags & NF_GLOBAL_REGISTER);
  EXPECT_TRUE(ProbedAfterQuietMove(thirteen, 13)->m_usNodeFlags & NF_GLOBAL_REGISTER);
  EXPECT_EQ(reg.Pins(), 0);
  // The plain lookup never takes a file-backed register.
  TRootBoard ten;
  EXPECT_FALSE(ProbedAfterQuietMove(ten, 10)->m_usNodeFlags & NF_GLOBAL_REGISTER);
  reg.Get().m_pDiskFile = nullptr;
  reg.Get().m_bBlocked = true;
  TRootBoard blocked;
  EXPECT_FALSE(ProbedAfterQuietMove(blocked, 10)->m_usNodeFlags & NF_GLOBAL_REGISTER);
}

TEST(GlobalRegisterProbe, QuickerMateProbeUsesAnyRegisterAtAnyDepth) {
  TRootBoard probe("4k2r/8/8/8/8/8/8/3QK3 w");
  ScopedRegister reg(GetPosType(probe.get()));
  reg.Get().m_pDiskFile = stdout;
  TRootBoard root;
  root.Set(kQueenAgainstRook, 5);
  TChessboard* child = movetest::PlayByHand(root.get(), "d1d2");
  auto& st = child->m_pSearchContext->m_State.m_Plain;
  st.m_Counters.m_ucQuickerMateNesting = 1;
  st.m_Counters.m_usQuickerMateRegisterMoves = 8;
  ProbeGlobalRegister(child);
  EXPECT_TRUE(child->m_usNodeFlags & NF_GLOBAL_REGISTER);
  EXPECT_EQ(reg.Pins(), 0);
  reg.Get().m_pDiskFile = nullptr;
}

// The root loop asks in the main mode: inside a quicker-mate probe the
// node's rules still hold (a register read from disk is refused at 12
// plies), where the probe's own mode would take any register.
TEST(GlobalRegisterProbe, MainModeKeepsTheNodeRulesInsideAProbe) {
  TRootBoard probe(kQueenAgainstRook);
  ScopedRegister reg(GetPosType(probe.get()));
  reg.Get().m_pDiskFile = stdout;  // stands for an open data file; never read
  for (const bool mainMode : {false, true}) {
    TRootBoard root;
    root.Set(kQueenAgainstRook, 13);
    TChessboard* child = movetest::PlayByHand(root.get(), "d1d2");
    auto& st = child->m_pSearchContext->m_State.m_Plain;
    st.m_Counters.m_ucQuickerMateNesting = 1;
    st.m_Counters.m_usQuickerMateRegisterMoves = 8;
    MarkGlobalRegisterProbe(child, mainMode);
    EXPECT_EQ(bool(child->m_usNodeFlags & NF_GLOBAL_REGISTER), !mainMode) << mainMode;
  }
  EXPECT_EQ(reg.Pins(), 0);
  reg.Get().m_pDiskFile = nullptr;
}

// The plain lookup below 11 plies takes only a register held as a plain
// array; the node's getter from 11 plies on takes a packed one in memory.
TEST(GlobalRegisterProbe, PlainLookupRefusesPackedRegisters) {
  TRootBoard probe(kQueenAgainstRook);
  ScopedRegister reg(GetPosType(probe.get()));
  reg.Get().m_nStorage = 1;
  TRootBoard ten, eleven;
  EXPECT_FALSE(ProbedAfterQuietMove(ten, 10)->m_usNodeFlags & NF_GLOBAL_REGISTER);
  EXPECT_TRUE(ProbedAfterQuietMove(eleven, 11)->m_usNodeFlags & NF_GLOBAL_REGISTER);
  EXPECT_EQ(reg.Pins(), 0);
}

// Without a White queen the plain lookup starts at 5 plies, with one at 3.
TEST(GlobalRegisterProbe, PlainLookupDepthDependsOnTheQueen) {
  struct TCase {
    const char* fen;
    const char* move;
    int plies;
    bool set;
  };
  const TCase cases[] = {
      {"4k2r/8/8/8/8/8/8/R3K3 w", "a1a2", 4, false},
      {"4k2r/8/8/8/8/8/8/R3K3 w", "a1a2", 5, true},
      {kQueenAgainstRook, "d1d2", 2, false},
      {kQueenAgainstRook, "d1d2", 3, true},
  };
  for (const TCase& c : cases) {
    TRootBoard root(c.fen, c.plies + 1);
    ScopedRegister reg(GetPosType(root.get()));
    TChessboard* child = movetest::PlayByHand(root.get(), c.move);
    child->m_usNodeFlags ^= NF_GLOBAL_REGISTER;  // stale either way: decided afresh
    MarkGlobalRegisterProbe(child, true);
    EXPECT_EQ(bool(child->m_usNodeFlags & NF_GLOBAL_REGISTER), c.set) << c.fen << " " << c.plies;
  }
}

}  // namespace
