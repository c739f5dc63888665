/*
 * Answers pawn-ending questions by scanning the given board, by trying small changes on it, or by
 * looking back at earlier boards. The king-distance tests build on each other: a White king step
 * is tried, a lone White figure is taken off, and the Black king's routes to the listed pawns are
 * averaged into one rating. Tests that move men do so on the caller's own board and then copy the
 * whole saved record back. Tests about earlier moves follow m_pParent, and tracing a Black man
 * needs that chain to alternate White and Black moves.
 */
#include "predicates/pawn_race_probes.h"

#include <algorithm>
#include <initializer_list>

#include "board/attacker_lists.h"
#include "board/board_summary.h"
#include "board/figure_counts.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/square_attacks.h"
#include "predicates/filter_geometry_services.h"
#include "predicates/king_route_search.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/square_guarding.h"
#include "predicates/square_reach_services.h"

namespace {

constexpr int SEVENTH_RANK = 6;
constexpr int LAST_RANK = 7;
constexpr int FAR_MEAN = 6;
constexpr int BORDER_MEAN = 5;
constexpr int BORDER_LONGEST = 8;
// Counts the moves before the last one, which is examined separately, so seven Black moves are
// covered in all.
constexpr int TRACED_BLACK_MOVES = 6;

bool IsWhiteFigure(TFigureCode code) {
  return code == WHITE_QUEEN || code == WHITE_ROOK || code == WHITE_BISHOP || code == WHITE_KNIGHT;
}

// The rating once the material allows it; the board is as the caller left it.
std::uint8_t RateRoutes(TChessboard* board, const TShortSquareList& squares, std::uint8_t* route) {
  // Lifting a man keeps the counts, so a figure already taken off by RateBlackKingDistanceToPawns
  // still counts as one here. That is why one White officer must pass.
  if (CountBlackOfficers(board) > 0 || CountWhiteOfficers(board) > 1) return PAWN_DISTANCE_NEAR;
  int sum = 0;
  int longest = 0;
  int measured = 0;
  for (const std::uint8_t s : squares) {
    // A listed square that no longer holds a Black pawn, for instance after the tried White king
    // step took it, drops out of the mean.
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    const std::uint8_t d = MeasureBlackKingRouteToSquare(board->BlackKingSquare(), s, route);
    // One pawn without a route makes the whole rating unknown, whatever the other pawns gave.
    if (d == NO_SQUARE) return PAWN_DISTANCE_UNKNOWN;
    sum += d;
    longest = std::max<int>(longest, d);
    ++measured;
  }
  if (measured == 0) return PAWN_DISTANCE_UNKNOWN;
  // The division rounds down: routes of 3 and 8 give 11 / 2 = 5, which is far only because the
  // longest is 8, while 5 and 6 also give 5 but rate as near.
  const int mean = sum / measured;
  return (mean >= FAR_MEAN || (mean == BORDER_MEAN && longest >= BORDER_LONGEST)) ? PAWN_DISTANCE_FAR
                                                                                  : PAWN_DISTANCE_NEAR;
}

}  // namespace

bool HasSafeSeventhRankPawnPush(TChessboard* board) {
  for (int a = SquareAt(0, SEVENTH_RANK); a <= SquareAt(7, SEVENTH_RANK); ++a) {
    // The scan ends at h7, so one rank up (a + 8) is still on the board.
    if (board->m_ucSquares[a] != WHITE_PAWN || board->m_ucSquares[a + 8] != EMPTY) continue;
    const int f = FileOf(a);
    if (IsSquareAttackedByBlack(board, f, SEVENTH_RANK) || IsSquareAttackedByBlack(board, f, LAST_RANK)) continue;
    if (!CanAnyBlackFigureComeToGuardSquare(board, f, LAST_RANK)) return true;
  }
  return false;
}

bool CanWhitePawnPromoteBesideKing(TChessboard* board) {
  const int w = board->m_cWhiteKingFile;
  if (board->m_cWhiteKingRank < SEVENTH_RANK) return false;
  const std::uint8_t* sq = board->m_ucSquares;
  const auto at = [&](int f, int r) { return sq[SquareAt(f, r)]; };
  // One pawn on either side of the king at most, so two entries are enough.
  int candidates[2];
  int n = 0;
  for (const int side : {-1, 1}) {
    const int pf = w + side;
    if (pf < 0 || pf > 7 || at(pf, SEVENTH_RANK) != WHITE_PAWN) continue;
    if (IsWhite(at(pf, LAST_RANK))) continue;
    const int beyond = pf + side;
    if (beyond >= 0 && beyond <= 7 && IsBlack(at(beyond, LAST_RANK))) continue;
    if (IsBlack(at(w, LAST_RANK))) continue;
    candidates[n++] = pf;
  }
  const TChessboard* parent = board->m_pParent;
  for (int i = 0; i < n; ++i) {
    const int pf = candidates[i];
    const int p = SquareAt(pf, LAST_RANK);
    // Only a king move that gained contact with the promotion square counts; a king that was
    // already next to it before the move is passed over. Without a parent board this condition
    // falls away.
    if (parent != nullptr && KingDistance(parent->WhiteKingSquare(), p) <= 1) continue;
    const TFigureCode onP = sq[p];
    if (IsBlack(onP)) {
      if (!IsSquareAttackedByBlack(board, pf, LAST_RANK) && !CanAnyBlackFigureComeToGuardSquare(board, pf, LAST_RANK))
        return true;
      continue;
    }
    if (onP != EMPTY) continue;
    TAttackerList list;
    // An empty promotion square goes on only with exactly one attacker listed, neither none nor
    // two. The mask strips the flag bits to leave that man's square.
    if (ListUnpinnedBlackAttackersWithKingAndXRays(board, pf, LAST_RANK, list) != 1) continue;
    TMove moves[MAX_MOVES];
    if (ListBlackMenReachingSquare(board, pf, LAST_RANK, moves, list[0] & ATTACKER_SQUARE_MASK) == 0) return true;
  }
  return false;
}

std::uint8_t RateBlackKingDistanceToPawns(TChessboard* board, const TShortSquareList& squares, std::uint8_t* route) {
  // Without a White figure there is nothing to lift, and with two or more RateRoutes answers near
  // from the count alone.
  if (CountWhiteOfficers(board) != 1) return RateRoutes(board, squares, route);
  // A lone White figure is taken off for the call (counts kept) and put back.
  int figure = 0;
  while (!IsWhiteFigure(board->m_ucSquares[figure])) ++figure;
  const TChessboard saved = *board;
  LiftFigureFromSquare(board, figure);
  const std::uint8_t rating = RateRoutes(board, squares, route);
  *board = saved;
  return rating;
}

bool TestWhiteKingApproachAfterBlackKingMove(TChessboard* board, const TShortSquareList& squares, TMove move) {
  const int from = move.m_ucFrom;
  const int to = move.m_ucTo;
  const int whiteKing = board->WhiteKingSquare();
  // At distance 2 the kings share neighbour squares: with White on e5 and Black arriving on e7
  // these are d6, e6 and f6.
  if (KingDistance(whiteKing, to) != 2) return false;
  TShortSquareList common;
  GetCommonNeighbourSquares(whiteKing, to, &common);
  for (const std::uint8_t s : common) {
    // The whole record comes back afterwards, lists and counts included.
    const TChessboard saved = *board;
    // The Black king goes back first: on its new square it would attack
    // every square next to it, and no step could ever be tried.
    LiftFigureFromSquare(board, to);
    PutFigure(board, from, BLACK_KING);
    if (IsSquareAttackedByBlack(board, FileOf(s), RankOf(s))) {
      *board = saved;
      continue;
    }
    LiftFigureFromSquare(board, whiteKing);
    if (board->m_ucSquares[s] != EMPTY) LiftFigureFromSquare(board, s);
    PutFigure(board, s, WHITE_KING);
    const std::uint8_t rating = RateBlackKingDistanceToPawns(board, squares, nullptr);
    *board = saved;
    // An unknown rating counts as success too, not just a far one.
    if (rating != PAWN_DISTANCE_NEAR) return true;
  }
  return false;
}

bool TestRectangleWithManLifted(TChessboard* board, std::int8_t firstFile, std::int8_t lastFile, std::int8_t lastRank,
                                int square) {
  const TChessboard saved = *board;
  // An empty square needs no lift; the rectangle is then tested on the board as it stands.
  if (board->m_ucSquares[square] != EMPTY) LiftFigureFromSquare(board, square);
  const bool controlled = IsRectangleControlledByWhite(board, firstFile, lastFile, lastRank);
  *board = saved;
  return controlled;
}

bool DidBlackPawnBringManToSquare(const TChessboard* board, std::int8_t square) {
  if (board->m_usPliesLeft == board->m_usRootPlies && (board->m_pParent == nullptr || !IsPositionAnalysis(board)))
    return false;
  int q = square;
  const TChessboard* parent = board->m_pParent;
  if (parent == nullptr) return false;
  if (board->m_LastMove.m_ucTo == q) {
    // From here on q is where the man stood before this move, so older moves are compared with
    // that square.
    q = board->m_LastMove.m_ucFrom;
    if (parent->m_ucSquares[q] == BLACK_PAWN) return true;
  }
  // Black's earlier moves: every second board up the line.
  const TChessboard* after = parent->m_pParent;
  for (int i = 0; i < TRACED_BLACK_MOVES && after != nullptr; ++i) {
    const TChessboard* before = after->m_pParent;
    if (before == nullptr) break;
    // A queen now on a5 that came from e1 is first traced to e1; an older move e2-e1 then matches,
    // and the board before it shows the pawn on e2. Moves that end elsewhere leave q as it is.
    if (after->m_LastMove.m_ucTo == q) {
      q = after->m_LastMove.m_ucFrom;
      if (before->m_ucSquares[q] == BLACK_PAWN) return true;
    }
    after = before->m_pParent;
  }
  return false;
}
