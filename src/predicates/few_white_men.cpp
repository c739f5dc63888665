/*
 * Judges from the piece counts, and under one heuristic flag from the advanced Black pawns too,
 * whether White has few pieces; the first rule that holds ends the test.
 */
#include "predicates/few_white_men.h"

#include "board/special_heuristic_bits.h"
#include "predicates/king_zone_geometry.h"

namespace {
constexpr int kAdvancedPawnsForEdgeRule = 3;
constexpr int kBlackPiecesAgainstTwo = 4;
}  // namespace

bool IsFewWhiteMenPosition(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  const int white = c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS];
  const int black = c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS];
  if (white == 1) return true;
  if (white == 2) {
    if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] == 0) return true;
    // Against a White rook and knight, two Black rooks and a bishop make 3 + 1 = 4 and pass;
    // queen, bishop and knight make 3 and fall through.
    const int heavyBonus = c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] > 1 ? 1 : 0;
    if (black + heavyBonus >= kBlackPiecesAgainstTwo) return true;
  }
  return (board->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) != 0 && black > 0 &&
         CountAdvancedBlackPawns(board, true) >= kAdvancedPawnsForEdgeRule;
}
