// Comments in a collection file: the reader skips them, but a save writes
// every one back, before the problem it stood before (or inside), and those
// after the last problem at the end. A save never drops text a user wrote.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"
#include "problem/problem_file_writer.h"
#include "problem/theme_tags.h"
#include "problem_file_test_support.h"

namespace {

using cptest::TTempFolder;

class ProblemFileComments : public ::testing::Test {
 protected:
  void SetUp() override {
    CompleteThemeTagTable();
    g_LanguageId = LANGUAGE_ENGLISH;
  }
};

const TChessProblem* Problem(const TChessProblemFile& collection, std::int32_t id) {
  const auto it = collection.m_mapProblems.find(id);
  return it == collection.m_mapProblems.end() ? nullptr : it->second;
}

// The bytes of a collection file once it has been read into the collection
// and saved.
std::string SavedFile(const std::string& bytes, TChessProblemFile& collection) {
  TTempFolder folder;
  const std::string path = folder.File("collection.cp");
  cptest::WriteBytes(path, bytes);
  ReadProblemFileInto(path, collection, false);
  WriteProblemFile(path, collection);
  return cptest::ReadBytes(path);
}

// Reads the text, saves it, reads the save: both readings hold the same
// problems and comments, and a second save writes the same text.
std::string ExpectCommentsSurviveASave(const std::string& text, TChessProblemFile& first) {
  ReadProblemTextInto(text, first);
  const std::string saved = ProblemFileText(first, true);
  TChessProblemFile second;
  ReadProblemTextInto(saved, second);
  cptest::ExpectSameCollection(first, second);
  EXPECT_EQ(ProblemFileText(second, true), saved);
  return saved;
}

TEST_F(ProblemFileComments, EveryCommentGoesBackBeforeItsProblemOrAtTheEnd) {
  const std::string text =
      "UTF-8\n"
      "// my collection, started in 2024\n"
      "/* two-movers first */\n"
      "1 #2 // header note\n"
      "//#TAGS\n"
      "//#miniature\n"
      "// inside the tags\n"
      "{\n"
      "\tFEN: 4k3/8/8/8/8/8/8/3QK3 /* the position */\n"
      "\t// answers follow\n"
      "\tAnswer: Qd1-d7\n"
      "}\n"
      "\n"
      "//@ not a sort line\n"
      "//# not a tag\n"
      "2 #3 { W: Ke1, Qd1 B: Ke8 }\n"
      "// the end\n"
      "/* unclosed";
  TChessProblemFile first;
  const std::string saved = ExpectCommentsSurviveASave(text, first);
  ASSERT_EQ(first.m_mapProblems.size(), 2u);
  EXPECT_EQ(Problem(first, 1)->m_sLeadingComments,
            "// my collection, started in 2024\n/* two-movers first */\n// header note\n// inside the tags\n"
            "/* the position */\n// answers follow\n");
  EXPECT_EQ(Problem(first, 2)->m_sLeadingComments, "\n//@ not a sort line\n//# not a tag\n");
  EXPECT_EQ(first.m_sTrailingComments, "// the end\n/* unclosed\n");
  // The tag stays a tag, and every comment is in the file, in its place.
  EXPECT_EQ(Problem(first, 1)->m_setTags, std::set<std::string>{"miniature"});
  const std::size_t second = saved.find("\n2 #3");
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(saved.find("// answers follow"), saved.find("\n1 #2"));
  EXPECT_LT(saved.find("//# not a tag"), second);
  EXPECT_GT(saved.find("//@ not a sort line"), saved.find("}\n"));
  EXPECT_GT(saved.find("// the end"), second);
  EXPECT_TRUE(saved.ends_with("// the end\n/* unclosed\n"));
}

// Collections as a save writes them, with comment blocks and the blank
// lines around and inside them: read and saved again they come back byte
// for byte, also when read with CR LF line ends (the save writes LF).
TEST_F(ProblemFileComments, CommentBlocksKeepTheirBlankLinesThroughASave) {
  const std::string one = "1 #2\n{\n\tFEN: 4k3/8/8/8/8/8/8/3QK3\n}\n";
  const std::string two = "2 #2\n{\n\tFEN: 6k1/8/6K1/8/8/8/8/R7\n}\n";
  const std::string three = "3 #3\n{\n\tFEN: 7k/8/6K1/8/8/8/8/1R6\n}\n";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"a blank line around the opening block",
       "UTF-8\n\n// Two-movers of 2024\n// collected by hand\n\n" + one + "\n" + two},
      {"no blank line after the mark, blank lines inside the block",
       "UTF-8\n// first part\n\n\n/* second\n   part */\n\n" + one + "\n" + two},
      {"the opening block right before the first problem", "UTF-8\n// notes\n" + one + "\n" + two},
      {"blocks between the problems and at the end", "UTF-8\n\n\n" + one + "\n\n// the next one\n\n\n" + two +
                                                         "// right after\n" + three + "\n// end of the collection\n\n"},
      {"indented comments and blanks at the ends of lines", "UTF-8\n\t// indented \n  \n/* x */ \n" + one},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string crlf;
    for (const char ch : c.text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    for (const std::string& input : {c.text, crlf}) {
      TChessProblemFile collection;
      ReadProblemTextInto(input, collection);
      EXPECT_EQ(ProblemFileText(collection, true), c.text);
    }
  }
}

// The file itself: a CR LF collection with an opening block is saved in LF
// with its blank lines as they stood.
TEST_F(ProblemFileComments, SavedFileKeepsTheOpeningBlockOfACrLfFile) {
  TChessProblemFile collection;
  EXPECT_EQ(
      SavedFile("UTF-8\r\n\r\n// opening block\r\n\r\n1 #2\r\n{\r\n\tFEN: 4k3/8/8/8/8/8/8/3QK3\r\n}\r\n", collection),
      "UTF-8\n\n// opening block\n\n1 #2\n{\n\tFEN: 4k3/8/8/8/8/8/8/3QK3\n}\n");
}

TEST_F(ProblemFileComments, SpecialCasesStayReadableAndStable) {
  struct TCase {
    const char* name;
    std::string text;
    std::int32_t id;       // the problem that keeps the comment, 0: the end of the file
    std::string expected;  // its comments
  };
  const TCase cases[] = {
      // A later problem may come first in the save: written there, the line
      // would become a default clause (a wrong one throws).
      {"default clause line after a problem",
       "5 #2 { W: Ke1 B: Ke8 }\n//!default #2 AllSolutions\n3 #2 { W: Ke1 B: Ke8 }", 3,
       "// !default #2 AllSolutions\n"},
      {"comment line between number and stipulation", "4 //!note\n#2 { W: Ke1 B: Ke8 }", 4, "//!note\n"},
      {"Windows-1250 text becomes UTF-8", "1 #2 // \xB9\x9C\n{ W: Ke1 B: Ke8 }", 1, "// \xC4\x85\xC5\x9B\n"},
      {"comment without a line feed at the end", "1 #2 { W: Ke1 B: Ke8 } // last", 0, "// last\n"},
      {"unclosed comment that ends in line feeds", "1 #2 { W: Ke1 B: Ke8 }\n/* open\n\n\n", 0, "/* open\n\n\n"},
      {"the shortest unclosed comment", "1 #2 { W: Ke1 B: Ke8 }\n/*/", 0, "/*/\n"},
      // The blank a legacy file may hold between comments.
      {"a no-break byte between comments", "// a\n\xA0\n// b\n1 #2 { W: Ke1 B: Ke8 }", 1, "// a\n \n// b\n"},
      {"block comment over lines", "/* a\n// b\n1 #9 */ 1 #2 { W: Ke1 B: Ke8 }", 1, "/* a\n// b\n1 #9 */\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TChessProblemFile first;
    ExpectCommentsSurviveASave(c.text, first);
    if (c.id == 0) {
      EXPECT_EQ(first.m_sTrailingComments, c.expected);
    } else {
      ASSERT_NE(Problem(first, c.id), nullptr);
      EXPECT_EQ(Problem(first, c.id)->m_sLeadingComments, c.expected);
    }
  }
}

TEST_F(ProblemFileComments, ProblemOfTheSameNumberKeepsTheCommentsOfTheOneItReplaces) {
  TChessProblemFile first;
  ExpectCommentsSurviveASave("// first\n7 #2 { W: Ke1 B: Ke8 }\n// second\n7 #3 { W: Ke1 B: Ke8 }", first);
  ASSERT_EQ(first.m_mapProblems.size(), 1u);
  EXPECT_EQ(Problem(first, 7)->m_nPlies, 5);
  EXPECT_EQ(Problem(first, 7)->m_sLeadingComments, "// first\n// second\n");
}

TEST_F(ProblemFileComments, CommentsOfRemovedProblemsGoToTheNextProblemOrTheEnd) {
  TChessProblemFile collection;
  ReadProblemTextInto(
      "// a\n1 #2 { W: Ke1 B: Ke8 }\n// b\n2 #2 { W: Ke1 B: Ke8 }\n// c\n3 #2 { W: Ke1 B: Ke8 }\n"
      "// d\n4 #2 { W: Ke1 B: Ke8 }\n// end\n",
      collection);
  // Taken out in descending order, as the collection commands do.
  std::vector<TChessProblem*> removed;
  for (const std::int32_t id : {4, 2, 1}) {
    TChessProblem* problem = collection.m_mapProblems.at(id);
    collection.m_mapProblems.erase(id);
    collection.KeepCommentsOfRemoved(*problem);
    removed.push_back(problem);
  }
  EXPECT_EQ(Problem(collection, 3)->m_sLeadingComments, "// a\n// b\n// c\n");
  EXPECT_EQ(collection.m_sTrailingComments, "// d\n// end\n");
  for (TChessProblem* problem : removed) delete problem;
}

TEST_F(ProblemFileComments, SavedFileKeepsCommentsAndAnotherOpenStartsWithoutThem) {
  TChessProblemFile collection;
  const std::string saved = SavedFile("// kept\n1 #2 { W: Ke1 B: Ke8 }\n// at the end\n", collection);
  EXPECT_NE(saved.find("// kept\n1 #2"), std::string::npos) << saved;
  EXPECT_TRUE(saved.ends_with("// at the end\n")) << saved;
  // A collection emptied for another file forgets the old file's text.
  collection.DeleteAllProblems();
  EXPECT_TRUE(collection.m_sTrailingComments.empty());
  ReadProblemTextInto("1 #2 { W: Ke1 B: Ke8 }", collection);
  EXPECT_EQ(ProblemFileText(collection, true).find("//"), std::string::npos);
}

// Random collections with comments of every kind put between random lexems:
// after read, save and read the problems and comments are the same, and no
// comment text is missing from the save.
TEST_F(ProblemFileComments, RandomCommentsSurviveReadSaveRead) {
  const std::vector<std::string> bodies = {
      "1 #2 NoMirror\n//#TAGS\n//#a tag\n{\n Desc: text // not a comment\n FEN: 4k3/8/8/8/8/8/8/3QK3\n A: Qd1-d7\n}\n",
      "2 s#2 THREADS 2\n//!VARIANTS\n//!{Main variant} Qd1-d7[x] Ke8-f8\n//!ENDVARIANTS\n{ W: Ke1, Qd1 B: Ke8 }\n",
      "3 NoMirror\n{ W: Ke1 B: Ke8 Moves: e1-e2 e8-e7 }\n",
  };
  // '%' becomes a number that makes each comment's text unique.
  const std::vector<std::string> comments = {"// plain %",    "//!bang %",          "//# hash %", "//@ at %",
                                             "/* block % */", "/* two\nlines % */", "//%",        "/*%*/"};
  std::mt19937 random(20261217);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    std::vector<std::string> inserted;
    for (const std::string& body : bodies) {
      // Each comment takes a line of its own before a line feed of the
      // body; inserted from the end, so that no comment lands in another.
      std::vector<std::size_t> places;
      for (std::size_t i = 0; i < body.size(); ++i)
        if (body[i] == '\n' && random() % 3 == 0) places.push_back(i);
      std::string piece = body;
      for (auto at = places.rbegin(); at != places.rend(); ++at) {
        std::string comment = comments[random() % comments.size()];
        comment.replace(comment.find('%'), 1, std::to_string(round * 100 + static_cast<int>(*at)));
        // Before the body's "{" the reader takes such lines for options or
        // sections.
        const bool header = body.substr(0, *at).find("\n{") == std::string::npos;
        if (header && (comment.starts_with("//!") || comment.starts_with("//#"))) continue;
        piece.insert(*at, "\n" + comment);
        inserted.push_back(comment);
      }
      text += piece;
    }
    if (random() % 2) {
      text += "// trailing " + std::to_string(round);
      inserted.push_back("// trailing " + std::to_string(round));
    }
    SCOPED_TRACE(text);
    TChessProblemFile first;
    std::string saved;
    ASSERT_NO_THROW(saved = ExpectCommentsSurviveASave(text, first));
    for (const std::string& comment : inserted) EXPECT_NE(saved.find(comment), std::string::npos) << comment;
    if (HasFailure()) break;
  }
}

}  // namespace
