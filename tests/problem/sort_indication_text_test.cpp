/*
 * Checks how a sort indication, a move with optional marks, is read from text, printed, refused
 * and gathered into sets, and how lists of squares are read. Two helpers carry the single-move
 * tests: one parses into a fresh value, the other turns a refusal into its message so that exact
 * wording can be compared. The set tests go on to order by move number, replacement on each parse,
 * and copying, where each indication must point at a variant held by its own set. The message
 * language is process-wide state, which the refusal test changes and puts back.
 */
#include "problem/sort_indication_text.h"

#include <gtest/gtest.h>

#include <memory>

#include "board/text_error.h"
#include "platform/language.h"
#include "problem/square_set.h"
#include "problem/variant_text.h"

namespace {

TSortIndication ParsedIndication(const std::string& text) {
  TSortIndication indication;
  ParseSortIndication(indication, text);
  return indication;
}

// A text that should fail but parses yields "(accepted)", which matches no expected message, so
// the missing exception shows up as a failed comparison.
std::string ErrorOf(const std::string& text) {
  try {
    ParsedIndication(text);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(SortIndication, FieldsOfOneIndication) {
  const TSortIndication full = ParsedIndication(" ~3.Nb1-c3+ ");
  EXPECT_EQ(full.m_bTilde, 1);
  EXPECT_EQ(full.m_shMoveNumber, 3);
  // The figure code is the same for the English N here and the Polish S below.
  EXPECT_EQ(full.m_ucFigure, 0x50);
  EXPECT_EQ(full.m_ucFrom, 1);
  // 255 marks a field the text leaves open: a dash says nothing about a capture, while ':' gives 1
  // and '>' gives 0.
  EXPECT_EQ(full.m_ucCapture, 255);
  // Squares count from a1 = 0 along the ranks, so c3 is 2 * 8 + 2 = 18.
  EXPECT_EQ(full.m_ucTo, 18);
  EXPECT_EQ(full.m_ucChecks, 1);
  EXPECT_EQ(SortIndicationToText(full), "~3.Nb1-c3+");

  const TSortIndication bare = ParsedIndication("e4");
  EXPECT_EQ(bare.m_ucFrom, 255);
  EXPECT_EQ(bare.m_ucTo, 28);
  EXPECT_EQ(SortIndicationToText(bare), "e4");
  EXPECT_EQ(ParsedIndication("Nb1:c3").m_ucCapture, 1);
  EXPECT_EQ(ParsedIndication("Nb1>c3").m_ucCapture, 0);
  EXPECT_EQ(ParsedIndication("e7-e8Q++").m_ucChecks, 2);
  EXPECT_EQ(ParsedIndication("e7-e8Q++").m_ucPromotion, KIND_QUEEN);
  EXPECT_EQ(ParsedIndication("Qh5*").m_bStar, 1);
  EXPECT_EQ(ParsedIndication("2. Sg1-f3").m_ucFigure, 0x50);  // Polish letter, a blank after the number

  // Castling is stored as White's king move, e1 (4) to c1 (2), with capture ruled out. That is why
  // the short form prints with '>' as e1>g1.
  const TSortIndication castling = ParsedIndication("0-0-0");
  EXPECT_EQ(castling.m_ucFrom, 4);
  EXPECT_EQ(castling.m_ucTo, 2);
  EXPECT_EQ(castling.m_ucCapture, 0);
  EXPECT_EQ(SortIndicationToText(ParsedIndication("0-0")), "e1>g1");
}

// Fields are compared, not strings, because printing may choose another spelling than the one
// read.
TEST(SortIndication, TextsReadBackToTheSameIndication) {
  for (const char* text : {"~3.Nb1-c3+", "e4", "Nb1:c3", "Nb1>c3", "pe2-e4", "e7-e8Q++", "12.Kd1-e1", "Qh5*+",
                           "-2.a2-a3", "e7-e8P", "b7:a8N+"}) {
    const TSortIndication first = ParsedIndication(text);
    const TSortIndication again = ParsedIndication(SortIndicationToText(first));
    EXPECT_TRUE(SortIndicationsEqual(first, again)) << text << " -> " << SortIndicationToText(first);
  }
}

TEST(SortIndication, Refusals) {
  g_LanguageId = LANGUAGE_ENGLISH;
  EXPECT_EQ(ErrorOf(""), "Invalid description of SortIndication");
  EXPECT_EQ(ErrorOf("0-0-0-0"), "Invalid description of SortIndication: 0-0-0-0");
  EXPECT_EQ(ErrorOf("3.N"), "Invalid description of SortIndication: 3.N");
  EXPECT_EQ(ErrorOf("e9"), "Invalid description of SortIndication: e9");
  EXPECT_EQ(ErrorOf("i4"), "Invalid description of SortIndication: i4");
  EXPECT_EQ(ErrorOf("Nz1-c3"), "Invalid description of SortIndication: Nz1-c3");
  // Text left over after a complete move has its own message, since a forgotten separator is the
  // likely cause.
  EXPECT_EQ(ErrorOf("e2-e4 x"),
            "Move description too long (note that moves should be separated with a comma or semicolon)");
  EXPECT_EQ(ErrorOf("Xe4"), "Unknown figure letter: X");
  g_LanguageId = LANGUAGE_POLISH;
  EXPECT_EQ(ErrorOf(""), "Niepoprawny opis SortIndication");
  EXPECT_EQ(ErrorOf("e9"), "Niepoprawny opis SortIndication: e9");
  // EXPECT failures do not leave the test, so this line is still reached after one and later tests
  // get English texts.
  g_LanguageId = LANGUAGE_ENGLISH;
}

TEST(SortIndications, ListsAndTheirFailures) {
  TSortIndications set;
  ParseSortIndications(set, "2.Nb1-c3; e4; 1.d2-d4");
  // Output follows the move number, not the input. Unnumbered moves are kept under 0 and so come
  // first.
  EXPECT_EQ(JoinSortIndications(set), "e4; 1.d2-d4; 2.Nb1-c3");
  EXPECT_EQ(HasUnnumberedSortIndications(set), 1);
  ParseSortIndications(set, "e2-e4, d2-d4");
  EXPECT_EQ(JoinSortIndications(set), "e2-e4; d2-d4");

  // A failing list leaves the set exactly as it was.
  EXPECT_THROW(ParseSortIndications(set, "e2-e4, d2-d4; Nf3"), TTextError);
  // A trailing separator is refused too, as an empty last entry.
  EXPECT_THROW(ParseSortIndications(set, "e2-e4;"), TTextError);
  EXPECT_EQ(JoinSortIndications(set), "e2-e4; d2-d4");
  ParseSortIndications(set, "  ");
  EXPECT_TRUE(set.m_mapByMoveNumber.empty());
}

TEST(SortIndications, FromVariantsAndCopies) {
  TVariant variant;
  ParseVariantText(variant, "{M} e2-e4 e7-e5 Ng1-f3 Nb8-c6 Bf1-b5", false);
  TSortIndications set;
  AddSortIndicationsFromVariant(set, variant);
  AddSortIndicationsFromVariant(set, variant);  // the same variant is stored once
  ASSERT_EQ(set.m_lVariants.size(), 1u);
  const auto& unnumbered = set.m_mapByMoveNumber.at(0);
  // Three White moves added twice make six entries, though the variant itself is stored once.
  ASSERT_EQ(unnumbered.size(), 6u);
  EXPECT_EQ(SortIndicationToText(unnumbered[0]), "Bf1-b5");  // the last White move first
  EXPECT_EQ(SortIndicationToText(unnumbered[2]), "e2-e4");
  EXPECT_EQ(unnumbered[0].m_pSourceVariant, &set.m_lVariants.front());
  EXPECT_EQ(unnumbered[0].m_bFromText, 0);

  TSortIndications copy;
  AssignSortIndications(copy, set);
  // The pointer must lead into the copy's own list; one left on the source set would dangle once
  // that set is gone.
  EXPECT_EQ(copy.m_mapByMoveNumber.at(0)[0].m_pSourceVariant, &copy.m_lVariants.front());
  EXPECT_FALSE(SortIndicationSetsDiffer(copy, set));
  EXPECT_FALSE(SortIndicationsDiffer(TSortIndications{}));  // no edit copy: compared with an empty set
  EXPECT_TRUE(SortIndicationsDiffer(set));

  // A plain copy is as safe: its sources are its own, and outlive the original.
  auto original = std::make_unique<TSortIndications>(set);
  TSortIndications plain;
  plain = *original;
  original.reset();
  EXPECT_EQ(plain.m_mapByMoveNumber.at(0)[0].m_pSourceVariant, &plain.m_lVariants.front());
  EXPECT_EQ(plain.m_mapByMoveNumber.at(0)[0].m_pSourceVariant->m_vMoves.size(), 5u);
  EXPECT_TRUE(SortIndicationsEqual(plain, set));

  TSortIndication attached = ParsedIndication("e4");
  attached.m_sAttachedText = "8/8/8 K k";
  AddSortIndication(copy, attached);
  // Only K and k count as letters in the nine characters of the attached text.
  EXPECT_EQ(MaxSortIndicationLetters(copy), 2);
}

TEST(SquareSet, Texts) {
  TSquareSet set;
  ParseSetOfSquares(set, "e4, d5");
  ASSERT_EQ(set.m_ucCount, 2);
  EXPECT_EQ(set.m_ucSquares[0], 28);
  EXPECT_EQ(set.m_ucSquares[1], 35);
  ParseSetOfSquares(set, "e4, e4");
  EXPECT_EQ(set.m_ucCount, 1);
  // Squares may follow each other without a comma, a tab may stand between them, and the file
  // letter may be a capital.
  ParseSetOfSquares(set, "e4d5\tA1");
  EXPECT_EQ(set.m_ucCount, 3);
  ParseSetOfSquares(set, "");
  EXPECT_EQ(set.m_ucCount, 0);
  for (const char* bad : {"e4,", "e4 ", "e9", "4e", "e", "e4;d5", ","}) {
    try {
      ParseSetOfSquares(set, bad);
      // Reached only when the bad text was accepted; without it a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << bad;
    } catch (const TTextError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Error in ParseSetOfSquares: ") + bad);
    }
  }
}

}  // namespace
