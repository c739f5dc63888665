#include "tablebase/root_move_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "mate_reference.h"
#include "move_test_helpers.h"
#include "tablebase/tablebase_records.h"

namespace {

using movetest::MoveText;
using movetest::TRootBoard;

// Black Ka8, White Kb6 and Qh7: Qb7, Qa7, Qg8 and Qh8 mate, Qc7 and Qh2
// stalemate. The answer of a tablebase lists Black's result after each
// White move.
constexpr const char* kPosition = "k7/7Q/1K6/8/8/8/8/8 w";

struct TFilterCase {
  const char* name;
  // Shapes a complete, truthful answer into the one under test.
  std::function<void(TTablebaseResult&)> shape;
  bool dropsTheStalemates;
};

TTablebaseMove& MoveOf(TTablebaseResult& answer, const std::string& text) {
  for (TTablebaseMove& move : answer.m_vMoves)
    if (MoveText(MakeMove(move.m_ucFrom, move.m_ucTo)) == text) return move;
  ADD_FAILURE() << text;
  return answer.m_vMoves.front();
}

// Every win but the mates at 2 plies (true or not, the moves agree among
// themselves), the answer's own distance as given.
std::function<void(TTablebaseResult&)> WithDistances(std::int16_t own) {
  return [own](TTablebaseResult& a) {
    for (TTablebaseMove& m : a.m_vMoves)
      if (m.m_cCategory == TB_LOSS && m.m_shDtm == TB_DTM_NONE) m.m_shDtm = -2;
    a.m_shDtm = own;
  };
}

TTablebaseResult TruthfulAnswer(TChessboard* board, const TMove* legal, int count) {
  TTablebaseResult answer;
  answer.m_cCategory = TB_WIN;
  for (int i = 0; i < count; ++i) {
    TTablebaseMove move;
    move.m_ucFrom = legal[i].m_ucFrom;
    move.m_ucTo = legal[i].m_ucTo;
    move.m_ucPromotion = legal[i].PromotionKind();
    TChessboard* after = materef::PlayOnChild(board, legal[i]);
    TMove replies[materef::kMoveRoom];
    const bool noReply = materef::LegalMoves(after, replies) == 0;
    const bool stalemate = noReply && !materef::InCheck(after);
    move.m_cCategory = stalemate ? TB_DRAW : TB_LOSS;
    if (noReply && !stalemate) move.m_shDtm = 0;
    answer.m_vMoves.push_back(move);
  }
  answer.m_shCount = static_cast<std::int16_t>(answer.m_vMoves.size());
  return answer;
}

// The filter trusts only a complete answer that agrees with itself, and it
// never leaves the root without a move to search.
TEST(DropRootMovesLostByTablebase, DropsOnlyWhatACompleteAnswerShowsToDraw) {
  const auto markAll = [](std::int8_t category) {
    return [category](TTablebaseResult& a) {
      for (TTablebaseMove& m : a.m_vMoves) m.m_cCategory = category;
      a.m_cCategory = category == TB_DRAW ? TB_DRAW : a.m_cCategory;
    };
  };
  const std::vector<TFilterCase> cases = {
      {"complete and consistent", [](TTablebaseResult&) {}, true},
      {"a query under way", [](TTablebaseResult& a) { a = TablebasePlaceholder(); }, false},
      {"a legal move missing",
       [](TTablebaseResult& a) {
         a.m_vMoves.pop_back();
         a.m_shCount = static_cast<std::int16_t>(a.m_vMoves.size());
       },
       false},
      {"a move that is not legal",
       [](TTablebaseResult& a) {
         a.m_vMoves.back().m_ucTo = static_cast<std::uint8_t>(movetest::Sq("h1"));
         a.m_vMoves.back().m_ucFrom = static_cast<std::uint8_t>(movetest::Sq("a1"));
       },
       false},
      {"its own result a draw beside winning moves", [](TTablebaseResult& a) { a.m_cCategory = TB_DRAW; }, false},
      {"every move a draw", markAll(TB_DRAW), false},
      // Moves the position after them decides by itself.
      {"a mate shown as a draw", [](TTablebaseResult& a) { MoveOf(a, "h7b7").m_cCategory = TB_DRAW; }, false},
      {"a stalemate shown as a win", [](TTablebaseResult& a) { MoveOf(a, "h7h2").m_cCategory = TB_LOSS; }, false},
      {"a quiet move shown as a mate", [](TTablebaseResult& a) { MoveOf(a, "b6c6").m_shDtm = 0; }, false},
      // Distances: mate in one, so the answer's own is 1.
      {"distances that agree", WithDistances(1), true},
      {"its own distance longer than its best move gives", WithDistances(3), false},
  };

  TRootBoard root(kPosition, 3);
  ASSERT_TRUE(root.IsSetUp());
  TMove legal[materef::kMoveRoom];
  const int count = materef::LegalMoves(root.get(), legal);
  ASSERT_GT(count, 3);
  const TTablebaseResult truthful = TruthfulAnswer(root.get(), legal, count);
  ASSERT_EQ(std::count_if(truthful.m_vMoves.begin(), truthful.m_vMoves.end(),
                          [](const TTablebaseMove& m) { return m.m_cCategory == TB_DRAW; }),
            2)
      << "Qc7 and Qh2 stalemate";

  for (const TFilterCase& c : cases) {
    TTablebaseResult answer = truthful;
    c.shape(answer);
    std::vector<TMove> moves(legal, legal + count);
    const int kept = DropRootMovesLostByTablebase(answer, root.get(), moves.data(), count);
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i)
      if (!c.dropsTheStalemates || (MoveText(legal[i]) != "h7c7" && MoveText(legal[i]) != "h7h2"))
        expected.push_back(MoveText(legal[i]));
    EXPECT_EQ(movetest::Texts(moves.data(), kept), expected) << c.name;
  }
}

}  // namespace
