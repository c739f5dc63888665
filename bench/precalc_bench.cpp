// Precalculated mate data: generation of a whole material class (with every
// processor, and with 1 and 8 threads) with its peak memory, probe
// look-ups per second from each way the loader can hold a class's values,
// and what the check of a four-man class's record costs at its load.
// King, bishop and knight against king is too long for a test; its longest
// mate (33 moves) is checked here.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/position_type.h"
#include "precalc/precalc_copies.h"
#include "precalc/precalc_file_trust.h"
#include "precalc/precalc_files.h"
#include "precalc/register_generation.h"
#include "temp_folder.h"

namespace {

// The process's peak resident memory so far, in MiB (getrusage). Run one
// generation benchmark per process (--benchmark_filter) for its own peak.
double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void Generate(benchmark::State& state, const char* letters, int longest, unsigned threads) {
  TGenerationOptions options;
  options.m_uThreads = threads;
  for (auto _ : state) {
    const TGenerationResult result = GenerateMaterialClass(letters, options);
    if (!result.m_bSuccess || result.m_nLongest != longest) {
      state.SkipWithError(result.m_bSuccess ? "wrong longest mate" : result.m_sError.c_str());
      return;
    }
    state.counters["positions/s"] =
        benchmark::Counter(static_cast<double>(result.m_nPositions), benchmark::Counter::kIsRate);
  }
  state.counters["peak_MiB"] = PeakResidentMiB();
}

void BM_GenerateQueen(benchmark::State& state) { Generate(state, "Q", 10, 0); }
void BM_GenerateRook(benchmark::State& state) { Generate(state, "R", 16, static_cast<unsigned>(state.range(0))); }
// The longest mate of king, bishop and knight against king is 33 moves.
void BM_GenerateBishopKnight(benchmark::State& state) {
  Generate(state, "BN", 33, static_cast<unsigned>(state.range(0)));
}
BENCHMARK(BM_GenerateQueen)->Unit(benchmark::kMillisecond)->UseRealTime();
// 0: every processor.
BENCHMARK(BM_GenerateRook)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GenerateBishopKnight)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The king-and-rook class in every form, loaded once.
struct TRookForms {
  TTempFolder folder;
  std::unique_ptr<TGlobalRegister> forms[4];
  std::vector<std::uint64_t> indexes;

  TRookForms() {
    const TGenerationResult rook = GenerateMaterialClass("R", {});
    const std::uint64_t code = PosTypeFromLetters("R");
    const std::string root = folder.Path().string();
    std::string error;
    const std::string plain = PrecalcFilePath(root, "R", TPrecalcFileKind::Plain);
    const std::string packed = PrecalcFilePath(root, "R", TPrecalcFileKind::PackedLzw);
    WritePlainDataFile(*rook.m_pRegister, plain, error);
    WritePackedDataFile(*rook.m_pRegister, packed, error);
    forms[0] = LoadPlainDataFile(plain, code, false, error);
    forms[1] = LoadPlainDataFile(plain, code, true, error);
    forms[2] = LoadPackedDataFile(packed, code, false, error);
    forms[3] = LoadPackedDataFile(packed, code, true, error);
    std::mt19937_64 random(7);
    for (int i = 0; i < 4096; ++i) indexes.push_back(1 + random() % (rook.m_nPositions - 1));
  }
};

const TRookForms& RookForms() {
  static const TRookForms forms;
  return forms;
}

// Form: 0 plain in memory, 1 read from disk, 2 packed in memory, 3 packed
// with its blocks on disk.
void BM_ProbeLookup(benchmark::State& state) {
  const TRookForms& forms = RookForms();
  const TGlobalRegister* reg = forms.forms[state.range(0)].get();
  if (reg == nullptr) {
    state.SkipWithError("the form did not load");
    return;
  }
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(reg->GetMateAtIndex(forms.indexes[i]));
    i = (i + 1) & 4095;
  }
  state.counters["lookups/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProbeLookup)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// King, bishop and knight against king (2,621,440 positions) in the plain
// and the packed form, each with its record.
struct TBishopKnightFiles {
  TTempFolder folder;
  std::string plain, packed;
  std::uint64_t code = PosTypeFromLetters("BN");
  bool ready = false;

  TBishopKnightFiles() {
    const TGenerationResult generated = GenerateMaterialClass("BN", {});
    const std::string root = folder.Path().string();
    plain = PrecalcFilePath(root, "BN", TPrecalcFileKind::Plain);
    packed = PrecalcFilePath(root, "BN", TPrecalcFileKind::PackedLzw);
    std::string error;
    ready = generated.m_bSuccess && WritePlainDataFile(*generated.m_pRegister, plain, error) &&
            WritePackedDataFile(*generated.m_pRegister, packed, error);
  }
};

const TBishopKnightFiles& BishopKnightFiles() {
  static const TBishopKnightFiles files;
  return files;
}

// The check of the record of a file just read (the checksum of every value
// and the record's comparison), apart from the read itself. Form: 0 plain
// in memory, 1 plain read from disk, 2 packed in memory, 3 packed with its
// blocks on disk.
void BM_CheckRecordAtLoad(benchmark::State& state) {
  const TBishopKnightFiles& files = BishopKnightFiles();
  if (!files.ready) {
    state.SkipWithError("the class did not generate");
    return;
  }
  const int form = static_cast<int>(state.range(0));
  const bool onDisk = form == 1 || form == 3;
  std::string error;
  const std::unique_ptr<TGlobalRegister> reg = form < 2 ? LoadPlainDataFile(files.plain, files.code, onDisk, error)
                                                        : LoadPackedDataFile(files.packed, files.code, onDisk, error);
  if (reg == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string& path = form < 2 ? files.plain : files.packed;
  const TDataForm kind = form < 2 ? TDataForm::Plain : TDataForm::PackedLzw;
  for (auto _ : state)
    if (!TrustDataFile(path, kind, *reg, error)) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_CheckRecordAtLoad)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The load of the same files with the check, from the folder's routes.
void BM_LoadWithCheck(benchmark::State& state) {
  const TBishopKnightFiles& files = BishopKnightFiles();
  if (!files.ready) {
    state.SkipWithError("the class did not generate");
    return;
  }
  const int form = static_cast<int>(state.range(0));
  std::string error;
  for (auto _ : state) {
    const std::unique_ptr<TGlobalRegister> reg = form == 0 ? LoadPlainDataFile(files.plain, files.code, false, error)
                                                           : LoadPackedDataFile(files.packed, files.code, false, error);
    if (reg == nullptr || !TrustDataFile(form == 0 ? files.plain : files.packed,
                                         form == 0 ? TDataForm::Plain : TDataForm::PackedLzw, *reg, error))
      state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_LoadWithCheck)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
