// The choice's edge phase on positions where one of its rules decides: the
// strict edge for a king off the edge that cannot break out, the strict
// edge by material after a quiet threat, and the edge king among many
// White figures; each beside the position that just misses the rule.

#include <gtest/gtest.h>

#include <memory>

#include "attached_problem.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/choice/choice_survey.h"
#include "heuristics/common/heuristic_parameters.h"
#include "move_test_helpers.h"
#include "search/heuristic_choice_services.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

class EdgePhase : public ::testing::Test {
 protected:
  // The edge phase alone, on the working values of the root's survey, after
  // the earlier phases left the word empty.
  void Choose(const char* fen, int plies) {
    ASSERT_TRUE(m_Root.Set(fen, plies)) << fen;
    TChessboard* board = m_Root.get();
    UseSearchLayerHooks(board);
    m_pProblem.reset();
    m_pProblem = std::make_unique<TAttachedProblem>(board, 0);
    HeuristicParameters(StateOf(board)) = THeuristicParameters{};
    ResetChoiceParameters(board);
    board->m_uiSpecialHeuristics = 0;
    m_Survey = std::make_unique<TChoiceSurvey>();
    SurveyRootPosition(board, *m_Survey);
    ChooseEdgeHeuristics(board, *m_Survey);
  }
  bool Has(std::uint32_t bit) { return (m_Root->m_uiSpecialHeuristics & bit) != 0; }
  const THeuristicSettings& Settings() { return HeuristicSettingsOf(m_Root.get()); }
  bool Strict() { return Has(SH_KEEPKINGONTHEEDGE) && Settings().m_bDontLetKingMoveStrict; }

  TRootBoard m_Root;
  std::unique_ptr<TAttachedProblem> m_pProblem;
  std::unique_ptr<TChoiceSurvey> m_Survey;
};

// The king on b7 sits among its own men, Nd8 mates: from nine plies the
// strict trial holds the king, exceptions allowed. At eight plies the trial
// is not asked; with a6 open the king can run by a6 to a5 or b5, and the
// strict form is not tried.
TEST_F(EdgePhase, AKingThatCannotBreakOutIsHeldByTheStrictTrial) {
  Choose("rnb5/pkp5/ppp1N3/8/8/8/8/4K3 w", 9);
  EXPECT_TRUE(Strict());
  EXPECT_TRUE(Settings().m_bDontLetKingMoveAllowExceptions);
  EXPECT_FALSE(HeuristicParameters(StateOf(m_Root.get())).m_Relaxation.m_bEdgeWithFlightsAtChoice);
  Choose("rnb5/pkp5/ppp1N3/8/8/8/8/4K3 w", 8);
  EXPECT_FALSE(Settings().m_bDontLetKingMoveAllowExceptions);
  Choose("rnb5/pkp5/1pp1N3/8/8/8/8/4K3 w", 9);
  EXPECT_FALSE(Settings().m_bDontLetKingMoveAllowExceptions);
}

// The king on e6 without a flight above a wall of guarded White pawns on d4
// and e4 (Bb3 mates): strict. With the wall unguarded there is no wall, a
// single knight is too little, and the edge stays free (the free Black
// knight keeps the rule of held-in figures out).
TEST_F(EdgePhase, AWallOfGuardedPawnsBelowTheKingMakesTheEdgeStrict) {
  Choose("n3N3/3ppp2/4k3/8/3PP3/2PP4/2B5/6K1 w", 8);
  EXPECT_TRUE(Strict());
  EXPECT_FALSE(Settings().m_bDontLetKingMoveAllowExceptions);
  Choose("n3N3/3ppp2/4k3/8/3PP3/8/2B5/6K1 w", 8);
  EXPECT_FALSE(Has(SH_KEEPKINGONTHEEDGE));
}

// Two knights and the rook hold every square round the king on e6; the
// pawns on d4 and e4 are not guarded by White but no Black man can take
// them (d5 mates): strict. A Black bishop on g2 that eyes e4 spoils it.
TEST_F(EdgePhase, AnUndefendedPawnPairBelowAHighKingMakesTheEdgeStrict) {
  Choose("4N3/7R/4k3/8/2NPP3/8/8/K7 w", 8);
  EXPECT_TRUE(Strict());
  Choose("4N3/7R/4k3/8/2NPP3/8/6b1/K7 w", 8);
  EXPECT_FALSE(Has(SH_KEEPKINGONTHEEDGE));
}

// White (21) far behind Black (37) in material, the king on e6 without a
// flight and Qe5 mating after any quiet move: strict. Without the h-pawn
// White has 20 and the rule does not look.
TEST_F(EdgePhase, AQuietThreatOfMateAgainstFarGreaterMaterialMakesTheEdgeStrict) {
  Choose("4N2K/3ppp2/4k3/R7/7P/pp6/qpp3BQ/qqb5 w", 8);
  EXPECT_TRUE(Strict());
  Choose("4N2K/3ppp2/4k3/R7/8/pp6/qpp3BQ/qqb5 w", 8);
  EXPECT_FALSE(Has(SH_KEEPKINGONTHEEDGE));
}

// The king on e8 on the edge with two flights among four White figures; a
// Black rook and the pawn on d7 in the king's box: the edge gives way to the
// surrounded king. With a bishop for the rook, Black's field thinly covered
// and Black's material not too far behind, the edge stays.
TEST_F(EdgePhase, AnEdgeKingAmongManyFiguresIsAssertedSurrounded) {
  Choose("4k2r/pp1p4/8/8/8/B7/R7/1N3BK1 w", 9);
  EXPECT_FALSE(Has(SH_KEEPKINGONTHEEDGE));
  EXPECT_TRUE(Has(SH_ASSERTBLACKKINGSURROUNDED));
  Choose("4k2b/pp1p4/8/8/8/B7/R7/1N3BK1 w", 9);
  EXPECT_TRUE(Has(SH_KEEPKINGONTHEEDGE));
  EXPECT_FALSE(Has(SH_ASSERTBLACKKINGSURROUNDED));
}

// The queen on a8 is lost to the rook and the bishop, so the working values
// count no White figure; the men on the board are one queen and the a7 pawn
// near the kings: a pawn race, and White is to lose nothing.
TEST_F(EdgePhase, ALostQueenStillRunsThePawnRace) {
  Choose("Q6r/P5kp/7p/5K2/6p1/5b2/8/8 w", 9);
  ASSERT_EQ(m_Survey->m_nWhiteFigures, 0);
  EXPECT_TRUE(m_Survey->m_bPromotionRace);
  EXPECT_TRUE(Has(SH_DONTLOSEANYFIGURES));
  EXPECT_EQ(Settings().m_ucDontLoseFiguresPawns, 2);
}

// The two square filters of the net: rooks and queens of either colour, and
// of those the ones close to the Black king's lines.
TEST(EdgePhaseFilters, RooksAndQueensCloseToTheKing) {
  TRootBoard root("7k/8/8/8/6Q1/8/6R1/K2R3N w");
  ASSERT_TRUE(root.IsSetUp());
  TShortSquareList in{}, heavy{}, close{};
  for (const int s : {G2, G4, D1, H1}) in.Add(static_cast<std::uint8_t>(s));
  EXPECT_EQ(FilterRookAndQueenSquares(root.get(), &heavy, in), 3);
  EXPECT_FALSE(heavy.Contains(H1));
  // The rook on g2 and the queen on g4 stand on the file next to the
  // king's; the rook on d1 is four files and seven ranks away.
  EXPECT_EQ(FilterSquaresCloseToBlackKing(root.get(), &close, heavy), 2);
  EXPECT_FALSE(close.Contains(D1));
}

}  // namespace
