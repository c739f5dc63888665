// What longer fuzzing and killed saves found in the collection files: a save
// of what was read reads back to the same save, every kind of line end,
// offending input quoted short, memory running out, over-long move lines,
// and saves killed at any step.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "allocation_limit.h"
#include "board/text_error.h"
#include "crash_points.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"
#include "problem/problem_file_writer.h"
#include "problem/run_options.h"
#include "problem/sort_indication_text.h"
#include "problem/theme_tags.h"
#include "problem_file_test_support.h"

namespace {

namespace fs = std::filesystem;
using cptest::TTempFolder;

class ProblemFileRobustness : public ::testing::Test {
 protected:
  void SetUp() override {
    CompleteThemeTagTable();
    g_LanguageId = LANGUAGE_ENGLISH;
  }
};

// What the fuzz target demands of every text the reader accepts: its save
// reads back, and saving that again gives the same text.
std::string ExpectStableSave(const std::string& input) {
  TChessProblemFile first;
  ReadProblemTextInto(input, first);
  const std::string saved = ProblemFileText(first, true);
  TChessProblemFile second;
  ReadProblemTextInto(saved, second);
  EXPECT_EQ(ProblemFileText(second, true), saved);
  return saved;
}

TEST_F(ProblemFileRobustness, ProblemWithoutStipulationKeepsItsSectionsThroughASave) {
  // Found by fuzzing: a #8 whose empty Moves section makes it a move task.
  const std::string fuzzed = "1#8//#TAGS\n//#\n{W:e1\nB:e8\tMoves:}";
  const std::string saved = ExpectStableSave(fuzzed);
  EXPECT_NE(saved.find("//#TAGS\n//#\n"), std::string::npos) << saved;

  // The common road: a #3 gains a Moves section and is saved; its tag,
  // variant and sort indication come back when the file is read again.
  const std::string text =
      "5 #3 NoMirror\n//#TAGS\n//#Miniature\n//!VARIANTS\n//!{Main variant} e2-e4 e7-e5\n//!ENDVARIANTS\n"
      "//@SortIndications: e2-e4\n{ FEN: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR Moves: e2-e4 e7-e5 }";
  TChessProblemFile collection;
  ReadProblemTextInto(ExpectStableSave(text), collection);
  const TChessProblem* p = collection.m_mapProblems.at(5);
  EXPECT_EQ(p->m_nType, PROBLEM_MOVE_TASK);
  EXPECT_EQ(p->m_nRunOptions, RO_NOMIRROR);
  EXPECT_EQ(p->m_setTags, (std::set<std::string>{"Miniature"}));
  ASSERT_EQ(p->m_mapVariants.size(), 1u);
  EXPECT_EQ(p->m_mapVariants.begin()->second.m_vMoves.size(), 2u);
  EXPECT_EQ(JoinSortIndications(p->m_SortIndications), "e2-e4");
  EXPECT_EQ(p->m_pCurrentBoard->m_usPliesLeft, 253);

  // Other comment lines after a bare number stay comments.
  TChessProblemFile commented;
  ReadProblemTextInto("7 //! not a section\n//# nor this\n{ W: Ke1 B: Ke8 }", commented);
  EXPECT_EQ(commented.m_mapProblems.at(7)->m_nType, PROBLEM_MOVE_TASK);
  EXPECT_TRUE(commented.m_mapProblems.at(7)->m_setTags.empty());
}

TEST_F(ProblemFileRobustness, DescriptionWithCarriageReturnsIsSavedAsItReadsBack) {
  // Found by fuzzing: a description ending in a carriage return.
  ExpectStableSave("1 #2{D:a\r\r\nW:Ke1 B:Ke8}");
  // Descriptions the interface set, with breaks and blanks at either end.
  for (const char* description : {"\ra b\r", " a\r\nb ", "\r", "\n\n x"}) {
    TChessProblemFile collection;
    ReadProblemTextInto("1 #2 { W: Ke1 B: Ke8 }", collection);
    collection.m_mapProblems.at(1)->m_wsDescription = description;
    const std::string saved = ProblemFileText(collection, true);
    TChessProblemFile again;
    ReadProblemTextInto(saved, again);
    EXPECT_EQ(ProblemFileText(again, true), saved) << "description " << ::testing::PrintToString(description);
  }
}

TEST_F(ProblemFileRobustness, KingAnswersThatAreNoWhiteCastlingKeepTheirSquares) {
  // Found by fuzzing: an answer of two or more files by a king (here one that
  // names the Black king's square) was written as castling text, which reads
  // back as White's castling.
  struct TRow {
    const char* m_pText;
    const char* m_pMoves;  // from-to/promotion of the answers read back from the save
  };
  const TRow rows[] = {
      {"1 #3 { W: Kb6, Qc2 B: Ka2, Pb7 Solution: Qa2-h7 }", "8-55/0 "},
      {"1 #2 { W: Ke1 B: Ke8 A: Ke8-g8, Ke8-c8 }", "60-62/0 60-58/0 "},
      {"1 #2 { W: Ke1, Ra1, Rh1 B: Ke8 A: 0-0, 0-0-0 }", "4-6/0 4-2/0 "},
  };
  for (const TRow& row : rows) {
    const std::string saved = ExpectStableSave(row.m_pText);
    TChessProblemFile collection;
    ReadProblemTextInto(saved, collection);
    EXPECT_EQ(cptest::MovesText(collection.m_mapProblems.at(1)->m_lExpectedAnswers), row.m_pMoves) << saved;
  }
}

TEST_F(ProblemFileRobustness, EveryKindOfLineEndAndAByteOrderMark) {
  const std::vector<std::string> lines = {"// three problems",     "1 #2 // the first",     "{ Desc: one ",
                                          " W: Ke1 B: Ke8 }",      "2 #2 /* the second */", "{ W: Ke1 B: Ke8 } // end",
                                          "3 #2 { W: Ke1 B: Ke8 }"};
  const auto joined = [&](const std::string& end) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
  };
  struct TRow {
    const char* m_pName;
    std::string m_sText;
  };
  const TRow rows[] = {
      {"LF", joined("\n")},
      {"CR LF", joined("\r\n")},
      {"CR", joined("\r")},
      {"CR, no end on the last line", joined("\r").substr(0, joined("\r").size() - 1)},
      {"byte-order mark and UTF-8", "\xEF\xBB\xBFUTF-8\r" + joined("\r")},
      {"byte-order mark alone", "\xEF\xBB\xBF" + joined("\r\n")},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.m_pName);
    TChessProblemFile collection;
    ASSERT_NO_THROW(ReadProblemTextInto(row.m_sText, collection));
    EXPECT_EQ(collection.m_mapProblems.size(), 3u);
    EXPECT_EQ(collection.m_mapProblems.at(1)->m_wsDescription, "one");
  }
  // A byte-order mark says the text is UTF-8.
  TChessProblemFile marked;
  ReadProblemTextInto(
      "\xEF\xBB\xBF"
      "1 #2 { Desc: zaś\r W: Ke1 B: Ke8 }",
      marked);
  EXPECT_EQ(marked.m_mapProblems.at(1)->m_wsDescription, "zaś");
}

TEST_F(ProblemFileRobustness, OffendingInputIsQuotedShort) {
  const std::string longWord(100000, 'Q');
  const std::string quoted = std::string(QUOTED_INPUT_LIMIT, 'Q') + "...";
  struct TRow {
    std::string m_sText;
    std::string m_sMessage;
  };
  const TRow rows[] = {
      {"1 #2 " + longWord + " { W: Ke1 B: Ke8 }",
       "Opening bracket expected { or unrecognized option encountered: " + quoted},
      {"1 #2 sh_keysquare " + longWord,
       "Unexpected lexem after SH_KEYSQUARE: " + quoted + " (expected opening bracket or OFF)"},
      {"1 #2 { W: K" + longWord + " B: Ke8 }", "White figure specification is invalid: K" + quoted.substr(1)},
      {"1 #2 { W: Ke1 B: Ke8 Answer: K" + longWord + "-d8 }",
       "Invalid correct answer ('from' element): K" + quoted.substr(1)},
      {"1 { W: Ke1 B: Ke8 Moves: e2-" + longWord + " }", "Invalid 'to' position: " + quoted},
      {"1 #" + std::string(100000, '9') + " { W: Ke1 B: Ke8 }",
       "Illegal stipulation: #" + std::string(QUOTED_INPUT_LIMIT, '9') +
           "... (a mate in 1 to 300 moves or a selfmate in 1 to 299 moves)."},
      {"//!default #2 " + longWord + "\n1 #2 { W: Ke1 B: Ke8 }", "Unrecognizable option: " + quoted},
      {"1 #2\n//@SortIndications: " + longWord + "\n{ W: Ke1 B: Ke8 }",
       "Invalid description of SortIndication: " + quoted},
  };
  for (const TRow& row : rows) {
    TChessProblemFile collection;
    std::string message = "(no error)";
    try {
      ReadProblemTextInto(row.m_sText, collection);
    } catch (const std::exception& e) {
      message = e.what();
    }
    EXPECT_EQ(message, row.m_sMessage);
  }
  // A cut never splits a UTF-8 sequence.
  EXPECT_EQ(QuotedInput(std::string(QUOTED_INPUT_LIMIT - 1, 'a') + "ść"),
            std::string(QUOTED_INPUT_LIMIT - 1, 'a') + "...");
}

TEST_F(ProblemFileRobustness, RunningOutOfMemoryIsReportedWithTheFileName) {
  TTempFolder folder;
  const std::string path = folder.File("large.cp");
  cptest::WriteBytes(path, "1 #2 { W: Ke1 B: Ke8 }\n/*" + std::string(3 << 20, ' ') + "*/");
  TChessProblemFile collection;
  std::string message = "(no error)";
  {
    TAllocationLimit limit(1 << 20);
    try {
      ReadProblemFileInto(path, collection, false);
    } catch (const TTextError& e) {
      message = e.what();
    }
  }
  EXPECT_EQ(message, "Cannot allocate memory\nwhen loading file " + path);
}

TEST_F(ProblemFileRobustness, MoveLineOf255PliesFitsAndALongerOneIsTooLong) {
  std::string line;
  for (int ply = 0; ply < 255; ++ply) {
    static const char* const shuffle[] = {"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8"};
    line += std::string(" ") + shuffle[ply % 4];
  }
  TChessProblemFile collection;
  ReadProblemTextInto("1 { W: Ke1 B: Ke8 Moves:" + line + " }", collection);
  EXPECT_EQ(collection.m_mapProblems.at(1)->m_pCurrentBoard->m_usPliesLeft, 0);
  TChessProblemFile longer;
  try {
    ReadProblemTextInto("1 { W: Ke1 B: Ke8 Moves:" + line + " Nf6-g8 }", longer);
    FAIL() << "a line of 256 plies was taken";
  } catch (const TTextError& e) {
    EXPECT_STREQ(e.what(), MOVES_SECTION_TOO_LONG_MESSAGE);
  }
}

class CollectionSaveKills : public ProblemFileRobustness {
 protected:
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_Folder.Path()))
      if (entry.path().filename().string().starts_with(".coll.cp.tmp")) names.push_back(entry.path().string());
    return names;
  }
  void WriteOld() const { cptest::WriteBytes(m_sPath, m_sOld); }
  bool Save() {
    try {
      WriteProblemFile(m_sPath, m_Collection);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  TTempFolder m_Folder;
  std::string m_sPath = m_Folder.File("coll.cp");
  std::string m_sOld = "UTF-8\n\n\n1 #2\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n}\n";
  TChessProblemFile m_Collection;
};

TEST_F(CollectionSaveKills, NameHoldsTheOldOrTheNewCollectionAtEveryStep) {
  std::string text;
  for (int id = 1; id <= 200; ++id) text += std::to_string(id) + " #3 { W: Ke1, Qd1 B: Ke8 }\n";
  ReadProblemTextInto(text, m_Collection);
  const std::string newText = ProblemFileText(m_Collection, true);
  const int steps = crash_points::ForEveryCrashPoint(
      [&] {
        for (const std::string& temp : TempFiles()) fs::remove(temp);
        WriteOld();
      },
      [&] { return Save(); },
      [&](int k, crash_points::TOutcome outcome) {
        SCOPED_TRACE("killed before step " + std::to_string(k));
        ASSERT_NE(outcome, crash_points::TOutcome::Failed);
        const std::string now = cptest::ReadBytes(m_sPath);
        EXPECT_TRUE(now == m_sOld || now == newText);
        // What the next start reads is a whole collection.
        TChessProblemFile reopened;
        ReadProblemFileInto(m_sPath, reopened, false);
        EXPECT_TRUE(reopened.m_mapProblems.size() == 1 || reopened.m_mapProblems.size() == 200);
      });
  EXPECT_GE(steps, 5);
}

TEST_F(CollectionSaveKills, TemporaryFilesOfKilledSavesGoAtTheNextSaveOrOpen) {
  ReadProblemTextInto("1 #2 { W: Ke1 B: Ke8 }", m_Collection);
  WriteOld();
  // Kill saves until one leaves its temporary file behind.
  const auto killUntilAFileIsLeft = [&] {
    for (int k = 1; TempFiles().empty() && k < 20; ++k) crash_points::RunKilledAtStep(k, [&] { return Save(); });
    return TempFiles().size();
  };
  ASSERT_EQ(killUntilAFileIsLeft(), 1u);
  ASSERT_TRUE(Save());
  EXPECT_TRUE(TempFiles().empty());
  ASSERT_EQ(killUntilAFileIsLeft(), 1u);
  TChessProblemFile reopened;
  ReadProblemFileInto(m_sPath, reopened, false);
  EXPECT_TRUE(TempFiles().empty());
}

}  // namespace
