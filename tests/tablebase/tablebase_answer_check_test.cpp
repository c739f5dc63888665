// The check of an answer against the position its key names: every move
// must be legal there (the kernel's generators and make-move decide), en
// passant and castling only where the key grants them, and a key naming no
// position the board can carry fits no answer.

#include "tablebase/tablebase_answer_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::uint8_t SquareOf(const std::string& uci, std::size_t at) {
  return static_cast<std::uint8_t>((uci[at] - 'a') + 8 * (uci[at + 1] - '1'));
}

std::uint8_t PromotionOf(const std::string& uci) {
  if (uci.size() < 5) return 0;
  switch (uci[4]) {
    case 'q':
      return KIND_QUEEN;
    case 'r':
      return KIND_ROOK;
    case 'b':
      return KIND_BISHOP;
    default:
      return KIND_KNIGHT;
  }
}

TTablebaseResult AnswerWith(const std::vector<std::string>& moves) {
  TTablebaseResult result;
  result.m_cCategory = TB_UNDETERMINED;
  for (const std::string& uci : moves)
    result.m_vMoves.push_back(TTablebaseMove{SquareOf(uci, 0), SquareOf(uci, 2), PromotionOf(uci)});
  result.m_shCount = static_cast<std::int16_t>(result.m_vMoves.size());
  return result;
}

struct TRow {
  const char* m_szWhy;
  const char* m_szKey;
  std::vector<std::string> m_vMoves;
  bool m_bFits;
};

const TRow ROWS[] = {
    // Answers a real service gives.
    {"queen and king moves", "8/8/8/3k4/8/8/8/KQ6_w_-_-_0_64", {"b1b5", "a1b2", "b1e4", "b1f5", "a1a2"}, true},
    {"Black to move", "8/8/8/8/8/2k5/8/KQ6_b_-_-_0_64", {"c3d4", "c3c4", "c3d2"}, true},
    {"every promotion", "8/P7/8/8/8/2k5/8/K7_w_-_-_0_64", {"a7a8q", "a7a8r", "a7a8b", "a7a8n", "a1a2"}, true},
    {"en passant by Black", "8/8/8/8/3pP3/8/8/K6k_b_-_e3_0_64", {"d4e3", "d4d3", "h1g2"}, true},
    {"en passant by White", "k7/8/8/3pP3/8/8/8/K7_w_-_d6_0_64", {"e5d6", "e5e6", "a1b2"}, true},
    {"castling granted", "4k3/8/8/8/8/8/8/R3K3_w_Q_-_0_64", {"e1c1", "e1d2", "a1a8"}, true},
    {"Black castling granted", "r3k3/8/8/8/8/8/8/4K3_b_q_-_0_64", {"e8c8", "a8a1"}, true},
    {"no moves: stalemate", "k7/2Q5/1K6/8/8/8/8/8_b_-_-_0_64", {}, true},
    {"rights lost along the line", "4k3/8/8/8/8/8/8/R3K3_w_-_-_0_64", {"e1d2", "a1a8"}, true},
    // What a hostile server or a damaged record names.
    {"a king across the board", "8/8/8/3k4/8/8/8/KQ6_w_-_-_0_64", {"b1b5", "a1h8"}, false},
    {"from an empty square", "8/8/8/3k4/8/8/8/KQ6_w_-_-_0_64", {"c3c4"}, false},
    {"the other side's man", "8/8/8/3k4/8/8/8/KQ6_w_-_-_0_64", {"d5d6"}, false},
    {"onto its own man", "8/8/8/3k4/8/8/8/KQ6_w_-_-_0_64", {"a1b1"}, false},
    {"the king into check", "8/8/8/8/8/2k5/8/KQ6_w_-_-_0_64", {"a1b2"}, false},
    {"a pawn to the last rank unpromoted", "8/P7/8/8/8/2k5/8/K7_w_-_-_0_64", {"a7a8"}, false},
    {"a promotion of a queen", "8/8/8/3k4/8/8/8/KQ6_w_-_-_0_64", {"b1b5q"}, false},
    {"en passant the key does not grant", "8/8/8/8/3pP3/8/8/K6k_b_-_-_0_64", {"d4e3"}, false},
    {"castling the key does not grant", "4k3/8/8/8/8/8/8/R3K3_w_-_-_0_64", {"e1c1"}, false},
    {"castling on the other wing", "4k3/8/8/8/8/8/8/R3K2R_w_Q_-_0_64", {"e1g1"}, false},
    // Keys that name no position the board can carry.
    {"a castling right without its rook", "4k3/8/8/8/8/8/8/4K3_w_K_-_0_64", {}, false},
    {"an en-passant square without the pawn", "8/8/8/8/3p4/8/8/K6k_b_-_e3_0_64", {}, false},
    {"an en-passant square on the wrong rank", "8/8/8/8/3pP3/8/8/K6k_b_-_e6_0_64", {}, false},
    {"kings side by side", "8/8/8/8/8/8/8/Kk6_w_-_-_0_64", {}, false},
    {"the side not to move in check", "8/8/8/3k4/8/8/8/K2Q4_w_-_-_0_64", {}, false},
    {"five fields", "8/8/8/3k4/8/8/8/KQ6_w_-_-_0", {}, false},
    {"seven fields", "8/8/8/3k4/8/8/8/KQ6_w_-_-_0_64_1", {}, false},
    {"blanks", "8/8/8/3k4/8/8/8/KQ6 w - - 0 64", {}, false},
    {"no side", "8/8/8/3k4/8/8/8/KQ6_x_-_-_0_64", {}, false},
    {"castling out of order", "r3k2r/8/8/8/8/8/8/R3K2R_w_QK_-_0_64", {}, false},
    {"not a placement", "XXXXX_w_-_-_0_64", {}, false},
};

TEST(TablebaseAnswerCheck, MovesMustBeLegalInTheKeysPosition) {
  TTablebaseAnswerCheck check;
  for (const TRow& row : ROWS) EXPECT_EQ(check.Fits(row.m_szKey, AnswerWith(row.m_vMoves)), row.m_bFits) << row.m_szWhy;
  // One check serves many answers: the rows again, in reverse, on the same
  // scratch line.
  for (auto row = std::rbegin(ROWS); row != std::rend(ROWS); ++row)
    EXPECT_EQ(check.Fits(row->m_szKey, AnswerWith(row->m_vMoves)), row->m_bFits) << row->m_szWhy;
}

}  // namespace
