// The mate-threat tests of candidate generation with the search layer's
// solvers in the hook table: a threat they report is a real mate after the
// Black pass, and a mate after the pass is reported, as the minimax
// reference finds it on the same position with White to move.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mate_positions.h"
#include "mate_reference.h"
#include "predicates/mate_threat_tests.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kScale = 4;
#else
constexpr int kScale = 1;
#endif

struct TThreatRun {
  TThreatTest test;
  const char* name;
  int reach;  // plies of the mate after the pass
  int plies;  // plies White has after the pass
  int count;
  bool exact;  // false: a reported threat must be a mate, no more
  bool byCheck;
};

bool ReferenceMate(TChessboard* white, const TThreatRun& run) {
  const int reach = run.reach < run.plies ? run.reach : run.plies;
  if (run.byCheck) return materef::WhiteMatesWithin(white, 1) || materef::WhiteMatesByCheckWithin(white, reach);
  return materef::WhiteMatesWithin(white, reach);
}

// White-to-move positions from the source; the same placement with Black to
// move (and one ply more) is what the threat test sees.
void Check(const TThreatRun& run, std::uint32_t seed) {
  matepos::TMatePositionSource source(seed, matepos::kLightMaterial);
  TRootBoard white, black;
  UseSearchLayerHooks(white.get());
  int threats = 0, checked = 0;
  for (int tries = 0; checked < run.count / kScale && tries < 20 * run.count; ++tries) {
    TChessboard* w = source.Next(white, run.plies);
    if (w != white.get()) continue;  // a double step: the Black-to-move twin would lose it
    std::string fen = matepos::Describe(w);
    fen.replace(fen.size() - 1, 1, "b");
    if (!black.Set(fen.c_str(), run.plies + 1) || black->m_cWhiteKingChecker != CHECKER_NONE) continue;
    UseSearchLayerHooks(black.get());
    const bool reference = ReferenceMate(w, run);
    const TChessboard before = *black.get();
    const bool answer = run.test(black.get());
    ++checked;
    threats += answer;
    if (run.exact) {
      ASSERT_EQ(answer, reference) << run.name << " " << fen;
    } else if (answer) {
      ASSERT_TRUE(reference) << run.name << " " << fen;
    }
    ASSERT_EQ(std::memcmp(&before, black.get(), sizeof before), 0) << run.name << " changed " << fen;
  }
  EXPECT_GT(checked, run.count / kScale / 2) << run.name;
  EXPECT_GT(threats, 0) << run.name;
}

TEST(ThreatTestsWithSolvers, AgreeWithTheReferenceAfterABlackPass) {
  const TThreatRun runs[] = {
      {ThreatensMateInOne, "in one", 1, 3, 300, true, false},
      {ThreatensMateInTwo, "in two", 3, 3, 200, true, false},
      {ThreatensMateInTwo, "in two, capped", 3, 5, 150, true, false},
      {ThreatensMateInTwoByChecks, "in two by checks", 3, 3, 200, true, true},
      {ThreatensMateInThree, "in three", 5, 5, 80, true, false},
      {ThreatensMateWithinNinePlies, "within nine plies", 5, 5, 60, false, false},
  };
  std::uint32_t seed = 0x5eed7;
  for (const TThreatRun& run : runs) Check(run, seed++);
}

}  // namespace
