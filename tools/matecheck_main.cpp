// matecheck: checks a short-mate solver against plain minimax over the
// kernel's legal moves, on seeded random positions (half of them chosen to
// have a mate of the tested kind), and prints the figures.
//
//   matecheck [--test one|checks|two|three|four] [--count N] [--seed S] [--threads T]

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mate_positions.h"
#include "mate_reference.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"
#include "search/mate_in_two_by_checks.h"
#include "search/search_layer_hooks.h"

namespace {

// Generates random boards from seeds, puts each to a solver and to its minimax reference, and
// counts where the two differ. The options choose one row of the test table, and main starts one
// worker per thread on that row. Each worker builds its boards, asks the reference first, times
// the solver and fills its own figures. Main adds these up only after every worker is joined. The
// search hooks have to be installed before the workers start.
struct TOptions {
  std::string test = "one";
  std::uint64_t count = 100000;
  std::uint32_t seed = 1;
  int threads = 4;
};

// Pairs a solver with the reference that must give the same answer on the same board. A mate in n
// moves takes 2n - 1 plies, so "three" has 5.
struct TTest {
  const char* name;
  int plies;  // the mate length in plies
  bool (*solver)(TChessboard*);
  bool (*reference)(TChessboard*);
};

using materef::Capped;

bool ReferenceMateInOne(TChessboard* b) { return materef::WhiteMatesWithin(b, 1); }
bool ReferenceMateByChecks(TChessboard* b) { return materef::WhiteMatesByCheckWithin(b, Capped(b, 3)); }
bool ReferenceMateInTwo(TChessboard* b) { return materef::WhiteMatesWithin(b, Capped(b, 3)); }
bool ReferenceMateInThree(TChessboard* b) { return materef::WhiteMatesWithin(b, Capped(b, 5)); }
bool ReferenceMateInFour(TChessboard* b) { return materef::WhiteMatesWithin(b, Capped(b, 7)); }

const TTest kTests[] = {
    {"one", 1, IsWhiteMateInOne, ReferenceMateInOne},    {"checks", 3, IsWhiteMateInTwoByChecks, ReferenceMateByChecks},
    {"two", 3, IsWhiteMateInTwo, ReferenceMateInTwo},    {"three", 5, IsWhiteMateInThree, ReferenceMateInThree},
    {"four", 7, IsWhiteMateInFour, ReferenceMateInFour},
};

// Each worker has one of these to itself, so the counts need no lock.
struct TFigures {
  std::uint64_t positions = 0, mates = 0, disagreements = 0, changedBoards = 0;
  double solverSeconds = 0;
};

void Usage() {
  std::fprintf(stderr, "usage: matecheck [--test one|checks|two|three|four] [--count N] [--seed S] [--threads T]\n");
}

bool ParseOptions(int argc, char** argv, TOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option takes a value, so an argument with nothing after it is refused before its name
    // is looked at.
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    char* end = nullptr;
    if (arg == "--test") {
      // Any text is accepted here; main refuses a name that is not in the table.
      options.test = value;
    } else if (arg == "--count") {
      options.count = std::strtoull(value, &end, 10);
      // Parsing stops at the first character that is no digit: "10k" leaves end at the k and is
      // refused.
      if (*end != '\0' || options.count == 0) return false;
    } else if (arg == "--seed") {
      options.seed = static_cast<std::uint32_t>(std::strtoul(value, &end, 10));
      if (*end != '\0') return false;
    } else if (arg == "--threads") {
      options.threads = static_cast<int>(std::strtol(value, &end, 10));
      if (*end != '\0' || options.threads < 1 || options.threads > 64) return false;
    } else {
      return false;
    }
  }
  return true;
}

// One worker: positions index, index + step, ...; position i is built from
// its own seed, so the figures do not depend on the number of threads.
void Run(const TTest& test, const TOptions& options, int first, int step, TFigures& figures, std::mutex& printLock) {
  movetest::TRootBoard root;
  // With 4 threads and a count of 10, worker 1 takes indexes 1, 5 and 9. A worker whose first
  // index is not below the count does nothing.
  for (std::uint64_t i = static_cast<std::uint64_t>(first); i < options.count; i += static_cast<std::uint64_t>(step)) {
    matepos::TMatePositionSource source(options.seed * 2654435761u + static_cast<std::uint32_t>(i),
                                        test.plies >= 5 ? matepos::kLightMaterial : matepos::TMaterial{});
    const bool wantMate = (i & 1) == 0;
    TChessboard* b = nullptr;
    bool reference = false;
    // The board gets 0, 2 or 4 plies more than the mate needs: for "two" that is 3, 5 or 7. As
    // parity and i % 3 are independent, any six successive indexes cover each depth once with a
    // mate wanted and once without.
    const int plies = test.plies + 2 * static_cast<int>(i % 3);
    // When 400 tries find no board of the wanted kind, the last one is tested all the same. The
    // mates are therefore counted from the reference's answer, not from the wish.
    for (int tries = 0; tries < 400; ++tries) {
      b = source.Next(root, plies);
      reference = test.reference(b);
      if (reference == wantMate) break;
    }
    const TChessboard before = *b;
    const auto solverStart = std::chrono::steady_clock::now();
    const bool answer = test.solver(b);
    // Only the solver call is timed; finding the board and asking the reference stay outside.
    figures.solverSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - solverStart).count();
    ++figures.positions;
    figures.mates += reference;
    // A solver must hand the board back byte for byte as it got it, even when its answer is right.
    if (std::memcmp(&before, b, sizeof before) != 0) ++figures.changedBoards;
    if (answer != reference) {
      ++figures.disagreements;
      std::lock_guard<std::mutex> lock(printLock);
      // The limit holds per worker, so 4 threads print up to 80 lines; later disagreements are
      // still counted.
      if (figures.disagreements <= 20)
        std::printf("disagreement: %s (plies %d): solver %d, reference %d\n", matepos::Describe(b).c_str(),
                    b->m_usPliesLeft, answer, reference);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  if (!ParseOptions(argc, argv, options)) {
    Usage();
    return 2;
  }
  const TTest* test = nullptr;
  for (const TTest& t : kTests)
    if (options.test == t.name) test = &t;
  if (test == nullptr) {
    Usage();
    return 2;
  }

  // As in the program: the kernel's own questions reach the solvers too.
  InstallSearchHooks(&SearchLayerHooks());
  const auto start = std::chrono::steady_clock::now();
  // Sized in full before any thread starts, because the workers hold references to its elements.
  std::vector<TFigures> figures(static_cast<std::size_t>(options.threads));
  std::vector<std::thread> workers;
  std::mutex printLock;
  for (int t = 0; t < options.threads; ++t)
    workers.emplace_back(Run, std::cref(*test), std::cref(options), t, options.threads,
                         std::ref(figures[static_cast<std::size_t>(t)]), std::ref(printLock));
  for (std::thread& w : workers) w.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  TFigures total;
  for (const TFigures& f : figures) {
    total.positions += f.positions;
    total.mates += f.mates;
    total.disagreements += f.disagreements;
    total.changedBoards += f.changedBoards;
    // Summed over the threads, so it can exceed the wall time printed beside it.
    total.solverSeconds += f.solverSeconds;
  }
  std::printf(
      "test %s, seed %u: %llu positions, %llu with a mate, %llu without; %llu disagreements, %llu boards "
      "changed; %.1f s on %d threads, %.2f s of it in the solver\n",
      test->name, options.seed, static_cast<unsigned long long>(total.positions),
      static_cast<unsigned long long>(total.mates), static_cast<unsigned long long>(total.positions - total.mates),
      static_cast<unsigned long long>(total.disagreements), static_cast<unsigned long long>(total.changedBoards),
      seconds, options.threads, total.solverSeconds);
  // A changed board fails the run just as a wrong answer does.
  return total.disagreements == 0 && total.changedBoards == 0 ? 0 : 1;
}
