// The filter's small chess probes on positions one can see: the square of
// the pawn, the figure that catches or stops it, the promotion that cannot
// be stopped, the lone figure that can be won. Each probe hands the board
// back as it found it.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "heuristics/filter/black_king_room.h"
#include "heuristics/filter/black_pawn_catching.h"
#include "heuristics/filter/black_pawn_census.h"
#include "heuristics/filter/black_pawn_race.h"
#include "heuristics/filter/forced_promotion.h"
#include "heuristics/filter/heavy_piece_line.h"
#include "heuristics/filter/lone_black_figure_capture.h"
#include "heuristics/filter/moved_figure_safety.h"
#include "heuristics/filter/no_move_precalc_probe.h"
#include "heuristics/filter/queen_against_rooks_black_half.h"
#include "heuristics/filter/two_rooks_corner.h"
#include "heuristics/filter/white_figure_capture_tests.h"
#include "heuristics/filter/white_pawn_run.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::ParseMove;
using movetest::Sq;
using movetest::TRootBoard;

// A probe asked on a board whose bytes must come back unchanged.
struct TProbeCase {
  const char* name;
  const char* fen;
  int plies;  // odd: White to move
  // A std::function lets lambdas with different captures share one table. It receives a writable
  // board, which is why RunCases compares the bytes afterwards.
  std::function<bool(TChessboard*)> probe;
  bool expected;
};

// Each case gets a fresh board, so no case depends on the one before. A failed set-up returns from
// this helper only: the remaining rows are skipped, but the calling test carries on with its next
// statement.
void RunCases(const std::initializer_list<TProbeCase>& cases) {
  for (const TProbeCase& c : cases) {
    TRootBoard b(c.fen, c.plies);
    ASSERT_TRUE(b.IsSetUp()) << c.name;
    unsigned char before[sizeof(TChessboard)];
    // The snapshot is taken after the set-up and just before the probe. It covers the board
    // object's own bytes, counters included, but not data the board merely points to.
    std::memcpy(before, b.get(), sizeof before);
    EXPECT_EQ(c.probe(b.get()), c.expected) << c.name;
    EXPECT_EQ(std::memcmp(before, b.get(), sizeof before), 0) << c.name << ": board changed";
  }
}

TEST(LoneBlackFigureCapture, TwoAttackersWinTheKnightFarFromTheBlackKing) {
  // The move is captured as text and parsed when the probe runs. The board handed over is the one
  // before the move, and it must still be that one afterwards.
  const auto wins = [](const char* move) {
    return [move](TChessboard* b) { return CanWhiteWinLoneBlackFigure(b, ParseMove(move)); };
  };
  // In the first row the rook runs along the first rank and the queen down the h-file, both to h1,
  // and Ke3-e4 blocks neither line. The pawn on g2 in the third row guards h1, because Black pawns
  // capture downwards.
  RunCases({
      {"rook and queen both take the knight", "8/8/k7/7Q/8/4K3/8/1R5n w", 5, wins("e3e4"), true},
      {"the destination two squares from the Black king", "8/8/8/k7/8/4K3/8/1R5n w", 5, wins("b1b3"), false},
      {"the knight guarded by a Black pawn", "8/8/k7/7Q/8/4K3/6p1/1R5n w", 5, wins("e3e4"), false},
      {"only one White attacker", "8/8/k7/8/8/4K3/8/1R5n w", 5, wins("e3e4"), false},
      {"two Black figures", "8/8/k7/7Q/8/4K3/8/1R3b1n w", 5, wins("e3e4"), false},
  });
}

TEST(ForcedPromotion, SafeSquaresPinsAndChecks) {
  const auto safe = [](TChessboard* b) { return IsSafePromotionAvailable(b); };
  // A pin forbids promotion only when the pawn leaves the pin line: d7-d8 exposes the king on a7,
  // while d7xe8 removes the pinning bishop. In the last two rows the rook h8 guards c8. After
  // b7xc8 and Rxc8 the pawn d7 retakes, but the extra knight on e7 is a second guard and turns the
  // answer to false.
  RunCases({
      {"b8 free, the men beside it do not matter", "b1b5/1P6/8/8/8/8/8/k1K5 w", 5, safe, true},
      {"a pawn pinned along its rank", "8/K2P3r/8/8/8/8/8/7k w", 5, safe, false},
      {"the same pawn unpinned", "8/K2P4/8/8/8/8/8/7k w", 5, safe, true},
      {"pinned on a diagonal: it takes the pinner", "4b3/3P4/2K5/8/8/8/8/7k w", 5, safe, true},
      {"in check from c8: the capture of the checker", "2b5/3P4/K7/8/8/8/8/7k w", 5, safe, true},
      {"a guarded capture another pawn covers", "1bn4r/1P1P4/8/8/8/8/8/K6k w", 5, safe, true},
      {"the covered square guarded twice", "1bn4r/1P1Pn3/8/8/8/8/8/K6k w", 5, safe, false},
  });
  // With no Black move to try, "after every move" would hold by default, so the two endings are
  // told apart: stalemate gives false, mate gives true even with no White pawn on the board.
  const auto everyReply = [](TChessboard* b) { return CanWhitePawnPromoteAfterEveryBlackMove(b); };
  RunCases({
      {"Black stalemated", "k7/P7/1K6/8/8/8/8/8 b", 4, everyReply, false},
      {"Black mated", "k7/1Q6/1K6/8/8/8/8/8 b", 4, everyReply, true},
      {"the Black king too far", "8/1P6/8/8/8/8/8/K5k1 b", 4, everyReply, true},
      {"the Black king next to b8", "2k5/1P6/8/8/8/8/8/K7 b", 4, everyReply, false},
  });
  // A Black man shielding its own king from the White rook: lifting it
  // would leave an impossible position.
  const auto emptied = [](TChessboard* b) { return CanWhitePawnPromoteWithSquareEmptied(b, Sq("d8")); };
  // Once d8 is empty no Black man could stop b7-b8, so the false answer has to come from the rook
  // a8 then attacking the king on h8 with White to move.
  RunCases({{"the shield of the Black king", "R2b3k/1P6/8/8/8/8/8/K7 w", 5, emptied, false}});
}

TEST(BlackPawnCatching, KingAndFigureShareThePawns) {
  const auto catches = [](const char* pawn, const char* man, int plies) {
    return [=](TChessboard* b) { return CanWhiteManCatchBlackPawn(b, Sq(pawn), Sq(man), plies); };
  };
  // The last argument of catches is the number of plies allowed; with one, only an immediate
  // capture helps, so Kd2 cannot win d4. A guard by the Black king alone is overcome by a second
  // attacker: after Rxd4 the bishop a1 protects the rook. The pinned rook fails because Rxd4 would
  // open the diagonal f4-c1 to its king.
  RunCases({
      {"the king next to a free pawn", "7k/8/8/8/3p4/3K4/8/8 w", 5, catches("d4", "d3", 3), true},
      {"the king two squares away with one ply", "7k/8/8/8/3p4/8/3K4/8 w", 5, catches("d4", "d2", 1), false},
      {"a pawn a Black knight guards", "7k/8/4n3/8/3p4/8/8/K2R4 w", 5, catches("d4", "d1", 1), false},
      {"a pawn only the Black king guards, attacked twice", "3R4/8/8/4k3/3p4/8/8/B6K w", 5, catches("d4", "d8", 1),
       true},
      {"a queen behind a man on the diagonal", "7k/8/8/8/3p4/8/1P6/Q6K w", 5, catches("d4", "a1", 1), false},
      {"a rook pinned off the line of its capture", "7k/8/8/8/3p1b2/8/3R4/2K5 w", 5, catches("d4", "d2", 1), false},
      {"the rook takes the pawn now", "4k3/8/p6R/8/8/8/8/K7 w", 5, catches("a6", "h6", 3), true},
      {"the rook's pawn guarded", "4k3/1p6/p6R/8/8/8/8/K7 w", 5, catches("a6", "h6", 3), false},
      {"Black has no move: the pawn counts as caught", "k7/P7/1K6/8/8/p7/P7/8 b", 4, catches("a3", "b6", 2), true},
  });
  // The lambda copies the initializer_list but not the array behind it, which lives only to the
  // end of the full expression. The squares must therefore be written inside the RunCases call
  // itself; a probe stored in a variable first would read a dead array.
  const auto both = [](std::initializer_list<const char*> squares) {
    return [=](TChessboard* b) {
      TShortSquareList list;
      list.Clear();
      for (const char* s : squares) list.Add(static_cast<std::uint8_t>(Sq(s)));
      return CanWhiteCatchBothBlackPawns(b, &list);
    };
  };
  // Both false rows at the end keep a6 free to take, so the list decides: e5 is empty, which
  // leaves one real pawn, and the last row lists three. The answer is true only for a pair.
  RunCases({
      {"king takes c4, rook takes a6", "4k3/8/p6R/8/2p5/2K5/8/8 w", 5, both({"c4", "a6"}), true},
      {"the rook's pawn guarded", "4k3/1p6/p6R/8/2p5/2K5/8/8 w", 5, both({"c4", "a6"}), false},
      {"one listed pawn", "4k3/8/p6R/8/2p5/2K5/8/8 w", 5, both({"c4", "e5"}), false},
      {"three listed pawns", "4k3/8/p5pR/8/2p5/2K5/8/8 w", 5, both({"c4", "a6", "g6"}), false},
  });
}

TEST(BlackPawnCensus, CountsAttackedWinnableAndLostPawns) {
  struct TCensus {
    const char* name;
    const char* fen;
    // The two nearest values are distances from the White king, and 8 means none, since no two
    // squares are more than 7 king steps apart. With the king on a1, a pawn on d2 gives max(3, 1)
    // = 3. In these rows the low counts take in pawns on the second and third ranks but not on d4.
    std::uint8_t attacked, winnable, nearestFree, nearestUnguarded, attackedLow, winnableLow, lostLow, total;
  };
  // In the third row d4 has only the Black king beside it, so it counts as unguarded at distance 1
  // but not as free. In the fourth d3 is nearer, yet e4 guards it, so both distances come from e4:
  // max(4, 3) = 4. The total is no pawn count: in each row it equals attacked plus winnable, for
  // example 1 + 1 = 2 for the single pawn on d2.
  const TCensus cases[] = {
      {"no Black pawn", "7k/8/8/8/8/8/8/K7 w", 0, 0, 8, 8, 0, 0, 0, 0},
      {"a second-rank pawn attacked twice and lost", "7k/3R4/8/B7/8/8/3p4/K7 w", 1, 1, 3, 3, 1, 1, 1, 2},
      {"attacked by the king only, the Black king beside it", "8/8/8/4k3/3p4/3K4/8/8 w", 1, 0, 8, 1, 0, 0, 0, 1},
      {"guarded by a pawn, attacked once", "7k/8/8/8/4p3/3p4/8/K2R4 w", 1, 0, 4, 4, 1, 0, 0, 1},
  };
  for (const TCensus& c : cases) {
    TRootBoard b(c.fen, 5);
    ASSERT_TRUE(b.IsSetUp()) << c.name;
    // 99 lies outside the expected values, so an output the survey forgets to write fails the
    // comparison. The null list below makes it survey the pawns of the whole board.
    std::uint8_t a = 99, w = 99, nf = 99, nu = 99, al = 99, wl = 99, ll = 99;
    const std::uint8_t total = SurveyAttackableBlackPawns(b.get(), &a, &w, &nf, &nu, &al, &wl, &ll, nullptr);
    EXPECT_EQ(a, c.attacked) << c.name;
    EXPECT_EQ(w, c.winnable) << c.name;
    EXPECT_EQ(nf, c.nearestFree) << c.name;
    EXPECT_EQ(nu, c.nearestUnguarded) << c.name;
    EXPECT_EQ(al, c.attackedLow) << c.name;
    EXPECT_EQ(wl, c.winnableLow) << c.name;
    EXPECT_EQ(ll, c.lostLow) << c.name;
    EXPECT_EQ(total, c.total) << c.name;
  }
  // A listed square whose pawn has gone is left out.
  TRootBoard b("8/8/8/4k3/3p4/3K4/8/8 w", 5);
  // This is the position of the third row, where the pawn on d4 counts as attacked. The list names
  // only the empty a7, so zeros show that a given list replaces the whole-board search.
  TShortSquareList list;
  list.Clear();
  list.Add(static_cast<std::uint8_t>(Sq("a7")));
  // The outputs start unset here, so the survey must write them even when it finds nothing to
  // count.
  std::uint8_t a, w, nf, nu, al, wl, ll;
  EXPECT_EQ(SurveyAttackableBlackPawns(b.get(), &a, &w, &nf, &nu, &al, &wl, &ll, &list), 0);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(nf, 8);
}

TEST(BlackPawnCensus, CaptureThatChecksIsSafeDespiteAPromotion) {
  // Rxd7 leaves b2-b1 open, but it checks the Black king on d8.
  RunCases({
      {"the capture checks", "3k4/3p4/8/8/8/8/1p5K/3R4 w", 5,
       [](TChessboard* b) { return IsBlackPawnCaptureSafe(b, Sq("d1"), Sq("d7")); }, true},
      {"the capture does not check", "7k/3p4/8/8/8/8/1p5K/3R4 w", 5,
       [](TChessboard* b) { return IsBlackPawnCaptureSafe(b, Sq("d1"), Sq("d7")); }, false},
  });
}

TEST(BlackPawnRace, FiguresThatReachThePawnsPath) {
  // The probe takes its target as file and rank but its start as a square, hence the split of the
  // second square only.
  const auto rook = [](const char* from, const char* to, int moves) {
    return [=](TChessboard* b) {
      return CanWhiteRookReachSquareInMoves(b, Sq(from), FileOf(Sq(to)), RankOf(Sq(to)), moves);
    };
  };
  // From a1 to c3 the two corners are a3 and c1, and one free corner is enough. In the fourth row
  // a8 counts as reached in one move although a pawn stands on a4: a single unguarded Black pawn
  // on the way is no obstacle, two are.
  RunCases({
      {"two moves over a free corner", "7k/8/8/8/8/8/8/R6K w", 5, rook("a1", "c3", 2), true},
      {"one move is not enough", "7k/8/8/8/8/8/8/R6K w", 5, rook("a1", "c3", 1), false},
      {"both corners held by White men", "7k/8/8/8/8/P7/8/R1N4K w", 5, rook("a1", "c3", 2), false},
      {"a free Black pawn on the file can be taken", "7k/8/8/8/p7/8/8/R6K w", 5, rook("a1", "a8", 1), true},
      {"two men on the file", "7k/8/8/p7/p7/8/8/R6K w", 5, rook("a1", "a8", 1), false},
  });
  const auto stops = [](const char* pawn) {
    return [=](TChessboard* b) { return CanWhiteFigureStopBlackPawn(b, Sq(pawn)); };
  };
  // The question is put in the negative: true means that no White pawn wins the race.
  const auto noneOutruns = [](const char* pawn) {
    return [=](TChessboard* b) { return DoesNoWhitePawnOutrunBlackPawn(b, Sq(pawn)); };
  };
  // A White pawn alone does not count as a stopping figure. In the race a6 needs two steps to a8
  // while d4 needs three to d1, and White is to move, so the White pawn gets there first.
  RunCases({
      {"a lone queen and a free square in front", "k7/8/8/3p4/8/8/8/K6Q w", 5, stops("d5"), true},
      {"no White figure", "k7/8/8/3p4/8/8/P7/K7 w", 5, stops("d5"), false},
      {"a White pawn two ranks ahead in the race", "8/8/P7/8/3p4/8/8/K6k w", 5, noneOutruns("d4"), false},
      {"no White pawn in the race", "8/8/8/8/3p4/8/8/K6k w", 5, noneOutruns("d4"), true},
  });
}

// The pushed-pawn probe takes start rank, file, end rank, so 1, 0, 3 is a2-a4; the probe for a
// pawn below a square takes file before rank, so 0, 6 is a7. The king needs five steps from f6 to
// a8 and six from g6. A pawn never counts as its own farther neighbour on the rank, and for the
// last probe only the rank of h2 matters.
TEST(WhitePawnRun, PushedPawnsWrappersAndPassedPawns) {
  // After a2-a4 the pawn counts as on a3: five steps, inside the square of
  // a king on f6, outside that of a king on g6.
  RunCases({
      {"double step, king inside the square", "8/8/5k2/8/P7/8/8/K7 b", 4,
       [](TChessboard* b) { return IsPushedWhitePawnRunUnstoppable(b, 1, 0, 3); }, false},
      {"double step, king outside the square", "8/8/6k1/8/P7/8/8/K7 b", 4,
       [](TChessboard* b) { return IsPushedWhitePawnRunUnstoppable(b, 1, 0, 3); }, true},
      {"the only White pawn", "8/8/8/P7/8/8/8/K5k1 w", 5,
       [](TChessboard* b) { return HasFartherUnstoppableWhitePawnOnRank(b, Sq("a5")); }, false},
      {"the first man below a7 is a running pawn", "8/8/8/P7/8/8/8/K5k1 w", 5,
       [](TChessboard* b) { return IsWhitePawnBelowSquareUnstoppable(b, 0, 6); }, true},
      {"a running pawn above the second rank", "8/8/8/P7/8/8/8/K5k1 w", 5,
       [](TChessboard* b) { return HasUnstoppableWhitePawnAboveRank(b, Sq("h2")); }, true},
  });
  const auto passed = [](const char* square) {
    return [=](TChessboard* b) { return HasWhitePassedPawnBelowSquare(b, Sq(square)); };
  };
  // The pawn on d5 covers e4, a square e3 must cross, so it stops the pawn being passed although
  // it stands on another file. A pawn on e5 blocks the way directly.
  RunCases({
      {"e3 with a Black pawn on d5", "k7/8/8/3p4/8/4P3/8/K7 w", 5, passed("e6"), false},
      {"e3 with nothing beside its way", "k7/8/8/8/8/4P3/8/K7 w", 5, passed("e6"), true},
      {"a Black pawn between", "k7/8/8/4p3/8/4P3/8/K7 w", 5, passed("e6"), false},
  });
}

TEST(WhiteFigureCapture, BlackTakesTheManOnTheSquareAndEveryCaptureIsMet) {
  const auto takes = [](const char* square) {
    return [square](TChessboard* b) { return CanBlackTakeFigureOn(b, Sq(square)); };
  };
  // After the king takes on d5, only the queen can give a check.
  const auto allowsCheck = [](TChessboard* b) { return DoAllBlackCapturesOnSquareAllowCheck(b, Sq("d5")); };
  // In the row with the bishop on d6, the rook h6 checks along the rank. Once the king leaves e6
  // that line reaches d6, so Kxd6 is illegal; a test that let the king's old square block the line
  // would get this wrong. The last row is true because there is no capture to meet.
  RunCases({
      {"the king takes an unguarded rook", "8/8/4k3/3R4/8/8/8/K7 b", 4, takes("d5"), true},
      {"the White king guards it", "8/8/4k3/3R4/2K5/8/8/8 b", 4, takes("d5"), false},
      {"a knight takes the guarded rook", "8/8/4k3/3R4/2K5/4n3/8/8 b", 4, takes("d5"), true},
      {"the only taker is pinned", "4k3/8/4n3/8/3R4/8/8/K3R3 b", 4, takes("d4"), false},
      {"a knight takes with no check", "8/8/4k3/1n6/8/2R5/8/K7 b", 4, takes("c3"), true},
      {"in check from elsewhere only the king may take", "8/8/4k3/1n6/8/2R5/8/K3R3 b", 4, takes("c3"), false},
      {"in check, the king takes beside it", "8/8/4k3/3N4/8/8/8/K3R3 b", 4, takes("d5"), true},
      {"in check, the checker's line runs on through the king", "8/8/3Bk2R/8/8/8/8/K7 b", 4, takes("d6"), false},
      {"the queen checks after Kxd5", "8/8/4k3/3R4/8/8/7Q/K7 b", 4, allowsCheck, true},
      {"no check after Kxd5", "8/8/4k3/3R4/8/8/8/K7 b", 4, allowsCheck, false},
      {"no capture on d5 to meet", "8/8/8/3R4/8/8/8/K5k1 b", 4, allowsCheck, true},
  });
  // With no ply left Kxd5 cannot be made, so it is not met.
  TRootBoard exhausted("8/8/4k3/3R4/8/8/7Q/K7 b", 4);
  ASSERT_TRUE(exhausted.IsSetUp());
  // The position is the one that gave true above, so only the missing ply can turn the answer to
  // false.
  exhausted->m_usPliesLeft = 0;
  EXPECT_FALSE(allowsCheck(exhausted.get()));
}

TEST(TwoRooksCorner, TheRankAndTheFileOfMirroredPositionsAgree) {
  // The rook a6 reaches a8 beside the king's corner; across the a1-h8
  // diagonal the rook f1 reaches h1.
  TRootBoard ranks("8/7k/R7/8/8/8/8/K7 w");
  // Mirroring swaps file and rank: a6 becomes f1 and h7 becomes g8, while a1 stays. Each finder
  // must succeed on its own board and find nothing on the other.
  TRootBoard files("6k1/8/8/8/8/8/8/K4R2 w");
  ASSERT_TRUE(ranks.IsSetUp());
  ASSERT_TRUE(files.IsSetUp());
  std::uint8_t chosen = NO_SQUARE;
  // Ranks and files count from zero, so 7 is the eighth rank here and the h-file below. NO_SQUARE
  // doubles as the answer for "no such line". Resetting chosen before the calls keeps an earlier
  // rook from passing as a new result.
  EXPECT_EQ(FindRookCornerRank(ranks.get(), &chosen), 7);
  EXPECT_EQ(chosen, Sq("a6"));
  chosen = NO_SQUARE;
  EXPECT_EQ(FindRookCornerFile(ranks.get(), &chosen), NO_SQUARE);
  EXPECT_EQ(FindRookCornerFile(files.get(), &chosen), 7);
  EXPECT_EQ(chosen, Sq("f1"));
  chosen = NO_SQUARE;
  EXPECT_EQ(FindRookCornerRank(files.get(), &chosen), NO_SQUARE);
  // A rook already on the king's edge line names it.
  TRootBoard onEdge("R7/7k/8/8/8/8/8/K7 w");
  ASSERT_TRUE(onEdge.IsSetUp());
  // The line is reported but no rook is named, since none has to travel to it.
  EXPECT_EQ(FindRookCornerRank(onEdge.get(), &chosen), 7);
  EXPECT_EQ(chosen, NO_SQUARE);
}

TEST(SmallBoardTests, CapturesLinesAndTheBlackHalf) {
  // For the heavy-piece probe the numbers are file and rank of both ends, so 0, 0, 3, 0 is a1 to
  // d1. Neighbouring squares have nothing between them and give true, ends off a common line give
  // false, and one Black rook is tolerated where a rook and a queen are not. The last two rows
  // separate stalemate from mate, as the promotion probe does.
  RunCases({
      {"a rook only the Black king attacks, defended", "8/8/4k3/3R4/4K3/8/8/8 w", 5,
       [](TChessboard* b) { return IsAnyWhiteFigureCapturableByBlack(b); }, false},
      {"the same rook undefended", "8/8/4k3/3R4/8/8/8/K7 w", 5,
       [](TChessboard* b) { return IsAnyWhiteFigureCapturableByBlack(b); }, true},
      {"the rook left out", "8/8/4k3/3R4/8/8/8/K7 w", 5,
       [](TChessboard* b) { return IsAnyOtherWhiteFigureCapturableByBlack(b, Sq("d5")); }, false},
      {"a capture that leaves the queen hanging", "8/8/4k3/3p4/8/8/8/K2Q4 w", 5,
       [](TChessboard* b) { return DoesWhiteMoveLeaveFigureCapturable(b, Sq("d1"), Sq("d5")); }, true},
      {"a capture the king guards", "8/8/4k3/2Kp4/8/8/8/3Q4 w", 5,
       [](TChessboard* b) { return DoesWhiteMoveLeaveFigureCapturable(b, Sq("d1"), Sq("d5")); }, false},
      {"adjacent squares", "7k/8/8/8/8/8/8/RR5K w", 5,
       [](TChessboard* b) { return AreOnlyHeavyPiecesBetween(b, 0, 0, 1, 0); }, true},
      {"squares on no common line", "7k/8/8/8/8/8/8/R6K w", 5,
       [](TChessboard* b) { return AreOnlyHeavyPiecesBetween(b, 0, 0, 2, 1); }, false},
      {"a Black rook and a Black queen between two White rooks", "7k/8/8/8/8/8/8/RrqR3K w", 5,
       [](TChessboard* b) { return AreOnlyHeavyPiecesBetween(b, 0, 0, 3, 0); }, false},
      {"one Black rook between", "7k/8/8/8/8/8/8/Rr1R3K w", 5,
       [](TChessboard* b) { return AreOnlyHeavyPiecesBetween(b, 0, 0, 3, 0); }, true},
      {"Black stalemated", "k7/P7/1K6/8/8/8/8/8 b", 4, [](TChessboard* b) { return DoAllBlackRepliesLose(b, 4); },
       false},
      {"Black mated", "k7/1Q6/1K6/8/8/8/8/8 b", 4, [](TChessboard* b) { return DoAllBlackRepliesLose(b, 4); }, true},
  });
}

// Every probe on random positions with either side to move: the caller's
// board comes back byte for byte.
TEST(FilterProbes, EveryProbeLeavesTheBoardAsItFoundIt) {
  // A constant seed gives the same positions on each run, so a failure can be repeated.
  TRandomPositions positions(20261228);
  TRandomPositionOptions options;
  options.minMen = 2;
  options.maxMen = 16;
  for (int i = 0; i < 120; ++i) {
    const bool white = i % 2 == 0;
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), white, options);
    // Next fills the board and returns its FEN; setting it again from that text adds the ply
    // count, odd for White to move and even for Black. The snapshot must come after this.
    ASSERT_TRUE(b.Set(fen.c_str(), white ? 3 : 4));
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, b.get(), sizeof before);
    TChessboard* board = b.get();
    std::uint8_t a, w, nf, nu, al, wl, ll;
    // Answers are thrown away from here on, because only the state of the board is checked.
    SurveyAttackableBlackPawns(board, &a, &w, &nf, &nu, &al, &wl, &ll, nullptr);
    TShortSquareList lowest;
    lowest.Clear();
    ListLowestRunningBlackPawns(board, &lowest);
    for (int s = 0; s < 64; ++s) {
      const TFigureCode c = board->m_ucSquares[s];
      if (c == BLACK_PAWN) {
        CanWhiteFigureStopBlackPawn(board, s);
        DoesNoWhitePawnOutrunBlackPawn(board, s);
        // In this loop the catching probe is asked with White to move only, with the White king as
        // the catcher.
        if (white) CanWhiteManCatchBlackPawn(board, s, board->WhiteKingSquare(), 3);
      }
      if (c == WHITE_PAWN) {
        IsWhitePawnRunUnstoppable(board, FileOf(s), RankOf(s));
        HasFartherUnstoppableWhitePawnOnRank(board, s);
      }
      // The Black king is left out, as a board without it is no chess position.
      if (IsBlack(c) && c != BLACK_KING && !white) CanWhitePawnPromoteWithSquareEmptied(board, s);
      if (c == WHITE_ROOK) CanWhiteRookReachSquareInMoves(board, s, 3, 3, 2);
      if (c == WHITE_BISHOP) CanWhiteBishopReachSquareInMoves(board, s, 3, 3, 2);
      HasWhitePassedPawnBelowSquare(board, s);
      IsAnyOtherWhiteFigureCapturableByBlack(board, s);
    }
    if (white) {
      IsSafePromotionAvailable(board);
      TMove moves[MAX_MOVES];
      const int n = GenerateAllMoves(board, moves, MAX_MOVES);
      // At most twelve moves are tried per position, which bounds the running time.
      for (int k = 0; k < n && k < 12; ++k) {
        CanWhiteWinLoneBlackFigure(board, moves[k]);
        MeasureBlackKingRoomAfterMove(board, moves[k].m_ucFrom, moves[k].m_ucTo);
        // The probe is asked about captures only, like Qd1xd5 in the table above.
        if (IsBlack(board->m_ucSquares[moves[k].m_ucTo]))
          DoesWhiteMoveLeaveFigureCapturable(board, moves[k].m_ucFrom, moves[k].m_ucTo);
      }
    } else {
      CanWhitePawnPromoteAfterEveryBlackMove(board);
      DoAllBlackRepliesLose(board, 2);
      ProbeNoMovePrecalc(board);
    }
    // One comparison covers the whole sequence of probes on this position. A failure prints the
    // FEN but not the probe, which has to be found by calling them one at a time.
    EXPECT_EQ(std::memcmp(before, board, sizeof before), 0) << fen;
  }
}

}  // namespace
