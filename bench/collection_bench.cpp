// Reading a large collection: the time to read a generated collection of
// 100,000 problems and the heap bytes each problem keeps once read (what an
// open collection costs while none of its problems is being solved).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"

namespace {

constexpr int kProblems = 100000;

// Men of the generated positions; every problem gets both kings and up to
// eight more men on free squares, with a description and a tag now and then,
// as real collections have.
std::string GeneratedCollection(int problems) {
  static constexpr char kWhiteMen[] = {'Q', 'R', 'B', 'N', 'P'};
  static constexpr char kBlackMen[] = {'Q', 'R', 'B', 'N', 'P'};
  std::mt19937 random(12345);
  std::string text = "UTF-8\n\n";
  for (int id = 1; id <= problems; ++id) {
    bool taken[64] = {};
    const auto freeSquare = [&](bool pawn) {
      for (;;) {
        const int square = static_cast<int>(random() % 64);
        const int rank = square / 8;
        if (taken[square] || (pawn && (rank == 0 || rank == 7))) continue;
        taken[square] = true;
        return std::string(1, static_cast<char>('a' + square % 8)) + static_cast<char>('1' + rank);
      }
    };
    text += "\n" + std::to_string(id) + " #" + std::to_string(2 + random() % 5) + "\n";
    if (id % 10 == 0) text += "//#TAGS\n//#Zugzwang\n";
    text += "{\n";
    if (id % 3 == 0) text += "\tDescription: Composer " + std::to_string(id % 977) + ", Magazine 1934\n";
    std::string white = "K" + freeSquare(false);
    std::string black = "K" + freeSquare(false);
    const int men = static_cast<int>(random() % 9);
    for (int i = 0; i < men; ++i) {
      const bool whiteMan = (random() & 1) != 0;
      const char kind = (whiteMan ? kWhiteMen : kBlackMen)[random() % 5];
      const std::string man = (kind == 'P' ? "" : std::string(1, kind)) + freeSquare(kind == 'P');
      (whiteMan ? white : black) += ", " + man;
    }
    text += "\tWhite: " + white + "\n\tBlack: " + black + "\n}\n";
  }
  return text;
}

const std::string& Collection() {
  static const std::string text = GeneratedCollection(kProblems);
  return text;
}

// The reader prints a console line per problem: sent away while it reads.
class TQuietStdout {
 public:
  TQuietStdout() {
    std::fflush(stdout);
    m_iSaved = dup(STDOUT_FILENO);
    std::FILE* null = std::fopen("/dev/null", "w");
    if (null != nullptr) {
      dup2(fileno(null), STDOUT_FILENO);
      std::fclose(null);
    }
  }
  ~TQuietStdout() {
    std::fflush(stdout);
    if (m_iSaved >= 0) {
      dup2(m_iSaved, STDOUT_FILENO);
      close(m_iSaved);
    }
  }
  TQuietStdout(const TQuietStdout&) = delete;
  TQuietStdout& operator=(const TQuietStdout&) = delete;

 private:
  int m_iSaved = -1;
};

std::size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_ReadCollection(benchmark::State& state) {
  const std::string& text = Collection();
  double bytesPerProblem = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    {
      TChessProblemFile collection;
      {
        TQuietStdout quiet;
        ReadProblemTextInto(text, collection);
      }
      state.PauseTiming();
      bytesPerProblem = static_cast<double>(HeapInUse() - before) / static_cast<double>(kProblems);
      if (collection.m_mapProblems.size() != kProblems) state.SkipWithError("problems missing");
    }
    state.ResumeTiming();
  }
  state.counters["problems"] = kProblems;
  state.counters["bytes_per_problem"] = bytesPerProblem;
  state.counters["file_bytes_per_problem"] = static_cast<double>(text.size()) / kProblems;
}
BENCHMARK(BM_ReadCollection)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
