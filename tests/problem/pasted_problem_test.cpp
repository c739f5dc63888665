// A problem pasted in problem-file notation: what it sets, every error it
// can give, and that a failure leaves the board and the problem as they were.

#include "problem/pasted_problem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/chess_exception.h"
#include "board/text_error.h"
#include "move_test_helpers.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/problem_file.h"
#include "problem/sort_indication_text.h"
#include "problem/variant_text.h"

namespace {

using movetest::Sq;

// The placement field alone; plies, tags and variants are compared separately.
std::string SquaresOf(const TChessboard* board) { return GetFenString(board, true); }

// Each test starts from a three-mover that already has a tag, a variant and a sort indication, so
// a paste that fails to replace, clear or restore one of them is seen.
class PastedProblem : public ::testing::Test {
 protected:
  void SetUp() override {
    g_LanguageId = LANGUAGE_ENGLISH;
    bool castling = false, enPassant = false;
    ASSERT_TRUE(ParseFen(Board(), "r3k3/8/8/8/8/8/8/4K3", castling, enPassant));
    // A direct mate in n takes 2n - 1 plies, as the attacker moves first and last: 3 moves give 5,
    // and the board's two counters are set to match.
    SetDirectMateMoves(&m_Problem, 3);
    Board()->m_usPliesLeft = Board()->m_usRootPlies = 5;
    m_Problem.m_setTags = {"old tag"};
    TVariant variant;
    ParseVariantText(variant, "{Old} Ke1-d1", false);
    m_Problem.m_mapVariants[variant.m_wsName] = variant;
    ParseSortIndications(m_Problem.m_SortIndications, "Ke1-d1");
  }
  void TearDown() override { g_LanguageId = LANGUAGE_ENGLISH; }

  // ReadProblemFile is handed only this board, yet the changes appear in m_Problem too: the board
  // leads to the problem it belongs to.
  TChessboard* Board() { return m_Problem.m_pStartBoard; }

  // The message of a failing paste, whatever its kind.
  std::string ErrorOf(const std::string& text) {
    // The prefix tells which exception type was thrown, so the tables pin the type as well as the
    // message.
    try {
      ReadProblemFile(Board(), text, true);
    } catch (const TTextError& e) {
      return std::string("text: ") + e.what();
    } catch (const ChessException& e) {
      return std::string("chess: ") + e.what();
    }
    return "(no error)";
  }

  // Compares the state with the fixture's starting values. The king file, 4 for e, is kept beside
  // the squares, so it reveals a restore that put back the squares alone.
  void ExpectUnchanged() {
    EXPECT_EQ(SquaresOf(Board()), "r3k3/8/8/8/8/8/8/4K3");
    EXPECT_EQ(Board()->m_usPliesLeft, 5);
    EXPECT_EQ(Board()->m_usRootPlies, 5);
    EXPECT_EQ(Board()->m_cBlackKingFile, 4);
    EXPECT_EQ(m_Problem.m_nPlies, 5);
    EXPECT_EQ(m_Problem.m_setTags, (std::set<std::string>{"old tag"}));
    // Asserted, since begin() is dereferenced next and an empty map has no first entry.
    ASSERT_EQ(m_Problem.m_mapVariants.size(), 1u);
    EXPECT_EQ(m_Problem.m_mapVariants.begin()->first, "Old");
    EXPECT_EQ(JoinSortIndications(m_Problem.m_SortIndications), "Ke1-d1");
  }

  TChessProblem m_Problem;
};

TEST_F(PastedProblem, TwoMoverWithAuthorAndSource) {
  const std::string text =
      "#2\n"
      "//#TAGS\n"
      "//#miniature\n"
      "//#Loyd\n"
      "//!VARIANTS\n"
      "//!{Main variant} Qb1-b4 Ka8-a7 Qb4-b6x\n"
      "//!ENDVARIANTS\n"
      "//@SortIndications: 1.Qb1-b4\n"
      "{\n"
      "  Description:   S. Loyd, Chess Monthly 1858  \r\n"
      "  W: Kc6, Qb1, Pb5\n"
      "  B: Ka8\n"
      "}\n";
  // The description is the return value, without the blanks and the carriage return around it.
  EXPECT_EQ(ReadProblemFile(Board(), text, true), "S. Loyd, Chess Monthly 1858");
  EXPECT_EQ(SquaresOf(Board()), "k7/8/2K5/1P6/8/8/8/1Q6");
  // #2 is 2 * 2 - 1 = 3 plies, and board and problem must agree on it.
  EXPECT_EQ(Board()->m_usPliesLeft, 3);
  EXPECT_EQ(Board()->m_usRootPlies, 3);
  EXPECT_EQ(m_Problem.m_nPlies, 3);
  EXPECT_EQ(m_Problem.m_nCurrentPlies, 3);
  EXPECT_EQ(m_Problem.m_setTags, (std::set<std::string>{"Loyd", "miniature"}));
  EXPECT_TRUE(g_AllTags.contains("miniature"));
  ASSERT_EQ(m_Problem.m_mapVariants.size(), 1u);
  const TVariant& main = m_Problem.m_mapVariants.at("Main variant");
  ASSERT_EQ(main.m_vMoves.size(), 3u);
  // Index 2 is the third half-move, Qb4-b6x; the trailing x does not disturb its target square.
  EXPECT_EQ(main.m_vMoves[2].m_Move.m_ucTo, Sq("b6"));
  EXPECT_EQ(JoinSortIndications(m_Problem.m_SortIndications), "1.Qb1-b4");
  // The summary is rebuilt for the new position.
  EXPECT_EQ(Board()->m_cWhiteKingFile, 2);
  EXPECT_EQ(Board()->m_cBlackKingRank, 7);
}

TEST_F(PastedProblem, FenBodyWithoutDescription) {
  // A FEN stands in place of the W and B lists, and the whole text may share one line; with no
  // description the result is empty.
  EXPECT_EQ(ReadProblemFile(Board(), "#3 { FEN: 4k3/8/8/8/8/8/8/R3K3 }", false), "");
  EXPECT_EQ(SquaresOf(Board()), "4k3/8/8/8/8/8/8/R3K3");
  EXPECT_EQ(m_Problem.m_nPlies, 5);
  // Without tag, variant and sort-indication lines they are cleared.
  EXPECT_TRUE(m_Problem.m_setTags.empty());
  EXPECT_TRUE(m_Problem.m_mapVariants.empty());
  EXPECT_TRUE(m_Problem.m_SortIndications.m_mapByMoveNumber.empty());
}

TEST_F(PastedProblem, VariantsWithoutEndLineAreKept) {
  // With no end line, the list stops at the opening bracket, and the position after it must still
  // be read.
  const std::string text = "#2\n//!VARIANTS\n//!{A} Ke1-e2\n//!{B} Ke1-f2\n{ W: Ke1 B: Kh8 }";
  ReadProblemFile(Board(), text, true);
  EXPECT_EQ(m_Problem.m_mapVariants.size(), 2u);
  EXPECT_EQ(m_Problem.m_nPlies, 3);
  EXPECT_EQ(SquaresOf(Board()), "7k/8/8/8/8/8/8/4K3");
}

TEST_F(PastedProblem, BoardWithoutProblemSkipsTheProblemLines) {
  // This board belongs to no problem, so the tag and variant lines have nowhere to go, while the
  // position and the plies of #2 are still set.
  TChessboard board(false);
  const std::string text = "#2\n//#TAGS\n//#x\n//!VARIANTS\n//!{A} Ke1-e2\n{ W: Ke1 B: Kh8 }";
  EXPECT_EQ(ReadProblemFile(&board, text, true), "");
  EXPECT_EQ(SquaresOf(&board), "7k/8/8/8/8/8/8/4K3");
  EXPECT_EQ(board.m_usRootPlies, 3);
  ExpectUnchanged();
}

TEST_F(PastedProblem, ErrorsRestoreBoardAndProblem) {
  struct TCase {
    const char* m_szText;
    const char* m_szMessage;
  };
  // The row with Ke1 twice fails only after its tag lines, so it shows that the old tag survives a
  // late error. Figure texts come back in capitals, Qi1 as QI1. The byte E9 opens a longer UTF-8
  // sequence that the line end cuts off, and FF cannot occur in UTF-8 at all.
  const TCase cases[] = {
      {"1 #2 { W: Ke1 B: Ke8 }", "text: Invalid chessboard definition"},
      {"#0 { W: Ke1 B: Ke8 }",
       "text: Illegal stipulation: #0 (a mate in 1 to 300 moves or a selfmate in 1 to 299 moves)."},
      {"#400 { W: Ke1 B: Ke8 }",
       "text: Illegal stipulation: #400 (a mate in 1 to 300 moves or a selfmate in 1 to 299 moves)."},
      {"#x { W: Ke1 B: Ke8 }",
       "text: Illegal stipulation: #x (a mate in 1 to 300 moves or a selfmate in 1 to 299 moves)."},
      {"#", "text: Unexpected end of file."},
      {"# { W: Ke1 B: Ke8 }", "text: Alphanumeric identifier expected. Found: {"},
      {"#2 W: Ke1 B: Ke8", "text: Opening bracket expected."},
      {"#2 //#TAGS\n//#t\n{ W: Ke1, Ke1 B: Ke8 }", "text: Square e1 already occupied."},
      {"#2 { W: Ke1, Qi1 B: Ke8 }", "text: White figure position is invalid: QI1"},
      {"#2 { W: Ke1 B: Ke8, a9 }", "text: Black figure position is invalid: A9"},
      {"#2 { W: Ke1, Xe2 B: Ke8 }", "text: Unknown figure letter: X"},
      {"#2 { W: Ke1, Ke1e B: Ke8 }", "text: White figure specification is invalid: KE1E"},
      {"#2 { W: Ke1 B: Ke8, e }", "text: Black figure specification is invalid: E"},
      {"#2 { X: Ke1 B: Ke8 }", "text: White figures identifier expected (W, WH or WHITE)."},
      {"#2 { W Ke1 B: Ke8 }", "text: Colon ':' expected after white figures identifier."},
      {"#2 { W: Ke1 Black Ke8 }", "text: Colon expected after black figures identifier."},
      {"#2 { W: Ke1 X: Ke8 }", "text: Black figures identifier expected (B, BL or BLACK)."},
      {"#2 { W: B: Ke8 }", "text: White figure specification is invalid: B"},
      {"#2 { W: Ke1 B: Ke8 ", "text: Unexpected end of file."},
      {"#2 { W: Ke1 B: Ke8, Qd8 ]", "text: Closing bracket expected."},
      {"#2 { D x\n W: Ke1 B: Ke8 }", "text: Colon ':' expected after description identifier."},
      {"#2 { Description: no line end", "text: Invalid data"},
      {"#2 { Description: caf\xE9\n W: Ke1 B: Ke8 }", "text: Invalid UTF-8 text."},
      {"#2 //#TAGS\n//#\xFF\n{ W: Ke1 B: Ke8 }", "text: Invalid UTF-8 text."},
      {"#2 { FEN 4k3/8/8/8/8/8/8/4K3 }", "text: Colon ':' expected after FEN identifier."},
      {"#2 { FEN: 4k3/8/8/8/8/8/8/4K3 w - - 0 1 }", "text: Closing bracket expected."},
      {"#2 { FEN: 8/8/8 }", "chess: Illegal number of kings."},
      {"#2 { W: Ke1 B: Ke8, Pa1 }", "chess: Pawns cannot occupy 1st nor 8th line of the chessboard."},
      {"#2 { W: Ke1, Qe7 B: Ke8, Rd1 }", "chess: Both kings attacked."},
      {"#2 //@SortIndications: Kz9\n{ W: Ke1 B: Ke8 }", "text: Invalid description of SortIndication: Kz9"},
      {"#2 //!VARIANTS\n//!{A} Kz1-e2\n{ W: Ke1 B: Ke8 }", "chess: Improper full description of move"},
  };
  // The rows share one fixture, so damage left by one would also upset the rows after it.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.m_szText);
    EXPECT_EQ(ErrorOf(c.m_szText), c.m_szMessage);
    ExpectUnchanged();
  }
}

// Every cut of a full text either reads or fails with the state restored.
TEST_F(PastedProblem, TruncatedTextsFailCleanly) {
  // The closing bracket is the very last character, so each shorter prefix, down to the empty one,
  // is incomplete and must fail. A line end after it would make the longest cut a valid problem.
  const std::string text =
      "#2\n//#TAGS\n//#t\n//!VARIANTS\n//!{A} Qb1-b4 Ka8-a7\n//!ENDVARIANTS\n//@SortIndications: 1.Qb1-b4\n"
      "{ Description: d\n W: Kc6, Qb1, Pb5 B: Ka8 }";
  int failures = 0;
  for (std::size_t length = 0; length < text.size(); ++length) {
    SCOPED_TRACE(length);
    try {
      ReadProblemFile(Board(), std::string_view(text).substr(0, length), true);
      ADD_FAILURE() << "a cut text was read";
    } catch (const std::exception&) {
      ++failures;
      ExpectUnchanged();
    }
  }
  EXPECT_EQ(failures, static_cast<int>(text.size()));
  // After all those failures the whole text must still read on the same board.
  EXPECT_EQ(ReadProblemFile(Board(), text, true), "d");
}

TEST_F(PastedProblem, InvalidDefinitionSpeaksTheInterfaceLanguage) {
  // The message is worded when the error arises, so changing the global id between two pastes
  // changes its language. The leading 12, where # belongs, triggers it.
  g_LanguageId = LANGUAGE_POLISH;
  EXPECT_EQ(ErrorOf("12 #2 { W: Ke1 B: Ke8 }"), "text: Niepoprawny opis szachownicy");
  g_LanguageId = LANGUAGE_UKRAINIAN;
  EXPECT_EQ(ErrorOf("12 #2 { W: Ke1 B: Ke8 }"), "text: Недійсне визначення шахової дошки");
  ExpectUnchanged();
}

TEST_F(PastedProblem, PasteReplacesAnotherKindOfProblem) {
  // Only the type is changed here; pasting a # stipulation must turn it back into a direct mate
  // and set the plies as well.
  m_Problem.m_nType = PROBLEM_SELFMATE;
  ReadProblemFile(Board(), "#1 { W: Ke1, Ra2 B: Kh8 }", true);
  EXPECT_EQ(m_Problem.m_nType, PROBLEM_DIRECT_MATE);
  EXPECT_EQ(m_Problem.m_nPlies, 1);
  EXPECT_EQ(GetStipulationText(&m_Problem), "#1");
}

}  // namespace
