// Reading the replies of the online tablebase: the value codes, the
// hand-written replies of the data folder, and every kind of reply that does
// not fit, which must give an unusable record and never an exception.

#include "tablebase/tablebase_reply.h"

#include <gtest/gtest.h>

#include <string>

#include "tablebase_test_support.h"

namespace {

std::string Move(const std::string& uci, const std::string& rest = R"("category":"loss","dtm":-4,"dtz":-4)") {
  return R"({"uci":")" + uci + R"(",)" + rest + "}";
}

std::string Reply(const std::string& moves, const std::string& top = R"("category":"win","dtm":5,"dtz":5)") {
  return "{" + top + R"(,"moves":[)" + moves + "]}";
}

std::string SquareText(int square) {
  return {static_cast<char>('a' + square % 8), static_cast<char>('1' + square / 8)};
}

// n different moves.
std::string ManyMoves(int n) {
  std::string moves;
  for (int i = 0; i < n; ++i) {
    const int from = i % 64;
    const int to = (from + 1 + i / 64) % 64;
    moves += (i ? "," : "") + Move(SquareText(from) + SquareText(to));
  }
  return moves;
}

TEST(TablebaseCodes, WdlCategoryAndDtz) {
  EXPECT_EQ(ReadTablebaseReply(R"({"wdl":2})").m_cCategory, 1);
  EXPECT_EQ(ReadTablebaseReply(R"({"wdl":-1})").m_cCategory, -1);
  EXPECT_EQ(ReadTablebaseReply(R"({"wdl":0})").m_cCategory, 0);
  EXPECT_EQ(ReadTablebaseReply(R"({"wdl":null})").m_cCategory, -2);
  // wdl stands for the category where both are given; a category that
  // decides nothing does not contradict it.
  EXPECT_EQ(ReadTablebaseReply(R"({"wdl":-2,"category":"loss"})").m_cCategory, -1);
  EXPECT_EQ(ReadTablebaseReply(R"({"wdl":1,"category":"cursed-win"})").m_cCategory, 1);
  EXPECT_EQ(ReadTablebaseReply(R"({"wdl":2,"category":"maybe-win"})").m_cCategory, 1);

  const std::pair<const char*, int> categories[] = {
      {"win", 1},      {"cursed-win", 1}, {"loss", -1},       {"blessed-loss", -1}, {"draw", 0},
      {"unknown", -2}, {"maybe-win", -2}, {"maybe-loss", -2}, {"Win", -2},          {"", -2},
  };
  for (const auto& [text, code] : categories) {
    EXPECT_EQ(TablebaseCategoryToCode(text), code) << text;
    EXPECT_EQ(ReadTablebaseReply(std::string(R"({"category":")") + text + "\"}").m_cCategory, code) << text;
  }

  const std::pair<std::int64_t, int> dtz[] = {{-300, 255}, {-255, 255}, {-254, 254}, {-20, 20}, {-1, 1},
                                              {0, 0},      {254, 254},  {255, 254},  {300, 254}};
  for (const auto& [value, code] : dtz) EXPECT_EQ(TablebaseDtzToCode(value), code) << value;
  EXPECT_EQ(ReadTablebaseReply(R"({"category":"loss","dtz":-20})").m_ucDtz, 20);
  EXPECT_EQ(ReadTablebaseReply(R"({"category":"win","dtz":null})").m_ucDtz, 255);
  EXPECT_EQ(ReadTablebaseReply(R"({"category":"win"})").m_ucDtz, 255);
  EXPECT_EQ(ReadTablebaseReply(R"({"category":"loss","dtm":-7})").m_shDtm, -7);
  EXPECT_EQ(ReadTablebaseReply(R"({"category":"win","dtm":null})").m_shDtm, TB_DTM_NONE);
  // A top level without dtm counts as dtm none.
  EXPECT_EQ(ReadTablebaseReply(R"({"category":"win"})").m_shDtm, TB_DTM_NONE);
}

TEST(TablebaseReply, HandWrittenRepliesReadInFull) {
  const TTablebaseResult win = ReadTablebaseReply(tbtest::ReadFixture("kqk_white_wins.json"));
  EXPECT_EQ(win.m_cCategory, TB_WIN);
  EXPECT_EQ(win.m_shDtm, 17);
  EXPECT_EQ(win.m_ucDtz, 17);
  ASSERT_EQ(win.m_shCount, 6);
  ASSERT_EQ(win.m_vMoves.size(), 6u);
  EXPECT_EQ(win.m_vMoves[0].m_ucFrom, 1);  // b1
  EXPECT_EQ(win.m_vMoves[0].m_ucTo, 33);   // b5
  EXPECT_EQ(win.m_vMoves[0].m_cCategory, TB_LOSS);
  EXPECT_EQ(win.m_vMoves[0].m_shDtm, -16);
  EXPECT_EQ(win.m_vMoves[0].m_ucDtz, 16);
  EXPECT_EQ(win.m_vMoves[5].m_cCategory, TB_DRAW);
  EXPECT_EQ(win.m_vMoves[5].m_shDtm, TB_DTM_NONE);
  EXPECT_TRUE(IsUsableTablebaseReply(win));

  const TTablebaseResult draw = ReadTablebaseReply(tbtest::ReadFixture("krkr_draw.json"));
  EXPECT_EQ(draw.m_cCategory, TB_DRAW);
  EXPECT_EQ(draw.m_shDtm, TB_DTM_NONE);
  EXPECT_EQ(draw.m_shCount, 4);
  EXPECT_TRUE(IsUsableTablebaseReply(draw));

  const TTablebaseResult loss = ReadTablebaseReply(tbtest::ReadFixture("kqk_black_loses.json"));
  EXPECT_EQ(loss.m_cCategory, TB_LOSS);
  EXPECT_EQ(loss.m_shDtm, -16);
  EXPECT_EQ(loss.m_shCount, 3);
  EXPECT_TRUE(IsUsableTablebaseReply(loss));

  const TTablebaseResult mate = ReadTablebaseReply(tbtest::ReadFixture("mate_in_one.json"));
  EXPECT_EQ(mate.m_shDtm, 1);
  EXPECT_EQ(mate.m_shCount, 6);
  EXPECT_EQ(mate.m_vMoves[0].m_shDtm, 0);

  const TTablebaseResult stalemate = ReadTablebaseReply(tbtest::ReadFixture("stalemate.json"));
  EXPECT_EQ(stalemate.m_cCategory, TB_DRAW);
  EXPECT_EQ(stalemate.m_shCount, 0);
  EXPECT_TRUE(stalemate.m_vMoves.empty());
  EXPECT_TRUE(IsUsableTablebaseReply(stalemate));
}

TEST(TablebaseReply, PromotionLettersAndSquares) {
  const TTablebaseResult queen = ReadTablebaseReply(Reply(Move("a7a8q")));
  ASSERT_EQ(queen.m_shCount, 1);
  EXPECT_EQ(queen.m_vMoves[0].m_ucPromotion, 12);
  EXPECT_EQ(queen.m_vMoves[0].m_ucFrom, 48);
  EXPECT_EQ(queen.m_vMoves[0].m_ucTo, 56);
  const std::pair<const char*, int> kinds[] = {{"a7a8r", 8}, {"a7a8b", 4}, {"a7a8n", 16}, {"h2g1q", 12}};
  for (const auto& [uci, kind] : kinds) {
    const TTablebaseResult r = ReadTablebaseReply(Reply(Move(uci)));
    ASSERT_EQ(r.m_shCount, 1) << uci;
    EXPECT_EQ(r.m_vMoves[0].m_ucPromotion, kind) << uci;
  }
}

TEST(TablebaseReply, MalformedMovesLeaveNoMoveList) {
  // Each row spoils the move list only: the top-level fields stay, the count
  // is -1, and the record is not usable.
  const std::string rows[] = {
      Move("a7a8Q"),                             // upper-case promotion letter
      Move("a7a8k"),                             // no such promotion
      Move("a7a8qq"),                            // too long
      Move("a7a"),                               // too short
      Move("i1a1"),                              // no such file
      Move("a9a1"),                              // no such rank
      Move("a0a1"),                              //
      R"({"uci":5,"category":"loss","dtm":1})",  // uci of the wrong type
      R"({"category":"loss","dtm":1})",          // no uci
      R"({"uci":"a1b1","dtm":1})",               // neither wdl nor category
      R"({"uci":"a1b1","category":3,"dtm":1})",  // category of the wrong type
      R"({"uci":"a1b1","category":"loss"})",     // no dtm
      R"({"uci":"a1b1","category":"loss","dtm":"1"})",
      R"({"uci":"a1b1","category":"loss","dtm":1.5})",
      R"({"uci":"a1b1","category":"loss","dtm":40000})",
      R"({"uci":"a1b1","category":"loss","dtm":1,"dtz":[1]})",
      R"({"uci":"a1b1","wdl":"x","dtm":1})",
      R"("a1b1")",          // not an object
      Move("a1b1") + ",7",  // a later element of the wrong type
  };
  for (const std::string& moves : rows) {
    const TTablebaseResult r = ReadTablebaseReply(Reply(moves));
    EXPECT_EQ(r.m_shCount, -1) << moves;
    EXPECT_TRUE(r.m_vMoves.empty()) << moves;
    EXPECT_EQ(r.m_cCategory, TB_WIN) << moves;
    EXPECT_EQ(r.m_shDtm, 5) << moves;
    EXPECT_FALSE(IsUsableTablebaseReply(r)) << moves;
  }
  // A move's wdl stands for its category, null for undetermined.
  const TTablebaseResult wdl = ReadTablebaseReply(Reply(R"({"uci":"a1b1","wdl":null,"dtm":null})"));
  ASSERT_EQ(wdl.m_shCount, 1);
  EXPECT_EQ(wdl.m_vMoves[0].m_cCategory, TB_UNDETERMINED);
}

TEST(TablebaseReply, RepliesThatDoNotFitGiveNoAnswer) {
  const std::string rows[] = {
      "",
      "No internet connection",
      "<html><body>502 Bad Gateway</body></html>",
      R"({"category":"win","moves":[])",  // cut short
      R"({"category":"win"} trailing)",
      R"([{"category":"win"}])",  // not an object
      R"("win")",
      R"({})",  // neither wdl nor category
      R"({"dtm":3,"moves":[]})",
      R"({"category":5})",  // wrong types at the top level
      R"({"wdl":"1"})",
      R"({"wdl":1.5})",
      R"({"category":"win","dtm":"3"})",
      R"({"category":"win","dtm":-40000})",
      R"({"category":"win","dtz":true})",
      R"({"category":"win","moves":{}})",
      R"({"category":"win","moves":"e2e4"})",
      std::string(R"({"category":"win","dtm":1)") + '\0' + "}",
  };
  for (const std::string& text : rows) {
    const TTablebaseResult r = ReadTablebaseReply(text);
    EXPECT_EQ(r.m_shCount, -1) << text;
    EXPECT_FALSE(IsUsableTablebaseReply(r)) << text;
  }
  // A valid top level without moves: the fields are read, the move list is not.
  const TTablebaseResult noMoves = ReadTablebaseReply(R"({"category":"win","dtm":3,"dtz":3})");
  EXPECT_EQ(noMoves.m_cCategory, TB_WIN);
  EXPECT_EQ(noMoves.m_shDtm, 3);
  EXPECT_EQ(noMoves.m_shCount, -1);
  EXPECT_FALSE(IsUsableTablebaseReply(noMoves));
}

// A reply that contradicts itself is no answer: a wdl and a category that
// decide different results, a distance whose sign its result forbids, a
// move named twice. What agrees passes.
TEST(TablebaseReply, ContradictionsGiveNoAnswer) {
  const std::string contradictions[] = {
      R"({"wdl":-2,"category":"win","moves":[]})",
      R"({"wdl":0,"category":"loss","moves":[]})",
      R"({"wdl":2,"category":"draw","moves":[]})",
      R"({"category":"win","dtz":-3,"moves":[]})",
      R"({"category":"win","dtz":0,"moves":[]})",
      R"({"category":"loss","dtz":3,"moves":[]})",
      R"({"category":"draw","dtz":2,"moves":[]})",
      R"({"category":"win","dtm":-5,"moves":[]})",
      R"({"category":"loss","dtm":5,"moves":[]})",
      R"({"category":"draw","dtm":5,"moves":[]})",
      R"({"wdl":-1,"dtz":7,"moves":[]})",
      Reply(Move("a1b1", R"("wdl":2,"category":"loss","dtm":-4)")),
      Reply(Move("a1b1", R"("category":"loss","dtm":4,"dtz":-4)")),
      Reply(Move("a1b1", R"("category":"loss","dtm":-4,"dtz":4)")),
      Reply(Move("a1b1", R"("category":"draw","dtm":null,"dtz":2)")),
      Reply(Move("a1b1", R"("category":"win","dtm":-4,"dtz":4)")),
      Reply(Move("a1b1") + "," + Move("a1b1")),
      Reply(Move("b1a1") + "," + Move("a1b1") + "," + Move("b1a1", R"("category":"draw","dtm":null,"dtz":0)")),
      Reply(Move("a7a8q") + "," + Move("a7a8r") + "," + Move("a7a8q")),
  };
  for (const std::string& text : contradictions) EXPECT_FALSE(IsUsableTablebaseReply(ReadTablebaseReply(text))) << text;

  const std::string agreements[] = {
      R"({"wdl":1,"category":"cursed-win","dtm":51,"dtz":103,"moves":[]})",
      R"({"wdl":-1,"category":"blessed-loss","dtm":-50,"dtz":-104,"moves":[]})",
      R"({"category":"loss","dtm":0,"dtz":0,"moves":[]})",  // mated
      R"({"category":"draw","dtm":0,"dtz":0,"moves":[]})",  // stalemate
      R"({"category":"draw","dtm":null,"dtz":null,"moves":[]})",
      R"({"category":"maybe-win","dtm":-3,"dtz":-101,"moves":[]})",  // undetermined: no sign is wrong
      Reply(Move("a7a8q") + "," + Move("a7a8r") + "," + Move("a7a8n") + "," + Move("a7b8q")),
      Reply(Move("h2h8", R"("category":"loss","dtm":0,"dtz":0)") + "," +
            Move("h2c7", R"("category":"draw","dtm":0,"dtz":0)")),
  };
  for (const std::string& text : agreements) EXPECT_TRUE(IsUsableTablebaseReply(ReadTablebaseReply(text))) << text;
}

TEST(TablebaseReply, AtMost248Moves) {
  const TTablebaseResult full = ReadTablebaseReply(Reply(ManyMoves(TB_MAX_MOVES)));
  EXPECT_EQ(full.m_shCount, TB_MAX_MOVES);
  EXPECT_TRUE(IsUsableTablebaseReply(full));
  for (const int n : {TB_MAX_MOVES + 1, 300}) {
    const TTablebaseResult over = ReadTablebaseReply(Reply(ManyMoves(n)));
    EXPECT_EQ(over.m_shCount, -1) << n;
    EXPECT_FALSE(IsUsableTablebaseReply(over)) << n;
  }
}

TEST(TablebaseReply, UsableRecordCheck) {
  // Category -2 passes only with a dtm.
  EXPECT_TRUE(IsUsableTablebaseReply(ReadTablebaseReply(R"({"category":"unknown","dtm":4,"moves":[]})")));
  EXPECT_FALSE(IsUsableTablebaseReply(ReadTablebaseReply(R"({"category":"unknown","dtm":null,"moves":[]})")));
  // A move from a square to itself is refused; a file record allows any category.
  EXPECT_FALSE(IsUsableTablebaseReply(ReadTablebaseReply(Reply(Move("a1a1")))));
  TTablebaseResult undetermined;
  undetermined.m_shCount = 0;
  EXPECT_FALSE(IsUsableTablebaseReply(undetermined));
  EXPECT_TRUE(IsUsableTablebaseFileRecord(undetermined));
  undetermined.m_cCategory = -3;
  EXPECT_FALSE(IsUsableTablebaseFileRecord(undetermined));
  TTablebaseResult countWithoutMoves;
  countWithoutMoves.m_cCategory = TB_WIN;
  countWithoutMoves.m_shCount = 2;
  EXPECT_FALSE(IsUsableTablebaseReply(countWithoutMoves));
  // The dtm rule holds for file records too, whose dtz keeps no sign.
  TTablebaseResult wrongSign;
  wrongSign.m_cCategory = TB_LOSS;
  wrongSign.m_shDtm = 7662;
  wrongSign.m_shCount = 0;
  EXPECT_FALSE(IsUsableTablebaseFileRecord(wrongSign));
}

TEST(TablebaseReply, DistanceSignsOfEachResult) {
  struct TRow {
    std::int8_t m_cCategory;
    std::int16_t m_shDtm;
    bool m_bFits;
  };
  const TRow rows[] = {
      {TB_WIN, 1, true},           {TB_WIN, 0, false},   {TB_WIN, -1, false},          {TB_WIN, TB_DTM_NONE, true},
      {TB_LOSS, -1, true},         {TB_LOSS, 0, true},   {TB_LOSS, 1, false},          {TB_DRAW, 0, true},
      {TB_DRAW, 1, false},         {TB_DRAW, -1, false}, {TB_DRAW, TB_DTM_NONE, true}, {TB_UNDETERMINED, 9, true},
      {TB_UNDETERMINED, -9, true},
  };
  for (const TRow& row : rows)
    EXPECT_EQ(TablebaseDistanceFitsCategory(row.m_cCategory, row.m_shDtm), row.m_bFits)
        << int{row.m_cCategory} << " " << row.m_shDtm;
}

}  // namespace
