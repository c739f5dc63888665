// Tablebase answers in the search: distance codes from White's point of
// view, grouping, the candidate filter, and the node entry point against
// the server, on the hand-written replies whose mates and stalemates the
// board itself confirms.

#include "tablebase/distance_groups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/perft.h"
#include "local_http_server.h"
#include "tablebase/candidate_answers.h"
#include "tablebase/tablebase_reply.h"
#include "tablebase_test_support.h"

namespace {

using tbtest::TTestBoard;

TTablebaseMove WithDtm(std::int16_t dtm, std::int8_t category) {
  TTablebaseMove move;
  move.m_ucFrom = 1;
  move.m_ucTo = 2;
  move.m_shDtm = dtm;
  move.m_cCategory = category;
  return move;
}

TEST(TablebaseDistanceCode, WhiteToMove) {
  struct TRow {
    std::int16_t m_shDtm;
    std::int8_t m_cCategory;
    std::int16_t m_shCode;
  };
  const TRow rows[] = {
      {-4, TB_LOSS, 5},
      {-5, TB_LOSS, 5},
      {3, TB_WIN, -3},
      {-1, TB_LOSS, 1},
      {-32767, TB_LOSS, 32767},
      {TB_DTM_NONE, TB_UNDETERMINED, TB_CODE_NONE},
      {TB_DTM_NONE, TB_DRAW, 0},
      {TB_DTM_NONE, TB_WIN, TB_CODE_LOSS},
      {TB_DTM_NONE, TB_LOSS, TB_CODE_WIN},
      {0, TB_DRAW, 0},
      {0, TB_UNDETERMINED, 0},
      {0, TB_WIN, TB_CODE_LOSS},
      {0, TB_LOSS, TB_CODE_WIN},
  };
  for (const TRow& row : rows)
    EXPECT_EQ(TablebaseDistanceCode(WithDtm(row.m_shDtm, row.m_cCategory), true), row.m_shCode)
        << row.m_shDtm << " " << int(row.m_cCategory);
}

TEST(TablebaseDistanceCode, BlackToMove) {
  struct TRow {
    std::int16_t m_shDtm;
    std::int8_t m_cCategory;
    std::int16_t m_shCode;
  };
  const TRow rows[] = {
      {7, TB_WIN, 7},
      {-6, TB_LOSS, -6},
      {TB_DTM_NONE, TB_WIN, TB_CODE_WIN},
      {TB_DTM_NONE, TB_LOSS, TB_CODE_LOSS},
      {TB_DTM_NONE, TB_DRAW, 0},
      {TB_DTM_NONE, TB_UNDETERMINED, TB_CODE_NONE},
      {0, TB_WIN, TB_CODE_WIN},
      {0, TB_LOSS, TB_CODE_LOSS},
      {0, TB_UNDETERMINED, 0},
  };
  for (const TRow& row : rows)
    EXPECT_EQ(TablebaseDistanceCode(WithDtm(row.m_shDtm, row.m_cCategory), false), row.m_shCode)
        << row.m_shDtm << " " << int(row.m_cCategory);
}

TEST(TablebaseMoveGroups, DecisiveDistances) {
  const TTablebaseGroupMove a{1, 2, 0, 0, 3};
  TTablebaseMoveGroups groups;
  groups[TB_CODE_WIN].insert(a);
  groups[0].insert(a);
  EXPECT_FALSE(groups.HasDecisiveTablebaseDistance());
  groups[TB_CODE_NONE].insert(a);
  groups[TB_CODE_LOSS].insert(a);
  EXPECT_FALSE(groups.HasDecisiveTablebaseDistance());
  TTablebaseMoveGroups five;
  five[5].insert(a);
  EXPECT_TRUE(five.HasDecisiveTablebaseDistance());
  TTablebaseMoveGroups lost;
  lost[-4].insert(a);
  EXPECT_TRUE(lost.HasDecisiveTablebaseDistance());
  EXPECT_FALSE(TTablebaseMoveGroups{}.HasDecisiveTablebaseDistance());
}

TEST(TablebaseMoveGroups, CandidatesWithinThePliesLeft) {
  TTestBoard position(tbtest::MATE_IN_ONE);
  TChessboard board = *position.Board();
  board.m_usPliesLeft = 9;
  const TTablebaseGroupMove a{7, 15, 0, 0, 11};
  const TTablebaseGroupMove b{7, 63, 0, 0, 12};
  const TTablebaseGroupMove c{41, 42, 0, 0, 13};
  TTablebaseMoveGroups groups;
  groups[7].insert(a);
  groups[11].insert(b);
  groups[0].insert(c);
  TMove moves[] = {MakeMove(41, 42), MakeMove(7, 63), MakeMove(15, 23), MakeMove(7, 15, 0, 99)};
  ASSERT_EQ(CollectTablebaseMovesWithinDepth(&board, moves, 4, groups), 1);
  EXPECT_EQ(moves[0].m_ucFrom, 7);
  EXPECT_EQ(moves[0].m_ucTo, 15);
  EXPECT_EQ(moves[0].m_ucExtra, 11);  // the dtz code as sort weight
  // Only a group of no mate: the list stays whole and untouched.
  TTablebaseMoveGroups drawn;
  drawn[0].insert(c);
  TMove whole[] = {MakeMove(41, 42, 0, 5), MakeMove(7, 63, 0, 6)};
  EXPECT_EQ(CollectTablebaseMovesWithinDepth(&board, whole, 2, drawn), 2);
  EXPECT_EQ(whole[0].m_ucExtra, 5);
  EXPECT_EQ(whole[1].m_ucExtra, 6);
  // 32767 and "no information" are kept at any depth.
  TTablebaseMoveGroups unstated;
  unstated[TB_CODE_WIN].insert(a);
  unstated[TB_CODE_NONE].insert(b);
  TMove two[] = {MakeMove(7, 63), MakeMove(41, 42), MakeMove(7, 15)};
  EXPECT_EQ(CollectTablebaseMovesWithinDepth(&board, two, 3, unstated), 2);
  EXPECT_EQ(two[0].m_ucTo, 63);
  EXPECT_EQ(two[1].m_ucTo, 15);
}

TEST(TablebaseMoveGroups, PromotionsMatchByKindWhateverTheirMarks) {
  TTestBoard position(tbtest::MATE_IN_ONE);
  TChessboard board = *position.Board();
  TTablebaseMoveGroups groups;
  groups[1].insert(TTablebaseGroupMove{48, 56, KIND_QUEEN, 0, 1});
  TMove moves[] = {MakeMove(48, 56, KIND_ROOK), MakeMove(48, 56, KIND_QUEEN | MOVE_MARK_FILTERED),
                   MakeMove(48, 56, KIND_KNIGHT)};
  ASSERT_EQ(CollectTablebaseMovesWithinDepth(&board, moves, 3, groups), 1);
  EXPECT_EQ(moves[0].PromotionKind(), KIND_QUEEN);
  EXPECT_EQ(moves[0].m_ucPromotion & MOVE_MARK_FILTERED, MOVE_MARK_FILTERED);
}

// The hand-written replies agree with the board: every move they list is
// legal, and the moves they give dtm 0 (mate or stalemate) are exactly those
// that leave the opponent no move.
TEST(TablebaseMoveGroups, RepliesAgreeWithTheBoard) {
  const std::pair<const char*, const char*> fixtures[] = {{tbtest::KQK_WHITE_WINS, "kqk_white_wins.json"},
                                                          {tbtest::KRKR_DRAW, "krkr_draw.json"},
                                                          {tbtest::KQK_BLACK_LOSES, "kqk_black_loses.json"},
                                                          {tbtest::MATE_IN_ONE, "mate_in_one.json"},
                                                          {tbtest::STALEMATE, "stalemate.json"}};
  for (const auto& [fen, file] : fixtures) {
    TTestBoard position(fen);
    const TTablebaseResult reply = ReadTablebaseReply(tbtest::ReadFixture(file));
    ASSERT_GE(reply.m_shCount, 0) << file;
    const std::vector<TPerftDivideEntry> divide = PerftDivide(position.Board(), 2);
    if (reply.m_shCount == 0) {
      EXPECT_TRUE(divide.empty()) << file;
    }
    for (const TTablebaseMove& move : reply.m_vMoves) {
      const auto found = std::find_if(divide.begin(), divide.end(), [&](const TPerftDivideEntry& e) {
        return e.m_Move.m_ucFrom == move.m_ucFrom && e.m_Move.m_ucTo == move.m_ucTo;
      });
      ASSERT_NE(found, divide.end()) << file << " " << int(move.m_ucFrom) << "-" << int(move.m_ucTo);
      EXPECT_EQ(found->m_uNodes == 0, move.m_shDtm == 0) << file << " " << int(move.m_ucFrom);
    }
  }
}

TEST(TablebaseMoveGroups, MateInOneReplyGroups) {
  TTestBoard position(tbtest::MATE_IN_ONE);
  const TTablebaseResult reply = ReadTablebaseReply(tbtest::ReadFixture("mate_in_one.json"));
  TTablebaseMoveGroups groups;
  ASSERT_TRUE(GroupTablebaseMovesByDistance(&reply, groups, position.Board()));
  // Qh8# (dtm 0, Black lost): White wins at an unstated distance.
  ASSERT_EQ(groups.count(TB_CODE_WIN), 1u);
  EXPECT_EQ(groups[TB_CODE_WIN].size(), 1u);
  EXPECT_EQ(groups[3].size(), 2u);  // Qh1+ and Qh3: Kb8 and Qh8#
  EXPECT_EQ(groups[5].size(), 1u);  // Kc6
  EXPECT_EQ(groups[0].size(), 2u);  // Qc7 stalemate, Qb8+ Kxb8
  EXPECT_EQ(groups.size(), 4u);
  EXPECT_TRUE(groups.HasDecisiveTablebaseDistance());
  EXPECT_FALSE(GroupTablebaseMovesByDistance(nullptr, groups, position.Board()));
  TTablebaseResult placeholder;
  EXPECT_FALSE(GroupTablebaseMovesByDistance(&placeholder, groups, position.Board()));
}

TEST(TablebaseMoveGroups, BlackToMoveCodesAreTheReplyDistances) {
  TTestBoard position(tbtest::KQK_BLACK_LOSES);
  const TTablebaseResult reply = ReadTablebaseReply(tbtest::ReadFixture("kqk_black_loses.json"));
  TTablebaseMoveGroups groups;
  ASSERT_TRUE(GroupTablebaseMovesByDistance(&reply, groups, position.Board()));
  std::vector<std::int16_t> codes;
  for (const auto& group : groups) codes.push_back(group.first);
  EXPECT_EQ(codes, (std::vector<std::int16_t>{11, 13, 15}));
  // Every Black move of the reply is legal, and none is missing.
  EXPECT_EQ(PerftDivide(position.Board(), 1).size(), reply.m_vMoves.size());
}

class CandidateEntryTest : public ::testing::Test {
 protected:
  CandidateEntryTest()
      : m_Server([this](const std::string& target) { return m_Replies(target); }),
        m_Service(m_Server.Address(), tbtest::PatientLimits()) {}

  tbtest::TScratchFolder m_Folder;
  TCannedReplies m_Replies;
  TLocalHttpServer m_Server;
  TTablebaseService m_Service;
};

TEST_F(CandidateEntryTest, TheFilterKeepsTheMovesThatMateInTime) {
  TTestBoard position(tbtest::MATE_IN_ONE);
  m_Replies.Set(tbtest::QueryTarget(position.Board()), {200, tbtest::ReadFixture("mate_in_one.json")});
  const TTablebaseSettings settings = tbtest::SettingsIn(m_Folder.Path());
  // Every legal White move as the candidate list, and the replies each
  // leaves Black (taken with plenty of plies on the board).
  const std::vector<TPerftDivideEntry> divide = PerftDivide(position.Board(), 2);
  ASSERT_GT(divide.size(), 6u);
  TMove moves[MAX_MOVES];
  auto fill = [&] {
    for (std::size_t i = 0; i < divide.size(); ++i) moves[i] = divide[i].m_Move;
    return static_cast<int>(divide.size());
  };
  TChessboard& board = *position.Board();
  TTablebaseMoveGroups groups;

  board.m_usPliesLeft = 1;
  int count = fill();
  TTablebaseCandidateAnswer answer = ApplyTablebaseToWhiteCandidates(m_Service, settings, &board, moves, count, groups);
  EXPECT_TRUE(answer.m_bAnswered);
  EXPECT_TRUE(answer.m_bDecisive);
  ASSERT_EQ(answer.m_nCount, 1);  // the mate, which leaves Black no move
  for (int i = 0; i < answer.m_nCount; ++i) {
    const auto found = std::find_if(divide.begin(), divide.end(),
                                    [&](const TPerftDivideEntry& e) { return MovesEqual(e.m_Move, moves[i]); });
    ASSERT_NE(found, divide.end());
    EXPECT_EQ(found->m_uNodes, 0u);
  }

  // With three plies Qh1+ and Qh3 (mate in 3 plies) join it; Kc6 (5) does not.
  board.m_usPliesLeft = 3;
  count = fill();
  answer = ApplyTablebaseToWhiteCandidates(m_Service, settings, &board, moves, count, groups);
  EXPECT_EQ(answer.m_nCount, 3);
  board.m_usPliesLeft = 5;
  count = fill();
  answer = ApplyTablebaseToWhiteCandidates(m_Service, settings, &board, moves, count, groups);
  EXPECT_EQ(answer.m_nCount, 4);
  EXPECT_EQ(m_Server.RequestCount(), 1);

  // No network: the list stays whole.
  TTablebaseService offline("http://127.0.0.1:" + std::to_string(TLocalHttpServer::RefusingPort()) + "/",
                            tbtest::ShortLimits());
  count = fill();
  answer = ApplyTablebaseToWhiteCandidates(offline, settings, &board, moves, count, groups);
  EXPECT_FALSE(answer.m_bAnswered);
  EXPECT_EQ(answer.m_nCount, count);
  board.m_usPliesLeft = 101;
}

}  // namespace
