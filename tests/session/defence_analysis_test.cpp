// Black's best defence against the brute-force reference: the defence shown
// is one of the replies that resist longest, "refuted" only where some reply
// escapes every mate within the plies, a mate only where none does; the
// precalculated data's "no data" is never taken for an answer, and a stop
// leaves only what the analysis proved.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "analysis_problem.h"
#include "board/position_type.h"
#include "board/special_heuristic_bits.h"
#include "defence_reference.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "kqk_distances.h"
#include "mate_positions.h"
#include "move_test_helpers.h"
#include "own_problems.h"
#include "problem/switched_heuristics.h"
#include "reference_check.h"
#include "scoped_global_register.h"
#include "search/moves_log.h"
#include "session/defence_analysis.h"
#include "session/defence_register_lookups.h"
#include "session/defence_searches.h"
#include "temp_folder.h"
#include "working_directory.h"

namespace {

using analysistest::AnalysisTest;
using analysistest::TAnalysisProblem;

bool Contains(const std::vector<std::string>& moves, const std::string& move) {
  return std::find(moves.begin(), moves.end(), move) != moves.end();
}

std::string Listed(const std::vector<std::string>& moves) {
  std::string text;
  for (const std::string& move : moves) text += move + " ";
  return text;
}

// The analysis of the position after White's move, checked against the
// reference; false when the move could not be played.
bool CheckDefence(TAnalysisProblem& p, const TMove& white, bool quick, const std::string& where) {
  TChessboard* board = p.After(white);
  if (board == nullptr) return false;
  const std::vector<materef::TMoveLength> lengths = materef::ReplyMateLengths(board);
  const std::vector<std::string> longest = materef::LongestResistingReplies(lengths);
  const bool escapes = std::any_of(lengths.begin(), lengths.end(),
                                   [](const materef::TMoveLength& l) { return l.plies == materef::kNoMate; });
  const std::string context = where + " after " + movetest::MoveText(white) + (quick ? " quick" : " exact");
  p.Restart(!quick);
  TDefenceAnalysisOptions options;
  options.m_bQuick = quick;
  const TDefenceAnalysisResult result = RunDefenceAnalysis(&p.Problem(), board, options);
  if (lengths.empty()) {
    EXPECT_EQ(result.m_Outcome, TDefenceOutcome::NoMove) << context;
    return true;
  }
  EXPECT_EQ(result.m_Outcome, TDefenceOutcome::Found) << context;
  if (result.m_Outcome != TDefenceOutcome::Found) return true;
  const std::string defence = movetest::MoveText(result.m_vMoves.front());
  EXPECT_TRUE(Contains(longest, defence)) << context << ": " << defence << " is not among " << Listed(longest);
  for (const TLastMoveText& equivalent : result.m_vEquivalents)
    EXPECT_TRUE(Contains(longest, movetest::MoveText(equivalent.m_Move)))
        << context << ": equivalent " << movetest::MoveText(equivalent.m_Move);
  // So is every move shown beside it.
  if (result.m_Verdict == TDefenceVerdict::Mate || result.m_Verdict == TDefenceVerdict::NoMate) {
    for (const TMove& move : result.m_vMoves) {
      EXPECT_TRUE(Contains(longest, movetest::MoveText(move))) << context << ": shown " << movetest::MoveText(move);
    }
  }
  // The more exact analysis names every one of them, once.
  if (!quick && (result.m_Verdict == TDefenceVerdict::Mate || result.m_Verdict == TDefenceVerdict::NoMate)) {
    std::vector<std::string> named;
    for (const TMove& move : result.m_vMoves) named.push_back(movetest::MoveText(move));
    for (const TLastMoveText& equivalent : result.m_vEquivalents)
      named.push_back(movetest::MoveText(equivalent.m_Move));
    std::vector<std::string> expected = longest;
    std::sort(named.begin(), named.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listed(named), Listed(expected)) << context;
  }
  switch (result.m_Verdict) {
    case TDefenceVerdict::NoMate:
      EXPECT_TRUE(escapes) << context << ": refuted, yet every reply is mated";
      break;
    case TDefenceVerdict::Mate:
      EXPECT_FALSE(escapes) << context << ": mate, yet " << defence << " escapes";
      break;
    case TDefenceVerdict::NotSearched:
      EXPECT_TRUE(result.m_bSingleReplyFound) << context;
      break;
    case TDefenceVerdict::Inconclusive:
      ADD_FAILURE() << context << ": inconclusive in an exact search";
      break;
  }
  // The text never claims more than the verdict.
  const std::string text = DefenceResultText(result, board);
  EXPECT_EQ(text.find("refuted") != std::string::npos, result.m_Verdict == TDefenceVerdict::NoMate) << text;
  return true;
}

// A random position of the source with `moves` moves, with its reference
// keys when afterKey asks for a position that has some; null when 200
// tries gave none.
TChessboard* NextPosition(matepos::TMatePositionSource& source, movetest::TRootBoard& root, int moves, bool afterKey,
                          std::vector<std::string>& keys) {
  TChessboard* b = nullptr;
  for (int tries = 0; tries < 200; ++tries) {
    b = source.Next(root, 2 * moves - 1);
    if (b != root.get()) continue;
    keys = afterKey ? refcheck::ReferenceKeys(b, 2 * moves - 1) : std::vector<std::string>{};
    if (!afterKey || !keys.empty()) break;
  }
  return b != root.get() || (afterKey && keys.empty()) ? nullptr : b;
}

// White's move to analyse after: one of the keys at random, or without
// keys any legal move of the start; a null move when it has none.
TMove PickWhiteMove(std::mt19937& engine, const std::vector<std::string>& keys, TChessboard* start) {
  if (!keys.empty())
    return movetest::ParseMove(keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(engine)].c_str());
  TMove whites[materef::kMoveRoom];
  const int n = materef::LegalMoves(start, whites);
  return n == 0 ? TMove{} : whites[std::uniform_int_distribution<int>(0, n - 1)(engine)];
}

// Our problems after each of the first White moves (their keys among them).
TEST_F(AnalysisTest, TheDefenceOfOurProblemsIsALongestResistingReply) {
  for (const ownproblems::TOwnProblem& own : ownproblems::Problems()) {
    if (own.moves > 3) continue;  // the reference stays quick
    TAnalysisProblem p(own.fen, own.moves);
    ASSERT_TRUE(p.IsSetUp()) << own.number;
    std::vector<TMove> whites;
    for (const std::string& key : own.keys) whites.push_back(movetest::ParseMove(key.c_str()));
    TMove moves[materef::kMoveRoom];
    const int n = materef::LegalMoves(p.Start(), moves);
    for (int i = 0; i < n && i < 3; ++i) whites.push_back(moves[i]);
    for (const TMove& white : whites)
      for (const bool quick : {true, false})
        EXPECT_TRUE(CheckDefence(p, white, quick, "problem " + std::to_string(own.number)));
  }
}

// Random positions after a White move, with two and four plies left: half
// of them after a key (every reply mated), the others after any move.
TEST_F(AnalysisTest, RandomDefencesAreLongestResistingReplies) {
  matepos::TMatePositionSource source(5031, matepos::kLightMaterial);
  movetest::TRootBoard root;
  UseSearchLayerHooks(root.get());
  std::mt19937& engine = source.Engine();
  int checked = 0;
  int afterKeys = 0;
  for (int i = 0; i < 60; ++i) {
    const int moves = i % 4 < 2 ? 2 : 3;
    const bool afterKey = i % 2 == 0;
    std::vector<std::string> keys;
    TChessboard* b = NextPosition(source, root, moves, afterKey, keys);
    if (b == nullptr) continue;
    const std::string fen = matepos::Describe(b);
    TAnalysisProblem p(fen, moves);
    if (!p.IsSetUp()) continue;
    const TMove white = PickWhiteMove(engine, keys, p.Start());
    if (white.IsNull()) continue;
    const bool quick = i % 3 != 0;
    if (CheckDefence(p, white, quick, fen)) {
      ++checked;
      afterKeys += afterKey ? 1 : 0;
    }
  }
  EXPECT_GT(checked, 45);
  EXPECT_GT(afterKeys, 20);
}

// With the heuristics layer and the root's choice in place the analysis
// chooses heuristics for the position (beside those switched on for the
// problem) and still claims only what chess gives: its passes under them
// restrict White and may leave replies unsearched, so a mate counts once
// every reply is searched against it, and an escape only when found
// without them.
class HeuristicDefenceTest : public AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    InstallHeuristicsLayerHooks();
    InstallHooks(&HeuristicsLayerRelaxationHooksWithChoice());
  }
};

TEST_F(HeuristicDefenceTest, VerdictsUnderHeuristicsAreTheReferences) {
  std::uint32_t all = 0;
  for (const std::string& name : SpecialHeuristicShortNames()) all |= ReadSpecialHeuristicNames(name).m_uWord;
  const std::uint32_t words[] = {0,
                                 SH_DONTLOSEANYFIGURES,
                                 SH_KEEPKINGONTHEEDGE | SH_3MOVESTOMATE,
                                 SH_FINDFORCEDMATE | SH_DONTLETFIGUREUNBLOCK,
                                 SH_KEYWHITEFIGURE | SH_SAVEQUEENROOK | SH_ASSERTBLACKKINGSURROUNDED,
                                 all};
  int checked = 0;
  for (const ownproblems::TOwnProblem& own : ownproblems::Problems()) {
    if (own.moves > 3) continue;  // the reference stays quick
    std::vector<TMove> whites;
    for (const std::string& key : own.keys) whites.push_back(movetest::ParseMove(key.c_str()));
    {
      TAnalysisProblem start(own.fen, own.moves);
      ASSERT_TRUE(start.IsSetUp()) << own.number;
      TMove moves[materef::kMoveRoom];
      const int n = materef::LegalMoves(start.Start(), moves);
      for (int i = 0; i < n && i < 2; ++i) whites.push_back(moves[i]);
    }
    for (std::size_t w = 0; w < std::size(words); ++w) {
      TAnalysisProblem p(own.fen, own.moves);
      ASSERT_TRUE(p.IsSetUp()) << own.number;
      SwitchOnSpecialHeuristics(&p.Problem(), words[w]);
      for (const TMove& white : whites) {
        const bool quick = (w + checked) % 2 == 0;
        if (CheckDefence(p, white, quick, "problem " + std::to_string(own.number) + " word " + std::to_string(w)))
          ++checked;
      }
    }
  }
  EXPECT_GT(checked, 30);
}

// The choice for the analysed position runs on a copy of the problem: the
// problem, its start and the line keep what they held, the analysed board
// only its new word.
TEST_F(HeuristicDefenceTest, TheChoiceLeavesTheProblemAsItWas) {
  TAnalysisProblem p("6k1/5ppp/8/8/8/8/5PPP/1R4K1 w", 2);
  ASSERT_TRUE(p.IsSetUp());
  TChessProblem& problem = p.Problem();
  SwitchOnSpecialHeuristics(&problem, SH_DONTLOSEANYFIGURES);
  problem.m_nKeyLine = 3;
  const TChessboard startBefore = *p.Start();
  const std::uint16_t plies = problem.m_nPlies;
  const TChessboard* rootNode = StateOf(p.Start()).m_Line.m_pRootNode;
  TChessboard* board = p.After(movetest::ParseMove("b1b2"));
  ASSERT_NE(board, nullptr);
  const TChessboard boardBefore = *board;
  p.Restart(false);
  const TDefenceAnalysisResult result = RunDefenceAnalysis(&problem, board, {});
  EXPECT_EQ(result.m_Outcome, TDefenceOutcome::Found);
  EXPECT_EQ(problem.m_nPlies, plies);
  EXPECT_EQ(problem.m_nKeyLine, 3);
  EXPECT_EQ(problem.m_uiSwitchedOnHeuristics, SH_DONTLOSEANYFIGURES);
  EXPECT_EQ(ProblemOf(p.Start()), &problem);
  EXPECT_EQ(p.Start()->m_pSearchContext, startBefore.m_pSearchContext);
  EXPECT_EQ(p.Start()->m_uiSpecialHeuristics, startBefore.m_uiSpecialHeuristics);
  EXPECT_EQ(std::memcmp(p.Start()->m_ucSquares, startBefore.m_ucSquares, 64), 0);
  EXPECT_EQ(std::memcmp(board->m_ucSquares, boardBefore.m_ucSquares, 64), 0);
  EXPECT_EQ(board->m_pParent, boardBefore.m_pParent);
  EXPECT_EQ(board->m_usPliesLeft, boardBefore.m_usPliesLeft);
  EXPECT_EQ(StateOf(p.Start()).m_Line.m_pRootNode, rootNode) << "the line's state is the problem's own";
}

// Random mates in three and four after a key or any White move, each under
// a heuristic set switched on beside the choice.
TEST_F(HeuristicDefenceTest, RandomVerdictsUnderHeuristicsAreTheReferences) {
  std::uint32_t all = 0;
  for (const std::string& name : SpecialHeuristicShortNames()) all |= ReadSpecialHeuristicNames(name).m_uWord;
  const std::uint32_t words[] = {0, SH_DONTLOSEANYFIGURES, SH_KEEPKINGONTHEEDGE | SH_3MOVESTOMATE,
                                 SH_FINDFORCEDMATE | SH_DONTLETFIGUREUNBLOCK, all};
  matepos::TMatePositionSource source(7717, matepos::kLightMaterial);
  movetest::TRootBoard root;
  UseSearchLayerHooks(root.get());
  std::mt19937& engine = source.Engine();
  const int count = 40 / refcheck::kScale;
  int checked = 0;
  for (int i = 0; i < count; ++i) {
    const int moves = i % 2 == 0 ? 3 : 4;
    const bool afterKey = i % 4 < 2;
    std::vector<std::string> keys;
    TChessboard* b = NextPosition(source, root, moves, afterKey, keys);
    if (b == nullptr) continue;
    const std::string fen = matepos::Describe(b);
    TAnalysisProblem p(fen, moves);
    if (!p.IsSetUp()) continue;
    SwitchOnSpecialHeuristics(&p.Problem(), words[i % std::size(words)]);
    const TMove white = PickWhiteMove(engine, keys, p.Start());
    if (white.IsNull()) continue;
    if (CheckDefence(p, white, i % 3 != 0, fen + " word " + std::to_string(i % std::size(words)))) ++checked;
  }
  EXPECT_GT(checked, count * 3 / 4);
}

// The single reply and the only one that keeps White from a short mate need
// no search; the texts say which it is.
TEST_F(AnalysisTest, SingleRepliesAreShownWithoutASearch) {
  const struct {
    const char* fen;
    int moves;
    const char* white;
    const char* reply;
    const char* text;
  } cases[] = {
      // After Kd2 the Black king has a2 alone.
      {"6N1/8/1P6/8/8/B7/7p/k3K2R w", 3, "e1d2", "a1a2", "The only reply: "},
      // Of ...Kb8, ...a6 and ...a5 only the pawn moves escape a mate in one.
      {"k7/p7/2K5/8/8/8/8/7R w", 2, "h1h2", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    TAnalysisProblem p(c.fen, c.moves);
    ASSERT_TRUE(p.IsSetUp()) << c.fen;
    TChessboard* board = p.After(movetest::ParseMove(c.white));
    ASSERT_NE(board, nullptr) << c.fen;
    p.Restart(false);
    const TDefenceAnalysisResult result = RunDefenceAnalysis(&p.Problem(), board, {});
    ASSERT_EQ(result.m_Outcome, TDefenceOutcome::Found) << c.fen;
    if (c.reply == nullptr) {
      EXPECT_FALSE(result.m_bSingleReply) << c.fen;
      continue;
    }
    EXPECT_TRUE(result.m_bSingleReply) << c.fen;
    EXPECT_EQ(movetest::MoveText(result.m_vMoves.front()), c.reply) << c.fen;
    EXPECT_EQ(DefenceResultText(result, board).rfind(c.text, 0), 0u) << DefenceResultText(result, board);
  }
}

// Precalculated data that hold nothing for the positions reached ("no
// data") give no answer: the search decides, as the reference does.
// The search without heuristics marks the global register as the search's
// root does: a register read from disk from 13 plies on, below 11 plies a
// loaded register in memory for the position's type; never with castling
// rights the data cannot know.
TEST(DefenceRegisterFlag, FollowsTheRootsProbeRule) {
  const char* const queen = "4k3/8/8/8/8/8/8/3QK3 b";
  struct TRow {
    const char* what;
    const char* fen;
    int plies;
    bool fromDisk;
    bool set;
  };
  const TRow rows[] = {
      {"disk, long line", queen, 14, true, true},
      {"disk, short line", queen, 12, true, false},
      {"memory, below the node getter", queen, 10, false, true},
      {"castling right", "r3k3/8/8/8/8/8/8/3QK3 b q", 14, false, false},
  };
  for (const TRow& row : rows) {
    movetest::TRootBoard board(row.fen, row.plies);
    ASSERT_TRUE(board.IsSetUp()) << row.what;
    ScopedRegister reg(GetPosType(board.get()));
    if (row.fromDisk) reg.Get().m_pDiskFile = stdout;  // stands for an open data file; never read
    // A stale flag saying the opposite must go.
    if (row.set)
      board->m_usNodeFlags &= static_cast<std::uint16_t>(~NF_GLOBAL_REGISTER);
    else
      board->m_usNodeFlags |= NF_GLOBAL_REGISTER;
    DecideDefenceRegisterFlag(board.get());
    EXPECT_EQ((board->m_usNodeFlags & NF_GLOBAL_REGISTER) != 0, row.set) << row.what;
    EXPECT_EQ(reg.Pins(), 0) << row.what;
    reg.Get().m_pDiskFile = nullptr;
  }
}

TEST_F(AnalysisTest, NoDataInTheGlobalRegisterIsNoAnswer) {
  const char* fen = "k7/8/2K5/8/8/8/8/1Q6 w";
  TAnalysisProblem p(fen, 3);
  ASSERT_TRUE(p.IsSetUp());
  const TChessboard* start = p.Start();
  ScopedRegister queen(GetPosType(start));
  std::vector<TLastMoveText> list;
  TChessboard* board = p.After(movetest::ParseMove("c6b6"));
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(FindDefenceFromGlobalRegister(board, list, true), DEFENCE_NO_ANSWER);
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(CheckDefence(p, movetest::ParseMove("c6b6"), true, fen));
  EXPECT_TRUE(CheckDefence(p, movetest::ParseMove("b1b2"), false, fen));
}

// King and queen against king, too deep for the reference: the table of
// the ending says how long each reply holds out. The more exact analysis
// names exactly the replies that hold out longest (every one that escapes
// the stipulation, else every one mated last), with White's mate after
// them; the quick one shows one of them.
TEST_F(AnalysisTest, TheMoreExactAnalysisNamesEveryLongestReplyOfKingAndQueen) {
  const kqk::TTable& table = kqk::Table();
  const struct {
    const char* fen;
    int moves;
    const char* white;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/KQ6 w", 7, "b1b7"},  // ...Kd8 and ...Kf8 alike
      {"8/8/8/3k4/8/8/8/KQ6 w", 9, "b1b4"},  // two replies hold out past it
  };
  for (const auto& c : cases) {
    TAnalysisProblem p(c.fen, c.moves);
    ASSERT_TRUE(p.IsSetUp()) << c.fen;
    TChessboard* board = p.After(movetest::ParseMove(c.white));
    ASSERT_NE(board, nullptr) << c.fen;
    const int queen = movetest::ParseMove(c.white).m_ucTo;
    TMove replies[materef::kMoveRoom];
    const int n = materef::LegalMoves(board, replies);
    // White's moves after each reply, past the stipulation counted alike.
    const int past = c.moves;
    int most = -1;
    std::vector<std::string> longest;
    for (int i = 0; i < n; ++i) {
      const int mate = std::min(table.WhiteMatesIn({board->WhiteKingSquare(), queen, replies[i].m_ucTo}), past);
      ASSERT_GE(mate, 1) << c.fen;
      if (mate > most) longest.clear();
      if (mate >= most) longest.push_back(movetest::MoveText(replies[i]));
      most = std::max(most, mate);
    }
    std::sort(longest.begin(), longest.end());
    for (const bool quick : {false, true}) {
      SCOPED_TRACE(std::string(c.fen) + (quick ? " quick" : " exact"));
      p.Restart(!quick);
      TDefenceAnalysisOptions options;
      options.m_bQuick = quick;
      const TDefenceAnalysisResult result = RunDefenceAnalysis(&p.Problem(), board, options);
      ASSERT_EQ(result.m_Outcome, TDefenceOutcome::Found);
      EXPECT_EQ(result.m_Verdict, most == past ? TDefenceVerdict::NoMate : TDefenceVerdict::Mate);
      std::vector<std::string> named;
      for (const TMove& move : result.m_vMoves) named.push_back(movetest::MoveText(move));
      EXPECT_TRUE(Contains(longest, named.front())) << named.front();
      if (quick) continue;
      for (const TLastMoveText& e : result.m_vEquivalents) named.push_back(movetest::MoveText(e.m_Move));
      std::sort(named.begin(), named.end());
      EXPECT_EQ(Listed(named), Listed(longest));
      EXPECT_EQ(result.m_usMatePliesAfterDefence, most == past ? 0 : 2 * most - 1);
    }
  }
}

// A stop while the analysis searches: what is shown is a stop, or a
// refutation the engine proved, never a mate nor a refutation it did not
// prove.
TEST_F(AnalysisTest, AStopLeavesNoFalseLine) {
  const struct {
    const char* fen;
    int moves;
    const char* white;
    bool everyReplyEscapes;  // a known endgame fact, not the engine's
  } cases[] = {
      // King and queen mate a bare king within ten moves from anywhere.
      {"8/8/8/4k3/8/8/8/1Q2K3 w", 11, "e1e2", false},
      // King and rook need more than ten moves against the king in the centre.
      {"8/8/8/4k3/8/8/8/R3K3 w", 10, "e1e2", true},
  };
  for (const auto& c : cases) {
    TAnalysisProblem p(c.fen, c.moves);
    ASSERT_TRUE(p.IsSetUp()) << c.fen;
    TChessboard* board = p.After(movetest::ParseMove(c.white));
    ASSERT_NE(board, nullptr);
    p.Restart(false);
    TChessProblem& problem = p.Problem();
    TDefenceAnalysisOptions options;
    options.m_fnRefutationsReported = [] { return analysistest::g_Refutations.load() != 0; };
    TDefenceAnalysisResult result;
    std::atomic<bool> done{false};
    std::thread analysis([&] {
      result = RunDefenceAnalysis(&problem, board, options);
      done = true;
    });
    // The stop comes once the search runs.
    while (!done && problem.m_nNodeCount.load() < 20000) std::this_thread::yield();
    CancelSearch(&problem);
    analysis.join();
    SCOPED_TRACE(c.fen);
    ASSERT_FALSE(result.m_Outcome == TDefenceOutcome::NoMove || result.m_Outcome == TDefenceOutcome::NoPlies);
    if (result.m_Outcome == TDefenceOutcome::Stopped) continue;
    ASSERT_EQ(result.m_Outcome, TDefenceOutcome::Found);
    // A refutation shown after a stop is one the engine reported.
    EXPECT_TRUE(result.m_bStoppedByUser);
    EXPECT_EQ(result.m_Verdict, TDefenceVerdict::NoMate);
    EXPECT_TRUE(c.everyReplyEscapes) << movetest::MoveText(result.m_vMoves.front());
    const std::string text = DefenceResultText(result, board);
    EXPECT_NE(text.find("(stopped by user)"), std::string::npos) << text;
  }
}

// An analysis that proved neither says so, never "refuted".
// The position analysed after the user's moves is the root of its own
// search: its first reply is no reply to the problem's key, so the queen on
// the pinning diagonal (e5, three steps from the king behind the rook) is
// not marked for the scheduler. The shown board keeps the line's plies.
TEST_F(AnalysisTest, TheAnalysedPositionIsTheRootOfTheSearch) {
  for (const bool quick : {true, false}) {
    const std::string context = quick ? "quick" : "exact";
    TAnalysisProblem p("5K1k/6r1/pp6/8/4Q3/8/8/8 w", 6);
    ASSERT_TRUE(p.IsSetUp());
    TChessboard* board = p.After(movetest::ParseMove("e4e5"));
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->m_usRootPlies, 11);
    p.Restart(!quick);
    TDefenceAnalysisOptions options;
    options.m_bQuick = quick;
    const TDefenceAnalysisResult result = RunDefenceAnalysis(&p.Problem(), board, options);
    ASSERT_EQ(result.m_Outcome, TDefenceOutcome::Found) << context;
    // Qxg7 mates after every reply but Kh7, and after Kh7 too.
    EXPECT_EQ(result.m_Verdict, TDefenceVerdict::Mate) << context;
    ASSERT_FALSE(result.m_vMoves.empty()) << context;
    EXPECT_EQ(movetest::MoveText(result.m_vMoves.front()), "h8h7") << context;
    EXPECT_EQ(StateOf(board).m_HeuristicLine.m_QueenLine.m_cQueenLineSquare, -1) << context;
    EXPECT_EQ(board->m_usRootPlies, 11) << context;
  }
}

TEST_F(AnalysisTest, AnInconclusiveAnalysisIsToldAsSuch) {
  TAnalysisProblem p("k7/p7/2K5/8/8/8/8/7R w", 2);
  ASSERT_TRUE(p.IsSetUp());
  TChessboard* board = p.After(movetest::ParseMove("h1h2"));
  ASSERT_NE(board, nullptr);
  TDefenceAnalysisResult result;
  result.m_Outcome = TDefenceOutcome::Found;
  result.m_Verdict = TDefenceVerdict::Inconclusive;
  result.m_vMoves.push_back(movetest::ParseMove("a7a6"));
  const std::string text = DefenceResultText(result, board);
  EXPECT_EQ(text.find("refuted"), std::string::npos) << text;
  EXPECT_EQ(text.rfind("Neither a mate nor a defence could be proven; the move shown: a7-a6", 0), 0u) << text;
}

}  // namespace
