// Special heuristics may prune, never invent: with the heuristics layer in
// place (the White candidate filter among it) and any of them switched on,
// alone or together, an all-solutions solve proves exactly the keys of the
// brute-force reference, on the sample collection and on seeded random
// mates in two to four, with the serial root (one thread) and the threaded
// one (two).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "forcedmate/forced_mate_dispatch.h"
#include "forcedmate/forced_mate_layer_hooks.h"
#include "forcedmate/forced_mate_root_search.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "mate_positions.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"
#include "problem/run_options.h"
#include "problem/solve_pass.h"
#include "problem/switched_heuristics.h"
#include "reference_check.h"
#include "search/moves_log.h"
#include "search/search_layer_hooks.h"
#include "session/forced_mate_solve.h"
#include "session/solve_session.h"
#include "temp_folder.h"
#include "test_positions.h"
#include "working_directory.h"

namespace {

class HeuristicSoundness : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallSearchHooks(&SearchLayerHooks());
    // The heuristics' own entry, as the program installs it: the filter and
    // the scorers take part in every solve of the harness.
    InstallHeuristicsLayerHooks();
    // The root's choice too, which the program does not ask yet: its
    // picks must be as sound as any other.
    InstallHooks(&HeuristicsLayerRelaxationHooksWithChoice());
    InstallForcedMateLayerHooks();
  }
  void TearDown() override {
    InstallSearchHooks(nullptr);
    InstallForcedMateWorkerNodes(nullptr);
  }
};

struct TPosition {
  std::string fen;  // placement and side, as Describe writes it
  int moves;
  std::vector<std::string> keys;  // by the reference, in text order
};

std::vector<std::string> Texts(const TMoveList& moves) {
  std::vector<std::string> texts;
  for (const TMove& move : moves.m_vMoves) texts.push_back(movetest::MoveText(move));
  std::sort(texts.begin(), texts.end());
  return texts;
}

void AddWithReference(std::vector<TPosition>& positions, TChessboard* b, int plies) {
  positions.push_back({matepos::Describe(b), (plies + 1) / 2, refcheck::ReferenceKeys(b, plies)});
}

std::vector<TPosition> SampleCollection() {
  TChessProblemFile collection;
  ReadProblemFileInto(TESSARINE_SAMPLE_COLLECTION, collection, false);
  std::vector<TPosition> positions;
  for (const auto& [id, problem] : collection.m_mapProblems) {
    const std::string fen = matepos::Describe(problem->m_pStartBoard);
    movetest::TRootBoard root(fen.c_str(), problem->m_nPlies);
    EXPECT_TRUE(root.IsSetUp()) << fen;
    UseSearchLayerHooks(root.get());
    AddWithReference(positions, root.get(), problem->m_nPlies);
  }
  return positions;
}

// Mates in two, three and four (the last the only ones the heuristics
// reach: the root chooses them from four moves on), about half with a key.
std::vector<TPosition> RandomMates() {
  matepos::TMatePositionSource source(9301, matepos::kLightMaterial);
  movetest::TRootBoard root;
  UseSearchLayerHooks(root.get());
  std::vector<TPosition> positions;
  const int count = 12 / refcheck::kScale;
  for (int i = 0; i < count; ++i) {
    const int plies = 3 + 2 * (i % 3);
    const bool wantKey = (i & 1) == 0;
    for (int tries = 0; tries < 200; ++tries) {
      TChessboard* b = source.Next(root, plies);
      // En passant is not written into the placement: those stay out.
      if (b != root.get()) continue;
      if (refcheck::ReferenceKeys(b, plies).empty() != wantKey) {
        AddWithReference(positions, b, plies);
        break;
      }
    }
  }
  return positions;
}

struct THeuristicSet {
  std::string name;
  std::uint32_t word;
};

// The root's own choice alone, then beside it every named heuristic alone,
// a few mixed sets and all of them.
std::vector<THeuristicSet> HeuristicSets() {
  std::vector<THeuristicSet> sets{{"the choice alone", 0}};
  std::uint32_t all = 0;
  for (const std::string& name : SpecialHeuristicShortNames()) {
    const THeuristicNameList one = ReadSpecialHeuristicNames(name);
    sets.push_back({name, one.m_uWord});
    all |= one.m_uWord;
  }
  for (const char* mixed :
       {"KEEPKINGONTHEEDGE,FINDFORCEDMATE,3MOVESTOMATE", "USEBLOCKBLACKPAWNSLEVEL,SINGLEQUEENMATE,DONTLETFIGUREUNBLOCK",
        "ZUGZWANG,SEASNAKE,KEYWHITEFIGURE,CAPTUREKNIGHT",
        "KEEPKINGWITHINEXTEDGE,ASSERTBLACKKINGSURROUNDED,DONTLOSEANYFIGURES,SAVEQUEEN/ROOK"}) {
    const THeuristicNameList list = ReadSpecialHeuristicNames(mixed);
    EXPECT_TRUE(list.m_bValid) << mixed;
    sets.push_back({mixed, list.m_uWord});
  }
  sets.push_back({"all", all});
  return sets;
}

std::vector<std::string> Solve(const TPosition& p, std::uint32_t heuristics, unsigned threads, bool all) {
  TChessProblem problem;
  problem.m_nId = 1;
  bool castlingRestricted = false;
  bool enPassant = false;
  EXPECT_TRUE(ParseFen(problem.m_pStartBoard, p.fen.c_str(), castlingRestricted, enPassant)) << p.fen;
  SetDirectMateMoves(&problem, static_cast<std::uint16_t>(p.moves));
  if (all) problem.m_nRunOptions |= RO_ALLSOLUTIONS;
  SetThreadsOption(&problem, threads);
  SwitchOnSpecialHeuristics(&problem, heuristics);
  TMoveList result;
  TSolveSessionArgs args;
  args.m_pfnRunLine = [](const std::string&) {};
  SolveSession(&problem, result, args);
  return Texts(result);
}

TEST_F(HeuristicSoundness, EveryHeuristicSetProvesExactlyTheReferenceKeys) {
  std::vector<TPosition> positions = SampleCollection();
  const std::vector<TPosition> random = RandomMates();
  positions.insert(positions.end(), random.begin(), random.end());
  const int withKeys = static_cast<int>(
      std::count_if(positions.begin(), positions.end(), [](const TPosition& p) { return !p.keys.empty(); }));
  ASSERT_GT(withKeys, 0);
  ASSERT_LT(withKeys, static_cast<int>(positions.size()));
  const std::vector<THeuristicSet> sets = HeuristicSets();
  ASSERT_GT(sets.size(), 20u);
  for (std::size_t s = 0; s < sets.size(); ++s) {
    const unsigned threads = s % 2 == 0 ? 1u : 2u;
    for (const TPosition& p : positions) {
      const std::vector<std::string> keys = Solve(p, sets[s].word, threads, true);
      EXPECT_EQ(keys, p.keys) << p.fen << " #" << p.moves << " under " << sets[s].name << ", " << threads
                              << " thread(s)";
      if (keys != p.keys) return;
    }
  }
}

// SH_SEASNAKE alone on mates in five: its own White generation runs at the
// nodes with seven plies and fewer (the pattern's squares unset, so every
// White move), and the keys stay the reference's, on one thread and on
// workers that wait for each other's analyses before they relax.
TEST_F(HeuristicSoundness, TheSeaSnakeOnMatesInFiveProvesExactlyTheReferenceKeys) {
  matepos::TMatePositionSource source(5309, matepos::kLightMaterial);
  movetest::TRootBoard root;
  UseSearchLayerHooks(root.get());
  const int count = 4 / refcheck::kScale + 1;
  int solved = 0;
  for (int tries = 0; tries < 400 && solved < count; ++tries) {
    TChessboard* b = source.Next(root, 9);
    if (b != root.get()) continue;
    const TPosition p{matepos::Describe(b), 5, refcheck::ReferenceKeys(b, 9)};
    for (const unsigned threads : {1u, 2u, 4u}) {
      const std::vector<std::string> keys = Solve(p, SH_SEASNAKE, threads, true);
      EXPECT_EQ(keys, p.keys) << p.fen << " #5 under SH_SEASNAKE, " << threads << " thread(s)";
    }
    ++solved;
  }
  EXPECT_EQ(solved, count);
}

// The forced-mate search grades Black's replies with the reduced scorer in
// its short solvers and light nodes: at the levels the benchmarks use, on
// one thread and on eight, every key it proves is a reference key.
TEST_F(HeuristicSoundness, EveryForcedMateKeyIsAReferenceKey) {
  std::vector<TPosition> positions = RandomMates();
  ASSERT_FALSE(positions.empty());
  int proven = 0;
  for (const TPosition& p : positions)
    for (const int level : {2, 3, 5})
      for (const unsigned threads : {1u, 8u}) {
        TChessProblem problem;
        problem.m_nId = 1;
        SetDirectMateMoves(&problem, static_cast<std::uint16_t>(p.moves));
        ASSERT_TRUE(SetUpPosition(*problem.m_pStartBoard, p.fen.c_str(), 2 * p.moves - 1)) << p.fen;
        EnsureSearchContext(problem.m_pStartBoard);
        if (threads > 1) {
          problem.m_nMultithreadingLevels = 2;
          problem.m_pStartBoard->m_pSearchContext->m_State->m_Thread.m_ucWorkersPerLevel = 2;
        }
        TForcedMateRootSearchSettings settings;
        settings.m_iLevel = level;
        settings.m_uThreads = threads;
        settings.m_bAllSolutions = true;
        const TForcedMateRootSearchResult result = SolveWithForcedMateRoot(&problem, settings);
        EXPECT_FALSE(result.m_bStopped) << p.fen;
        for (const TMove& key : result.m_vKeys) {
          ++proven;
          const std::string text = movetest::MoveText(key);
          EXPECT_NE(std::find(p.keys.begin(), p.keys.end(), text), p.keys.end())
              << p.fen << " #" << p.moves << ", " << text << ", level " << level << ", " << threads << " threads";
        }
      }
  EXPECT_GT(proven, 0);
}

// The default solve (the root's choice, first key sought) reports a key
// only where the reference has one, and then one of the reference's.
TEST_F(HeuristicSoundness, TheFirstKeyOfTheDefaultSolveIsAReferenceKey) {
  std::vector<TPosition> positions = SampleCollection();
  const std::vector<TPosition> random = RandomMates();
  positions.insert(positions.end(), random.begin(), random.end());
  for (const unsigned threads : {1u, 2u})
    for (const TPosition& p : positions) {
      const std::vector<std::string> keys = Solve(p, 0, threads, false);
      if (p.keys.empty()) {
        EXPECT_TRUE(keys.empty()) << p.fen << " #" << p.moves << ", " << threads << " thread(s)";
        continue;
      }
      ASSERT_FALSE(keys.empty()) << p.fen << " #" << p.moves << ", " << threads << " thread(s)";
      EXPECT_NE(std::find(p.keys.begin(), p.keys.end(), keys.front()), p.keys.end())
          << p.fen << " #" << p.moves << " gave " << keys.front() << ", " << threads << " thread(s)";
    }
}

// A Black bishop sealed behind its blocked pawns on b5 d5 f5 h5 gives the
// passes one-colour play: the bishop lifted, Black free to pass, White kept
// off the region. Every solve still gives exactly the reference's keys.
TEST_F(HeuristicSoundness, SealedBishopPlayProvesExactlyTheReferenceKeys) {
  const struct {
    const char* fen;
    int moves;
  } rows[] = {
      {"8/3b4/8/1p1p1p1p/1P1P1P1P/4R3/2K5/k7 w", 2},
      {"8/3b4/8/1p1p1p1p/1P1P1P1P/4R3/2K5/k7 w", 1},
      {"8/3b4/8/1p1p1p1p/1P1P1P1P/6Q1/2K5/k7 w", 2},
  };
  for (const auto& row : rows) {
    movetest::TRootBoard root(row.fen, 2 * row.moves - 1);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    const TPosition p{row.fen, row.moves, refcheck::ReferenceKeys(root.get(), 2 * row.moves - 1)};
    ASSERT_FALSE(p.keys.empty()) << row.fen;
    for (const unsigned threads : {1u, 2u}) {
      EXPECT_EQ(Solve(p, 0, threads, true), p.keys) << row.fen << " #" << row.moves << ", " << threads << " thread(s)";
      const std::vector<std::string> first = Solve(p, 0, threads, false);
      ASSERT_FALSE(first.empty()) << row.fen;
      EXPECT_NE(std::find(p.keys.begin(), p.keys.end(), first.front()), p.keys.end()) << row.fen;
    }
  }
}

// A problem's own options in its .cp text, and what the user switches on,
// reach the solve: the passes of the moves log name them, and the keys stay
// the reference's.
TEST_F(HeuristicSoundness, OptionsOfTheProblemAndSwitchedOnHeuristicsReachTheSolve) {
  struct TCase {
    const char* options;
    std::uint32_t switchedOn;
    std::vector<std::string> named;
  };
  const TCase cases[] = {
      // The strict king-on-the-edge form is shown under its own name.
      {"SH_KEEPKINGONTHEEDGE () SH_3MOVESTOMATE ()", 0, {"SH_DONTLETKINGMOVE", "SH_3MOVESTOMATE"}},
      {"", SH_AREKINGSNEAR | SH_DONTRECEDEBLACKKING, {"SH_AREKINGSNEAR", "SH_DONTRECEDEBLACKKING"}},
  };
  const std::string fen = "6k1/4K3/8/8/7p/R7/8/5N2";
  movetest::TRootBoard root((fen + " w").c_str(), 7);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  const std::vector<std::string> keys = refcheck::ReferenceKeys(root.get(), 7);
  ASSERT_FALSE(keys.empty());
  for (const TCase& c : cases) {
    TScopedWorkingDirectory directory;
    const std::string path = directory.Folder().File("options.cp");
    TTempFolder::Write(path, std::string("3 #4 ") + c.options + " { FEN: " + fen + " }\n");
    TChessProblemFile collection;
    ReadProblemFileInto(path, collection, false);
    ASSERT_EQ(collection.m_mapProblems.size(), 1u);
    TChessProblem* problem = collection.m_mapProblems.begin()->second;
    problem->m_nRunOptions |= RO_ALLSOLUTIONS;
    problem->m_Settings.m_bLogMoves = true;
    SetThreadsOption(problem, 1);
    SwitchOnSpecialHeuristics(problem, c.switchedOn);
    TMoveList result;
    TSolveSessionArgs args;
    args.m_pfnRunLine = [](const std::string&) {};
    SolveSession(problem, result, args);
    EXPECT_EQ(Texts(result), keys) << c.options;
    ReleaseSolveMemory(problem, nullptr);
    const std::string log = TTempFolder::Read(directory.Folder().File(MovesLogFileName(3, 0)));
    const std::size_t pass = log.find(" Pass 1a ");
    ASSERT_NE(pass, std::string::npos) << c.options;
    const std::string passLine = log.substr(pass, log.find('\n', pass) - pass);
    for (const std::string& name : c.named) EXPECT_NE(passLine.find(name), std::string::npos) << passLine;
  }
}

}  // namespace
