/*
 * Checks how collection text turns into the problems of a TChessProblemFile, and which errors it
 * gives when it does not read. The error tests go mostly through real files in a temporary folder,
 * because the file name belongs to the message. The fixture tests mostly pass text to Read, which
 * parses it into a collection kept for the length of one test, and then look at the stored
 * problem. Boards are checked by square index, rank times 8 plus file counted from a1 = 0, so e1
 * is 4 and e8 is 60.
 */
#include "problem/problem_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "board/chess_exception.h"
#include "board/special_heuristic_bits.h"
#include "board/text_error.h"
#include "platform/file_utilities.h"
#include "platform/language.h"
#include "platform/processors.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"
#include "problem/run_options.h"
#include "problem/sort_indication_text.h"
#include "problem/theme_tags.h"
#include "problem/variant_text.h"
#include "problem_file_test_support.h"

namespace {

using cptest::TTempFolder;

// The language is a global that decides how tags and the main variant are named on reading, so it
// is set before a test and put back afterwards. A test that switches it therefore does not affect
// the next one.
class ProblemFileReader : public ::testing::Test {
 protected:
  void SetUp() override {
    CompleteThemeTagTable();
    g_LanguageId = LANGUAGE_ENGLISH;
  }
  void TearDown() override { g_LanguageId = LANGUAGE_ENGLISH; }

  // Reads the text; the problem of that number.
  const TChessProblem* Read(const std::string& text, std::int32_t id = 1) {
    // Reading adds to what earlier calls in the same test left, so one test can read problem 1 and
    // then problem 2 and look at both. The result is null when the text held no problem of that
    // number; the problem stays in the collection and is not deleted here.
    ReadProblemTextInto(text, m_Collection);
    auto it = m_Collection.m_mapProblems.find(id);
    return it == m_Collection.m_mapProblems.end() ? nullptr : it->second;
  }

  TChessProblemFile m_Collection;
};

constexpr const char* KINGS = "{ W: Ke1 B: Ke8 }";

// A text and the message it must give, without the file name and place that the test expects after
// it.
struct TErrorCase {
  const char* m_szText;
  const char* m_szMessage;
};

// Every message of the reader, each on a small file that a user could write.
const TErrorCase ERROR_CASES[] = {
    {"", "Unexpected end of file."},
    {"UTF-8  \n\n", "Unexpected end of file."},
    {"//!default #2 AllSolutions", "Unexpected end of file."},
    {"1 #2 /* never closed", "Unexpected end of file before comment closed."},
    {"1 #2 / { W: Ke1 B: Ke8 }", "Unexpected lexem (slash)."},
    {"{ W: Ke1 B: Ke8 }", "Alphanumeric identifier expected. Found: {"},
    {"1 # { W: Ke1 B: Ke8 }", "Alphanumeric identifier expected. Found: {"},
    {"//!default #2\n1 #2 { W: Ke1 B: Ke8 }", "Incorrect 'default' clause."},
    {"//!default 2 AllSolutions\n1 #2 { W: Ke1 B: Ke8 }", "Error in 'default' clause."},
    {"//!default #0 AllSolutions\n1 #2 { W: Ke1 B: Ke8 }", "Error in 'default' clause."},
    {"//!default #2 NoMirror\n1 #2 { W: Ke1 B: Ke8 }", "Unrecognizable option: NoMirror"},
    {"1 #2 Foo { W: Ke1 B: Ke8 }", "Opening bracket expected { or unrecognized option encountered: FOO"},
    {"1 S#2 { W: Ke1 B: Ke8 }", "Opening bracket expected { or unrecognized option encountered: S"},
    {"1 #2 sh_keysquare e4 { W: Ke1 B: Ke8 }",
     "Unexpected lexem after SH_KEYSQUARE: e4 (expected opening bracket or OFF)"},
    {"1 #2\n//@sortindications: e4\n{ W: Ke1 B: Ke8 }", "Opening bracket expected."},
    {"1 #2\n//#TAGS\n//#a tag\nW: Ke1 B: Ke8 }", "Opening bracket expected."},
    {"1 #2 { Desc Ke1 }", "Colon ':' expected after description identifier."},
    {"1 #2 { Position: Ke1 }", "White figures identifier expected (W, WH or WHITE)."},
    {"1 #2 { White Ke1 }", "Colon ':' expected after white figures identifier."},
    {"1 #2 { W: Ke1x B: Ke8 }", "White figure specification is invalid: KE1X"},
    {"1 #2 { W: K B: Ke8 }", "White figure specification is invalid: K"},
    {"1 #2 { W: Ki1 B: Ke8 }", "White figure position is invalid: KI1"},
    {"1 #2 { W: Ke9 B: Ke8 }", "White figure position is invalid: KE9"},
    {"1 #2 { W: Ke1, Qe1 B: Ke8 }", "Square e1 already occupied."},
    {"1 #2 { W: Ke1 B: Ke8, Pe1 }", "Square e1 already occupied."},
    {"1 #2 { W: Ke1 Qd1 B: Ke8 }", "Black figures identifier expected (B, BL or BLACK)."},
    {"1 #2 { W: Ke1 Black Ke8 }", "Colon expected after black figures identifier."},
    {"1 #2 { W: Ke1 B: Ke8, Pawn }", "Black figure specification is invalid: PAWN"},
    {"1 #2 { W: Ke1 B: Ke0 }", "Black figure position is invalid: KE0"},
    {"1 #2 { W: Xe1 B: Ke8 }", "Unknown figure letter: X"},
    {"1 #2 { FEN 4k3/8/8/8/8/8/8/4K3 }", "Colon ':' expected after FEN identifier."},
    {"1 #2 { FEN: 4k3/8/8/8/8/8/4K3 }", "Improper FEN code"},
    {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K2K }", "Improper FEN code"},
    {"1 #2 { FEN:\n }", "Improper FEN code"},
    {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 w - - 0 1 }",
     "Closing bracket expected. A FEN: line holds the piece placement only; the side to move \"w\" and the fields "
     "after it are not read here."},
    {"99999999999999999999 #2 { W: Ke1 B: Ke8 }",
     "Problem number too large: 99999999999999999999 (at most 2147483647)."},
    {"2147483648 #2 { W: Ke1 B: Ke8 }", "Problem number too large: 2147483648 (at most 2147483647)."},
    {"1 { W: Ke1 B: Ke8 Moves e2-e4 }", "Colon expected after Moves section start."},
    {"1 { W: Ke1 B: Ke8 Moves: e2-e5 }", "Illegal move in Moves section: e2-e5"},
    {"1 { W: Ke1 B: Ke8 Moves: e2-e4 e7-e5 SWM: Ke1-e2 }", "Invalid 'from' position: SWM"},
    {"1 { W: Ke1 B: Ke8 Moves: e2+e4 }", "Invalid lexem encountered: +"},
    {"1 { W: Ke1 B: Ke8 Moves: e2-e9 }", "Invalid 'to' position: E9"},
    {"1 { W: Ke1 B: Ke8 Moves: e2-e }", "Invalid 'to' position: E"},
    {"1 { W: Ke1 B: Ke8 Moves: 0 0 }", "Hyphen expected."},
    {"1 { W: Ke1 B: Ke8 Moves: 0-1 }", "Incorrect castling symbol: 1"},
    {"1 { W: Ke1 B: Ke8 Moves: 0-0-1 }", "Incorrect castling symbol: 1"},
    {"1 { W: Ke1 B: Ke8 Moves: e7-e8X }", "Unknown figure letter: X"},
    {"1 #2 { W: Ke1 B: Ke8 Answer Qd1-d8 }", "Colon expected after correct answer identifier."},
    {"1 #2 { W: Ke1 B: Ke8 Answer: Qi1-d8 }", "Invalid correct answer ('from' element): Qi1"},
    {"1 #2 { W: Ke1 B: Ke8 Answer: Qd1x-d8 }", "Invalid correct answer ('from' element): Qd1x"},
    {"1 #2 { W: Ke1 B: Ke8 Answer: + }", "Invalid correct answer ('from' element): +"},
    {"1 #2 { W: Ke1 B: Ke8 Answer: d1+d8 }", "Hyphen expected to separate correct answer elements"},
    {"1 #2 { W: Ke1 B: Ke8 Answer: 0+0 }", "Hyphen expected to separate correct answer elements"},
    {"1 #2 { W: Ke1 B: Ke8 Answer: Qd1-d9 }", "Invalid correct answer ('to' element): D9"},
    {"1 #2 { W: Ke1 B: Ke8 Answer: Qd1-d8QQ }", "Invalid correct answer ('to' element): D8QQ"},
    {"1 #2 { W: Ke1 B: Ke8 Answer: Qd1-- }", "Alphanumeric identifier expected. Found: -"},
    {"1 #2 { W: Ke1 B: Ke8 Answer: 0-1 }", "Invalid correct answer: 1"},
    {"1 #2 { W: Ke1 B: Ke8 Answer: 0-0-1 }", "Invalid correct answer: 1"},
    {"1 #2 { W: Ke1 B: Ke8 Answer: 0-0 Qd1-d8 }",
     "Comma should separate various solutions of the problem, but encountered: Qd1"},
    {"1 #2 { W: Ke1 B: Ke8 Answer: d7-d8X }", "Unknown figure letter: X"},
    {"1 #2 { W: Ke1 B: Ke8 X }", "Closing bracket expected."},
    {"1 #2 { W: Ke1 B: Ke8 }}", "Alphanumeric identifier expected. Found: }"},
    {"1 #0 { W: Ke1 B: Ke8 }", "Illegal stipulation: #0 (a mate in 1 to 300 moves or a selfmate in 1 to 299 moves)."},
    {"1 #400 { W: Ke1 B: Ke8 }",
     "Illegal stipulation: #400 (a mate in 1 to 300 moves or a selfmate in 1 to 299 moves)."},
    {"1 #301 { W: Ke1 B: Ke8 }",
     "Illegal stipulation: #301 (a mate in 1 to 300 moves or a selfmate in 1 to 299 moves)."},
    {"1 s#300 { W: Ke1 B: Ke8 }",
     "Illegal stipulation: s#300 (a mate in 1 to 300 moves or a selfmate in 1 to 299 moves)."},
    {"1 #a { W: Ke1 B: Ke8 }", "Illegal stipulation: #a (a mate in 1 to 300 moves or a selfmate in 1 to 299 moves)."},
    {"1 #99999999999999999999 { W: Ke1 B: Ke8 }",
     "Illegal stipulation: #99999999999999999999 (a mate in 1 to 300 moves or a selfmate in 1 to 299 moves)."},
    {"1 #2\n//!VARIANTS\n//!{V} e2e4\n{ W: Ke1 B: Ke8 }", "Improper string length"},
    {"1 #2\n//!VARIANTS\n//!{V} e2-e9\n{ W: Ke1 B: Ke8 }", "Improper full description of move"},
    {"1 #2\n//!VARIANTS\n//!{V} x\n{ W: Ke1 B: Ke8 }", "Empty string"},
    {"1 #2\n//@SortIndications: e2-e4;\n{ W: Ke1 B: Ke8 }", "Invalid description of SortIndication"},
    {"1 #2\n//@SortIndications: e2-e9\n{ W: Ke1 B: Ke8 }", "Invalid description of SortIndication: e2-e9"},
    {"1 #2\n//@SortIndications: i2-e4\n{ W: Ke1 B: Ke8 }", "Invalid description of SortIndication: i2-e4"},
    {"1 #2\n//@SortIndications: 0-0-0-0\n{ W: Ke1 B: Ke8 }", "Invalid description of SortIndication: 0-0-0-0"},
    {"1 #2\n//@SortIndications: e2-e4, d2-d4; Nf3\n{ W: Ke1 B: Ke8 }",
     "Move description too long (note that moves should be separated with a comma or semicolon)"},
    {"1 #2\n//@SortIndications: Xe4\n{ W: Ke1 B: Ke8 }", "Unknown figure letter: X"},
};

// Writes each text to a file of its own and compares the start of the message, up to and including
// the path. What follows the path may differ from case to case, so it is only checked for its
// form.
TEST(ProblemFileReaderErrors, EveryMessageOnASmallFile) {
  CompleteThemeTagTable();
  TTempFolder folder;
  int index = 0;
  for (const TErrorCase& c : ERROR_CASES) {
    const std::string path = folder.File("bad" + std::to_string(index++) + ".cp");
    cptest::WriteBytes(path, c.m_szText);
    TChessProblemFile collection;
    // Stands if nothing is thrown, so a text that is accepted by mistake fails the comparison and
    // shows why.
    std::string message = "(no error)";
    try {
      ReadProblemFileInto(path, collection, false);
    } catch (const std::exception& e) {
      message = e.what();
    }
    // The message as it stands, then the file and the place in it.
    const std::string expected = std::string(c.m_szMessage) + "\nwhen loading file " + path;
    EXPECT_EQ(message.substr(0, expected.size()), expected) << "file text: " << c.m_szText;
    // The cut is limited to the message's own length, since substr throws when it starts past the
    // end. A message shorter than expected then leaves an empty place and only the comparison
    // above fails.
    const std::string place = message.substr(std::min(expected.size(), message.size()));
    // The place is optional, but if there is one it must begin with the line.
    EXPECT_TRUE(place.empty() || place.starts_with(", line ")) << place;
  }
}

// An error names the line it was met on and the problem being read.
TEST(ProblemFileReaderErrors, NameTheLineAndTheProblem) {
  TTempFolder folder;
  const std::string path = folder.File("bad.cp");
  cptest::WriteBytes(path, "1 #2 { W: Ke1 B: Ke8 }\n\n7 #2 {\n W: Ke1 Zz9\n B: Ke8 }\n");
  TChessProblemFile collection;
  std::string message;
  try {
    ReadProblemFileInto(path, collection, false);
  } catch (const std::exception& e) {
    message = e.what();
  }
  EXPECT_TRUE(message.ends_with("\nwhen loading file " + path + ", line 4, problem 7")) << message;
  EXPECT_TRUE(message.starts_with("Black figures identifier expected")) << message;
}

// The file name is added to a message on its way out, and that must not change the exception's
// type: an illegal move still arrives as ChessException and a syntax error as TTextError.
TEST(ProblemFileReaderErrors, KindsOfErrorSurviveTheFileName) {
  TTempFolder folder;
  const std::string path = folder.File("bad.cp");
  cptest::WriteBytes(path, "1 #2 { W: Ke1 B: Ke8 Moves: e2-e5 }");
  TChessProblemFile collection;
  EXPECT_THROW(ReadProblemFileInto(path, collection, false), ChessException);
  cptest::WriteBytes(path, "1 #2 Foo { W: Ke1 B: Ke8 }");
  EXPECT_THROW(ReadProblemFileInto(path, collection, false), TTextError);
}

// A file that cannot be opened has its path in the message already, so nothing is appended to it.
// The comparison is for the whole text and would fail on a suffix.
TEST(ProblemFileReaderErrors, MissingFileIsNamedWithoutTheLoadingSuffix) {
  TTempFolder folder;
  const std::string path = folder.File("missing.cp");
  TChessProblemFile collection;
  try {
    ReadProblemFileInto(path, collection, false);
    // FAIL returns from the test rather than throwing, so the catch below cannot swallow it.
    FAIL() << "no error";
  } catch (const TTextError& e) {
    EXPECT_EQ(std::string(e.what()), "Error opening file: " + path);
  }
  // A folder is no file either.
  try {
    ReadProblemFileInto(folder.Path(), collection, false);
    FAIL() << "no error";
  } catch (const TTextError& e) {
    EXPECT_EQ(std::string(e.what()), "Error opening file: " + folder.Path());
  }
}

TEST(ProblemFileReaderErrors, ProblemsBeforeAFailureStay) {
  TChessProblemFile collection;
  // Problem 2 has an empty Black list, which is allowed. Problem 3 has no Black section at all,
  // which ends the reading; it is not stored, while the two before it remain.
  EXPECT_THROW(ReadProblemTextInto("1 #2 { W: Ke1 B: Ke8 }\n2 #2 { W: Ke1 B: }\n3 #2 { W: Ke1 }", collection),
               TTextError);
  EXPECT_EQ(collection.m_mapProblems.size(), 2u);
  EXPECT_TRUE(collection.m_mapProblems.contains(1));
  EXPECT_TRUE(collection.m_mapProblems.contains(2));
}

// A reader that reports problems one by one reads past a position that no
// game can reach and says why; a text that does not read still ends it.
TEST(ProblemFileReaderErrors, PositionRefusalsCanBeReportedOneByOne) {
  TTempFolder folder;
  const std::string path = folder.File("kings.cp");
  // Problems 1 and 5 start with two white kings. Problem 3 has eight black pawns and two queens:
  // one promoted man, but no missing pawn. Number 4 is legal first and illegal when repeated,
  // number 5 the other way round.
  cptest::WriteBytes(path,
                     "1 #2 { FEN: 4k3/8/8/8/8/8/8/4K2K }\n"
                     "2 #2 { W: Ke1 B: Ke8 }\n"
                     "3 #2 { FEN: k1qq4/8/8/8/8/8/pppppppp/K7 }\n"
                     "4 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                     "4 #2 { FEN: 4kk2/8/8/8/8/8/8/4K3 }\n"
                     "5 #2 { FEN: 4k3/8/8/8/8/8/8/4K2K }\n"
                     "5 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n");
  TChessProblemFile collection;
  TPositionRefusals refusals;
  ReadProblemFileInto(path, collection, false, &refusals);
  // Refused positions are stored like the others: seven entries under five numbers give five
  // problems.
  EXPECT_EQ(collection.m_mapProblems.size(), 5u);
  // The last entry of a number decides. Number 4 is reported because its second position is
  // illegal, and the report on number 5 is gone because a legal one replaced it.
  EXPECT_EQ(refusals, (TPositionRefusals{{1, "illegal position: Illegal number of kings."},
                                         {3,
                                          "illegal position: Black has more promoted men than missing pawns: no "
                                          "game can reach this position."},
                                         {4, "illegal position: Illegal number of kings."}}));
  // Without the report the first refusal ends the reading, as ever.
  TChessProblemFile strict;
  // The very first problem is the refused one, so the collection must still be empty after the
  // exception.
  EXPECT_THROW(ReadProblemFileInto(path, strict, false), TTextError);
  EXPECT_TRUE(strict.m_mapProblems.empty());
  // This FEN has seven ranks, so it is no position at all. Such a text throws even though a place
  // for refusals is passed.
  cptest::WriteBytes(path, "1 #2 { FEN: 4k3/8/8/8/8/8/4K3 }\n2 #2 { W: Ke1 B: Ke8 }\n");
  EXPECT_THROW(ReadProblemFileInto(path, strict, false, &refusals), TTextError);
}

// The stipulation sets both type and length in plies. A mate in n takes 2n - 1 plies, so #2 gives
// 3; in a selfmate Black makes the last move as well, so s#2 gives 2 * 2 + 1 = 5. A header without
// a stipulation is a move task of 255 plies.
TEST_F(ProblemFileReader, DirectMateSelfmateAndMoveTask) {
  const TChessProblem* mate = Read("1 #2 { W: Ke1, Qd1 B: Ke8 }");
  ASSERT_NE(mate, nullptr);
  EXPECT_EQ(mate->m_nType, PROBLEM_DIRECT_MATE);
  EXPECT_EQ(mate->m_nPlies, 3);
  EXPECT_EQ(mate->m_nCurrentPlies, 3);
  // The board carries the length itself, as plies left and as root plies, and both must agree with
  // the problem.
  EXPECT_EQ(mate->m_pStartBoard->m_usPliesLeft, 3);
  EXPECT_EQ(mate->m_pStartBoard->m_usRootPlies, 3);
  EXPECT_EQ(mate->m_pStartBoard->m_ucSquares[4], WHITE_KING);
  EXPECT_EQ(mate->m_pStartBoard->m_ucSquares[3], WHITE_QUEEN);
  EXPECT_EQ(mate->m_pStartBoard->m_ucSquares[60], BLACK_KING);

  const TChessProblem* selfmate = Read("2 s#2 { W: Ke1 B: Ke8 }", 2);
  EXPECT_EQ(selfmate->m_nType, PROBLEM_SELFMATE);
  EXPECT_EQ(selfmate->m_nPlies, 5);

  const TChessProblem* task = Read("7 NoMirror { FEN: 4k3/8/8/8/8/8/8/4K3 }", 7);
  EXPECT_EQ(task->m_nType, PROBLEM_MOVE_TASK);
  EXPECT_EQ(task->m_nPlies, 255);
  EXPECT_EQ(task->m_pStartBoard->m_usPliesLeft, 255);
  EXPECT_EQ(task->m_nRunOptions, RO_NOMIRROR);
}

// The largest mate and the largest selfmate meet at the same length: 2 * 300 - 1 and 2 * 299 + 1
// are both 599 plies. That is why the selfmate limit is one move lower.
TEST_F(ProblemFileReader, StipulationBounds) {
  EXPECT_EQ(Read("1 #300 { W: Ke1 B: Ke8 }")->m_nPlies, 599);
  EXPECT_EQ(Read("2 s#299 { W: Ke1 B: Ke8 }", 2)->m_nPlies, 599);
  EXPECT_EQ(Read("3 #1 { W: Ke1 B: Ke8 }", 3)->m_nPlies, 1);
  EXPECT_EQ(Read("4 s#0 { W: Ke1 B: Ke8 }", 4)->m_nPlies, 1);
}

// A default clause gives its options only to problems with the same number of moves: the #3 takes
// AllSolutions, the #2 keeps no option. The same clause twice does no harm, and the option's case
// does not matter.
TEST_F(ProblemFileReader, DefaultClausesApplyByNumberOfMoves) {
  const std::string text =
      "//!default #3 AllSolutions\n//!default #3 allsolutions\n"
      "1 #3 { W: Ke1 B: Ke8 }\n2 #2 { W: Ke1 B: Ke8 }";
  Read(text);
  EXPECT_EQ(m_Collection.m_mapProblems.at(1)->m_nRunOptions, RO_ALLSOLUTIONS);
  EXPECT_EQ(m_Collection.m_mapProblems.at(2)->m_nRunOptions, 0u);
}

// Three problems cover arguments that are given, left out or out of range. Keywords are accepted
// in either case, as threads and Requires show.
TEST_F(ProblemFileReader, OptionArguments) {
  const TChessProblem* p = Read(
      "1 #2 threads 1^0 GUICHECK { W: Ke1 B: Ke8 }\n"
      "2 #2 GUICHECKBESTDEFENCE 3 THREADS 1 SCHEDULERLEVELS 0 LICHESSLEVELS 1 GLOBREGMB 16 { W: Ke1 B: Ke8 }\n"
      "3 #2 THREADS 200 GUICHECKBESTDEFENCEANDAUX Requires kqk ONLYIFAVAIL KQK requires kqk "
      "ALLSOLUTIONSREQUIRES KRK { W: Ke1 B: Ke8 }");
  // In THREADS a^b the first number is the threads and the second the levels, so 1^0 sets levels
  // to 0, which differs from the unset -1 checked further down.
  EXPECT_EQ(p->m_nThreadsOption, 1);
  EXPECT_EQ(p->m_nLevelsOption, 0);
  EXPECT_EQ(p->m_nRunOptions, RO_GUICHECK);
  // GUICHECK takes an optional depth. The next lexem is no number here, so the depth is 1, and the
  // bracket must still be there to open the body.
  EXPECT_EQ(p->m_shGuiCheckDepth, 1);  // "{" was left for the option loop

  const TChessProblem* q = m_Collection.m_mapProblems.at(2);
  EXPECT_EQ(q->m_nRunOptions, RO_GUICHECKBESTDEFENCE);
  EXPECT_EQ(q->m_shGuiCheckDepth, 3);
  EXPECT_EQ(q->m_nThreadsOption, 1);
  EXPECT_EQ(q->m_nLevelsOption, -1);  // THREADS n leaves the levels unset
  EXPECT_EQ(q->m_shSchedulerLevelsOption, 0);
  EXPECT_EQ(q->m_shLichessLevelsOption, 1);
  EXPECT_EQ(q->m_nGlobRegMBOption, 16);

  const TChessProblem* r = m_Collection.m_mapProblems.at(3);
  EXPECT_EQ(r->m_nThreadsOption, 255);  // the low byte is negative: unset
  EXPECT_EQ(r->m_nRunOptions, RO_GUICHECK);
  // Requires and ONLYIFAVAIL fill the same set. Names keep their case, so KQK and kqk are two
  // entries, and the repeated kqk adds nothing.
  EXPECT_EQ(r->m_setRequires, (std::set<std::string>{"KQK", "kqk"}));
  EXPECT_EQ(r->m_setAllSolutionsRequires, (std::set<std::string>{"KRK"}));
}

// Asks for more than most machines have. The limits are taken from the machine running the test,
// so only bounds can be checked, not exact values.
TEST_F(ProblemFileReader, ThreadAndMemoryOptionsAreClampedToTheMachine) {
  const TChessProblem* p =
      Read("1 #2 THREADS 127^120 SCHEDULERLEVELS 30000 LICHESSLEVELS 30000 GLOBREGMB 999999999999 { W: Ke1 B: Ke8 }");
  const unsigned logical = GetNumberOfProcessorCores(true);
  EXPECT_LE(p->m_nThreadsOption, std::min(127u, logical));
  EXPECT_GE(p->m_nThreadsOption, 1);
  // The cast makes the upper bound catch negative values too: an unset -1 would become 4294967295
  // and fail.
  EXPECT_LE(static_cast<unsigned>(p->m_nLevelsOption), std::min(120u, logical));
  EXPECT_LE(static_cast<unsigned>(p->m_shSchedulerLevelsOption), logical);
  EXPECT_LE(static_cast<unsigned>(p->m_shLichessLevelsOption), logical);
  // The requested number does not fit into 32 bits, so a result above zero shows that it was
  // limited and did not wrap to a negative one.
  EXPECT_GT(p->m_nGlobRegMBOption, 0);
  // Memory is compared in units of 1024 * 1024 bytes; the added 1 leaves room for rounding.
  EXPECT_LE(static_cast<std::uint64_t>(p->m_nGlobRegMBOption), GetTotalPhysicalMemory() / (1024 * 1024) + 1);
}

// The argument is stored as text, put together from the lexems between the parentheses. Blanks
// vanish but commas stay, so (e4, d5) gives e4,d5 and (e4 d5) gives e4d5. Empty parentheses still
// make an entry, and OFF is kept as a word.
TEST_F(ProblemFileReader, SpecialHeuristicOptions) {
  const TChessProblem* p = Read(
      "1 #2 SH_KEYSQUARE (e4, d5) sh_keyline OFF SH_DONTLETFIGUREUNBLOCK (e4 d5) SH_SEASNAKE () "
      "SH_ZUGZWANG (a1) SH_ZUGZWANG (b2) { W: Ke1 B: Ke8 }");
  EXPECT_EQ(p->m_mapHeuristicOptions.at(SH_KEYSQUARE), "e4,d5");
  EXPECT_EQ(p->m_mapHeuristicOptions.at(SH_KEYLINE), "OFF");
  EXPECT_EQ(p->m_mapHeuristicOptions.at(SH_DONTLETFIGUREUNBLOCK), "e4d5");
  EXPECT_EQ(p->m_mapHeuristicOptions.at(SH_SEASNAKE), "");
  EXPECT_EQ(p->m_mapHeuristicOptions.at(SH_ZUGZWANG), "a1b2");  // a repeated option appends
}

// Reads the three kinds of header line together: tags, a variant block and sort indications. Tag
// text is taken up to the line end, so the blank after my tag belongs to the tag.
TEST_F(ProblemFileReader, TagsVariantsAndSortIndications) {
  const TChessProblem* p = Read(
      "1 #2\n//#TAGS\n//#roszada\n//#\n//#my tag \n//!VARIANTS\n//!{Main variant} e2-e4+[a quiet move] e7-e5\n"
      "//!{Main variant} d2-d4\n//!d2-d4\n//!ENDVARIANTS\n//@SortIndications: e2-e4; 2.Nb1-c3\n"
      "{ W: Ke1 B: Ke8 }");
  // The Polish theme tag is shown in English; an empty tag is a tag.
  EXPECT_EQ(p->m_setTags, (std::set<std::string>{"", "castling", "my tag "}));
  // The global tag set knows the tag by its translated name too.
  EXPECT_TRUE(g_AllTags.contains("castling"));
  // Three variant lines give two entries because the name is the key: Main variant stands twice,
  // and the line without braces goes under the empty name.
  ASSERT_EQ(p->m_mapVariants.size(), 2u);
  // The first line of that name had two moves and the second has one, so a size of 1 tells which
  // was kept.
  EXPECT_EQ(p->m_mapVariants.at("Main variant").m_vMoves.size(), 1u);  // the later one replaced it
  EXPECT_EQ(p->m_mapVariants.at("").m_vMoves.size(), 1u);
  // Writing the indications back as text shows that the move number in 2.Nb1-c3 was kept.
  EXPECT_EQ(JoinSortIndications(p->m_SortIndications), "e2-e4; 2.Nb1-c3");
}

// The block has no end line, so the opening bracket of the body has to close it without losing the
// last variant.
TEST_F(ProblemFileReader, VariantBlockWithoutItsEndAndPolishMainVariant) {
  // Set before the read, because the variant is translated when it is read and the translated name
  // becomes its key in the map.
  g_LanguageId = LANGUAGE_POLISH;
  const TChessProblem* p =
      Read("1 #2\n//!VARIANTS\n//!{Main variant} e2-e4 e7-e5[ruch]\n//!{Try} d2-d4\n{ W: Ke1 B: Ke8 }");
  ASSERT_EQ(p->m_mapVariants.size(), 2u);
  const TVariant& main = p->m_mapVariants.at("Wariant główny");
  EXPECT_EQ(main.m_wsName, "Wariant główny");
  EXPECT_EQ(main.m_vMoves[1].m_wsComment, "ruch");
}

// A description runs to the end of its line and loses the blanks around it. The section keywords
// may be shortened, as d, wh and bl show, and a square without a letter, such as b2, means a pawn.
TEST_F(ProblemFileReader, DescriptionsAndPositionKeywords) {
  const TChessProblem* p = Read(
      "1 #2 { Description:   two words  \n White: Ke1, Qd1, Pa2, b2 Black: Ke8, Pa7 }\n"
      "2 #2 { d: x\n wh: Ke1 bl: Ke8 }\n3 #2 { WHITE: Ke1 BLACK: }");
  EXPECT_EQ(p->m_wsDescription, "two words");
  EXPECT_EQ(p->m_pStartBoard->m_ucSquares[8], WHITE_PAWN);
  EXPECT_EQ(p->m_pStartBoard->m_ucSquares[9], WHITE_PAWN);
  EXPECT_EQ(p->m_pStartBoard->m_ucSquares[48], BLACK_PAWN);
  EXPECT_EQ(m_Collection.m_mapProblems.at(2)->m_wsDescription, "x");
  EXPECT_EQ(m_Collection.m_mapProblems.at(3)->m_pStartBoard->m_ucSquares[60], EMPTY);  // an empty Black list
}

// The Polish letters H, S, G and W stand for queen, knight, bishop and rook. A small letter works
// as well: hd8 puts a black queen on 59.
TEST_F(ProblemFileReader, PolishFigureLetters) {
  const TChessProblem* p = Read("1 #2 { W: Ke1, Hd1, Sb1, Gc1, Wa1, Pe2 B: Ke8, hd8 }");
  const std::uint8_t* s = p->m_pStartBoard->m_ucSquares;
  EXPECT_EQ(s[3], WHITE_QUEEN);
  EXPECT_EQ(s[1], WHITE_KNIGHT);
  EXPECT_EQ(s[2], WHITE_BISHOP);
  EXPECT_EQ(s[0], WHITE_ROOK);
  EXPECT_EQ(s[12], WHITE_PAWN);
  EXPECT_EQ(s[59], BLACK_QUEEN);
}

// Moves are compared as from-to/promotion in square indices: Qd1-d8 is 3-59/0, and 0-0 is the
// king's move 4-6/0. A promotion puts a nonzero figure after the slash. Answers and expected
// orders go into separate lists, each with its own run option.
TEST_F(ProblemFileReader, AnswersAndExpectedOrders) {
  const TChessProblem* p = Read(
      "1 #2 { W: Ke1, Qd1, Ra1, Rh1 B: Ke8 SOLUTION: Qd1-d8 Qd1-h5 , 0-0, 0-0-0, d7-d8N Qd1:d7 }\n"
      "2 #2 { W: Ke1 B: Ke8 SWM: Ke1-e2, Ke1-d2 }\n3 #2 { W: Ke1 B: Ke8 ExpectedSortWhiteMovesOnly: Ke1-e2 }\n"
      "4 #2 { W: Ke1 B: Ke8 A: Ke1-e2 SWM: Ke1-d2 }");
  EXPECT_EQ(p->m_nRunOptions, RO_EXPECTEDANSWERS);
  // Six moves from a list that is only partly separated by commas. Between ordinary moves a blank
  // is enough; after castling a comma is needed, as one of the error cases shows.
  EXPECT_EQ(cptest::MovesText(p->m_lExpectedAnswers), "3-59/0 3-39/0 4-6/0 4-2/0 51-59/16 3-51/0 ");
  EXPECT_EQ(m_Collection.m_mapProblems.at(2)->m_nRunOptions, RO_EXPECTEDSORTWHITEMOVES);
  EXPECT_EQ(cptest::MovesText(m_Collection.m_mapProblems.at(2)->m_lExpectedSortWhiteMoves), "4-12/0 4-11/0 ");
  // The Only form sets two options: the one for the expected order and the one that restricts it.
  EXPECT_EQ(m_Collection.m_mapProblems.at(3)->m_nRunOptions, RO_EXPECTEDSORTWHITEMOVES | RO_EXPECTEDSORTWHITEMOVESONLY);
  const TChessProblem* both = m_Collection.m_mapProblems.at(4);
  EXPECT_EQ(both->m_nRunOptions, RO_EXPECTEDANSWERS | RO_EXPECTEDSORTWHITEMOVES);
  EXPECT_EQ(cptest::MovesText(both->m_lExpectedAnswers), "4-12/0 ");
  EXPECT_EQ(cptest::MovesText(both->m_lExpectedSortWhiteMoves), "4-11/0 ");
}

// The position written here has only kings, and e2-e4 cannot be played from it, so the game starts
// from the initial position. Six moves leave 255 - 6 = 249 plies on the current board, while the
// start board keeps 255.
TEST_F(ProblemFileReader, MoveSectionPlaysFromTheInitialPosition) {
  const TChessProblem* p = Read("1 #2 { W: Ke1 B: Ke8 Moves: e2-e4 d7-d5 e4-e5 f7-f5 e5:f6 Ng8:f6 A: Ke1-e2 }");
  // A move sequence has no stipulation.
  EXPECT_EQ(p->m_nType, PROBLEM_MOVE_TASK);
  EXPECT_EQ(p->m_nPlies, 255);
  const TChessboard* start = p->m_pStartBoard;
  EXPECT_EQ(start->m_ucSquares[0], WHITE_ROOK);
  EXPECT_EQ(start->m_ucSquares[12], WHITE_PAWN);  // the initial position
  EXPECT_EQ(start->m_usPliesLeft, 255);
  const TChessboard* current = p->m_pCurrentBoard;
  EXPECT_EQ(current->m_usPliesLeft, 255 - 6);
  EXPECT_EQ(current->m_ucSquares[45], BLACK_KNIGHT);  // f6, after the en-passant capture was taken back
  EXPECT_EQ(current->m_ucSquares[37], EMPTY);         // the f5 pawn went en passant
  int plies = 0;
  // The current board hangs on the boards before it through m_pParent. Walking back counts one
  // step for each move played and ends at the start board, which must be in that chain.
  for (const TChessboard* b = current; b != start; b = b->m_pParent) ++plies;
  EXPECT_EQ(plies, 6);
  EXPECT_EQ(cptest::MovesText(p->m_lExpectedAnswers), "4-12/0 ");
}

// The text 0-0 names no side, so it has to follow whose turn it is: the first one puts White's
// king on g1 (6), the second Black's on g8 (62).
TEST_F(ProblemFileReader, MoveSectionCastlesForTheSideToMove) {
  const TChessProblem* p = Read("1 { W: Ke1 B: Ke8 Moves: e2-e4 e7-e5 Ng1-f3 Ng8-f6 Bf1-c4 Bf8-c5 0-0 0-0 }");
  const TChessboard* current = p->m_pCurrentBoard;
  EXPECT_EQ(current->m_ucSquares[6], WHITE_KING);
  EXPECT_EQ(current->m_ucSquares[5], WHITE_ROOK);
  EXPECT_EQ(current->m_ucSquares[62], BLACK_KING);
  EXPECT_EQ(current->m_ucSquares[61], BLACK_ROOK);
}

// Both positions are possible starts. Castling on the first move fits only the one written here.
// In the second text, 0-0 cannot be the first move of a normal game and e7-e5 finds no pawn in the
// FEN, so it is refused.
TEST_F(ProblemFileReader, MoveSectionPlaysFromThePositionWrittenWithIt) {
  // A game that went on from a set-up position: White castles there.
  const TChessProblem* p = Read("1 { FEN: r3k2r/8/8/8/8/8/8/R3K2R Moves: 0-0 0-0-0 Ra1-a8 }");
  ASSERT_NE(p, nullptr);
  const TChessboard* start = p->m_pStartBoard;
  EXPECT_EQ(start->m_ucSquares[4], WHITE_KING);
  EXPECT_EQ(start->m_ucSquares[12], EMPTY);  // not the initial position
  const TChessboard* current = p->m_pCurrentBoard;
  EXPECT_EQ(current->m_ucSquares[6], WHITE_KING);
  EXPECT_EQ(current->m_ucSquares[5], WHITE_ROOK);
  // Black castles long, which takes the king to c8 (58) and the rook from a8 to d8. That leaves a8
  // (56) free for White's rook.
  EXPECT_EQ(current->m_ucSquares[58], BLACK_KING);
  EXPECT_EQ(current->m_ucSquares[56], WHITE_ROOK);  // up the file Black left open
  EXPECT_EQ(current->m_usPliesLeft, 255 - 3);
  // A line that plays from neither position names the move refused.
  EXPECT_THROW(Read("2 { FEN: r3k2r/8/8/8/8/8/8/R3K2R Moves: 0-0 e7-e5 }", 2), ChessException);
}

// An empty list has to stop at whatever follows it: the next keyword, the closing bracket or the
// Moves section. The last problem also has no moves after Moves, and is still a move task.
TEST_F(ProblemFileReader, ListsWithoutMenAreRead) {
  // A position set up without White men, or without Black men, is written
  // with an empty list.
  const TChessProblem* p = Read(
      "1 #2 { White:\n Black: Ke8 }\n2 #2 { White: Ke1 Black: }\n"
      "3 { White: Ke1 Black: Moves: }");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_pStartBoard->m_ucSquares[60], BLACK_KING);
  EXPECT_EQ(m_Collection.m_mapProblems.at(2)->m_pStartBoard->m_ucSquares[4], WHITE_KING);
  EXPECT_EQ(m_Collection.m_mapProblems.at(3)->m_nType, PROBLEM_MOVE_TASK);
}

// The number is the key of the collection, so the second problem 7 takes the place of the first.
// Its #4 gives 2 * 4 - 1 = 7 plies, where the #1 would have given 1.
TEST_F(ProblemFileReader, RedefinitionReplacesTheEarlierProblem) {
  Read("7 #1 { W: Kh1 B: Kh8 }\n7 #4 { W: Ka1 B: Ka8 }", 7);
  ASSERT_EQ(m_Collection.m_mapProblems.size(), 1u);
  EXPECT_EQ(m_Collection.m_mapProblems.at(7)->m_nPlies, 7);
}

// Puts comments where they could break the parsing: before the number, after the header, inside a
// list of men and after the last problem. The queen on d1 shows that the list went on after its
// comment.
TEST_F(ProblemFileReader, CommentsAndCommentLines) {
  const TChessProblem* p = Read(
      "// a comment line\n/* a block */ 1 #2 // after the header\n"
      "//@ another kind of at-line is a comment\n{ W: Ke1 /* in a list */, Qd1 B: Ke8 } // end\n"
      "//@ at the very end");
  EXPECT_EQ(p->m_pStartBoard->m_ucSquares[3], WHITE_QUEEN);
  EXPECT_EQ(m_Collection.m_mapProblems.size(), 1u);
}

// Without the mark on the first line the bytes are taken as Windows-1250 and converted. With it
// they are taken as UTF-8, where the single byte 9C is no valid sequence and becomes the three
// bytes of U+FFFD.
TEST_F(ProblemFileReader, LegacyCodePageAndLineEnds) {
  // "ą" and "ś" in Windows-1250, CR LF line ends.
  const std::string legacy = "1 #2\r\n//#TAGS\r\n//#\xB9\r\n{\r\n\tDesc: za\x9C\r\n\tW: Ke1\r\n\tB: Ke8\r\n}\r\n";
  const TChessProblem* p = Read(legacy);
  EXPECT_EQ(p->m_wsDescription, "zaś");
  EXPECT_EQ(p->m_setTags, (std::set<std::string>{"ą"}));
  // The same text marked as UTF-8 keeps its bytes, a malformed sequence
  // shown as U+FFFD.
  TChessProblemFile other;
  ReadProblemTextInto("UTF-8\n" + legacy, other);
  EXPECT_EQ(other.m_mapProblems.at(1)->m_wsDescription, "za\xEF\xBF\xBD");
  TChessProblemFile utf8;
  // Blanks and a tab before the mark do not keep it from being recognised.
  ReadProblemTextInto("  \tUTF-8\n1 #2 { Desc: zaś\n W: Ke1 B: Ke8 }", utf8);
  EXPECT_EQ(utf8.m_mapProblems.at(1)->m_wsDescription, "zaś");
}

// Reading alone sets this flag; no solving has taken place.
TEST_F(ProblemFileReader, SolvedPositionsStoreFollowsTheStartPosition) {
  const TChessProblem* p = Read("1 #2 { W: Ke1, Qd1 B: Ke8 }");
  EXPECT_EQ(p->m_bSolvedPositionsToRead, 1);
}

// With true as the last argument, a missing path gives a collection with one starter problem,
// number 1 and a mate in two (3 plies). With false the same situation is an error.
TEST_F(ProblemFileReader, MissingFileIsCreatedWhenAsked) {
  TTempFolder folder;
  const std::string path = folder.File("new.cp");
  TChessProblemFile collection;
  ReadProblemFileInto(path, collection, true);
  ASSERT_EQ(collection.m_mapProblems.size(), 1u);
  const TChessProblem* p = collection.m_mapProblems.at(1);
  EXPECT_EQ(p->m_nPlies, 3);
  EXPECT_EQ(p->m_wsDescription, "Click here to change problem description");
}

// The two files differ only in the stipulation, so the length tells which one was read: 5 plies
// for the #3 in the cpx file, 3 for the #2 in the cp file.
TEST_F(ProblemFileReader, CompatibilityModeReadsTheCompanionFile) {
  TTempFolder folder;
  cptest::WriteBytes(folder.File("c.cpx"), "1 #3 { W: Ke1 B: Ke8 }");
  cptest::WriteBytes(folder.File("c.cp"), "1 #2 { W: Ke1 B: Ke8 }");
  TChessProblemFile collection;
  // Has to be set before the read, which looks for the companion file only in this mode. The path
  // passed is the same in both reads.
  collection.m_Settings.m_nCommentCompatibilityMode = 1;
  ReadProblemFileInto(folder.File("c.cp"), collection, false);
  EXPECT_EQ(collection.m_mapProblems.at(1)->m_nPlies, 5);
  TChessProblemFile plain;
  ReadProblemFileInto(folder.File("c.cp"), plain, false);
  EXPECT_EQ(plain.m_mapProblems.at(1)->m_nPlies, 3);
}

}  // namespace
