// Generation of precalculated mate data: the whole of a material class,
// with every processor. King, bishop and knight against king takes half a
// minute or so, too long for a test; its longest mate (33 moves) is checked
// here.

#include <benchmark/benchmark.h>

#include "precalc/register_generation.h"

namespace {

void Generate(benchmark::State& state, const char* letters, int longest) {
  for (auto _ : state) {
    const TGenerationResult result = GenerateMaterialClass(letters, {});
    if (!result.m_bSuccess || result.m_nLongest != longest) {
      state.SkipWithError(result.m_bSuccess ? "wrong longest mate" : result.m_sError.c_str());
      return;
    }
    state.counters["positions/s"] =
        benchmark::Counter(static_cast<double>(result.m_nPositions), benchmark::Counter::kIsRate);
  }
}

void BM_GenerateQueen(benchmark::State& state) { Generate(state, "Q", 10); }
void BM_GenerateRook(benchmark::State& state) { Generate(state, "R", 16); }
void BM_GenerateBishopKnight(benchmark::State& state) { Generate(state, "BN", 33); }
BENCHMARK(BM_GenerateQueen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GenerateRook)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GenerateBishopKnight)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
