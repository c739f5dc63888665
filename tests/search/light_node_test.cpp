// The nodes of the defence analysis: the light White node (kind 2), the
// analysis's own White node (kind 1) and their Black halves. Their answers
// agree with the minimax reference; the light node keeps the proof-node
// count (the size of White's mating tree) and files the cost of what it
// stores; the analysis's Black half examines, reports and measures every
// reply of the analysed position.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "attached_board.h"
#include "board/heuristics_key.h"
#include "board/make_white_move.h"
#include "board/special_heuristic_bits.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "problem/heuristic_snapshot.h"
#include "problem/solve_bookkeeping.h"
#include "reference_check.h"
#include "register_test_support.h"
#include "search/find_mate.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

// A problem as the defence analysis runs it: its own register, the depth
// slots and the flag of the running analysis.
struct TAnalysisProblem {
  TChessProblem problem;
  TAggregatedTemporaryChessboardRegister* reg;

  explicit TAnalysisProblem(bool analysis = true) {
    reg = &GetTemporaryRegister(&problem);
    reg->SetSlotCount(0x4000);
    register_test::SetEntryQuota(*reg, 1u << 20);
    AcquireSolveMemory(&problem);
    problem.m_bDefenceAnalysis = analysis ? 1 : 0;
  }
  std::uint64_t Proof() const { return problem.m_nNodeCount2.load(); }
  std::uint64_t Nodes() const { return problem.m_nNodeCount.load(); }
};

// --- Chess truth ---------------------------------------------------------

TAnalysisProblem* g_pShared = nullptr;  // the register the sample shares

// The light node as the Black halves call it (no entry probe), as the
// probes call it (entry probe) and with the moves log, and the analysis's
// own node: every one answers as the reference does.
bool NodesMate(TChessboard* b) {
  TAttached attached(b, &g_pShared->problem, 11);
  const TNodeResult light = FindMate<2, false, true>(b, false);
  EXPECT_TRUE(light == TNodeResult::Mate || light == TNodeResult::NoMate)
      << static_cast<int>(light) << " " << matepos::Describe(b);
  EXPECT_EQ((FindMate<2, false, true>(b, true)), light) << "probing: " << matepos::Describe(b);
  EXPECT_EQ((FindMate<2, true, true>(b, false)), light) << "logged: " << matepos::Describe(b);
  EXPECT_EQ((FindMate<1, false, true>(b, true)), light) << "kind 1: " << matepos::Describe(b);
  return light == TNodeResult::Mate;
}

using materef::ReferenceMates;

TEST(LightNode, AgreesWithTheReferenceUpToThreeMoves) {
  // The register answers within the analysis only with the costs the nodes
  // filed: a wrong cost or a wrong stored answer would show here.
  TAnalysisProblem shared;
  g_pShared = &shared;
  const int mates = refcheck::Run({NodesMate, ReferenceMates, {1, 3, 3}, 400, 2024, {}});
  const int deep = refcheck::Run({NodesMate, ReferenceMates, {5, 5, 5}, 150, 2025, matepos::kLightMaterial});
  g_pShared = nullptr;
  EXPECT_GT(mates, 400 / refcheck::kScale / 3);
  EXPECT_GT(deep, 150 / refcheck::kScale / 3);
  EXPECT_GT(shared.reg->GetElementsIn(), 0u);
  EXPECT_GT(shared.problem.m_pSolveState->m_mapSolvedPositionCosts.PositionCount(), 0u);
}

// The Black halves of kinds 1 and 2 after every White move: the light
// half, the analysis's half at the analysed level (every reply examined)
// and below it, each against the reference.
TEST(LightNode, BlackHalvesAgreeWithTheReference) {
  matepos::TMatePositionSource source(3131);
  matepos::TMatePositionSource light(3132, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  TAnalysisProblem shared;
  const int count = 150 / refcheck::kScale;
  int keysSeen = 0;
  for (int i = 0; i < count; ++i) {
    const int plies = i % 3 == 2 ? 5 : 3;
    // Every other position with a key, so that mated halves come up.
    TChessboard* b = nullptr;
    std::vector<std::string> keys;
    for (int tries = 0; tries < 400; ++tries) {
      b = plies == 5 ? light.Next(root, plies) : source.Next(root, plies);
      if (b->m_usPliesLeft != plies) continue;
      keys = refcheck::ReferenceKeys(b, plies);
      if (keys.empty() == (i % 2 == 1)) break;
    }
    keysSeen += !keys.empty();
    TMove moves[materef::kMoveRoom];
    const int n = materef::LegalMoves(b, moves);
    TAttached attached(b, &shared.problem, 11);
    for (int m = 0; m < n; ++m) {
      TChessboard* after = ChildSlotOf(b);
      *after = *b;
      after->m_pParent = b;
      TMove made = moves[m];
      const std::string text = movetest::MoveText(moves[m]);
      const bool key = std::find(keys.begin(), keys.end(), text) != keys.end();
      if (MakeWhiteMove(after, made) == MAKE_MOVE_REFUSED) {
        // The material rules refuse only moves after which White cannot
        // mate.
        EXPECT_FALSE(key) << matepos::Describe(b) << " " << text;
        continue;
      }
      const TNodeResult expected = key ? TNodeResult::Mate : TNodeResult::NoMate;
      const std::string where = matepos::Describe(b) + " " + text;
      const TChessboard before = *after;
      EXPECT_EQ((FindMateBlackToMove<2, false>(after)), expected) << "kind 2: " << where;
      shared.problem.m_shAnalysisPlies = static_cast<std::int16_t>(after->m_usPliesLeft);
      shared.problem.m_vPreferredFirstMoves.clear();
      shared.problem.m_vPreferredFirstMoveEnabled.clear();
      EXPECT_EQ((FindMateBlackToMove<1, false>(after)), expected) << "kind 1, analysed: " << where;
      shared.problem.m_shAnalysisPlies = 0;
      EXPECT_EQ((FindMateBlackToMove<1, true>(after)), expected) << "kind 1, below: " << where;
      EXPECT_EQ(std::memcmp(before.m_ucSquares, after->m_ucSquares, 64), 0) << where;
    }
  }
  EXPECT_GT(keysSeen, count / 3);
}

// --- Proof-node count ----------------------------------------------------

// One ply: both counts rise by one, the depth slot holds the count before,
// and the mate in one keeps its count.
TEST(LightNode, OnePlyCountsItselfInBothCounts) {
  const struct {
    const char* fen;
    TNodeResult result;
  } cases[] = {{"k7/8/1K6/8/8/8/8/7R w", TNodeResult::Mate}, {"k7/8/8/1K6/8/8/8/7R w", TNodeResult::NoMate}};
  for (const auto& c : cases) {
    TAnalysisProblem p;
    TRootBoard root(c.fen, 1);
    ASSERT_TRUE(root.IsSetUp());
    UseSearchLayerHooks(root.get());
    TAttached attached(root.get(), &p.problem, 1);
    p.problem.m_nNodeCount2 = 100;
    p.problem.m_pSolveState->m_aNodesAtEntry[0] = 7;
    EXPECT_EQ((FindMate<2, false, true>(root.get(), false)), c.result) << c.fen;
    EXPECT_EQ(p.problem.m_pSolveState->m_aNodesAtEntry[0], 100u) << c.fen;
    EXPECT_EQ(p.Proof(), 101u) << c.fen;
    EXPECT_EQ(p.Nodes(), 1u) << c.fen;
  }
}

// A light node that mates keeps its entry count plus what its mating move
// added: the moves that failed before it, and its own count at three
// plies, are taken back. Each mating move's share is measured by the light
// Black half after that move alone; without a register both runs search
// the same tree.
TEST(LightNode, AMateKeepsOnlyTheMatingMovesCount) {
  const struct {
    const char* fen;
    int plies;
    std::vector<std::string> keys;  // by the reference, each a mate in exactly n
  } cases[] = {
      {"k7/8/2K5/8/8/8/8/7R w", 3, {"c6b6", "c6c7"}},
      {"6N1/8/1P6/8/8/B7/7p/k3K2R w", 5, {"e1d2"}},
  };
  for (const auto& c : cases) {
    TAnalysisProblem p;
    TRootBoard root(c.fen, c.plies);
    ASSERT_TRUE(root.IsSetUp());
    TChessboard* b = root.get();
    UseSearchLayerHooks(b);
    std::vector<std::string> reference = refcheck::ReferenceKeys(b, c.plies);
    std::sort(reference.begin(), reference.end());
    ASSERT_EQ(reference, c.keys) << c.fen;
    TAttached attached(b, &p.problem, static_cast<std::uint16_t>(c.plies));

    std::vector<std::uint64_t> shares;
    for (const std::string& text : c.keys) {
      TChessboard* after = ChildSlotOf(b);
      *after = *b;
      after->m_pParent = b;
      TMove key = movetest::ParseMove(text.c_str());
      ASSERT_NE(MakeWhiteMove(after, key), MAKE_MOVE_REFUSED);
      p.problem.m_nNodeCount2 = 0;
      ASSERT_EQ((FindMateBlackToMove<2, false>(after)), TNodeResult::Mate) << c.fen << " " << text;
      ASSERT_GT(p.Proof(), 0u) << c.fen << " " << text;
      shares.push_back(p.Proof());
    }

    p.problem.m_nNodeCount2 = 1000;
    p.problem.m_nNodeCount = 0;
    EXPECT_EQ((FindMate<2, false, true>(b, false)), TNodeResult::Mate) << c.fen;
    const std::uint64_t kept = p.Proof() - 1000;
    EXPECT_NE(std::find(shares.begin(), shares.end(), kept), shares.end()) << c.fen << ": kept " << kept;
    // The failed moves were searched, and counted as work.
    EXPECT_GT(p.Nodes(), kept + 1) << c.fen;
    const int slot = c.plies / 2;
    EXPECT_EQ(p.problem.m_pSolveState->m_aNodesAtEntry[slot], 1000u) << c.fen;
    EXPECT_GE(p.problem.m_pSolveState->m_aNodesAtExit[slot], 1000u + (c.plies <= 3 ? 1 : 0)) << c.fen;
  }
}

// Black to move with three replies (Kb8, h6, h5), each met by Rg8 mate.
constexpr const char* kEveryReplyMated = "k7/7p/1K6/8/8/8/8/6R1 b";

bool EveryReplyMatedWithin(TChessboard* b, int plies) {
  TMove replies[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, replies);
  for (int i = 0; i < n; ++i)
    if (!materef::WhiteMatesWithin(materef::PlayOnChild(b, replies[i]), plies)) return false;
  return n > 0;
}

// The Black halves keep what every reply below them counted: a Black
// node's count is the sum of its replies' counts.
TEST(LightNode, ABlackHalfKeepsEveryRepliesCount) {
  TAnalysisProblem p;
  TRootBoard root(kEveryReplyMated, 2);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  ASSERT_TRUE(EveryReplyMatedWithin(root.get(), 1));
  TAttached attached(root.get(), &p.problem, 2);
  for (const bool kind1 : {false, true}) {
    p.problem.m_nNodeCount2 = 0;
    const TNodeResult result =
        kind1 ? FindMateBlackToMove<1, false>(root.get()) : FindMateBlackToMove<2, false>(root.get());
    EXPECT_EQ(result, TNodeResult::Mate);
    EXPECT_EQ(p.Proof(), 3u) << kind1;  // one leaf per reply
  }
}

// --- Register answers and filed costs -------------------------------------

// What a light node stores it files at its cost: the rise of the proof
// count since it started, under (0, 0) for mate and no mate; nothing when
// the count did not rise.
TEST(LightNode, FilesTheCostOfWhatItStores) {
  const struct {
    const char* name;
    const char* fen;
    int plies;
    TNodeResult result;
    bool filed;
  } cases[] = {
      {"mate", "k7/8/2K5/8/8/8/8/7R w", 3, TNodeResult::Mate, true},
      {"no mate", "8/1k1P4/8/P7/5Q2/8/8/K7 w", 3, TNodeResult::NoMate, true},
      // White has no move and the node, at five plies, is no leaf:
      // nothing was counted.
      {"no rise", "k7/8/8/8/8/1q6/8/K7 w", 5, TNodeResult::NoMate, false},
  };
  for (const auto& c : cases) {
    TAnalysisProblem p;
    TRootBoard root(c.fen, c.plies);
    ASSERT_TRUE(root.IsSetUp()) << c.name;
    TChessboard* b = root.get();
    UseSearchLayerHooks(b);
    TAttached attached(b, &p.problem, 11);
    p.problem.m_nNodeCount2 = 50;
    EXPECT_EQ((FindMate<2, false, true>(b, false)), c.result) << c.name;
    EXPECT_EQ(p.reg->Lookup(static_cast<std::uint16_t>(c.plies), b, 0, 0), static_cast<std::uint8_t>(c.result))
        << c.name;
    std::int64_t cost = 0;
    EXPECT_EQ(FindSolvedPositionCost(&p.problem, b, 0, 0, cost), c.filed) << c.name;
    if (c.filed) {
      EXPECT_EQ(cost, static_cast<std::int64_t>(p.Proof() - 50)) << c.name;
    }
    EXPECT_EQ(p.problem.m_pSolveState->m_mapSolvedPositionCosts.PositionCount(), c.filed ? 1u : 0u) << c.name;
  }
}

// A register answer counts in the analysis only with the position's cost
// known under the node's own pair, and then counts that cost in both
// counts; the light node asks the register at its entry only when its
// caller lets it, the analysis's node always. The planted entry claims a
// mate where there is none (king and knight), so the answer shows the way
// the node went.
TEST(LightNode, TakesARegisterAnswerOnlyWithItsCost) {
  enum TCost { kNone, kZeroPair, kOtherKey };
  const struct {
    const char* name;
    int kind;
    bool probe;
    bool analysis;
    TCost cost;
    std::uint32_t sh;
    TNodeResult result;
    std::uint64_t counted;
  } cases[] = {
      {"light, outside the analysis", 2, true, false, kNone, 0, TNodeResult::Mate, 0},
      {"light, not asked", 2, false, false, kNone, 0, TNodeResult::NoMate, 0},
      {"light, cost not known", 2, true, true, kNone, 0, TNodeResult::NoMate, 0},
      {"light, cost of another key", 2, true, true, kOtherKey, 0, TNodeResult::NoMate, 0},
      {"light, cost known", 2, true, true, kZeroPair, 0, TNodeResult::Mate, 30},
      // Mates are filed under (0, 0): a node under a heuristic misses them.
      {"light, own pair not (0, 0)", 2, true, true, kZeroPair, SH_KEYWHITEFIGURE, TNodeResult::NoMate, 0},
      {"kind 1, not asked", 1, false, false, kNone, 0, TNodeResult::Mate, 0},
      {"kind 1, cost known", 1, false, true, kZeroPair, 0, TNodeResult::Mate, 30},
  };
  for (const auto& c : cases) {
    TAnalysisProblem p(c.analysis);
    TRootBoard root("k7/8/8/8/8/8/8/KN6 w", 5);
    ASSERT_TRUE(root.IsSetUp());
    TChessboard* b = root.get();
    UseSearchLayerHooks(b);
    TAttached attached(b, &p.problem, 11);
    ASSERT_EQ(p.reg->Insert(5, b, true), 1u) << c.name;
    if (c.cost != kNone) RecordSolvedPositionCost(&p.problem, 5, b, 0, c.cost == kOtherKey ? 1 : 0, 30);
    b->m_uiSpecialHeuristics = c.sh;
    b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
    const TNodeResult result =
        c.kind == 2 ? FindMate<2, false, true>(b, c.probe) : FindMate<1, false, true>(b, c.probe);
    b->m_uiSpecialHeuristics = 0;
    b->m_iHeuristicsKey = 0;
    // A result under a heuristic may rest on it; it is never a mate.
    if (c.sh != 0)
      EXPECT_FALSE(IsMate(result)) << c.name;
    else
      EXPECT_EQ(result, c.result) << c.name;
    if (result == TNodeResult::Mate) {
      EXPECT_EQ(p.Nodes(), c.counted) << c.name;
      EXPECT_EQ(p.Proof(), c.counted) << c.name;
    }
  }
}

// After a Black reply the halves of kinds 1 and 2 take a register mate in
// the analysis only with its cost, and then count it in both counts; every
// reply of the bare king is planted as a mate that is not one.
TEST(LightNode, BlackHalvesTakeARegisterMateOnlyWithItsCost) {
  const char* const afterReplies[] = {"8/k7/8/8/8/8/8/KN6 w", "8/1k6/8/8/8/8/8/KN6 w", "1k6/8/8/8/8/8/8/KN6 w"};
  for (const int kind : {1, 2}) {
    for (const bool costKnown : {false, true}) {
      TAnalysisProblem p;
      TRootBoard root("k7/8/8/8/8/8/8/KN6 b", 6);
      ASSERT_TRUE(root.IsSetUp());
      TChessboard* b = root.get();
      UseSearchLayerHooks(b);
      TAttached attached(b, &p.problem, 11);
      for (const char* fen : afterReplies) {
        TRootBoard after(fen, 5);
        ASSERT_TRUE(after.IsSetUp()) << fen;
        ASSERT_EQ(p.reg->Insert(5, after.get(), true), 1u) << fen;
        if (costKnown) RecordSolvedPositionCost(&p.problem, 5, after.get(), 0, 0, 20);
      }
      const TNodeResult result = kind == 1 ? FindMateBlackToMove<1, false>(b) : FindMateBlackToMove<2, false>(b);
      EXPECT_EQ(result, costKnown ? TNodeResult::Mate : TNodeResult::NoMate) << kind << " " << costKnown;
      if (costKnown) {
        EXPECT_EQ(p.Nodes(), 3u * 20) << kind;
        EXPECT_EQ(p.Proof(), 3u * 20) << kind;
      }
    }
  }
}

// --- The analysed level of the analysis's Black half -----------------------

struct TDropped {
  std::vector<std::string> texts;
};
TDropped* g_pDropped = nullptr;

void RecordDropped(std::uint32_t, const char* text, std::int32_t, const std::string&) {
  if (g_pDropped != nullptr) g_pDropped->texts.push_back(text);
}

// The analysis as its thread starts it: the Black half of kind 1 on the
// shown board, whose plies name the analysed level.
struct TAnalysedPosition {
  TAnalysisProblem p;
  TRootBoard root;
  TDropped dropped;

  TAnalysedPosition(const char* fen, int plies, std::uint8_t mode = 2) : root(fen, plies) {
    EXPECT_TRUE(root.IsSetUp()) << fen;
    UseSearchLayerHooks(root.get());
    root->m_pProblem = &p.problem;
    root->m_usRootPlies = static_cast<std::uint16_t>(plies);
    root->m_ucSearchMode = mode;
    p.problem.m_shAnalysisPlies = static_cast<std::int16_t>(plies);
    p.problem.m_pfnDroppedReply = RecordDropped;
    g_pDropped = &dropped;
  }
  ~TAnalysedPosition() { g_pDropped = nullptr; }

  TNodeResult Run() { return FindMateBlackToMove<1, false>(root.get()); }
  bool Enabled(const char* move) const {
    const auto& moves = p.problem.m_vPreferredFirstMoves;
    for (std::size_t i = 0; i < moves.size(); ++i)
      if (MovesEqual(moves[i], movetest::ParseMove(move))) return p.problem.m_vPreferredFirstMoveEnabled[i];
    return false;
  }
  bool Listed(const char* move) const {
    const auto& moves = p.problem.m_vPreferredFirstMoves;
    return std::any_of(moves.begin(), moves.end(),
                       [&](const TMove& m) { return MovesEqual(m, movetest::ParseMove(move)); });
  }
};

// Every reply mated: mate, and each reply measured once (one leaf each).
TEST(DefenceAnalysis, MeasuresEveryMatedReply) {
  TAnalysedPosition a(kEveryReplyMated, 2);
  EXPECT_EQ(a.Run(), TNodeResult::Mate);
  EXPECT_TRUE(a.dropped.texts.empty());
  const auto& nodes = a.p.problem.m_pSolveState->m_mapFirstMoveNodes;
  EXPECT_EQ(nodes.size(), 3u);
  for (const char* reply : {"a8b8", "h7h6", "h7h5"}) {
    const auto it = nodes.find(MoveKey(movetest::ParseMove(reply)));
    ASSERT_NE(it, nodes.end()) << reply;
    EXPECT_EQ(it->second, 1) << reply;
  }
  // The measurements chose a defence to show first.
  EXPECT_EQ(a.p.problem.m_vPreferredFirstMoves.size(), 1u);
}

// A reply the register knows a short mate after (11 plies, or 13 when the
// node's flag raises the threshold) is marked short, and the choice of the
// defence shown first passes over it. The first reply (...a6) costs more;
// the second (...Kh7) costs less and is chosen exactly when not short. The
// light probe that a longer register mate goes through is held to a mate in
// one, which the positions do not have: the planted mates then stand on
// their costs.
TEST(DefenceAnalysis, MarksRepliesWithAShortKnownMate) {
  const struct {
    int mateAfterKing;
    bool raised;
    bool isShort;
  } cases[] = {{11, false, true}, {13, false, false}, {13, true, true}, {15, true, false}};
  for (const auto& c : cases) {
    TAnalysedPosition a("7k/p4K2/8/P7/8/8/8/8 b", 16);
    a.p.problem.m_bApplyQuickerMateDepth = 1;
    a.p.problem.m_shQuickerMateDepth = 1;
    if (c.raised) a.root->m_usNodeFlags |= NF_PARALLEL_THRESHOLD;
    const struct {
      const char* fen;
      int mate;
      std::int64_t cost;
    } afterReplies[] = {{"7k/5K2/p7/P7/8/8/8/8 w", 15, 100}, {"8/p4K1k/8/P7/8/8/8/8 w", c.mateAfterKing, 10}};
    for (const auto& r : afterReplies) {
      TRootBoard after(r.fen, 15);
      ASSERT_TRUE(after.IsSetUp()) << r.fen;
      ASSERT_EQ(a.p.reg->Insert(static_cast<std::uint16_t>(r.mate), after.get(), true), 1u) << r.fen;
      RecordSolvedPositionCost(&a.p.problem, 15, after.get(), 0, 0, r.cost);
    }
    EXPECT_EQ(a.Run(), TNodeResult::Mate) << c.mateAfterKing;
    EXPECT_EQ(a.p.Proof(), 110u) << c.mateAfterKing;
    EXPECT_EQ(a.Enabled("h8h7"), !c.isShort) << c.mateAfterKing << " " << c.raised;
    EXPECT_EQ(a.Enabled("a7a6"), c.isShort) << c.mateAfterKing << " " << c.raised;
  }
}

// Every reply is examined: each one that escapes is disabled among the
// preferred moves and reported; the others are searched all the same.
TEST(DefenceAnalysis, ReportsEveryEscapingReply) {
  // After ...Kb8 Rh8 mates; after ...a6 or ...a5 the king gets out by a7.
  TAnalysedPosition a("k7/p7/2K5/8/8/8/8/7R b", 2);
  const std::vector<std::string> keys = [&] {
    std::vector<std::string> escaping;
    TMove replies[materef::kMoveRoom];
    const int n = materef::LegalMoves(a.root.get(), replies);
    for (int i = 0; i < n; ++i)
      if (!materef::WhiteMatesWithin(materef::PlayOnChild(a.root.get(), replies[i]), 1))
        escaping.push_back(movetest::MoveText(replies[i]));
    return escaping;
  }();
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(a.Run(), TNodeResult::NoMate);
  EXPECT_EQ(a.dropped.texts.size(), keys.size());
  for (const std::string& k : keys) {
    EXPECT_TRUE(a.Listed(k.c_str())) << k;
    EXPECT_FALSE(a.Enabled(k.c_str())) << k;
  }
}

// A reply the preferred moves list as disabled escapes without a search;
// one listed as enabled leaves the list and is searched.
TEST(DefenceAnalysis, FollowsThePreferredReplies) {
  {
    TAnalysedPosition a(kEveryReplyMated, 2);
    SetPreferredMoveEnabled(&a.p.problem, movetest::ParseMove("a8b8"), false);
    EXPECT_EQ(a.Run(), TNodeResult::NoMate);
    EXPECT_TRUE(a.dropped.texts.empty());
    // Only the other replies were searched: one leaf each.
    EXPECT_EQ(a.p.Proof(), 2u);
  }
  {
    TAnalysedPosition a(kEveryReplyMated, 2);
    SetPreferredMoveEnabled(&a.p.problem, movetest::ParseMove("a8b8"), true);
    EXPECT_EQ(a.Run(), TNodeResult::Mate);
    EXPECT_EQ(a.p.Proof(), 3u);
    EXPECT_FALSE(a.Listed("a8b8"));
  }
}

// A register answer of no mate for a reply ends the analysed level at
// once, without a report.
TEST(DefenceAnalysis, ARegisterNoMateEndsTheLevelUnreported) {
  // A mate after each reply, the one after ...h6 planted as no mate.
  TAnalysedPosition a(kEveryReplyMated, 4);
  a.root->m_usRootPlies = 11;
  ASSERT_TRUE(EveryReplyMatedWithin(a.root.get(), 3));
  TRootBoard planted("k7/8/1K5p/8/8/8/8/6R1 w", 3);
  ASSERT_TRUE(planted.IsSetUp());
  ASSERT_EQ(a.p.reg->Insert(3, planted.get(), false), 1u);
  EXPECT_EQ(a.Run(), TNodeResult::NoMate);
  EXPECT_TRUE(a.dropped.texts.empty());
}

// Doubtful replies leave the level doubtful when nothing escaped; under a
// heuristic of a pass with heuristics they are neither disabled nor
// reported. Below the analysed level a doubtful answer comes back as it
// came.
TEST(DefenceAnalysis, ADoubtfulReplyMakesTheLevelDoubtful) {
  // King and rook far apart: no mate in two after any reply. The heuristic
  // makes a White node without a mate doubtful.
  TAnalysedPosition a("k7/8/8/8/8/8/8/K6R b", 4, 1);
  a.root->m_uiSpecialHeuristics = SH_SEASNAKE;
  a.root->m_iHeuristicsKey = ComputeHeuristicsKey(a.root.get());
  EXPECT_EQ(a.Run(), TNodeResult::Doubtful);
  EXPECT_TRUE(a.dropped.texts.empty());
  EXPECT_TRUE(a.p.problem.m_vPreferredFirstMoves.empty());
  a.p.problem.m_shAnalysisPlies = 0;
  EXPECT_EQ(a.Run(), TNodeResult::Doubtful);
}

// Below the analysed level the first escaping reply ends the half; it is
// reported all the same.
TEST(DefenceAnalysis, BelowTheAnalysedLevelAnEscapeEndsTheHalf) {
  TAnalysedPosition a("k7/p7/2K5/8/8/8/8/7R b", 2);
  a.p.problem.m_shAnalysisPlies = 4;
  EXPECT_EQ(a.Run(), TNodeResult::NoMate);
  EXPECT_EQ(a.dropped.texts.size(), 1u);
}

// No plies left: mate exactly when Black is in check without a move; the
// half measures nothing then.
TEST(DefenceAnalysis, NoPliesLeft) {
  const struct {
    const char* fen;
    TNodeResult result;
  } cases[] = {{"k6R/8/1K6/8/8/8/8/8 b", TNodeResult::Mate}, {"k7/8/1K6/8/8/8/8/7R b", TNodeResult::NoMate}};
  for (const auto& c : cases) {
    TAnalysedPosition a(c.fen, 2);
    a.root->m_usPliesLeft = 0;
    a.p.problem.m_shAnalysisPlies = 0;
    EXPECT_EQ(a.Run(), c.result) << c.fen;
    EXPECT_EQ((FindMateBlackToMove<2, false>(a.root.get())), c.result) << c.fen;
    EXPECT_TRUE(a.p.problem.m_pSolveState->m_mapFirstMoveNodes.empty()) << c.fen;
  }
}

// A reply after which White cannot mate by the material (the last White
// man taken): no mate, in every kind.
TEST(DefenceAnalysis, AReplyLeavingWhiteNoMaterialEscapes) {
  TAnalysedPosition a("k1r5/8/8/8/8/8/8/K1R5 b", 2);
  EXPECT_EQ((FindMateBlackToMove<2, false>(a.root.get())), TNodeResult::NoMate);
  EXPECT_EQ(a.Run(), TNodeResult::NoMate);
  EXPECT_TRUE(a.Listed("c8c1"));
  EXPECT_FALSE(a.Enabled("c8c1"));
}

}  // namespace
