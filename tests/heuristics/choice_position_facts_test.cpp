// The position facts the heuristic choice reads: the Black king's
// surroundings, the key White figure, the trapped Black heavy pieces, the
// sweeping rook and the activity balance, on small positions whose answer
// the chess shows.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "board/figure_codes.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/choice/activity_balance.h"
#include "heuristics/choice/choice_neighbour_contracts.h"
#include "heuristics/choice/key_white_figure_choice.h"
#include "heuristics/choice/sole_capture_exchange.h"
#include "heuristics/choice/white_man_joining_attack.h"
#include "heuristics/common/black_figure_rings.h"
#include "heuristics/common/black_figures_held_in.h"
#include "heuristics/common/black_king_surroundings.h"
#include "heuristics/common/choice_position_predicates.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/pawn_patterns.h"
#include "heuristics/common/relocation_mate_probe.h"
#include "heuristics/common/sound_move_counts.h"
#include "heuristics/relaxation/heavy_piece_mobility.h"
#include "heuristics/reply_checks/forced_material_win.h"
#include "move_test_helpers.h"
#include "random_positions.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// One row of a yes/no table: a position, the answer the tested predicate must give for it, and the
// reason, which is printed with the position when the answer differs.
struct TFactCase {
  const char* fen;
  bool expected;
  const char* why;
};

// Runs one predicate over a table, building a new root board for each row, so nothing a predicate
// writes to one board reaches the next row. The predicate can be a plain function or a lambda that
// fixes extra arguments. An ASSERT returns only from the function it stands in, so a position that
// cannot be set up ends this table, while the calling test goes on with its next statement.
template <typename TPredicate>
void ExpectTable(const std::vector<TFactCase>& cases, TPredicate predicate, int plies = 9) {
  for (const TFactCase& c : cases) {
    TRootBoard root(c.fen, plies);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    // The hooks go in before the predicate runs, because a predicate may need search routines that
    // are reached through them.
    UseSearchLayerHooks(root.get());
    EXPECT_EQ(predicate(root.get()), c.expected) << c.why << ": " << c.fen;
  }
}

TEST(BlackKingSurroundings, FixedMenAndTheHemmedKing) {
  // A pawn is fixed only when a column of Black men ending at the king or a
  // locked figure blocks it, and no capture is open to it.
  ExpectTable({{"8/8/8/4p3/4k3/8/8/K7 w", true, "pawn on its own king"},
               {"8/8/8/4p3/4P3/8/8/K3k3 w", false, "pawn blocked by a White pawn can still be freed"},
               {"8/8/8/4p3/3Pk3/8/8/K7 w", false, "pawn with a capture open"},
               {"8/8/8/4p3/4n3/8/8/K3k3 w", false, "pawn on its own knight"}},
              [](TChessboard* b) { return IsBlackManFixed(b, SquareAt(4, 4)); });
  // Five locked figures on c4, c5, c6, d6, d4 close the left side of d5.
  TRootBoard root("8/8/2nb4/2bk4/2nb4/8/8/K7 w", 9);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  // The same board is asked three times with only the list of locked figures changed. This first
  // answer shows that the five men around d5 do not hem the king in by their mere presence.
  EXPECT_FALSE(IsBlackKingHemmedByFixedMen(root.get())) << "nothing locked";
  THeuristicParameters& p = HeuristicParameters(StateOf(root.get()));
  const std::uint8_t locked[] = {C4, C5, C6, D6, D4};
  // The squares are single bytes, so sizeof gives both the element count, 5, and the byte length
  // for the copy below.
  p.m_ucLockedFigureCount = sizeof locked;
  std::memcpy(p.m_ucLockedFigureSquares, locked, sizeof locked);
  EXPECT_TRUE(IsBlackKingHemmedByFixedMen(root.get()));
  // Only the count drops. The fifth entry, d4, stays in the array but lies past the count, so this
  // line relies on d4 being last in the list above.
  p.m_ucLockedFigureCount = 4;  // d4 free: four fixed men are not enough
  EXPECT_FALSE(IsBlackKingHemmedByFixedMen(root.get()));
  p = THeuristicParameters{};
  // A king on the edge is never hemmed in.
  ExpectTable({{"8/8/8/8/8/8/pp6/k6K w", false, "king in the corner"}}, IsBlackKingHemmedByFixedMen);
}

// Two conditions are told apart. The first row has ten Black men with the king, four of them next
// to g8. The second keeps the king's shelter but has seven men. The third has ten men again, yet
// only g7 and h7 stand beside the king, so the number alone does not give a yes.
TEST(BlackKingSurroundings, WalledInByItsOwnMen) {
  ExpectTable({{"r4rk1/pp3ppp/4p1n1/8/8/8/8/K7 w", true, "castled king behind pawns and a knight"},
               {"5rk1/5ppp/4p1n1/8/8/8/8/K7 w", false, "seven men are too few"},
               {"r5k1/pp4pp/8/4p3/2p5/1p6/1p6/K7 w", false, "nothing near the king"}},
              IsBlackKingWalledInByOwnMen);
}

TEST(BlackKingSurroundings, CornerSquaresAndTheCornerDistance) {
  ExpectTable({{"8/8/8/8/8/8/8/k6K w", true, "b2 free"},
               {"8/8/8/8/3B4/8/8/k6K w", false, "b2 covered by the bishop"},
               {"8/8/8/8/8/8/1p6/k6K w", false, "b2 held"},
               {"2k5/8/8/8/8/8/8/7K w", true, "c8: b7 free"},
               {"8/8/8/8/8/8/8/4k2K w", false, "e1: the middle of the edge"},
               {"8/8/8/3k4/8/8/8/7K w", false, "off the edge"}},
              IsNearestCornerDiagonalSquareFree);
  // A distance of 0 means that no corner distance applies. The bishops on d1 and h1 both stand on
  // light squares and count as one colour, so that row still gives 1; with a bishop on c1, a dark
  // square, the answer is 0. A knight in place of the bishop, an extra Black rook or a b-pawn
  // instead of the a-pawn gives 0 as well.
  struct {
    const char* fen;
    int distance;
  } const cases[] = {// The bishops of one colour against rook pawns only.
                     {"8/p7/8/8/8/8/8/k3K2B w", 1},  {"8/p7/8/8/8/8/8/3k1K1B w", 3}, {"8/p7/8/8/8/8/1k6/4K2B w", 3},
                     {"8/p7/8/8/8/2k5/8/4K2B w", 5}, {"8/p7/8/8/8/8/8/k2BK2B w", 1}, {"8/p7/8/8/8/8/8/k1B1K2B w", 0},
                     {"8/p7/8/8/8/8/8/k3K2N w", 0},  {"8/p7/8/8/8/8/8/kr2K2B w", 0}, {"8/1p6/8/8/8/8/8/k3K2B w", 0}};
  for (const auto& c : cases) {
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    EXPECT_EQ(ChooseKeepNearCornerDistance(root.get()), c.distance) << c.fen;
  }
}

TEST(BlackKingSurroundings, PawnsFiguresAndLinesNearTheKing) {
  ExpectTable({{"8/8/4k3/4P3/3P4/8/8/K7 w", true, "e5 guarded by d4"},
               {"8/8/4k3/4P3/8/8/8/K7 w", false, "e5 alone"},
               {"8/8/4k3/4P3/8/3P4/8/K7 w", false, "d3 guards nothing next to the king"}},
              HasPawnGuardedWhitePawnNextToBlackKing);
  ExpectTable({{"7k/8/8/8/8/8/8/Q6K w", true, "queen on the long diagonal"},
               {"7k/8/8/8/8/8/1N6/B6K w", true, "men between do not count"},
               {"7k/8/8/8/8/8/8/1Q5K w", false, "queen off the diagonal"}},
              IsWhiteQueenOrBishopOnBlackKingDiagonal);
  // The answer depends on the first man met going up the file from the blocking pawn on e2. With
  // nothing between, that is the rook on e6; a White pawn on e4 comes before it and spoils the
  // pattern, and so does a bishop on e6 in the rook's place.
  ExpectTable({{"k7/8/4r3/8/8/8/4p3/4N2K w", true, "knight under the pawn, rook above"},
               {"k7/8/4r3/8/8/8/3pp3/4N2K w", false, "a pawn beside"},
               {"k7/8/4r3/8/4P3/8/4p3/4N2K w", false, "a White pawn first above"},
               {"k7/8/4b3/8/8/8/4p3/4B2K w", false, "a bishop above"}},
              HasFirstRankFigureBlockedUnderBlackHeavyPiece);
  TRootBoard root("8/8/8/8/4k3/8/8/3R3K w", 9);
  ASSERT_TRUE(root.IsSetUp());
  // File and rank count from zero, so (4, 3) is e4. The rook on d1 looks up the whole d-file and
  // so covers the three neighbours of e4 that lie on it.
  EXPECT_EQ(CountSquaresAroundAttackedByWhite(root.get(), 4, 3), 3);  // d3, d4, d5
  // The corner a1 has three neighbours instead of eight, so this also checks that the count stops
  // at the edge of the board. The rook reaches b1 through the empty c1 but bears on neither a2 nor
  // b2.
  EXPECT_EQ(CountSquaresAroundAttackedByWhite(root.get(), 0, 0), 1);  // of a2, b1, b2 only b1
}

TEST(BlackKingSurroundings, EnPriseBlackFigures) {
  const std::vector<TFactCase> attacked = {
      {"k7/8/8/3n4/4P3/8/8/K7 w", true, "knight a pawn takes"},
      {"k7/8/4p3/3n4/4P3/8/8/K7 w", true, "guarded by a pawn, still attacked"},
      {"k7/8/8/3n4/8/8/8/K7 w", false, "nothing bears on it"},
      {"k7/8/8/8/8/8/n7/1K6 w", true, "next to the White king, unguarded"},
      {"k7/8/8/8/8/1p6/n7/1K6 w", false, "next to the White king, guarded and nothing else takes"},
  };
  // With false as the last argument it is enough that the figure can be taken: the knight on d5
  // counts although the e6 pawn would take back. The White king is a taker only when the figure is
  // unguarded, which is why the pawn on b3 turns the last row to false.
  ExpectTable(attacked, [](TChessboard* b) { return IsBlackFigureEnPrise(b, false); });
  const std::vector<TFactCase> exchange = {
      {"k7/8/8/3n4/4P3/8/8/K7 w", true, "unguarded"},
      {"k7/8/4p3/3n4/4P3/8/8/K7 w", false, "one plain guard against one attacker"},
      {"k7/8/4p3/3n3R/8/8/8/K2R4 w", false, "one plain guard never"},
      {"8/8/8/3nk3/8/8/8/K2R4 w", false, "king guard against one"},
      {"8/8/8/3nk3/8/8/8/K2R3B w", true, "king guard against two"},
  };
  // With true the guards are weighed as well. One guard that is not the king is enough even
  // against the two rooks on h5 and d1. The king as sole guard holds against one attacker but not
  // against two: in the last row Rd1 and Bh1 both bear on d5, so the king cannot take back the
  // first of them while the other still covers the square.
  ExpectTable(exchange, [](TChessboard* b) { return IsBlackFigureEnPrise(b, true); });
}

TEST(BlackKingSurroundings, StrictExtendedEdgeAndTheOneHeavyPieceMove) {
  ExpectTable({{"8/6k1/8/8/8/8/8/QRBNK3 w", false, "g7 with all its flights"},
               {"6k1/8/5QRN/8/8/8/8/B3K3 w", false, "on the edge, not the second line"},
               {"8/6k1/4R3/8/8/8/8/QRBNK3 w", false, "flights still three or more"},
               {"8/1k6/8/1R6/R7/8/8/2QNK3 w", true, "b7 without flights"}},
              SuitsStrictExtEdge);
  // In the second row the White king on f7 covers g7 and g8, and the pawn on h7 is blocked by h6,
  // so each legal Black move is made by the rook on a2. The third row keeps this lock and changes
  // only the kind of the moving piece.
  ExpectTable({{"7k/7p/7P/8/8/8/r7/K7 w", false, "the king has g7 and g8"},
               {"7k/5K1p/7P/8/8/8/r7/8 w", true, "only the rook moves"},
               {"7k/5K1p/7P/8/8/8/b7/8 w", false, "only a bishop moves"}},
              HasBlackOnlyOneHeavyPieceMove);
}

// Counts directions, not squares: a direction counts once if some square along it is safe, even
// when nearer squares are attacked. In the second row the knight on e7 covers g8, but the rook can
// go on to f8. In the fourth the rook on f1 covers f8 too, and e8 still saves the direction. The
// pawn on h7 closes the way down in both.
TEST(HeavyPieceMobility, SafeDirectionsOfARook) {
  struct {
    const char* fen;
    int square;
    int directions;
    const char* why;
  } const cases[] = {
      {"rn6/p7/8/8/8/8/8/K3k3 w", A8, 0, "corner rook shut in by its pawn and knight"},
      {"7r/4N2p/8/8/k7/8/8/K7 w", H8, 1, "g8 attacked, f8 beyond it free"},
      {"8/8/8/3r4/8/8/8/K3k3 w", D5, 4, "open board"},
      {"7r/4N2p/8/8/k7/8/8/K4R2 w", H8, 1, "f8 attacked too: the walk goes on to e8"},
  };
  for (const auto& c : cases) {
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    // The whole board object is copied and compared byte by byte, so a change to any of its fields
    // fails the test, not only a man left on a wrong square.
    const TChessboard before = *root.get();
    EXPECT_EQ(CountBlackRookSafeDirections(root.get(), c.square), c.directions) << c.why;
    EXPECT_EQ(std::memcmp(&before, root.get(), sizeof before), 0) << c.why;
  }
  TRootBoard queen("8/8/8/3q4/8/8/8/K3k3 w", 9);
  ASSERT_TRUE(queen.IsSetUp());
  EXPECT_EQ(CountBlackQueenSafeDirections(queen.get(), D5), 8);
}

// The wanted case lies between two refusals: one safe direction, not none and not four. A Black
// figure must also stand beside the heavy piece, and a pawn is not enough, since the second row
// has the h7 pawn next to the rook and still answers false.
TEST(HeavyPieceMobility, NearlyTrappedRooksAndQueens) {
  ExpectTable({{"7r/4N1bp/8/8/k7/8/8/K7 w", true, "one way out and a figure beside it"},
               {"7r/4N2p/8/8/k7/8/8/K7 w", false, "no Black figure beside the rook"},
               {"6br/6bp/8/8/k7/8/8/K7 w", false, "no way out at all"},
               {"8/8/8/3r4/4b3/8/8/K3k3 w", false, "a free rook"},
               {"8/8/8/8/8/8/8/K3k3 w", false, "no heavy piece"}},
              HasNearlyTrappedBlackHeavyPiece);
}

TEST(HeavyPieceMobility, PinsOfImmobileMenAndTheSweepingRook) {
  struct {
    const char* fen;
    int square;
    bool pins;
    const char* why;
  } const pins[] = {
      {"8/8/8/4k3/8/2n5/8/Q6K w", A1, true, "queen pins a knight on the diagonal"},
      {"4k3/8/8/8/4r3/8/8/4R2K w", E1, false, "a rook pinned on the file can move"},
      {"4k3/8/8/8/4b3/8/8/4R2K w", E1, true, "a bishop pinned on the file cannot"},
      {"4k3/8/8/8/4n3/4p3/8/4R2K w", E1, false, "two men between"},
  };
  // A pin counts here only if the pinned man has no move along the line of the pin. On the e-file
  // a rook can still slide between the king and the pinning rook, while a bishop has no move at
  // all. The square passed in is that of the White slider, not of the pinned man.
  for (const auto& c : pins) {
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    EXPECT_EQ(DoesWhiteSliderPinImmobileBlackMan(root.get(), c.square), c.pins) << c.why;
  }
  // A lone rook on the first rank against a king whose pawns are on their
  // way: it suits only a line of fourteen plies or more.
  ExpectTable({{"8/8/8/8/4K3/1k6/p1p5/R7 w", true, "lone rook sweeps the first rank"},
               {"8/8/8/8/4K3/1k6/p1p5/R5B1 w", false, "a second free White piece"},
               {"8/8/8/8/4K3/1k6/8/R7 w", false, "no Black pawn"},
               {"8/7p/8/4k3/8/6K1/6P1/R7 w", false, "a pawn behind its own king is not immobile"},
               {"8/7p/8/4k3/8/2K3p1/6P1/R7 w", true, "a pawn blocked by a pawn is"}},
              SuitsSweepingWhiteRook, 15);
  // This is the first position of the table above. Only the plies differ, so the refusal comes
  // from the length of the line alone.
  ExpectTable({{"8/8/8/8/4K3/1k6/p1p5/R7 w", false, "thirteen plies"}}, SuitsSweepingWhiteRook, 13);
  // In the last two rows the king on h1 has no square: g1 and h2 hold its own men and the White
  // king on f2 covers g2. The only difference between them is the pawn on b3, and it turns the
  // answer from false to true.
  ExpectTable({{"8/8/8/8/4K3/1k6/p1p5/R7 w", true, "king above the first rank"},
               {"8/8/8/8/8/4K3/8/Rn1k4 w", true, "king on the first rank with a flight"},
               {"8/8/8/8/8/8/5K1p/R5nk w", false, "boxed king, its pawn on its own file"},
               {"8/8/8/8/8/1p6/5K1p/R5nk w", true, "a pawn on another file"}},
              PrefersSweepingRookOverKeyRook);
}

// Each row gives the chosen White figure and the Black man it pins. For example, the bishop on b2
// looks through d4 to the king on f6, so the figure is b2 and the pinned man d4. The last two rows
// fix the order of preference: the rook's pin along the first rank is taken only until the bishop
// on e4 has a pin of its own on f3.
TEST(KeyWhiteFigure, PinsThatHoldBlacksDefence) {
  struct {
    const char* fen;
    bool chosen;
    int figure;
    int pinned;
    const char* why;
  } const cases[] = {
      {"8/8/5k2/8/3r4/8/1B6/7K w", true, B2, D4, "bishop pins a rook"},
      {"4k3/8/8/8/4r3/8/8/4R2K w", false, 0, 0, "a rook pinning a rook is no key"},
      {"4k3/8/8/4n3/8/4N3/8/4R2K w", true, E1, E5, "a pin through one White knight"},
      {"4k3/8/8/4n3/8/4N3/4N3/4R2K w", false, 0, 0, "two White knights break it"},
      {"4k3/8/8/4n3/8/8/8/Q3R2K w", false, 0, 0, "White has a queen"},
      {"4k3/8/8/4n3/8/8/8/4R2K w", true, E1, E5, "a plain rook pin"},
      {"K7/8/8/8/8/8/2p1p3/R2b3k w", true, A1, D1, "a first-rank bishop between its pawns, for want of another"},
      {"K7/8/8/8/4B3/5n2/2p1p3/R2b3k w", true, E4, F3, "the bishop's pin goes before that rook"},
  };
  for (const auto& c : cases) {
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    UseSearchLayerHooks(root.get());
    // The word is cleared first, so that a key figure bit found afterwards can only have been set
    // by the call below.
    root->m_uiSpecialHeuristics = 0;
    EXPECT_EQ(ChooseKeyWhiteFigure(root.get()), c.chosen) << c.why;
    EXPECT_EQ((root->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE) != 0, c.chosen) << c.why;
    // In a refused row the two zeros are fillers and not squares, so the settings are compared
    // only after a choice was made.
    if (!c.chosen) continue;
    const THeuristicSettings& h = HeuristicSettingsOf(root.get());
    EXPECT_EQ(h.m_ucKeyWhiteFigureSquare, c.figure) << c.why;
    EXPECT_EQ(h.m_ucKeyWhiteFigurePinnedSquare, c.pinned) << c.why;
    // The stored rook flag must agree with the man standing on the chosen square: false for the
    // bishop on b2, true for the rook on e1.
    EXPECT_EQ(h.m_bKeyWhiteFigureIsRook, root->m_ucSquares[c.figure] == WHITE_ROOK) << c.why;
  }
}

TEST(KeyWhiteFigure, TwoHeavyPiecesReachASquare) {
  struct {
    const char* fen;
    bool reach;
    const char* why;
  } const cases[] = {
      {"7k/8/8/8/8/7R/8/R6K w", true, "both rooks over a corner"},
      {"7k/8/8/8/8/7R/P7/RN5K w", false, "the a1 rook is shut in"},
      {"7k/8/8/8/8/8/P7/RN3Q1K w", false, "one queen alone"},
      {"7k/8/8/8/8/8/8/2Q1Q2K w", true, "two queens need no route"},
      {"7k/8/8/3R4/8/8/8/5Q1K w", true, "a rook on the square and a queen"},
  };
  for (const auto& c : cases) {
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    // The target is d5, file 3 and rank 4 from zero. A rook may need a turn on the way, as from a1
    // over d1 or a5, so a rook closed in by a2 and b1 does not count. A rook already on d5 does
    // count as one of the two.
    EXPECT_EQ(CanTwoWhiteHeavyPiecesReachSquare(root.get(), 3, 4), c.reach) << c.why;
  }
}

TEST(ActivityBalance, DominanceAndThePromotingPawn) {
  ExpectTable({{"4k3/pppp4/8/8/8/8/8/RR1QK3 w", true, "queen and two rooks against pawns"},
               {"4k3/pppp4/8/8/8/8/8/R2QK3 w", false, "two heavy pieces far from the king"},
               {"r3k3/pppp4/8/8/8/8/8/RR1QK3 w", false, "Black has a rook"}},
              DoesWhiteActivityDominate);
  // Without the b2 pawn, 1.Kg6 Kg8 2.Ra8 mates.
  ExpectTable({{"7k/5K2/8/8/8/8/1p6/R7 w", true, "the pawn is all that stands in the way"},
               {"7k/5K2/8/8/8/8/1pp5/R7 w", false, "two pawns on the second rank"},
               {"7k/5K2/8/8/8/1p6/8/R7 w", false, "the pawn not yet on the second rank"}},
              IsWhiteMateInThreeWithoutPromotingBlackPawn, 15);
  // The position that answered true at fifteen plies, now with thirteen, so only the length of the
  // line can refuse it.
  ExpectTable({{"7k/5K2/8/8/8/8/1p6/R7 w", false, "thirteen plies"}}, IsWhiteMateInThreeWithoutPromotingBlackPawn, 13);
}

TEST(ChoiceNeighbourContracts, CountsNearTheBlackKing) {
  TRootBoard seventh("2r1k3/PP1P4/8/8/8/8/8/4K3 w", 9);
  ASSERT_TRUE(seventh.IsSetUp());
  EXPECT_EQ(CountPromotableWhitePawnsOnSeventhRank(seventh.get()), 3);  // a7, b7 push or take, d7 takes c8
  TRootBoard rook("8/8/8/8/4k3/8/8/3R3K w", 9);
  ASSERT_TRUE(rook.IsSetUp());
  // The same board on which the squares around e4 were counted directly; asked through the king
  // and the rook, the answer must again be d3, d4 and d5.
  EXPECT_EQ(CountSquaresNearBlackKingSeenByWhiteRook(rook.get()), 3);
  ExpectTable({{"8/8/8/4k3/8/8/8/QN2K3 w", true, "queen and knight"},
               {"8/8/8/4k3/8/8/P7/QN2K3 w", false, "a pawn besides"},
               {"8/8/3ppp2/4k3/8/8/8/QN2K3 w", false, "three Black men around the king"}},
              HasQueenAndKnightWithFewBlackMenAroundKing);
  // For a rook it matters whether a square it can move to lies next to the king. From h1 it can go
  // to h5 and give check along the rank, yet no square on its two lines touches e5, so the answer
  // is false. The queen on c4 counts by standing two files from the king.
  ExpectTable({{"8/8/8/4k3/8/8/8/3RK3 w", true, "the rook reaches d4"},
               {"8/8/8/4k3/8/8/8/4K2R w", false, "no line of the rook comes next to the king"},
               {"8/8/8/4k3/8/5P2/7P/4K2R w", false, "the rook's lines are shut"},
               {"8/8/8/4k3/2Q5/8/8/4K3 w", true, "the queen within two squares"}},
              CanWhiteHeavyPieceReachBlackKingZone);
}

// The man on the given square must be able to bear on the squares around the Black king after one
// move. That move may be a discovery, a promotion or castling, and castling is asked on the king's
// square e1 although the rook does the attacking. The positions state no castling rights, so a
// king and a rook on their home squares at the root are expected to be able to castle.
TEST(WhiteManJoiningAttack, OneMoveToTheKingsField) {
  struct {
    const char* fen;
    int square;
    bool joins;
    const char* why;
  } const cases[] = {
      {"8/8/8/4k3/8/2N5/8/K7 w", C3, true, "knight c3 to b5 attacks d4 and d6"},
      {"7k/8/8/8/8/8/8/NK6 w", A1, false, "knight a1 is far away"},
      {"8/8/8/4k3/8/8/8/KN6 w", B1, true, "knight b1 to d2 attacks e4"},
      {"4r3/8/8/6k1/8/4B3/8/4K3 w", E3, false, "bishop pinned along the file"},
      {"8/8/8/6k1/8/4B3/8/4K3 w", E3, true, "the same bishop unpinned"},
      {"8/8/8/5k2/8/8/8/4K2R w", E1, true, "short castling brings the rook to the f-file"},
      {"8/8/8/5k2/8/8/5P2/4K2R w", E1, false, "the f-file is shut"},
      {"8/8/8/3k4/8/8/8/R3K3 w", A1, true, "rook over a3 or d1 onto the d-file"},
      {"8/8/8/3k4/8/8/P7/RN2K3 w", A1, false, "rook shut in"},
      {"8/8/3k4/8/8/8/3K4/3R4 w", D2, true, "the king steps off the rook's file"},
      {"8/8/3k4/8/8/8/3K4/8 w", D2, false, "no rook behind the king"},
      {"8/8/8/4k3/8/8/8/4K3 w", E1, false, "the king too far"},
      {"8/8/8/4k3/8/8/8/R3K3 w", E1, true, "long castling brings the rook to the d-file"},
      {"8/2P5/1k6/8/8/8/8/4K3 w", C7, true, "c8=Q bears on the king's field"},
  };
  for (const auto& c : cases) {
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    EXPECT_EQ(CanWhiteManJoinAttackOnBlackKingZone(root.get(), c.square), c.joins) << c.why << ": " << c.fen;
  }
  // A rook that came to h1 in the line gives no castling.
  TRootBoard moved("8/8/8/5k2/8/8/7R/4K3 w", 9);
  ASSERT_TRUE(moved.IsSetUp());
  TChessboard* child = movetest::PlayByHand(moved.get(), "h2h1");
  // The move was played by hand and not by the search, so the remaining plies are set here: one
  // fewer than the nine of the root, with Black now to move.
  child->m_usPliesLeft = 8;
  EXPECT_FALSE(CanWhiteManJoinAttackOnBlackKingZone(child, E1));
}

TEST(BlackKingSurroundings, SurroundedKingOrExtendedEdge) {
  // In the caged positions all eight squares around d5 hold Black pawns, so the king has no move
  // whatever White does. What varies there is White's material: queen and knight suit the choice,
  // two rooks without a minor piece or two queens with a knight do not.
  ExpectTable({{"8/8/2ppp3/2pkp3/2ppp3/8/8/QN2K3 w", true, "queen and knight against a king in its own cage"},
               {"8/8/8/3k4/8/8/8/QN2K3 w", false, "the king has room"},
               {"8/8/2ppp3/2pkp3/2ppp3/8/8/R3K2R w", false, "two rooks and no minor piece"},
               {"8/8/2ppp3/2pkp3/2ppp3/8/8/QQN1K3 w", false, "two queens with more material"}},
              PrefersAssertBlackKingSurrounded);
  TRootBoard cage("8/8/2ppp3/2pkp3/2ppp3/8/8/QN2K3 w", 9);
  ASSERT_TRUE(cage.IsSetUp());
  // The flag is put on the node after set-up and before the question. Queen and knight must keep
  // their yes under it, and the two rooks below must get a no.
  cage->m_usNodeFlags |= NF_DEPTH_VARIANT;
  EXPECT_TRUE(PrefersAssertBlackKingSurrounded(cage.get())) << "the queen and knight keep it";
  TRootBoard rooks("8/8/2ppp3/2pkp3/2ppp3/8/8/R2RK3 w", 9);
  ASSERT_TRUE(rooks.IsSetUp());
  rooks->m_usNodeFlags |= NF_DEPTH_VARIANT;
  EXPECT_FALSE(PrefersAssertBlackKingSurrounded(rooks.get()));
}

TEST(PawnPatterns, PawnMovesThatFeedTheBishops) {
  // Each of a5, c5 and e5 steps onto a square a bishop takes for free.
  ExpectTable({{"7k/8/8/p1p1p3/8/1B1B4/8/7K w", true, "three pawns, every step lost"},
               {"7k/8/8/p1p1p1p1/8/1B1B4/8/7K w", false, "g5-g4 is safe"},
               {"7k/8/8/p1p5/8/1B1B4/8/7K w", false, "two pawns are not enough"},
               {"7k/8/8/p1p1p3/8/1B1N4/8/7K w", false, "e4 is not a bishop's square"}},
              AreBlackPawnMovesLosingToBishops, 17);
  // The same three lost pawn steps as in the first row above, but two plies shorter, which is
  // enough to turn the answer to false.
  ExpectTable({{"7k/8/8/p1p1p3/8/1B1B4/8/7K w", false, "fifteen plies"}}, AreBlackPawnMovesLosingToBishops, 15);
  // Asks the opposite question over all Black men but the king. The king on h8 could step to g7 in
  // the first row, and that does not make the answer true. A single safe pawn step, g5-g4, does,
  // and so does the knight on c1, which can take on b3 or d3.
  ExpectTable({{"7k/8/8/p1p1p3/8/1B1B4/8/7K w", false, "every move loses"},
               {"7k/8/8/p1p1p1p1/8/1B1B4/8/7K w", true, "g5-g4"},
               {"7k/8/8/p1p1p3/8/1B1B4/8/2n4K w", true, "the knight has safe squares"}},
              HasBlackNonKingSafeMove, 17);
}

// The answer is a code and not a yes or no: 1 with the Black king on the fifth rank, 255 with the
// whole blockade one rank lower, 0 for no pattern. Both 1 and 255 would pass as true, so the exact
// value is compared. In the fourth row nothing guards g2 once the f3 pawn is gone, and the White
// king can simply take it.
TEST(PawnPatterns, QueenAgainstAPawnBlockade) {
  struct {
    const char* fen;
    int answer;
    const char* why;
  } const cases[] = {
      {"7Q/8/p1p5/1k6/1p6/1P3p2/6p1/6K1 w", 1, "the blockade on b4 and the White king held on g1"},
      {"7Q/8/8/p1p5/1k6/1p3p2/1P4p1/6K1 w", 255, "the same with the king on the fourth rank"},
      {"7Q/8/p1p5/1k6/1p6/1P3p2/6p1/R5K1 w", 0, "a rook besides the queen"},
      {"7Q/8/p1p5/1k6/1p6/1P6/6p1/6K1 w", 0, "the pawn above the White king unguarded"},
      {"7Q/8/p1p5/1k6/1p6/1P3p2/6p1/n5K1 w", 0, "a mobile Black knight"},
  };
  for (const auto& c : cases) {
    TRootBoard root(c.fen, 15);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    UseSearchLayerHooks(root.get());
    EXPECT_EQ(IsQueenAgainstPawnBlockadePattern(root.get()), c.answer) << c.why;
  }
}

// The probe moves a man to another square without playing a legal move and then looks for a mate
// within the plies left; equal squares mean the position as it stands. With the king on e6, Ra8+
// lets Black out by g7. Put on g6, the king covers g7 and h7 and the same check mates. With three
// plies the unchanged position wins by Kf7 Kh7 and Rh1.
TEST(RelocationMateProbe, MateWithAManOnAnotherSquare) {
  struct {
    int plies;
    int from, to;
    bool mate;
    const char* why;
  } const cases[] = {
      {1, E6, E6, false, "unchanged: Ra8+ Kg7"},
      {1, E6, G6, true, "the king on g6: Ra8 mates"},
      {3, E6, E6, true, "unchanged, two moves: Kf7 and Rh1"},
      {1, A1, A8, false, "the rook on a8 checks a king that is not to move"},
      {1, A1, B1, false, "the rook on b1, the king still on e6"},
  };
  for (const auto& c : cases) {
    TRootBoard root("7k/8/4K3/8/8/8/8/R7 w", c.plies);
    ASSERT_TRUE(root.IsSetUp());
    UseSearchLayerHooks(root.get());
    const TChessboard before = *root.get();
    EXPECT_EQ(CanMateAfterPieceRelocation(root.get(), FileOf(c.from), RankOf(c.from), FileOf(c.to), RankOf(c.to)),
              c.mate)
        << c.why;
    // The probe shifts men on the board it is given, so it has to put them back on every path,
    // including the refusal when the rook on a8 would check a king whose side is not to move.
    EXPECT_EQ(std::memcmp(&before, root.get(), sizeof before), 0) << c.why;
  }
  // Black to move: White mates after a Black pass.
  TRootBoard pass("7k/8/6K1/8/8/8/8/R7 b", 4);
  // Black is to move here, so the plies are even, where the boards with White to move use odd
  // numbers; both ways the last ply belongs to White. After the pass Ra8 mates, since the king on
  // g6 takes g7 and h7 away.
  ASSERT_TRUE(pass.IsSetUp());
  UseSearchLayerHooks(pass.get());
  EXPECT_TRUE(DoesWhiteMateAfterBlackPass(pass.get()));
  // The counterexample: with the White king far off on c3, the rook alone cannot mate in the plies
  // that remain.
  TRootBoard free("7k/8/8/8/8/2K5/8/R7 b", 4);
  ASSERT_TRUE(free.IsSetUp());
  UseSearchLayerHooks(free.get());
  EXPECT_FALSE(DoesWhiteMateAfterBlackPass(free.get()));
}

TEST(RelocationMateProbe, BlackManCheckingWhiteWithBlackToMove) {
  // The bishop put on b2 or d2 checks the White king while Black is to
  // move; after Black's pass White's moves must answer that check. Four
  // Black queens leave White no mate.
  struct {
    int to;
    const char* why;
  } const cases[] = {{B2, "Kxb2 takes the checker"}, {D2, "Nxd2 Qxd2: no safe capture of the checker"}};
  for (const auto& c : cases) {
    // The bishop starts on c1 and is set down next to the White king on c3, so both target squares
    // give check from a neighbouring square.
    TRootBoard root("7q/p7/1p3bk1/1P1qn3/q5bq/2K2Np1/8/2b5 b", 4);
    ASSERT_TRUE(root.IsSetUp());
    UseSearchLayerHooks(root.get());
    const TChessboard before = *root.get();
    EXPECT_FALSE(CanMateAfterPieceRelocation(root.get(), FileOf(C1), RankOf(C1), FileOf(c.to), RankOf(c.to))) << c.why;
    // The comparison matters as much as the answer: the bishop must be back on c1 and any reply
    // tried against its check must be undone.
    EXPECT_EQ(std::memcmp(&before, root.get(), sizeof before), 0) << c.why;
  }
}

// Each row puts four questions to one square, whatever man stands on it: are the neighbours for a
// queen, for a rook, for a bishop, and the knight's targets held by Black men. On a8 in the first
// row b8 and a7 are held but b7 is empty, so only the rook's ring is closed. In the last row the
// knight's two targets, b6 and c7, are both held while the neighbours are empty.
TEST(BlackFigureRings, FiguresShutInByTheirOwnMen) {
  struct {
    const char* fen;
    int square;
    bool queen, rook, bishop, knight;
    const char* why;
  } const cases[] = {
      {"qr6/p7/8/8/8/8/8/K6k w", A8, false, true, false, false, "b7 open on the diagonal"},
      {"qb6/pp6/8/8/8/8/8/K6k w", A8, true, true, true, false, "b8, a7 and b7 closed; b6 and c7 free"},
      {"kqn5/ppp5/8/8/8/8/8/K7 w", B8, true, true, true, false, "the king beside the queen, allowed"},
      {"n7/2p5/1p6/8/8/8/8/K6k w", A8, false, false, false, true, "the knight's squares both held"},
  };
  for (const auto& c : cases) {
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    const int f = FileOf(c.square), r = RankOf(c.square);
    EXPECT_EQ(IsSquareRingOfBlackMen(root.get(), f, r, true, false), c.queen) << c.why;
    EXPECT_EQ(IsSquareOrthogonalRingOfBlackMen(root.get(), f, r, true, false), c.rook) << c.why;
    EXPECT_EQ(IsSquareDiagonalRingOfBlackMen(root.get(), f, r, true, false, false), c.bishop) << c.why;
    EXPECT_EQ(AreKnightTargetsHeldByBlackMen(root.get(), f, r, true), c.knight) << c.why;
  }
  TRootBoard king("kqn5/ppp5/8/8/8/8/8/K7 w", 9);
  ASSERT_TRUE(king.IsSetUp());
  // The board is the one from the third row above, with the king on a8 beside b8. With the first
  // flag false the king no longer counts as a closing man, so the ring that was closed there is
  // now open.
  EXPECT_FALSE(IsSquareOrthogonalRingOfBlackMen(king.get(), 1, 7, false, false)) << "the king not allowed";
  // The White pawn on e5 closes the d4 bishop's ring only while Black
  // cannot win it.
  ExpectTable({{"8/8/8/2p1P3/3b1P2/2p1p3/8/K6k w", true, "e5 guarded by f4"},
               {"8/8/3p4/2p1P3/3b1P2/2p1p3/8/K6k w", false, "a Black pawn above e5"},
               {"8/8/8/2p1P3/3b4/2p1p3/8/K6k w", false, "e5 without a guard"},
               {"8/3n1n2/8/2p1P3/3b1P2/2p1p3/8/K6k w", false, "three Black men bear on e5"}},
              [](TChessboard* b) { return IsSquareDiagonalRingOfBlackMen(b, 3, 3, true, false, false); });
  // The first position above, which answered true. Here the second flag is set, and it switches
  // off the rule that lets a guarded White pawn close the ring.
  ExpectTable({{"8/8/8/2p1P3/3b1P2/2p1p3/8/K6k w", false, "without the pawn rule the pawn opens the ring"}},
              [](TChessboard* b) { return IsSquareDiagonalRingOfBlackMen(b, 3, 3, true, true, false); });
}

TEST(MobilityCounts, MovableFiguresAndFiguresThatCanOnlyBeLost) {
  // h8-f7 and h8-g6 both walk into a rook.
  ExpectTable({{"7n/R7/R7/8/8/8/8/4K2k w", true, "every knight move lost"},
               {"7n/R7/8/8/8/8/8/4K2k w", false, "g6 is safe"},
               {"8/R7/R7/8/8/8/8/4K2k w", false, "no Black figure"}},
              HasBlackFigureWithOnlyLosingMoves);
  // The king counts as a figure and a pawn does not: the lone king gives 1, an added pawn leaves
  // it at 1, and a knight with a free move makes it 2.
  struct {
    const char* fen;
    int movable;
  } const cases[] = {{"4k3/8/8/8/8/8/8/4K3 w", 1}, {"4k3/8/8/8/8/8/p7/4K3 w", 1}, {"4k3/8/8/8/8/8/8/n3K3 w", 2}};
  for (const auto& c : cases) {
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    UseSearchLayerHooks(root.get());
    EXPECT_EQ(CountMovableBlackFigures(root.get()), c.movable) << c.fen;
  }
}

TEST(BlackFiguresHeldIn, RingedFiguresThatCannotBreakFree) {
  // The lambda fixes the square at a8 and supplies the lists the routine fills. They start empty
  // and their contents are not compared; only the yes or no is tested here.
  const auto queen = [](TChessboard* b) {
    TShortSquareList route{}, guards{};
    return IsBlackQueenHeldIn(b, 0, 7, &route, &guards);
  };
  ExpectTable({{"qb6/pp6/8/8/8/8/8/K6k w", true, "a8 closed by its own men"},
               {"qb6/p7/8/8/8/8/8/K6k w", false, "b7 opens the long diagonal"},
               {"qb6/pR6/8/8/8/8/8/K6k w", false, "a White rook next to the queen"}},
              queen);
  // A rook needs only its files and ranks closed, so on a8 the men on b8 and a7 are enough
  // although b7 stands open, where the queen would get out.
  const auto rook = [](TChessboard* b) {
    TShortSquareList guards{};
    return IsBlackRookHeldIn(b, 0, 7, &guards);
  };
  ExpectTable({{"rn6/p7/8/8/8/8/8/K6k w", true, "corner rook behind its pawn and knight"},
               {"r7/p7/8/8/8/8/8/K6k w", false, "the eighth rank is open"}},
              rook);
  const auto bishop = [](TChessboard* b) {
    TShortSquareList guards{};
    return IsBlackBishopHeldIn(b, 2, 7, &guards, true);
  };
  ExpectTable({{"k1b5/1p1p4/8/8/8/8/8/K7 w", true, "c8 behind b7 and d7"},
               {"k1b5/1p6/8/8/8/8/8/K7 w", false, "d7 open and the diagonal free"}},
              bishop);
}

// 1.Nxf6+ gxf6 is all but forced: the rook is Black's one free figure, only
// the d5 knight takes it, and only the g7 pawn takes back safely.
TEST(SoleCaptureExchange, TheForcedOpeningExchange) {
  TRootBoard root("5bk1/5ppp/5r2/3N1N2/8/8/8/K7 w", 9);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  const TChessboard before = *root.get();
  // The result is the board after both captures, or null when the exchange is not forced. It is a
  // separate board from the root, which must keep its bytes, as the comparison below shows.
  TChessboard* after = PlaySoleCaptureExchange(root.get());
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->m_ucSquares[F6], BLACK_PAWN);
  EXPECT_EQ(after->m_ucSquares[D5], EMPTY);
  EXPECT_EQ(after->m_ucSquares[G7], EMPTY);
  EXPECT_EQ(std::memcmp(&before, root.get(), sizeof before), 0);
  // After gxf6 the king on g8 has two empty neighbours besides those its men hold. The knight on
  // f5 covers g7, and so h8 is the one flight left.
  EXPECT_EQ(CountFlightsAfterSoleCaptureExchange(root.get()), 1);  // h8
  // Each position breaks one condition of the forced exchange. The answer is then 255 and not 0,
  // because 0 would mean that the exchange took place and left the king without a flight. In the
  // second row the bishop on f8 is missing, which otherwise could take a knight on e7.
  struct {
    const char* fen;
    const char* why;
  } const none[] = {
      {"5bk1/5ppp/5r2/3N1N2/4N3/8/8/K7 w", "two knights take the rook"},
      {"6k1/5ppp/5r2/3N1N2/8/8/8/K7 w", "Ne7 is a check Black cannot take"},
      {"5bk1/5p1p/5rp1/3N1N2/8/8/8/K7 w", "no pawn takes back on f6"},
  };
  for (const auto& c : none) {
    TRootBoard other(c.fen, 9);
    ASSERT_TRUE(other.IsSetUp()) << c.fen;
    UseSearchLayerHooks(other.get());
    EXPECT_EQ(CountFlightsAfterSoleCaptureExchange(other.get()), 255) << c.why;
  }
}

// The exchange is played with the heuristics cleared, yet the key White
// figure of the word it was asked under still may not be the capturer.
TEST(SoleCaptureExchange, TheKeyWhiteFigureDoesNotTake) {
  // The same exchange is tried with each knight as the key figure. On d5 the key figure is the
  // only possible capturer, so the exchange falls away and the answer is 255. On f5 it has no part
  // in the capture, and the count stays at 1.
  for (const int key : {D5, F5}) {
    TRootBoard root("5bk1/5ppp/5r2/3N1N2/8/8/8/K7 w", 9);
    ASSERT_TRUE(root.IsSetUp());
    UseSearchLayerHooks(root.get());
    // The bit and the square go together: the stored square has a meaning only while the bit is
    // set, so the test writes both.
    root->m_uiSpecialHeuristics |= SH_KEYWHITEFIGURE;
    WritableHeuristicSettings(StateOf(root.get())).m_ucKeyWhiteFigureSquare = static_cast<std::uint8_t>(key);
    EXPECT_EQ(CountFlightsAfterSoleCaptureExchange(root.get()), key == D5 ? 255 : 1) << key;
    // The caller's own word must still carry the bit, although the exchange itself is played with
    // the heuristics cleared.
    EXPECT_NE(root->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE, 0U);
  }
}

// Only the strongest kind that has a free figure is listed, in the order queen, rook, then bishop
// and knight together. In the third row the queen on a8 is shut in by b8, a7 and b7 and drops out,
// so the list falls back to the rook on g1.
TEST(SoleCaptureExchange, TheStrongestFreeKindIsListed) {
  struct {
    const char* fen;
    int count;
    int first;
    const char* why;
  } const cases[] = {
      {"q6k/8/8/8/8/8/8/K5r1 w", 1, A8, "a free queen hides the free rook"},
      {"q6k/8/8/8/8/8/8/K5rq w", 2, H1, "two free queens"},
      {"qb5k/pp6/8/8/8/8/8/K5r1 w", 1, G1, "the queen held in: the rook"},
      {"7k/8/8/8/8/8/8/K1b3n1 w", 2, C1, "bishop and knight of one kind"},
  };
  for (const auto& c : cases) {
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    UseSearchLayerHooks(root.get());
    TFigureSquareList list{};
    ListMobileBlackFiguresOfTopKind(root.get(), &list);
    // The count is asserted before the entry is read, because a wrong count would leave the first
    // square without meaning.
    ASSERT_EQ(list.m_ucCount, c.count) << c.why;
    EXPECT_EQ(list.m_ucSquares[0], c.first) << c.why;
  }
}

// Every routine hands the board back as it found it.
// A White figure (not the king, not a pawn) takes on the square or reaches
// it: pins are not asked on an empty square, a Black man needs an unpinned
// taker and no check from elsewhere.
TEST(ChoicePositionPredicates, WhiteFigureCapturesOrReachesTheSquare) {
  const struct {
    const char* fen;
    const char* square;
    bool takes;
    const char* figure;  // what FindWhiteFigureReachingSquare names, or null
    const char* what;
  } rows[] = {
      {"4r2k/8/8/8/8/8/4R3/4K3 w", "d2", true, "e2", "an empty square: a pinned rook still reaches it"},
      {"4k3/8/8/8/8/8/4P3/4K3 w", "e3", false, nullptr, "a pawn is no figure"},
      {"4k3/8/8/8/8/8/4P3/4K3 w", "e2", false, nullptr, "a White man on the square"},
      {"4k3/8/8/3p4/8/2N5/8/4K3 w", "d5", true, "c3", "a knight takes the Black pawn"},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w", "d5", false, nullptr, "only a pawn takes"},
      {"2r1k3/8/8/3p4/2B5/8/8/2K5 w", "d5", false, nullptr, "the only figure is pinned"},
      {"4k3/8/8/3p4/8/2N5/8/r3K3 w", "d5", false, nullptr, "in check from elsewhere"},
      {"4k3/8/8/8/8/5N2/3p4/4K3 w", "d2", true, "f3", "the checking man itself"},
      {"4k3/8/8/8/7R/8/8/1B2K3 w", "e4", true, "h4", "the piece lists name rooks before bishops"},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, 5);
    ASSERT_TRUE(b.IsSetUp()) << row.what;
    const int s = Sq(row.square);
    EXPECT_EQ(CanWhiteFigureCaptureOnSquare(b.get(), FileOf(s), RankOf(s)), row.takes) << row.what;
    // The routine answers with two bytes, file then rank, which are joined into a square below.
    // They start as NO_SQUARE, so an answer of true with nothing written cannot pass for a real
    // square.
    std::uint8_t out[2] = {NO_SQUARE, NO_SQUARE};
    const bool reaches = FindWhiteFigureReachingSquare(b.get(), FileOf(s), RankOf(s), out);
    // On an occupied square only the capture answer is compared. The reaching routine is checked
    // on the rows where the square is empty, such as d2, which the rook on e2 may reach in spite
    // of its pin.
    if (b->m_ucSquares[s] != EMPTY) continue;
    ASSERT_EQ(reaches, row.figure != nullptr) << row.what;
    if (reaches) {
      EXPECT_EQ(SquareAt(out[0], out[1]), Sq(row.figure)) << row.what;
    }
  }
}

TEST(ChoicePositionFacts, RoutinesLeaveTheBoardAsTheyFoundIt) {
  // The routines are gathered into three groups and their answers are dropped, since only the
  // state of the board afterwards matters. A failure names the group by its index, not the single
  // routine.
  const std::vector<std::function<void(TChessboard*)>> probes = {
      [](TChessboard* b) {
        IsBlackKingWalledInByOwnMen(b);
        IsBlackKingHemmedByFixedMen(b);
        IsNearestCornerDiagonalSquareFree(b);
        SuitsStrictExtEdge(b);
        ChooseKeepNearCornerDistance(b);
        HasPawnGuardedWhitePawnNextToBlackKing(b);
        IsWhiteQueenOrBishopOnBlackKingDiagonal(b);
        HasFirstRankFigureBlockedUnderBlackHeavyPiece(b);
        HasBlackOnlyOneHeavyPieceMove(b);
        IsBlackFigureEnPrise(b, false);
        IsBlackFigureEnPrise(b, true);
        PrefersAssertBlackKingSurrounded(b);
        IsQueenAgainstPawnBlockadePattern(b);
        AreBlackPawnMovesLosingToBishops(b);
        CountMovableBlackFigures(b);
        HasBlackFigureWithOnlyLosingMoves(b);
      },
      [](TChessboard* b) {
        SuitsSweepingWhiteRook(b);
        PrefersSweepingRookOverKeyRook(b);
        HasNearlyTrappedBlackHeavyPiece(b);
        for (int s = 0; s < 64; ++s) {
          if (b->m_ucSquares[s] == BLACK_ROOK) CountBlackRookSafeDirections(b, s);
          if (b->m_ucSquares[s] == BLACK_QUEEN) CountBlackQueenSafeDirections(b, s);
          if (IsWhite(b->m_ucSquares[s])) DoesWhiteSliderPinImmobileBlackMan(b, s);
          IsBlackManFixed(b, s);
        }
      },
      [](TChessboard* b) {
        DoesWhiteActivityDominate(b);
        IsWhiteMateInThreeWithoutPromotingBlackPawn(b);
        CanTwoWhiteHeavyPiecesReachSquare(b, b->m_cBlackKingFile, b->m_cBlackKingRank);
        CountFlightsAfterSoleCaptureExchange(b);
        for (int s = 0; s < 64; ++s) CanWhiteManJoinAttackOnBlackKingZone(b, s);
      },
  };
  // The fixed seed gives the same series of positions on each run, so a failing one can be
  // produced again.
  TRandomPositions positions(20261228);
  TRandomPositionOptions options;
  options.minMen = 3;
  options.maxMen = 24;
  for (int i = 0; i < 120; ++i) {
    TRootBoard root;
    const std::string fen = positions.Next(*root.get(), true, options);
    // The lengths run through 9, 11, 13 and 15 in turn. Some of these routines refuse shorter
    // lines at once, as the sweeping rook does at thirteen plies, so the longest length is needed
    // to get into their real work. The plies left and the root plies are set alike, which makes
    // the board a root.
    root->m_usPliesLeft = root->m_usRootPlies = static_cast<std::uint16_t>(9 + 2 * (i % 4));
    UseSearchLayerHooks(root.get());
    for (std::size_t p = 0; p < probes.size(); ++p) {
      // The snapshot is taken anew before each group, so a change is charged to the group that
      // made it. Copying into raw bytes also keeps any padding as it is, which a copy of the
      // object need not do.
      unsigned char before[sizeof(TChessboard)];
      std::memcpy(before, root.get(), sizeof before);
      probes[p](root.get());
      EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << "probe " << p << " changed " << fen;
    }
  }
}

// These three are the final tests handed to the material search. The first lets the gain alone
// decide, and the second refuses all positions, so that a win can then come only from mate. The
// third reads the piece count and asks that Black's rook is really gone.
bool AcceptAny(TChessboard* /*board*/) { return true; }
bool AcceptNone(TChessboard* /*board*/) { return false; }
bool BlackHasNoRook(TChessboard* board) { return board->m_ucFigureCounts[FC_BLACK_ROOKS] == 0; }

// The depth is in plies and the gain brought in is added to what the line wins. A lead of 2 is
// enough and 1 is not, but 1 and the pawn on a2 are. The fork needs three plies: Nc7+, a king move
// and Nxa8. A mate counts even when the test accepts nothing, but it takes enough depth to see
// that Black has no reply: Ra8 is found at three plies and not at one.
TEST(WinningMaterialLine, LinesWhiteCanForce) {
  const struct {
    const char* fen;
    int depth;
    int gainSoFar;
    TMaterialWinAccept accept;
    bool found;
    const char* why;
  } rows[] = {
      {"r3k3/8/8/8/8/8/8/R3K3 w", 1, 0, AcceptAny, true, "Rxa8 wins the rook at once"},
      {"r3k3/8/8/8/8/8/8/R3K3 w", 1, 0, AcceptNone, false, "the test takes no position"},
      {"r3k3/8/8/1N6/8/8/P7/4K3 w", 1, 0, AcceptAny, false, "nothing to take in one move"},
      {"r3k3/8/8/1N6/8/8/P7/4K3 w", 3, 0, BlackHasNoRook, true, "the fork Nc7+ wins the rook after any king move"},
      {"r3k3/8/8/1N6/8/8/P7/4K3 w", 2, 0, AcceptAny, false, "the fork needs its third ply"},
      {"4k3/8/8/8/8/8/8/R3K3 w", 3, 0, AcceptAny, false, "nothing to win"},
      {"4k3/8/8/8/8/8/8/R3K3 w", 1, 2, AcceptAny, true, "a gain brought in counts"},
      {"4k3/8/8/8/8/8/8/R3K3 w", 1, 1, AcceptAny, false, "one unit is not ahead enough"},
      {"4k3/8/8/8/8/8/p7/R3K3 w", 3, 1, AcceptAny, true, "the pawn taken adds to the unit brought in"},
      {"7k/6pp/8/8/8/8/8/R5K1 w", 3, 0, AcceptNone, true, "Ra8 mates: no reply escapes"},
      {"7k/6pp/8/8/8/8/8/R5K1 w", 1, 0, AcceptNone, false, "the mate is not seen without Black's turn"},
      {"k7/8/1Q6/8/8/8/8/7K w", 3, 0, AcceptNone, false, "a stalemate is no mate"},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, root.get(), sizeof before);
    EXPECT_EQ(CanWhiteWinMaterialByForce(root.get(), row.depth, row.gainSoFar, row.accept), row.found)
        << row.why << ": " << row.fen;
    EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << row.fen;
  }
}

}  // namespace
