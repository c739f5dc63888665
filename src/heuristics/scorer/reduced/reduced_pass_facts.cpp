// The facts the reduced scorer's rules read about the node, once per pass.

#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/scorer/node_facts.h"
#include "heuristics/scorer/reduced/reduced_board_tests.h"
#include "heuristics/scorer/reduced/reduced_scorer_call.h"
#include "heuristics/scorer/reduced/safe_white_promotion.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "predicates/black_king_neighbourhood.h"
#include "predicates/pawn_race_analyses.h"
#include "predicates/root_piece_tracking.h"

namespace {

using namespace scorer_inputs;

constexpr std::uint16_t kLightMaterial = 0x8;
constexpr std::uint16_t kStrongBlack = 0x100;
constexpr std::uint16_t kLastPawnCost = 0x800;

// 3 (bishops + knights) + 5 rooks + pawns + 9 queens, the products in 8 bits.
int Material8(const std::uint8_t* c, int side) {
  // Side 1 shifts each index by one, from White's count to Black's.
  const auto rooks = static_cast<std::uint8_t>(5 * c[FC_WHITE_ROOKS + side]);
  const auto queens = static_cast<std::uint8_t>(9 * c[FC_WHITE_QUEENS + side]);
  return 3 * (c[FC_WHITE_BISHOPS + side] + c[FC_WHITE_KNIGHTS + side]) + rooks + c[FC_WHITE_PAWNS + side] + queens;
}

}  // namespace

// Runs at the start of each pass, so a second pass begins with no king replies counted and no
// repetition seen. The caller must have set m_iWhitePieces before.
void ComputeReducedPassFacts(TReducedCall& call) {
  TChessboard* node = call.m_pNode;
  TReducedPassFacts& p = call.m_Pass;
  // A high start value that found repetitions lower; after the pass the repetition level is raised
  // to the result.
  p.m_usLowestRepetitionTarget = 599;
  p.m_ucKingReplies = 0;
  p.m_bRepetitionSeen = false;
  if (call.Flag(kLightMaterial) || call.m_iWhitePieces == 0) {
    p.m_ucFreePawn = FindMostAdvancedFreeWhitePawn(node);
    if (p.m_ucFreePawn != NO_SQUARE) {
      const int f = FileOf(p.m_ucFreePawn), r = RankOf(p.m_ucFreePawn);
      p.m_bFreePawnAttacked = IsSquareAttackedByBlack(node, f, r);
      // On the last rank there is no square in front, so the rank test keeps the lookup on the
      // board.
      p.m_bFreePawnFrontAttacked = r < 7 && IsSquareAttackedByBlack(node, f, r + 1);
    }
  }
  const int edge = (node->m_usStateFlags & SF_EDGE_DISTANCE) >> SF_EDGE_DISTANCE_SHIFT;
  p.m_cEdgeTarget = KingEdgeWeight(node->BlackKingSquare(), edge, node->m_usNodeFlags);
  const std::uint8_t* c = node->m_ucFigureCounts;
  p.m_iHeavyAndBishops = c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_QUEENS];
  for (std::uint8_t& e : p.m_ucInterpositions) e = NO_SQUARE;
  p.m_Mobility.Clear();
  p.m_iSafePromotion = FindSafeWhitePromotion(node, 48);
  // With White at 4 points, Black counts as strong from 2 * 4 - 2 = 6, for example a rook and a
  // pawn.
  p.m_bStrongBlack = call.Flag(kStrongBlack) || Material8(c, 1) >= 2 * Material8(c, 0) - 2;
  p.m_ucDiagonalPiece = NO_SQUARE;
  if (call.Has(SH_DONTLEAVEMAINDIAGONAL) && MainDiagonalBlackPiece(*call.m_pState) != NO_SQUARE) {
    const std::uint8_t d = CurrentSquareOfRootPiece(node, MainDiagonalBlackPiece(*call.m_pState));
    if (d != NO_SQUARE) {
      const int king = node->BlackKingSquare();
      const int df = FileOf(d) - FileOf(king), dr = RankOf(d) - RankOf(king);
      // The piece is kept only if it shares a diagonal with the Black king: offsets of -3 and 3
      // pass, 2 and 3 do not.
      p.m_ucDiagonalPiece = (df < 0 ? -df : df) == (dr < 0 ? -dr : dr) ? d : NO_SQUARE;
    }
  }
  if (node->m_usStateFlags & kLastPawnCost) {
    int last = -1;
    // Scanning down from 63 finds the White pawn on the highest square, so one on 52 gives file 4,
    // rank 6. Without a pawn, file 7 and rank -1 go into the cost call.
    for (int s = 63; s >= 0 && last < 0; --s)
      if (node->m_ucSquares[s] == WHITE_PAWN) last = s;
    p.m_iLastPawnFile = last < 0 ? 7 : FileOf(last);
    p.m_iLastPawnRank = last < 0 ? -1 : RankOf(last);
    p.m_cLastPawnApproachCost =
        static_cast<std::int8_t>(GetBlackKingApproachCost(node, p.m_iLastPawnFile, p.m_iLastPawnRank));
  }
  // The mode is tested first, so the board scan runs only in search mode 2.
  p.m_bLoneHeavy = node->m_ucSearchMode == 2 && IsLoneWhiteHeavyPieceNextToBlackKing(node);
}
