#include "predicates/promotion_defences.h"

#include <algorithm>
#include <vector>

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/figure_counts.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/check_geometry.h"
#include "predicates/line_repetition.h"
#include "predicates/promotion_stopping_moves.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/square_threat_moves.h"

namespace {

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::IsWalkClear;

// Below this many plies the defence test is not worth its look-ahead.
constexpr int MIN_PLIES_FOR_DEFENCE_TEST = 13;
// Black pawns on the squares 0..23 that make the edge heuristic count.
constexpr int ADVANCED_PAWNS_FOR_EDGE = 3;

constexpr std::uint8_t WEIGHT_STRONG = 2;
constexpr std::uint8_t WEIGHT_WEAK = 1;

using board_geometry::OnOneDiagonal;

// The three squares on one file, on one rank, or pairwise on diagonals.
bool LieOnOneLine(int x, int a, int k) {
  if (FileOf(x) == FileOf(a) && FileOf(a) == FileOf(k)) return true;
  if (RankOf(x) == RankOf(a) && RankOf(a) == RankOf(k)) return true;
  return OnOneDiagonal(x, a) && OnOneDiagonal(a, k) && OnOneDiagonal(x, k);
}

bool IsOnLineThrough(int target, int a, int b) {
  const int df = FileOf(b) - FileOf(a), dr = RankOf(b) - RankOf(a);
  const int tf = FileOf(target) - FileOf(a), tr = RankOf(target) - RankOf(a);
  return df * tr - dr * tf == 0;
}

}  // namespace

bool PassesMaterialGate(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  const int white = CountWhiteOfficers(board);
  const int blackHeavy = c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS];
  const int black = blackHeavy + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS];
  if (white == 1) return true;
  if (white == 2 && c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] == 0) return true;
  if (white == 2 && black + (blackHeavy >= 2 ? 1 : 0) > 3) return true;
  if ((board->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) == 0 || black == 0) return false;
  int advanced = 0;
  for (int s = 0; s < 24; ++s)
    if (board->m_ucSquares[s] == BLACK_PAWN) ++advanced;
  return advanced >= ADVANCED_PAWNS_FOR_EDGE;
}

bool DoesWhiteMoveUncoverCheck(TChessboard* board, TMove move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  if (board->m_ucSquares[from] == WHITE_PAWN && FileOf(from) != FileOf(to) && board->m_ucSquares[to] == EMPTY)
    return IsMoveOnLineWithBlackKing(board, move);
  const int king = board->BlackKingSquare();
  return DoesFigureCheckBlackKingOnLine(board, from) && !IsOnLineThrough(to, from, king);
}

namespace {

// Verdict from the first and last move of a stopping list.
std::uint8_t VerdictOfList(const TMove* moves, int count) {
  if (moves[0].m_ucExtra == 0) return PROMOTION_SQUARE_PLAIN;
  return moves[count - 1].m_ucExtra == WEIGHT_STRONG ? PROMOTION_SQUARE_STOPPED_WEIGHT_2 : PROMOTION_SQUARE_UNGUARDABLE;
}

bool HeldByWhite(const TChessboard* board, int file, int rank) {
  const int king = board->BlackKingSquare();
  const bool blackKingNext = KingDistance(king, SquareAt(file, rank)) == 1;
  return !(blackKingNext || IsSquareAttackedByBlackWithoutKing(board, file, rank) ||
           !IsSquareAttackedByWhite(board, file, rank));
}

}  // namespace

bool DoesWhiteMovePinBlackMan(TChessboard* board, TMove move, int squareA, int squareB) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const int king = board->BlackKingSquare();
  const TFigureCode mover = board->m_ucSquares[from];
  // Step 1: the mover lands on the line; step 2: it leaves the line open.
  const bool lands = LieOnOneLine(to, squareA, king) && (mover & (KIND_BISHOP | KIND_ROOK)) != 0 && to != squareA &&
                     AreAligned(to, squareA) && IsWalkClear(board, to, squareA);
  const bool uncovers =
      !lands && LieOnOneLine(from, squareA, king) && AreAligned(from, squareA) && IsWalkClear(board, from, squareA);
  if (!lands && !uncovers) return false;
  // Step 3: with the move played in place, the pin keeps the man on A from going to B.
  const TTemporaryFigureMove played(board, from, to, move.PromotionKind());
  return !PinRuleAllowsBlackMove(board, squareA, squareB);
}

bool TestWhiteDefenceMove(TChessboard* board, TMove move, int squareA, int squareB) {
  const int king = board->BlackKingSquare();
  // Step 1: only with plies to spare, A next to the Black king and B at most one step from it.
  if (board->m_usPliesLeft <= MIN_PLIES_FOR_DEFENCE_TEST || KingDistance(squareA, king) != 1 ||
      KingDistance(squareB, king) >= 2)
    return false;
  // Step 2: the material gate.
  if (!PassesMaterialGate(board)) return false;
  // Step 3: a move that uncovers a check does not count.
  if (DoesWhiteMoveUncoverCheck(board, move)) return false;
  // Step 4: make the move in the child slot; a refused move answers yes.
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  TMove played = move;
  if (MakeWhiteMove(child, played) == MAKE_MOVE_REFUSED) return true;
  // Step 5: a move that repeats an earlier position answers yes.
  if (RepeatsEarlierPosition(child)) return true;
  // Step 6: a check, or a Black king with at most one flight, answers no.
  if (child->m_cBlackKingChecker != CHECKER_NONE) return false;
  {
    const int k = child->BlackKingSquare();
    const TFigureCode saved = child->m_ucSquares[k];
    child->m_ucSquares[k] = EMPTY;
    const std::uint8_t flights = CountBlackKingFlightSquares(child);
    child->m_ucSquares[k] = saved;
    if (flights <= 1) return false;
  }
  // Step 7: a king step next to B, onto a square White does not guard past A, that White cannot stop (or only weakly)
  // answers yes.
  const int k = child->BlackKingSquare();
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const int f = FileOf(k) + df, r = RankOf(k) + dr;
      if (!OnBoard(f, r)) continue;
      const int s = SquareAt(f, r);
      if (IsBlack(child->m_ucSquares[s]) || KingDistance(s, squareB) != 1) continue;
      if (IsSquareAttackedByWhiteVacating(child, f, r, squareA)) continue;
      TChessboard* grandchild = ChildSlotOf(child);
      *grandchild = *child;
      grandchild->m_pParent = child;
      TMove step = MakeMove(k, s);
      const std::uint8_t result = MakeBlackMove(grandchild, step, false);
      if (result == MAKE_MOVE_REFUSED) continue;
      if (result == MAKE_MOVE_DOUBTFUL) return true;
      TMove stoppers[MAX_MOVES];
      const std::uint8_t n = ListWhiteMovesAgainstPromotion(grandchild, FileOf(squareA), RankOf(squareA),
                                                            FileOf(squareB), RankOf(squareB), stoppers);
      if (n == 0 || (stoppers[0].m_ucExtra == WEIGHT_WEAK && stoppers[n - 1].m_ucExtra == WEIGHT_WEAK)) return true;
    }
  // Step 8: White stops every such king step.
  return false;
}

std::uint8_t EvaluateBlackPromotionSquare(TChessboard* board, int file, int flag) {
  const int target = SquareAt(file, 0);
  const int king = board->BlackKingSquare();
  // Step 1: a White man on the promotion square that Black takes, with no White move to guard it again, makes it
  // unguardable.
  if (IsWhite(board->m_ucSquares[target]) && PassesMaterialGate(board)) {
    const bool blackTakes = (KingDistance(king, target) == 1 && !IsSquareAttackedByWhite(board, file, 0)) ||
                            IsSquareAttackedByBlackWithoutKing(board, file, 0);
    if (blackTakes && !HeldByWhite(board, file, 1)) {
      TMove guards[MAX_MOVES];
      const std::uint8_t n = GenerateWhiteMovesGuardingSquare(board, file, 0, guards);
      bool allFromTarget = true;
      for (int i = 0; i < n; ++i)
        if (guards[i].m_ucFrom != target) allFromTarget = false;
      if (n == 0 || allFromTarget) return PROMOTION_SQUARE_UNGUARDABLE;
    }
  }
  // Step 2: only a flagged Black pawn in front of the square is looked at further.
  const int pawn = SquareAt(file, 1);
  if (flag != 1 || board->m_ucSquares[pawn] != BLACK_PAWN) return PROMOTION_SQUARE_PLAIN;
  // Step 3: the pawn's promotions: the push and the captures its pin allows.
  int targets[3], count = 0;
  if (board->m_ucSquares[target] == EMPTY && PinRuleAllowsBlackMove(board, pawn, target)) targets[count++] = target;
  if (file > 0 && IsWhite(board->m_ucSquares[target - 1]) && PinRuleAllowsBlackMove(board, pawn, target - 1))
    targets[count++] = target - 1;
  if (file < 7 && IsWhite(board->m_ucSquares[target + 1]) && PinRuleAllowsBlackMove(board, pawn, target + 1))
    targets[count++] = target + 1;
  if (count == 0) return PROMOTION_SQUARE_PLAIN;
  // Step 4: White's moves that stop each promotion; a lone promotion is judged by its list.
  std::vector<std::vector<TMove>> lists;
  for (int i = 0; i < count; ++i) {
    TMove moves[MAX_MOVES];
    const std::uint8_t n =
        ListWhiteMovesAgainstPromotion(board, file, 1, FileOf(targets[i]), RankOf(targets[i]), moves);
    if (n == 0) return PROMOTION_SQUARE_NOT_STOPPED;
    if (count == 1) return VerdictOfList(moves, n);
    lists.emplace_back(moves, moves + n);
  }
  // Step 5: the moves that stop every promotion.
  std::vector<TMove> kept;
  for (const TMove& m : lists[0]) {
    bool everywhere = true;
    for (size_t j = 1; j < lists.size() && everywhere; ++j)
      everywhere = std::any_of(lists[j].begin(), lists[j].end(), [&](const TMove& o) { return MovesEqual(m, o); });
    if (everywhere) kept.push_back(m);
  }
  if (kept.empty()) return PROMOTION_SQUARE_NOT_STOPPED;
  std::stable_sort(kept.begin(), kept.end(), [](const TMove& x, const TMove& y) {
    return static_cast<std::int8_t>(x.m_ucExtra) < static_cast<std::int8_t>(y.m_ucExtra);
  });
  return VerdictOfList(kept.data(), static_cast<int>(kept.size()));
}
