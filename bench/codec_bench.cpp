// Throughput of the block codec on 1 MB of repetitive, text-like data.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "precalc/lz4_container_encoder.h"
#include "precalc/lz4_decoder.h"
#include "precalc/lz4_encoder.h"

namespace {

// Times three encoders that share one signature, and LZ4Decode on the blocks that two of them
// make. The input is built on the first call of Input and shared from then on, so the runs compare
// on equal bytes. BM_Encode makes and frees a new block on every pass, while BM_Decode encodes
// once before its timed loop and decodes that block again and again.
constexpr std::size_t kInputSize = 1 << 20;

// Lines of move text drawn from a small vocabulary, like a saved register's
// repeated records.
const std::vector<std::uint8_t>& Input() {
  static const std::vector<std::uint8_t> data = [] {
    static const char* const words[] = {"1.Qh5 ", "Kxh7 ", "Rg8 ", "mate ", "2.Nf3+ ", "Kg6 ", "Bd3# ", "\n"};
    std::mt19937 rng(1);
    std::vector<std::uint8_t> v;
    while (v.size() < kInputSize) {
      const char* w = words[rng() % 8];
      v.insert(v.end(), w, w + std::strlen(w));
    }
    // The last word can overshoot by up to 6 bytes, the longest having 7, so the text is cut to
    // exactly 1,048,576.
    v.resize(kInputSize);
    return v;
  }();
  return data;
}

using TEncoder = bool (*)(const std::uint8_t*, std::uint64_t, std::uint8_t**, std::uint64_t*);

void BM_Encode(benchmark::State& state, TEncoder encode) {
  const auto& in = Input();
  std::uint64_t length = 0;
  for (auto _ : state) {
    std::uint8_t* out = nullptr;
    if (!encode(in.data(), in.size(), &out, &length)) state.SkipWithError("encoder failed");
    benchmark::DoNotOptimize(out);
    // The block belongs to the caller once the encoder returns; freeing it here counts towards the
    // measured time.
    std::free(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
  state.counters["ratio"] = static_cast<double>(in.size()) / static_cast<double>(length);
}

void BM_Decode(benchmark::State& state, TEncoder encode) {
  const auto& in = Input();
  std::uint8_t* block = nullptr;
  std::uint64_t blockLength = 0;
  encode(in.data(), in.size(), &block, &blockLength);
  std::vector<std::uint8_t> out(in.size());
  for (auto _ : state) {
    std::uint8_t* into = out.data();
    // The size goes in by pointer, so it is set back to the full capacity before each call.
    std::uint64_t size = out.size();
    LZ4Decode(block, blockLength, &into, &size);
    benchmark::DoNotOptimize(into);
  }
  std::free(block);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

BENCHMARK_CAPTURE(BM_Encode, plain, &LZ4Encode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, extended, &LZ4eEncode)->Unit(benchmark::kMillisecond);
// Measured in wall time, because the default CPU time covers the calling thread alone.
BENCHMARK_CAPTURE(BM_Encode, container, &LZ4EncodeMultithreaded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Decode, plain, &LZ4Encode)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Decode, extended, &LZ4eEncode)->Unit(benchmark::kMicrosecond);

}  // namespace
