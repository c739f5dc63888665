// Reading a large collection: the time to read a generated collection of
// 100,000 problems and the heap bytes each problem keeps once read (what an
// open collection costs while none of its problems is being solved); and a
// collection file of 200,000 problems opened as the window opens one, with
// what each problem holds beyond its texts.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "problem/chess_problem.h"
#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"
#include "temp_folder.h"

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

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Resident bytes of the process.
std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Heap bytes of a text: its buffer when it does not fit in the string itself.
std::size_t TextHeapBytes(const std::string& text) {
  return text.capacity() > std::string().capacity() ? malloc_usable_size(const_cast<char*>(text.data())) : 0;
}

// What the problem's own texts hold on the heap: description, comments, the
// move lists as written, and the tags (each a tree node of a string).
std::size_t ProblemTextBytes(const TChessProblem& problem) {
  constexpr std::size_t kSetNodeBytes = 32 + sizeof(std::string) + 8;
  std::size_t bytes = TextHeapBytes(problem.m_wsDescription) + TextHeapBytes(problem.m_sLeadingComments) +
                      TextHeapBytes(problem.m_WrittenAnswers.m_sText) +
                      TextHeapBytes(problem.m_WrittenSortWhiteMoves.m_sText);
  for (const std::string& tag : problem.m_setTags) bytes += kSetNodeBytes + TextHeapBytes(tag);
  return bytes;
}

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

constexpr int kOpenedProblems = 200000;

// The window opens a collection by reading its file into the collection it
// shows; what that costs per problem, as heap and as resident memory.
void BM_OpenCollectionFile(benchmark::State& state) {
  TTempFolder folder;
  const std::string path = folder.File("large.cp");
  TTempFolder::Write(path, GeneratedCollection(kOpenedProblems));
  malloc_trim(0);
  double heapPerProblem = 0, residentPerProblem = 0, textPerProblem = 0;
  for (auto _ : state) {
    const std::size_t heapBefore = HeapInUse();
    const std::size_t residentBefore = ResidentBytes();
    {
      TChessProblemFile collection;
      {
        TQuietStdout quiet;
        ReadProblemFileInto(path, collection, false);
      }
      state.PauseTiming();
      const double problems = static_cast<double>(collection.m_mapProblems.size());
      heapPerProblem = static_cast<double>(HeapInUse() - heapBefore) / problems;
      residentPerProblem = static_cast<double>(ResidentBytes() - residentBefore) / problems;
      std::size_t texts = 0;
      for (const auto& [id, problem] : collection.m_mapProblems) texts += ProblemTextBytes(*problem);
      textPerProblem = static_cast<double>(texts) / problems;
      if (collection.m_mapProblems.size() != kOpenedProblems) state.SkipWithError("problems missing");
    }
    state.ResumeTiming();
  }
  state.counters["problems"] = kOpenedProblems;
  state.counters["record_bytes"] = sizeof(TChessProblem);
  state.counters["heap_bytes_per_problem"] = heapPerProblem;
  state.counters["resident_bytes_per_problem"] = residentPerProblem;
  state.counters["text_bytes_per_problem"] = textPerProblem;
  state.counters["heap_bytes_beyond_texts"] = heapPerProblem - textPerProblem;
}
BENCHMARK(BM_OpenCollectionFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
