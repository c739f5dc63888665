// Calls per second of the short-mate solvers on fixed sets of seeded random
// positions, with and without a mate, and the worth of the mate-in-one
// test's fast refutation.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "board/search_hooks.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "search/mate_in_one.h"
#include "search/mate_in_one_variants.h"
#include "search/mate_in_three_four.h"
#include "search/search_layer_hooks.h"

namespace {

// Measures how many calls per second the short-mate solvers manage on fixed sets of boards.
// MakeSet and MakeLightSet draw seeded positions and keep those that pass their conditions. The
// accessors hold the finished sets in statics, so benchmarks that ask for the same set run on the
// very same boards. Run then passes each board of a set to one solver, over and over, so a solver
// must leave a board as it found it for the passes to stay comparable.
struct TPositionSet {
  // Must live as long as the pointers in boards are used; moving a unique_ptr into the vector does
  // not move the root it points to.
  std::vector<std::unique_ptr<movetest::TRootBoard>> roots;
  std::vector<TChessboard*> boards;
};

// count boards of `plies` plies whose mate within `matePlies` is `mate`.
TPositionSet MakeSet(std::uint32_t seed, int count, int plies, int matePlies, bool mate, matepos::TMaterial material) {
  TPositionSet set;
  matepos::TMatePositionSource source(seed, material);
  while (static_cast<int>(set.boards.size()) < count) {
    auto root = std::make_unique<movetest::TRootBoard>();
    UseSearchLayerHooks(root->get());
    TChessboard* b = source.Next(*root, plies);
    // The reference solver decides, not the solver being measured. With matePlies 5 and mate
    // false, a board stays only if White has no mate within three moves.
    if (materef::WhiteMatesWithin(b, matePlies) != mate) continue;
    set.boards.push_back(b);
    set.roots.push_back(std::move(root));
  }
  return set;
}

// King and pawns, or one knight, against a king off the edge: where the
// fast refutation of the mate-in-one test answers.
TPositionSet MakeLightSet(std::uint32_t seed, int count) {
  TPositionSet set;
  matepos::TMatePositionSource source(seed, matepos::TMaterial{3, 2});
  while (static_cast<int>(set.boards.size()) < count) {
    auto root = std::make_unique<movetest::TRootBoard>();
    // No reference solver is asked here, so the set may mix boards with and without a mate.
    TChessboard* b = source.Next(*root, 1);
    const auto* c = b->m_ucFigureCounts;
    const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
    // White pawns are not counted, so a knight together with pawns passes too, and Black's men are
    // not limited at all.
    if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] != 0 || c[FC_WHITE_KNIGHTS] > 1) continue;
    // Files and ranks run from 0 to 7, so 1 to 6 leaves out the edge: a black king on file 0 is
    // rejected, one on file 1 may stay. Positions with White in check are dropped as well.
    if (kf < 1 || kf > 6 || kr < 1 || kr > 6 || b->m_cWhiteKingChecker >= 0) continue;
    set.boards.push_back(b);
    set.roots.push_back(std::move(root));
  }
  return set;
}

// The solver is a template argument, so each benchmark gets a Run of its own with the call fixed
// at compile time rather than made through a pointer at run time.
template <bool (*Solver)(TChessboard*)>
void Run(benchmark::State& state, const TPositionSet& set) {
  std::size_t calls = 0;
  for (auto _ : state) {
    for (TChessboard* b : set.boards) benchmark::DoNotOptimize(Solver(b));
    // Counts boards, not passes: 10 passes over a set of 500 make 5000 calls.
    calls += set.boards.size();
  }
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
}

const TPositionSet& MateInOneSet(bool mate) {
  // Both sets are built on the first call, whichever is asked for, so running a single benchmark
  // still pays for the two. That happens while the argument of Run is evaluated, before its timed
  // loop.
  static const TPositionSet with = MakeSet(11, 500, 1, 1, true, {});
  static const TPositionSet without = MakeSet(12, 500, 1, 1, false, {});
  return mate ? with : without;
}

const TPositionSet& LightSet() {
  static const TPositionSet light = MakeLightSet(13, 500);
  return light;
}

void BM_MateInOneWithMate(benchmark::State& s) { Run<IsWhiteMateInOne>(s, MateInOneSet(true)); }
void BM_MateInOneWithoutMate(benchmark::State& s) { Run<IsWhiteMateInOne>(s, MateInOneSet(false)); }
void BM_MateInOneLightMaterial(benchmark::State& s) { Run<IsWhiteMateInOne>(s, LightSet()); }
// Runs on the same boards as BM_MateInOneLightMaterial, so the gap between the two rates is what
// the refutation is worth there.
void BM_MateInOneLightMaterialNoRefutation(benchmark::State& s) {
  Run<IsWhiteMateInOneWithoutRefutation>(s, LightSet());
}
void BM_MateInOneWithoutMateNoRefutation(benchmark::State& s) {
  Run<IsWhiteMateInOneWithoutRefutation>(s, MateInOneSet(false));
}

// Positions below roots of 9 plies, so that no register answers.
const TPositionSet& MateInThreeSet(bool mate) {
  static const TPositionSet with = MakeSet(21, 60, 5, 5, true, matepos::kLightMaterial);
  static const TPositionSet without = MakeSet(22, 60, 5, 5, false, matepos::kLightMaterial);
  return mate ? with : without;
}

const TPositionSet& MateInFourSet(bool mate) {
  // Just 20 boards, drawn from other material than the three-move sets, so the rates of the two
  // solvers do not compare like for like.
  static const TPositionSet with = MakeSet(31, 20, 7, 7, true, matepos::TMaterial{2, 3});
  static const TPositionSet without = MakeSet(32, 20, 7, 7, false, matepos::TMaterial{2, 3});
  return mate ? with : without;
}

void BM_MateInThreeWithMate(benchmark::State& s) { Run<IsWhiteMateInThree>(s, MateInThreeSet(true)); }
void BM_MateInThreeWithoutMate(benchmark::State& s) { Run<IsWhiteMateInThree>(s, MateInThreeSet(false)); }
void BM_MateInFourWithMate(benchmark::State& s) { Run<IsWhiteMateInFour>(s, MateInFourSet(true)); }
void BM_MateInFourWithoutMate(benchmark::State& s) { Run<IsWhiteMateInFour>(s, MateInFourSet(false)); }

// The time shown is for one pass over the whole set, which is 500 calls for mate in one, 60 for
// three moves and 20 for four. The unit changes only how that time is printed, not calls/s.
BENCHMARK(BM_MateInOneWithMate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MateInOneWithoutMate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MateInOneWithoutMateNoRefutation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MateInOneLightMaterial)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MateInOneLightMaterialNoRefutation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MateInThreeWithMate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MateInThreeWithoutMate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MateInFourWithMate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MateInFourWithoutMate)->Unit(benchmark::kMillisecond);

}  // namespace
