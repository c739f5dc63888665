/*
 * Finds squares that Black's men guard in a line where White passes and the Black king has a
 * single legal move. CollectKingOnlyDefenceSquares plays those two steps on nested child slots,
 * lets the king-only search fill a move tree, and has the tree replayed by
 * CollectBlackGuardedSquaresInTree. That routine calls CollectOn for the positions after White's
 * moves. The result goes into the filter's line state of the starting board.
 */
#include "heuristics/filter/king_only_defence_squares.h"

#include "board/attacker_list_variants.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/move_evaluation_predicates.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_reach_services.h"
#include "search/queen_tempo_search.h"

namespace {

constexpr std::uint16_t MIN_PLIES = 17;
constexpr int SEARCH_DEPTH = 11;

// A pass is recorded as the king moving to its own square, and it uses up one ply. The caller must
// rule out check on the passing side first.
void PassOnCopy(TChessboard* copy, const TChessboard* board, bool white) {
  const int king = white ? copy->WhiteKingSquare() : copy->BlackKingSquare();
  copy->m_LastMove = MakeMove(king, king);
  --copy->m_usPliesLeft;
  StateOf(copy).m_Line.m_usPlyMaxValues[copy->m_usPliesLeft] = 0;
  if (white)
    copy->m_cBlackKingChecker = board->m_cBlackKingChecker;
  else
    copy->m_cWhiteKingChecker = board->m_cWhiteKingChecker;
}

void CollectOn(const TChessboard* c, int king, const TChessboard* before, TBarredSquares& out) {
  for (const int j : board_geometry::kAllSquares) {
    if (j == king || out.Contains(j)) continue;
    TAttackerList attackers;
    const int n = ListBlackAttackersWithoutKing(c, FileOf(j), RankOf(j), attackers);
    bool added = false;
    for (int i = 0; i < n && !added; ++i) {
      const int a = attackers[i] & ATTACKER_SQUARE_MASK;
      // The man is looked up on the board before White's move. A pawn counts only within two king
      // steps of the Black king: with the king on g8, a pawn on d7 is three away and bars nothing.
      if (!IsBlackPawnCode(before->m_ucSquares[a]) || KingDistance(a, king) <= 2) {
        out.Add(j);
        added = true;
      }
    }
    if (added) continue;
    TMove moves[MAX_MOVES];
    const int m = ListBlackMenReachingSquare(c, FileOf(j), RankOf(j), moves, NO_SQUARE);
    for (int i = 0; i < m; ++i) {
      const int from = moves[i].m_ucFrom;
      if (IsBlackPawnCode(before->m_ucSquares[from]) && KingDistance(from, king) > 2) continue;
      // Squares that a man can merely move to are added only beyond distance 3 from the king;
      // nearer ones have to qualify through the attacker test above.
      if (KingDistance(j, king) > 3) {
        out.Add(j);
        break;
      }
    }
  }
}

}  // namespace

void CollectBlackGuardedSquaresInTree(TChessboard* board, const TMoveEntryArray& nodes, TBarredSquares& out) {
  const int king = board->BlackKingSquare();
  const bool white = board->IsWhiteToMove();
  for (const TMoveEntry& node : nodes) {
    TChessboard* c = CopyIntoChildSlot(board);
    if (c == nullptr) return;
    TMove move = node.m_Move;
    if (!move.IsNull()) {
      const std::uint8_t made = white ? MakeWhiteMove(c, move) : MakeBlackMove(c, move, false);
      // A doubtful move is dropped together with a refused one, and its whole subtree goes with
      // it.
      if (made != MAKE_MOVE_MADE) continue;
    } else {
      if ((white ? board->m_cWhiteKingChecker : board->m_cBlackKingChecker) != CHECKER_NONE) continue;
      PassOnCopy(c, board, white);
    }
    // This must come before the recursion. The king square was read before the move but still
    // holds, because White has just moved. A checking move adds no squares itself, yet its subtree
    // is still walked.
    if (white && c->m_cBlackKingChecker == CHECKER_NONE) CollectOn(c, king, board, out);
    CollectBlackGuardedSquaresInTree(c, node.m_Next, out);
  }
}

void CollectKingOnlyDefenceSquares(TChessboard* board) {
  // Step 1: the list starts empty.
  TFilterLineState& state = HeuristicParameters(StateOf(board)).m_Filter;
  // Cleared before any test, so that each early return leaves an empty list and not the squares of
  // an earlier call.
  state.m_ucBarredSquareCount = 0;
  // Step 2: only with enough plies and a White queen.
  if (board->m_usPliesLeft < MIN_PLIES || board->m_ucFigureCounts[FC_WHITE_QUEENS] == 0) return;
  // Step 3: White passes.
  if (board->m_cWhiteKingChecker != CHECKER_NONE) return;
  TChessboard* pass = CopyIntoChildSlot(board);
  if (pass == nullptr) return;
  PassOnCopy(pass, board, true);
  // Step 4: the Black king has one move.
  TMove steps[FIGURE_MOVE_ROOM];
  std::uint8_t n = GenerateBlackFigureMoves(pass, pass->BlackKingSquare(), steps);
  n = DropIllegalBlackMoves(pass, steps, n);
  // Only king moves are counted, so other Black men may still be able to move. No legal king move
  // ends the attempt just as two do.
  if (n != 1) return;
  // Step 5: that move is made.
  TChessboard* after = CopyIntoChildSlot(pass);
  if (after == nullptr) return;
  TMove step = steps[0];
  if (MakeBlackMove(after, step, false) == MAKE_MOVE_REFUSED) return;
  // Steps 6 to 8: the search, the squares of its tree.
  TMoveEntryArray tree;
  if (!KingOnlyDefenceSearchBlack(after, SEARCH_DEPTH, &tree, board, true, true)) return;
  TBarredSquares out{};
  CollectBlackGuardedSquaresInTree(after, tree, out);
  TBarredSquares barred{};
  for (int i = 0; i < out.m_ucCount; ++i) barred.Add(out.m_ucSquares[i]);
  std::copy(barred.m_ucSquares, barred.m_ucSquares + barred.m_ucCount, state.m_ucBarredSquares);
  state.m_ucBarredSquareCount = barred.m_ucCount;
}
