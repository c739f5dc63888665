// How the line played on the board follows the problem's variants.

#include "problem/variant_line_match.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/search_context.h"
#include "move_test_helpers.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/shown_board_moves.h"
#include "problem/variant_text.h"

namespace {

constexpr const char* GAME_START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

using movetest::Sq;
TMove M(const char* from, const char* to) { return MakeMove(Sq(from), Sq(to)); }

class VariantLineMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    g_LanguageId = LANGUAGE_ENGLISH;
    bool castling = false, enPassant = false;
    ASSERT_TRUE(ParseFen(m_Problem.m_pStartBoard, GAME_START, castling, enPassant));
    m_Problem.m_pStartBoard->m_usPliesLeft = m_Problem.m_pStartBoard->m_usRootPlies = 9;
    m_Problem.m_pCurrentBoard = m_Problem.m_pStartBoard;
  }

  // The variant is stored under the name parsed from its braces, so a second text with the same
  // name would replace the first.
  void AddVariant(const std::string& text) {
    TVariant variant;
    ParseVariantText(variant, text, false);
    m_Problem.m_mapVariants[variant.m_wsName] = variant;
  }

  // Plays the moves from the start board; the board reached.
  TChessboard* Play(const std::vector<TMove>& moves) {
    TChessboard* board = m_Problem.m_pStartBoard;
    for (const TMove& move : moves) {
      EXPECT_TRUE(TryMakeMoveOnBoard(board, move));
      board = ChildSlotOf(board);
    }
    return board;
  }

  TChessProblem m_Problem;
};

TEST_F(VariantLineMatch, NoVariantsGiveNothing) {
  TChessboard* board = Play({M("e2", "e4")});
  const std::vector<TMove> redo = {M("e7", "e5")};
  EXPECT_EQ(GetMainVariant(&m_Problem), nullptr);
  EXPECT_EQ(MatchMainVariant(&m_Problem, board, redo), 0);
  // Starting from nullptr would not show whether the call had cleared the pointer, so a non-null
  // address is used; the test only compares it and never reads through it.
  const TVariant* best = reinterpret_cast<const TVariant*>(&m_Problem);  // must stay untouched
  EXPECT_EQ(BestVariantMatch(&m_Problem, board, redo, &best), 0);
  EXPECT_EQ(best, reinterpret_cast<const TVariant*>(&m_Problem));
  m_Problem.m_pCurrentBoard = board;
  EXPECT_FALSE(IsShownLineMainVariant(&m_Problem));
  TVariantNamesAtBoard leaving, before;
  TNextMoveVariants next;
  MatchVariantsAlongLine(&m_Problem, board, leaving, before, next);
  EXPECT_TRUE(leaving.empty());
  EXPECT_TRUE(before.empty());
  EXPECT_TRUE(next.empty());
}

TEST_F(VariantLineMatch, RedoListContinuesTheLine) {
  AddVariant("{Main variant} e2-e4 e7-e5 Ng1-f3 Nb8-c6");
  AddVariant("{Sicilian} e2-e4 c7-c5");
  // At the start, the redo list's last element is redone first.
  const std::vector<TMove> redo = {M("g1", "f3"), M("e7", "e5"), M("e2", "e4")};
  // No move has been played, so all three matches come from the redo list read from its back:
  // e2-e4, e7-e5, Ng1-f3. The variant's fourth move, Nb8-c6, has nothing to match.
  EXPECT_EQ(MatchMainVariant(&m_Problem, m_Problem.m_pStartBoard, redo), 3);
  TChessboard* afterE4 = Play({M("e2", "e4")});
  const std::vector<TMove> rest = {M("g1", "f3"), M("e7", "e5")};
  // One played move and two moves to redo again give 3, since both parts count together.
  EXPECT_EQ(MatchMainVariant(&m_Problem, afterE4, rest), 3);
  // Leaving at the second move: the redo list no longer counts.
  TChessboard* sicilian = Play({M("e2", "e4"), M("c7", "c5")});
  const std::vector<TMove> redoMain = {M("g1", "f3")};
  // Only e2-e4 agrees: the played c7-c5 differs from the main variant's e7-e5, and the count ends
  // there.
  EXPECT_EQ(MatchMainVariant(&m_Problem, sicilian, redoMain), 1);
  const TVariant* best = nullptr;
  // Both played moves agree with the Sicilian, which beats the main variant's 1. That variant has
  // no third move, so the redo move adds nothing.
  EXPECT_EQ(BestVariantMatch(&m_Problem, sicilian, redoMain, &best), 2);
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->m_wsName, "Sicilian");
  // A line longer than the variant stops at the variant's end.
  TChessboard* longer = Play({M("e2", "e4"), M("c7", "c5"), M("g1", "f3")});
  EXPECT_EQ(VariantMatchLength(longer, {}, m_Problem.m_mapVariants.at("Sicilian")), 2);
}

// The played moves must be the whole main variant and no more. Lines of 0, 1 and 3 moves fail, and
// so does a line of the right length whose second move is e7-e6.
TEST_F(VariantLineMatch, ShownLineIsTheMainVariantOnlyWhenExact) {
  AddVariant("{Main variant} e2-e4 e7-e5");
  m_Problem.m_pCurrentBoard = m_Problem.m_pStartBoard;
  EXPECT_FALSE(IsShownLineMainVariant(&m_Problem));
  m_Problem.m_pCurrentBoard = Play({M("e2", "e4")});
  EXPECT_FALSE(IsShownLineMainVariant(&m_Problem));
  m_Problem.m_pCurrentBoard = Play({M("e2", "e4"), M("e7", "e5")});
  EXPECT_TRUE(IsShownLineMainVariant(&m_Problem));
  m_Problem.m_pCurrentBoard = Play({M("e2", "e4"), M("e7", "e5"), M("g1", "f3")});
  EXPECT_FALSE(IsShownLineMainVariant(&m_Problem));
  m_Problem.m_pCurrentBoard = Play({M("e2", "e4"), M("e7", "e6")});
  EXPECT_FALSE(IsShownLineMainVariant(&m_Problem));
  // Another language's name is not the main variant of this one.
  g_LanguageId = LANGUAGE_POLISH;
  m_Problem.m_pCurrentBoard = Play({M("e2", "e4"), M("e7", "e5")});
  EXPECT_FALSE(IsShownLineMainVariant(&m_Problem));
  // The language is a global, so it is put back for later tests that do not set it themselves.
  g_LanguageId = LANGUAGE_ENGLISH;
}

// The five variants form a small tree: A, B, C and E share e2-e4, D starts differently, and A and
// B part only at the third move. For a board on the line, leaving holds the variants that part
// from the line with the move made there, and before holds those that still agreed on reaching it.
// The last result groups the variants that go on from the final board by their next move.
TEST_F(VariantLineMatch, BranchesAlongTheLine) {
  AddVariant("{A} e2-e4 e7-e5 Ng1-f3");
  AddVariant("{B} e2-e4 e7-e5 Bf1-c4");
  AddVariant("{C} e2-e4 c7-c5");
  AddVariant("{D} d2-d4 d7-d5");
  AddVariant("{E} e2-e4");

  TVariantNamesAtBoard leaving, before;
  TNextMoveVariants next;
  TChessboard* afterE4 = Play({M("e2", "e4")});
  MatchVariantsAlongLine(&m_Problem, afterE4, leaving, before, next);
  const TChessboard* root = m_Problem.m_pStartBoard;
  EXPECT_EQ(leaving.at(root), (std::set<std::string>{"D"}));
  EXPECT_EQ(before.at(root), (std::set<std::string>{"A", "B", "C", "D", "E"}));
  // E also agrees with the line so far but ends at e2-e4, so it has no next move and stands in
  // neither group.
  EXPECT_EQ(next, (TNextMoveVariants{{"c7-c5", {"C"}}, {"e7-e5", {"A", "B"}}}));

  // The test empties these two maps but not next. That next is later found empty, after holding
  // two groups, shows that the call resets it.
  leaving.clear();
  before.clear();
  TChessboard* afterE5 = Play({M("e2", "e4"), M("e7", "e5")});
  MatchVariantsAlongLine(&m_Problem, afterE5, leaving, before, next);
  const TChessboard* e4Board = afterE5->m_pParent;
  // E has run out of moves on this board: it is listed as agreeing up to here, but not as leaving.
  EXPECT_EQ(leaving.at(e4Board), (std::set<std::string>{"C"}));
  EXPECT_EQ(before.at(e4Board), (std::set<std::string>{"A", "B", "C", "E"}));
  EXPECT_EQ(next, (TNextMoveVariants{{"Bf1-c4", {"B"}}, {"Ng1-f3", {"A"}}}));

  // One continuing variant: no branch to show.
  TChessboard* afterNf3 = Play({M("e2", "e4"), M("e7", "e5"), M("g1", "f3")});
  MatchVariantsAlongLine(&m_Problem, afterNf3, leaving, before, next);
  EXPECT_EQ(leaving.at(afterNf3->m_pParent), (std::set<std::string>{"B"}));
  EXPECT_TRUE(next.empty());

  // Every variant left: the walk stops.
  leaving.clear();
  before.clear();
  TChessboard* other = Play({M("c2", "c4"), M("e7", "e5")});
  MatchVariantsAlongLine(&m_Problem, other, leaving, before, next);
  // No variant starts with c2-c4, so all five leave at the root and the board after it gets no
  // entry.
  EXPECT_EQ(leaving.size(), 1u);
  EXPECT_EQ(leaving.at(root), (std::set<std::string>{"A", "B", "C", "D", "E"}));
  EXPECT_TRUE(next.empty());
}

}  // namespace
