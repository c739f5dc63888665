/*
 * Checks what a board keeps beside its squares: figure counts, king squares, checkers, the Black
 * king's edge distance and the White piece lists with their valid flag. SetUpPosition fills a
 * board from a FEN; the tests then place, lift or promote men and compare the summary with fixed
 * values or with RecomputeChessboardSummary run on a copy. Two tests repeat this over generated
 * positions. Direct writes to m_ucSquares leave the summary behind, so a test that makes them also
 * adjusts the counts or calls the matching update.
 */
#include <gtest/gtest.h>

#include "board/board_summary.h"
#include "board/square_attacks.h"
#include "move_test_helpers.h"
#include "random_positions.h"
#include "test_positions.h"

namespace {

using movetest::Sq;

TEST(BoardSummary, AcceptsAndRefusesPositions) {
  // One king in check is playable, both at once is not: the last two rows differ by the rook on
  // h8, which checks e8 along the open eighth rank while the rook on e2 checks e1.
  const struct {
    const char* fen;
    bool usable;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/4K3 w", true},     {"4k3/8/8/8/8/8/8/P3K3 w", false},  // White pawn on the first rank
      {"P3k3/8/8/8/8/8/8/4K3 w", false},                                       // White pawn on the eighth rank
      {"4k3/8/8/8/8/8/8/p3K3 w", false},                                       // Black pawn on the first rank
      {"p3k3/8/8/8/8/8/8/4K3 w", false},                                       // Black pawn on the eighth rank
      {"x3k3/8/8/8/8/8/8/x3K3 w", true},                                       // capture-only pawns are not rank-tested
      {"4k3/8/8/8/8/8/8/K3K3 w", false},                                       // two White kings
      {"8/8/8/8/8/8/8/4K3 w", false},                                          // no Black king
      {"4k3/8/8/8/8/8/8/8 w", false},                                          // no White king
      {"4k2R/8/8/8/8/8/4r3/4K3 w", false},                                     // both kings in check
      {"4k3/8/8/8/8/8/4r3/4K3 w", true},                                       // only White in check
  };
  for (const auto& row : rows) {
    TChessboard board;
    EXPECT_EQ(SetUpPosition(board, row.fen), row.usable) << row.fen;
  }
}

TEST(BoardSummary, CountsKingsCheckersAndEdgeDistance) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "r3k2r/ppp2ppp/2n5/3q4/1b6/2N2B2/PPPQ1PPP/R3K2R w"));
  // Ten counts cover five kinds for two sides. Kings have no count; they are kept as squares
  // instead. Here each side has one queen, two rooks, one bishop, one knight and six pawns.
  const std::uint8_t expected[10] = {1, 1, 2, 2, 1, 1, 1, 1, 6, 6};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(board.m_ucFigureCounts[i], expected[i]) << i;
  EXPECT_EQ(board.WhiteKingSquare(), Sq("e1"));
  EXPECT_EQ(board.BlackKingSquare(), Sq("e8"));
  // The bishop on b4 looks towards e1, but the knight on c3 stands in its way.
  EXPECT_EQ(board.m_cWhiteKingChecker, CHECKER_NONE);
  EXPECT_EQ(board.m_cBlackKingChecker, CHECKER_NONE);
  EXPECT_EQ(board.EdgeDistanceOfBlackKing(), 0);
  EXPECT_TRUE(board.m_bWhiteListsValid);
  EXPECT_EQ(board.m_ucWhiteQueen, Sq("d2"));
  EXPECT_EQ(board.m_ucWhiteRooks[0], Sq("a1"));
  EXPECT_EQ(board.m_ucWhiteRooks[1], Sq("h1"));
  EXPECT_EQ(board.m_ucWhiteBishops[0], Sq("f3"));
  EXPECT_EQ(board.m_ucWhiteKnights[0], Sq("c3"));

  // Single check by a knight, double check by knight and rook.
  ASSERT_TRUE(SetUpPosition(board, "8/8/8/3k4/8/4N3/8/K7 b"));
  EXPECT_EQ(board.m_cBlackKingChecker, Sq("e3"));
  // d5 is three files from the a-file and three ranks from the eighth rank; the smallest distance
  // to a border counts.
  EXPECT_EQ(board.EdgeDistanceOfBlackKing(), 3);
  ASSERT_TRUE(SetUpPosition(board, "3R4/8/8/3k4/8/4N3/8/K7 b"));
  // With two checkers the field holds a marker and no square, so code that reads it as a square
  // has to test for CHECKER_DOUBLE first.
  EXPECT_EQ(board.m_cBlackKingChecker, CHECKER_DOUBLE);
  // A capture-only pawn gives check like any pawn.
  ASSERT_TRUE(SetUpPosition(board, "7k/8/8/8/8/3x4/4K3/8 w"));
  EXPECT_EQ(board.m_cWhiteKingChecker, Sq("d3"));
}

TEST(BoardSummary, CaptureOnlyPawnIsNeverCounted) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/2x5/8/8/8/8/4K3 w"));
  EXPECT_EQ(board.m_ucFigureCounts[FC_BLACK_PAWNS], 0);
  // PutFigure writes the square but must leave the pawn count alone for this code.
  PutFigure(&board, Sq("f6"), BLACK_CAPTURE_ONLY_PAWN);
  EXPECT_EQ(board.m_ucFigureCounts[FC_BLACK_PAWNS], 0);
  EXPECT_EQ(board.m_ucSquares[Sq("f6")], BLACK_CAPTURE_ONLY_PAWN);

  // A capture-only pawn promoting by a capture takes nothing from the pawn count.
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/1x6/R3K3 b"));
  // The update runs after the new queen is on a1. The pawn count starts at 0 and is an unsigned
  // byte, so taking one off here would wrap it to 255.
  const TMove capture = MakeMove(Sq("b2"), Sq("a1"), KIND_QUEEN);
  board.m_ucSquares[Sq("a1")] = BLACK_QUEEN;
  UpdateCountsAfterBlackPromotion(&board, capture);
  EXPECT_EQ(board.m_ucFigureCounts[FC_BLACK_PAWNS], 0);
  EXPECT_EQ(board.m_ucFigureCounts[FC_BLACK_QUEENS], 1);

  // An ordinary pawn on f4 makes the count 1. This tells "nothing taken off" apart from a count
  // that merely stops at zero.
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/5p2/8/1x6/R3K3 b"));
  board.m_ucSquares[Sq("a1")] = BLACK_KNIGHT;
  UpdateCountsAfterBlackPromotion(&board, MakeMove(Sq("b2"), Sq("a1"), KIND_KNIGHT));
  EXPECT_EQ(board.m_ucFigureCounts[FC_BLACK_PAWNS], 1);
  EXPECT_EQ(board.m_ucFigureCounts[FC_BLACK_KNIGHTS], 1);
}

TEST(BoardSummary, BlackPromotionCounts) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/3p1p2/K7 b"));
  const struct {
    int kind;
    int index;
  } rows[] = {{KIND_QUEEN, FC_BLACK_QUEENS},
              {KIND_ROOK, FC_BLACK_ROOKS},
              {KIND_BISHOP, FC_BLACK_BISHOPS},
              {KIND_KNIGHT, FC_BLACK_KNIGHTS}};
  for (const auto& row : rows) {
    // Each kind starts from a fresh copy with two pawns and no other Black men but the king, so
    // the expected counts are 1 and 1 every time.
    TChessboard b = board;
    b.m_ucSquares[Sq("d1")] = static_cast<TFigureCode>(BLACK | row.kind);
    UpdateCountsAfterBlackPromotion(&b, MakeMove(Sq("d2"), Sq("d1"), row.kind));
    EXPECT_EQ(b.m_ucFigureCounts[FC_BLACK_PAWNS], 1);
    EXPECT_EQ(b.m_ucFigureCounts[row.index], 1);
  }
}

TEST(BoardSummary, WhiteListsFollowTheirCapacity) {
  // The lists have room for one queen, two rooks, two knights and two bishops, and the bishops
  // must also stand on different colours. One kind that does not fit makes the flag false for all
  // the lists.
  const struct {
    const char* fen;
    bool valid;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/2B1KB2 w", true},     // bishops on different colours
      {"4k3/8/8/8/8/8/3B4/2B1K3 w", false},   // c1 and d2: one colour
      {"4k3/8/8/8/8/8/8/2BBKB2 w", false},    // three bishops
      {"4k3/8/8/8/8/8/R7/R3K2R w", false},    // three rooks
      {"4k3/8/8/8/8/8/N7/N3K2N w", false},    // three knights
      {"4k3/8/8/8/8/8/Q7/4K2Q w", false},     // two queens
      {"4k3/8/8/8/8/8/Q7/R1N1KNBR w", true},  // full lists
  };
  for (const auto& row : rows) {
    TChessboard board;
    // A position whose lists do not fit is still usable; just the flag tells that the entries may
    // not be read.
    ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.fen;
    EXPECT_EQ(board.m_bWhiteListsValid, row.valid) << row.fen;
  }
}

TEST(BoardSummary, RebuildListsAfterASecondQueenIsGone) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/Q7/4K2Q w"));
  EXPECT_FALSE(board.m_bWhiteListsValid);
  RebuildWhitePieceLists(&board);
  EXPECT_FALSE(board.m_bWhiteListsValid) << "two queens cannot be listed";

  // The second queen is removed by hand, so both the square and the count have to change. These
  // writes do not touch the flag; the rebuild after them turns it back on.
  board.m_ucSquares[Sq("h1")] = EMPTY;
  --board.m_ucFigureCounts[FC_WHITE_QUEENS];
  RebuildWhitePieceLists(&board);
  EXPECT_TRUE(board.m_bWhiteListsValid);
  EXPECT_EQ(board.m_ucWhiteQueen, Sq("a2"));

  // Same-coloured bishops are never listed as valid.
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/3B4/2B1K3 w"));
  // Two bishops would fit by number, so it is their shared colour that keeps the flag false.
  RebuildWhitePieceLists(&board);
  EXPECT_FALSE(board.m_bWhiteListsValid);
  EXPECT_TRUE(AreWhiteBishopsOnSameColor(&board));
}

TEST(BoardSummary, RebuildFindsMenFromTheFirstSquareUp) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/1N6/8/8/8/R7/1B2K1NR w"));
  // 0x77 is 119, which is no square, so an entry the rebuild does not write stays visible.
  for (auto& e : board.m_ucWhiteRooks) e = 0x77;
  for (auto& e : board.m_ucWhiteKnights) e = 0x77;
  for (auto& e : board.m_ucWhiteBishops) e = 0x77;
  board.m_bWhiteListsValid = false;
  RebuildWhitePieceLists(&board);
  EXPECT_TRUE(board.m_bWhiteListsValid);
  // Entries follow rising square index, counted along a rank before going up: h1 is 7 and a2 is 8,
  // so h1 comes first although a2 is on the a-file.
  EXPECT_EQ(board.m_ucWhiteRooks[0], Sq("h1"));
  EXPECT_EQ(board.m_ucWhiteRooks[1], Sq("a2"));
  EXPECT_EQ(board.m_ucWhiteKnights[0], Sq("g1"));
  EXPECT_EQ(board.m_ucWhiteKnights[1], Sq("b6"));
  EXPECT_EQ(board.m_ucWhiteBishops[0], Sq("b1"));
  // Lists have no end mark. A reader must stop at the figure count, here one bishop, or it picks
  // up a stale entry.
  EXPECT_EQ(board.m_ucWhiteBishops[1], 0x77) << "entries beyond the count stay as they were";
}

TEST(BoardSummary, AreWhiteBishopsOnSameColor) {
  // A single bishop makes no pair and gives false. a1 and c1 are two files apart on one rank, so
  // they share a colour, while c1 and f1 are three apart and do not.
  const struct {
    const char* fen;
    bool same;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/2B1K3 w", false},
      {"4k3/8/8/8/8/8/8/2B1KB2 w", false},
      {"4k3/8/8/8/8/8/3B4/2B1K3 w", true},
      {"4k3/8/8/8/8/8/8/B1B1K3 w", true},
  };
  for (const auto& row : rows) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, row.fen));
    EXPECT_EQ(AreWhiteBishopsOnSameColor(&board), row.same) << row.fen;
  }
}

TEST(BoardSummary, PutFigureKeepsKingsAndEdgeDistance) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/8/4K3 w"));
  // The Black king's edge distance is stored in some bits of m_usStateFlags. Setting all the other
  // bits first shows whether PutFigure disturbs them.
  board.m_usStateFlags = 0xFFFF & ~SF_EDGE_DISTANCE;
  board.m_ucSquares[Sq("e8")] = EMPTY;
  PutFigure(&board, Sq("d4"), BLACK_KING);
  EXPECT_EQ(board.EdgeDistanceOfBlackKing(), 3);
  EXPECT_EQ(board.m_usStateFlags & ~SF_EDGE_DISTANCE, 0xFFFF & ~SF_EDGE_DISTANCE);
  // Going from distance 3 back to 0 needs the old bits cleared; merging the new value into them
  // would leave 3.
  board.m_ucSquares[Sq("d4")] = EMPTY;
  PutFigure(&board, Sq("e8"), BLACK_KING);
  EXPECT_EQ(board.EdgeDistanceOfBlackKing(), 0);
  EXPECT_EQ(board.BlackKingSquare(), Sq("e8"));
  PutFigure(&board, Sq("b7"), BLACK_KING);
  EXPECT_EQ(board.EdgeDistanceOfBlackKing(), 1);
  PutFigure(&board, Sq("c3"), WHITE_KING);
  EXPECT_EQ(board.WhiteKingSquare(), Sq("c3"));
}

TEST(BoardSummary, PutFigureMarksListsInvalidWhenTheyCannotHoldTheMan) {
  const struct {
    const char* fen;
    const char* square;
    TFigureCode code;
    bool valid;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/R3K2R w", "a2", WHITE_ROOK, false},     // third rook
      {"4k3/8/8/8/8/8/8/N3K2N w", "a2", WHITE_KNIGHT, false},   // third knight
      {"4k3/8/8/8/8/8/8/2B1KB2 w", "a2", WHITE_BISHOP, false},  // third bishop
      {"4k3/8/8/8/8/8/8/2B1K3 w", "d2", WHITE_BISHOP, false},   // second bishop on c1's colour
      {"4k3/8/8/8/8/8/8/2B1K3 w", "e2", WHITE_BISHOP, true},    // second bishop on the other colour
      {"4k3/8/8/8/8/8/8/3QK3 w", "a2", WHITE_QUEEN, false},     // second queen
      {"4k3/8/8/8/8/8/8/4K2R w", "a2", WHITE_ROOK, true},       // second rook
  };
  for (const auto& row : rows) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.fen;
    // The lists must start valid, so that a false flag afterwards comes from PutFigure.
    ASSERT_TRUE(board.m_bWhiteListsValid);
    PutFigure(&board, Sq(row.square), row.code);
    EXPECT_EQ(board.m_bWhiteListsValid, row.valid) << row.fen << " + " << row.square;
    // Whatever PutFigure leaves must agree with a recomputation.
    TChessboard recomputed = board;
    ASSERT_TRUE(RecomputeChessboardSummary(&recomputed, false));
    EXPECT_EQ(board.m_bWhiteListsValid, recomputed.m_bWhiteListsValid) << row.fen;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(board.m_ucFigureCounts[i], recomputed.m_ucFigureCounts[i]);
  }
}

TEST(BoardSummary, PutFigureRestoresALiftedMan) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/8/R3K2R w"));
  // Lift the first listed rook the way the predicates do.
  board.m_ucSquares[Sq("a1")] = EMPTY;
  --board.m_ucFigureCounts[FC_WHITE_ROOKS];
  // The rook list goes from a1, h1 to h1, h1 while the count drops to 1: the last entry fills the
  // gap and the second one becomes stale.
  board.m_ucWhiteRooks[0] = board.m_ucWhiteRooks[1];
  PutFigure(&board, Sq("a1"), WHITE_ROOK);
  EXPECT_TRUE(board.m_bWhiteListsValid);
  EXPECT_EQ(board.m_ucFigureCounts[FC_WHITE_ROOKS], 2);
  // PutFigure appends at the index given by the old count, so a1 now follows h1. After a lift and
  // a return the entries need not be in square order.
  EXPECT_EQ(board.m_ucWhiteRooks[0], Sq("h1"));
  EXPECT_EQ(board.m_ucWhiteRooks[1], Sq("a1"));
}

TEST(BoardSummary, WhitePromotionUpdatesCountsAndLists) {
  const struct {
    const char* fen;  // a White pawn on b7 promotes on b8
    int kind;
    int index;
    bool valid;
    // Gives the address of the list entry that should name b8, or null where the lists become
    // invalid. It is a function because each row gets its own board inside the loop.
    const std::uint8_t* (*entry)(const TChessboard&);
  } rows[] = {
      {"4k3/1P6/8/8/8/8/8/2B1K3 w", KIND_BISHOP, FC_WHITE_BISHOPS, false, nullptr},  // b8 has c1's colour
      {"4k3/1P6/8/8/8/8/8/3BK3 w", KIND_BISHOP, FC_WHITE_BISHOPS, true,
       [](const TChessboard& b) { return &b.m_ucWhiteBishops[1]; }},
      {"4k3/1P6/8/8/8/8/8/3QK3 w", KIND_QUEEN, FC_WHITE_QUEENS, false, nullptr},
      {"4k3/1P6/8/8/8/8/8/4K3 w", KIND_QUEEN, FC_WHITE_QUEENS, true,
       [](const TChessboard& b) { return &b.m_ucWhiteQueen; }},
      {"4k3/1P6/8/8/8/8/8/4K2R w", KIND_ROOK, FC_WHITE_ROOKS, true,
       [](const TChessboard& b) { return &b.m_ucWhiteRooks[1]; }},
      {"4k3/1P6/8/8/8/8/8/R3K2R w", KIND_ROOK, FC_WHITE_ROOKS, false, nullptr},
      {"4k3/1P6/8/8/8/8/8/N3K2N w", KIND_KNIGHT, FC_WHITE_KNIGHTS, false, nullptr},
      {"4k3/1P6/8/8/8/8/8/4K3 w", KIND_KNIGHT, FC_WHITE_KNIGHTS, true,
       [](const TChessboard& b) { return &b.m_ucWhiteKnights[0]; }},
  };
  for (const auto& row : rows) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.fen;
    const int before = board.m_ucFigureCounts[row.index];
    // Both squares are already changed when the update runs. Where the lists stay valid, the new
    // man lands at the index `before`: a rook joining h1 takes entry 1, the first knight takes
    // entry 0.
    board.m_ucSquares[Sq("b7")] = EMPTY;
    board.m_ucSquares[Sq("b8")] = static_cast<TFigureCode>(WHITE | row.kind);
    UpdateCountsAfterWhitePromotion(&board, MakeMove(Sq("b7"), Sq("b8"), row.kind));
    EXPECT_EQ(board.m_ucFigureCounts[FC_WHITE_PAWNS], 0) << row.fen;
    EXPECT_EQ(board.m_ucFigureCounts[row.index], before + 1) << row.fen;
    EXPECT_EQ(board.m_bWhiteListsValid, row.valid) << row.fen;
    if (row.entry) {
      EXPECT_EQ(*row.entry(board), Sq("b8")) << row.fen;
    }
    TChessboard recomputed = board;
    // A queen or rook on b8 checks the king on e8, but the White king is not in check, so the
    // recomputation still accepts the position.
    ASSERT_TRUE(RecomputeChessboardSummary(&recomputed, false));
    EXPECT_EQ(board.m_bWhiteListsValid, recomputed.m_bWhiteListsValid) << row.fen;
  }
}

TEST(BoardSummary, ClearArgumentAndPlayFlags) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/8/4K3 w"));
  board.m_usNodeFlags = 0x0C22;
  board.m_uiSpecialHeuristics = 0x1234;
  board.m_iHeuristicsKey = 77;
  board.m_ucPlayFlags = 0xFF;
  // With false, the node flags and heuristics survive the recomputation. The two capture flags are
  // cleared all the same, and the other play flags stay set.
  ASSERT_TRUE(RecomputeChessboardSummary(&board, false));
  EXPECT_EQ(board.m_usNodeFlags, 0x0C22);
  EXPECT_EQ(board.m_uiSpecialHeuristics, 0x1234u);
  EXPECT_EQ(board.m_ucPlayFlags, 0xFF & ~(PF_BLACK_CAPTURES | PF_WHITE_CAPTURES));
  // With true, the node flags and special heuristics are zeroed too, but the heuristics key keeps
  // its value.
  ASSERT_TRUE(RecomputeChessboardSummary(&board, true));
  EXPECT_EQ(board.m_usNodeFlags, 0);
  EXPECT_EQ(board.m_uiSpecialHeuristics, 0u);
  EXPECT_EQ(board.m_iHeuristicsKey, 77);
}

TEST(BoardSummary, FixtureSetsPliesBySideToMove) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/8/4K3 w"));
  // Without a third argument the fixture picks the plies from the side to move: 7 for White, 6 for
  // Black. A given number, 3 below, goes into both the plies left and the root plies.
  EXPECT_EQ(board.m_usPliesLeft, 7);
  EXPECT_TRUE(board.IsWhiteToMove());
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/8/4K3 b"));
  EXPECT_EQ(board.m_usPliesLeft, 6);
  EXPECT_FALSE(board.IsWhiteToMove());
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 3));
  EXPECT_EQ(board.m_usPliesLeft, 3);
  EXPECT_EQ(board.m_usRootPlies, 3);
  EXPECT_FALSE(SetUpPosition(board, "4k3/8/8/8/8/8/4K3 w")) << "seven ranks";
  // A run of nine empty squares cannot fit a rank of eight, and the side letter must be one the
  // fixture knows.
  EXPECT_FALSE(SetUpPosition(board, "4k3/9/8/8/8/8/8/4K3 w"));
  EXPECT_FALSE(SetUpPosition(board, "4k3/8/8/8/8/8/8/4K3 z"));
}

// Putting the men of a position one by one in square order gives the summary
// a recomputation gives.
TEST(BoardSummary, PutFigureAgreesWithRecomputation) {
  TRandomPositions positions(1102);
  for (int i = 0; i < 300; ++i) {
    TChessboard board;
    const std::string fen = positions.Next(board, i % 2 == 0, {.captureOnlyPawns = true});
    TChessboard built;
    // Empty lists are right for an empty board, so the flag starts true and PutFigure has to turn
    // it off when a man does not fit.
    built.m_bWhiteListsValid = true;
    // Rising square order matters: it gives the lists the same entry order as the set-up board,
    // which lets the checks below compare entry by entry.
    for (int s = 0; s < 64; ++s)
      if (board.m_ucSquares[s] != EMPTY) PutFigure(&built, s, board.m_ucSquares[s]);
    for (int k = 0; k < 10; ++k) ASSERT_EQ(built.m_ucFigureCounts[k], board.m_ucFigureCounts[k]) << fen;
    ASSERT_EQ(built.WhiteKingSquare(), board.WhiteKingSquare()) << fen;
    ASSERT_EQ(built.BlackKingSquare(), board.BlackKingSquare()) << fen;
    ASSERT_EQ(built.EdgeDistanceOfBlackKing(), board.EdgeDistanceOfBlackKing()) << fen;
    ASSERT_EQ(built.m_bWhiteListsValid, board.m_bWhiteListsValid) << fen;
    // Entries of invalid lists carry no meaning, so there is nothing more to compare. The same
    // holds for entries at or beyond a count, which is why the loops below stop there.
    if (!board.m_bWhiteListsValid) continue;
    const std::uint8_t* c = board.m_ucFigureCounts;
    if (c[FC_WHITE_QUEENS]) {
      EXPECT_EQ(built.m_ucWhiteQueen, board.m_ucWhiteQueen) << fen;
    }
    for (int k = 0; k < c[FC_WHITE_ROOKS]; ++k) EXPECT_EQ(built.m_ucWhiteRooks[k], board.m_ucWhiteRooks[k]) << fen;
    for (int k = 0; k < c[FC_WHITE_BISHOPS]; ++k)
      EXPECT_EQ(built.m_ucWhiteBishops[k], board.m_ucWhiteBishops[k]) << fen;
    for (int k = 0; k < c[FC_WHITE_KNIGHTS]; ++k)
      EXPECT_EQ(built.m_ucWhiteKnights[k], board.m_ucWhiteKnights[k]) << fen;
  }
}

}  // namespace

namespace {

// The list rule: while valid, the first min(count, capacity) entries name
// squares holding that White man.
::testing::AssertionResult ListsNameTheirMen(const TChessboard& b) {
  // Invalid lists make no promise, so they pass.
  if (!b.m_bWhiteListsValid) return ::testing::AssertionSuccess();
  const std::uint8_t* c = b.m_ucFigureCounts;
  // The queen is a single field; its address lets it be handled as a list of capacity one.
  const struct {
    const std::uint8_t* entries;
    int count;
    int capacity;
    TFigureCode code;
  } kinds[] = {{&b.m_ucWhiteQueen, c[FC_WHITE_QUEENS], 1, WHITE_QUEEN},
               {b.m_ucWhiteRooks, c[FC_WHITE_ROOKS], 2, WHITE_ROOK},
               {b.m_ucWhiteBishops, c[FC_WHITE_BISHOPS], 2, WHITE_BISHOP},
               {b.m_ucWhiteKnights, c[FC_WHITE_KNIGHTS], 2, WHITE_KNIGHT}};
  for (const auto& kind : kinds) {
    // After this check the count cannot exceed the capacity, so the loop below stays inside the
    // arrays.
    if (kind.count > kind.capacity) return ::testing::AssertionFailure() << "valid lists with too many men";
    // The range test comes before the lookup, so a filler such as 0x77 is reported as a failure
    // and never used as an index.
    for (int i = 0; i < kind.count; ++i)
      if (kind.entries[i] >= 64 || b.m_ucSquares[kind.entries[i]] != kind.code)
        return ::testing::AssertionFailure() << "entry " << i << " of code " << int(kind.code);
  }
  return ::testing::AssertionSuccess();
}

// Lifting a man and putting it back keeps the summary true to the squares.
TEST(BoardSummary, LiftAndPutBackKeepTheSummary) {
  TRandomPositions positions(1103);
  for (int i = 0; i < 200; ++i) {
    TChessboard board;
    const std::string fen = positions.Next(board, i % 2 == 0, {.captureOnlyPawns = true});
    for (int s = 0; s < 64; ++s) {
      const TFigureCode code = board.m_ucSquares[s];
      // Kings are left in place: they have no count or list entry, and a position lacking one is
      // refused.
      if (code == EMPTY || KindOf(code) == KIND_KING) continue;
      TChessboard lifted = board;
      LiftFigureFromSquare(&lifted, s);
      EXPECT_EQ(lifted.m_ucSquares[s], EMPTY);
      TChessboard recomputed = lifted;
      // Lifting may leave both kings in check; the counts are rebuilt before that is judged.
      RecomputeChessboardSummary(&recomputed, false);
      // Counts are compared with the recomputation, but the valid flag is not: a lift may leave
      // the lists marked invalid even where the remaining men would fit.
      for (int k = 0; k < 10; ++k) ASSERT_EQ(lifted.m_ucFigureCounts[k], recomputed.m_ucFigureCounts[k]) << fen << s;
      ASSERT_TRUE(ListsNameTheirMen(lifted)) << fen << " lifted " << s;
      // Both attack routines must give the same answer for all 64 targets on the lifted board,
      // which ties the summary to the questions asked of it.
      for (int t = 0; t < 64; ++t)
        ASSERT_EQ(IsSquareAttackedByWhite(&lifted, FileOf(t), RankOf(t)),
                  IsSquareAttackedByWhiteScanning(&lifted, FileOf(t), RankOf(t)))
            << fen << " lifted " << s << " target " << t;
      PutFigure(&lifted, s, code);
      // Counts and flag must return to their first values. The entries may come back in another
      // order, so they are checked against the squares and not against the original lists.
      for (int k = 0; k < 10; ++k) ASSERT_EQ(lifted.m_ucFigureCounts[k], board.m_ucFigureCounts[k]) << fen << s;
      ASSERT_EQ(lifted.m_bWhiteListsValid, board.m_bWhiteListsValid) << fen << s;
      ASSERT_TRUE(ListsNameTheirMen(lifted)) << fen << " put back " << s;
    }
  }
}

TEST(BoardSummary, LiftingACaptureOnlyPawnLeavesTheCount) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/2x5/8/8/8/8/4K3 w"));
  // The count is already 0, so a wrong decrement would show as 255.
  LiftFigureFromSquare(&board, Sq("c6"));
  EXPECT_EQ(board.m_ucFigureCounts[FC_BLACK_PAWNS], 0);
  // The ordinary pawn on f6 gives a count of 1, which lifting its capture-only neighbour must not
  // lower.
  ASSERT_TRUE(SetUpPosition(board, "4k3/8/2x2p2/8/8/8/8/4K3 w"));
  LiftFigureFromSquare(&board, Sq("c6"));
  EXPECT_EQ(board.m_ucFigureCounts[FC_BLACK_PAWNS], 1);
}

}  // namespace
