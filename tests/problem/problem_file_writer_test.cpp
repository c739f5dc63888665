/*
 * Feeds problem texts to the reader, has the writer turn the resulting collection back into text,
 * and compares that with exact expected strings or with a second read. Format tests stay in memory
 * through ReadProblemTextInto and ProblemFileText. Tests of backups, change detection and new
 * collections use real files in a temporary folder. The interface language is a global that
 * changes what is written, so tests that depend on another language set it before they read or
 * write.
 */
#include "problem/problem_file_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/special_heuristic_bits.h"
#include "board/text_error.h"
#include "platform/language.h"
#include "platform/processors.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"
#include "problem/run_options.h"
#include "problem/theme_tags.h"
#include "problem_file_test_support.h"
#include "recording_host.h"

namespace {

using cptest::ReadBytes;
using cptest::TTempFolder;
using cptest::WriteBytes;

// The tag table is completed and the language set to English before each test. Some tests leave
// g_LanguageId on another language, and TearDown puts it back so that the next test does not
// inherit it.
class ProblemFileWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    CompleteThemeTagTable();
    g_LanguageId = LANGUAGE_ENGLISH;
  }
  void TearDown() override { g_LanguageId = LANGUAGE_ENGLISH; }
};

// One read followed by one save, with the text the reader kept for the answer lists still in
// place. Lists whose moves are unchanged therefore come back in their original spelling.
std::string TextOf(const std::string& fileText) {
  TChessProblemFile collection;
  ReadProblemTextInto(fileText, collection);
  return ProblemFileText(collection, true);
}

// The text a save writes for lists that no file wrote: what the reader
// kept of the file's own text is dropped first.
std::string GeneratedTextOf(const std::string& fileText) {
  TChessProblemFile collection;
  ReadProblemTextInto(fileText, collection);
  // With the kept text emptied, the writer has to build both lists from the parsed moves, which
  // shows its own format instead of an echo of the input.
  for (auto& [id, problem] : collection.m_mapProblems) {
    problem->m_WrittenAnswers = {};
    problem->m_WrittenSortWhiteMoves = {};
  }
  return ProblemFileText(collection, true);
}

TEST_F(ProblemFileWriter, PlainMateInTwoIsWrittenExactly) {
  // Qd1 and Ke1 become the last FEN rank, 3QK3: three empty squares a to c, the queen on d, the
  // king on e, three empty squares f to h. The piece lists of the input are replaced by this one
  // FEN line.
  EXPECT_EQ(TextOf("1 #2 { W: Ke1, Qd1 B: Ke8 }"), "UTF-8\n\n\n1 #2\n{\n\tFEN: 4k3/8/8/8/8/8/8/3QK3\n}\n");
}

TEST_F(ProblemFileWriter, HeadersOfEachType) {
  EXPECT_EQ(TextOf("1 s#3 { W: Ke1 B: Ke8 }"), "UTF-8\n\n\n1 s#3\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n}\n");
  // Without a stipulation its place in the header stays empty, hence the two blanks between the
  // number and the option.
  EXPECT_EQ(TextOf("5 NoMirror { W: Ke1 B: Ke8 }"), "UTF-8\n\n\n5  NoMirror\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n}\n");
}

TEST_F(ProblemFileWriter, OptionWordsInTheirOrder) {
  // The options are given in another order and partly in other letter case than expected. The
  // output must follow the writer's fixed order and spelling, so NOGLOBREG comes back as
  // NoGlobReg.
  const std::string text = TextOf(
      "1 #2 BruteForce UsePredefinedSettings StopOn4Sol NoMirror GUICHECK 2 THREADS 1^1 Requires KQK "
      "SH_KEYSQUARE (e4) SH_KEYLINE OFF NOGLOBREG { W: Ke1 B: Ke8 }");
  EXPECT_NE(text.find("1 #2 NoMirror StopOn4Sol GUICHECK 2 THREADS 1^1 UsePredefinedSettings BruteForce Requires KQK "
                      "NoGlobReg SH_KEYLINE OFF SH_KEYSQUARE (e4)\n"),
            std::string::npos)
      << text;
  // Each word once.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
}

TEST_F(ProblemFileWriter, AnswersAndMoves) {
  // The moves are separated by a blank in the input and by a comma and a blank in generated text.
  EXPECT_EQ(GeneratedTextOf("1 #2 { W: Ke1, Qd1, Pe5 B: Ke8, Pd6 A: Qd1-d8 e5:d6 }"),
            "UTF-8\n\n\n1 #2\n{\n\tFEN: 4k3/8/3p4/4P3/8/8/8/3QK3\n\tAnswer: Qd1-d8, e5:d6\n}\n");
  // The text places only two kings, but with a Moves list the FEN written is the full initial
  // array from which those moves are played.
  const std::string game = GeneratedTextOf("3 { W: Ke1 B: Ke8 Moves: e2-e4 d7-d5 e4:d5 A: Qd1-d3 }");
  EXPECT_NE(game.find("\tFEN: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\n   Moves:     e2-e4 d7-d5 e4:d5\n"
                      "\tAnswer: Qd1-d3\n}\n"),
            std::string::npos)
      << game;
}

// The position of the answer tests: White Ke1, Rb1, Qf6; Black Ke8.
constexpr const char* kAnswerPosition = "UTF-8\n1 #2\n{\n\tFEN: 4k3/8/5Q2/8/8/8/8/1R2K3\n";

// Each section is a different spelling of the lists: short and long keywords, odd blanks,
// comments, an empty list, a line break inside a list, and two sections in one problem. All of
// them must survive a save byte for byte.
TEST_F(ProblemFileWriter, AnswerSectionsAreWrittenBackAsTheyWereWritten) {
  const char* const sections[] = {
      "\tAnswer: Qf6-d4",
      "\tA: Qf6-d4 Rb1-b8",
      "  Solution:Qf6-d4 ,  0-0-0",
      "\tAnswer: Qf6-d4, /* the try */ Rb1-b8 // and the key",
      "\tAnswer:",
      "\tAnswer: Qf6-d4,\n\t\tRb1-b8",
      "\tExpectedSortWhiteMoves: Qf6-d4,Rb1-b8",
      "\tAnswer: Qf6-d4\n\tExpectedSortWhiteMovesOnly: Qf6-d4, Rb1-b8",
      "\tAnswer: Qf6-d4\n\tA: Rb1-b8",
  };
  for (const char* section : sections) {
    SCOPED_TRACE(section);
    const std::string saved = TextOf(kAnswerPosition + std::string(section) + "\n}\n");
    // The line end before the section and the closing brace right after it pin both edges, so an
    // added blank, comma or comment next to the section fails the search.
    EXPECT_NE(saved.find(std::string("\n") + section + "\n}\n"), std::string::npos) << saved;
    // Read and saved again, nothing grows: no blank, no comment twice.
    EXPECT_EQ(TextOf(saved), saved);
  }
}

TEST_F(ProblemFileWriter, AnAnswerThatNoLongerFitsThePositionIsKeptAsWritten) {
  TTempFolder folder;
  const std::string path = folder.File("answers.cp");
  WriteBytes(path, kAnswerPosition + std::string("\tAnswer: Qf6-d4\n\tSWM: Rb1-b7, Qf6-f7\n}\n"));
  // Squares count from a1 = 0 along the ranks, eight to a rank: f6 is 5 * 8 + 5 = 45, d6 is 5 * 8
  // + 3 = 43 and b1 is 1.
  constexpr int f6 = 45, d6 = 43, b1 = 1;
  std::string lastSave;
  // The first pass saves the position as read, and the second saves it after the pieces have
  // moved. The third reads a file whose lists already disagree with its position, so the reader
  // too has to keep such lists.
  for (int save = 0; save < 3; ++save) {
    SCOPED_TRACE(save);
    TChessProblemFile collection;
    ReadProblemFileInto(path, collection, false);
    TChessProblem* problem = collection.m_mapProblems.at(1);
    // The queen and the rook leave the squares the lists name.
    if (save == 1) {
      problem->m_pStartBoard->m_ucSquares[f6] = EMPTY;
      problem->m_pStartBoard->m_ucSquares[d6] = WHITE_QUEEN;
      problem->m_pStartBoard->m_ucSquares[b1] = EMPTY;
    }
    WriteProblemFile(path, collection);
    const std::string bytes = ReadBytes(path);
    EXPECT_NE(bytes.find("\n\tAnswer: Qf6-d4\n\tSWM: Rb1-b7, Qf6-f7\n}\n"), std::string::npos) << bytes;
    // Only the third save can be compared with the one before it, because the second changed the
    // FEN on purpose.
    if (save == 2) {
      EXPECT_EQ(bytes, lastSave);
    }
    lastSave = bytes;
  }
}

TEST_F(ProblemFileWriter, AListThatNoLongerHoldsTheMovesReadIsWrittenAnew) {
  TChessProblemFile collection;
  ReadProblemTextInto(kAnswerPosition + std::string("\tA: Qf6-d4 Rb1-b8\n}\n"), collection);
  // Dropping Rb1-b8 makes the list differ from what the kept text says. Writing that text back
  // would bring the removed move back to life, so the writer generates the section, now with the
  // keyword Answer instead of A.
  collection.m_mapProblems.at(1)->m_lExpectedAnswers.m_vMoves.pop_back();
  const std::string saved = ProblemFileText(collection, true);
  EXPECT_NE(saved.find("\n\tAnswer: Qf6-d4\n}\n"), std::string::npos) << saved;
}

TEST_F(ProblemFileWriter, AnAnswerWithTextTheFileEncodingWouldChangeIsWrittenAnew) {
  // A Windows-1250 comment inside the list: the list is written anew and the
  // comment, in UTF-8, goes before the problem as every other comment.
  const std::string saved = TextOf("1 #2\n{\n\tFEN: 4k3/8/5Q2/8/8/8/8/1R2K3\n\tA: Qf6-d4 /* \xB9 */\n}\n");
  EXPECT_NE(saved.find("/* \xC4\x85 */\n1 #2\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\n\tAnswer: Qf6-d4\n}\n"), std::string::npos) << saved;
}

TEST_F(ProblemFileWriter, VariantsTagsAndSortIndications) {
  g_LanguageId = LANGUAGE_POLISH;
  // The language is already Polish when the text is read, yet the English tag castling is
  // recognised and comes out as roszada. The user's own tag mine has no translation and stays as
  // it is. In the sort indications 0-0 is rewritten as the king's move e1>g1.
  const std::string text = TextOf(
      "1 #2\n//#TAGS\n//#castling\n//#mine\n//!VARIANTS\n//!{Main variant} e2-e4[good] e7-e5\n"
      "//!ENDVARIANTS\n//@SortIndications: 0-0; ~3.Nb1-c3+\n{ W: Ke1 B: Ke8 }");
  // Tags in the interface language; the main variant always in English.
  EXPECT_NE(text.find("//#TAGS\n//#mine\n//#roszada\n//!VARIANTS\n//!{Main variant} e2-e4[good] e7-e5\n"
                      "//!ENDVARIANTS\n//@SortIndications: e1>g1; ~3.Nb1-c3+\n{\n"),
            std::string::npos)
      << text;
}

TEST_F(ProblemFileWriter, AnswersThatNoMoveTextCarries) {
  // A move from d1 to d1 and promotions to a pawn or a king are no chess moves, but as answers
  // they must not be lost. The queen's letter is dropped in the first, and the promotion letters
  // are kept in the others.
  EXPECT_NE(GeneratedTextOf("1 #2 { W: Ke1, Qd1 B: Ke8 A: Qd1-d1, e7-e8P, e7-e8K }")
                .find("\tAnswer: d1-d1, e7-e8P, e7-e8K\n"),
            std::string::npos);
}

TEST_F(ProblemFileWriter, TwoMainVariantsKeepTheirNames) {
  // Wariant główny is the Polish name of the main variant. Writing it in English as well would
  // leave two variants with the same name, so here both keep the name they were read with.
  const std::string text = TextOf(
      "UTF-8\n1 #2\n//!VARIANTS\n//!{Main variant} e2-e4\n//!{Wariant główny} d2-d4\n//!ENDVARIANTS\n{ W: Ke1 B: Ke8 "
      "}");
  EXPECT_NE(text.find("//!{Main variant} e2-e4\n//!{Wariant główny} d2-d4\n"), std::string::npos) << text;
}

TEST_F(ProblemFileWriter, SampleCollectionRoundTripsWithNothingLost) {
  TChessProblemFile first;
  ReadProblemFileInto(cptest::SampleFile("every_feature.cp"), first, false);
  // The look-ups further down use the numbers 1, 2, 3, 5 and 7, which are then all the problems
  // there are. The numbering has gaps that a save must not close.
  ASSERT_EQ(first.m_mapProblems.size(), 5u);
  TTempFolder folder;
  const std::string path = folder.File("saved.cp");
  WriteProblemFile(path, first);
  TChessProblemFile second;
  ReadProblemFileInto(path, second, false);
  cptest::ExpectSameCollection(first, second);
  // A second save gives the same text.
  EXPECT_EQ(ProblemFileText(second, true), ReadBytes(path));

  // The sample holds every option: nothing of it may have been dropped.
  const TChessProblem* all = second.m_mapProblems.at(1);
  // Three flags are masked out, so this comparison says nothing about them. The remaining bits
  // must match exactly: a lost option fails, and so does an extra one.
  EXPECT_EQ(all->m_nRunOptions & ~(RO_EXPECTEDSORTWHITEMOVES | RO_EXPECTEDSORTWHITEMOVESONLY | RO_GUICHECKBESTDEFENCE),
            RO_NOMIRROR | RO_ALLSOLUTIONS | RO_EXPECTEDANSWERS | RO_STOPONDUAL | RO_STOPON3SOL | RO_STOPON4SOL |
                RO_USEMAINVARIANTASSORTINDICATIONS | RO_NOGLOBREG | RO_SAFEMODE | RO_MIRRORONLY | RO_GUICHECK |
                RO_REQUIRESSYZYGY | RO_ALLSOLUTIONSREQUIRESSYZYGY | RO_HYBRIDBRUTEFORCE | RO_BRUTEFORCE |
                RO_USEPREDEFINEDSETTINGS);
  EXPECT_EQ(all->m_shGuiCheckDepth, 3);
  EXPECT_GE(all->m_nLevelsOption, 0);
  EXPECT_EQ(all->m_shSchedulerLevelsOption, 1);
  EXPECT_EQ(all->m_shLichessLevelsOption, 1);
  EXPECT_EQ(all->m_nGlobRegMBOption, 64);
  EXPECT_EQ(all->m_bStopRelaxOnFirstSolution, 1);
  EXPECT_EQ(all->m_setAllSolutionsRequires, (std::set<std::string>{"KQKR"}));
  EXPECT_EQ(all->m_mapHeuristicOptions.size(), 5u);
  EXPECT_EQ(all->m_mapHeuristicOptions.at(SH_KEYSQUARE), "e4,d5");
  EXPECT_EQ(all->m_lExpectedAnswers.Size(), 5u);
  EXPECT_EQ(all->m_wsDescription, "A mate in two — ąęśćźżół, Ĝ and 中文");
  EXPECT_EQ(all->m_setTags, (std::set<std::string>{"castling", "favourites", "my own tag"}));
  EXPECT_EQ(all->m_SortIndications.m_mapByMoveNumber.size(), 4u);
  const TChessProblem* selfmate = second.m_mapProblems.at(2);
  EXPECT_EQ(selfmate->m_nThreadsOption, 255);
  // The expected level count depends on the machine running the test: 2 with two or more cores, 1
  // with a single core.
  EXPECT_EQ(selfmate->m_nLevelsOption, std::min<int>(2, GetNumberOfProcessorCores(true)));
  EXPECT_EQ(selfmate->m_nRunOptions,
            RO_GUICHECK | RO_ALLSOLUTIONS | RO_EXPECTEDSORTWHITEMOVES | RO_EXPECTEDSORTWHITEMOVESONLY);
  EXPECT_EQ(selfmate->m_lExpectedSortWhiteMoves.Size(), 3u);
  const TChessProblem* game = second.m_mapProblems.at(3);
  EXPECT_EQ(cptest::LineText(game).size(), cptest::LineText(first.m_mapProblems.at(3)).size());
  // The current board stands at the end of the game line: twelve plies below 255 leaves 243.
  EXPECT_EQ(game->m_pCurrentBoard->m_usPliesLeft, 255 - 12);
  EXPECT_EQ(game->m_nRunOptions, RO_NOMIRROR | RO_EXPECTEDANSWERS | RO_EXPECTEDSORTWHITEMOVES);
  EXPECT_EQ(second.m_mapProblems.at(5)->m_nRunOptions, RO_ALLSOLUTIONS | RO_EXPECTEDANSWERS);
  EXPECT_EQ(second.m_mapProblems.at(5)->m_mapVariants.size(), 2u);
  EXPECT_EQ(second.m_mapProblems.at(7)->m_nPlies, 7);
}

TEST_F(ProblemFileWriter, RoundTripUnderEveryLanguageAndWithLineEnds) {
  const std::string sample = ReadBytes(cptest::SampleFile("every_feature.cp"));
  std::string crlf;
  for (const char c : sample) {
    // A carriage return goes in before each line feed, which turns the sample into its Windows
    // form without touching other bytes.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  for (const std::int32_t language : {LANGUAGE_POLISH, LANGUAGE_ENGLISH, LANGUAGE_UKRAINIAN}) {
    SCOPED_TRACE(language);
    g_LanguageId = language;
    TChessProblemFile lf, windows, again;
    ReadProblemTextInto(sample, lf);
    ReadProblemTextInto(crlf, windows);
    cptest::ExpectSameCollection(lf, windows);
    // Writing and reading happen under the same language here, because tag names in the text
    // follow the language. The collections are new in each round, so nothing carries over from the
    // language before.
    ReadProblemTextInto(ProblemFileText(lf, true), again);
    cptest::ExpectSameCollection(lf, again);
  }
}

TEST_F(ProblemFileWriter, LegacyFileIsSavedAsUtf8) {
  TTempFolder folder;
  const std::string path = folder.File("old.cp");
  // The escaped bytes are Windows-1250 letters, for example 9C for ś, 9F for ź and B3 for ł. No
  // UTF-8 line precedes them, so they are decoded as such, and the save must turn them into UTF-8
  // and add that line.
  WriteBytes(path, "1 #2 { Desc: za\x9C\x9F\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1\n W: Ke1 B: Ke8 }");
  TChessProblemFile collection;
  ReadProblemFileInto(path, collection, false);
  EXPECT_EQ(collection.m_mapProblems.at(1)->m_wsDescription, "zaśźółć gęślą jaźń");
  WriteProblemFile(path, collection);
  const std::string saved = ReadBytes(path);
  EXPECT_EQ(saved.substr(0, 6), "UTF-8\n");
  EXPECT_NE(saved.find("\tDescription: zaśźółć gęślą jaźń\n"), std::string::npos);
  EXPECT_EQ(saved.find('\r'), std::string::npos);
}

TEST_F(ProblemFileWriter, SaveKeepsTheOldFileAsBackupAndArmsTheWatch) {
  TTempFolder folder;
  const std::string path = folder.File("c.cp");
  WriteBytes(path, "1 #2 { W: Ke1 B: Ke8 }");
  TChessProblemFile collection;
  ReadProblemFileInto(path, collection, false);
  collection.SetPath(path);
  // The added option makes the new text differ from the old in content, so the backup and the
  // saved file cannot be mistaken for each other.
  collection.m_mapProblems.at(1)->m_nRunOptions |= RO_NOMIRROR;
  WriteProblemFile(path, collection);
  // The backup holds the original bytes, not the old problem in the writer's layout.
  EXPECT_EQ(ReadBytes(path + ".BAK"), "1 #2 { W: Ke1 B: Ke8 }");
  EXPECT_NE(ReadBytes(path).find("1 #2 NoMirror\n"), std::string::npos);
  // The program's own write is no outside change.
  EXPECT_NE(collection.m_hChange, INVALID_CHANGE_HANDLE);
  EXPECT_FALSE(collection.TestForOutsideChange());
  // No temporary file is left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++files;
  // The two files are c.cp and c.cp.BAK.
  EXPECT_EQ(files, 2);
}

// A save compares the file it would write over with what the collection
// last read from it or wrote to it; the file the reader reads is the one
// compared, with its "x" in compatibility mode.
TEST_F(ProblemFileWriter, ASaveTellsAFileChangedSinceItWasReadOrWritten) {
  // One row describes a read, an optional write by another program and the path of the intended
  // save. m_bChanged is the answer expected from IsCollectionFileChanged.
  struct TCase {
    const char* m_pName;
    bool m_bCompatibility;
    const char* m_pChanged;  // the file another program writes ("" none)
    const char* m_pSavedAs;  // the path the save is asked for
    bool m_bChanged;
  };
  const TCase cases[] = {
      {"as read", false, "", "c.cp", false},
      {"another program wrote it", false, "c.cp", "c.cp", true},
      {"saved under another name", false, "c.cp", "d.cp", false},
      {"compatibility: the file read", true, "c.cpx", "c.cp", true},
      {"compatibility: as read", true, "", "c.cp", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.m_pName);
    TTempFolder folder;
    const std::string read = folder.File(c.m_bCompatibility ? "c.cpx" : "c.cp");
    WriteBytes(read, "1 #2 { W: Ke1 B: Ke8 }");
    TChessProblemFile collection;
    // The mode has to be set before the read, because it decides which file is opened: asked for
    // c.cp, the reader takes c.cpx.
    collection.m_Settings.m_nCommentCompatibilityMode = c.m_bCompatibility ? 1 : 0;
    ReadProblemFileInto(folder.File("c.cp"), collection, false);
    // The replacement differs from the original in one digit and has the same length, so the file
    // size alone could not reveal the change.
    if (*c.m_pChanged != '\0') WriteBytes(folder.File(c.m_pChanged), "1 #3 { W: Ke1 B: Ke8 }");
    EXPECT_EQ(IsCollectionFileChanged(folder.File(c.m_pSavedAs), collection), c.m_bChanged);
    // The restore of a failed reload moves the collection, and what it read
    // goes with it.
    const TChessProblemFile moved(std::move(collection));
    EXPECT_EQ(IsCollectionFileChanged(folder.File(c.m_pSavedAs), moved), c.m_bChanged);
  }
}

// After a save the file just written is what a save compares with; a file
// that is gone holds nothing to lose.
TEST_F(ProblemFileWriter, AfterASaveTheWrittenFileIsWhatIsCompared) {
  TTempFolder folder;
  const std::string path = folder.File("c.cp");
  WriteBytes(path, "1 #2 { W: Ke1 B: Ke8 }");
  TChessProblemFile collection;
  ReadProblemFileInto(path, collection, false);
  WriteBytes(path, "1 #3 { W: Ke1 B: Ke8 }");
  ASSERT_TRUE(IsCollectionFileChanged(path, collection));
  WriteProblemFile(path, collection);
  EXPECT_FALSE(IsCollectionFileChanged(path, collection));
  // One more line end leaves the problems the same but still counts as a change, since the file is
  // no longer what the save wrote.
  WriteBytes(path, ReadBytes(path) + "\n");
  EXPECT_TRUE(IsCollectionFileChanged(path, collection));
  std::filesystem::remove(path);
  EXPECT_FALSE(IsCollectionFileChanged(path, collection));
}

TEST_F(ProblemFileWriter, UnwritableFolderIsReported) {
  TTempFolder folder;
  const std::string path = folder.File("no/such/folder/c.cp");
  TChessProblemFile collection;
  ReadProblemTextInto("1 #2 { W: Ke1 B: Ke8 }", collection);
  try {
    WriteProblemFile(path, collection);
    FAIL() << "no error";
  } catch (const TTextError& e) {
    // A failed save throws, and the message names the full path that was asked for.
    EXPECT_EQ(std::string(e.what()), "Error opening file: " + path);
  }
}

TEST_F(ProblemFileWriter, CompatibilityModeWritesBothFiles) {
  TTempFolder folder;
  TChessProblemFile collection;
  ReadProblemTextInto("1 #2\n//!VARIANTS\n//!{V} e2-e4[a comment]\n//!ENDVARIANTS\n{ W: Ke1 B: Ke8 }", collection);
  collection.m_Settings.m_nCommentCompatibilityMode = 1;
  WriteProblemFile(folder.File("c.cp"), collection);
  // The .cpx file carries the variant with its bracketed comment, while the .cp file has the same
  // move without it.
  EXPECT_NE(ReadBytes(folder.File("c.cpx")).find("//!{V} e2-e4[a comment]\n"), std::string::npos);
  EXPECT_NE(ReadBytes(folder.File("c.cp")).find("//!{V} e2-e4\n"), std::string::npos);
  // A new collection in that mode is both files; without it, one.
  ASSERT_TRUE(CreateNewProblemFile(folder.File("n.cp"), nullptr, NEW_FILE_REPLACE, true));
  EXPECT_EQ(ReadBytes(folder.File("n.cpx")), ReadBytes(folder.File("n.cp")));
  ASSERT_TRUE(CreateNewProblemFile(folder.File("m.cp"), nullptr, NEW_FILE_REPLACE));
  EXPECT_FALSE(std::filesystem::exists(folder.File("m.cpx")));
}

TEST_F(ProblemFileWriter, NewCollectionTemplate) {
  TTempFolder folder;
  const std::string path = folder.File("new.cp");
  ASSERT_TRUE(CreateNewProblemFile(path, nullptr, NEW_FILE_KEEP_EXISTING));
  // The template has its own layout, with one line end after UTF-8 and piece lists instead of a
  // FEN, so it does not match what a later save produces.
  EXPECT_EQ(ReadBytes(path),
            "UTF-8\n1 #2\n{\n\tDesc: Click here to change problem description\n\tWhite: Ke1\n\tBlack: Ke8\n}\n");
  // An existing file is kept with mode 0.
  EXPECT_FALSE(CreateNewProblemFile(path, nullptr, NEW_FILE_KEEP_EXISTING));

  // The array is indexed with the language constant itself, so the order of the texts must follow
  // the values of those constants.
  const char* descriptions[] = {"Kliknij, aby zmienić opis problemu", "Click here to change problem description",
                                "Натисніть тут, щоб змінити опис проблеми"};
  for (const std::int32_t language : {LANGUAGE_POLISH, LANGUAGE_ENGLISH, LANGUAGE_UKRAINIAN}) {
    g_LanguageId = language;
    ASSERT_TRUE(CreateNewProblemFile(path, nullptr, NEW_FILE_REPLACE));
    TChessProblemFile collection;
    ReadProblemFileInto(path, collection, false);
    ASSERT_EQ(collection.m_mapProblems.size(), 1u);
    const TChessProblem* p = collection.m_mapProblems.at(1);
    EXPECT_EQ(p->m_nType, PROBLEM_DIRECT_MATE);
    // A mate in two is 2 * 2 - 1 = 3 plies, as Black's reply to the mating move is not counted.
    EXPECT_EQ(p->m_nPlies, 3);
    EXPECT_EQ(p->m_pStartBoard->m_ucSquares[4], WHITE_KING);
    EXPECT_EQ(p->m_pStartBoard->m_ucSquares[60], BLACK_KING);
    EXPECT_EQ(p->m_wsDescription, descriptions[language]);
  }
}

// A host that answers every question the same.
TRecordingHost Answering(THostAnswer answer) {
  TRecordingHost host;
  host.m_Answer = answer;
  return host;
}

TEST_F(ProblemFileWriter, NewFileAsksBeforeReplacing) {
  TTempFolder folder;
  const std::string path = folder.File("kept.cp");
  WriteBytes(path, "old");
  TRecordingHost no = Answering(THostAnswer::No);
  EXPECT_FALSE(CreateNewProblemFile(path, &no, NEW_FILE_ASK));
  ASSERT_EQ(no.m_vQuestions.size(), 1u);
  EXPECT_EQ(no.m_vQuestions[0].m_sText,
            "File " + path + " already exists.\nDo you want to replace it with a new file?");
  EXPECT_EQ(no.m_vQuestions[0].m_sCaption, "Question");
  EXPECT_EQ(ReadBytes(path), "old");
  TRecordingHost yes = Answering(THostAnswer::Yes);
  EXPECT_TRUE(CreateNewProblemFile(path, &yes, NEW_FILE_ASK));
  // Eleven characters cover the first two lines: six for UTF-8 and five for the header, line ends
  // included.
  EXPECT_EQ(ReadBytes(path).substr(0, 11), "UTF-8\n1 #2\n");
  // A missing file is written without a question.
  TRecordingHost unasked = Answering(THostAnswer::No);
  EXPECT_TRUE(CreateNewProblemFile(folder.File("fresh.cp"), &unasked, NEW_FILE_ASK));
  EXPECT_TRUE(unasked.m_vQuestions.empty());
  // Without a host nobody answers: the file is kept.
  EXPECT_FALSE(CreateNewProblemFile(path, nullptr, NEW_FILE_ASK));
  // A file that cannot be created gives false here, whereas WriteProblemFile throws for a missing
  // folder.
  EXPECT_FALSE(CreateNewProblemFile(folder.File("no/folder.cp"), nullptr, NEW_FILE_REPLACE));
}

TEST_F(ProblemFileWriter, EmptyCollectionIsRejectedWhenReadBack) {
  TChessProblemFile empty;
  EXPECT_EQ(ProblemFileText(empty, true), "UTF-8\n\n");
  TChessProblemFile collection;
  // The writer accepts a collection without problems, but the reader treats the resulting text as
  // an error.
  EXPECT_THROW(ReadProblemTextInto(ProblemFileText(empty, true), collection), TTextError);
}

TEST_F(ProblemFileWriter, TheNewProblemsDescriptionPromptIsNeverSaved) {
  for (const std::int32_t written : {LANGUAGE_POLISH, LANGUAGE_ENGLISH, LANGUAGE_UKRAINIAN}) {
    g_LanguageId = written;
    // The prompt is written in the language set at this moment. The inner loop then changes the
    // language, so all nine pairs of writing and saving language are covered.
    const std::string fileText = NewProblemFileText();
    // Saved in any language, the prompt of any language is left out.
    for (const std::int32_t saving : {LANGUAGE_POLISH, LANGUAGE_ENGLISH, LANGUAGE_UKRAINIAN}) {
      g_LanguageId = saving;
      const std::string saved = TextOf(fileText);
      // Searching for Desc catches both the short keyword of the template and the long one a save
      // writes.
      EXPECT_EQ(saved.find("Desc"), std::string::npos) << saved;
    }
  }
  // The user's own words are saved, even around the prompt's.
  const std::string own = "Click here to change problem description, and see the mate";
  TChessProblemFile collection;
  ReadProblemTextInto("1 #2 { W: Ke1 B: Ke8 }", collection);
  collection.m_mapProblems.at(1)->m_wsDescription = own;
  EXPECT_NE(ProblemFileText(collection, true).find("\tDescription: " + own + "\n"), std::string::npos);
}

TEST_F(ProblemFileWriter, TextsFromTheInterfaceStayOnTheirLine) {
  TChessProblemFile collection;
  ReadProblemTextInto("1 #2 { W: Ke1 B: Ke8 }", collection);
  // The format is line based: a line end inside a tag would put the rest of it outside its //#
  // line. The writer replaces the line end with a blank in both texts.
  collection.m_mapProblems.at(1)->m_wsDescription = "two\nlines";
  collection.m_mapProblems.at(1)->m_setTags.insert("a\ntag");
  TChessProblemFile again;
  ReadProblemTextInto(ProblemFileText(collection, true), again);
  EXPECT_EQ(again.m_mapProblems.at(1)->m_wsDescription, "two lines");
  EXPECT_TRUE(again.m_mapProblems.at(1)->m_setTags.contains("a tag"));
}

}  // namespace
