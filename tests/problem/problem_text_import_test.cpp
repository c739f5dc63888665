// Free-text import of database and award texts: the line rules and what the
// import writes into the problem.

#include "problem/problem_text_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/text_error.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"

namespace {

TProblemTextInfo Parse(const std::string& text) {
  TProblemTextInfo info;
  ParseProblemText(nullptr, info, text);
  return info;
}

TEST(ProblemTextImport, DatabaseTextInPMode) {
  const TProblemTextInfo info = Parse(
      "Problem P1234567\r\n"
      "Sam Loyd\r\n"
      "William Shinkman\r\n"
      "> Le Sphinx 1867\r\n"
      "#3\r\n"
      "4k3/8/8/8/8/8/8/R3K3\r\n");
  EXPECT_TRUE(info.m_bRecognised);
  EXPECT_EQ(info.m_wsLinks, "P1234567");
  EXPECT_EQ(info.m_wsNames, "Sam Loyd, William Shinkman");
  EXPECT_EQ(info.m_iYear, 1867);
  EXPECT_EQ(info.m_iMoves, 3);
  EXPECT_EQ(info.m_sFenPlacement, "4k3/8/8/8/8/8/8/R3K3");
  EXPECT_EQ(info.m_shPrize, 0);

  TChessProblem problem;
  ApplyProblemTextInfo(problem.m_pStartBoard, info);
  EXPECT_EQ(problem.m_nPlies, 5);
  EXPECT_EQ(problem.m_nCurrentPlies, 5);
  EXPECT_EQ(problem.m_pStartBoard->m_usPliesLeft, 5);
  EXPECT_EQ(problem.m_pStartBoard->m_usRootPlies, 5);
  EXPECT_EQ(problem.m_wsDescription, "Sam Loyd, William Shinkman, 1867, P1234567");
  EXPECT_EQ(GetFenString(problem.m_pStartBoard, true), "4k3/8/8/8/8/8/8/R3K3");
  EXPECT_TRUE(problem.m_setTags.empty());
}

TEST(ProblemTextImport, AwardListWithPrizeAndSurnameFirst) {
  const TProblemTextInfo info = Parse(
      "2nd Prize\n"
      "Loyd, Sam\n"
      "Chess Monthly 1858\n"
      "Smith, John 1901\n");
  EXPECT_EQ(info.m_shPrize, 2);
  EXPECT_EQ(info.m_wsNames, "Sam Loyd, John 1901 Smith");  // a later year is no year
  EXPECT_EQ(info.m_iYear, 1858);
  EXPECT_TRUE(info.m_wsLinks.empty());

  TChessProblem problem;
  problem.m_wsDescription = "old";
  const std::uint16_t plies = problem.m_nPlies;
  ApplyProblemTextInfo(problem.m_pStartBoard, info);
  EXPECT_EQ(problem.m_wsDescription, "Sam Loyd, John 1901 Smith, 1858");
  EXPECT_EQ(problem.m_setTags, (std::set<std::string>{"2nd prize"}));
  EXPECT_EQ(problem.m_nPlies, plies);
}

TEST(ProblemTextImport, Prizes) {
  struct TCase {
    const char* m_szLine;
    int m_iPrize;
  };
  const TCase cases[] = {
      {"1st Prize ex aequo", 1}, {"Special 1st Prize", 0},  {"Turnier, 1. Preis", 1},
      {"3rd-5th Prize", 3},      {"2.-3. Preis", 2},        {"xx 3. Platz", 3},
      {"1st-2nd Place", 1},      {"Honourable mention", 0}, {"2nd-4th Prize", 2},
  };
  for (const TCase& c : cases) EXPECT_EQ(Parse(std::string("x\n") + c.m_szLine).m_shPrize, c.m_iPrize) << c.m_szLine;
  // A later prize line replaces an earlier one.
  EXPECT_EQ(Parse("1st Prize\n3rd Prize").m_shPrize, 3);
}

TEST(ProblemTextImport, Years) {
  struct TCase {
    const char* m_szLine;
    int m_iYear;
  };
  const TCase cases[] = {
      {"1987", 1987},
      {"Die Schwalbe 1987", 1987},
      {"Nr. 1234 1987", 1987},     // a number after an abbreviation comes before the year
      {"Nr. 1234", 1234},          // ... unless no year follows
      {"Heft 3456 (1990)", 1990},  // out of range: the next match
      {"issue 1234 1987", 1234},   // no period: the first number
      {"2abc", 0},
      {"3000", 0},
      {"Problem 12345", 0},
      {"x |1999", 0},  // '|' in the first digit's place is dropped
      {"Tidskrift f\xC3\xB6r Schack\xC2\xA0"
       "1950",
       1950},  // a no-break space separates
  };
  for (const TCase& c : cases) EXPECT_EQ(Parse(std::string("-\n") + c.m_szLine).m_iYear, c.m_iYear) << c.m_szLine;
  EXPECT_EQ(FindYearInText("ab 1999", 0), 2);
  EXPECT_EQ(FindYearInText("ab 1999", 3), -1);
  EXPECT_EQ(FindYearInText("ab 3999", 0), -1);
  EXPECT_EQ(FindYearInText("", 0), -1);
}

TEST(ProblemTextImport, FirstLineLinkCodes) {
  EXPECT_EQ(FirstLineLinkCode("Problem P1234567"), "P1234567");
  EXPECT_EQ(FirstLineLinkCode("Problem 1234567"), "Y1234567");
  EXPECT_EQ(FirstLineLinkCode("Problem p1234567"), "");
  EXPECT_EQ(FirstLineLinkCode("Problem Pxyz"), "");
  EXPECT_EQ(FirstLineLinkCode(""), "");
  EXPECT_EQ(FirstLineLinkCode("Meson: 4567 (4k3/8/8/8/8/8/8/R3K3 w - -"), "M4567");
  EXPECT_EQ(FirstLineLinkCode("Meson: 4567 (not a position)"), "");
  EXPECT_EQ(TextAfterColon("id:   42 more"), "42");
  EXPECT_EQ(TextAfterColon("no colon here"), "no");
  // A first-line P code switches on P-mode: a line of words is a name.
  EXPECT_EQ(Parse("P0001234\nJan Nowak").m_wsNames, "Jan Nowak");
  EXPECT_EQ(Parse("P0001234\nJan Nowak 2").m_wsNames, "");
  EXPECT_EQ(Parse("1234\nJan Nowak").m_wsLinks, "Y1234");
  EXPECT_EQ(Parse("1234\nJan Nowak").m_wsNames, "");
}

TEST(ProblemTextImport, SourceIdLines) {
  std::string code;
  EXPECT_TRUE(ParseSourceIdLine("Albrecht: 1234", code));
  EXPECT_EQ(code, "A1234");
  EXPECT_TRUE(ParseSourceIdLine("PDB: P0001234", code));
  EXPECT_EQ(code, "P0001234");
  EXPECT_TRUE(ParseSourceIdLine("Meson: 77", code));
  EXPECT_EQ(code, "M77");
  EXPECT_FALSE(ParseSourceIdLine("albrecht: 1234", code));
  EXPECT_FALSE(ParseSourceIdLine("PDB: ", code));

  // After a first-line link source lines add codes; the Albrecht number is
  // also taken as the year while none is set.
  const TProblemTextInfo info = Parse("Problem P0001234\nAlbrecht: 1234\nMeson: 77\n");
  EXPECT_EQ(info.m_wsLinks, "P0001234, A1234, M77");
  EXPECT_EQ(info.m_iYear, 1234);
  // Without a first-line link they add nothing.
  EXPECT_EQ(Parse("Loyd\nPDB: P0001234").m_wsLinks, "");
}

TEST(ProblemTextImport, MovesNamesAndNothing) {
  EXPECT_EQ(Parse("x\n#3").m_iMoves, 3);
  EXPECT_EQ(Parse("x\n# 12 moves").m_iMoves, 12);
  EXPECT_EQ(Parse("x\n#0").m_iMoves, 0);
  EXPECT_EQ(Parse("x\n#a").m_iMoves, 0);
  EXPECT_EQ(Parse("x\nLoyd, Sam, Jr").m_wsNames, "");  // two commas
  EXPECT_EQ(Parse("x\nLoyd, 1st").m_wsNames, "");      // a part begins with a digit
  const TProblemTextInfo nothing = Parse("hello\nworld\n\n");
  EXPECT_FALSE(nothing.m_bRecognised);
  TChessProblem problem;
  problem.m_wsDescription = "kept";
  ApplyProblemTextInfo(problem.m_pStartBoard, nothing);
  EXPECT_EQ(problem.m_wsDescription, "kept");
  // A year alone is the description.
  TChessProblem yearOnly;
  ApplyProblemTextInfo(yearOnly.m_pStartBoard, Parse("x\n1920"));
  EXPECT_EQ(yearOnly.m_wsDescription, "1920");
}

TEST(ProblemTextImport, StipulationOutsideTheRangeIsAnError) {
  struct TCase {
    const char* m_szText;
    const char* m_szMessage;
  };
  const TCase cases[] = {
      {"Loyd\n#400\n", "Illegal stipulation: #400 (a mate in 1 to 300 moves or a selfmate in 1 to 299 moves)."},
      {"Loyd\n#-3\n", "Illegal stipulation: #-3 (a mate in 1 to 300 moves or a selfmate in 1 to 299 moves)."},
  };
  for (const TCase& c : cases) {
    TProblemTextInfo info;
    try {
      ParseProblemText(nullptr, info, c.m_szText);
      ADD_FAILURE() << c.m_szText;
    } catch (const TTextError& e) {
      EXPECT_STREQ(e.what(), c.m_szMessage);
    }
  }
  EXPECT_EQ(Parse("x\n#300").m_iMoves, 300);
  TProblemTextInfo forged;
  forged.m_iMoves = 301;
  TChessProblem problem;
  EXPECT_THROW(ApplyProblemTextInfo(problem.m_pStartBoard, forged), TTextError);
  EXPECT_EQ(problem.m_nPlies, 3);
}

TEST(ProblemTextImport, RefusedPositionChangesNothing) {
  // The placement test of free text counts men; the FEN reader refuses a
  // pawn on the first rank.
  const TProblemTextInfo info = Parse("Loyd, Sam\n#2\n4k3/8/8/8/8/8/8/P3K3");
  ASSERT_EQ(info.m_sFenPlacement, "4k3/8/8/8/8/8/8/P3K3");
  TChessProblem problem;
  bool castling = false, enPassant = false;
  ASSERT_TRUE(ParseFen(problem.m_pStartBoard, "7k/8/8/8/8/8/8/K7", castling, enPassant));
  problem.m_wsDescription = "old";
  try {
    ApplyProblemTextInfo(problem.m_pStartBoard, info);
    ADD_FAILURE() << "accepted";
  } catch (const TTextError& e) {
    EXPECT_STREQ(e.what(), "Improper FEN code");
  }
  EXPECT_EQ(problem.m_wsDescription, "old");
  EXPECT_EQ(GetFenString(problem.m_pStartBoard, true), "7k/8/8/8/8/8/8/K7");
}

// Every cut of a realistic text, even one inside a character, is read
// without harm.
TEST(ProblemTextImport, TruncatedTextsAreReadSafely) {
  const std::string text =
      "Problem P0001234\n1st Prize\nNowak, Jan\nZ\xC3\xB3\xC5\x82w, Anna\nSzachista Nr. 12 1934\nPDB: P0001234\n#3\n"
      "4k3/8/8/8/8/8/8/R3K3\n";
  for (std::size_t length = 0; length <= text.size(); ++length) {
    TProblemTextInfo info;
    ParseProblemText(nullptr, info, text.substr(0, length));
  }
  const TProblemTextInfo info = Parse(text);
  EXPECT_EQ(info.m_shPrize, 1);
  EXPECT_EQ(info.m_iYear, 1934);
  EXPECT_EQ(info.m_iMoves, 3);
  EXPECT_EQ(info.m_wsLinks, "P0001234, P0001234");
  // P-mode: a line with a blank and no digit is a name as it stands.
  EXPECT_EQ(info.m_wsNames, "Nowak, Jan, Z\xC3\xB3\xC5\x82w, Anna");
}

TEST(ProblemTextImport, SplitWideString) {
  std::vector<std::string> pieces = {"stale"};
  SplitWideString("", pieces, ',');
  EXPECT_TRUE(pieces.empty());
  SplitWideString("a,,b,", pieces, ',');
  EXPECT_EQ(pieces, (std::vector<std::string>{"a", "", "b"}));
  SplitWideString(",a", pieces, ',');
  EXPECT_EQ(pieces, (std::vector<std::string>{"", "a"}));
  SplitWideString("abc", pieces, ',');
  EXPECT_EQ(pieces, (std::vector<std::string>{"abc"}));
}

}  // namespace
