// Blocked men and mobility by the pin rule: the cases of each routine, the
// rules on random positions where they decide alone, and boards handed back
// as they were found.

#include "predicates/special_heuristic_services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "brute_force_checks.h"
#include "double_step_positions.h"
#include "move_test_helpers.h"
#include "random_positions.h"
#include "search/heuristic_choice_services.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// A position with one yes-or-no answer for the whole board; why is printed when the row fails.
struct TBoolCase {
  const char* fen;
  bool expected;
  const char* why;
};

// A man counts as blocked when a guarded Black pawn stands right in front of him, as c4 does
// before the king on c3. A Black king does not count as guard, and a guarding pawn counts only if
// a figure backs it: b5 alone fails, b5 backed by the bishop on a6 passes.
TEST(AreWhiteMenBlockedByBlackPawns, EveryManUnderAGuardedPawn) {
  const TBoolCase cases[] = {
      {"7k/8/b7/8/2p5/2K5/8/6Q1 w", true, "the king stands under c4, which the bishop guards; the queen is free"},
      {"7k/8/b7/8/2p5/8/2K5/6Q1 w", false, "the king stands free"},
      {"8/8/8/3k4/2p5/2K5/8/6Q1 w", false, "c4 is guarded by the Black king alone"},
      {"7k/8/b7/8/2p5/2K5/4P3/8 w", true, "without a White queen the pawns are not asked"},
      {"7k/8/b7/8/2p5/2K5/4P3/6Q1 w", false, "with a White queen the free pawn on e2 counts"},
      {"7k/8/8/1p6/2p5/2K5/8/6Q1 w", false, "c4 is guarded by a pawn that no Black figure backs"},
      {"7k/8/b7/1p6/2p5/2K5/8/6Q1 w", true, "the bishop on a6 backs the guarding pawn on b5"},
  };
  for (const TBoolCase& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(AreWhiteMenBlockedByBlackPawns(board.get()), c.expected) << c.fen << ": " << c.why;
  }
}

// Rows two to four each add one man to the first position, and each addition alone turns the
// answer to false. The last two rows have a single White pawn.
TEST(IsBlackKingCagedByPawns, TwoPawnsOnTheSixthRank) {
  const TBoolCase cases[] = {
      {"4k3/8/3P1P2/8/8/8/8/K7 b", true, "d6 and f6 wall in the king on e8"},
      {"4k3/8/3P1P2/8/8/8/8/KN6 b", false, "White has a figure"},
      {"r3k3/8/3P1P2/8/8/8/8/K7 b", false, "the rook on a8 guards d8"},
      {"4k3/5p2/3P1P2/8/8/8/8/K7 b", false, "f7 is not empty"},
      {"k7/8/1P6/8/8/8/8/K7 b", false, "a king on the a-file"},
      {"4k3/8/3P4/8/8/8/8/K7 b", false, "one pawn only"},
  };
  for (const TBoolCase& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(IsBlackKingCagedByPawns(board.get()), c.expected) << c.fen << ": " << c.why;
  }
}

// As TBoolCase, but the question is about one square, given by name and turned into file and rank
// for the call.
struct TSquareCase {
  const char* fen;
  const char* square;
  bool expected;
  const char* why;
};

// The man must have a step that keeps to the line of a pin, if he is pinned. The pinned rook on e2
// may go up the file or take on e1, while a pinned knight never stays on its line. In the e7 row
// no rook move can answer the check from a8, and the answer is still true.
TEST(CanBlackPieceMove, ByThePinRule) {
  const TSquareCase cases[] = {
      {"4k3/8/8/8/8/8/4r3/4RK2 b", "e2", true, "a rook pinned on the file still steps along it"},
      {"4k3/8/8/8/1B6/8/8/5K2 b", "e8", true, "the king has flight squares"},
      {"k7/2R5/1R6/8/8/8/8/5K2 b", "a8", false, "the king has no flight square"},
      {"4k3/3n4/8/1B6/8/8/8/5K2 b", "d7", false, "a knight pinned by the bishop"},
      {"4k3/8/8/8/8/8/3p4/3K4 b", "d2", false, "a pawn blocked, with nothing to take"},
      {"4k3/8/8/8/8/8/3p4/2NK4 b", "d2", true, "the pawn takes on c1"},
      {"R3k3/4r3/8/8/8/8/8/5K2 b", "e7", true, "the check on the king is not asked: the rook can step"},
      {"4k3/8/8/8/8/8/8/5K2 b", "d4", false, "an empty square"},
  };
  for (const TSquareCase& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    const int s = Sq(c.square);
    EXPECT_EQ(CanBlackPieceMove(board.get(), FileOf(s), RankOf(s)), c.expected) << c.fen << ": " << c.why;
  }
}

TEST(CanBlackPieceMove, EnPassantCountsUnlessItOpensTheRank) {
  // c4xb3 e.p. is the pawn's only move; with the rook on a4 and the king on
  // h4 it would open the rank.
  TRootBoard free("8/8/8/8/2p5/2P5/1P6/K6k w");
  ASSERT_TRUE(free.IsSetUp());
  // The double step is played as a move, because the right to take en passant comes from the move
  // just made and not from where the pawns stand. File 2, rank 3 is c4, whose push is blocked by
  // the pawn on c3.
  TChessboard* board = movetest::PlayLineByHand(free.get(), {"b2b4"});
  EXPECT_TRUE(CanBlackPieceMove(board, 2, 3));
  TRootBoard pinned("8/8/8/8/R1p4k/2P5/1P6/K7 w");
  ASSERT_TRUE(pinned.IsSetUp());
  // Taking here would clear both b4 and c4 from the fourth rank at once and leave the rook on a4
  // facing the king on h4. Neither pawn alone shows this, so an ordinary pin test on c4 would miss
  // it.
  board = movetest::PlayLineByHand(pinned.get(), {"b2b4"});
  EXPECT_FALSE(CanBlackPieceMove(board, 2, 3));
}

// Out of check the pin rule is the whole story: a Black man can move by the
// answer exactly when the rules give it a legal move (castling aside).
TEST(CanBlackPieceMove, AgreesWithTheRulesOutOfCheck) {
  // The reference answer comes from brute force: every pseudo-legal Black move that leaves the
  // king safe marks its starting square in legal, and the routine must agree on each square
  // holding a Black man.
  TRandomPositions random(4242);
  int movable = 0, stuck = 0;
  for (int i = 0; i < 3000; ++i) {
    TRootBoard root;
    TRandomPositionOptions options;
    // The limit runs from 2 to 25 men, so both open boards and crowded ones come up.
    options.maxMen = 2 + i % 24;
    const std::string fen = random.Next(*root.get(), false, options);
    // From here on the returned board is the one to ask, not root, since a double step may have
    // been played on it.
    TChessboard* board = movetest::WithDoubleStepWhenPossible(root, fen, false, random.Engine(), (i & 1) != 0);
    // Positions in check are left out: the routine does not ask whether a move answers a check, so
    // the two sides would differ there.
    if (board->m_cBlackKingChecker != CHECKER_NONE) continue;
    bool legal[64] = {};
    for (const brute::TRefMove& m : brute::PseudoLegalMoves(*board, false)) {
      // Castling is told from a king step by its length: e8 to g8 is a distance of 2, a step is 1.
      const bool castling = board->m_ucSquares[m.from] == BLACK_KING && KingDistance(m.from, m.to) > 1;
      if (!castling && brute::LeavesKingSafe(*board, m, false)) legal[m.from] = true;
    }
    for (int s = 0; s < 64; ++s) {
      if (!IsBlack(board->m_ucSquares[s])) continue;
      const bool answer = CanBlackPieceMove(board, FileOf(s), RankOf(s));
      ASSERT_EQ(answer, legal[s]) << brute::BoardText(*board) << " " << movetest::SquareName(s);
      (answer ? movable : stuck) += 1;
    }
  }
  // Floors on both answers, so that the test cannot pass on positions that were nearly all skipped
  // or that gave one answer only.
  EXPECT_GT(stuck, 200);
  EXPECT_GT(movable, 1000);
}

// From a1 the knight has two jumps, b3 and c2. The second row blocks both with White's own pawns.
// In the third neither jump answers the check from h1, yet the answer is true, because checks are
// not looked at.
TEST(CanWhiteKnightMove, PinsAndOwnMenButNotChecks) {
  const TSquareCase cases[] = {
      {"4r2k/8/8/8/8/8/4N3/4K3 w", "e2", false, "pinned by the rook"},
      {"7k/8/8/8/8/1P6/2P5/N3K3 w", "a1", false, "both jumps land on White men"},
      {"7k/8/8/8/8/8/8/N3K2r w", "a1", true, "free to jump while White is in check"},
  };
  for (const TSquareCase& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    const int s = Sq(c.square);
    EXPECT_EQ(CanWhiteKnightMove(board.get(), FileOf(s), RankOf(s)), c.expected) << c.fen << ": " << c.why;
  }
}

TEST(IsSquareGuardedByBlockedFigure, ByTheListedFigures) {
  TRootBoard board("4k3/8/8/8/3r4/2n5/8/4K3 b");
  ASSERT_TRUE(board.IsSetUp());
  // A reference into the state that belongs to the board, so the entries written below are what
  // the routine reads.
  THeuristicLineState& line = StateOf(board.get()).m_HeuristicLine;
  // Both figures already stand on the board, yet the answer is false: only listed figures are
  // asked.
  EXPECT_FALSE(IsSquareGuardedByBlockedFigure(board.get(), Sq("b5")));  // nothing listed
  line.m_KeptBlocked.m_ucKeptBlockedListedSquares[0] = Sq("c3");
  line.m_KeptBlocked.m_ucKeptBlockedListedSquares[1] = Sq("d4");
  line.m_KeptBlocked.m_ucKeptBlockedCount = 2;
  // The knight on c3 covers b5, d5 and e4, and the rook on d4 covers d5 and e4 as well. Neither
  // reaches e5, and neither guards the other's square or its own.
  const struct {
    const char* square;
    bool expected;
  } cases[] = {{"b5", true}, {"d5", true}, {"e4", true}, {"e5", false}, {"c3", false}, {"d4", false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsSquareGuardedByBlockedFigure(board.get(), Sq(c.square)), c.expected) << c.square;
  // Empties the hand-written list again, so it does not outlive the test.
  line.m_KeptBlocked.m_ucKeptBlockedCount = 0;
}

// The comparison includes the order. All pairs are two king steps apart, so the common neighbours
// lie between them: one for a diagonal pair, up to three on a file or rank, fewer at the edge, as
// a2 and b2 for a1 and a3.
TEST(GetCommonNeighbourSquares, InTheirOrder) {
  const struct {
    const char* a;
    const char* b;
    std::vector<std::string> expected;
  } cases[] = {
      {"e4", "g6", {"f5"}},       {"e4", "g5", {"f4", "f5"}},       {"e4", "g4", {"f5", "f4", "f3"}},
      {"e4", "f6", {"e5", "f5"}}, {"e4", "e6", {"d5", "e5", "f5"}}, {"a1", "a3", {"a2", "b2"}},
      {"h8", "f8", {"g8", "g7"}},
  };
  for (const auto& c : cases) {
    TShortSquareList out{};
    // No expected list contains a8, so it would show up in every row if the routine added to the
    // list without clearing it.
    out.Add(Sq("a8"));  // cleared first
    GetCommonNeighbourSquares(Sq(c.a), Sq(c.b), &out);
    std::vector<std::string> names;
    for (const std::uint8_t s : out) names.push_back(movetest::SquareName(s));
    EXPECT_EQ(names, c.expected) << c.a << " " << c.b;
  }
}

TEST(CanReachSquareWithinTwoKingSteps, OneStepOrTwoOverAFreeSquare) {
  // White king route squares; Black's rook on d8 covers the d-file.
  TRootBoard board("3r3k/8/8/8/8/8/8/K7 w");
  ASSERT_TRUE(board.IsSetUp());
  // Turns square names into the route array and keeps their order, which matters because the last
  // entry is treated differently.
  const auto reach = [&](std::initializer_list<const char*> route, const char* target) {
    std::vector<std::uint8_t> squares;
    for (const char* s : route) squares.push_back(static_cast<std::uint8_t>(Sq(s)));
    return CanReachSquareWithinTwoKingSteps(board.get(), squares.data(), static_cast<int>(squares.size()), Sq(target));
  };
  EXPECT_TRUE(reach({"c3"}, "c3")) << "the route has been there";
  // c3 is the last entry and still answers for d4: the single step is tested for every entry, the
  // double step is not.
  EXPECT_TRUE(reach({"b2", "c3"}, "d4")) << "one step";
  EXPECT_TRUE(reach({"b2", "g7"}, "b4")) << "two steps from b2 over a3, b3 or c3";
  // The same two squares as above in the other order: b2 now comes last, so its way over a3, b3 or
  // c3 is not tried, and g7 is too far away.
  EXPECT_FALSE(reach({"g7", "b2"}, "b4")) << "the last entry gets no two-step test";
  // a1 stands last so that c2 does get the two-step test, which then fails because the rook covers
  // each square in between.
  EXPECT_FALSE(reach({"c2", "a1"}, "e2")) << "over d1, d2 and d3, all on the rook's file";
  EXPECT_FALSE(reach({"a1"}, "h1")) << "too far";
}

// Every White move onto the square must stalemate. In the second row Qb6 would, but Kb6 also goes
// there and spoils the answer. With no move onto the square, as for h5, the answer is true.
TEST(AreAllWhiteMovesStalemating, EveryMoveOntoTheSquare) {
  const struct {
    const char* fen;
    const char* square;
    bool expected;
    const char* why;
  } cases[] = {
      {"k7/3K4/8/8/8/8/8/1Q6 w", "b6", true, "Qb6 stalemates"},
      {"k7/2K5/8/8/8/8/8/1Q6 w", "b6", false, "Kb6 leaves b8 free"},
      {"k7/3K4/8/8/8/8/8/1Q6 w", "b8", false, "Qb8 is check"},
      {"k7/3K4/8/7p/8/8/8/1Q6 w", "b6", false, "the h-pawn can still move"},
      {"k7/3K4/8/8/8/8/8/1Q6 w", "h5", true, "no White move reaches h5"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(AreAllWhiteMovesStalemating(board.get(), Sq(c.square)), c.expected) << c.fen << ": " << c.why;
  }
}

// The White man on the first square has gone to the square and the Black
// man on the second has taken it there: can White take back?
TEST(CanWhiteRecaptureOnSquare, TakesBackOnTheSquare) {
  // The line is played first; an empty one asks the position as set up. The white and black
  // squares name men who have already left them, so they neither block nor take back. In the last
  // two rows these are the far-off knights on h1 and h8, and only the pawns decide.
  const struct {
    const char* fen;
    std::initializer_list<const char*> line;
    const char* square;
    const char* white;
    const char* black;
    bool expected;
    const char* why;
  } cases[] = {
      {"3r3k/8/8/8/8/2P5/3N4/4K3 w", {}, "d4", "d2", "d8", true, "the pawn on c3 takes back"},
      {"3r3k/8/8/8/8/8/3N4/4K3 w", {}, "d4", "d2", "d8", false, "the knight has gone and nothing else reaches d4"},
      {"4r2k/8/8/8/8/8/8/3NK3 w", {}, "e2", "d1", "e8", true, "the king takes back on an unguarded square"},
      {"4r2k/8/8/1b6/8/8/8/3NK3 w", {}, "e2", "d1", "e8", false, "the bishop on b5 guards e2 against the king"},
      {"4k2n/1p6/8/2P5/8/8/8/4K2N b", {"b7b5"}, "b5", "h1", "h8", true, "c5xb6 takes the pawn en passant"},
      {"4k2n/8/8/1pP5/8/8/8/4K2N w", {}, "b5", "h1", "h8", false, "no double step: the pawn on b5 stays"},
  };
  for (const auto& c : cases) {
    TRootBoard root(c.fen);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    TChessboard* board = movetest::PlayLineByHand(root.get(), c.line);
    const int s = Sq(c.square);
    // The routine is asked about an exchange that has not been played on the board, so the board
    // must come back with every man where he was.
    const TChessboard before = *board;
    EXPECT_EQ(CanWhiteRecaptureOnSquare(board, FileOf(s), RankOf(s), Sq(c.white), Sq(c.black)), c.expected)
        << c.fen << ": " << c.why;
    EXPECT_EQ(0, std::memcmp(&before, board, sizeof before)) << c.fen;
  }
}

// The Black bishop from c8 stands on f5: does White win it there?
TEST(CanWhiteWinMovedBlackMan, TheManIsLostOnItsNewSquare) {
  // The bishop still stands on c8 in each position; the call passes f5 as file 5, rank 4 and names
  // both squares. Being attacked is not enough: the bishop on h3 wins nothing once the pawn on g6
  // can take back, whereas the pawn on e4 wins whatever follows. Against the king on g6, one
  // attacker fails and two succeed.
  const struct {
    const char* fen;
    bool sweepingRook;
    bool expected;
    const char* why;
  } cases[] = {
      {"2b4k/8/8/8/4P3/8/8/K7 w", false, true, "the pawn on e4 is worth less than the bishop"},
      {"2b4k/8/8/8/4P3/8/8/K7 w", true, false, "with the sweeping rook only rooks are asked"},
      {"2b4k/8/6p1/8/8/7B/8/K7 w", false, false, "bishop for bishop, and g6 takes back"},
      {"2b4k/8/8/8/8/7B/8/K7 w", false, true, "nobody takes back"},
      {"2b5/8/6k1/8/8/7B/8/K7 w", false, false, "the king on g6 takes back the lone attacker"},
      {"2b5/8/6k1/8/8/7B/8/K4R2 w", false, true, "two attackers against the king"},
      {"2b4k/8/8/8/8/8/8/K7 w", false, false, "no White man attacks f5"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    // Set before the copy is taken, so the flag itself does not count as a change.
    if (c.sweepingRook) board->m_uiSpecialHeuristics |= SH_SWEEPINGWHITEROOK;
    const TChessboard before = *board.get();
    EXPECT_EQ(CanWhiteWinMovedBlackMan(board.get(), 5, 4, Sq("c8"), Sq("f5")), c.expected) << c.fen << ": " << c.why;
    EXPECT_EQ(0, std::memcmp(&before, board.get(), sizeof before)) << c.fen;
  }
}

// The answer is a weight, not a number of pawns: 8 for the push to b1 and 13 for b2xa1, 5 more for
// the rook. In the first row both moves are open and the result is 13, the better of the two and
// not their sum.
TEST(CountBlackPawnsAboutToPromote, PushOrCaptureOnTheFirstRank) {
  const struct {
    const char* fen;
    int expected;
    const char* why;
  } cases[] = {
      {"7k/8/8/8/8/8/1p6/R6K b", 13, "b2xa1 wins a rook with the new queen"},
      {"7k/8/8/8/8/8/1p6/7K b", 8, "b1 is free for the push"},
      {"7k/8/8/8/8/8/1p6/1N5K b", 0, "the knight on b1 stops the pawn and nothing is to take"},
      {"7k/1p6/8/8/8/8/8/R6K b", 0, "no pawn on the second rank"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(CountBlackPawnsAboutToPromote(board.get()), c.expected) << c.fen << ": " << c.why;
  }
}

// Neighbours off the board do not count against the square, so the corner needs three Black men
// and e6 needs eight. The second and third rows are one position where only kingAllowed differs,
// which decides whether the king on g7 fills his square.
TEST(IsSquareSurroundedByBlackMen, EveryNeighbourOnTheBoard) {
  const struct {
    const char* fen;
    const char* square;
    bool kingAllowed;
    bool expected;
  } table[] = {
      {"6r1/6pp/8/8/8/8/8/K3k3 b", "h8", false, true},   // the corner's three neighbours
      {"6r1/6kp/8/8/8/8/8/K7 b", "h8", false, false},    // the king on g7 is not counted
      {"6r1/6kp/8/8/8/8/8/K7 b", "h8", true, true},      // unless allowed
      {"6r1/6Pp/8/8/8/8/8/K3k3 b", "h8", false, false},  // a White pawn on g7
      {"8/3ppp2/3pnp2/3ppp2/8/8/8/K3k3 b", "e6", false, true},
      {"8/3ppp2/3pnp2/3p1p2/8/8/8/K3k3 b", "e6", false, false},  // e5 is empty
  };
  for (const auto& c : table) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    const int s = Sq(c.square);
    EXPECT_EQ(IsSquareSurroundedByBlackMen(board.get(), FileOf(s), RankOf(s), c.kingAllowed), c.expected) << c.fen;
  }
}

// The square given is that of the boxed figure, and the men asked are its neighbours along its own
// lines: c7 for the bishop on b8, b8 for the rook on a8. In the fourth row White has only a king,
// and the knight still counts as stuck, since leaving the line to its own king is enough.
TEST(CanBoxingBlackManMove, ANeighbourOnTheFiguresLinesCanStepAside) {
  const struct {
    const char* fen;
    const char* square;
    bool expected;
    const char* why;
  } cases[] = {
      {"1b5k/2p5/8/8/8/8/8/K7 b", "b8", true, "the pawn on c7 can push"},
      {"1b5k/2p5/2P5/8/8/8/8/K7 b", "b8", false, "the pawn on c7 is stuck; a7 lies on the edge"},
      {"rn6/7k/8/8/8/8/8/K7 b", "a8", true, "the knight on b8 can jump away"},
      {"rn5k/8/8/8/8/8/8/K7 b", "a8", false, "every jump of the knight leaves the king's rank"},
      {"1b5k/2p5/8/8/8/8/8/K7 b", "c7", false, "a pawn is not asked"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(CanBoxingBlackManMove(board.get(), Sq(c.square)), c.expected) << c.fen << ": " << c.why;
  }
}

// Every routine of the file leaves the board as it found it.
TEST(SpecialHeuristicServices, LeaveTheBoardAsTheyFoundIt) {
  // Positions alternate between White and Black to move. The loop asks some routines only where
  // their question makes sense: a knight routine for knights, a recapture for a White man and a
  // Black one that are not kings.
  TRandomPositions random(5150);
  for (int i = 0; i < 300; ++i) {
    TRootBoard root;
    TRandomPositionOptions options;
    options.captureOnlyPawns = true;
    const std::string fen = random.Next(*root.get(), (i & 1) != 0, options);
    TChessboard* b = movetest::WithDoubleStepWhenPossible(root, fen, (i & 1) != 0, random.Engine(), true);
    // Copied after the possible double step, so that move belongs to the starting state and is not
    // taken for a change.
    const TChessboard before = *b;
    AreWhiteMenBlockedByBlackPawns(b);
    IsBlackKingCagedByPawns(b);
    for (int s = 0; s < 64; ++s) {
      CanBlackPieceMove(b, FileOf(s), RankOf(s));
      if (b->m_ucSquares[s] == WHITE_KNIGHT) CanWhiteKnightMove(b, FileOf(s), RankOf(s));
      IsSquareGuardedByBlockedFigure(b, s);
      // A fixed route of three squares spread over the board; with s running over all targets,
      // near, two-step and distant ones are all asked.
      const std::uint8_t route[3] = {0, 27, 45};
      CanReachSquareWithinTwoKingSteps(b, route, 3, s);
      // Asked for squares White may move to: empty ones and Black men's.
      if (b->IsWhiteToMove() && s % 7 == 0 && !IsWhite(b->m_ucSquares[s]) && b->m_ucSquares[s] != BLACK_KING)
        AreAllWhiteMovesStalemating(b, s);
      // For the Black man, t takes the eight squares of the diagonal a1-h8 only (0, 9, up to 63),
      // which keeps the number of pairs small.
      if (IsWhite(b->m_ucSquares[s]) && b->m_ucSquares[s] != WHITE_KING)
        for (int t = 0; t < 64; t += 9)
          if (IsBlack(b->m_ucSquares[t]) && b->m_ucSquares[t] != BLACK_KING)
            CanWhiteRecaptureOnSquare(b, FileOf(t), RankOf(t), s, t);
      // Compared after each square. The first comparison also covers the two whole-board calls
      // before the loop, so a change made by them is reported under square 0.
      ASSERT_EQ(0, std::memcmp(&before, b, sizeof before)) << fen << " square " << s;
    }
  }
}

}  // namespace
