#include "search/material_search.h"

#include <algorithm>
#include <cassert>

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "predicates/material_gain_estimates.h"

namespace {

constexpr int MOVES_PER_MAN = 32;
constexpr int PROMOTION_GAIN_OFFSET = 3;  // a queen promotion gains 6, not 8
constexpr int OFFICERS_PROMOTION_OFFSET = 1;
constexpr int SEVENTH_RANK_PAWN_LOSS = 3;  // a White pawn about to promote
constexpr int WHITE_SEVENTH_RANK = 6;
constexpr int EDGE_RULES_FROM = 2;

int ValueOfCode(TFigureCode code) { return FigureValueByType[KindOf(code)]; }

// Appends the moves of every man of the side to move (and the Black pass when
// asked), bounded by MAX_MOVES.
int ListAllMoves(const TChessboard* board, bool white, TMove* out) {
  int count = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (white ? !IsWhite(code) : !IsBlack(code)) continue;
    TMove moves[MOVES_PER_MAN];
    const int n = white ? GenerateWhiteFigureMoves(board, s, moves) : GenerateBlackFigureMoves(board, s, moves);
    for (int i = 0; i < n; ++i) {
      if (count >= MAX_MOVES) {
        assert(!"move list full");
        return count;
      }
      out[count++] = moves[i];
    }
  }
  return count;
}

// Copies the board into its child slot; nullptr when no plies are left for
// a move.
TChessboard* PrepareChild(TChessboard* board) {
  if (board->m_usPliesLeft == 0) return nullptr;
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  return child;
}

// Plain: material won; RealGain: a White move counts at once only when it
// gains more than one point itself, the search going on as Plain after such
// a move; AllOfficers: the material won must leave Black without officers,
// promotions count at their value less one and no edge rules apply.
enum class TGoal : std::uint8_t { Plain, RealGain, AllOfficers };

bool HasBlackOfficer(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] != 0;
}

template <TGoal Goal>
bool MaterialWon(TChessboard* board, int plies, int threshold, int gain, int edgeLimit);

template <TGoal Goal>
bool WhitePly(TChessboard* board, int plies, int threshold, int gain, int edgeLimit) {
  constexpr bool kRealGain = Goal == TGoal::RealGain;
  constexpr int kPromotionOffset = Goal == TGoal::AllOfficers ? OFFICERS_PROMOTION_OFFSET : PROMOTION_GAIN_OFFSET;
  // Step 1: White's moves, evasions when in check.
  TMove moves[MAX_MOVES];
  const int count =
      board->m_cWhiteKingChecker >= 0 ? GenerateWhiteEvasions(board, moves) : ListAllMoves(board, true, moves);
  const int kingEdge = std::max(EdgeDistance[board->m_cBlackKingFile & 7], EdgeDistance[board->m_cBlackKingRank & 7]);
  for (int i = 0; i < count; ++i) {
    // Step 2: make the move on the child board.
    TMove move = moves[i];
    TChessboard* child = PrepareChild(board);
    if (child == nullptr || MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    // Step 3: the material it wins, a promotion counted at its value less three.
    int s = ValueOfCode(board->m_ucSquares[move.m_ucTo]);
    if (move.PromotionKind() != 0) s += FigureValueByType[move.PromotionKind()] - kPromotionOffset;
    const int l = gain + s;
    const bool realGain = !kRealGain || s > 1;
    // Step 4: enough gained when Black's best capture or promotion in reply leaves the
    // threshold met.
    if (l >= threshold && realGain && (Goal != TGoal::AllOfficers || !HasBlackOfficer(child))) {
      const int answer = std::max(BestBlackPromotionGain(child), BestBlackCaptureGain(child));
      if (l - answer >= threshold) return true;
    }
    // Steps 5 and 6: with plies left, search on; on the last ply the edge rules may still win
    // a figure after every Black reply.
    if (plies > 1) {
      constexpr TGoal kAfterRealGain = Goal == TGoal::AllOfficers ? TGoal::AllOfficers : TGoal::Plain;
      const bool won = realGain ? MaterialWon<kAfterRealGain>(child, plies - 1, threshold, gain + s, edgeLimit)
                                : MaterialWon<TGoal::RealGain>(child, plies - 1, threshold, gain + s, edgeLimit);
      if (won) return true;
    } else if (Goal != TGoal::AllOfficers && edgeLimit >= EDGE_RULES_FROM && kingEdge < edgeLimit && l >= 0 &&
               EveryBlackReplyLetsWhiteWinOfficer(child)) {
      return true;
    }
  }
  // Step 7: no move wins the material.
  return false;
}

template <TGoal Goal>
bool BlackPly(TChessboard* board, int plies, int threshold, int gain, int edgeLimit) {
  // Step 1: Black's moves, evasions when in check; the pass where special rules allow it.
  const bool inCheck = board->m_cBlackKingChecker >= 0;
  TMove moves[MAX_MOVES];
  int count = inCheck ? GenerateBlackEvasions(board, moves) : ListAllMoves(board, false, moves);
  if (!inCheck && (board->m_ucPlayFlags & PF_SPECIAL_RULES) != 0 && count < MAX_MOVES) {
    const int king = board->BlackKingSquare();
    moves[count++] = MakeMove(king, king);
  }
  // Step 2: no move: a king in check is mated, else stalemate saves Black.
  if (count == 0) return inCheck;
  bool anyLegal = false;
  for (int i = 0; i < count; ++i) {
    TMove move = moves[i];
    // Step 3: Black is taken not to walk its king toward the edge.
    if (Goal != TGoal::AllOfficers && edgeLimit >= EDGE_RULES_FROM && board->m_ucSquares[move.m_ucFrom] == BLACK_KING) {
      const int to = move.m_ucTo;
      if (std::min(EdgeDistance[FileOf(to)], EdgeDistance[RankOf(to)]) <= edgeLimit - EDGE_RULES_FROM) continue;
    }
    // Step 4: make the reply; a doubtful one saves Black.
    TChessboard* child = PrepareChild(board);
    if (child == nullptr) continue;
    const std::uint8_t result = MakeBlackMove(child, move, false);
    if (result == MAKE_MOVE_REFUSED) continue;
    if (result == MAKE_MOVE_DOUBTFUL) return false;
    anyLegal = true;
    // Step 5: what the reply wins back: the White man taken (a pawn on the
    // seventh rank counts three) and a promotion's value less one.
    const TFigureCode taken = board->m_ucSquares[move.m_ucTo];
    int c = 0;
    if (Goal != TGoal::AllOfficers && taken == WHITE_PAWN && RankOf(move.m_ucTo) == WHITE_SEVENTH_RANK)
      c = SEVENTH_RANK_PAWN_LOSS;
    else if (IsWhite(taken))
      c = ValueOfCode(taken);
    const int n = move.PromotionKind() != 0 ? FigureValueByType[move.PromotionKind()] - 1 : 0;
    // Step 6: every reply must still let White win the material.
    if (!MaterialWon<Goal>(child, plies - 1, threshold, gain - n - c, edgeLimit)) return false;
  }
  // Step 7: every legal reply lost; with none, only a king in check is lost.
  return anyLegal || inCheck;
}

// The arguments pass through the public signature's widths on every ply,
// as the recursion through CanWhiteWinMaterial did.
template <TGoal Goal>
bool MaterialWon(TChessboard* board, int plies, int threshold, int gain, int edgeLimit) {
  const auto p = static_cast<std::uint8_t>(plies);
  const auto t = static_cast<std::int16_t>(threshold);
  const auto g = static_cast<std::int16_t>(gain);
  const auto e = static_cast<std::int8_t>(edgeLimit);
  if (p == 0) return false;
  return (p & 1) ? WhitePly<Goal>(board, p, t, g, e) : BlackPly<Goal>(board, p, t, g, e);
}

}  // namespace

bool CanWhiteWinMaterial(TChessboard* board, std::uint8_t plies, std::int16_t threshold, std::int16_t gainSoFar,
                         std::int8_t edgeLimit) {
  return MaterialWon<TGoal::Plain>(board, plies, threshold, gainSoFar, edgeLimit);
}

bool CanWhiteWinMaterialWithCapture(TChessboard* board, std::uint8_t plies, std::int16_t threshold,
                                    std::int16_t gainSoFar, std::int8_t edgeLimit) {
  return MaterialWon<TGoal::RealGain>(board, plies, threshold, gainSoFar, edgeLimit);
}

bool CanWhiteWinAllBlackOfficers(TChessboard* board, std::uint8_t plies, std::int16_t threshold,
                                 std::int16_t gainSoFar) {
  return MaterialWon<TGoal::AllOfficers>(board, plies, threshold, gainSoFar, -1);
}
