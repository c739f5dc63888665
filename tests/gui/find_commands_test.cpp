// Finding problems: the search over the collection by text, regular
// expression, FEN, position id, tags and counts, and the find dialog with
// F3 and Shift+F3 as a user drives them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <thread>

#include "board/position_id.h"
#include "command_window_fixture.h"
#include "gui/find_dialog.h"
#include "gui/problem_search.h"

namespace {

// Tests here either call the search directly through Search or go through the dialog with Find.
// The criteria, tags and results in FindState outlive a test, so they are reset before and after
// each one.
class FindCommands : public CommandWindowTest {
 protected:
  void SetUp() override {
    CommandWindowTest::SetUp();
    FindState().m_Criteria = TSearchCriteria();
    FindState().m_Tags.clear();
    ClearSearchResults();
  }
  void TearDown() override {
    FindState().m_Criteria = TSearchCriteria();
    FindState().m_Tags.clear();
    ClearSearchResults();
    CommandWindowTest::TearDown();
  }
  // Runs the search without the dialog over the whole collection. The flag stays 1, so nothing
  // stops the search early.
  static std::set<std::int32_t> Search(const TSearchCriteria& criteria) {
    const std::atomic<std::uint8_t> running{1};
    return SearchProblemItems(criteria, CollectSearchItems(), running, {}).m_setFound;
  }
  static TSearchCriteria Text(const std::string& text, bool regex = false, bool caseSensitive = false) {
    TSearchCriteria c;
    c.m_wsText = text;
    c.m_bRegularExpression = regex;
    c.m_bCaseSensitive = caseSensitive;
    return c;
  }
  // Opens Ctrl+F, lets `fill` type into the dialog, presses OK.
  void Find(std::function<void(TFindDialog*)> fill) {
    // The handler is set up before the command, because the command opens the dialog and the
    // handler has to be waiting for it.
    WhenDialogOpens<TFindDialog>([fill](TFindDialog* dialog) {
      fill(dialog);
      dialog->OnOk();
      if (dialog->isVisible()) dialog->reject();  // refused: the test reads the message
    });
    Command(CMD_ACCEL_FIND);
  }
};

TEST_F(FindCommands, TextCriteriaMatchDescriptionsAsAsked) {
  using Set = std::set<std::int32_t>;
  EXPECT_EQ(Search(Text("smith")), (Set{1, 2}));
  // Minding the case loses problem 1, whose description has the name with a capital letter.
  EXPECT_EQ(Search(Text("smith", false, true)), (Set{2}));
  EXPECT_EQ(Search(Text("^(Queen|Two) ", true)), (Set{1, 4}));
  // The $ leaves only problem 1, where the name ends the description. In problem 2 more text
  // follows it.
  EXPECT_EQ(Search(Text("SMITH$", true)), (Set{1}));
  EXPECT_EQ(Search(Text("SMITH$", true, true)), (Set{}));
  // Criteria that ask for nothing let every problem through.
  EXPECT_EQ(Search(TSearchCriteria()), (Set{1, 2, 3, 4}));
}

TEST_F(FindCommands, PositionsAreFoundByFenIdAndSimilarity) {
  using Set = std::set<std::int32_t>;
  // A full FEN in the text is cut to its placement; in the FEN field it
  // matches nothing.
  EXPECT_EQ(Search(Text("6k1/8/6K1/8/8/8/8/R7 w - - 0 1")), (Set{2}));
  TSearchCriteria fen;
  // The FEN field is compared as it stands, so the side to move and the counters after the
  // placement spoil the match.
  fen.m_sFen = "6k1/8/6K1/8/8/8/8/R7 w - - 0 1";
  EXPECT_EQ(Search(fen), (Set{}));
  fen.m_sFen = "6k1/8/6K1/8/8/8/8/R7";
  EXPECT_EQ(Search(fen), (Set{2}));
  // The position id of problem 4.
  std::uint8_t squares[64];
  std::copy(std::begin(g_ProblemFile.m_mapProblems[4]->m_pStartBoard->m_ucSquares),
            std::end(g_ProblemFile.m_mapProblems[4]->m_pStartBoard->m_ucSquares), squares);
  // The id is worked out from the 64 squares alone and typed as plain text, which the search must
  // recognise as a position id.
  EXPECT_EQ(Search(Text(ToAlphanum6(TChessboardId(squares)))), (Set{4}));
  // Problem 1 shifted one file: only a similar position.
  const std::atomic<std::uint8_t> running{1};
  // No problem has exactly this placement, so the search falls back to similar positions and says
  // so in m_bOnlySimilar.
  const TSearchOutcome similar = SearchProblemItems(Text("3k4/8/3K4/8/8/8/8/1Q6"), CollectSearchItems(), running, {});
  EXPECT_TRUE(similar.m_setFound.count(1));
  EXPECT_TRUE(similar.m_bOnlySimilar);
}

TEST_F(FindCommands, CountsTagsAndStipulationNarrowTheSearch) {
  using Set = std::set<std::int32_t>;
  TSearchCriteria c;
  c.m_setTags = {"miniature", "favourites"};
  EXPECT_EQ(Search(c), (Set{2}));
  c = TSearchCriteria();
  // Equal ends of the range ask for exactly this length.
  c.m_shStipulationFrom = c.m_shStipulationTo = 3;
  EXPECT_EQ(Search(c), (Set{3}));
  c = TSearchCriteria();
  c.m_aCounts[CR_WHITE_MAJOR] = {2, 62};
  EXPECT_EQ(Search(c), (Set{3, 4}));
  // Both ranges must hold, and their ends are inclusive: 0 to 0 means no pawns at all, which drops
  // problem 3 and leaves 4.
  c.m_aCounts[CR_PAWNS] = {0, 0};
  EXPECT_EQ(Search(c), (Set{4}));
  // The texts describe the criteria and not the results, so they come out even with no problems to
  // search.
  const std::vector<std::string> texts = SearchProblemItems(c, {}, std::atomic<std::uint8_t>{1}, {}).m_vCriteriaTexts;
  EXPECT_EQ(texts, (std::vector<std::string>{"Search by num.of white major figures on board: from 2 to 62",
                                             "Search by num.of pawns on board: from 0 to 0"}));
}

TEST_F(FindCommands, ABadOrRunawayExpressionNeverTakesTheWindowDown) {
  EXPECT_THROW(Search(Text("(unclosed", true)), TSearchPatternError);
  // One character over the limit is enough for the pattern to be refused, although it is a valid
  // expression.
  EXPECT_THROW(Search(Text(std::string(SEARCH_TEXT_LIMIT + 1, 'a'), true)), TSearchPatternError);
  // Catastrophic backtracking on a long description ends with an answer.
  std::string runaway(5000, 'a');
  // The closing ! makes (a+)+$ fail, and a plain backtracking matcher would then try every way of
  // splitting 5000 letters into groups. The second pattern does match this text, so giving up on
  // long descriptions would not pass either.
  runaway.push_back('!');
  g_ProblemFile.m_mapProblems[3]->m_wsDescription = runaway;
  EXPECT_EQ(Search(Text("(a+)+$", true)), (std::set<std::int32_t>{}));
  EXPECT_EQ(Search(Text("(a|aa)*!", true)), (std::set<std::int32_t>{3}));
}

TEST_F(FindCommands, StopEndsTheSearchBeforeTheNextProblem) {
  // The flag is 0 from the start, so even empty criteria, which otherwise match all four problems,
  // find nothing.
  std::atomic<std::uint8_t> running{0};
  EXPECT_TRUE(SearchProblemItems(TSearchCriteria(), CollectSearchItems(), running, {}).m_setFound.empty());
}

TEST_F(FindCommands, DialogFindsByTextAndF3StepsThroughTheResults) {
  Find([](TFindDialog* d) { d->Edit(710)->setText("smith"); });
  // OK goes straight to the first problem found.
  ASSERT_EQ(Shown()->m_nId, 1);
  EXPECT_EQ(FindState().m_Results.m_setFound, (std::set<std::int32_t>{1, 2}));
  Command(CMD_ACCEL_FIND_NEXT);
  EXPECT_EQ(Shown()->m_nId, 2);
  m_vMessages.clear();
  Command(CMD_FIND_NEXT);
  // The results do not wrap round: after the last one the shown problem stays and a message
  // explains why.
  EXPECT_EQ(Shown()->m_nId, 2);
  // rfind with position 0 returns 0 only when the message begins with this text; whatever follows
  // is left open.
  EXPECT_EQ(LastMessage().rfind("No problem found that matches search criteria\n\n"
                                "Search for problems by FEN or with description containing: smith\n",
                                0),
            0u)
      << LastMessage();
  Command(CMD_ACCEL_FIND_PREVIOUS);
  EXPECT_EQ(Shown()->m_nId, 1);
  // The dialog opens again with the last criteria.
  Find([](TFindDialog* d) {
    EXPECT_EQ(d->Edit(710)->text().toStdString(), "smith");
    EXPECT_TRUE(d->Edit(748)->text().isEmpty());
    d->Edit(710)->setText("4k3/8/8/8/8/8/8/R3K2R");
  });
  EXPECT_EQ(Shown()->m_nId, 4);
}

TEST_F(FindCommands, DialogRegularExpressionAndItsErrors) {
  Find([](TFindDialog* d) {
    d->Edit(710)->setText("^rook");
    d->Check(735)->setChecked(true);
  });
  EXPECT_EQ(Shown()->m_nId, 2);
  m_vMessages.clear();
  // Box 735 is still ticked, because the dialog opens with the last criteria, so this text is
  // again taken as an expression and its open bracket is an error.
  Find([](TFindDialog* d) { d->Edit(710)->setText("(rook"); });
  ASSERT_FALSE(m_vMessages.empty());
  EXPECT_EQ(LastMessage().rfind("Illegal regular expression.\n\nError details:\n", 0), 0u) << LastMessage();
  // F3 shows the same text again.
  m_vMessages.clear();
  // F3 repeats the search with the stored criteria, so the faulty expression is reported once
  // more.
  Command(CMD_FIND_NEXT);
  EXPECT_EQ(LastMessage().rfind("Illegal regular expression.", 0), 0u);
}

TEST_F(FindCommands, DialogRefusesRangesWithTheirMessages) {
  struct TCase {
    int edit;
    const char* value;
    const char* message;
  };
  // Each row breaks one field only, with a value outside its range or, for 825, a text that is no
  // FEN.
  const TCase cases[] = {{758, "300", "Improper number of pieces on chessboard."},
                         {748, "400", "Improper number of moves\n\nmax = 300"},
                         {744, "0", "Improper number of moves"},
                         {809, "63", "Improper number of pawns on chessboard."},
                         {825, "not a fen", "Improper FEN code."}};
  for (const TCase& c : cases) {
    m_vMessages.clear();
    // Without this reset the dialog would open with the criteria of an earlier row, and the
    // message could come from the wrong field.
    FindState().m_Criteria = TSearchCriteria();
    Find([&c](TFindDialog* d) { d->Edit(c.edit)->setText(c.value); });
    EXPECT_EQ(LastMessage(), c.message) << c.edit;
  }
}

TEST_F(FindCommands, FindSimilarThenF3ReportsOnlySimilarFirst) {
  // Problem 4 becomes problem 2 one file to the right.
  GoTo(4);
  // Problem 2 has its kings on g8 and g6 and a rook on a1; here they stand on h8, h6 and b1. The
  // paste changes the problem shown, hence the GoTo before it.
  SetClipboard("7k/8/7K/8/8/8/8/1R6");
  Command(CMD_PASTE);
  GoTo(2);
  Command(CMD_FIND_SIMILAR);
  // Problem 2, the one searched from, is not among its own results.
  EXPECT_EQ(FindState().m_Results.m_setFound, (std::set<std::int32_t>{4}));
  EXPECT_EQ(Shown()->m_nId, 4);
  // Going back to problem 2 leaves F3 a result to look for.
  GoTo(2);
  m_vMessages.clear();
  Command(CMD_FIND_NEXT);
  ASSERT_FALSE(m_vMessages.empty());
  // Further messages may follow, so the first one is checked and not the last.
  EXPECT_EQ(m_vMessages.front().m_sText, "Only similar positions found");
}

}  // namespace
