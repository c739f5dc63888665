/*
 * Searches whether White can hold the Black king on the board's edge by checks, or win a bishop or
 * better with a queen that stays safe. The two public functions call each other: one picks White's
 * move, the other demands that each Black reply still serves the goal. Depth falls by one per
 * White check and Black reply, which bounds the recursion.
 */
#include "heuristics/filter/black_king_edge_keeping.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/square_scans.h"
#include "predicates/mate_threat_services.h"
#include "predicates/safe_white_captures.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/white_promotion_fact.h"
#include "search/mate_in_one.h"

namespace {

// The range runs from b2 to g7, and the file tests remove edge squares inside it, such as 16 (a3).
bool IsInnerSquare(int s) { return s >= 9 && s <= 54 && FileOf(s) != 0 && FileOf(s) != 7; }
bool IsOnEdge(const TChessboard* b) { return b->EdgeDistanceOfBlackKing() == 0; }
int KingsDistance(const TChessboard* b) { return KingDistance(b->WhiteKingSquare(), b->BlackKingSquare()); }

// The queen rule of a Black evasion: White can deal with the first mobile
// Black figure.
bool QueenDealsWithFigures(TChessboard* c) {
  if (c->m_ucFigureCounts[FC_WHITE_QUEENS] == 0) return false;
  for (const int s : board_geometry::kAllSquares) {
    if (c->m_ucSquares[s] <= BLACK_PAWN || !CanBlackPieceMove(c, FileOf(s), RankOf(s))) continue;
    TAttackerList reach;
    // Returning inside the loop lets the first mobile man decide alone; with none mobile the
    // answer is true.
    return CanWhiteReachSquare(c, FileOf(s), RankOf(s), reach);
  }
  return true;
}

}  // namespace

bool CanWhiteKeepBlackKingOnEdge(TChessboard* board, int depth, bool distance) {
  if (!board->IsWhiteToMove()) {
    // Black to move: the king's steps inside must all be answered.
    if (CanBlackGiveCheck(board)) return false;
    TMove steps[FIGURE_MOVE_ROOM];
    const int n = GenerateBlackFigureMoves(board, board->BlackKingSquare(), steps);
    for (int i = 0; i < n; ++i) {
      if (!IsInnerSquare(steps[i].m_ucTo)) continue;
      TChessboard* child = CopyIntoChildSlot(board);
      if (child == nullptr) return false;
      TMove step = steps[i];
      const std::uint8_t made = MakeBlackMove(child, step, false);
      if (made == MAKE_MOVE_REFUSED) continue;
      // Refused steps are illegal and skipped, but a doubtful one counts as an escape. Depth is
      // passed on unchanged, since White has not yet moved.
      if (made == MAKE_MOVE_DOUBTFUL || !CanWhiteKeepBlackKingOnEdge(child, depth, distance)) return false;
    }
    return true;
  }
  // White to move.
  if (IsOnEdge(board) && (!distance || KingsDistance(board) == 2)) return true;
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board, moves);
  const bool hadQueen = board->m_ucFigureCounts[FC_WHITE_QUEENS] > 0;
  for (int i = 0; i < n; ++i) {
    // Read before the move is made, because the child no longer shows the captured man.
    const TFigureCode taken = board->m_ucSquares[moves[i].m_ucTo];
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    if (hadQueen && IsBlack(taken) && KindOf(taken) >= KIND_BISHOP) {
      const int q = WhiteQueenSquare(child);
      std::uint8_t x;
      // The range test guards the board lookups when no queen is left; a queen beside the Black
      // king also needs a White defender.
      if (q < 64 && !FindUnpinnedBlackAttacker(child, FileOf(q), RankOf(q), &x) &&
          (KingDistance(child->BlackKingSquare(), q) > 1 || FindWhiteDefenderOfSquare(child, FileOf(q), RankOf(q), &x)))
        return true;
    }
    if (child->m_cBlackKingChecker != CHECKER_NONE && CanWhiteKeepBlackKingOnEdgeAfterCheck(child, depth, distance))
      return true;
  }
  return false;
}

bool CanWhiteKeepBlackKingOnEdgeAfterCheck(TChessboard* board, int depth, bool distance) {
  return EveryBlackReplyPasses(board, [depth, distance](TChessboard* child) {
    if (IsOnEdge(child) && (!distance || KingsDistance(child) <= 2)) return true;
    // While depth remains, White may drive a king that left the edge back; at the last level only
    // a mate in one, a forced promotion or the queen rule saves the line.
    if (depth > 1) return CanWhiteKeepBlackKingOnEdge(child, depth - 1, distance);
    return IsWhiteMateInOne(child) || CanWhitePawnPromoteByForce(child) || QueenDealsWithFigures(child);
  });
}
