// solve [--threads N] [--all] [--brute-force] [--time-limit SECONDS] "<FEN>" <moves>
// solve [options] --collection FILE.cp [--problem K]
// solve [options] --regression FILE.cp [--mirror]
// solve [--threads N] [--all] [--time-limit SECONDS] --forced-mate LEVEL[/RELAX] "<FEN>" <moves>
// solve [--all] --defence "<FEN>" <moves>
// solve [--all] --analyse "<FEN>" <moves>
// solve --list-heuristics
// Every form takes --data-dir D: the precalculated mate data (the global
// register) are loaded from the folder D on demand, as the window loads
// them from its data folder; every data file found damaged or unreadable
// there is named on the error stream at the end. Without it no such data
// are used. solve --help prints the usage.
// White to play and mate in <moves>: every proven key move as "key e7e8q",
// then "result mate|none|stopped" and "time <ms>". Exit 0 for mate or
// none, 3 when the time limit stopped the solve, 2 for bad input. A problem
// of a collection that cannot be solved here gets "result error <reason>"
// and the others are solved; the run then exits 2. The regression test
// solves every problem of the collection as the window's test does, writes
// RegressionTest.log and prints its lines; exit 1 when a problem failed.
// The forced-mate search alone tries every first move with the forced-mate
// root at LEVEL (then at each of the RELAX levels above it for the moves
// not proven): "key ..." for each move it proves, then "result mate", or
// "result notfound" (a restricted search proves no "none"), and "time";
// with --time-limit, "result stopped" and exit 3 when the limit ended it
// (the keys printed are those proven before).
// --heuristics NAME[,NAME...] switches the named special heuristics on for
// every solve of the run (the names --list-heuristics prints, one a line,
// in any letter case); an unknown name exits 2 with the list. Keys found
// under them are verified against every Black reply before they are shown.
// The analyses of a position: --defence (Black to move, the FEN's
// en-passant square White's double step; White to mate in <moves> after
// Black's reply) prints Black's best defence as "defence h7h6", the other
// replies named as "equivalent ...", then "result mate <n>" (White's
// shortest mate after it), "result refuted" (no mate in <moves> after it),
// "result inconclusive" or "result stopped", and "time <ms>"; --analyse
// (White to move) prints the keys of the position analysis, tried at every
// mate length, under "depth <n>" lines (the fewest moves each mates in),
// then "result mate|none" and "time". --all asks for the more exact
// defence analysis (every reply that holds out as long), or for every key.
// --root-trace (a developer's option) prints, on the error stream after a
// threaded solve, the heuristics the last pass ran under and how busy the
// root workers were: per run the wall time,
// the busy and idle shares, the time with at most one worker busy and the
// processor time (in all and of the busiest worker: a loaded machine
// stretches the wall time, not these), and per root move its analyses,
// their busy time and each analysis's processor time and positions (marked
// exact when it searched without heuristics); last, after any
// solve, the positions the solve visited in all its threads (work that
// several workers repeated counts each time, so against one thread's count
// it shows what the threads searched twice).

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/chess_exception.h"
#include "board/global_register_registry.h"
#include "board/perft.h"
#include "board/search_hooks.h"
#include "board/text_error.h"
#include "forcedmate/forced_mate_layer_hooks.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "platform/atomic_file.h"
#include "platform/console_engine_host.h"
#include "platform/ticks.h"
#include "precalc/precalc_loader.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/position_legality.h"
#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"
#include "problem/run_options.h"
#include "problem/shown_board_moves.h"
#include "problem/start_history.h"
#include "problem/switched_heuristics.h"
#include "search/search_layer_hooks.h"
#include "session/brute_force_runs.h"
#include "session/defence_analysis.h"
#include "session/forced_mate_solve.h"
#include "session/position_analysis.h"
#include "session/regression_test.h"
#include "session/solve_session.h"

namespace {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_REGRESSION_FAILED = 1;
constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_STOPPED = 3;
constexpr long MAX_THREADS = 255;

struct TOptions {
  long threads = 0;  // 0: the problem's own choice
  bool all = false;
  bool bruteForce = false;
  std::int64_t timeLimit = -1;
  std::string fen;
  std::string moves;
  std::string collection;
  std::optional<std::int32_t> problem;
  bool regression = false;
  bool mirror = false;
  std::optional<TForcedMateRootSearchSettings> forcedMate;
  std::uint32_t heuristics = 0;
  bool listHeuristics = false;
  std::optional<std::string> dataDir;  // given, even empty
  bool defence = false;
  bool analyse = false;
  bool rootTrace = false;
};

class TBadInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void Usage(std::FILE* stream) {
  std::fputs(
      "usage: solve [--threads N] [--all] [--brute-force] [--time-limit SECONDS] \"<FEN>\" <moves>\n"
      "       solve [options] --collection FILE.cp [--problem K]\n"
      "       solve [options] --regression FILE.cp [--mirror]\n"
      "       solve [--threads N] [--all] [--time-limit SECONDS] --forced-mate LEVEL[/RELAX] \"<FEN>\" <moves>\n"
      "       solve [--all] --defence \"<FEN>\" <moves>\n"
      "       solve [--all] --analyse \"<FEN>\" <moves>\n"
      "       solve --list-heuristics\n"
      "options: --heuristics NAME[,NAME...] switches special heuristics on;\n"
      "         --data-dir D takes precalculated data from the folder D\n",
      stream);
}

// Digits only: no sign, no blanks.
long ReadNumber(std::string_view what, std::string_view text, long lo, long hi) {
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || text.front() < '0' || text.front() > '9' || error != std::errc() || stop != end || value < lo ||
      value > hi)
    throw TBadInput(std::string(what) + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                    ", not \"" + QuotedInput(text) + "\"");
  return value;
}

// LEVEL or LEVEL/RELAX: a level from 0 to 9, and the relax count the
// levels above it that are tried in turn, up to 9.
TForcedMateRootSearchSettings ReadForcedMate(std::string_view text) {
  constexpr long kHighestLevel = 9;
  // Without a level the FEN would be read as one.
  if (std::count(text.begin(), text.end(), '/') > 1 || StartsWithFenPlacement(text))
    throw TBadInput("--forced-mate needs its LEVEL[/RELAX] before the FEN, not \"" + QuotedInput(text) + "\"");
  const std::size_t slash = text.find('/');
  TForcedMateRootSearchSettings settings;
  settings.m_iLevel = static_cast<int>(ReadNumber("--forced-mate LEVEL", text.substr(0, slash), 0, kHighestLevel));
  if (slash != std::string_view::npos)
    settings.m_iRelaxCount = static_cast<int>(
        ReadNumber("--forced-mate RELAX", text.substr(slash + 1), 0, kHighestLevel - settings.m_iLevel));
  return settings;
}

std::string HeuristicNamesText() {
  std::string text;
  for (const std::string& name : SpecialHeuristicShortNames()) text += name + "\n";
  return text;
}

std::uint32_t ReadHeuristics(std::string_view text) {
  const THeuristicNameList list = ReadSpecialHeuristicNames(text);
  if (!list.m_bValid)
    throw TBadInput("unknown heuristic \"" + QuotedInput(list.m_sUnknown) + "\"; the heuristics are:\n" +
                    HeuristicNamesText());
  return list.m_uWord;
}

// The analyses of a position take a FEN and moves, and of the other options
// only --all, --heuristics and --data-dir.
void CheckAnalysisOptions(const TOptions& options) {
  if (!options.defence && !options.analyse) return;
  if (options.defence && options.analyse) throw TBadInput("--defence and --analyse exclude each other");
  if (!options.collection.empty() || options.forcedMate || options.bruteForce || options.timeLimit != -1 ||
      options.threads != 0)
    throw TBadInput(std::string(options.defence ? "--defence" : "--analyse") +
                    " takes a FEN and moves, with --all, --heuristics and --data-dir only");
}

// No FEN and no number of moves starts with a dash and a letter: "-x" and
// "--x" are options.
bool IsOptionLike(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return false;
  const char next = arg[1] == '-' && arg.size() > 2 ? arg[2] : arg[1];
  return next < '0' || next > '9';
}

// --help anywhere asks for the usage, whatever else is given.
bool AsksForHelp(int argc, char** argv) {
  return std::any_of(argv + 1, argv + argc, [](const char* arg) { return std::string_view(arg) == "--help"; });
}

TOptions ReadOptions(int argc, char** argv) {
  TOptions options;
  std::vector<std::string> positional;
  std::string_view collectionOption;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto value = [&]() -> const char* {
      if (i + 1 >= argc) throw TBadInput(std::string(arg) + " needs a value");
      return argv[++i];
    };
    if (arg == "--threads")
      options.threads = ReadNumber("--threads", value(), 1, MAX_THREADS);
    else if (arg == "--all")
      options.all = true;
    else if (arg == "--brute-force")
      options.bruteForce = true;
    else if (arg == "--time-limit")
      options.timeLimit = ReadNumber("--time-limit", value(), 1, 1000000);
    else if (arg == "--collection" || arg == "--regression") {
      // One collection a run: a second one would silently win.
      if (!collectionOption.empty())
        throw TBadInput(collectionOption == arg ? std::string(arg) + " names one collection, given twice"
                                                : "--collection and --regression exclude each other");
      collectionOption = arg;
      options.collection = value();
      options.regression = arg == "--regression";
    } else if (arg == "--mirror")
      options.mirror = true;
    else if (arg == "--forced-mate")
      options.forcedMate = ReadForcedMate(value());
    else if (arg == "--heuristics")
      options.heuristics = ReadHeuristics(value());
    else if (arg == "--list-heuristics")
      options.listHeuristics = true;
    else if (arg == "--data-dir")
      options.dataDir = value();
    else if (arg == "--defence")
      options.defence = true;
    else if (arg == "--analyse")
      options.analyse = true;
    else if (arg == "--root-trace")
      options.rootTrace = true;
    else if (arg == "--problem")
      options.problem = static_cast<std::int32_t>(ReadNumber("--problem", value(), 0, 2147483647));
    else if (IsOptionLike(arg))
      throw TBadInput("unknown option " + QuotedInput(arg));
    else
      positional.emplace_back(arg);
  }
  if (options.listHeuristics) {
    if (argc != 2) throw TBadInput("--list-heuristics takes nothing else");
    return options;
  }
  if (options.mirror && !options.regression) throw TBadInput("--mirror needs --regression");
  CheckAnalysisOptions(options);
  if (options.heuristics != 0 && (options.forcedMate || options.bruteForce))
    throw TBadInput(std::string(options.forcedMate ? "--forced-mate" : "--brute-force") + " takes no --heuristics");
  std::error_code ec;
  if (options.dataDir && !std::filesystem::is_directory(*options.dataDir, ec))
    throw TBadInput("--data-dir \"" + QuotedInput(*options.dataDir) + "\" is no folder");
  if (options.forcedMate && (!options.collection.empty() || options.bruteForce))
    throw TBadInput("--forced-mate takes a FEN and moves, with --threads, --all and --time-limit only");
  if (options.regression && options.problem) throw TBadInput("the regression test takes every problem");
  if (!options.collection.empty()) {
    if (!positional.empty()) throw TBadInput("a collection takes no FEN and no moves");
  } else {
    if (options.problem) throw TBadInput("--problem needs --collection");
    if (positional.size() != 2) throw TBadInput("expected \"<FEN>\" <moves>");
    options.fen = positional[0];
    options.moves = positional[1];
  }
  return options;
}

// The FEN's position and the moves it says were just played, which carry
// its castling and en-passant rights.
void SetUpPosition(TChessProblem* problem, const std::string& fen, TStartHistory& history) {
  TFenRights rights;
  try {
    rights = ReadStartPositionFen(problem->m_pStartBoard, fen);
  } catch (const ChessException& e) {
    throw TBadInput(e.what());
  }
  InstallStartHistory(problem->m_pStartBoard, rights, problem->m_nPlies, history);
}

void ApplyOptions(TChessProblem* problem, const TOptions& options) {
  if (options.all) problem->m_nRunOptions |= RO_ALLSOLUTIONS;
  if (options.threads > 0) SetThreadsOption(problem, static_cast<unsigned>(options.threads));
  if (options.heuristics != 0) SwitchOnSpecialHeuristics(problem, options.heuristics);
  problem->ForceState(TSolveState::Run, problem->Target());
}

// Sends the standard output to the error stream while it lives.
class TStdoutToStderr {
 public:
  TStdoutToStderr() {
    std::fflush(stdout);
    m_iSaved = dup(STDOUT_FILENO);
    if (m_iSaved >= 0) dup2(STDERR_FILENO, STDOUT_FILENO);
  }
  TStdoutToStderr(const TStdoutToStderr&) = delete;
  TStdoutToStderr& operator=(const TStdoutToStderr&) = delete;
  ~TStdoutToStderr() {
    std::fflush(stdout);
    if (m_iSaved < 0) return;
    dup2(m_iSaved, STDOUT_FILENO);
    close(m_iSaved);
  }

 private:
  int m_iSaved = -1;
};

// After the progress line, which ends in a carriage return.
void RunLineToStderr(const std::string& line) { std::fprintf(stderr, "\n%s", line.c_str()); }

double Ms(std::uint64_t us) { return static_cast<double>(us) / 1000.0; }

// The root workers' busy and idle time, from the root's trace.
void PrintRootTrace(const TRootTrace& trace) {
  for (const TRootRunSpan& run : trace.m_vRuns) {
    std::vector<const TRootAnalysisSpan*> spans;
    for (const TRootAnalysisSpan& a : trace.m_vAnalyses)
      if (a.m_ullStartUs >= run.m_ullStartUs && a.m_ullEndUs <= run.m_ullEndUs) spans.push_back(&a);
    const std::uint64_t wall = run.m_ullEndUs - run.m_ullStartUs;
    std::uint64_t busy = 0;
    // Busy workers over time: +1 at a span's start, -1 at its end.
    std::vector<std::pair<std::uint64_t, int>> events;
    for (const TRootAnalysisSpan* a : spans) {
      busy += a->m_ullEndUs - a->m_ullStartUs;
      events.emplace_back(a->m_ullStartUs, 1);
      events.emplace_back(a->m_ullEndUs, -1);
    }
    std::sort(events.begin(), events.end());
    std::uint64_t lonely = 0, at = run.m_ullStartUs;
    int running = 0;
    for (const auto& [t, d] : events) {
      if (running <= 1) lonely += t - at;
      at = t;
      running += d;
    }
    lonely += run.m_ullEndUs - at;
    const double capacity = static_cast<double>(wall) * run.m_usThreads;
    // Processor time: in all, and of the worker that used the most, which
    // bounds the wall time of the run on processors nobody else uses.
    std::vector<std::uint64_t> workerCpu(run.m_usThreads, 0);
    std::uint64_t cpu = 0;
    for (const TRootAnalysisSpan* a : spans) {
      cpu += a->m_ullCpuUs;
      if (a->m_ucWorker < workerCpu.size()) workerCpu[a->m_ucWorker] += a->m_ullCpuUs;
    }
    const std::uint64_t busiest = workerCpu.empty() ? 0 : *std::max_element(workerCpu.begin(), workerCpu.end());
    std::fprintf(stderr,
                 "trace run threads %u preparation %.1f ms wall %.1f ms busy %.1f%% idle %.1f%% one-or-none-busy %.1f "
                 "ms cpu %.1f ms "
                 "busiest-worker-cpu %.1f ms\n",
                 run.m_usThreads, Ms(run.m_ullPreparationUs), Ms(wall),
                 capacity > 0 ? 100.0 * static_cast<double>(busy) / capacity : 0.0,
                 capacity > 0 ? 100.0 - 100.0 * static_cast<double>(busy) / capacity : 0.0, Ms(lonely), Ms(cpu),
                 Ms(busiest));
    std::vector<TMove> moves;
    for (const TRootAnalysisSpan* a : spans)
      if (std::find_if(moves.begin(), moves.end(), [&](TMove m) { return MovesEqual(m, a->m_Move); }) == moves.end())
        moves.push_back(a->m_Move);
    for (const TMove& m : moves) {
      std::uint64_t moveBusy = 0, first = UINT64_MAX, last = 0;
      int analyses = 0, helpers = 0;
      for (const TRootAnalysisSpan* a : spans) {
        if (!MovesEqual(m, a->m_Move)) continue;
        ++analyses;
        helpers += a->m_bHelper ? 1 : 0;
        moveBusy += a->m_ullEndUs - a->m_ullStartUs;
        first = std::min(first, a->m_ullStartUs);
        last = std::max(last, a->m_ullEndUs);
      }
      std::fprintf(stderr, "trace move %s analyses %d helpers %d busy %.1f ms from %.1f to %.1f ms\n",
                   PerftMoveText(m).c_str(), analyses, helpers, Ms(moveBusy), Ms(first - run.m_ullStartUs),
                   Ms(last - run.m_ullStartUs));
      for (const TRootAnalysisSpan* a : spans)
        if (MovesEqual(m, a->m_Move))
          std::fprintf(stderr, "trace analysis %s worker %u%s%s%s from %.1f to %.1f ms cpu %.1f ms positions %llu\n",
                       PerftMoveText(m).c_str(), a->m_ucWorker, a->m_bHelper ? " helper" : "",
                       a->m_bDecided ? " answered" : "", a->m_bExact ? " exact" : "",
                       Ms(a->m_ullStartUs - run.m_ullStartUs), Ms(a->m_ullEndUs - run.m_ullStartUs), Ms(a->m_ullCpuUs),
                       static_cast<unsigned long long>(a->m_ullPositions));
    }
  }
}

// Solves one problem and prints its lines; true when the time limit stopped it.
bool SolveAndPrint(TChessProblem* problem, const TOptions& options) {
  if (options.rootTrace) problem->m_RootTrace.m_bOn = true;
  std::atomic<std::uint8_t> timeLimitHit{0};
  std::uint64_t elapsed = 0;
  TSolveSessionArgs args;
  args.m_pElapsed = &elapsed;
  args.m_pTimeLimitHit = &timeLimitHit;
  args.m_llTimeLimitSeconds = options.timeLimit;
  args.m_pfnRunLine = RunLineToStderr;
  TMoveList result;
  try {
    if (options.bruteForce || (problem->m_nRunOptions & (RO_BRUTEFORCE | RO_HYBRIDBRUTEFORCE)))
      HybridBruteForceSolve(problem, BRUTE_FORCE_RUN, result, args);
    else
      SolveSession(problem, result, args);
  } catch (const ChessException& e) {
    throw TBadInput(std::string("illegal position: ") + e.what());
  }
  for (const TMove& move : result.m_vMoves) std::printf("key %s\n", PerftMoveText(move).c_str());
  const bool stopped = timeLimitHit.load() != 0;
  std::printf("result %s\n", stopped ? "stopped" : result.Empty() ? "none" : "mate");
  std::printf("time %llu\n", static_cast<unsigned long long>(elapsed));
  std::fflush(stdout);
  if (options.rootTrace) {
    std::fprintf(stderr, "trace heuristics %s\n", problem->HeuristicsText().c_str());
    PrintRootTrace(problem->m_RootTrace);
    std::fprintf(stderr, "trace positions %llu\n",
                 static_cast<unsigned long long>(problem->m_nNodeCount.load(std::memory_order_relaxed)));
  }
  return stopped;
}

// Empty for a direct mate, the only kind solved here.
std::string UnsolvableReason(const TChessProblem* problem) {
  switch (problem->m_nType) {
    case PROBLEM_DIRECT_MATE:
      return {};
    case PROBLEM_SELFMATE:
      return GetStipulationText(problem) + " is a selfmate: only direct mates are solved here";
    case PROBLEM_MOVE_TASK:
      return "a problem without a stipulation (moves to play): only direct mates are solved here";
    default:
      return "a problem of unknown type: only direct mates are solved here";
  }
}

// The forced-mate root search alone, on the problem's start position.
int SolveByForcedMateRoot(TChessProblem* problem, const TOptions& options) {
  TForcedMateRootSearchSettings settings = *options.forcedMate;
  settings.m_uThreads = options.threads > 0 ? static_cast<unsigned>(options.threads) : 1;
  settings.m_bAllSolutions = options.all;
  const auto started = std::chrono::steady_clock::now();
  TForcedMateRootSearchResult result;
  try {
    // The search runs without a solve session: the session's watch stops
    // it at the deadline.
    std::optional<TSolveProgressThread> watch;
    if (options.timeLimit >= 0) {
      SetSolveDeadline(problem, GetTickCount64(), options.timeLimit, nullptr);
      watch.emplace(problem, false, 0);
    }
    result = SolveWithForcedMateRoot(problem, settings);
  } catch (const ChessException& e) {
    throw TBadInput(std::string("illegal position: ") + e.what());
  }
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  for (const TMove& move : result.m_vKeys) std::printf("key %s\n", PerftMoveText(move).c_str());
  std::printf("result %s\n", result.m_bStopped ? "stopped" : result.m_vKeys.empty() ? "notfound" : "mate");
  std::printf("time %lld\n", static_cast<long long>(elapsed));
  std::fflush(stdout);
  return result.m_bStopped ? EXIT_STOPPED : EXIT_DONE;
}

int SolvePosition(const TOptions& options) {
  const std::int64_t moves = ReadNumber("<moves>", options.moves, 1, (MAX_SEARCH_PLIES + 1) / 2);
  // Outlives the problem: its start board points into it.
  TStartHistory history;
  TChessProblem problem;
  problem.m_nId = 1;
  SetDirectMateMoves(&problem, static_cast<std::uint16_t>(moves));
  SetUpPosition(&problem, options.fen, history);
  ApplyOptions(&problem, options);
  if (options.forcedMate) return SolveByForcedMateRoot(&problem, options);
  return SolveAndPrint(&problem, options) ? EXIT_STOPPED : EXIT_DONE;
}

// The reader names the file as it was given, which may be of any length:
// cut like every echo of input.
std::string WithFileNameCut(std::string message, const std::string& name) {
  if (const std::size_t at = message.find(name); at != std::string::npos)
    message.replace(at, name.size(), QuotedInput(name));
  return message;
}

// A problem whose position no game can reach is read all the same, for its
// "result error": the others are solved.
void ReadCollection(const TOptions& options, TChessProblemFile& collection, TPositionRefusals& refusals) {
  try {
    // The reader notes each problem on the standard output, which holds
    // only the results here: its notes go with the progress.
    TStdoutToStderr notes;
    ReadProblemFileInto(options.collection, collection, false, &refusals);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    throw TBadInput(WithFileNameCut(e.what(), options.collection));
  }
}

// The numbers of the collection's problems as runs: "1 to 4, 6, 7, 9 to 12".
std::string ProblemNumbersText(const TChessProblemFile& collection) {
  std::string text;
  const auto& problems = collection.m_mapProblems;
  for (auto it = problems.begin(); it != problems.end();) {
    const std::int32_t first = it->first;
    std::int32_t last = first;
    for (++it; it != problems.end() && last < INT32_MAX && it->first == last + 1; ++it) last = it->first;
    if (!text.empty()) text += ", ";
    text += std::to_string(first);
    if (last != first) text += (last == first + 1 ? ", " : " to ") + std::to_string(last);
  }
  return text;
}

// Why the problem is not solved here, empty when it is.
std::string ReasonNotSolved(const TChessProblem* problem, const TPositionRefusals& refusals) {
  const auto refused = refusals.find(problem->m_nId);
  return refused != refusals.end() ? refused->second : UnsolvableReason(problem);
}

int SolveCollection(const TOptions& options) {
  TChessProblemFile collection;
  TPositionRefusals refusals;
  ReadCollection(options, collection, refusals);
  std::vector<TChessProblem*> problems;
  for (const auto& [number, problem] : collection.m_mapProblems)
    if (!options.problem || *options.problem == number) problems.push_back(problem);
  const std::string name = QuotedInput(options.collection);
  if (problems.empty() && options.problem && !collection.m_mapProblems.empty())
    throw TBadInput("no problem " + std::to_string(*options.problem) + " in " + name + "; its problems are " +
                    QuotedInput(ProblemNumbersText(collection)));
  if (problems.empty()) throw TBadInput("no problem in " + name);
  bool stopped = false;
  bool bad = false;
  for (TChessProblem* problem : problems) {
    if (!options.problem) std::printf("problem %d\n", problem->m_nId);
    std::string reason = ReasonNotSolved(problem, refusals);
    if (reason.empty()) {
      ApplyOptions(problem, options);
      try {
        stopped = SolveAndPrint(problem, options) || stopped;
      } catch (const TBadInput& e) {
        reason = e.what();
      }
      ReleaseSolveMemory(problem, nullptr);
    }
    if (reason.empty()) continue;
    // One bad problem does not keep the others from being solved.
    bad = true;
    std::printf("result error %s\n", reason.c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "solve: problem %d: %s\n", problem->m_nId, reason.c_str());
  }
  return bad ? EXIT_BAD_INPUT : stopped ? EXIT_STOPPED : EXIT_DONE;
}

// --- The analyses of a position -------------------------------------------

// The engine's reports of refutations in a console analysis: counted, so
// that a stopped analysis tells what it proved.
std::atomic<int> g_ReportedRefutations{0};

void CountRefutation(std::uint32_t, const char*, std::int32_t, const std::string&) { ++g_ReportedRefutations; }

// The FEN of a position with Black to move, read as a start position's is:
// its castling field, and its en-passant square, White's double step just
// played.
TFenRights ReadDefencePositionFen(TChessboard* board, const std::string& fen) {
  std::istringstream fields(fen);
  std::string placement, side;
  fields >> placement >> side;
  if (side != "b") throw TBadInput("--defence needs Black to move: \"" + QuotedInput(fen) + "\" must name side b");
  try {
    return ReadPositionFen(board, fen, TFenSide::Black);
  } catch (const ChessException& e) {
    throw TBadInput(e.what());
  }
}

std::uint64_t MillisecondsSince(std::chrono::steady_clock::time_point started) {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
}

// A problem of the console for an analysis: its stipulation and options.
void PrepareAnalysisProblem(TChessProblem& problem, const TOptions& options, std::uint16_t plies) {
  problem.m_nId = 1;
  problem.m_nPlies = plies;
  problem.m_nCurrentPlies = plies;
  if (options.heuristics != 0) SwitchOnSpecialHeuristics(&problem, options.heuristics);
  problem.m_nModeBits = MODE_SET_BY_CALLER | (options.all ? MODE_ALL_SOLUTIONS : MODE_KEY_MOVE);
  problem.m_pfnDroppedReply = CountRefutation;
  problem.StartRun();
}

// "depth <n>" and the keys that mate in n, shortest first.
void PrintKeysByDepth(const TPositionAnalysisResult& result) {
  int depth = -1;
  for (const TMove& key : result.m_vKeys) {
    const auto found = result.m_Depths.find(key);
    const int moves = found != result.m_Depths.end() ? (found->second + 1) / 2 : 0;
    if (moves != depth) std::printf("depth %d\n", moves);
    depth = moves;
    std::printf("key %s\n", PerftMoveText(key).c_str());
  }
}

int AnalysePosition(const TOptions& options) {
  const std::int64_t moves = ReadNumber("<moves>", options.moves, 1, (MAX_SEARCH_PLIES + 1) / 2);
  TStartHistory history;
  TChessProblem problem;
  SetDirectMateMoves(&problem, static_cast<std::uint16_t>(moves));
  SetUpPosition(&problem, options.fen, history);
  PrepareAnalysisProblem(problem, options, problem.m_nPlies);
  TChessboard* board = problem.m_pStartBoard;
  const auto started = std::chrono::steady_clock::now();
  TPositionAnalysisResult result;
  try {
    SetupStartPosition(board, problem.m_nPlies, true);
    result = RunPositionAnalysis(&problem, board, {options.all, false, true});
  } catch (const ChessException& e) {
    throw TBadInput(std::string("illegal position: ") + e.what());
  }
  PrintKeysByDepth(result);
  std::printf("result %s\n", result.m_bStopped ? "stopped" : result.m_vKeys.empty() ? "none" : "mate");
  std::printf("time %llu\n", static_cast<unsigned long long>(MillisecondsSince(started)));
  std::fflush(stdout);
  return result.m_bStopped ? EXIT_STOPPED : EXIT_DONE;
}

// After the defence: the moves White then needs, by the position analysis.
std::string LengthAfterDefence(TChessProblem& problem, TChessboard* board, TMove defence) {
  if (!TryMakeMoveOnBoard(board, defence)) return "inconclusive";
  TChessboard* after = ChildSlotOf(board);
  const std::uint8_t modeBits = problem.m_nModeBits;
  problem.m_nModeBits = MODE_SET_BY_CALLER | MODE_KEY_MOVE;
  const TPositionAnalysisResult result = RunPositionAnalysis(&problem, after, {false, false, true});
  problem.m_nModeBits = modeBits;
  if (result.m_bStopped) return "stopped";
  if (result.m_vKeys.empty()) return result.m_bPassWithoutHeuristicsOff ? "inconclusive" : "refuted";
  const auto found = result.m_Depths.find(result.m_vKeys.front());
  return "mate " + std::to_string(found != result.m_Depths.end() ? (found->second + 1) / 2 : 0);
}

int AnalyseDefence(const TOptions& options) {
  const std::int64_t moves = ReadNumber("<moves>", options.moves, 1, (MAX_SEARCH_PLIES - 1) / 2);
  const auto plies = static_cast<std::uint16_t>(2 * moves);
  TStartHistory history;
  TChessProblem problem;
  SetDirectMateMoves(&problem, static_cast<std::uint16_t>(moves + 1));
  PrepareAnalysisProblem(problem, options, static_cast<std::uint16_t>(plies + 1));
  TChessboard* board = problem.m_pStartBoard;
  const TFenRights rights = ReadDefencePositionFen(board, options.fen);
  InstallStartHistory(board, rights, plies, history);
  const auto started = std::chrono::steady_clock::now();
  TDefenceAnalysisResult result;
  std::string length = "stopped";
  try {
    SetupStartPosition(board, plies, true);
    TDefenceAnalysisOptions analysis;
    analysis.m_bQuick = !options.all;
    analysis.m_fnRefutationsReported = [] { return g_ReportedRefutations.load() != 0; };
    result = RunDefenceAnalysis(&problem, board, analysis);
    if (result.m_Outcome == TDefenceOutcome::Found)
      length = result.m_usMatePliesAfterDefence != 0
                   ? "mate " + std::to_string((result.m_usMatePliesAfterDefence + 1) / 2)
                   : LengthAfterDefence(problem, board, result.m_vMoves.front());
  } catch (const ChessException& e) {
    throw TBadInput(std::string("illegal position: ") + e.what());
  }
  if (result.m_Outcome == TDefenceOutcome::Found) {
    std::printf("defence %s\n", PerftMoveText(result.m_vMoves.front()).c_str());
    for (std::size_t i = 1; i < result.m_vMoves.size(); ++i)
      std::printf("equivalent %s\n", PerftMoveText(result.m_vMoves[i]).c_str());
    for (const TLastMoveText& equivalent : result.m_vEquivalents)
      std::printf("equivalent %s\n", PerftMoveText(equivalent.m_Move).c_str());
  } else if (result.m_Outcome == TDefenceOutcome::NoMove) {
    length = "none";
  } else if (result.m_Outcome == TDefenceOutcome::Repetition) {
    length = "inconclusive";
  }
  std::printf("result %s\n", length.c_str());
  std::printf("time %llu\n", static_cast<unsigned long long>(MillisecondsSince(started)));
  std::fflush(stdout);
  return length == "stopped" ? EXIT_STOPPED : EXIT_DONE;
}

// The regression test without a window: each problem is solved where it
// stands, through the same session as every solve.
class TConsoleRegression final : public IRegressionDriver {
 public:
  TConsoleRegression(const TOptions& options, const TPositionRefusals& refusals)
      : m_Options(options), m_Refusals(refusals) {}

  bool IsOn() override { return true; }
  bool ShowProblem(TChessProblem*) override { return true; }
  void Solve(TChessProblem* problem, bool) override {
    const std::string reason = ReasonNotSolved(problem, m_Refusals);
    if (!reason.empty()) {
      Fail(problem, reason);
      return;
    }
    ApplyOptions(problem, m_Options);
    std::atomic<std::uint8_t> timeLimitHit{0};
    TSolveSessionArgs args;
    args.m_bRegression = true;
    args.m_pTimeLimitHit = &timeLimitHit;
    args.m_llTimeLimitSeconds = m_Options.timeLimit;
    TMoveList result;
    try {
      if (m_Options.bruteForce || (problem->m_nRunOptions & (RO_BRUTEFORCE | RO_HYBRIDBRUTEFORCE)))
        HybridBruteForceSolve(problem, BRUTE_FORCE_RUN, result, args);
      else
        SolveSession(problem, result, args);
    } catch (const ChessException& e) {
      Fail(problem, std::string("illegal position: ") + e.what());
    }
    if (timeLimitHit.load() != 0 && m_Options.timeLimit != -1)
      WriteRegressionLogLine(problem, "Solving time limit hit: " + std::to_string(m_Options.timeLimit) + " seconds\n");
    // The key is played, as the window plays it: the main-variant checks go on from there.
    m_pShown = nullptr;
    if (!result.Empty() && EnsureSearchContext(problem->m_pStartBoard) &&
        TryMakeMoveOnBoard(problem->m_pStartBoard, result.m_vMoves.front()))
      m_pShown = ChildSlotOf(problem->m_pStartBoard);
  }
  // No tablebase is asked here.
  bool TablebaseCovers(const TChessProblem*) override { return false; }
  bool LastShownMove(TShownMove& move) override {
    if (m_pShown == nullptr || m_pShown->m_pParent == nullptr) return false;
    move.m_Move = m_pShown->m_LastMove;
    std::copy(std::begin(m_pShown->m_pParent->m_ucSquares), std::end(m_pShown->m_pParent->m_ucSquares),
              move.m_ucBefore.begin());
    return true;
  }
  void AnalyseShownPosition(TChessProblem* problem, bool allSolutions) override {
    TChessboard* board = m_pShown;
    if (board == nullptr || board->m_usPliesLeft == 0) return;
    TMove move{};
    try {
      move = board->IsWhiteToMove() ? ContinuationOf(problem, board, allSolutions)
                                    : DefenceOf(problem, board, allSolutions);
    } catch (const ChessException& e) {
      Fail(problem, std::string("illegal position: ") + e.what());
    }
    if (!move.IsNull() && TryMakeMoveOnBoard(board, move)) m_pShown = ChildSlotOf(board);
  }
  void EndPass(TChessProblem* problem) override {
    m_pShown = nullptr;
    ReleaseSolveMemory(problem, nullptr);
  }

  bool Failed() const { return m_bFailed; }

 private:
  void Fail(const TChessProblem* problem, const std::string& reason) {
    m_bFailed = true;
    std::fprintf(stderr, "solve: problem %d: %s\n", problem->m_nId, reason.c_str());
  }

  // The analyses of the main-variant checks, on the position the line reached.
  static TMove ContinuationOf(TChessProblem* problem, TChessboard* board, bool allSolutions) {
    const std::uint8_t modeBits = problem->m_nModeBits;
    problem->m_nModeBits = MODE_SET_BY_CALLER | (allSolutions ? MODE_ALL_SOLUTIONS : MODE_KEY_MOVE);
    problem->StartRun();
    const std::uint16_t rootPlies = board->m_usRootPlies;
    board->m_usRootPlies = board->m_usPliesLeft;
    const TPositionAnalysisResult result = RunPositionAnalysis(problem, board, {allSolutions, false});
    board->m_usRootPlies = rootPlies;
    problem->m_nModeBits = modeBits;
    return result.m_vKeys.empty() ? TMove{} : result.m_vKeys.front();
  }
  static TMove DefenceOf(TChessProblem* problem, TChessboard* board, bool allSolutions) {
    problem->StartRun();
    TDefenceAnalysisOptions options;
    options.m_bQuick = !allSolutions;
    const TDefenceAnalysisResult result = RunDefenceAnalysis(problem, board, options);
    return result.m_Outcome == TDefenceOutcome::Found ? result.m_vMoves.front() : TMove{};
  }

  const TOptions& m_Options;
  const TPositionRefusals& m_Refusals;
  bool m_bFailed = false;
  TChessboard* m_pShown = nullptr;  // the end of the line the checks play
};

// Set by the printed log lines: a problem failed its test.
std::atomic<bool> g_RegressionLineFailed{false};

void PrintRegressionLine(const std::string& line) {
  if (IsRegressionFailureLine(line)) g_RegressionLineFailed = true;
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
}

int RunRegression(const TOptions& options) {
  TChessProblemFile collection;
  TPositionRefusals refusals;
  ReadCollection(options, collection, refusals);
  std::vector<TChessProblem*> problems;
  for (const auto& [number, problem] : collection.m_mapProblems) problems.push_back(problem);
  StartRegressionLog();
  SetRegressionLogEcho(PrintRegressionLine);
  TConsoleRegression driver(options, refusals);
  const TRegressionStop stop = RunRegressionTest(problems, options.mirror, driver);
  SetRegressionLogEcho(nullptr);
  return stop.m_bStopped || driver.Failed() || g_RegressionLineFailed.load() ? EXIT_REGRESSION_FAILED : EXIT_DONE;
}

}  // namespace

int main(int argc, char** argv) {
  // A solve session writes files (the auto-save of its register): past the
  // file-size limit they fail instead of ending the solve.
  IgnoreFileSizeSignal();
  InstallSearchHooks(&SearchLayerHooks());
  InstallForcedMateLayerHooks();
  InstallHeuristicsLayerHooks();
  if (AsksForHelp(argc, argv)) {
    Usage(stdout);
    return EXIT_DONE;
  }
  if (argc < 2) {
    Usage(stderr);
    return EXIT_BAD_INPUT;
  }
  try {
    const TOptions options = ReadOptions(argc, argv);
    if (options.listHeuristics) {
      std::fputs(HeuristicNamesText().c_str(), stdout);
      return EXIT_DONE;
    }
    // A refused data file is named on the error stream when it is refused.
    static TConsoleEngineHost host("solve");
    TPrecalcLoadSettings load = GetPrecalcLoadSettings();
    load.m_pHost = &host;
    SetPrecalcLoadSettings(load);
    if (options.dataDir) InstallPrecalcLoader(*options.dataDir);
    int code = 0;
    if (options.defence)
      code = AnalyseDefence(options);
    else if (options.analyse)
      code = AnalysePosition(options);
    else if (options.regression)
      code = RunRegression(options);
    else
      code = options.collection.empty() ? SolvePosition(options) : SolveCollection(options);
    if (const std::string refusal = LastGlobalRegisterLoadError(); !refusal.empty() && !host.HasWritten(refusal))
      std::fprintf(stderr, "solve: %s\n", refusal.c_str());
    // The registry keeps what it loaded until it is told to let go.
    UnloadGlobalRegisters(false);
    return code;
  } catch (const TBadInput& e) {
    std::fprintf(stderr, "solve: %s\n", e.what());
    return EXIT_BAD_INPUT;
  } catch (const std::bad_alloc&) {
    std::fputs("solve: not enough memory: the solve was ended\n", stderr);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "solve: %s\n", e.what());
    return 1;
  }
}
