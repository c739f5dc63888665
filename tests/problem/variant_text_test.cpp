/*
 * Checks variants as text: reading the name in braces, the moves and their comments, writing them
 * back in file form and in numbered form, and then comparing, mirroring and renaming whole
 * variants. The variants are built by parsing short texts, so a fault in the parser also shows in
 * the writing and editing tests. The name of the main variant depends on the language, which is a
 * global; the test that changes it sets it back to English.
 */
#include "problem/variant_text.h"

#include <gtest/gtest.h>

#include "board/chess_exception.h"
#include "move_test_helpers.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/problem_relocalisation.h"
#include "problem/variant_operations.h"

namespace {

TVariant Parsed(const std::string& text, bool translate = false) {
  TVariant variant;
  ParseVariantText(variant, text, translate);
  return variant;
}

TEST(VariantText, TokensAndComments) {
  const std::string text = "{V} e2-e4[a quiet move] e7-e5  Ng1-f3[open";
  // Index 3 is the blank just after "{V}". The cursor is moved on by each call, so the next one
  // continues behind the token just read, and the double blank before Ng1-f3 yields no empty
  // token.
  std::size_t cursor = 3;
  std::string move, comment;
  ASSERT_TRUE(ParseVariantToken(text, cursor, move, comment));
  EXPECT_EQ(move, "e2-e4");
  EXPECT_EQ(comment, "a quiet move");
  ASSERT_TRUE(ParseVariantToken(text, cursor, move, comment));
  EXPECT_EQ(move, "e7-e5");
  EXPECT_EQ(comment, "");
  ASSERT_TRUE(ParseVariantToken(text, cursor, move, comment));
  EXPECT_EQ(comment, "open");  // an unclosed comment runs to the end
  EXPECT_FALSE(ParseVariantToken(text, cursor, move, comment));
  std::size_t start = 0;
  EXPECT_FALSE(ParseVariantToken("\ne2-e4", start, move, comment));  // nothing after a line feed is read
}

TEST(VariantText, WholeVariants) {
  const TVariant plain = Parsed("e2-e4 e7-e5");
  EXPECT_EQ(plain.m_wsName, "");
  ASSERT_EQ(plain.m_vMoves.size(), 2u);
  // Squares count from a1 = 0 along the ranks, so e7 is 6 * 8 + 4 = 52.
  EXPECT_EQ(plain.m_vMoves[1].m_Move.m_ucFrom, 52);

  const TVariant marked = Parsed("{M} e2-e4+ Qh5-f7++ e7-e8Qx 0-0 0-0");
  EXPECT_EQ(marked.m_vMoves[0].m_sText, "e2-e4");
  EXPECT_EQ(marked.m_vMoves[1].m_sText, "Qh5-f7");
  EXPECT_EQ(marked.m_vMoves[2].m_Move.PromotionKind(), KIND_QUEEN);
  // The text 0-0 does not name a side, so the place in the list decides: index 3 is Black's and
  // the king goes to g8 = 62, index 4 is White's and he goes to g1 = 6.
  EXPECT_EQ(marked.m_vMoves[3].m_Move.m_ucTo, 62);  // Black castles on move 4
  EXPECT_EQ(marked.m_vMoves[4].m_Move.m_ucTo, 6);

  // A '[' after the next blank belongs to the later move.
  const TVariant late = Parsed("e2-e4 e7-e5[x y]");
  EXPECT_EQ(late.m_vMoves[0].m_wsComment, "");
  EXPECT_EQ(late.m_vMoves[1].m_wsComment, "x y");

  g_LanguageId = LANGUAGE_POLISH;
  const TVariant translated = Parsed("{Main variant} e2-e4", true);
  EXPECT_EQ(translated.m_wsName, "Wariant główny");
  EXPECT_EQ(Parsed("{Main variant} e2-e4", false).m_wsName, "Main variant");
  g_LanguageId = LANGUAGE_ENGLISH;

  TVariant untouched = Parsed("{keep} d2-d4");
  // e7e5 lacks the dash and cannot be read as a move. The name and the first move before it are
  // readable, so a variant filled step by step would already have changed when the exception
  // comes.
  EXPECT_THROW(ParseVariantText(untouched, "{new} d2-d4 e7e5", false), ChessException);
  EXPECT_EQ(untouched.m_wsName, "keep");  // filled only when every move was read
}

TEST(VariantText, FileAndNumberedForms) {
  const TVariant v = Parsed("{M} e2-e4[good] e7-e5 Ng1-f3");
  EXPECT_EQ(VariantFileText(v, true, VARIANT_NAME_UNCHANGED), "{M} e2-e4[good] e7-e5 Ng1-f3");
  EXPECT_EQ(VariantFileText(v, false, VARIANT_NAME_UNCHANGED), "{M} e2-e4 e7-e5 Ng1-f3");
  EXPECT_EQ(VariantToText(v, true, VARIANT_NAME_NONE, true, nullptr, nullptr, nullptr, false),
            "1.e2-e4(good) 1. ...e7-e5 2.Ng1-f3");
  // The comment on e2-e4 is not printed here, yet Black's reply still carries its own "1. ...".
  EXPECT_EQ(VariantToText(v, false, VARIANT_NAME_NONE, true, nullptr, nullptr, nullptr, false),
            "1.e2-e4 1. ...e7-e5 2.Ng1-f3");

  TVariant polish = Parsed("{Wariant główny} e2-e4");
  polish.m_wsName = "Wariant główny";
  // The main variant is recognised by its Polish name and written under the English one; the other
  // mode writes the name as it is held.
  EXPECT_EQ(VariantFileText(polish, true, VARIANT_NAME_MAIN_IN_ENGLISH), "{Main variant} e2-e4");
  EXPECT_EQ(VariantFileText(polish, true, VARIANT_NAME_UNCHANGED), "{Wariant główny} e2-e4");
}

// Played on a start board, the moves get their marks: the queen that takes
// Black's last squares without check stalemates, one rank further it mates.
TEST(VariantText, MarksOfMovesPlayedOnTheStartBoard) {
  const struct {
    const char* moves;
    const char* text;
  } cases[] = {
      {"Qc1-c7", "1.Qc1-c7="},
      {"Qc1-c8", "1.Qc1-c8x"},
      {"Qc1-d2", "1.Qc1-d2"},
      {"Qc1-a3", "1.Qc1-a3+"},
  };
  for (const auto& c : cases) {
    // The black king stands on a8 and the white king on b6 guards a7 and b7, which leaves b8. From
    // c7 the queen covers b8 without giving check, from c8 she covers it with check, and from a3
    // she checks along the file but leaves b8 free.
    movetest::TRootBoard root("k7/8/1K6/8/8/8/8/2Q5 w", 3);
    ASSERT_TRUE(root.IsSetUp());
    const std::string text =
        VariantToText(Parsed(c.moves), false, VARIANT_NAME_NONE, true, nullptr, nullptr, root.get(), false);
    // A mate may carry its rating after the mark.
    if (std::string(c.text).back() == 'x') {
      EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
    } else {
      EXPECT_EQ(text, c.text);
    }
  }
}

TEST(VariantText, ComparisonPrintsOnlyDifferentMoves) {
  const TVariant v = Parsed("e2-e4 e7-e5 Ng1-f3 Nb8-c6");
  const TVariant a = Parsed("e2-e4 e7-e5 Bf1-c4");
  const TVariant b = Parsed("e2-e4 d7-d5 Ng1-f3");
  // The first two moves agree with a. Ng1-f3 differs from Bf1-c4, and Nb8-c6 lies beyond the end
  // of a, which counts as different.
  EXPECT_EQ(VariantToText(v, false, VARIANT_NAME_NONE, true, &a, nullptr, nullptr, false), "2.Ng1-f3 Nb8-c6");
  // With two variants to compare, a move is left out if either has it at the same place: e7-e5 is
  // in a and Ng1-f3 in b, so only the fourth move remains.
  EXPECT_EQ(VariantToText(v, false, VARIANT_NAME_NONE, true, &a, &b, nullptr, false), "2. ...Nb8-c6");
  EXPECT_EQ(VariantToText(v, false, VARIANT_NAME_NONE, false, nullptr, &b, nullptr, false), "");
}

TEST(VariantText, BlocksAndNumbering) {
  std::map<std::string, TVariant> variants;
  EXPECT_EQ(WriteVariantsBlock(variants, 1), "");
  variants["b"] = Parsed("{b} e2-e4[x]");
  variants["a"] = Parsed("{a} d2-d4");
  // The map is sorted by name, so a is written before b although it was added later.
  EXPECT_EQ(WriteVariantsBlock(variants, 1), "//!VARIANTS\n//!{a} d2-d4\n//!{b} e2-e4[x]\n//!ENDVARIANTS\n");

  TChessProblem problem;
  EXPECT_EQ(WriteTagsLine(&problem), "");
  problem.m_setTags = {"z", "a"};
  EXPECT_EQ(WriteTagsLine(&problem), "//#TAGS\n//#a\n//#z\n");

  TVariant numbered = Parsed("e2-e4 e7-e5 0-0 e8-e7 Ng1-f3");
  numbered.m_vMoves[4].m_sText = "3.Ng1-f3";
  // White's moves have the even indexes and get index / 2 + 1 as number, so index 2 gets "2. ".
  // Index 4 already begins with its number and must not get a second one.
  NumberWhiteMoves(numbered.m_vMoves);
  EXPECT_EQ(numbered.m_vMoves[0].m_sText, "1. e2-e4");
  EXPECT_EQ(numbered.m_vMoves[1].m_sText, "e7-e5");
  EXPECT_EQ(numbered.m_vMoves[2].m_sText, "2. 0-0");
  EXPECT_EQ(numbered.m_vMoves[4].m_sText, "3.Ng1-f3");

  const TVariant commented = Parsed("e2-e4[a] e7-e5[b]");
  // The results fit an index of the first number less the second: 5 - 4 = 1 is e7-e5, while -1 and
  // 7 lie outside the list and give an empty comment.
  EXPECT_EQ(GetVariantMoveComment(commented, 5, 4), "b");
  EXPECT_EQ(GetVariantMoveComment(commented, 4, 5), "");
  EXPECT_EQ(GetVariantMoveComment(commented, 9, 2), "");
}

TEST(VariantOperations, EqualityAndMirroring) {
  const TVariant a = Parsed("{n} e2-e4[c] e7-e5");
  TVariant b = Parsed("{n} e2-e4[c] e7-e5");
  EXPECT_TRUE(VariantsEqual(a, b));
  EXPECT_TRUE(VariantTextsEqual(a, b, true));
  b.m_vMoves[0].m_sText = "e2:e4";
  // Equality goes by the squares of the moves and not by their spelling, so e2:e4 still equals
  // e2-e4; the name does count.
  EXPECT_TRUE(VariantsEqual(a, b));
  EXPECT_FALSE(VariantTextsEqual(a, b, false));
  b.m_wsName = "m";
  EXPECT_FALSE(VariantsEqual(a, b));

  TVariant capture = Parsed("e2xd3");
  EXPECT_TRUE(MirrorVariant(capture));
  EXPECT_EQ(capture.m_vMoves[0].m_sText, "d2xe3");
  // Mirroring turns file f into 7 - f and keeps the rank: e2 = 12 becomes d2 = 11, and d3 = 19
  // becomes e3 = 20.
  EXPECT_EQ(capture.m_vMoves[0].m_Move.m_ucFrom, 11);
  EXPECT_EQ(capture.m_vMoves[0].m_Move.m_ucTo, 20);

  TVariant castles = Parsed("e2-e4 e7-e5 0-0 Ng8-f6");
  // Castling has no mirror image, so the variant is cut before it: the two pawn moves stay, and
  // the knight move behind it goes too.
  EXPECT_FALSE(MirrorVariant(castles));
  EXPECT_EQ(castles.m_vMoves.size(), 2u);
  std::map<std::string, TVariant> all{{"x", Parsed("a2-a3")}, {"y", Parsed("0-0")}};
  // One variant that cannot be mirrored makes the result false, but x is mirrored all the same.
  EXPECT_FALSE(MirrorAllVariants(all));
  EXPECT_EQ(all["x"].m_vMoves[0].m_sText, "h2-h3");
}

TEST(VariantOperations, MainVariantFollowsTheLanguage) {
  std::map<std::string, TVariant> variants;
  variants["Основний варіант"] = Parsed("{Основний варіант} e2-e4");
  RelocaliseMainVariant(variants, LANGUAGE_ENGLISH);
  ASSERT_TRUE(variants.contains("Main variant"));
  EXPECT_EQ(variants.at("Main variant").m_wsName, "Main variant");
  EXPECT_EQ(variants.size(), 1u);
  // This text has no braces, so the variant's own name is empty and only the map key marks it as a
  // main variant.
  variants["Wariant główny"] = Parsed("d2-d4");
  RelocaliseMainVariant(variants, LANGUAGE_ENGLISH);  // the English one exists: nothing changes
  EXPECT_EQ(variants.size(), 2u);
  RelocaliseMainVariant(variants, LANGUAGE_UKRAINIAN);  // the Polish name is found first
  EXPECT_TRUE(variants.contains("Основний варіант"));
  // The move tells the two apart: d2-d4 was held under the Polish key, e2-e4 under the English
  // one.
  EXPECT_EQ(variants.at("Основний варіант").m_vMoves[0].m_sText, "d2-d4");
}

}  // namespace
