// The filter's heuristic path: the score byte and the final order, and the
// rule families on positions where the rule's chess can be seen.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/filter/endgame_classes.h"
#include "heuristics/filter/filter_call.h"
#include "heuristics/filter/filter_flags.h"
#include "heuristics/filter/heuristic_candidate_score.h"
#include "heuristics/filter/heuristic_path.h"
#include "heuristics/filter/heuristic_path_facts.h"
#include "heuristics/filter/heuristic_path_state.h"
#include "heuristics/filter/heuristic_pawn_predicates.h"
#include "heuristics/filter/heuristic_root_mate_probe.h"
#include "heuristics/filter/heuristic_route_predicates.h"
#include "heuristics/filter/heuristic_rules.h"
#include "heuristics/filter/white_candidate_filter.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "move_test_helpers.h"
#include "predicates/side_move_lists.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::MoveText;
using movetest::ParseMove;
using movetest::TRootBoard;

TEST(HeuristicPathScore, TheByteIsClampedAndTakesTheTablebaseTerm) {
  struct TCase {
    int primary, secondary;
    std::uint8_t hint;
    bool tablebase;
    std::uint8_t tablebaseByte;
    int expected;  // as a signed byte
  };
  const TCase cases[] = {
      {0, 10, 0, false, 255, 10},     {-32, -2, 0, false, 255, -127}, {31, 2, 0, false, 255, 125},
      {30, 6, 0, false, 255, 125},    {50, 0, 0, false, 255, 125},    {1, 2, 3, false, 255, 9},
      {0, 7, 0, true, 255, 7},        {0, 7, 0, true, 5, 7},          {0, 7, 0, true, 0, 2},
      {0, 120, 10, false, 255, -126},  // the offset is added as a byte and wraps
  };
  for (const TCase& c : cases) {
    const auto byte = StoreHeuristicScore(static_cast<std::int8_t>(c.primary), static_cast<std::int8_t>(c.secondary),
                                          c.hint, c.tablebase, c.tablebaseByte);
    EXPECT_EQ(static_cast<std::int8_t>(byte), c.expected) << c.primary << " " << c.secondary << " " << int{c.hint};
  }
}

TEST(HeuristicPathScore, TheNoMoveBonusFallsFromAHundredToTwentyAndSaturates) {
  const struct {
    std::uint16_t answer;
    int bonus;
  } cases[] = {{1, 100}, {2, 97}, {14, 80}, {28, 60}, {42, 40}, {56, 20}, {58, 20}, {200, 20}, {0xFFFF, 20}};
  for (const auto& c : cases) EXPECT_EQ(NoMovePrecalcBonus(c.answer), c.bonus) << c.answer;
}

TEST(HeuristicPathScore, TheListSortsOnTheSignedByteWithPrunedMovesLast) {
  std::vector<TMove> moves = {ParseMove("a1a2"), ParseMove("b1b2"), ParseMove("c1c2"), ParseMove("d1d2"),
                              ParseMove("e1e2")};
  const std::uint8_t bytes[] = {HEURISTIC_PRUNED, 10, 0x81 /* -127 */, HEURISTIC_HINT, 0xF6 /* -10 */};
  for (std::size_t i = 0; i < moves.size(); ++i) moves[i].m_ucExtra = bytes[i];
  TFilterCall call;
  call.m_pMoves = moves.data();
  call.m_iCount = static_cast<int>(moves.size());
  call.m_bHintFound = true;
  call.m_ucHintOffset = 1;
  OrderHeuristicList(call);
  std::vector<std::string> order;
  for (const TMove& m : moves) order.push_back(MoveText(m));
  EXPECT_EQ(order, (std::vector<std::string>{"d1d2", "c1c2", "e1e2", "b1b2", "a1a2"}));
  // No hint took part: every byte falls by one, the pruned one to 126.
  call.m_bHintFound = false;
  moves[0].m_ucExtra = 10;  // d1d2 is no hint this time
  OrderHeuristicList(call);
  std::vector<int> after;
  for (const TMove& m : moves) after.push_back(static_cast<std::int8_t>(m.m_ucExtra));
  EXPECT_EQ(after, (std::vector<int>{-128, -11, 9, 9, HEURISTIC_PRUNED - 1}));
}

// One rule family on one candidate of a position, with the node facts of
// the path; the candidate's counters as the family leaves them.
struct TRuleRun {
  bool made = false;
  THeuristicCandidate c;
};

using TFamily = void (*)(const TFilterCall&, THeuristicFacts&, THeuristicCandidate&);

// A filter call on the board with the layers' hooks in place and the
// endgame classes of the path decision worked out.
TFilterCall ClassifiedCall(TChessboard* board, bool locked = false) {
  UseSearchLayerHooks(board);
  UseHeuristicsLayerHooks(board);
  TFilterCall call;
  call.m_pBoard = board;
  ClassifyEndgame(call);
  call.m_cLockedPosition = locked ? 1 : 0;
  return call;
}

// The node facts of the heuristic path as the filter works them out.
TFilterCall ComputeFactsOf(TChessboard* b, THeuristicFacts& f, bool locked = false) {
  TFilterCall call = ClassifiedCall(b, locked);
  ComputeHeuristicFacts(call, f);
  return call;
}

TRuleRun RunFamily(const char* fen, const char* move, TFamily family, int plies = 7, std::uint16_t nodeFlags = 0,
                   std::uint32_t word = 0, bool locked = false) {
  TRootBoard b(fen, plies);
  TRuleRun run;
  if (!b.IsSetUp()) return run;
  b.get()->m_usNodeFlags |= nodeFlags;
  b.get()->m_uiSpecialHeuristics |= word;
  THeuristicFacts f;
  const TFilterCall call = ComputeFactsOf(b.get(), f, locked);
  run.made = MakeHeuristicCandidate(b.get(), ParseMove(move), run.c);
  if (!run.made) return run;
  SetCandidateValues(run.c);
  SetCandidateRouteValues(b.get(), f, run.c);
  family(call, f, run.c);
  return run;
}

struct TRuleCase {
  const char* what;
  const char* fen;
  const char* move;
  int primary, secondary;
  int plies = 7;
  std::uint16_t nodeFlags = 0;
  std::uint32_t word = 0;
  bool locked = false;
};

void ExpectFamily(TFamily family, const std::vector<TRuleCase>& cases) {
  for (const TRuleCase& t : cases) {
    const TRuleRun run = RunFamily(t.fen, t.move, family, t.plies, t.nodeFlags, t.word, t.locked);
    ASSERT_TRUE(run.made) << t.what;
    EXPECT_EQ(run.c.P, t.primary) << t.what;
    EXPECT_EQ(run.c.S, t.secondary) << t.what;
  }
}

TEST(HeuristicPathFigureRules, ApproachDiagonalAndKnightRules) {
  ExpectFamily(ApplyFigureMoveRules,
               {
                   // Two Manhattan steps nearer: a rook's approach counts double.
                   {"rook nearer", "4k3/8/8/8/8/8/8/R3K3 w", "a1c1", 0, -4},
                   // A queen's counts as it is; c1 is as central and free as a1.
                   {"queen nearer", "4k3/8/8/8/8/8/8/Q3K3 w", "a1c1", 0, -2},
                   // The cornered king's long diagonal: kept, or left.
                   {"bishop keeps diagonal", "k7/1p6/8/3B4/8/8/8/4K3 w", "d5e4", 1, 0},
                   {"bishop leaves corner diagonal", "k7/1p6/8/3B4/8/8/8/4K3 w", "d5e6", 5, 0},
                   // On the edge, not in the corner.
                   {"bishop leaves edge diagonal", "1k6/2p5/8/4B3/8/8/8/4K3 w", "e5f6", 3, 0},
                   // The capture-knight hunt: the rook on the loose knight's
                   // rank, or on its square against the knight (b1), where
                   // the approach counts as well.
                   {"rook on the knight's rank", "4k3/8/8/3n4/8/8/8/R3K3 w", "a1a5", -1, 0, 7, 0, SH_CAPTUREKNIGHT},
                   {"rook against the knight", "4k3/8/8/3n4/8/8/8/R3K3 w", "a1b1", -1, -2, 7, 0, SH_CAPTUREKNIGHT},
                   // Light material: the e5 pawn left to the Black king, or
                   // kept guarded.
                   {"pawn abandoned", "8/8/3k4/4P3/5K2/8/8/8 w", "f4g3", 2, 0, 7, NF_LIGHT_MATERIAL},
                   {"pawn kept", "8/8/3k4/4P3/5K2/8/8/8 w", "f4f5", 0, 0, 7, NF_LIGHT_MATERIAL},
                   // A knight one step nearer with a rook on the board: eight.
                   {"knight step", "4k3/8/8/8/8/8/8/R3K1N1 w", "g1e2", 0, -8},
                   {"knight two steps", "4k3/8/8/8/8/8/8/R3K1N1 w", "g1f3", 0, -16},
                   // A Black a-pawn runs: the knight on c1 can still get in
                   // front of it; from e2 it cannot (+3), from b3 it still
                   // can. Against a runner the approach counts one step.
                   {"knight leaves the runner", "7k/8/8/8/8/p7/8/2N1K3 w", "c1e2", 0, 2},
                   {"knight stays on the runner", "7k/8/8/8/8/p7/8/2N1K3 w", "c1b3", 0, -1},
               });
}

TEST(HeuristicPathCaptureRules, CaptureValueSoleGuardAndLastFigure) {
  // A king with one pawn takes the last Black figure: the value counts three
  // times and the last figure gone is worth two on the secondary score.
  const TRuleRun bare = RunFamily("4k3/8/8/8/8/8/3r3P/4K3 w", "e1d2", ApplyHeuristicCaptureRules);
  ASSERT_TRUE(bare.made);
  EXPECT_EQ(bare.c.nCaptureValue, 15);
  EXPECT_EQ(bare.c.P, 0);
  EXPECT_EQ(bare.c.S, -2);
  ExpectFamily(ApplyHeuristicCaptureRules, {
                                               // The bishop on e4 alone guards a8 (the a-pawn runs): its
                                               // king far, the capture gets -3, and -2 more since every
                                               // Black reply then lets the pawn promote.
                                               {"sole guard, king far", "8/P7/8/8/4b3/7k/8/2K1R3 w", "e1e4", -5, -2},
                                               // The king next to the bishop and no second White attacker:
                                               // no -3, but after Kxe4 the pawn still promotes: -2.
                                               {"sole guard, king near", "8/P7/8/5k2/4b3/8/8/2K1R3 w", "e1e4", -2, -2},
                                               // With a second figure left Black keeps the secondary; the
                                               // knight on h2 cannot stop a8 either: -3 and -2.
                                               {"not the last figure", "8/P7/8/8/4b3/7k/7n/2K1R3 w", "e1e4", -5, 0},
                                           });
}

// The pawn-push flag of a pawn capture: the lone queen on g4 keeps the
// cornered king on h8; Qxf4 lets it out onto two files while the White king
// stands near. The route and the spread are asked from 17 plies on.
TEST(HeuristicPathCaptureRules, APawnCaptureThatLetsTheCorneredKingOut) {
  const char* fen = "7k/7p/8/3K4/5pQ1/8/8/8 w";
  const TRuleRun deep = RunFamily(fen, "g4f4", ApplyHeuristicCaptureRules, 17);
  ASSERT_TRUE(deep.made);
  EXPECT_TRUE(deep.c.bPawnCapturePush);
  EXPECT_EQ(deep.c.S, 1);
  const TRuleRun shallow = RunFamily(fen, "g4f4", ApplyHeuristicCaptureRules, 7);
  ASSERT_TRUE(shallow.made);
  EXPECT_FALSE(shallow.c.bPawnCapturePush);
  EXPECT_EQ(shallow.c.S, 0);
  // The White king far away: no flag.
  const TRuleRun far = RunFamily("7k/7p/8/8/5pQ1/8/8/K7 w", "g4f4", ApplyHeuristicCaptureRules, 17);
  ASSERT_TRUE(far.made);
  EXPECT_FALSE(far.c.bPawnCapturePush);
}

TEST(HeuristicPathThreatRules, ChecksSavedPiecesAndTwoKnights) {
  ExpectFamily(ApplyThreatExchangeCheckRules,
               {
                   // The rook on d4 hangs to the e5 pawn: a check away from
                   // the pawn, or a retreat, wins its value back; a king move
                   // that leaves it hanging gains nothing.
                   {"check saves the rook", "7k/8/8/4p3/3R4/8/8/4K3 w", "d4d8", -5, 0},
                   {"retreat saves the rook", "7k/8/8/4p3/3R4/8/8/4K3 w", "d4d1", -5, 0},
                   {"rook left hanging", "7k/8/8/4p3/3R4/8/8/4K3 w", "e1e2", 0, 0},
                   // The bishop takes the knight in front of the e5 pawn,
                   // whose path is then free; a quiet bishop move is not.
                   {"capture frees the pawn", "k7/8/4n3/4P3/2B5/8/8/4K3 w", "c4e6", -3, 0},
                   {"quiet move", "k7/8/4n3/4P3/2B5/8/8/4K3 w", "c4d3", 0, 0},
                   // The d5 rook hangs to the b3 bishop, Black's last figure:
                   // a queen promoted on g8 guards it and stands safe.
                   {"promotion guards the rook", "8/6P1/8/3R4/8/1b6/8/k6K w", "g7g8q", -5, -1},
                   {"promotion leaves the rook", "8/6P1/8/3R4/8/1b6/8/k6K w", "g7g8r", 0, 0},
                   // The h8 queen hangs to the d8 rook, Black's last figure;
                   // a rook promoted on a8 guards her through d8, and the
                   // queen retakes on a8 through d8 as well.
                   {"promotion guarded through the taker", "3r3Q/P7/4k3/8/8/8/8/K7 w", "a7a8r", -5, 0},
                   // The lone queen and the c5 pawn blocking the c4 passer:
                   // the queen that makes it takeable gains on both scores.
                   {"blocker made takeable", "8/8/8/2p1k3/2P5/8/8/K6Q w", "h1f8", -1, -1},
                   {"blocker left alone", "8/8/8/2p1k3/2P5/8/8/K6Q w", "h1h3", 0, 0},
                   // Two knights: g7 free for the king on h8, or taken.
                   {"knights leave g7 free", "7k/8/8/8/8/8/8/NN2K3 w", "a1b3", 2, 0},
                   {"knight takes g7", "7k/8/8/8/5N2/8/8/N3K3 w", "f4e6", -2, 0},
               });
}

// The man checking the White king as the node facts name it: a double
// check on a board without a parent names the first checker found from the
// king (the e8 rook before the d3 knight, the b4 bishop before the e8 rook).
TEST(HeuristicPathFacts, TheCheckerOfADoubleCheckAtTheRoot) {
  const struct {
    const char* fen;
    TFigureCode checker;
  } cases[] = {
      {"4r2k/8/8/8/8/3n4/8/4K3 w", BLACK_ROOK},
      {"4r2k/8/8/8/1b6/8/8/4K3 w", BLACK_BISHOP},
      {"7k/8/8/8/8/8/8/r3K3 w", BLACK_ROOK},
  };
  for (const auto& t : cases) {
    TRootBoard b(t.fen, 7);
    ASSERT_TRUE(b.IsSetUp()) << t.fen;
    ASSERT_EQ(b->m_pParent, nullptr);
    THeuristicFacts f;
    ComputeFactsOf(b.get(), f);
    EXPECT_EQ(f.chWhiteKingChecker, t.checker) << t.fen;
  }
}

// A capture clears a White pawn's path only when every Black pawn beside
// it is the man taken: Nxd5 leaves the f5 pawn beside e5.
TEST(HeuristicPathThreatRules, ACaptureBesideThePawnsPath) {
  const struct {
    const char* what;
    const char* fen;
    const char* move;
    bool frees;
  } cases[] = {
      {"the only pawn beside e5 taken", "7k/8/8/3p4/4P3/2N5/8/K7 w", "c3d5", true},
      {"d5 taken, f5 left", "7k/8/8/3p1p2/4P3/2N5/8/K7 w", "c3d5", false},
      {"f5 taken, d5 left", "7k/8/8/3p1p2/4P3/6N1/8/K7 w", "g3f5", false},
  };
  for (const auto& t : cases) {
    TRootBoard b(t.fen, 7);
    ASSERT_TRUE(b.IsSetUp()) << t.what;
    ClassifiedCall(b.get());
    THeuristicCandidate c;
    ASSERT_TRUE(MakeHeuristicCandidate(b.get(), ParseMove(t.move), c)) << t.what;
    EXPECT_EQ(DoesCaptureFreeWhitePawnPath(b.get(), c), t.frees) << t.what;
  }
}

TEST(HeuristicPathPawnKingRules, PromotionRunAndApproach) {
  ExpectFamily(ApplyPawnKingCommonRules, {
                                             // A queen promotion: -3 and -5 (the secondary starts at -1).
                                             {"queen promotion", "4k3/P7/8/8/8/8/8/4K3 w", "a7a8q", -8, -1},
                                             {"rook promotion", "4k3/P7/8/8/8/8/8/4K3 w", "a7a8r", -3, 0},
                                             // Too far to run in the moves left: nothing.
                                             {"push without time", "4k3/8/8/8/8/8/P7/4K3 w", "a2a3", 0, 0},
                                             // With time, a stoppable push low on the board: -1, and
                                             // the single step off the second rank +1.
                                             {"push with time", "4k3/8/8/8/8/8/P7/4K3 w", "a2a3", -1, 1, 15},
                                             // The king's approach: one diagonal step nearer.
                                             {"king nearer", "7k/8/8/8/8/8/8/K5R1 w", "a1b2", -4, 0},
                                             {"king sideways", "7k/8/8/8/8/8/8/K5R1 w", "a1a2", -1, 0},
                                             // The king takes the rook that checks it: -1 on the
                                             // secondary; the approach, weighed on the secondary
                                             // against a checking rook, gives -1 for the step and +1
                                             // for leaving the Black man beside it.
                                             {"king takes the checker", "4k3/8/8/8/8/8/4r3/4K2R w", "e1e2", 0, -1},
                                             // The a7 pawn's square a8, which the b8 rook attacks: the
                                             // a1 rook behind the pawn covers it from a2 still, not
                                             // from b1; taking the attacker wins the square.
                                             {"cover kept", "1r2k3/P7/8/8/8/8/8/R3K3 w", "a1a2", 0, 0},
                                             {"cover given up", "1r2k3/P7/8/8/8/8/8/R3K3 w", "a1b1", 1, 0},
                                             {"attacker taken", "1r2k3/P7/8/8/8/8/8/1R2K3 w", "b1b8", -3, 0},
                                         });
}

// A king capture of a cheap man with no Black runner left on the board:
// its distances to the Black king count as they are (Kxc5 is one square
// and one line farther from h8 than d5). A knight is worth the step: its
// capture counts one step and two lines nearer than the king stood.
TEST(HeuristicPathPawnKingRules, TheKingsApproachByACapture) {
  const TFamily captureThenKing = [](const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c) {
    ApplyHeuristicCaptureRules(call, f, c);
    const std::int8_t p = c.P, s = c.S;
    c.P = 0;
    c.S = 0;
    ApplyPawnKingCommonRules(call, f, c);
    c.P = static_cast<std::int8_t>(c.P + p);
    c.S = static_cast<std::int8_t>(c.S + s);
  };
  ExpectFamily(captureThenKing, {
                                    {"king takes a pawn", "7k/8/8/2pK4/8/8/7P/R7 w", "d5c5", 3, 1},
                                    {"king takes a knight", "7k/8/8/2nK4/8/8/7P/R7 w", "d5c5", -4, -1},
                                });
}

// One rook on the first rank holds the b- and f-pawn groups while the White
// king, below the Black king, goes for them: captures on the two files and
// steps toward the Black king's file lead, steps off the files trail.
TEST(HeuristicPathPawnKingRules, TheKingAgainstThePawnFilesTheRookHolds) {
  const char* rookFiles = "8/8/4k3/6K1/5p2/1p6/1p6/7R w";
  ExpectFamily(ApplyPawnKingCommonRules, {
                                             {"takes on the f-file", rookFiles, "g5f4", -8, 0},
                                             {"off the files, near the king's rank", rookFiles, "g5h4", 3, 0},
                                             {"off the files, on the king's rank", rookFiles, "g5g6", 3, 0},
                                             // Without the b3 pawn the pattern does not hold and the
                                             // approach rule weighs the step instead, on the
                                             // secondary score while Black's pawns race.
                                             {"no pattern", "8/8/4k3/6K1/5p2/8/1p6/7R w", "g5h4", 0, 3},
                                         });
}

// The passed Black pawn pair on the a- and b-files (node flag 0x40): a
// figure that comes beside it loses on the secondary score, one already
// beside it does not.
TEST(HeuristicPathPawnKingRules, AFigureComingBesideThePawnPair) {
  const char* pair = "4k3/8/1p6/p7/8/7R/8/R3K3 w";
  ExpectFamily(ApplyPawnKingCommonRules, {
                                             {"rook comes beside", pair, "h3a3", 0, -22, 7, NF_PAWN_PAIR},
                                             {"rook already beside", pair, "a1a3", 0, 0, 7, NF_PAWN_PAIR},
                                             {"no pair flag", pair, "h3a3", 0, 0},
                                         });
}

// SH_KEEPKINGWITHINEXTEDGE with two rooks against the king on the eighth
// rank: lining the rooks up far from the king gains, leaving the far square
// for the king's file loses.
TEST(HeuristicPathLoneQueenRules, TheRookPairAlongTheEdge) {
  const char* rooks = "4k3/8/8/8/2K5/8/7R/R7 w";
  ExpectFamily(ApplyLoneQueenRules,
               {
                   {"lined up far", rooks, "h2h1", -4, 0, 7, 0, SH_KEEPKINGWITHINEXTEDGE},
                   {"to the king's file", rooks, "h2e2", 4, 0, 7, 0, SH_KEEPKINGWITHINEXTEDGE},
                   {"far, not lined up", rooks, "h2h7", 0, 0, 7, 0, SH_KEEPKINGWITHINEXTEDGE},
                   {"without the heuristic", rooks, "h2h1", 0, 0},
                   // The king in the middle: no edge to hold it on.
                   {"king off the edge", "8/8/4k3/8/2K5/8/7R/R7 w", "h2h1", 0, 0, 7, 0, SH_KEEPKINGWITHINEXTEDGE},
               });
}

// The queen's mate on b8 against the king on the edge, a bishop far off:
// with 19 plies and more the check that forces a short mate gains two on
// the secondary score beyond what the king's spread gives it with 17.
TEST(HeuristicPathLoneQueenRules, ACheckThatForcesAShortMateAgainstTheBishop) {
  const char* fen = "4k3/8/4K3/8/8/8/8/1Q5b w";
  const TRuleRun at17 = RunFamily(fen, "b1b8", ApplyLoneQueenRules, 17);
  const TRuleRun at19 = RunFamily(fen, "b1b8", ApplyLoneQueenRules, 19);
  ASSERT_TRUE(at17.made && at19.made);
  EXPECT_EQ(at19.c.S - at17.c.S, -2);
  EXPECT_EQ(at19.c.P, at17.c.P);
  // Below 17 plies neither rule is asked.
  const TRuleRun at7 = RunFamily(fen, "b1b8", ApplyLoneQueenRules, 7);
  EXPECT_EQ(at7.c.S, 0);
}

// The spread of the Black king's reach, asked from 17 plies on: the queen
// that shuts the cornered king in narrows it; a queen move far away does
// not.
TEST(HeuristicPathLoneQueenRules, TheQueenNarrowsTheBlackKingsReach) {
  const char* fen = "kn6/8/8/8/8/8/8/3Q3K w";
  const TRuleRun shut = RunFamily(fen, "d1b3", ApplyLoneQueenRules, 17);
  ASSERT_TRUE(shut.made);
  EXPECT_LT(shut.c.P * 4 + shut.c.S, 0);
  const TRuleRun shallow = RunFamily(fen, "d1b3", ApplyLoneQueenRules, 7);
  EXPECT_EQ(shallow.c.P, 0);
  EXPECT_EQ(shallow.c.S, 0);
}

// The node fact that White wins a Black figure safely: by its cheapest
// attacker, not retaken when the figure is worth no more than the taker,
// and leaving nothing hanging.
TEST(HeuristicPathFacts, WhiteWinsABlackFigureSafely) {
  const struct {
    const char* what;
    const char* fen;
    bool expected;
  } cases[] = {
      {"a loose knight", "4k3/8/8/3n4/8/8/8/3QK3 w", true},
      {"the knight guarded by a pawn", "4k3/8/4p3/3n4/8/8/8/3QK3 w", false},
      {"a pawn takes the guarded knight", "4k3/8/4p3/3n4/2P5/8/8/3QK3 w", true},
      // In check from the knight: the rook takes the checker.
      {"the checker taken", "4k3/8/8/8/8/8/2n5/2R1K3 w", true},
      {"the checker out of reach", "4k3/8/8/8/8/8/2n5/4K2R w", false},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen, 7);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    THeuristicFacts f;
    ComputeFactsOf(b.get(), f);
    EXPECT_EQ(f.bCanWinBlackFigure, c.expected) << c.what;
  }
}

TEST(HeuristicPathRoutePredicates, TheWhiteKingsRouteToTheBlackKing) {
  const struct {
    const char* what;
    const char* fen;
    int expected;
  } cases[] = {
      // Seven king steps to the corner, two of them into the second ring.
      {"across the empty board", "7k/8/8/8/8/8/8/K7 w", 5},
      {"two squares apart", "8/8/8/3k4/8/3K4/8/8 w", 0},
      // The king walled in by its own men.
      {"no way out", "7k/8/8/8/8/8/PP6/KB6 w", 255},
      // Two rooks hold the d-file and the fourth rank, the White king's
      // corner shut off.
      {"the rooks' lines in the way", "7k/8/8/3r4/3r4/8/8/K7 w", 255},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen, 17);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    const TChessboard before = *b.get();
    EXPECT_EQ(WhiteKingRouteLengthToBlackKing(b.get()), c.expected) << c.what;
    EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, 64), 0) << c.what;
  }
  const struct {
    std::uint8_t a, b;
    int expected;
  } differences[] = {{255, 255, 0}, {255, 3, 6}, {3, 255, -6}, {2, 5, -3}, {5, 2, 3}};
  for (const auto& d : differences) EXPECT_EQ(DifferenceOfOptionalCounts(d.a, d.b), d.expected) << int{d.a};
}

TEST(HeuristicPathRoutePredicates, TheBlackBishopsStepsToItsKingsZone) {
  const struct {
    const char* what;
    const char* fen;
    const char* target;
    const char* emptied;  // nullptr: none
    int expected;
  } cases[] = {
      // d7 and f7 are the zone's light squares; a4-d7 is one move.
      {"one diagonal away", "4k3/8/8/8/b7/8/8/4K3 w", "a4", nullptr, 1},
      // A White knight on c6 ends the diagonal: two moves, by b3 or by c6.
      {"a knight in the way", "4k3/8/2N5/8/b7/8/8/4K3 w", "a4", nullptr, 2},
      {"the knight lifted", "4k3/8/2N5/8/b7/8/8/4K3 w", "a4", "c6", 1},
      // The cornered king's only dark neighbour g7 is taken by its pawn.
      {"no square of its colour", "7k/6p1/8/8/8/2b5/8/4K3 w", "c3", nullptr, 255},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen, 17);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    const int target = ParseMove((std::string(c.target) + c.target).c_str()).m_ucFrom;
    const int emptied = c.emptied == nullptr ? 255 : ParseMove((std::string(c.emptied) + c.emptied).c_str()).m_ucFrom;
    const TChessboard before = *b.get();
    EXPECT_EQ(MinBishopStepsFromBlackKingZone(b.get(), target, emptied), c.expected) << c.what;
    EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, 64), 0) << c.what;
  }
}

TEST(HeuristicPathRoutePredicates, TheRookFilesAgainstTwoPawnGroups) {
  const struct {
    const char* what;
    const char* fen;
    bool found;
    int a, b;
  } cases[] = {
      {"b- and f-pawns", "8/8/4k3/6K1/5p2/1p6/1p6/7R w", true, 1, 5},
      {"the rook off the first rank", "8/8/4k3/6K1/5p2/1p6/1p5R/8 w", false, 0, 0},
      {"the White king above", "6K1/8/4k3/8/5p2/1p6/1p6/7R w", false, 0, 0},
      {"no pawn on the second rank", "8/8/4k3/6p1/5p2/1p6/7K/7R w", false, 0, 0},
      // A pawn on the c-file beside the b-pawns breaks the group's flank.
      {"a pawn beside the group", "8/8/4k3/6K1/2p2p2/1p6/1p6/7R w", false, 0, 0},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen, 17);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    int a = 0, f = 0;
    EXPECT_EQ(FindRookFilesAgainstBlackPawns(b.get(), &a, &f), c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(std::pair(a, f), std::pair(c.a, c.b)) << c.what;
    }
  }
}

TEST(HeuristicPathLoneQueenRules, TheLooseKnightAndTheWeakPawn) {
  ExpectFamily(ApplyLoneQueenRules, {
                                        {"queen takes the loose knight", "8/8/3k4/8/3n4/8/8/Q3K3 w", "a1d4", -7, 0},
                                        // With a rook beside it the queen is no lone queen.
                                        {"not a lone queen", "8/8/3k4/8/3n4/8/8/Q3K2R w", "a1d4", 0, 0},
                                        // The weak b3 pawn, far from both kings: taken, or
                                        // stopped on b2.
                                        {"queen takes the weak pawn", "7K/8/4k3/8/8/1p6/8/3Q4 w", "d1b3", -5, 0},
                                        {"queen stops the weak pawn", "7K/8/4k3/8/8/1p6/3Q4/8 w", "d2b2", -3, 0},
                                    });
}

TEST(HeuristicPathPawnRaceRules, AFigureLeftToTheBlackKingAndTheKingsSideStep) {
  ExpectFamily(ApplyPawnRaceClosingRules,
               {
                   // The a-pawn runs; the knight beside the Black king hangs.
                   {"knight left hanging", "8/8/8/8/8/p7/8/4K1Nk w", "e1e2", 5, 0},
                   {"knight away", "8/8/8/8/8/p7/8/4K1Nk w", "g1f3", 0, 0},
                   // The king steps past e4 while the knight holds g2 below
                   // the g3 pawn.
                   {"king steps aside", "7k/8/8/8/4p3/4K1p1/8/4N3 w", "e3f4", 1, 0},
                   {"king steps back", "7k/8/8/8/4p3/4K1p1/8/4N3 w", "e3d2", 0, 0},
                   // The sweeping rook's king takes the middle pawn of three.
                   {"king in the chain", "7k/8/8/3p4/3p4/3pK3/8/R7 w", "e3d4", 3, 0, 7, 0, SH_SWEEPINGWHITEROOK},
               });
}

TEST(HeuristicPathBlackPawnRules, ThePawnsNextStepAndTheKingInFrontOfIt) {
  ExpectFamily(ApplyBlackPawnRaceRules,
               {
                   // The b-pawn may take a White man below it that nothing
                   // guards: to the left from the second rank weighs 4 (and
                   // 2 on the secondary), to the right 3; from the third
                   // rank 3 and 2, without the secondary.
                   {"free left capture, second rank", "7k/8/8/8/7K/8/1p6/N7 w", "h4h5", 4, 2},
                   {"free right capture, second rank", "7k/8/8/8/7K/8/1p6/2N5 w", "h4h5", 3, 2},
                   {"free left capture, third rank", "7k/8/8/8/7K/1p6/N7/8 w", "h4h5", 3, 0},
                   {"free right capture, third rank", "7k/8/8/8/7K/1p6/2N5/8 w", "h4h5", 2, 0},
                   // Nothing to take: the free push weighs 3.
                   {"free push", "7k/8/8/8/7K/8/1p6/7N w", "h4h5", 3, 2},
                   // The king steps in front of the pawn the knight cannot
                   // stop (-3), and now holds b1 alone (+1 blocked).
                   {"king in front", "7k/8/8/8/8/8/1p6/3K3N w", "d1c2", -4, 0},
               });
}

TEST(HeuristicPathBlackPawnRules, AChecksNearAPromotingPawn) {
  ExpectFamily(ApplyBlackPawnRaceRules, {
                                            // White has no figure to stop the c2 pawn; the pawn's
                                            // check from d5, which the c4 pawn guards, weighs one on
                                            // the secondary score (the Black knight keeps the race
                                            // class at 0). A pawn does not cover c1.
                                            {"check Black cannot take", "7n/8/4k3/8/2PP3K/8/2p5/8 w", "d4d5", 0, -1},
                                            // Unguarded, the king takes the checking pawn.
                                            {"check Black takes", "7n/8/4k3/8/3P3K/8/2p5/8 w", "d4d5", 0, 0},
                                        });
}

TEST(HeuristicPathBlackPawnRules, APawnThatStartsToRun) {
  ExpectFamily(ApplyBlackPawnRaceRules,
               {
                   // The king leaves b1's side: the b2 pawn queens where
                   // White cannot take back (+3).
                   {"king lets the pawn queen", "7k/8/8/8/8/8/Kp5P/7N w", "a2a3", 3, 0},
                   {"king stands on the queening square", "7k/8/8/8/8/8/Kp5P/7N w", "a2b1", 0, 0},
                   {"king stays beside it", "7k/8/8/8/8/8/Kp5P/7N w", "h1g3", 0, 0},
               });
}

TEST(HeuristicPathBlackPawnRules, TheKingsStepInALockedPosition) {
  // The locked chains of the a-, c- and e-files: the king takes the loose
  // d3 pawn, which no Black figure guards.
  const TRuleRun run = RunFamily("k7/8/8/p1p1p3/P1P1P3/3p4/3K4/8 w", "d2d3", ApplyBlackPawnRaceRules, 7, 0, 0, true);
  ASSERT_TRUE(run.made);
  EXPECT_EQ(run.c.P, -6);
  EXPECT_EQ(run.c.S, 0);
}

TEST(HeuristicPathMaterialListRules, TheFirstMoveOfAPawnWin) {
  // With 13 plies the five-ply material search runs: taking the a7 pawn
  // starts a pawn win; with fewer plies it is not asked.
  ExpectFamily(ApplyMaterialListRules, {
                                           {"pawn win listed", "4k3/p7/8/8/8/8/8/R3K3 w", "a1a7", -2, 0, 13},
                                           {"not asked", "4k3/p7/8/8/8/8/8/R3K3 w", "a1a7", 0, 0, 11},
                                       });
}

TEST(HeuristicPathPawnRaceRules, TheCensusOfTheBlackPawns) {
  ExpectFamily(ApplyPawnCensusAndShuttleRules, {
                                                   // The rook takes Black's last pawn.
                                                   {"last pawn taken", "8/8/8/8/5k2/8/1p6/1R4K1 w", "b1b2", -4, 0},
                                                   // A king step that keeps its distance to the pawn changes
                                                   // nothing of the census.
                                                   {"census unchanged", "8/8/8/8/5k2/8/1p6/1R4K1 w", "g1g2", 0, 0},
                                               });
}

TEST(HeuristicPathPawnRaceRules, TheRookShuttlesBetweenTwoLowPawns) {
  // The a1 rook holds the b2 and f2 pawns from d1, the file between them.
  // A move that leaves the census alone weighs the White king's file
  // distance to the Black king four times on the secondary score.
  ExpectFamily(ApplyPawnCensusAndShuttleRules,
               {
                   {"rook move, king four files off", "8/8/8/8/8/3k4/1p3p2/R6K w", "a1a5", 0, 16, 9},
                   {"king up its file", "8/8/8/8/8/3k4/1p3p2/R6K w", "h1h2", 0, 16, 9},
               });
}

// The heuristic path on a node, and the same rule chain asked for one
// candidate with the loop-restart flag given.
std::uint8_t ChainByte(const char* fen, const char* move, bool restarted, int plies) {
  TRootBoard b(fen, plies);
  TFilterCall call = ClassifiedCall(b.get());
  THeuristicFacts f;
  ComputeHeuristicFacts(call, f);
  f.bLoopRestarted = restarted;
  THeuristicCandidate c;
  if (!MakeHeuristicCandidate(b.get(), ParseMove(move), c)) return HEURISTIC_PRUNED;
  SetCandidateValues(c);
  ApplyHeuristicRuleChain(call, f, c);
  return StoreHeuristicScore(c.P, c.S, 0, false, 0);
}

// The bytes the whole path leaves on each candidate of the node.
std::vector<std::pair<std::string, int>> PathBytes(const char* fen, int plies) {
  TRootBoard b(fen, plies);
  TMove moves[MAX_MOVES];
  TFilterCall call = ClassifiedCall(b.get());
  call.m_pMoves = moves;
  call.m_iCount = ListWhiteMovesOfSide(b.get(), moves);
  RunHeuristicPath(call);
  std::vector<std::pair<std::string, int>> bytes;
  for (int i = 0; i < call.m_iCount; ++i)
    bytes.emplace_back(MoveText(moves[i]), static_cast<std::int8_t>(moves[i].m_ucExtra));
  return bytes;
}

int PathByte(const std::vector<std::pair<std::string, int>>& bytes, const std::string& move) {
  for (const auto& [text, byte] : bytes)
    if (text == move) return byte;
  ADD_FAILURE() << move << " not in the list";
  return 0;
}

TEST(HeuristicPathLoopRestart, ABlockadeWithoutFlightScoresEveryCandidateAgainOnce) {
  // The rook holds b1 against the b2 pawn while the king and knight take
  // every flight of the h8 king: most quiet moves keep that blockade, so the
  // first of them starts the loop again, and the later ones do not. In the
  // second pass the rook's check weighs three less on the primary score.
  const char* fen = "7k/5K2/5N2/8/8/8/1p6/4R3 w";
  const auto bytes = PathBytes(fen, 7);
  const int check = PathByte(bytes, "e1e8"), quiet = PathByte(bytes, "e1d1");
  const int restarted = static_cast<std::int8_t>(ChainByte(fen, "e1e8", true, 7)) -
                        static_cast<std::int8_t>(ChainByte(fen, "e1d1", true, 7));
  const int plain = static_cast<std::int8_t>(ChainByte(fen, "e1e8", false, 7)) -
                    static_cast<std::int8_t>(ChainByte(fen, "e1d1", false, 7));
  // The check mates: Black has no reply, so the registers' probe of the
  // replies scores it lost before the rule chain is asked.
  EXPECT_EQ(check, static_cast<std::int8_t>(HEURISTIC_LOST));
  EXPECT_NE(quiet, static_cast<std::int8_t>(HEURISTIC_LOST));
  EXPECT_EQ(restarted, plain - 12);
  // The h7 flight open (no knight on f6): no restart, the check keeps its
  // first-pass score.
  const char* open = "7k/5K2/8/8/8/8/1p6/4R1N1 w";
  const auto openBytes = PathBytes(open, 7);
  EXPECT_EQ(PathByte(openBytes, "e1e8") - PathByte(openBytes, "e1d1"),
            static_cast<std::int8_t>(ChainByte(open, "e1e8", false, 7)) -
                static_cast<std::int8_t>(ChainByte(open, "e1d1", false, 7)));
}

// The root mate probe of the capture-knight heuristic, asked from a filter
// call at the root (the nesting counter at one).
TRootProbeDecision DecideAt(const char* fen, int plies, int rootPlies) {
  TRootBoard b(fen, plies);
  if (!b.IsSetUp()) return TRootProbeDecision::NotAsked;
  UseSearchLayerHooks(b.get());
  UseHeuristicsLayerHooks(b.get());
  b.get()->m_usRootPlies = static_cast<std::uint16_t>(rootPlies);
  std::uint8_t& nesting = StateOf(b.get()).m_Counters.m_ucCandidateFilterNesting;
  ++nesting;
  const TRootProbeDecision d = DecideRootMateProbe(b.get());
  --nesting;
  return d;
}

TEST(HeuristicPathRootMateProbe, RunsOnlyAtTheRootWithOneFigureAndNoBlackPawn) {
  const struct {
    const char* what;
    const char* fen;
    int plies, rootPlies;
    TRootProbeDecision expected;
  } cases[] = {
      {"rook against knight", "4k3/8/8/3n4/8/8/8/R3K3 w", 7, 7, TRootProbeDecision::Run},
      {"short", "4k3/8/8/3n4/8/8/8/R3K3 w", 3, 3, TRootProbeDecision::Run},
      {"below the root", "4k3/8/8/3n4/8/8/8/R3K3 w", 7, 9, TRootProbeDecision::NotAsked},
      {"a Black pawn", "4k3/7p/8/3n4/8/8/8/R3K3 w", 7, 7, TRootProbeDecision::NotAsked},
      {"two White figures", "4k3/8/8/3n4/8/8/8/R3K1N1 w", 7, 7, TRootProbeDecision::NotAsked},
  };
  for (const auto& c : cases) EXPECT_EQ(DecideAt(c.fen, c.plies, c.rootPlies), c.expected) << c.what;
}

// The whole filter on a node its path decision sends here: the lone queen
// takes the loose knight first, the list comes back whole, in ascending
// signed bytes.
TEST(HeuristicPathFilter, TheLooseKnightCaptureLeadsTheSortedList) {
  TRootBoard b("8/8/2n5/4k3/8/8/8/K6Q w", 7);
  ASSERT_TRUE(b.IsSetUp());
  UseSearchLayerHooks(b.get());
  UseHeuristicsLayerHooks(b.get());
  TMove moves[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(b.get(), moves);
  int mates = 0;
  std::uint8_t marked = 0;
  const int kept = ApplySpecialHeuristicsToWhiteMoves(b.get(), count, moves, &mates, &marked, 0, nullptr);
  EXPECT_EQ(mates, 0);
  int legal = 0;
  for (int i = 0; i < count; ++i) legal += static_cast<std::int8_t>(moves[i].m_ucExtra) < HEURISTIC_REPETITION;
  EXPECT_EQ(kept, legal);
  EXPECT_EQ(MoveText(moves[0]), "h1c6");
  for (int i = 1; i < count; ++i)
    EXPECT_LE(static_cast<std::int8_t>(moves[i - 1].m_ucExtra), static_cast<std::int8_t>(moves[i].m_ucExtra));
}

}  // namespace
