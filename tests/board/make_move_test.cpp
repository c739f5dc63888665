// Making White and Black moves: chess rules, summary upkeep, the material
// rules and the refusals, on positions set up by hand and on random ones.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/board_summary.h"
#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::ParseMove;
using movetest::PlayByHand;
using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

// Copies the node into its child slot and makes the move there.
TChessboard* Make(TChessboard* node, const char* text, std::uint8_t* result, bool legalityKnown = false) {
  // ChildSlotOf gives the node's own slot, the same one MateInOneProbeAfterAPass reads back later.
  // A second Make from the same node therefore overwrites the board the first one returned, so a
  // test has to finish with one result before it asks for the next.
  TChessboard* child = ChildSlotOf(node);
  *child = *node;
  // The copy brought along the node's own parent pointer. It has to be set to the node before the
  // move is made, because castling and en passant are judged by the moves along the chain of
  // parents; with the old pointer the last move of the line would be skipped.
  child->m_pParent = node;
  TMove move = ParseMove(text);
  *result = node->IsWhiteToMove() ? MakeWhiteMove(child, move) : MakeBlackMove(child, move, legalityKnown);
  return child;
}

// For checks that need only the verdict. The made board stays behind in the child slot, and
// legalityKnown keeps its default of false, so Black's moves get the full king test here.
std::uint8_t Result(TChessboard* node, const char* text) {
  std::uint8_t result;
  Make(node, text, &result);
  return result;
}

// The summary of a made board equals the one rebuilt from its squares.
::testing::AssertionResult SummaryMatchesSquares(const TChessboard* board) {
  // The rebuild works on a copy, so the board under test keeps the values that make-move updated
  // step by step, and those can then be compared with values derived from the squares alone.
  TChessboard fresh = *board;
  if (!RecomputeChessboardSummary(&fresh, false)) return ::testing::AssertionFailure() << "position not usable";
  for (int i = 0; i < 10; ++i)
    if (fresh.m_ucFigureCounts[i] != board->m_ucFigureCounts[i])
      return ::testing::AssertionFailure()
             << "count " << i << ": " << int{board->m_ucFigureCounts[i]} << " vs " << int{fresh.m_ucFigureCounts[i]};
  if (fresh.WhiteKingSquare() != board->WhiteKingSquare() || fresh.BlackKingSquare() != board->BlackKingSquare())
    return ::testing::AssertionFailure() << "king squares";
  // These fields hold a square or one of the codes CHECKER_NONE and CHECKER_DOUBLE. Plain equality
  // thus also catches a double check recorded as a single one, or a checker left over from before
  // the move.
  if (fresh.m_cWhiteKingChecker != board->m_cWhiteKingChecker ||
      fresh.m_cBlackKingChecker != board->m_cBlackKingChecker)
    return ::testing::AssertionFailure() << "checkers " << int{board->m_cWhiteKingChecker} << "/"
                                         << int{board->m_cBlackKingChecker} << " vs " << int{fresh.m_cWhiteKingChecker}
                                         << "/" << int{fresh.m_cBlackKingChecker};
  if (fresh.EdgeDistanceOfBlackKing() != board->EdgeDistanceOfBlackKing())
    return ::testing::AssertionFailure() << "edge distance";
  // The lists are tested only while the board calls them valid. They are compared with the squares
  // and not with the rebuilt lists, so the order of entries is free: rooks on a1 and h1 may be
  // listed either way round.
  if (board->m_bWhiteListsValid) {
    const struct {
      const std::uint8_t* list;
      int capacity;
      int count;
      TFigureCode code;
    } kinds[] = {{board->m_ucWhiteRooks, 2, board->m_ucFigureCounts[FC_WHITE_ROOKS], WHITE_ROOK},
                 {board->m_ucWhiteBishops, 2, board->m_ucFigureCounts[FC_WHITE_BISHOPS], WHITE_BISHOP},
                 {board->m_ucWhiteKnights, 2, board->m_ucFigureCounts[FC_WHITE_KNIGHTS], WHITE_KNIGHT},
                 {&board->m_ucWhiteQueen, 1, board->m_ucFigureCounts[FC_WHITE_QUEENS], WHITE_QUEEN}};
    for (const auto& k : kinds) {
      // This has to come before the loop: a count of three rooks against a capacity of two would
      // make the loop read past the end of the list.
      if (k.count > k.capacity) return ::testing::AssertionFailure() << "valid lists with too many men";
      std::set<int> seen;
      for (int i = 0; i < k.count; ++i) {
        // The range test stands first because the entry is then used as an index into the squares.
        // The set catches what the code test cannot: with rooks on a1 and h1, a list of a1 and a1
        // names a rook twice and still misses one.
        if (k.list[i] > 63 || board->m_ucSquares[k.list[i]] != k.code || !seen.insert(k.list[i]).second)
          return ::testing::AssertionFailure() << "list of " << int{k.code} << " entry " << i;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------- White

TEST(MakeWhiteMove, CastlingMovesTheRookAndGivesItsCheck) {
  TRootBoard root("r3k2r/8/8/8/8/8/8/R3K2R w");
  std::uint8_t result;
  TChessboard* b = Make(root.get(), "e1g1", &result);
  ASSERT_EQ(result, MAKE_MOVE_MADE);
  EXPECT_EQ(b->m_ucSquares[Sq("f1")], WHITE_ROOK);
  EXPECT_EQ(b->m_ucSquares[Sq("h1")], EMPTY);
  EXPECT_EQ(b->WhiteKingSquare(), Sq("g1"));
  EXPECT_TRUE(SummaryMatchesSquares(b));

  // The d-file between d1 and d8 is empty, so the check comes from the rook that castling carried
  // from a1 to d1. The king's own move gives none, which means make-move has to look for checks
  // from the rook's new square too.
  TRootBoard queenside("3k4/8/8/8/8/8/8/R3K3 w");
  b = Make(queenside.get(), "e1c1", &result);
  ASSERT_EQ(result, MAKE_MOVE_MADE);
  EXPECT_EQ(b->m_ucSquares[Sq("d1")], WHITE_ROOK);
  EXPECT_EQ(b->m_cBlackKingChecker, Sq("d1"));
  EXPECT_TRUE(SummaryMatchesSquares(b));
}

TEST(MakeWhiteMove, CastlingRightsComeFromTheLine) {
  // Eleven plies leave room for the lines below. After h1h3 and h3h1 the squares look just as they
  // did at the start, with king e1 and rook h1, so the refusal can come only from the moves stored
  // in the parents.
  TRootBoard root("4k3/8/8/8/8/8/8/4K2R w", 11);
  // The rook went h1-h3-h1: a move of the line landed on h1.
  TChessboard* back = PlayLineByHand(root.get(), {"h1h3", "e8d8", "h3h1", "d8e8"});
  EXPECT_EQ(Result(back, "e1g1"), MAKE_MOVE_REFUSED);
  // The rook has left h1.
  TChessboard* away = PlayLineByHand(root.get(), {"h1h5", "e8d8"});
  EXPECT_EQ(Result(away, "e1g1"), MAKE_MOVE_REFUSED);
  // Never moved, though a bishop checks e1: make-move leaves that to the
  // generator and accepts.
  TRootBoard checked("4k3/8/8/b7/8/8/8/4K2R w");
  EXPECT_EQ(Result(checked.get(), "e1g1"), MAKE_MOVE_MADE);
}

TEST(MakeWhiteMove, EnPassantMarksTheMoveAndTakesThePawn) {
  // Black moves first so that the double step is a real last move of the line. En passant depends
  // on that move; a board merely set up with pawns on d5 and e5 would have nothing to show that
  // d7d5 was just played.
  TRootBoard root("4k3/3p4/8/4P3/8/8/8/4K3 b", 8);
  TChessboard* afterDoubleStep = PlayByHand(root.get(), "d7d5");
  std::uint8_t result;
  TChessboard* b = Make(afterDoubleStep, "e5d6", &result);
  ASSERT_EQ(result, MAKE_MOVE_MADE);
  EXPECT_EQ(b->m_LastMove.m_ucExtra, 1);
  EXPECT_EQ(b->m_ucSquares[Sq("d5")], EMPTY);
  EXPECT_EQ(b->m_ucFigureCounts[FC_BLACK_PAWNS], 0);
  // The number of captures is packed into the board's own play flags, while the squares and codes
  // lie in the search context, whose pointer the copied child shares with its parent. The recorded
  // square is d5, where the pawn stood, and not d6, where the capturing pawn landed.
  const auto& st = b->m_pSearchContext->m_State.m_Plain;
  EXPECT_EQ((b->m_ucPlayFlags & PF_WHITE_CAPTURES) >> PF_WHITE_CAPTURES_SHIFT, 1);
  EXPECT_EQ(st.m_Line.m_ucWhiteCaptureSquares[0], Sq("d5"));
  EXPECT_EQ(st.m_Line.m_ucWhiteCapturedCodes[0], BLACK_PAWN);
  EXPECT_TRUE(SummaryMatchesSquares(b));
  // An ordinary pawn move is not marked.
  b = Make(afterDoubleStep, "e5e6", &result);
  EXPECT_EQ(b->m_LastMove.m_ucExtra, 0);
}

TEST(MakeWhiteMove, EnPassantThatOpensTheRankIsRefused) {
  TRootBoard root("8/3p4/8/K3P2r/8/8/8/7k b", 8);
  TChessboard* b = PlayByHand(root.get(), "d7d5");
  // King a5, pawns d5 and e5, rook h5. Taking en passant empties both d5 and e5 in one move, and
  // the rook then sees along the rank to a5. After e5e6 the d5 pawn is still in between, so that
  // move is made.
  EXPECT_EQ(Result(b, "e5d6"), MAKE_MOVE_REFUSED);
  EXPECT_EQ(Result(b, "e5e6"), MAKE_MOVE_MADE);
}

TEST(MakeWhiteMove, PromotionsUpdateCountsListsAndChecks) {
  // Each row ends with no White pawn and no Black rook, which lets the loop assert both counts as
  // zero. A queen or rook on a8 checks e8 along the empty rank, while a bishop or knight there
  // does not. In the last row the h2 pawn keeps Black from being left with a bare king after the
  // capture.
  const struct {
    const char* fen;
    const char* move;
    int countIndex;
    std::int8_t checker;
  } rows[] = {
      {"4k3/P7/8/8/8/8/8/4K3 w", "a7a8q", FC_WHITE_QUEENS, static_cast<std::int8_t>(Sq("a8"))},
      {"4k3/P7/8/8/8/8/8/4K3 w", "a7a8r", FC_WHITE_ROOKS, static_cast<std::int8_t>(Sq("a8"))},
      {"4k3/P7/8/8/8/8/8/4K3 w", "a7a8b", FC_WHITE_BISHOPS, CHECKER_NONE},
      {"4k3/P7/8/8/8/8/8/4K3 w", "a7a8n", FC_WHITE_KNIGHTS, CHECKER_NONE},
      {"r3k3/1P6/8/8/8/8/8/4K3 w", "b7a8q", FC_WHITE_QUEENS, static_cast<std::int8_t>(Sq("a8"))},
      {"3rk3/2P5/8/8/8/8/7p/4K3 w", "c7d8n", FC_WHITE_KNIGHTS, CHECKER_NONE},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    std::uint8_t result;
    TChessboard* b = Make(root.get(), row.move, &result);
    ASSERT_EQ(result, MAKE_MOVE_MADE) << row.fen << " " << row.move;
    EXPECT_EQ(b->m_ucFigureCounts[row.countIndex], 1) << row.move;
    EXPECT_EQ(b->m_ucFigureCounts[FC_WHITE_PAWNS], 0) << row.move;
    EXPECT_EQ(b->m_ucFigureCounts[FC_BLACK_ROOKS], 0) << row.move;
    EXPECT_EQ(b->m_cBlackKingChecker, row.checker) << row.move;
    // Only the queen rows may set this bit. Comparing two truth values tests both directions at
    // once: it must be set for a7a8q and b7a8q and stay clear for the rook, bishop and knight.
    EXPECT_EQ((b->m_usStateFlags & SF_WHITE_QUEEN_PROMOTED) != 0, row.countIndex == FC_WHITE_QUEENS) << row.move;
    EXPECT_TRUE(SummaryMatchesSquares(b)) << row.move;
  }
}

TEST(MakeWhiteMove, RefusesMovesThatLeaveTheKingInCheck) {
  // The rows come in pairs of similar positions with opposite verdicts. A pinned man may move
  // along the line of the pin but not off it, and a king in check from a1 is helped by a knight on
  // b1 but not by one on b3.
  const struct {
    const char* fen;
    const char* move;
    std::uint8_t expected;
  } rows[] = {
      {"4k3/8/8/8/8/4r3/4N3/4K3 w", "e2c3", MAKE_MOVE_REFUSED},  // pinned knight
      {"4k3/8/8/8/8/4r3/4R3/4K3 w", "e2e3", MAKE_MOVE_MADE},     // along the pin, taking
      {"4k3/8/8/8/8/8/4P3/3rK3 w", "e1f1", MAKE_MOVE_REFUSED},   // the rook sees through e1
      {"4k3/8/8/8/8/8/4P3/3rK3 w", "e1d1", MAKE_MOVE_MADE},      // takes the unguarded rook
      {"4k3/8/8/8/8/8/3N4/r3K3 w", "d2b3", MAKE_MOVE_REFUSED},   // in check, no answer
      {"4k3/8/8/8/8/8/3N4/r3K3 w", "d2b1", MAKE_MOVE_MADE},      // in check, interposes
      {"4k3/8/8/7b/8/8/4P3/3K4 w", "e2e3", MAKE_MOVE_REFUSED},   // pinned on the diagonal
      {"4k3/8/8/8/8/8/3P4/4K2q w", "d2d3", MAKE_MOVE_REFUSED},   // in check along the rank
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    std::uint8_t result;
    TChessboard* b = Make(root.get(), row.move, &result);
    EXPECT_EQ(result, row.expected) << row.fen << " " << row.move;
    // The summary is compared only when the move was made; nothing is asked of the child board
    // after a refusal.
    if (result == MAKE_MOVE_MADE) {
      EXPECT_TRUE(SummaryMatchesSquares(b)) << row.move;
    }
  }
}

TEST(MakeWhiteMove, CheckersAfterTheMove) {
  // A knight leaving e5 opens the e-file for the e1 rook. From c4 or f7 it does not attack e8, so
  // the rook is the checker; from f6 it does, and two checkers collapse into CHECKER_DOUBLE. The
  // rook going from e2 to e5 keeps the file closed for the one on e1, so e5 is recorded.
  const struct {
    const char* fen;
    const char* move;
    std::int8_t checker;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/K2R4 w", "d1e1", static_cast<std::int8_t>(Sq("e1"))},    // direct
      {"4k3/8/3P4/8/8/8/8/K7 w", "d6d7", static_cast<std::int8_t>(Sq("d7"))},    // pawn
      {"4k3/8/8/4N3/8/8/8/K3R3 w", "e5c4", static_cast<std::int8_t>(Sq("e1"))},  // discovered
      {"4k3/8/8/4N3/8/8/8/K3R3 w", "e5f7", static_cast<std::int8_t>(Sq("e1"))},
      {"4k3/8/8/4N3/8/8/8/K3R3 w", "e5f6", CHECKER_DOUBLE},  // double
      {"4k3/8/8/8/8/8/4N3/K3R3 w", "e2c3", static_cast<std::int8_t>(Sq("e1"))},
      {"4k3/8/8/8/8/8/4R3/K3R3 w", "e2e5", static_cast<std::int8_t>(Sq("e5"))},  // still in front
      {"4k3/8/8/8/8/8/8/KR6 w", "b1b7", CHECKER_NONE},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    std::uint8_t result;
    TChessboard* b = Make(root.get(), row.move, &result);
    // The test is against refusal, not for MAKE_MOVE_MADE, since a move can also come back as
    // MAKE_MOVE_DOUBTFUL. Such a move still stands on the child board, and its checker can be
    // read.
    ASSERT_NE(result, MAKE_MOVE_REFUSED) << row.fen << " " << row.move;
    EXPECT_EQ(b->m_cBlackKingChecker, row.checker) << row.fen << " " << row.move;
    EXPECT_TRUE(SummaryMatchesSquares(b)) << row.move;
  }
}

TEST(MakeWhiteMove, CaptureRecordsSaturateAtThree) {
  TRootBoard root("4k3/8/8/8/8/8/n1n1n1n1/R6K w", 15);
  // White takes on a2, c2, e2 and g2, four captures in seven plies, with Black king moves between
  // them. The loop replaces b by its child each time, so every move builds on the one before.
  const char* line[] = {"a1a2", "e8d8", "a2c2", "d8e8", "c2e2", "e8d8", "e2g2"};
  TChessboard* b = root.get();
  for (const char* m : line) {
    std::uint8_t result;
    b = Make(b, m, &result);
    ASSERT_NE(result, MAKE_MOVE_REFUSED) << m;
    ASSERT_TRUE(SummaryMatchesSquares(b)) << m;
  }
  // The fourth capture, on g2, leaves the counter at three and the three stored squares at a2, c2
  // and e2. The first captures are kept and later ones are not recorded, though the knight count
  // still falls to zero.
  EXPECT_EQ((b->m_ucPlayFlags & PF_WHITE_CAPTURES) >> PF_WHITE_CAPTURES_SHIFT, 3);
  const auto& st = b->m_pSearchContext->m_State.m_Plain;
  EXPECT_EQ(st.m_Line.m_ucWhiteCaptureSquares[0], Sq("a2"));
  EXPECT_EQ(st.m_Line.m_ucWhiteCaptureSquares[1], Sq("c2"));
  EXPECT_EQ(st.m_Line.m_ucWhiteCaptureSquares[2], Sq("e2"));
  EXPECT_EQ(st.m_Line.m_ucWhiteCapturedCodes[2], BLACK_KNIGHT);
  EXPECT_EQ(b->m_ucFigureCounts[FC_BLACK_KNIGHTS], 0);
}

TEST(MakeWhiteMove, CapturingACaptureOnlyPawnKeepsTheCountsExact) {
  TRootBoard root("4k3/8/8/8/8/3x4/4P3/4K3 w");
  ASSERT_TRUE(root.IsSetUp());
  // A capture-only pawn is not included in the count of Black pawns, so taking it must not lower
  // that count. Subtracting one from zero in an unsigned field would wrap to a huge number of
  // pawns.
  ASSERT_EQ(root->m_ucFigureCounts[FC_BLACK_PAWNS], 0);
  std::uint8_t result;
  TChessboard* b = Make(root.get(), "e2d3", &result);
  ASSERT_NE(result, MAKE_MOVE_REFUSED);
  EXPECT_EQ(b->m_ucFigureCounts[FC_BLACK_PAWNS], 0);
  EXPECT_TRUE(SummaryMatchesSquares(b));
  // With counted pawns beside it, only those stay counted.
  TRootBoard mixed("4k3/8/8/8/8/2px4/4P3/4K3 w");
  b = Make(mixed.get(), "e2d3", &result);
  ASSERT_NE(result, MAKE_MOVE_REFUSED);
  EXPECT_EQ(b->m_ucFigureCounts[FC_BLACK_PAWNS], 1);
  EXPECT_TRUE(SummaryMatchesSquares(b));
}

TEST(MakeWhiteMove, BareKingAgainstBishopsOfOneColour) {
  // Bishops on a3 and (after the capture) d2: both dark.
  TRootBoard dark("4k3/8/8/8/8/B7/3r4/2B1K3 w");
  // With file and rank counted from zero, a3 gives 0+2 and d2 gives 3+1, both even and so the same
  // colour. In the next position f1 gives 5+0, which is odd, and the two bishops cover both
  // colours.
  EXPECT_EQ(Result(dark.get(), "c1d2"), MAKE_MOVE_REFUSED);
  // A pair of both colours can mate: the bare king is flagged.
  TRootBoard pair("4k3/8/8/8/8/8/3r4/2B1KB2 w");
  std::uint8_t result;
  TChessboard* b = Make(pair.get(), "c1d2", &result);
  ASSERT_EQ(result, MAKE_MOVE_MADE);
  EXPECT_TRUE(b->m_usNodeFlags & NF_BLACK_BARE_KING);
  // A lone bishop cannot.
  TRootBoard lone("4k3/8/8/8/8/8/3r4/2B1K3 w");
  EXPECT_EQ(Result(lone.get(), "c1d2"), MAKE_MOVE_REFUSED);
}

TEST(MakeWhiteMove, TwoKnightsAgainstABareKingMustMate) {
  // Nxc7 mates: a7 and b7 are the king's, b8 the d7 knight's.
  TRootBoard mate("k7/2rN4/1K2N3/8/8/8/8/8 w");
  ASSERT_TRUE(mate.IsSetUp());
  std::uint8_t result;
  // The capture takes Black's last man besides the king, which is what brings the two-knights rule
  // into play. From c7 the knight attacks a8, and with no flight square left the move is mate and
  // is accepted.
  TChessboard* b = Make(mate.get(), "e6c7", &result);
  EXPECT_EQ(result, MAKE_MOVE_MADE);
  EXPECT_EQ(b->m_cBlackKingChecker, Sq("c7"));
  // Without the d7 knight b8 is free: the capture leads nowhere.
  TRootBoard flight("k7/2r5/1K2N3/8/8/8/8/3N4 w");
  EXPECT_EQ(Result(flight.get(), "e6c7"), MAKE_MOVE_REFUSED);
  // A quiet move is not judged by the rule.
  EXPECT_EQ(Result(flight.get(), "d1e3"), MAKE_MOVE_MADE);
}

TEST(MakeWhiteMove, SpecialRulesModeOneKeepsWhiteOnOneColour) {
  TRootBoard root("4k3/8/8/8/8/8/4P3/R3K3 w");
  // The colour is the parity of file plus rank, both from zero: a2 gives 1, a3 gives 2 and so 0,
  // e3 gives 6 and so 0. Square e4 gives 7, colour 1, which would be allowed in mode 1, so its
  // refusal there shows that the double step is barred separately.
  root->m_ucPlayFlags = 1;
  EXPECT_EQ(Result(root.get(), "a1a2"), MAKE_MOVE_MADE);     // colour 1
  EXPECT_EQ(Result(root.get(), "a1a3"), MAKE_MOVE_REFUSED);  // colour 0
  EXPECT_EQ(Result(root.get(), "e2e3"), MAKE_MOVE_REFUSED);
  EXPECT_EQ(Result(root.get(), "e2e4"), MAKE_MOVE_REFUSED);  // no double step
  root->m_ucPlayFlags = 2;
  EXPECT_EQ(Result(root.get(), "e2e3"), MAKE_MOVE_MADE);
  EXPECT_EQ(Result(root.get(), "e2e4"), MAKE_MOVE_REFUSED);
}

TEST(MakeWhiteMove, UnmarkedMoveClearsTheRootFlag) {
  TRootBoard root("4k3/8/8/8/8/8/8/R3K3 w");
  ASSERT_TRUE(root->m_usStateFlags & SF_ROOT_UNFILTERED);
  std::uint8_t result;
  TChessboard* plain = Make(root.get(), "a1a2", &result);
  EXPECT_FALSE(plain->m_usStateFlags & SF_ROOT_UNFILTERED);
  // The child is prepared by hand because the move needs a mark that its text cannot carry. From
  // and to squares are the same as in the plain move above, so the mark alone decides whether the
  // flag survives.
  TChessboard* child = ChildSlotOf(root.get());
  *child = *root.get();
  child->m_pParent = root.get();
  TMove marked = MakeMove(Sq("a1"), Sq("a2"), MOVE_MARK_FILTERED);
  ASSERT_EQ(MakeWhiteMove(child, marked), MAKE_MOVE_MADE);
  EXPECT_TRUE(child->m_usStateFlags & SF_ROOT_UNFILTERED);
}

TEST(MakeWhiteMove, NoPliesLeftIsRefused) {
  TRootBoard root("4k3/8/8/8/8/8/8/R3K3 w", 1);
  // The ply count is set to zero after the board is built. A move uses up one ply, and with none
  // left even a legal rook move is refused.
  root->m_usPliesLeft = 0;
  EXPECT_EQ(Result(root.get(), "a1a2"), MAKE_MOVE_REFUSED);
}

// ---------------------------------------------------------------- Black

TEST(MakeBlackMove, CaptureOnlyPawnMayOnlyCapture) {
  TRootBoard root("4k3/8/8/8/8/3x4/4P3/K7 b");
  EXPECT_EQ(Result(root.get(), "d3d2"), MAKE_MOVE_REFUSED);
  std::uint8_t result;
  TChessboard* b = Make(root.get(), "d3e2", &result);
  ASSERT_NE(result, MAKE_MOVE_REFUSED);
  EXPECT_EQ(b->m_ucFigureCounts[FC_WHITE_PAWNS], 0);
  EXPECT_EQ(b->m_ucFigureCounts[FC_BLACK_PAWNS], 0);
  EXPECT_TRUE(SummaryMatchesSquares(b));
  // Promoting by a capture: one queen more, and no pawn count wraps.
  TRootBoard promote("4k3/8/8/8/8/8/3x4/K3R3 b");
  // The capturing pawn leaves the board as a queen without having been counted as a pawn. The
  // queen count goes up by one and the pawn count has to stay at zero, unlike in an ordinary
  // promotion, where a counted pawn disappears.
  b = Make(promote.get(), "d2e1q", &result);
  ASSERT_NE(result, MAKE_MOVE_REFUSED);
  EXPECT_EQ(b->m_ucFigureCounts[FC_BLACK_QUEENS], 1);
  EXPECT_EQ(b->m_ucFigureCounts[FC_BLACK_PAWNS], 0);
  EXPECT_TRUE(SummaryMatchesSquares(b));
}

TEST(MakeBlackMove, BlockedPawnsLevel) {
  TRootBoard six("4k3/4p3/8/8/8/8/8/4K3 b", 6);
  six->m_uiSpecialHeuristics = SH_USEBLOCKBLACKPAWNSLEVEL;
  // The limit is kept in the search context and the plies on the board. With six plies left and a
  // limit of six the pawn move is refused while the king may still move; with four left, below the
  // limit, the same pawn move is made.
  six->m_pSearchContext->m_State->m_HeuristicLine.m_QueenLine.m_shBlockBlackPawnsPly = 6;
  EXPECT_EQ(Result(six.get(), "e7e6"), MAKE_MOVE_REFUSED);
  EXPECT_EQ(Result(six.get(), "e8d8"), MAKE_MOVE_MADE);
  six->m_usPliesLeft = 4;
  EXPECT_EQ(Result(six.get(), "e7e6"), MAKE_MOVE_MADE);
}

TEST(MakeBlackMove, CastlingRightsComeFromTheLine) {
  TRootBoard root("4k2r/8/8/8/8/8/8/R3K3 w", 11);
  TChessboard* fresh = PlayByHand(root.get(), "a1a2");
  std::uint8_t result;
  TChessboard* b = Make(fresh, "e8g8", &result);
  ASSERT_EQ(result, MAKE_MOVE_MADE);
  EXPECT_EQ(b->m_ucSquares[Sq("f8")], BLACK_ROOK);
  EXPECT_EQ(b->m_ucSquares[Sq("h8")], EMPTY);
  EXPECT_TRUE(SummaryMatchesSquares(b));
  // The rook went away and came back to h8.
  TChessboard* back = PlayLineByHand(root.get(), {"a1a2", "h8h3", "a2a1", "h3h8", "a1a2"});
  EXPECT_EQ(Result(back, "e8g8"), MAKE_MOVE_REFUSED);
}

TEST(MakeBlackMove, EnPassantAndItsExposure) {
  TRootBoard root("4k3/8/8/8/3p4/8/4P3/4K3 w", 9);
  TChessboard* doubleStep = PlayByHand(root.get(), "e2e4");
  std::uint8_t result;
  TChessboard* b = Make(doubleStep, "d4e3", &result);
  ASSERT_NE(result, MAKE_MOVE_REFUSED);
  EXPECT_EQ(b->m_LastMove.m_ucExtra, 1);
  EXPECT_EQ(b->m_ucSquares[Sq("e4")], EMPTY);
  EXPECT_EQ(b->m_ucFigureCounts[FC_WHITE_PAWNS], 0);
  EXPECT_EQ(b->m_pSearchContext->m_State->m_Line.m_ucBlackCaptureSquares[0], Sq("e4"));
  EXPECT_TRUE(SummaryMatchesSquares(b));

  TRootBoard pinned("8/8/8/8/k2p3R/8/4P3/4K3 w", 9);
  doubleStep = PlayByHand(pinned.get(), "e2e4");
  // After e2e4 the fourth rank holds king a4, pawns d4 and e4, and rook h4. Capturing en passant
  // clears both pawns and opens the rank to the king; d4d3 removes only one, and e4 still blocks
  // the rook.
  EXPECT_EQ(Result(doubleStep, "d4e3"), MAKE_MOVE_REFUSED);
  EXPECT_EQ(Result(doubleStep, "d4d3"), MAKE_MOVE_MADE);
}

TEST(MakeBlackMove, PromotionCountsAndCheck) {
  TRootBoard root("4k3/8/8/8/8/8/p7/4K3 b");
  std::uint8_t result;
  TChessboard* b = Make(root.get(), "a2a1q", &result);
  ASSERT_NE(result, MAKE_MOVE_REFUSED);
  EXPECT_EQ(b->m_ucFigureCounts[FC_BLACK_QUEENS], 1);
  EXPECT_EQ(b->m_ucFigureCounts[FC_BLACK_PAWNS], 0);
  // The masked field is compared with one and not just with non-zero, so a single promotion has to
  // leave exactly that value.
  EXPECT_EQ(b->m_usStateFlags & SF_BLACK_PROMOTIONS, 1);
  EXPECT_EQ(b->m_cWhiteKingChecker, Sq("a1"));
  EXPECT_TRUE(SummaryMatchesSquares(b));
}

TEST(MakeBlackMove, CapturedListedRookMakesWayInTheList) {
  TRootBoard root("r3k3/8/8/8/8/8/8/R3K2R b");
  ASSERT_TRUE(root->m_bWhiteListsValid);
  ASSERT_EQ(root->m_ucWhiteRooks[0], Sq("a1"));
  std::uint8_t result;
  TChessboard* b = Make(root.get(), "a8a1", &result);
  ASSERT_NE(result, MAKE_MOVE_REFUSED);
  // Readers take as many entries from the front as the count says. Once a1 is captured the count
  // is one, so h1 has to move up into the first slot; otherwise the remaining entry would name the
  // square of a rook that is gone.
  EXPECT_EQ(b->m_ucWhiteRooks[0], Sq("h1"));
  EXPECT_EQ(b->m_cWhiteKingChecker, Sq("a1"));
  EXPECT_TRUE(SummaryMatchesSquares(b));
}

TEST(MakeBlackMove, RefusesMovesThatLeaveTheKingInCheckUnlessKnownLegal) {
  const struct {
    const char* fen;
    const char* move;
    std::uint8_t expected;
  } rows[] = {
      {"4k3/4n3/8/8/8/8/8/K3R3 b", "e7c6", MAKE_MOVE_REFUSED},  // pinned knight
      {"4k3/8/8/8/8/8/8/K2R4 b", "e8d7", MAKE_MOVE_REFUSED},    // king into attack
      {"4k3/8/8/8/8/8/8/K2R4 b", "e8e7", MAKE_MOVE_MADE},
      {"4k3/8/2n5/8/8/8/8/K3R3 b", "c6d4", MAKE_MOVE_REFUSED},  // in check, no answer
      {"4k3/8/2n5/8/8/8/8/K3R3 b", "c6e5", MAKE_MOVE_MADE},     // interposes
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    EXPECT_EQ(Result(root.get(), row.move), row.expected) << row.fen << " " << row.move;
  }
  TRootBoard pinned("4k3/4n3/8/8/8/8/8/K3R3 b");
  std::uint8_t result;
  // The same pinned knight move as in the first row, now with legalityKnown set. The test of
  // Black's own king no longer refuses it, so a caller that passes true must have established
  // beforehand that the move is legal.
  Make(pinned.get(), "e7c6", &result, true);
  EXPECT_NE(result, MAKE_MOVE_REFUSED);
}

TEST(MakeBlackMove, PassChangesOnlyPliesLastMoveAndWhiteChecker) {
  TRootBoard root("4k3/8/8/8/8/8/8/K3R3 b", 6);
  std::uint8_t result;
  // A pass is written as a king move onto its own square. The e1 rook is giving check here, so the
  // comparison of Black's checker below shows that a real checker is carried over and not cleared
  // by the pass.
  TChessboard* b = Make(root.get(), "e8e8", &result);
  ASSERT_EQ(result, MAKE_MOVE_MADE);
  EXPECT_EQ(b->m_usPliesLeft, 5);
  EXPECT_EQ(b->m_cBlackKingChecker, root->m_cBlackKingChecker);
  EXPECT_EQ(b->m_cWhiteKingChecker, CHECKER_NONE);
  EXPECT_EQ(0, std::memcmp(b->m_ucSquares, root->m_ucSquares, 64));
  EXPECT_EQ(0, std::memcmp(b->m_ucFigureCounts, root->m_ucFigureCounts, 10));
  EXPECT_EQ(b->m_usStateFlags, root->m_usStateFlags);
}

TEST(MakeBlackMove, MateInOneProbeAfterAPass) {
  TRootBoard checked("4k3/8/8/8/8/8/8/K3R3 b", 6);
  // The return value is ignored on purpose: the test looks at what the probe leaves in the child
  // slot. Six plies there mean that no move was made, while five in the quiet position below show
  // the pass.
  TestMateInOneAfterBlackPass(checked.get());
  const TChessboard* child = ChildSlotOf(checked.get());
  EXPECT_EQ(child->m_usPliesLeft, 6);  // in check: no pass, an unchanged copy
  EXPECT_EQ(child->m_pParent, checked.get());

  TRootBoard quiet("4k3/8/8/8/8/8/8/K6R b", 6);
  TestMateInOneAfterBlackPass(quiet.get());
  child = ChildSlotOf(quiet.get());
  EXPECT_EQ(child->m_usPliesLeft, 5);
  EXPECT_EQ(child->m_LastMove.m_ucFrom, Sq("e8"));
  EXPECT_EQ(child->m_LastMove.m_ucTo, Sq("e8"));

  quiet->m_usPliesLeft = 0;
  EXPECT_FALSE(TestMateInOneAfterBlackPass(quiet.get()));
}

// ------------------------------------------------- heuristic bookkeeping

TEST(MakeMoveBookkeeping, KeptBlockedEntriesFollowTheirFigures) {
  TRootBoard root("r3k3/8/8/8/8/8/8/R3K3 b", 8);
  ASSERT_EQ(AddDontLetFigureUnblockSquare(root.get(), Sq("a8")), 0);
  std::uint8_t result;
  TChessboard* moved = Make(root.get(), "a8a5", &result);
  ASSERT_NE(result, MAKE_MOVE_REFUSED);
  // The entry names a square, not a man, so it has to be rewritten whenever the man on it moves:
  // a8 becomes a5. When White then captures on a5 it becomes NO_SQUARE, so that the capturing rook
  // does not inherit the restriction.
  EXPECT_EQ(moved->m_ucKeptBlockedSquares[0], Sq("a5"));
  TChessboard* taken = Make(moved, "a1a5", &result);
  ASSERT_EQ(result, MAKE_MOVE_MADE);
  EXPECT_EQ(taken->m_ucKeptBlockedSquares[0], NO_SQUARE);
  // Castling carries the listed rook along.
  TRootBoard castle("4k2r/8/8/8/8/8/8/R3K3 b", 8);
  ASSERT_EQ(AddDontLetFigureUnblockSquare(castle.get(), Sq("h8")), 0);
  TChessboard* castled = Make(castle.get(), "e8g8", &result);
  ASSERT_NE(result, MAKE_MOVE_REFUSED);
  EXPECT_EQ(castled->m_ucKeptBlockedSquares[0], Sq("f8"));
}

TEST(MakeMoveBookkeeping, CapturedKnightEndsTheCaptureKnightHeuristic) {
  TRootBoard root("4k3/8/8/8/8/2n5/8/R3K3 w", 13);
  root->m_uiSpecialHeuristics = SH_CAPTUREKNIGHT | SH_KEEPKINGWITHINEXTEDGE;
  // The heuristic bits were assigned directly, so the key derived from them has to be computed
  // again by hand. It must come after the assignment, or it would still describe the earlier set.
  root->m_iHeuristicsKey = ComputeHeuristicsKey(root.get());
  auto& st = root->m_pSearchContext->m_State.m_Plain;
  WritableHeuristicSettings(st).m_bAutoDynamicRelaxation = true;
  std::uint8_t result;
  TChessboard* quiet = Make(root.get(), "a1a2", &result);
  EXPECT_EQ(quiet->m_uiSpecialHeuristics, root->m_uiSpecialHeuristics);
  TRootBoard capture("4k3/8/8/8/8/n7/8/R3K3 w", 13);
  capture->m_uiSpecialHeuristics = SH_CAPTUREKNIGHT | SH_KEEPKINGWITHINEXTEDGE;
  WritableHeuristicSettings(capture->m_pSearchContext->m_State.m_Plain).m_bAutoDynamicRelaxation = true;
  TChessboard* b = Make(capture.get(), "a1a3", &result);
  ASSERT_EQ(result, MAKE_MOVE_MADE);
  // Taking the only knight on a3 clears both bits, the one for the king's distance from the edge
  // as well as the one for the knight. The quiet move above left the same pair untouched.
  EXPECT_EQ(b->m_uiSpecialHeuristics, 0u);
  EXPECT_EQ(b->m_iHeuristicsKey, 0);
}

// The key rook h8 pins the knight c8: a king step along the rank keeps the
// heuristic, a step off it without White's forced mate ends it.
TEST(MakeMoveBookkeeping, KeyRookLineKeepsTheKeyFigureHeuristic) {
  for (const auto& [move, kept] : {std::pair{"a8b8", true}, std::pair{"a8a7", false}}) {
    // A new root is built for each move, because the settings are written into the search context
    // and would otherwise carry over from the first case to the second.
    TRootBoard root("k1n4R/8/8/8/8/8/8/4K3 b", 12);
    ASSERT_TRUE(root.IsSetUp());
    THeuristicSettings& h = WritableHeuristicSettings(root->m_pSearchContext->m_State.m_Plain);
    h.m_ucKeyWhiteFigureSquare = static_cast<std::uint8_t>(Sq("h8"));
    h.m_bKeyWhiteFigureIsRook = true;
    root->m_uiSpecialHeuristics = SH_KEYWHITEFIGURE;
    root->m_iHeuristicsKey = ComputeHeuristicsKey(root.get());
    std::uint8_t result;
    TChessboard* b = Make(root.get(), move, &result);
    ASSERT_EQ(result, MAKE_MOVE_MADE) << move;
    EXPECT_EQ((b->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE) != 0, kept) << move;
  }
}

// ------------------------------------------------------ material analysis

TEST(MaterialAnalysis, EndingsWhiteCannotWin) {
  // The state flags stand in for earlier play: SF_MATERIAL_WATCH makes the analysis run without a
  // capture. In the slow-pawn rows, four plies with Black to move leave White two moves and the e2
  // pawn needs five to promote, so the move is doubtful; twelve plies leave White six moves,
  // enough for the verdict to change.
  const struct {
    const char* fen;
    int plies;
    std::uint16_t stateFlags;
    const char* move;
    std::uint8_t expected;
  } rows[] = {
      // Two knights against a bare king off the edge, nothing captured.
      {"8/8/8/4k3/8/8/8/1NN1K3 b", 8, SF_MATERIAL_WATCH, "e5e4", MAKE_MOVE_DOUBTFUL},
      // The king takes on the edge: the line is watched, not cut.
      {"3kB3/8/8/8/8/8/8/1NN1K3 b", 8, 0, "d8e8", MAKE_MOVE_MADE},
      // A bishop alone: the corner with its own pawn next to it can be mated.
      {"6k1/7p/8/8/8/8/8/2B1K3 b", 8, SF_MATERIAL_WATCH, "g8h8", MAKE_MOVE_MADE},
      {"4k3/3p4/8/8/8/8/8/2B1K3 b", 8, SF_MATERIAL_WATCH, "e8d8", MAKE_MOVE_DOUBTFUL},
      // King and a pawn too slow for the moves left.
      {"k7/8/8/8/8/8/4P3/4K3 b", 4, SF_MATERIAL_WATCH, "a8a7", MAKE_MOVE_DOUBTFUL},
      {"k7/8/8/8/8/8/4P3/4K3 b", 12, SF_MATERIAL_WATCH, "a8a7", MAKE_MOVE_MADE},
      // Wrong bishop: dark bishop, a-pawn (a8 light), the king in the corner.
      {"2k5/8/8/8/P7/8/8/2B1K3 b", 8, SF_MATERIAL_WATCH, "c8b8", MAKE_MOVE_DOUBTFUL},
      {"2k5/8/8/8/P7/8/8/3BK3 b", 8, SF_MATERIAL_WATCH, "c8b8", MAKE_MOVE_MADE},
      // Nothing to watch and no capture: no analysis.
      {"8/8/8/4k3/8/8/8/1NN1K3 b", 8, 0, "e5e4", MAKE_MOVE_MADE},
      // Queens against two knights off the edge.
      {"7q/8/8/4k3/8/8/8/1NN1K3 b", 8, SF_MATERIAL_WATCH, "e5e4", MAKE_MOVE_DOUBTFUL},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen, row.plies);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    root->m_usStateFlags |= row.stateFlags;
    std::uint8_t result;
    TChessboard* b = Make(root.get(), row.move, &result);
    EXPECT_EQ(result, row.expected) << row.fen << " " << row.move;
    EXPECT_TRUE(SummaryMatchesSquares(b)) << row.fen;
    // This picks out the row where the king takes the e8 bishop. It started with no extra flag, so
    // a watch bit found afterwards was set by the move itself, and later quiet moves of the line
    // will be analysed.
    if (row.stateFlags == 0 && result == MAKE_MOVE_MADE && std::string(row.move) == "d8e8") {
      EXPECT_TRUE(b->m_usStateFlags & SF_MATERIAL_WATCH);
    }
  }
}

TEST(MaterialAnalysis, WrongBishopFlagFollowsTheMaterial) {
  TRootBoard root("2k5/8/8/8/P7/8/8/2B1K3 b", 8);
  root->m_usStateFlags |= SF_MATERIAL_WATCH;
  std::uint8_t result;
  // The king goes to d7 and not towards the a8 corner, so the ending is not yet judged drawn and
  // the move is made. The flag records that the dark bishop from c1 cannot cover the light
  // promotion square a8.
  TChessboard* b = Make(root.get(), "c8d7", &result);
  ASSERT_EQ(result, MAKE_MOVE_MADE);
  EXPECT_TRUE(b->m_usStateFlags & SF_WRONG_BISHOP);
  TRootBoard right("2k5/8/8/8/P7/8/8/3BK3 b", 8);
  right->m_usStateFlags |= SF_MATERIAL_WATCH | SF_WRONG_BISHOP;
  b = Make(right.get(), "c8d7", &result);
  ASSERT_EQ(result, MAKE_MOVE_MADE);
  EXPECT_TRUE(b->m_usStateFlags & SF_WRONG_BISHOP);  // material unchanged: kept
  TRootBoard knight("2k5/8/8/8/P7/8/8/2N1K3 b", 8);
  knight->m_usStateFlags |= SF_MATERIAL_WATCH | SF_WRONG_BISHOP;
  // White has a knight here and no bishop, so the flag set by hand above no longer fits the
  // material and has to be gone after the move.
  b = Make(knight.get(), "c8d7", &result);
  EXPECT_FALSE(b->m_usStateFlags & SF_WRONG_BISHOP);
}

// ------------------------------------------------------- random positions

// A refused move must have a reason the test can see: the own king attacked
// once the move is played by hand, or (White) a material rule, which needs
// Black without pawns afterwards.
bool RefusalIsExplained(TChessboard* node, const TMove& move) {
  const std::string text = movetest::MoveText(move);
  TChessboard* byHand = PlayByHand(node, text.c_str());
  if (node->IsWhiteToMove()) {
    if (IsSquareAttackedByBlack(byHand, byHand->m_cWhiteKingFile, byHand->m_cWhiteKingRank)) return true;
    // The count leaves out capture-only pawns, so a position where Black has only those besides
    // pieces also passes as explained. Black's own refusals get no such allowance: there an
    // attacked king is the only accepted reason.
    return byHand->m_ucFigureCounts[FC_BLACK_PAWNS] == 0;
  }
  return IsSquareAttackedByWhite(byHand, byHand->m_cBlackKingFile, byHand->m_cBlackKingRank);
}

TEST(MakeMoveProperties, EveryMadeMoveLeavesAnExactSummary) {
  // The fixed seed gives the same sequence of positions on each run, so a failure can be
  // reproduced from the position and move in the message.
  TRandomPositions positions(20240517);
  TRandomPositionOptions options;
  options.maxMen = 24;
  options.captureOnlyPawns = true;
  int made = 0;
  for (int n = 0; n < 600; ++n) {
    TRootBoard root;
    const bool white = n % 2 == 0;
    const std::string fen = positions.Next(*root.get(), white, options);
    // Nine plies with White to move and eight with Black to move both give White the last ply of
    // the line, the same parity that the hand-made positions use.
    root->m_usPliesLeft = root->m_usRootPlies = white ? 9 : 8;
    TChessboard* node = root.get();
    for (int s = 0; s < 64; ++s) {
      const TFigureCode code = node->m_ucSquares[s];
      if (white ? !IsWhite(code) : !IsBlack(code)) continue;
      // A queen on an open board has at most 27 moves, more than any other man, so forty entries
      // are enough for the moves of one square.
      TMove moves[40];
      const int count = white ? GenerateWhiteFigureMoves(node, s, moves) : GenerateBlackFigureMoves(node, s, moves);
      for (int i = 0; i < count; ++i) {
        // Moves are generated once from the node and each is tried on a fresh copy in the child
        // slot. The node itself stays unchanged, so the rest of the list remains valid after a
        // move has been made or refused.
        TChessboard* child = ChildSlotOf(node);
        *child = *node;
        child->m_pParent = node;
        TMove move = moves[i];
        const std::uint8_t result = white ? MakeWhiteMove(child, move) : MakeBlackMove(child, move, false);
        const std::string where = fen + " " + movetest::MoveText(move);
        if (result == MAKE_MOVE_REFUSED) {
          EXPECT_TRUE(RefusalIsExplained(node, move)) << where;
          continue;
        }
        ++made;
        ASSERT_TRUE(SummaryMatchesSquares(child)) << where;
        EXPECT_EQ(child->m_usPliesLeft, node->m_usPliesLeft - 1) << where;
        EXPECT_TRUE(MovesEqual(child->m_LastMove, move)) << where;
        const std::int8_t ownChecker = white ? child->m_cWhiteKingChecker : child->m_cBlackKingChecker;
        // Black's moves were made with legalityKnown false, so for both colours a made move must
        // leave its own king out of check. The enemy king's checker is covered by the summary
        // comparison above.
        EXPECT_EQ(ownChecker, CHECKER_NONE) << where;
      }
    }
  }
  // Without a lower bound the test would also pass if nearly all moves were refused or few were
  // generated. Over 600 positions, 5000 made moves mean a little more than eight for each.
  EXPECT_GT(made, 5000);
}

}  // namespace
