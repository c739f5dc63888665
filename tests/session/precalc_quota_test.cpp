// The precalculated-data quota a solve sets from the problem's options.

#include <gtest/gtest.h>

#include "board/global_register_registry.h"
#include "board/search_hooks.h"
#include "forcedmate/forced_mate_dispatch.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/run_options.h"
#include "search/search_layer_hooks.h"
#include "session/precalc_quota.h"
#include "session/solve_session.h"

namespace {

constexpr std::uint64_t kMiB = 1048576;
constexpr std::uint64_t kGiB = 1024 * kMiB;

struct TQuotaCase {
  bool noGlobReg;
  std::int32_t globRegMB;
  std::uint32_t ratio;
  std::uint64_t physical;
  std::uint64_t expected;
};

TEST(PrecalcQuotaTest, TheProblemsOptionsOverTheSettingsShare) {
  const TQuotaCase cases[] = {
      {false, -1, 20, 8 * kGiB, 8 * kGiB / 5},  // unset: the share of the memory
      {false, -1, 0, 8 * kGiB, 0},              // a share of 0 forbids the data
      {false, 0, 20, 8 * kGiB, 0},              // GLOBREGMB 0 is NOGLOBREG
      {false, 300, 20, 8 * kGiB, 300 * kMiB},   // a figure of its own, whatever the share
      {true, 300, 20, 8 * kGiB, 0},             // NOGLOBREG wins over a figure
      {true, -1, 20, 8 * kGiB, 0},
      // A large machine does not overflow the product.
      {false, -1, 90, ~std::uint64_t{0} / 10,
       ~std::uint64_t{0} / 10 / 100 * 90 + ~std::uint64_t{0} / 10 % 100 * 90 / 100},
  };
  for (const TQuotaCase& c : cases) {
    TChessProblem problem;
    if (c.noGlobReg) problem.m_nRunOptions |= RO_NOGLOBREG;
    problem.m_nGlobRegMBOption = c.globRegMB;
    EXPECT_EQ(PrecalcMemQuotaForProblem(&problem, c.ratio, c.physical), c.expected)
        << c.noGlobReg << " " << c.globRegMB << " " << c.ratio;
  }
}

// The solve itself hands the quota to the registry.
TEST(PrecalcQuotaTest, ASolveSetsTheRegistrysQuota) {
  InstallSearchHooks(&SearchLayerHooks());
  InstallForcedMateWorkerNodes(&ForcedMateWorkerNodes());
  const std::uint64_t before = g_GlobalRegisterRegistry->m_nMemoryQuota;
  for (const auto& [options, megabytes, expected] :
       {std::tuple{RO_NOGLOBREG, std::int32_t{-1}, std::uint64_t{0}}, std::tuple{0u, std::int32_t{7}, 7 * kMiB}}) {
    SetGlobalRegisterMemoryQuota(12345);
    TChessProblem problem;
    bool castling = false, enPassant = false;
    ASSERT_TRUE(ParseFen(problem.m_pStartBoard, "7k/8/6K1/8/8/8/8/R7 w - - 0 1", castling, enPassant));
    SetDirectMateMoves(&problem, 1);
    problem.m_nRunOptions |= options;
    problem.m_nGlobRegMBOption = megabytes;
    TMoveList result;
    TSolveSessionArgs args;
    args.m_pfnRunLine = [](const std::string&) {};
    SolveSession(&problem, result, args);
    EXPECT_EQ(g_GlobalRegisterRegistry->m_nMemoryQuota, expected);
  }
  SetGlobalRegisterMemoryQuota(before);
  InstallSearchHooks(nullptr);
  InstallForcedMateWorkerNodes(nullptr);
}

}  // namespace
