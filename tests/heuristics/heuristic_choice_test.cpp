// The heuristic choice from the root's position: its material tests, the
// few-men table, the frame's fixed rules, and that it only ever changes the
// heuristics, never the men.

#include "heuristics/choice/heuristic_choice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "attached_problem.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/choice/choice_material.h"
#include "heuristics/choice/few_men_choice.h"
#include "heuristics/choice/main_diagonal_rule.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/white_attack_tests.h"
#include "heuristics/filter/filter_flags.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "problem/solve_overrides.h"
#include "random_positions.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

// One root move scored 10, so that the finishing steps run.
TRootMoveScoreMap OneScoredMove() { return {{10, {MakeMove(12, 28)}}}; }

TEST(ChoiceMaterial, LightWhiteMaterialAndTheEndingsTheDataTakeOver) {
  struct TCase {
    const char* fen;
    bool light;
    bool reduction;
  };
  const TCase cases[] = {
      // Two knights and a pawn against a pawn: not light; without the pawns light.
      {"7k/8/8/8/8/6p1/1P6/NNK5 w", false, false},
      {"7k/8/8/8/8/8/8/NNK5 w", true, false},
      {"7k/8/8/8/8/8/8/Q1K5 w", true, false},
      {"7k/8/8/8/8/8/8/QRK5 w", true, false},
      {"7k/8/8/8/8/8/P7/QRK5 w", false, false},
      // Queen against rook, bishop and pawn, the Black king on the edge.
      {"7k/6b1/5r2/8/8/2p5/8/Q1K5 w", true, true},
      // The same with the Black king off the edge.
      {"8/6b1/5rk1/8/8/2p5/8/Q1K5 w", true, false},
  };
  for (const TCase& c : cases) {
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    EXPECT_EQ(IsWhiteMaterialLight(root.get()), c.light) << c.fen;
    EXPECT_EQ(SuitsReductionToGlobalRegisterPositions(root.get()), c.reduction) << c.fen;
  }
}

TEST(ChoiceMaterial, WrongBishopForTheRookPawn) {
  struct TCase {
    const char* fen;
    bool wrong;
  };
  const TCase cases[] = {
      {"k7/8/8/8/8/P7/8/2B1K3 w", true},     // dark bishop, a8 light
      {"k7/8/8/8/8/P7/8/3BK3 w", false},     // light bishop
      {"k7/8/8/8/8/P7/8/2BBK3 w", false},    // bishops of both colours
      {"k7/8/8/8/8/P1P5/8/2B1K3 w", false},  // pawns on two files
  };
  for (const TCase& c : cases) {
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    UpdateWrongBishopRookPawnFlag(root.get());
    EXPECT_EQ((root->m_usStateFlags & SF_WRONG_BISHOP) != 0, c.wrong) << c.fen;
  }
  EXPECT_TRUE(IsStrictlyInsideBox(3, 3, 1, 1, 5, 5));
  EXPECT_TRUE(IsStrictlyInsideBox(3, 3, 5, 5, 1, 1));
  EXPECT_FALSE(IsStrictlyInsideBox(1, 3, 1, 1, 5, 5));
}

TEST(ChoiceMaterial, QueenCheckRuleIsDecidedWithoutASearchWhereThePositionSettlesIt) {
  // No Black queen; 16 plies left; two flights for the Black king.
  TRootBoard noQueen("7k/8/8/8/8/8/8/Q1K5 w", 21);
  EXPECT_FALSE(NeedsBlackQueenCheckHeuristic(noQueen.get()));
  TRootBoard shortOne("7k/8/8/8/8/3q4/8/Q1K5 w", 16);
  EXPECT_TRUE(NeedsBlackQueenCheckHeuristic(shortOne.get()));
  TRootBoard flights("8/8/4k3/8/8/3q4/8/Q1K5 w", 21);
  EXPECT_TRUE(NeedsBlackQueenCheckHeuristic(flights.get()));
  // Rook and queen against queen and bishop: White's material is more than
  // twice Black's beyond the queen.
  TRootBoard material("7k/8/8/8/8/3qb3/8/QRK5 w", 21);
  EXPECT_FALSE(NeedsBlackQueenCheckHeuristic(material.get()));
}

TEST(FewMenPositionTests, PassedBlackPawnPair) {
  struct TCase {
    const char* fen;
    int file;
  };
  const TCase cases[] = {
      {"7k/8/8/8/1p6/p7/8/4K3 w", 0},
      // A White pawn on a file beside the pair, or a White man below it.
      {"7k/8/8/8/1p6/p7/2P5/4K3 w", -1},
      {"7k/8/8/8/1p6/p7/8/N3K3 w", -1},
      // The first pair from the a-file wins; a White pawn two files off does
      // not count.
      {"7k/6pp/8/8/8/8/4P3/4K3 w", 6},
      {"7k/8/8/2pp4/8/8/6pp/4K3 w", 2},
      {"7k/p7/8/8/8/8/8/4K3 w", -1},
  };
  for (const TCase& c : cases) {
    TRootBoard root(c.fen, 15);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    EXPECT_EQ(FindPassedBlackPawnPairFile(root.get()), c.file) << c.fen;
  }
}

// The few-men choice alone, on a board of its own parameters and an empty
// word.
void ChooseForFewMen(TChessboard* board) {
  UseSearchLayerHooks(board);
  HeuristicParameters(StateOf(board)) = THeuristicParameters{};
  THeuristicTrialCache cache;
  board->m_uiSpecialHeuristics = 0;
  SelectSpecialHeuristicsForFewMen(board, true, false, &cache);
}

class HeuristicChoice : public ::testing::Test {
 protected:
  std::uint16_t Choose(const char* fen, int plies, const TRootMoveScoreMap& scores = OneScoredMove()) {
    EXPECT_TRUE(m_Root.Set(fen, plies)) << fen;
    UseSearchLayerHooks(m_Root.get());
    // The last choice's problem lets go of the board before the next one
    // takes it.
    m_pProblem.reset();
    m_pProblem = std::make_unique<TAttachedProblem>(m_Root.get(), 0);
    HeuristicParameters(StateOf(m_Root.get())) = THeuristicParameters{};
    return SelectSpecialHeuristics(m_Root.get(), scores);
  }
  std::uint32_t Word() { return m_Root->m_uiSpecialHeuristics; }
  const THeuristicSettings& Settings() { return HeuristicSettingsOf(m_Root.get()); }

  TRootBoard m_Root;
  std::unique_ptr<TAttachedProblem> m_pProblem;
};

TEST_F(HeuristicChoice, FewMenMarkThePassedPawnPairForTheFilter) {
  // Bishop against two passed pawns that reach their squares in time.
  EXPECT_NE(Choose("7k/8/8/8/1p6/p7/8/4K1B1 w", 15) & NF_PAWN_PAIR, 0);
  EXPECT_EQ(HeuristicParameters(StateOf(m_Root.get())).m_ucPassedPawnPairFile, 0);
  EXPECT_NE(Choose("7k/8/8/8/8/8/6pp/2K1B3 w", 15) & NF_PAWN_PAIR, 0);
  EXPECT_EQ(HeuristicParameters(StateOf(m_Root.get())).m_ucPassedPawnPairFile, 6);
  // A rook, or a White pawn beside the pair, and no mark.
  EXPECT_EQ(Choose("7k/8/8/8/1p6/p7/8/4K1R1 w", 15) & NF_PAWN_PAIR, 0);
  EXPECT_EQ(Choose("7k/8/8/8/1p6/p7/2P5/4K1B1 w", 15) & NF_PAWN_PAIR, 0);
}

TEST_F(HeuristicChoice, FewMenTableForTheLoneRookAgainstAKnight) {
  // The Black king has a flight: the knight is to be captured, the edge
  // relaxes after one capture and three deferred moves.
  const std::uint16_t flags = Choose("8/8/8/8/8/2n5/1k6/4K2R w", 15);
  EXPECT_NE(flags & NF_FEW_MEN, 0);
  EXPECT_NE(Word() & SH_CAPTUREKNIGHT, 0u);
  EXPECT_EQ(Settings().m_ucRelaxOnCapturedFigures, 1);
  EXPECT_EQ(Settings().m_usDeferCheckMoves, 3);
  // Without a flight none of the three.
  Choose("8/8/8/8/8/2n5/7R/k1K5 w", 15);
  EXPECT_EQ(Word() & SH_CAPTUREKNIGHT, 0u);
}

// The reply checks read the men of the start position from the survey.
TEST_F(HeuristicChoice, TheSurveyKeepsTheStartCountsForTheReplyChecks) {
  const auto checks = [&] { return HeuristicParameters(StateOf(m_Root.get())).m_ReplyChecks; };
  Choose("r2qk3/pppppppp/8/8/8/8/1B1N2R1/Q3K3 w", 15);
  EXPECT_EQ(checks().m_ucBlackHeavyPiecesAtStart, 2);
  EXPECT_EQ(checks().m_ucWhiteHeavyPiecesAtStart, 2);
  EXPECT_EQ(checks().m_ucWhiteMinorPiecesAtStart, 2);
  EXPECT_FALSE(checks().m_bPromotionForcedAtStart);
  Choose("7k/8/8/8/8/8/8/2B1K3 w", 9);
  EXPECT_EQ(checks().m_ucBlackHeavyPiecesAtStart, 0);
  EXPECT_EQ(checks().m_ucWhiteHeavyPiecesAtStart, 0);
  EXPECT_EQ(checks().m_ucWhiteMinorPiecesAtStart, 1);
  // The a-pawn runs: the Black king is far outside its square.
  Choose("7k/8/P7/8/8/8/8/4K3 w", 9);
  EXPECT_TRUE(checks().m_bPromotionForcedAtStart);
}

TEST_F(HeuristicChoice, FixedRulesOfTheFrame) {
  // Every position gets the three-moves check; a lone White bishop sets its flag.
  Choose("7k/8/8/8/8/8/8/2B1K3 w", 9);
  EXPECT_NE(Word() & SH_3MOVESTOMATE, 0u);
  Choose("r3k3/pppppppp/8/8/8/8/6B1/4K3 w", 9);
  EXPECT_NE(Word() & SH_3MOVESTOMATE, 0u);
  EXPECT_NE(Choose("r3k3/pppppppp/8/8/8/8/6B1/4K3 w", 9) & NF_LONE_WHITE_BISHOP, 0);
  // Eight men or more take the long path: no few-men flag.
  EXPECT_EQ(Choose("4k3/pppp4/8/8/8/8/PP6/4K2R w", 9) & NF_FEW_MEN, 0);
  // Ten plies are too few for the forced-mate search.
  Choose("r3k2r/ppp2ppp/8/8/8/8/PPP2PPP/R2QK2R w", 10);
  EXPECT_EQ(Word() & SH_FINDFORCEDMATE, 0u);
}

// With few men the position decides the safe mode: a queen against a lone
// knight is solved without the quick mode's shortcuts, unless the problem
// is short.
TEST_F(HeuristicChoice, FewMenDecideTheSafeMode) {
  Choose("k7/8/8/8/8/8/n7/KQ6 w", 15);
  EXPECT_EQ(SolveControlOf(m_Root.get())->m_bSafeMode, 1);
  Choose("k7/8/8/8/8/8/n7/KQ6 w", 11);
  EXPECT_EQ(SolveControlOf(m_Root.get())->m_bSafeMode, 0);
}

// The Black bishop on c3 is Black's only mobile man; every White capture
// there stalemates the king in a1: it is kept on the long diagonal. With
// the b3 bishop gone the king has a2, and the rule does not hold.
TEST_F(HeuristicChoice, TheMainDiagonalBishopWhoseCaptureStalemates) {
  Choose("8/8/8/4B3/8/1Bb5/1P6/k1K5 w", 9);
  EXPECT_NE(Word() & SH_DONTLEAVEMAINDIAGONAL, 0u);
  EXPECT_EQ(Settings().m_ucMainDiagonalBlackPiece, 18);
  EXPECT_EQ(SolveControlOf(m_Root.get())->m_bSafeMode, 1);
  Choose("8/8/8/4B3/8/2b5/1P6/k1K5 w", 9);
  EXPECT_EQ(Word() & SH_DONTLEAVEMAINDIAGONAL, 0u);
}

// The survey's one mobile Black man counts the king among the men: beside a
// king that can move, the bishop is not Black's only mobile man.
TEST(MainDiagonalRule, TheKingCountsAmongTheMobileMen) {
  TRootBoard stuck("8/8/8/4B3/8/1Bb5/1P6/k1K5 w", 9);
  ASSERT_TRUE(stuck.IsSetUp());
  EXPECT_EQ(ChooseMainDiagonalRule(stuck.get(), 1), C3);
  TRootBoard free("7k/8/8/8/8/2b5/8/7K w", 9);
  ASSERT_TRUE(free.IsSetUp());
  EXPECT_EQ(ChooseMainDiagonalRule(free.get(), 1), 255);
}

// A lone queen (material 12) is kept; with queen, bishop, knight and seven
// pawns (material 22) the queen rule does not run.
TEST_F(HeuristicChoice, TheSingleQueenIsSavedUnderTwentyTwo) {
  Choose("3k4/ppp5/8/8/8/8/5PPP/2Q3K1 w", 9);
  EXPECT_NE(Word() & SH_SAVEQUEENROOK, 0u);
  Choose("3k4/ppp5/8/8/8/8/PPPPPPP1/2BQK1N1 w", 9);
  EXPECT_EQ(Word() & SH_SAVEQUEENROOK, 0u);
}

// A lone rook against a king and bishops shut in by their own pawns, the
// king with room on its second ring: the rook is kept. With g7 open the f8
// bishop moves and the rook is let go.
TEST_F(HeuristicChoice, TheSingleRookIsSavedAgainstStuckFigures) {
  Choose("3bkb2/2ppppp1/8/8/8/8/PP6/K6R w", 9);
  EXPECT_NE(Word() & SH_SAVEQUEENROOK, 0u);
  Choose("3bkb2/2pppp2/8/8/8/8/PP6/K6R w", 9);
  EXPECT_EQ(Word() & SH_SAVEQUEENROOK, 0u);
}

// The bishop on b2 pins the rook to the king: it becomes the key figure,
// but only where nine plies or more remain.
TEST_F(HeuristicChoice, TheKeyFigureIsChosenFromNinePlies) {
  Choose("8/pp6/5k2/8/3r4/8/1B4PP/7K w", 9);
  EXPECT_NE(Word() & SH_KEYWHITEFIGURE, 0u);
  EXPECT_EQ(Settings().m_ucKeyWhiteFigureSquare, B2);
  EXPECT_EQ(Settings().m_ucKeyWhiteFigurePinnedSquare, D4);
  Choose("8/pp6/5k2/8/3r4/8/1B4PP/7K w", 8);
  EXPECT_EQ(Word() & SH_KEYWHITEFIGURE, 0u);
}

// Bishops of one colour against rook pawns: the king is kept near its
// corner, five squares from c3, and the promoted queen may not move.
TEST_F(HeuristicChoice, BishopsOfOneColourKeepTheKingNearTheCorner) {
  Choose("8/p7/p7/p7/p7/2k5/8/1B1B1BK1 w", 9);
  EXPECT_NE(Word() & SH_KEEPKINGNEARCORNER, 0u);
  EXPECT_EQ(Settings().m_cKeepNearCornerDistance, 5);
  EXPECT_NE(Word() & SH_DONTLETPROMOTEDQUEENMOVE, 0u);
  EXPECT_EQ(Word() & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED), 0u);
  Choose("8/p7/p7/p7/p7/2k5/8/1B1BNBK1 w", 9);
  EXPECT_EQ(Word() & SH_KEEPKINGNEARCORNER, 0u);
}

// Queen and knight far from a Black king that has room, against more than
// one and a half times their material: White is to lose no figure.
TEST_F(HeuristicChoice, QueenAndKnightFarFromTheKingLoseNothing) {
  Choose("7q/ppp4r/pp3k2/8/8/8/8/KQN5 w", 9);
  EXPECT_NE(Word() & SH_DONTLOSEANYFIGURES, 0u);
  Choose("7q/ppp4r/pp6/4k3/8/8/8/KQN5 w", 9);
  EXPECT_EQ(Word() & SH_DONTLOSEANYFIGURES, 0u);
}

// Every Black pawn step is lost to a bishop and nothing else moves safely:
// the men are kept where they stand and the bishops are saved.
TEST_F(HeuristicChoice, PawnStepsThatFeedTheBishopsKeepBlackInPlace) {
  Choose("7k/8/8/p1p1p3/8/1B1B4/6PP/7K w", 17);
  EXPECT_NE(Word() & SH_SAVEQUEENROOK, 0u);
  EXPECT_EQ(Settings().m_ucSaveQueenRookMode, 0);
  EXPECT_TRUE(HeuristicParameters(StateOf(m_Root.get())).m_ReplyChecks.m_bPawnBarrierForSaveQueen);
  Choose("7k/8/8/p1p1p1p1/8/1B1B4/6PP/7K w", 17);
  EXPECT_FALSE(HeuristicParameters(StateOf(m_Root.get())).m_ReplyChecks.m_bPawnBarrierForSaveQueen);
}

// Two White minor pieces against a Black figure and a king with room: no
// White figure is to be lost. Two knights against a knight one of them
// already wins need not keep both.
TEST_F(HeuristicChoice, TwoMinorPiecesLoseNothing) {
  EXPECT_NE(Choose("k7/8/8/7n/8/1BB5/8/2K5 w", 9) & NF_FILTER_PAWN_RUN, 0);
  EXPECT_NE(Word() & SH_DONTLOSEANYFIGURES, 0u);
  Choose("k7/8/8/7n/8/1NN5/8/2K5 w", 9);
  EXPECT_NE(Word() & SH_DONTLOSEANYFIGURES, 0u);
  Choose("k7/8/8/8/3n4/1NN5/8/2K5 w", 9);
  EXPECT_EQ(Word() & SH_DONTLOSEANYFIGURES, 0u);
}

// Queen and two bishops whose queen is lost to a knight: the two bishops
// count, and losing one White man is tolerated. With the queen safe no
// allowance.
TEST_F(HeuristicChoice, ALostQueenAllowsTheLossOfOneMan) {
  Choose("k7/8/8/8/8/8/5nBK/6BQ w", 9);
  EXPECT_NE(Word() & SH_DONTLOSEANYFIGURES, 0u);
  EXPECT_EQ(HeuristicParameters(StateOf(m_Root.get())).m_ReplyChecks.m_ucAllowedFigureLosses, 1);
  Choose("k7/8/8/8/8/8/4n1BK/6BQ w", 9);
  EXPECT_EQ(HeuristicParameters(StateOf(m_Root.get())).m_ReplyChecks.m_ucAllowedFigureLosses, 0);
}

// The queen goes for the checking bishop: Black is left without a figure,
// so rook and knight against a king two lines in save the rook instead of
// keeping every figure (the Black pawn is blocked for good).
TEST_F(HeuristicChoice, AQueenTradedForTheCheckerLeavesBlackWithoutFigures) {
  constexpr const char* kTrade = "7N/8/8/Q7/7R/2bk3p/7P/4K3 w";
  ASSERT_TRUE(m_Root.Set(kTrade, 11));
  std::uint8_t traded = 0;
  ASSERT_TRUE(IsWhiteQueenLost(m_Root.get(), &traded));
  ASSERT_EQ(traded, 1);
  UseSearchLayerHooks(m_Root.get());
  HeuristicParameters(StateOf(m_Root.get())) = THeuristicParameters{};
  THeuristicTrialCache cache;
  m_Root->m_uiSpecialHeuristics = 0;
  SelectSpecialHeuristicsForFewMen(m_Root.get(), true, false, &cache);
  EXPECT_NE(Word() & SH_SAVEQUEENROOK, 0u);
  EXPECT_EQ(Word() & SH_DONTLOSEANYFIGURES, 0u);
}

// Queen and bishop against a king on the edge: the queen is kept while no
// White pawn can reach the eighth rank in White's moves left (nine plies:
// five moves, from the third rank on).
TEST_F(HeuristicChoice, FewMenKeepTheQueenBesideOneFigureAgainstAnEdgeKing) {
  const struct {
    const char* fen;
    bool saved;
  } rows[] = {
      {"7k/p7/8/8/8/2KQ4/1B6/8 w", true},
      {"7k/p7/8/8/8/2KQ4/1B2P3/8 w", true},
      {"7k/p7/8/8/4P3/2KQ4/1B6/8 w", false},
  };
  for (const auto& row : rows) {
    ASSERT_TRUE(m_Root.Set(row.fen, 9)) << row.fen;
    ChooseForFewMen(m_Root.get());
    EXPECT_EQ((Word() & SH_SAVEQUEENROOK) != 0, row.saved) << row.fen;
  }
}

// A lone bishop never mates: every edge trial of a long problem fails, and
// the exceptions tried on the way are not kept.
TEST_F(HeuristicChoice, FewMenKeepNoExceptionsAFailedEdgeTrialTried) {
  TRootBoard root("k7/8/2K5/8/8/8/8/7B w", 25);
  ASSERT_TRUE(root.IsSetUp());
  WritableHeuristicSettings(StateOf(root.get())).m_bDontLetKingMoveAllowExceptions = false;
  ChooseForFewMen(root.get());
  EXPECT_EQ(root->m_uiSpecialHeuristics & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE), 0u);
  EXPECT_FALSE(HeuristicSettingsOf(root.get()).m_bDontLetKingMoveAllowExceptions);
}

// Two knights alone: the edge heuristics go, and every Black figure keeps
// its square, the free bishop on e5 as well.
TEST_F(HeuristicChoice, FewMenKeepEveryBlackFigureAgainstTwoKnights) {
  TRootBoard root("k7/8/8/4b3/8/8/8/K1NN4 w", 11);
  ASSERT_TRUE(root.IsSetUp());
  ChooseForFewMen(root.get());
  EXPECT_EQ(root->m_uiSpecialHeuristics & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE), 0u);
  ASSERT_NE(root->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK, 0u);
  const THeuristicLineState& line = StateOf(root.get()).m_HeuristicLine;
  ASSERT_EQ(line.m_KeptBlocked.m_ucKeptBlockedCount, 1);
  EXPECT_EQ(line.m_KeptBlocked.m_ucKeptBlockedListedSquares[0], E5);
  EXPECT_EQ(line.m_KeptBlocked.m_ucKeptBlockedRootSquares[0], E5);
  EXPECT_EQ(root->m_ucKeptBlockedSquares[0], E5);
}

// The queen in double check is lost, yet it still stands on the board: White
// has exactly one man besides its king, and the kings are to come near.
TEST_F(HeuristicChoice, FewMenBringTheKingsNearBesideALostQueen) {
  TRootBoard root("4r2k/7p/6Q1/8/1b6/8/8/4K3 w", 11);
  ASSERT_TRUE(root.IsSetUp());
  ASSERT_TRUE(IsWhiteQueenLost(root.get()));
  ChooseForFewMen(root.get());
  EXPECT_NE(root->m_uiSpecialHeuristics & SH_AREKINGSNEAR, 0u);
}

// A king in the middle of the board against bishop and knight: no figure is
// lost, the king does not recede from the White king two squares away, and
// the promoted Black pawn is kept still; all from eleven plies on.
TEST_F(HeuristicChoice, FewMenAgainstAKingInTheMiddle) {
  Choose("8/7p/8/3k4/8/3K4/8/1BN5 w", 11);
  EXPECT_NE(Word() & SH_DONTLOSEANYFIGURES, 0u);
  EXPECT_NE(Word() & SH_DONTRECEDEBLACKKING, 0u);
  EXPECT_NE(Word() & SH_DONTLETPROMOTEDQUEENMOVE, 0u);
  Choose("8/7p/8/3k4/8/3K4/8/1BN5 w", 9);
  EXPECT_EQ(Word() & (SH_DONTRECEDEBLACKKING | SH_DONTLETPROMOTEDQUEENMOVE), 0u);
}

// A free Black queen against a White queen and rook with pawns about: its
// checks are limited, unless the figures-not-to-unblock search held it in.
TEST_F(HeuristicChoice, AFreeBlackQueenMayNotCheckTwice) {
  ASSERT_TRUE(m_Root.Set("k7/8/8/3q4/8/8/P7/QR2K3 w", 9));
  UseSearchLayerHooks(m_Root.get());
  HeuristicParameters(StateOf(m_Root.get())) = THeuristicParameters{};
  THeuristicTrialCache cache;
  m_Root->m_uiSpecialHeuristics = 0;
  SelectSpecialHeuristicsForFewMen(m_Root.get(), true, false, &cache);
  EXPECT_NE(Word() & SH_DONTLETBLACKQUEENCHECKTWICE, 0u);
  // The queen shut in by its own pawns and knight in the corner.
  ASSERT_TRUE(m_Root.Set("6nq/6pp/8/8/k7/8/P7/QR2K3 w", 9));
  m_Root->m_uiSpecialHeuristics = 0;
  SelectSpecialHeuristicsForFewMen(m_Root.get(), true, false, &cache);
  EXPECT_EQ(HeuristicParameters(StateOf(m_Root.get())).m_ucLockedBlackQueens, 1);
  EXPECT_EQ(Word() & SH_DONTLETBLACKQUEENCHECKTWICE, 0u);
}

// Two bishops against a cornered king, one of them on the long diagonal
// through it: the Black king is kept off that diagonal's escape.
TEST_F(HeuristicChoice, TwoBishopsAgainstACorneredKingHoldTheLongDiagonal) {
  Choose("k7/1p6/8/8/8/2K5/8/2B4B w", 11);
  EXPECT_NE(Word() & SH_DONTLEAVEMAINDIAGONAL, 0u);
  EXPECT_EQ(Settings().m_ucMainDiagonalBlackPiece, 0xFF);
  Choose("k7/1p6/8/8/8/2K5/8/2B3B1 w", 11);
  EXPECT_EQ(Word() & SH_DONTLEAVEMAINDIAGONAL, 0u);
}

// Queen and two rooks against a king and a pawn about to promote: White's
// men dominate, and the promoted queen's stillness is the first thing to
// give up.
TEST_F(HeuristicChoice, DominatingWhiteMenMakeThePromotedQueenDoubtful) {
  Choose("8/8/8/4k3/8/8/1p6/QRR1K3 w", 11);
  EXPECT_TRUE(HeuristicParameters(StateOf(m_Root.get())).m_Relaxation.m_bPromotedQueenMoveDoubtful);
  Choose("8/8/8/4k3/8/8/1p6/Q3K3 w", 11);
  EXPECT_FALSE(HeuristicParameters(StateOf(m_Root.get())).m_Relaxation.m_bPromotedQueenMoveDoubtful);
}

// The root shows the sea snake (the Black rook on d6 can only shuttle to
// b6): no forced-mate search beside it, and the king on d1 without a flight,
// which the choice would assert surrounded, is held on the edge in the
// strict form instead, no exception allowed.
TEST_F(HeuristicChoice, TheSeaSnakeTakesThePlaceOfTheForcedMate) {
  Choose("3r4/2P1P3/3r4/1K6/2Q1P3/1R6/Q5P1/1r1kbB2 w", 21);
  ASSERT_NE(Word() & SH_SEASNAKE, 0u);
  EXPECT_EQ(Word() & SH_FINDFORCEDMATE, 0u);
  EXPECT_EQ(Word() & (SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGWITHINEXTEDGE), 0u);
  EXPECT_NE(Word() & SH_KEEPKINGONTHEEDGE, 0u);
  EXPECT_TRUE(Settings().m_bDontLetKingMoveStrict);
  EXPECT_FALSE(Settings().m_bDontLetKingMoveAllowExceptions);
}

TEST_F(HeuristicChoice, AnEmptyScoreMapEndsTheChoiceAtTheProblemsOptions) {
  const std::uint16_t flags = Choose("4k3/pppp4/8/8/8/8/PP6/4K2R w", 9, {});
  EXPECT_EQ(flags & NF_SHORT_SEARCH_FAVOURED, 0);
  const std::uint16_t scored =
      Choose("4k3/pppp4/8/8/8/8/PP6/4K2R w", 9, {{40, {MakeMove(7, 15)}}, {7, {MakeMove(7, 6)}}});
  EXPECT_NE(scored & NF_SHORT_SEARCH_FAVOURED, 0);
}

// A run that forbids special heuristics (the brute-force phase) gets none,
// whatever the position, and the exact search mode.
TEST_F(HeuristicChoice, ARunWithoutHeuristicsGetsAnEmptyWord) {
  TSolveOverrides none;
  none.m_cNoHeuristics = 1;
  ASSERT_TRUE(m_Root.Set("8/8/8/8/8/2n5/1k6/4K2R w", 15));
  UseSearchLayerHooks(m_Root.get());
  TAttachedProblem problem(m_Root.get(), 0);
  problem->m_pPassSettings = &none;
  SelectSpecialHeuristics(m_Root.get(), OneScoredMove());
  EXPECT_EQ(Word(), 0u);
  EXPECT_EQ(m_Root->m_iHeuristicsKey, 0);
  EXPECT_EQ(m_Root->m_ucSearchMode, 2);
  problem->m_pPassSettings = nullptr;
}

// The choice writes the heuristics and the parameters only: the men, the
// counts, the kings and the lists are as they were.
TEST(HeuristicChoiceBoard, TheChoiceLeavesTheMenAsItFoundThem) {
  TRandomPositions positions(20261228);
  TRandomPositionOptions options;
  options.minMen = 3;
  options.maxMen = 16;
  for (int i = 0; i < 60; ++i) {
    TRootBoard root;
    const std::string fen = positions.Next(*root.get(), true, options);
    root->m_usPliesLeft = root->m_usRootPlies = static_cast<std::uint16_t>(5 + 2 * (i % 8));
    UseSearchLayerHooks(root.get());
    TAttachedProblem problem(root.get(), 0);
    const TChessboard before = *root.get();
    SelectSpecialHeuristics(root.get(), OneScoredMove());
    EXPECT_EQ(std::memcmp(before.m_ucSquares, root->m_ucSquares, sizeof before.m_ucSquares), 0) << fen;
    EXPECT_EQ(std::memcmp(before.m_ucFigureCounts, root->m_ucFigureCounts, sizeof before.m_ucFigureCounts), 0) << fen;
    EXPECT_EQ(before.BlackKingSquare(), root->BlackKingSquare()) << fen;
    EXPECT_EQ(before.WhiteKingSquare(), root->WhiteKingSquare()) << fen;
    EXPECT_EQ(before.m_ucWhiteQueen, root->m_ucWhiteQueen) << fen;
    EXPECT_EQ(before.m_usPliesLeft, root->m_usPliesLeft) << fen;
  }
}

}  // namespace
