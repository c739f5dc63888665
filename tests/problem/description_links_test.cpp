/*
 * Checks how a description is cut into plain and linked segments. Split and SplitLiteral run the
 * two splitters and copy their output into TSeg, so a whole expected list is compared at once. In
 * those lists an empty second string marks plain text, and a description without a link gives an
 * empty list, not one plain segment. Other tests call the token parser, the token finder and the
 * address check directly.
 */
#include "problem/description_links.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

struct TSeg {
  std::string m_sText;
  std::string m_sUrl;
  bool operator==(const TSeg&) const = default;
};

// GoogleTest finds this overload through the argument type and uses it to print the segments when
// a comparison fails.
std::ostream& operator<<(std::ostream& out, const TSeg& s) {
  return out << "{\"" << s.m_sText << "\", \"" << s.m_sUrl << "\"}";
}

// The return value of SplitDescriptionLinks goes out through result if a pointer is given. The
// default hosts are built anew for each call, so hosts changed by one test cannot reach another.
std::vector<TSeg> Split(const std::string& description, bool* result = nullptr,
                        const TDescriptionLinkHosts& hosts = TDescriptionLinkHosts{}) {
  std::vector<TDescriptionSegment> segments;
  const bool made = SplitDescriptionLinks(description, segments, hosts);
  if (result) *result = made;
  std::vector<TSeg> out;
  for (const auto& s : segments) out.push_back({s.m_wsText, s.m_sUrl});
  return out;
}

std::vector<TSeg> SplitLiteral(const std::string& description) {
  std::vector<TDescriptionSegment> segments;
  SplitAtLiteralUrl(description, segments);
  std::vector<TSeg> out;
  for (const auto& s : segments) out.push_back({s.m_wsText, s.m_sUrl});
  return out;
}

// Ends inside an open quote, so an expected link adds the digits and the closing quote: P34 gives
// PDB + "34'".
const std::string PDB = "https://pdb.dieschwalbe.de/search.jsp?expression=PROBID='P";
const std::string YACPDB = "http://www.yacpdb.org/?id=";

// The link text keeps the code as typed, while the address takes just its digits: Y12 ends in
// ?id=12. The segment texts joined together give the description back, so no blank or comma may
// get lost between them.
TEST(DescriptionLinks, CodesBecomeLinks) {
  const struct {
    const char* m_sDescription;
    std::vector<TSeg> m_vSegments;
  } cases[] = {
      {"Die Schwalbe 1995, P1234567", {{"Die Schwalbe 1995, ", ""}, {"P1234567", PDB + "1234567'"}}},
      {"yacpdb=45", {{"yacpdb=45", YACPDB + "45"}}},
      {"See YaCpDb=7 here", {{"See ", ""}, {"YaCpDb=7", YACPDB + "7"}, {" here", ""}}},
      {"Y12, P34", {{"Y12", YACPDB + "12"}, {", ", ""}, {"P34", PDB + "34'"}}},
      {"M99 ", {{"M99", "http://www.bstephen.me.uk/meson/pidsearch.pl?pid=99&type=search"}, {" ", ""}}},
      {"S5", {{"S5", "https://www.superproblem.ru/en/competitions/standard/annual/annual.php?ELEMENT_ID=5"}}},
      {"(G77)", {{"(", ""}, {"G77", "https://gameknot.com/comment.pl?t=2&k=77"}, {")", ""}}},
      // Codes glued together: the second starts a new rest, so it counts.
      {"P1P2", {{"P1", PDB + "1'"}, {"P2", PDB + "2'"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.m_sDescription), c.m_vSegments) << c.m_sDescription;
}

// The link stops before the comma, the colon or the blank, and what follows is plain text again.
// The scheme is matched in either case but kept as typed, and UTF-8 letters stay part of the
// address.
TEST(DescriptionLinks, WebAddressTokens) {
  const struct {
    const char* m_sDescription;
    // The UTF-8 literals below are split before the d because a hex escape takes in every hex
    // digit that follows it.
    std::vector<TSeg> m_vSegments;
  } cases[] = {
      {"see https://example.org/a?b=1, then",
       {{"see ", ""}, {"https://example.org/a?b=1", "https://example.org/a?b=1"}, {", then", ""}}},
      // A port is cut at its colon.
      {"HTTP://host:8080/x", {{"HTTP://host", "HTTP://host"}, {":8080/x", ""}}},
      {"http://\xC5\x82\xC3\xB3"
       "d\xC5\xBA.pl/x y",
       {{"http://\xC5\x82\xC3\xB3"
         "d\xC5\xBA.pl/x",
         "http://\xC5\x82\xC3\xB3"
         "d\xC5\xBA.pl/x"},
        {" y", ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.m_sDescription), c.m_vSegments) << c.m_sDescription;
}

TEST(DescriptionLinks, NoCodeNoSegments) {
  const char* cases[] = {
      "",
      "p1234567",              // lower case is no code
      "XP1234567",             // glued to a letter
      "\xC5\x82P123",          // glued to a letter beyond ASCII
      "9P1",                   // glued to a digit
      "P",                     // nothing follows
      "Problem 12",            // letter not followed by a digit
      "wordhttp://glued.org",  // an address glued to a word
      "http://",               // a scheme without a host is no link
      "http:// spaced",
      "javascript:alert(1)",
      "file:///etc/passwd",
      "ftp://example.org",
      "Mate in 3. Solution: 1.Qh5",
  };
  for (const char* description : cases) {
    // Starts as the opposite of the expected answer, so the check below cannot pass on the initial
    // value.
    bool made = true;
    EXPECT_TRUE(Split(description, &made).empty()) << description;
    EXPECT_FALSE(made) << description;
  }
}

// The digit text is kept whole while the number stops at INT32_MAX. Leading zeros stay in the
// digits and vanish from the number, as 0042 and 42 show. The end is the index just past the last
// digit: 5 in "A0042,", where the comma stands.
TEST(DescriptionLinks, DigitsSaturateInsteadOfOverflowing) {
  const std::string text = "P99999999999999999999";
  const TLinkToken token = ParseLinkToken(text, 0);
  EXPECT_EQ(token.m_sDigits, "99999999999999999999");
  EXPECT_EQ(token.m_iNumber, INT32_MAX);
  EXPECT_EQ(token.m_End, text.size());
  const TLinkToken small = ParseLinkToken("A0042,", 0);
  EXPECT_EQ(small.m_sDigits, "0042");
  EXPECT_EQ(small.m_iNumber, 42);
  EXPECT_EQ(small.m_End, 5u);
}

TEST(DescriptionLinks, FindFirstLinkTokenTakesTheEarliestKind) {
  const std::string text = "x G1 then P2";
  std::string upper = text;
  // std::toupper is undefined for a negative char, hence the cast. Bytes are changed one for one,
  // so an index means the same place in both strings.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(FindFirstLinkToken(upper, 0, text), 2u);
  // Starting at 3, past the G, the search goes on to the P at index 10; starting at 11 leaves
  // nothing to find.
  EXPECT_EQ(FindFirstLinkToken(upper, 3, text), 10u);
  EXPECT_EQ(FindFirstLinkToken(upper, 11, text), std::string::npos);
}

TEST(DescriptionLinks, CodesWithoutAUsableHostStayText) {
  EXPECT_TRUE(Split("A123").empty());  // no public host for this code
  TDescriptionLinkHosts hosts;
  hosts.m_sAlbrecht = "db.example.org";
  EXPECT_EQ(Split("A123", nullptr, hosts),
            (std::vector<TSeg>{{"A123", "http://db.example.org/search5.php?spalten=ProblemNr&search=123"}}));
  // A host with a slash, a quote and a blank is refused for its own code only. A1 still links, and
  // P2 joins the blank before it as one plain segment.
  hosts.m_sPdb = "evil.org/x\" onclick";
  EXPECT_EQ(Split("A1 P2", nullptr, hosts),
            (std::vector<TSeg>{{"A1", "http://db.example.org/search5.php?spalten=ProblemNr&search=1"}, {" P2", ""}}));
  // The defaults are untouched by another set of hosts.
  EXPECT_TRUE(Split("A123").empty());
}

// Unlike Split, this splitter takes an address glued to a word, and it keeps the colon and the
// comma: the link runs on to the next blank or line break.
TEST(DescriptionLinks, LiteralUrl) {
  const struct {
    const char* m_sDescription;
    std::vector<TSeg> m_vSegments;
  } cases[] = {
      {"wordhttp://glued.org/x:1,2 rest",
       {{"word", ""}, {"http://glued.org/x:1,2", "http://glued.org/x:1,2"}, {" rest", ""}}},
      // An earlier https address is passed over for a later http one.
      {"https://a.org http://b.org", {{"https://a.org ", ""}, {"http://b.org", "http://b.org"}}},
      {"HTTPS://A.ORG", {{"HTTPS://A.ORG", "HTTPS://A.ORG"}}},
      {"line http://a.org\nnext", {{"line ", ""}, {"http://a.org", "http://a.org"}, {"\nnext", ""}}},
      {"no address here", {}},
      {"http:// empty", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLiteral(c.m_sDescription), c.m_vSegments) << c.m_sDescription;
}

// The scheme must be http or https in either case, followed by two slashes and a host that is not
// empty; a bare @ does not count as one. A blank, a control character, a double quote or a
// backslash refuses the address, while a single quote may stay.
TEST(DescriptionLinks, OnlyHttpAndHttpsAddressesAreOpenable) {
  const struct {
    const char* m_sUrl;
    bool m_bOpenable;
  } cases[] = {
      {"http://a.org", true},
      {"https://a.org/x?y='1'", true},
      {"HtTpS://A.ORG", true},
      {"http://user@a.org", true},
      {"http://", false},
      {"https:///path", false},
      {"http://@", false},
      {"http:/a.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:a@b.org", false},
      {"http://a.org/ x", false},
      {"http://a.org/\x01", false},
      {"http://a.org/\"x", false},
      {"http://a.org\\x", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOpenableLink(c.m_sUrl), c.m_bOpenable) << c.m_sUrl;
}

}  // namespace
