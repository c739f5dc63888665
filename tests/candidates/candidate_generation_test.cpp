#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "candidate_test_support.h"
#include "candidates/candidate_generation.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"
#include "problem/sort_indication_text.h"
#include "temp_folder.h"

namespace {

using candtest::Texts;
using candtest::TFixture;
using matehooks::NotKnownHooks;
using matehooks::TScopedHooks;
using movetest::Sq;
using Strings = std::vector<std::string>;

using candtest::Holds;

// Only the three-move test by a check on the second move finds mates: the
// level-6 collector then keeps quiet moves, the level-5 one does not.
TSearchHookTables ThreeByCheckHooks() {
  TSearchHookTables hooks = NotKnownHooks();
  hooks.m_ShortMates.IsWhiteMateInThreeByCheckOnSecondMove = candtest::AlwaysMate;
  return hooks;
}

template <bool VerifyHeuristics>
Strings ForLevel(TChessboard* board, int level, bool repetition = false) {
  TMove list[MAX_MOVES];
  const int n =
      GenerateWhiteCandidatesForLevel<VerifyHeuristics>(board, static_cast<std::uint8_t>(level), list, repetition);
  return Texts(list, n);
}

TEST(GenerateWhiteCandidatesForLevel, FoldsTwelveAndGivesNothingAbove) {
  TFixture board("4k3/8/8/8/8/8/3PPP2/R3K2R w", 9, matehooks::CoinHooks());
  const Strings nine = ForLevel<false>(board.get(), 9);
  EXPECT_FALSE(nine.empty());
  for (const int level : {10, 11, 12}) EXPECT_EQ(ForLevel<false>(board.get(), level), nine) << level;
  EXPECT_EQ(ForLevel<true>(board.get(), 12), ForLevel<true>(board.get(), 9));
  for (const int level : {13, 100, 255}) {
    TMove list[MAX_MOVES];
    list[0] = MakeMove(1, 2, 3, 4);
    EXPECT_EQ(GenerateWhiteCandidatesForLevel<false>(board.get(), static_cast<std::uint8_t>(level), list, true), 0);
    EXPECT_EQ(list[0].AsWord(), MakeMove(1, 2, 3, 4).AsWord()) << level;
  }
  // Level 0 is one instance for both series: the legal checks.
  EXPECT_EQ(movetest::Sorted(ForLevel<true>(board.get(), 0)), movetest::Sorted(ForLevel<false>(board.get(), 0)));
  EXPECT_EQ(movetest::Sorted(ForLevel<false>(board.get(), 0)), (Strings{"a1a8", "h1h8"}));
}

TEST(GenerateWhiteCandidates, LevelFiveTakesTheLevelSixCollectorNearTheRootOfALongProblem) {
  TFixture board("k7/8/8/8/8/8/8/4K2R w", 19, ThreeByCheckHooks());
  board->m_usRootPlies = 23;
  EXPECT_TRUE(Holds(ForLevel<false>(board.get(), 5), "h1h4"));
  EXPECT_TRUE(Holds(ForLevel<true>(board.get(), 5), "h1h4"));
  board->m_usPliesLeft = 17;
  EXPECT_FALSE(Holds(ForLevel<false>(board.get(), 5), "h1h4"));
  EXPECT_TRUE(Holds(ForLevel<false>(board.get(), 6), "h1h4"));
  board->m_usRootPlies = 21;
  board->m_usPliesLeft = 19;
  EXPECT_FALSE(Holds(ForLevel<false>(board.get(), 5), "h1h4"));
}

TEST(GenerateWhiteCandidates, TheRepetitionFlagAddsTheLevelSixCollectorAtLevelsOneAndTwo) {
  TFixture board("k7/8/8/8/8/8/8/4K2R w", 9, ThreeByCheckHooks());
  for (const int level : {1, 2}) {
    EXPECT_FALSE(Holds(ForLevel<false>(board.get(), level, false), "h1h4"));
    EXPECT_TRUE(Holds(ForLevel<false>(board.get(), level, true), "h1h4"));
    EXPECT_TRUE(Holds(ForLevel<true>(board.get(), level, true), "h1h4"));
  }
  for (const int level : {0, 3, 4, 5, 6, 7, 8, 9})
    EXPECT_EQ(ForLevel<false>(board.get(), level, true), ForLevel<false>(board.get(), level, false)) << level;
}

TEST(GenerateWhiteCandidates, PawnMovesFirstOnlyAgainstAKingWithFewFlights) {
  // The Black king on h8 has two flights (g8, h7): f6-f7 prepares a
  // checking promotion and comes first at levels 3 to 9.
  TFixture few("7k/8/5P2/8/8/8/8/K7 w", 9, NotKnownHooks());
  for (const int level : {3, 6, 9}) {
    const Strings list = ForLevel<false>(few.get(), level);
    ASSERT_FALSE(list.empty()) << level;
    EXPECT_EQ(list[0], "f6f7") << level;
  }
  EXPECT_TRUE(Holds(ForLevel<false>(few.get(), 1), "f6f7"));
  // With the king in the middle of the board the pawn move is not offered.
  TFixture many("8/8/5P2/3k4/8/8/8/K7 w", 9, NotKnownHooks());
  EXPECT_FALSE(Holds(ForLevel<false>(many.get(), 3), "f6f7"));
}

TEST(GenerateWhiteCandidates, PromotionsUnderTheMaterialRule) {
  // One queen with a rook and two minor pieces: no promotions; with two
  // pieces besides the queen, or without a queen, b8=Q is offered.
  TFixture three("8/1P6/8/8/7k/8/RBN5/Q3K3 w", 9, NotKnownHooks());
  EXPECT_FALSE(Holds(ForLevel<false>(three.get(), 3), "b7b8q"));
  TFixture two("8/1P6/8/8/7k/8/RB6/Q3K3 w", 9, NotKnownHooks());
  EXPECT_TRUE(Holds(ForLevel<false>(two.get(), 3), "b7b8q"));
  EXPECT_TRUE(Holds(ForLevel<false>(two.get(), 1), "b7b8q"));
  EXPECT_FALSE(Holds(ForLevel<false>(two.get(), 0), "b7b8q"));
  TFixture none("8/1P6/8/8/7k/8/RBN5/4K3 w", 9, NotKnownHooks());
  EXPECT_TRUE(Holds(ForLevel<false>(none.get(), 5), "b7b8q"));
}

// A problem whose start board is set up from the FEN, with the given sort
// indications active for the search.
class HintFixture : public ::testing::Test {
 protected:
  TChessboard* Board(const char* fen, int plies, const char* indications) {
    TChessboard* board = m_Problem.m_pStartBoard;
    EXPECT_TRUE(SetUpPosition(*board, fen, plies)) << fen;
    board->m_pProblem = &m_Problem;
    AcquireSolveMemory(&m_Problem);
    ParseSortIndications(*m_Problem.m_SearchSortIndications, indications);
    m_Hooks = std::make_unique<TScopedHooks>(board, NotKnownHooks());
    return board;
  }
  static Strings LevelZero(TChessboard* board) {
    TMove list[MAX_MOVES];
    const int n = GenerateWhiteCandidates<0, false>(board, list, false);
    for (int i = 0; i < n; ++i) EXPECT_EQ(list[i].m_ucExtra, 0);
    return Texts(list, n);
  }

  TChessProblem m_Problem;
  std::unique_ptr<TScopedHooks> m_Hooks;
};

TEST_F(HintFixture, AppendedLastAtTheRoot) {
  TChessboard* board = Board("k7/8/8/8/8/8/4P3/4K2R w", 7, "1.e2-e4");
  EXPECT_EQ(LevelZero(board), (Strings{"h1h8", "e2e4"}));
  // Inside a quicker-mate probe: no hint.
  board->m_pSearchContext->m_State->m_Counters.m_ucQuickerMateNesting = 1;
  EXPECT_EQ(LevelZero(board), Strings{"h1h8"});
  board->m_pSearchContext->m_State->m_Counters.m_ucQuickerMateNesting = 0;
  // A hint already listed is not appended twice; unnumbered entries apply at
  // the root when the move number has none.
  Board("k7/8/8/8/8/8/4P3/4K2R w", 7, "h1-h8");
  EXPECT_EQ(LevelZero(board), Strings{"h1h8"});
  Board("k7/8/8/8/8/8/4P3/4K2R w", 7, "2.e2-e3, e2-e3");
  EXPECT_EQ(LevelZero(board), (Strings{"h1h8", "e2e3"}));
}

TEST_F(HintFixture, MovesThatCannotBePlayedAreRefused) {
  // Through an occupied square, straight onto one, diagonally to an empty
  // square, a knight's move that is none.
  for (const char* hint : {"1.e2-e4", "1.d2-d3", "1.d2-e3", "1.Nb1-b3"}) {
    TChessboard* board = Board("k7/8/8/8/4p3/3p4/3PP3/1N2K2R w", 7, hint);
    EXPECT_EQ(LevelZero(board), Strings{"h1h8"}) << hint;
  }
}

TEST_F(HintFixture, WithAParentOnlyAnEntryFollowingItsReferenceLine) {
  TChessboard* root = Board("k7/8/8/8/8/8/4P3/4K2R w", 9, "e2-e3");
  TVariant line;
  line.m_vMoves = {{MakeMove(Sq("e2"), Sq("e3")), "e2-e3", ""},
                   {MakeMove(Sq("a8"), Sq("b7")), "Ka8-b7", ""},
                   {MakeMove(Sq("e3"), Sq("e4")), "e3-e4", ""}};
  TSortIndication entry;
  entry.m_ucFrom = static_cast<std::uint8_t>(Sq("e3"));
  entry.m_ucTo = static_cast<std::uint8_t>(Sq("e4"));
  entry.m_shMoveNumber = 2;
  entry.m_pSourceVariant = &line;
  AddSortIndication(*m_Problem.m_SearchSortIndications, entry);
  TChessboard* board = movetest::PlayLineByHand(root, {"e2e3", "a8b7"});
  EXPECT_EQ(MoveNumberOfBoard(board), 2);
  EXPECT_TRUE(Holds(LevelZero(board), "e3e4"));
  // Another line: the entry does not apply, and the unnumbered entry never
  // applies below the root.
  board = movetest::PlayLineByHand(root, {"e2e3", "a8a7"});
  EXPECT_FALSE(Holds(LevelZero(board), "e3e4"));
  EXPECT_FALSE(Holds(LevelZero(board), "e3e4"));
}

TEST(SortIndicationHint, IllegalHintsFromACollectionAreDropped) {
  // Each problem's hint names a move White may not make: a Black man, a
  // capture of White's own man, castling through an attacked square. The
  // last problem's hint is legal and is appended.
  TTempFolder folder;
  const std::string path = folder.File("hints.cp");
  const char* position = "{ W: Ke1, Rh1, Rd1, Pd2 B: Ke8, Pe7, Rf8 }";
  TTempFolder::Write(path, std::string("1 #3\n//@SortIndications: 1.e7-e5\n") + position + "\n" +
                               "2 #3\n//@SortIndications: 1.Rd1:d2\n" + position + "\n" +
                               "3 #3\n//@SortIndications: 1.0-0\n" + position + "\n" +
                               "4 #3\n//@SortIndications: 1.Rh1-h5\n" + position + "\n");
  TChessProblemFile collection;
  ReadProblemFileInto(path, collection, false);
  ASSERT_EQ(collection.m_mapProblems.size(), 4u);
  for (const auto& [id, problem] : collection.m_mapProblems) {
    // The solve copies the problem's indications into the active set.
    AcquireSolveMemory(problem);
    AssignSortIndications(*problem->m_SearchSortIndications, problem->m_SortIndications);
    TChessboard* board = problem->m_pStartBoard;
    TScopedHooks hooks(board, NotKnownHooks());
    TMove list[MAX_MOVES];
    const Strings listed = Texts(list, GenerateWhiteCandidates<3, false>(board, list, false));
    if (id == 4) {
      ASSERT_FALSE(listed.empty());
      EXPECT_EQ(listed.back(), "h1h5");
    } else {
      for (const char* bad : {"e7e5", "d1d2", "e1g1"}) EXPECT_FALSE(Holds(listed, bad)) << id << " " << bad;
    }
  }
}

}  // namespace
