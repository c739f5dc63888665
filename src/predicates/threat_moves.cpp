/*
 * Picks from White's moves those that threaten mate, and some that leave Black almost without
 * moves while White is ahead. Each move is played on a copy in the child slot; the parent still
 * shows what was captured and the figure counts before the move, so both boards go to the tests. A
 * capture may earn the deeper mate-in-two test.
 */
#include "predicates/threat_moves.h"

#include <initializer_list>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_counts.h"
#include "board/legal_move_counts.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/black_mobility.h"
#include "predicates/mate_threat_services.h"
#include "predicates/mate_threat_tests.h"
#include "predicates/material_judgements.h"
#include "predicates/promotion_chances.h"
#include "predicates/side_move_lists.h"

namespace {

constexpr int THINNED_OUT_BLACK_FIGURES = 4;
constexpr std::uint8_t QUEEN_RULE_MAX_CAPTURED_VALUE = 3;

// Relies on each Black counter lying directly after its White one. A rook and two pawns give 5 + 2
// = 7.
int Material(const std::uint8_t* c, bool white) {
  const int w = white ? 0 : 1;
  return 3 * (c[FC_WHITE_BISHOPS + w] + c[FC_WHITE_KNIGHTS + w]) + 9 * c[FC_WHITE_QUEENS + w] +
         5 * c[FC_WHITE_ROOKS + w] + c[FC_WHITE_PAWNS + w];
}

// White to move on board: could White take the Black queen on the square?
bool CanWhiteTakeQueen(TChessboard* board, int queen) {
  const int f = FileOf(queen);
  const int r = RankOf(queen);
  const int king = board->WhiteKingSquare();
  const bool kingTakes = KingDistance(king, queen) == 1 && !IsSquareAttackedByBlackOrKingVacating(board, f, r, king);
  const std::int8_t checker = board->m_cWhiteKingChecker;
  // Taking the queen with another man would leave this check standing, so only the king's capture
  // counts.
  if (checker >= 0 && checker != queen) return kingTakes;
  std::uint8_t attacker;
  return kingTakes || FindUnpinnedWhiteAttacker(board, f, r, &attacker);
}

// After White's move on child: Black can take the man that moved at once.
bool CanBlackTakeMovedMan(TChessboard* child) {
  const TMove last = child->m_LastMove;
  const int q = last.m_ucTo;
  const int f = FileOf(q);
  const int r = RankOf(q);
  if (KingDistance(child->BlackKingSquare(), q) == 1 && !IsSquareAttackedByWhite(child, f, r)) return true;
  std::uint8_t attacker;
  if (FindUnpinnedBlackAttacker(child, f, r, &attacker)) return true;
  // A pawn that has just made its double step may be taken en passant.
  if (child->m_ucSquares[q] == WHITE_PAWN && r == 3 && last.m_ucFrom + 16 == q) {
    for (const int side : {-1, 1}) {
      if (!OnBoard(f + side, r) || child->m_ucSquares[q + side] != BLACK_PAWN) continue;
      // The pawn lands on the square passed over: after 12 to 28 that is 20. The capture can open
      // a line to the Black king, so exposure is tested.
      if (!DoesBlackMoveExposeKing(child, MakeMove(q + side, q - 8))) return true;
    }
  }
  return false;
}

// Step 3: the mate-threat test that decides a move Black is not in check after.
bool IsMateThreat(TChessboard* board, TChessboard* child, TMove move) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  const TFigureCode captured = move.IsNull() ? EMPTY : board->m_ucSquares[move.m_ucTo];
  const int blackFigures = CountBlackOfficers(board);
  // Mate in two is looked for only after a capture, with a White rook or queen on the board and at
  // most four Black officers.
  if (captured == EMPTY || c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] == 0 || blackFigures > THINNED_OUT_BLACK_FIGURES)
    return ThreatensMateInOne(child);
  if (FigureValueByType[KindOf(captured)] <= QUEEN_RULE_MAX_CAPTURED_VALUE && c[FC_BLACK_QUEENS] > 0) {
    for (const int s : board_geometry::kAllSquares)
      if (board->m_ucSquares[s] == BLACK_QUEEN && CanWhiteTakeQueen(board, s)) return ThreatensMateInOne(child);
  }
  return CanBlackTakeMovedMan(child) ? ThreatensMateInOne(child) : ThreatensMateInTwo(child);
}

// Step 5: a move that keeps Black nearly stalemated while White is ahead.
bool PassesFallback(TChessboard* board, TChessboard* child, TMove move) {
  if (child->m_usPliesLeft <= 2) return false;
  if (Material(child->m_ucFigureCounts, true) <= Material(child->m_ucFigureCounts, false)) return false;
  const int blackKing = child->BlackKingSquare();
  // Lifted so that the king does not shield squares behind him on a line; put back before the
  // later tests.
  child->m_ucSquares[blackKing] = EMPTY;
  const int flights = CountBlackKingFlightSquares(child);
  child->m_ucSquares[blackKing] = BLACK_KING;
  const TFigureCode captured = move.IsNull() ? EMPTY : board->m_ucSquares[move.m_ucTo];
  int bonus = 0;
  if (captured != EMPTY && KindOf(captured) >= KIND_BISHOP)
    bonus = 1;
  else if (KindOf(captured) == KIND_PAWN)
    bonus = CanBlackPawnPromote(child, move.m_ucTo) ? 1 : 0;
  // A quiet move must leave no flight square; a capture that earned the bonus may leave one.
  if (flights > bonus) return false;
  if (FindEnPriseWhitePiece(child) != NO_SQUARE) return false;
  // With no flight square Black must have no move at all; with one he must have a move.
  return CanBlackMoveAfterWhitePass(child) == (flights > 0);
}

}  // namespace

std::uint8_t ListThreatMoves(TChessboard* board, TMove* out) {
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board, moves);
  int count = 0;
  for (int i = 0; i < n; ++i) {
    TMove m = moves[i];
    TChessboard* child = CopyIntoChildSlot(board);
    // Without a child slot the moves found so far are returned.
    if (child == nullptr) break;
    if (MakeWhiteMove(child, m) == MAKE_MOVE_REFUSED) continue;
    // A checking move skips the mate-threat test but can still enter through the fallback.
    const bool threat = child->m_cBlackKingChecker == CHECKER_NONE && IsMateThreat(board, child, m);
    if (threat || PassesFallback(board, child, m)) out[count++] = moves[i];
  }
  return static_cast<std::uint8_t>(count);
}
