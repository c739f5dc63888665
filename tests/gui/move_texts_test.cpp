// Move texts, author abbreviations, typed numbers and move-list helpers.
#include "gui/move_texts.h"
#include "move_test_helpers.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using movetest::Sq;

// The squares array decides the letter and the separator. A man on the target square gives a
// colon, and so does a pawn that changes file onto an empty square, as e5:d6 does. A king going
// two files is written as castling. With null squares neither is known, so g1-f3 loses its N,
// while the suffix still comes from the move itself: 12 gives Q.
TEST(MoveTexts, NotationWithAndWithoutSquares) {
  std::array<std::uint8_t, 64> squares{};
  squares[Sq("e2")] = 0x42;
  squares[Sq("e5")] = 0x42;
  squares[Sq("g1")] = 0x50;
  squares[Sq("f3")] = 0x82;
  squares[Sq("e1")] = 0x41;
  squares[Sq("a7")] = 0x42;
  EXPECT_EQ(MoveToNotation(MakeMove(Sq("e2"), Sq("e4")), squares.data()), "e2-e4");
  EXPECT_EQ(MoveToNotation(MakeMove(Sq("e5"), Sq("d6")), squares.data()), "e5:d6");  // en passant
  EXPECT_EQ(MoveToNotation(MakeMove(Sq("g1"), Sq("f3")), squares.data()), "Ng1:f3");
  EXPECT_EQ(MoveToNotation(MakeMove(Sq("e1"), Sq("g1")), squares.data()), "0-0");
  EXPECT_EQ(MoveToNotation(MakeMove(Sq("e1"), Sq("c1")), squares.data()), "0-0-0");
  EXPECT_EQ(MoveToNotation(MakeMove(Sq("e1"), Sq("f1")), squares.data()), "Ke1-f1");
  EXPECT_EQ(MoveToNotation(MakeMove(Sq("a7"), Sq("a8"), 12), squares.data()), "a7-a8Q");
  EXPECT_EQ(MoveToNotation(MakeMove(Sq("a7"), Sq("a8"), 12), nullptr), "a7-a8Q");
  EXPECT_EQ(MoveToNotation(MakeMove(Sq("g1"), Sq("f3")), nullptr), "g1-f3");
  EXPECT_EQ(MoveToNotation(MakeMove(Sq("a7"), Sq("a8"), 3), nullptr), "a7-a8E");
}

TEST(MoveTexts, MovesDifferIgnoresMarksAndTheFourthByte) {
  EXPECT_FALSE(MovesDiffer(MakeMove(12, 28, 0x80, 5), MakeMove(12, 28, 0, 0)));
  EXPECT_TRUE(MovesDiffer(MakeMove(12, 28, 12), MakeMove(12, 28, 8)));
  EXPECT_TRUE(MovesDiffer(MakeMove(12, 20), MakeMove(12, 28)));
  // The notation text and the 0x20 mark differ here, yet the entries are equal: only the move and
  // its comment count.
  TVariantMove a{MakeMove(12, 28), "e2-e4", "good"};
  TVariantMove b{MakeMove(12, 28, 0x20), "", "good"};
  EXPECT_TRUE(MoveCommentEquals(a, b));
  b.m_wsComment = "bad";
  EXPECT_FALSE(MoveCommentEquals(a, b));
}

// With the flag set, a move already listed is not added again even under another comment, so three
// calls leave two entries. A list without it keeps exact duplicates.
TEST(MoveTexts, AddMoveCommentUniqueHonoursTheFlag) {
  TRedoMoveList unique;
  unique.m_bUnique = 1;
  AddMoveCommentUnique(unique, {MakeMove(1, 2), "x"});
  AddMoveCommentUnique(unique, {MakeMove(1, 2), "y"});
  AddMoveCommentUnique(unique, {MakeMove(1, 3), "z"});
  EXPECT_EQ(unique.m_vEntries.size(), 2u);
  TRedoMoveList plain;
  AddMoveCommentUnique(plain, {MakeMove(1, 2), "x"});
  AddMoveCommentUnique(plain, {MakeMove(1, 2), "x"});
  EXPECT_EQ(plain.m_vEntries.size(), 2u);
}

// The default stands in for blank text only. Text without a leading number gives 0, and characters
// after a number are ignored.
TEST(MoveTexts, ParseIntOrDefault) {
  EXPECT_EQ(ParseIntOrDefault("   ", 7), 7);
  EXPECT_EQ(ParseIntOrDefault("", 7), 7);
  EXPECT_EQ(ParseIntOrDefault(" 12 ", 7), 12);
  EXPECT_EQ(ParseIntOrDefault("x", 7), 0);
  EXPECT_EQ(ParseIntOrDefault("12ab", 7), 12);
  EXPECT_EQ(ParseIntOrDefault("-5", 7), -5);
}

TEST(MoveTexts, AbbreviateFirstNames) {
  struct Case {
    const char* name;
    const char* abbreviated;
  };
  // "Łukasz" guards the cut after a whole letter, since Ł takes two bytes in UTF-8.
  const Case cases[] = {
      {"Johann Nepomuk Berger", "J. N. Berger"},
      {"Jan Kowalski-Nowak", "J. Kowalski-Nowak"},
      {"Al Smith", "Al Smith"},  // a first name of two letters stays
      {"Ludwig van Beethoven", "L. van Beethoven"},
      {"Jan Kowalski jr", "J. Kowalski jr"},  // a lower-case last word is kept after the surname
      {"Kowalski", "Kowalski"},
      {"Łukasz Żółć", "Ł. Żółć"},
      {"anna maria", "anna maria"},
  };
  for (const Case& c : cases) EXPECT_EQ(AbbreviateFirstNames(c.name), c.abbreviated) << c.name;
}

// Both "Sam" and "Max" would otherwise be shortened, as "Jan" is above; the year keeps its own
// part and everything after it unchanged.
TEST(MoveTexts, AbbreviateAuthorListStopsAtTheFirstPartWithADigit) {
  EXPECT_EQ(AbbreviateAuthorList("Johann Berger, Sam Loyd 1890, Max Mustermann"),
            "J. Berger, Sam Loyd 1890, Max Mustermann");
  EXPECT_EQ(AbbreviateAuthorList("Johann Berger,Samuel Loyd"), "J. Berger,S. Loyd");
}

}  // namespace
